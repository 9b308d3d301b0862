#!/usr/bin/env bash
# Measures how long Tarnby.exe takes from launch to its window being shown under
# Wine: "cold" with no Wine process running (the server and its services start
# too), "warm" with another Wine program already running.
#   scripts/wine-measure-startup.sh [path/to/Tarnby.exe] [runs, default 5]
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exe="$(realpath "${1:-$repo/out/windows/Tarnby.exe}")"
runs="${2:-5}"
. "$repo/scripts/lib.sh"
on_exit_clean
env_up any || exit 1

work="$(mktemp -d /tmp/tarnby-measure.XXXXXX)"
cp "$exe" "$work/Tarnby.exe"

now_ms() { date +%s%3N; }

# Launches the exe, waits for a visible window "Tarnby", prints the milliseconds, ends it.
one_run() {
    rm -f "$work/Kestrelworks.sav"
    local start end
    start=$(now_ms)
    spawn pid "$work" wine "$work/Tarnby.exe" >"$work/wine.log" 2>&1
    for _ in $(seq 1 1000); do
        xdotool search --onlyvisible --name '^Tarnby$' >/dev/null 2>&1 && break
        sleep 0.01
    done
    end=$(now_ms)
    echo $((end - start))
    wait_pid "$pid" 0
}

echo "cold (no Wine process running):"
for _ in $(seq 1 "$runs"); do
    timeout 60 wineserver -w
    one_run
done

echo "warm (another Wine program running):"
spawn keep "$work" wine notepad >"$work/keepalive.log" 2>&1
sleep 2
for _ in $(seq 1 "$runs"); do
    one_run
    sleep 0.5
done
wait_pid "$keep" 0
rm -rf "$work"
