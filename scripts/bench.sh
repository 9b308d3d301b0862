#!/usr/bin/env bash
# Every performance figure of Tarnby in one run: the native benchmark of the
# play step's decision and of the page reader, then under Wine on a 1920x1080
# virtual screen the timing program (step, capture, probes, waits against the
# GetPixel baseline; the step on a page drawn at a display scale beside 100 %)
# and Tarnby playing the practice game (CPU, wineserver CPU, working set,
# start-up, pause latency, against an empty window and a spinning wait).
#
#   scripts/bench.sh [native|steps|scale|waits|clicks|log|play ...]   (default: all seven)
#
# Settings (environment): TARNBY_BENCH_OUT (default a new temp folder),
# TARNBY_BENCH_SECONDS (play and spin time, default 60), TARNBY_BENCH_ROUNDS
# (rounds per picture, default 15), TARNBY_BENCH_DPI (the scale the "scale" part
# measures beside 100 %, default 144), TARNBY_BENCH_BUILD / TARNBY_BENCH_WIN_BUILD
# (build folders, default out/bench and out/windows: the "bench" and "windows" presets').
# Exits non-zero when a build fails or a check inside the timing program fails.
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${TARNBY_BENCH_OUT:-$(mktemp -d /tmp/tarnby-bench.XXXXXX)}"
native="${TARNBY_BENCH_BUILD:-$repo/out/bench}"
win="${TARNBY_BENCH_WIN_BUILD:-$repo/out/windows}"
seconds="${TARNBY_BENCH_SECONDS:-60}"
rounds="${TARNBY_BENCH_ROUNDS:-15}"
dpi="${TARNBY_BENCH_DPI:-144}"
parts="${*:-native steps scale waits clicks log play}"
mkdir -p "$out"
status=0
. "$repo/scripts/lib.sh"
has() { case " $parts " in *" $1 "*) return 0 ;; esac; return 1; }

if has native; then
    echo "== native benchmark of the decision logic ($native)"
    build_preset bench "$native" tarnby_bench || exit 1
    "$native/tarnby_bench" --benchmark_min_time=0.2 >"$out/native.txt" 2>&1 || status=1
    cat "$out/native.txt"
fi

if has steps || has scale || has waits || has clicks || has log || has play; then
    echo "== Windows build ($win)"
    build_preset windows "$win" Tarnby PracticeGame TarnbyTiming EmptyWindow SpinWait || exit 1

    # A fixed 1920x1080 virtual screen, whatever display this shell has.
    export TARNBY_SCREEN=1920x1080x24 TARNBY_WINE_LOGDIR="$out/wine"
    on_exit_clean
    env_up xvfb || exit 1
    # Our own wineserver, kept for 5 s after the last program ends; found by
    # its working folder, which Wine names after the prefix's device and inode.
    wineserver -p5
    server_dir="$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))"
    wineserver_pid=0
    for d in /proc/[0-9]*; do
        case "$(readlink "$d/cwd" 2>/dev/null)" in */"$server_dir") wineserver_pid="${d#/proc/}" ;; esac
    done
    echo "== Wine prefix $WINEPREFIX, display $DISPLAY, wineserver pid $wineserver_pid"
    timing="$win/bench/win32/TarnbyTiming.exe"

    # Never pipe wine's output: its service processes keep the pipe open.
    if has steps; then
        wine "$timing" steps --rounds "$rounds" >"$out/steps.txt" 2>&1 || status=1
        tr -d '\r' <"$out/steps.txt"
    fi
    if has scale; then
        wine "$timing" scale --rounds "$rounds" --dpi "$dpi" >"$out/scale.txt" 2>&1 || status=1
        tr -d '\r' <"$out/scale.txt"
    fi
    if has waits; then
        wine "$timing" waits >"$out/waits.txt" 2>&1 || status=1
        tr -d '\r' <"$out/waits.txt"
    fi
    if has clicks; then
        wine "$timing" clicks --wineserver "$wineserver_pid" >"$out/clicks.txt" 2>&1 || status=1
        tr -d '\r' <"$out/clicks.txt"
    fi
    if has log; then
        wine "$timing" log --count 2000 >"$out/log.txt" 2>&1 || status=1
        tr -d '\r' <"$out/log.txt"
    fi
    if has play; then
        # Tarnby starts from a folder of its own, so its settings are the defaults.
        folder="$(mktemp -d "$out/tarnby.XXXXXX")"
        cp "$win/Tarnby.exe" "$folder/"
        wine "$timing" play --tarnby "$(wine_env_winpath "$folder/Tarnby.exe")" \
            --game "$(wine_env_winpath "$win/sim/PracticeGame.exe")" \
            --empty "$(wine_env_winpath "$win/bench/win32/EmptyWindow.exe")" \
            --spin "$(wine_env_winpath "$win/bench/win32/SpinWait.exe")" \
            --log "$out/practice-game.log" --wineserver "$wineserver_pid" \
            --seconds "$seconds" >"$out/play.txt" 2>&1 || status=1
        tr -d '\r' <"$out/play.txt"
    fi
fi
echo "== results in $out (exit status $status)"
exit $status
