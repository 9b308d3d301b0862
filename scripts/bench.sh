#!/usr/bin/env bash
# Every performance figure of Tarnby in one run: the native benchmark of the
# play step's decision and of the page reader, then under Wine on a 1920x1080
# virtual screen the timing program (step, capture, probes, waits against the
# GetPixel baseline; the step on a page drawn at a display scale beside 100 %)
# and Tarnby playing the practice game (CPU, wineserver CPU, working set,
# start-up, pause latency, against an empty window and a spinning wait). Start-up and
# working set are also given against the themed empty window: the empty window built with
# a manifest that depends on the common controls 6 (Tarnby's id-2 manifest) and one label,
# which loads the themed controls library.
#
#   scripts/bench.sh [native|steps|scale|waits|clicks|log|play|memory ...]   (default: all eight)
#
# "memory" says where Tarnby's resident memory after start-up goes, mapping by mapping
# (bench/smaps_diff.py), beside the empty window's and the themed empty window's.
#
# Settings (environment): TARNBY_BENCH_OUT (default a new temp folder),
# TARNBY_BENCH_SECONDS (play and spin time, default 60), TARNBY_BENCH_ROUNDS
# (rounds per picture, default 15), TARNBY_BENCH_DPI (the scale the "scale" part
# measures beside 100 %, default 144), TARNBY_BENCH_STARTUPS (start-ups of Tarnby and
# of the empty window each, default 15), TARNBY_BENCH_PLAY_DPI (the display scale the
# "play" part runs at, as dpi: default 96; 144 is 150 %, 240 is 250 %, which needs a
# screen larger than 1920x1080), TARNBY_BENCH_SCREEN (the virtual screen, default
# 1920x1080x24), TARNBY_BENCH_BUILD / TARNBY_BENCH_WIN_BUILD
# (build folders, default out/bench and out/windows: the "bench" and "windows" presets').
# A play scale other than 96 is set in the Wine prefix for the run and set back after.
# Exits non-zero when a build fails or a check inside the timing program fails.
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${TARNBY_BENCH_OUT:-$(mktemp -d /tmp/tarnby-bench.XXXXXX)}"
native="${TARNBY_BENCH_BUILD:-$repo/out/bench}"
win="${TARNBY_BENCH_WIN_BUILD:-$repo/out/windows}"
seconds="${TARNBY_BENCH_SECONDS:-60}"
rounds="${TARNBY_BENCH_ROUNDS:-15}"
dpi="${TARNBY_BENCH_DPI:-144}"
startups="${TARNBY_BENCH_STARTUPS:-15}"
play_dpi="${TARNBY_BENCH_PLAY_DPI:-96}"
parts="${*:-native steps scale waits clicks log play memory}"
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

if has steps || has scale || has waits || has clicks || has log || has play || has memory; then
    echo "== Windows build ($win)"
    build_preset windows "$win" Tarnby PracticeGame TarnbyTiming EmptyWindow ThemedEmptyWindow \
        SpinWait || exit 1

    # A fixed 1920x1080 virtual screen, whatever display this shell has.
    export TARNBY_SCREEN="${TARNBY_BENCH_SCREEN:-1920x1080x24}" TARNBY_WINE_LOGDIR="$out/wine"
    # The play scale goes back to 100 % on the way out, before the environment goes.
    reset_dpi() { [ "$play_dpi" = 96 ] || set_dpi 96; }
    on_exit_clean reset_dpi
    env_up xvfb || exit 1
    if [ "$play_dpi" != 96 ]; then
        set_dpi "$play_dpi" || exit 1
        echo "== display scale $play_dpi dpi for the play part"
    fi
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
            --themed "$(wine_env_winpath "$win/bench/win32/ThemedEmptyWindow.exe")" \
            --spin "$(wine_env_winpath "$win/bench/win32/SpinWait.exe")" \
            --log "$out/practice-game.log" --wineserver "$wineserver_pid" \
            --seconds "$seconds" --startups "$startups" >"$out/play.txt" 2>&1 || status=1
        tr -d '\r' <"$out/play.txt"
    fi
    if has memory; then
        # Each program from a folder of its own, found among Linux's processes by it;
        # its mappings read 8 s after it starts, when its window is long up.
        smaps_of() {  # NAME EXE: $out/NAME.smaps
            local dir pid p linux=""
            dir="$(mktemp -d "$out/$1.XXXXXX")"
            cp "$2" "$dir/"
            spawn pid "$dir" wine "$dir/$(basename "$2")" >"$dir/wine.log" 2>&1
            sleep 8
            for p in $(pgrep -f "$(basename "$2")"); do
                tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -q "$dir" && linux=$p
            done
            [ -n "$linux" ] && cp "/proc/$linux/smaps" "$out/$1.smaps"
            [ -n "$linux" ] && kill "$linux"
            wait_pid "$pid" 10
            [ -n "$linux" ]
        }
        echo "== resident memory after start-up, mapping by mapping"
        if smaps_of empty "$win/bench/win32/EmptyWindow.exe" &&
            smaps_of themed "$win/bench/win32/ThemedEmptyWindow.exe" &&
            smaps_of tarnby "$win/Tarnby.exe"; then
            {
                python3 "$repo/bench/smaps_diff.py" "$out/empty.smaps" "$out/tarnby.smaps" \
                    --names "empty window" Tarnby
                echo
                python3 "$repo/bench/smaps_diff.py" "$out/themed.smaps" "$out/tarnby.smaps" \
                    --names "themed empty window" Tarnby
            } | tee "$out/memory.txt"
        else
            echo "FAIL a program's mappings could not be read"
            status=1
        fi
    fi
fi
echo "== results in $out (exit status $status)"
exit $status
