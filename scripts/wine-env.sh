#!/usr/bin/env bash
# The Wine environment for running and testing Tarnby.exe on Linux: one reused
# WINEPREFIX, a virtual X display (Xvfb, 1920x1080x24) unless DISPLAY already
# works, and cleanup of exactly what was started here.
#
#   scripts/wine-env.sh COMMAND [ARGS...]   run COMMAND inside the environment, then clean up
#   . scripts/wine-env.sh; wine_env_up; ...; wine_env_down    the same from another script
#
# Settings (environment): TARNBY_WINEPREFIX (default $XDG_CACHE_HOME/tarnby-wine or
# ~/.cache/tarnby-wine), TARNBY_WINE_LOGDIR (default a temp folder), TARNBY_SCREEN
# (default 1920x1080x24), TARNBY_FORCE_XVFB=1 to ignore an existing DISPLAY.
# The prefix is locked while in use; a second run at the same time gets a
# private copy of it instead of sharing one wineserver across two displays.
# Never pipe wine's output into another program: its service processes keep
# the pipe open. Everything here goes to files in the log folder.

wine_env_log() { echo "wine-env: $*" >&2; }

wine_env_up() {
    local base="${TARNBY_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnby-wine}"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    WINE_ENV_LOGDIR="${TARNBY_WINE_LOGDIR:-$(mktemp -d /tmp/tarnby-wine-log.XXXXXX)}"
    mkdir -p "$WINE_ENV_LOGDIR" "$(dirname "$base")"
    WINE_ENV_PRIVATE_PREFIX=""

    # One user of the prefix at a time; whoever finds it busy works on a copy.
    exec {WINE_ENV_LOCK_FD}>"$base.lock"
    if flock -n "$WINE_ENV_LOCK_FD"; then
        export WINEPREFIX="$base"
    elif [ -f "$base/system.reg" ] && flock -s -w 120 "$base.init.lock" true; then
        WINE_ENV_PRIVATE_PREFIX="$(mktemp -d /tmp/tarnby-wine-prefix.XXXXXX)"
        wine_env_log "prefix $base is in use; working on a copy in $WINE_ENV_PRIVATE_PREFIX"
        cp -a --reflink=auto "$base/." "$WINE_ENV_PRIVATE_PREFIX/"
        export WINEPREFIX="$WINE_ENV_PRIVATE_PREFIX"
    else
        wine_env_log "waiting for prefix $base"
        flock "$WINE_ENV_LOCK_FD"
        export WINEPREFIX="$base"
    fi

    WINE_ENV_XVFB_PID=""
    if [ -z "${TARNBY_FORCE_XVFB:-}" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        wine_env_log "using display $DISPLAY"
    else
        local fdfile="$WINE_ENV_LOGDIR/xvfb.display"
        : >"$fdfile"
        Xvfb -displayfd 3 -screen 0 "${TARNBY_SCREEN:-1920x1080x24}" -nolisten tcp \
            3>"$fdfile" >"$WINE_ENV_LOGDIR/xvfb.log" 2>&1 &
        WINE_ENV_XVFB_PID=$!
        local i
        for i in $(seq 1 100); do
            [ -s "$fdfile" ] && break
            sleep 0.05
        done
        if [ ! -s "$fdfile" ]; then
            wine_env_log "Xvfb did not start (see $WINE_ENV_LOGDIR/xvfb.log)"
            return 1
        fi
        export DISPLAY=":$(tr -d '[:space:]' <"$fdfile")"
        wine_env_log "started Xvfb on $DISPLAY (pid $WINE_ENV_XVFB_PID)"
    fi

    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wine_env_log "creating Wine prefix $WINEPREFIX (once; about 15 s)"
        local started=$(date +%s.%N)
        (flock 9; timeout 300 wineboot -i >"$WINE_ENV_LOGDIR/wineboot.log" 2>&1
         timeout 60 wineserver -w || wineserver -k) 9>"$WINEPREFIX.init.lock"
        wine_env_log "prefix ready in $(echo "$(date +%s.%N) - $started" | bc) s"
    fi
    return 0
}

# Ends what wine_env_up started: Wine processes of this prefix (by waiting for
# the server to leave by itself, killing it only if it hangs), then Xvfb.
wine_env_down() {
    if [ -n "${WINEPREFIX:-}" ]; then
        if ! timeout 30 wineserver -w >/dev/null 2>&1; then
            wine_env_log "wineserver still busy after 30 s; killing it"
            wineserver -k >/dev/null 2>&1
        fi
    fi
    if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
        wine_env_wait_pid "$WINE_ENV_XVFB_PID" 0
        WINE_ENV_XVFB_PID=""
    fi
    if [ -n "${WINE_ENV_PRIVATE_PREFIX:-}" ]; then
        rm -rf "$WINE_ENV_PRIVATE_PREFIX" "$WINE_ENV_PRIVATE_PREFIX.init.lock"
        WINE_ENV_PRIVATE_PREFIX=""
    fi
    if [ -n "${WINE_ENV_LOCK_FD:-}" ]; then
        exec {WINE_ENV_LOCK_FD}>&-
        WINE_ENV_LOCK_FD=""
    fi
}

# Waits for a process this shell started to end, at most $2 seconds; then ends it
# (SIGTERM, then after 5 s SIGKILL), so that no wait is without a time limit.
wine_env_wait_pid() {
    local pid=$1 i
    [ -n "$pid" ] || return 0
    for ((i = 0; i < $2 * 10; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill "$pid" 2>/dev/null; then
        for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    # Callers may run under set -e: a process that is gone or was killed is no error here.
    wait "$pid" 2>/dev/null || true
    return 0
}

# A Linux path as Wine sees it (drive Z: is the root), without starting Wine.
wine_env_winpath() {
    local p
    p="$(realpath -m "$1")"
    echo "Z:${p//\//\\}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    if [ $# -eq 0 ]; then
        sed -n '2,16p' "$0"
        exit 2
    fi
    wine_env_up || { wine_env_down; exit 1; }
    trap 'wine_env_down' EXIT
    trap 'exit 130' INT TERM
    "$@"
    exit $?
fi
