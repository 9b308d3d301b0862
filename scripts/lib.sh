# The pieces the build, run and test scripts share: building a preset, a display and a
# Wine prefix for a run, settings files, and programs started and ended with time limits.
#   . "$repo/scripts/lib.sh"      (sets $repo; brings in wine-env.sh and xorg-dual.sh)
#
# Programs started with spawn are ended on the way out (on_exit_clean sets the traps),
# then the Wine server and the display, if env_up started them. TARNBY_NO_BUILD=1 makes
# build_preset take what is already in the build folder (scripts/test.sh builds once).

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$repo/scripts/wine-env.sh"
. "$repo/scripts/xorg-dual.sh"

say() { printf '== %s\n' "$*"; }

# ---- builds ---------------------------------------------------------------------------------

# build_preset PRESET DIR [TARGET...]: installs what the preset needs when missing, then
# configures DIR with PRESET and builds the targets (all without any); the output goes to
# DIR/build.log, whose tail is shown when it fails.
build_preset() {
  local preset=$1 dir=$2 deps=native
  shift 2
  [ -n "${TARNBY_NO_BUILD:-}" ] && return 0
  case $preset in windows) deps=windows ;; fuzz) deps=fuzz ;; esac
  "$repo/scripts/deps.sh" "$deps" >&2 || return 1
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  mkdir -p "$dir"
  say "building ${*:-everything} (preset $preset) in $dir" >&2
  if ! { (cd "$repo" && cmake --preset "$preset" -B "$dir") &&
    cmake --build "$dir" -j2 "${targets[@]}"; } >"$dir/build.log" 2>&1; then
    tail -40 "$dir/build.log" >&2
    return 1
  fi
}

# ---- programs with time limits --------------------------------------------------------------

lib_pids=()

# spawn VAR DIR COMMAND...: COMMAND in the background from folder DIR, with this shell's
# redirections; its pid goes to VAR and to the list ended on the way out.
spawn() {
  local var=$1 dir=$2
  shift 2
  (cd "$dir" && exec "$@") &
  printf -v "$var" %s $!
  lib_pids+=($!)
}

# Waits for a program this shell started to end, at most $2 seconds; then ends it.
wait_pid() { wine_env_wait_pid "$1" "$2"; }

# wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails when it
# has not by then.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# gone PID: the program has ended.
gone() { ! kill -0 "$1" 2>/dev/null; }

# The number of lines of FILE that match the pattern (grep -E), 0 when there is no file.
count_lines() {
  local n
  n=$(grep -cE "$1" "$2" 2>/dev/null)
  echo "${n:-0}"
}

# at_least N PATTERN FILE: FILE holds N or more lines matching PATTERN.
at_least() { [ "$(count_lines "$2" "$3")" -ge "$1" ]; }

# wine_out OUT ERR PROGRAM ARGS...: runs a Windows program; what it prints is appended to
# OUT and printed without carriage returns, its errors appended to ERR. Never a pipe: Wine's
# service processes would keep it open. Starts it in the Wine virtual desktop whose launcher
# $in_desk holds, when it holds one (the program's path then as Wine sees it).
in_desk=()
wine_out() {
  local out=$1 err=$2 prog=$3 rc=0 start
  shift 3
  [ ${#in_desk[@]} -gt 0 ] && prog=$(wine_env_winpath "$prog")
  start=$(stat -c %s "$out" 2>/dev/null || echo 0)
  wine "${in_desk[@]}" "$prog" "$@" >>"$out" 2>>"$err" || rc=$?
  tail -c +$((start + 1)) "$out" | tr -d '\r'
  return $rc
}

# ---- the display and the Wine prefix --------------------------------------------------------

lib_env=""

# env_up [xvfb|right|left|any]: a display of its own (Xvfb of $TARNBY_SCREEN, or Xorg with a
# second monitor right or left of the primary; "any" takes a working $DISPLAY) and the Wine
# prefix ($TARNBY_WINEPREFIX, as for wine-env.sh).
env_up() {
  case "${1:-xvfb}" in
    xvfb) export TARNBY_FORCE_XVFB=1 ;;
    right | left)
      xorg_dual_up "$1" || return 1
      export TARNBY_FORCE_XVFB=""
      ;;
  esac
  lib_env=1
  wine_env_up || { env_down; return 1; }
}

# Ends the programs spawned here (each given 5 s after SIGTERM), then what env_up started.
env_down() {
  local p
  for p in "${lib_pids[@]}"; do gone "$p" || wait_pid "$p" 0; done
  lib_pids=()
  [ -n "$lib_env" ] || return 0
  wine_env_down
  xorg_dual_down
  lib_env=""
}

# on_exit_clean [FUNCTION]: on the way out, FUNCTION (a script's own clean-up) and env_down.
on_exit_clean() {
  trap "${1:+$1;} env_down" EXIT
  trap 'exit 130' INT TERM
}

# prefix_from TEMPLATE DEST: DEST becomes a copy of the Wine prefix TEMPLATE, unless it is a
# prefix already or TEMPLATE is none; a prefix a run starts from and changes on its own.
prefix_from() {
  [ -f "$1/system.reg" ] && [ ! -f "$2/system.reg" ] || return 0
  rm -rf "$2"
  mkdir -p "$(dirname "$2")"
  flock -s -w 300 "$1.init.lock" cp -a "$1" "$2"
}

# set_dpi N: the prefix's display scale (LogPixels). Wine reads it when its server starts,
# so the server is let go (and killed if it hangs) to start afresh with the next program.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >>"${TARNBY_WINE_LOGDIR:-/tmp}/reg.log" 2>&1 || return 1
  timeout 30 wineserver -w || wineserver -k
}

# ---- game facts ----------------------------------------------------------------------------

# page_size: "W H", the game's page area at 100 %, as the program's own header gives it.
page_size() {
  sed -n 's/^inline constexpr int kPage\(Width\|Height\) = \([0-9]*\);/\2/p' \
    "$repo/src/input/game_window_facts.h" | paste -sd' '
}

# ---- settings -------------------------------------------------------------------------------

# settings_file PATH SPEED WORLD_CLASS FREQUENCY DURATION [write-settings.py options...]
settings_file() {
  local path=$1 speed=$2 world=$3 frequency=$4 duration=$5
  shift 5
  "$repo/scripts/write-settings.py" "$path" --speed "$speed" --world-class "$world" \
    --frequency "$frequency" --duration "$duration" "$@"
}
