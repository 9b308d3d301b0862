#!/usr/bin/env bash
# Shows Tarnby doing its job: builds Tarnby.exe and the practice game, starts
# both under Wine (on a virtual display, or on your own $DISPLAY so you can
# watch), chooses Start, lets Tarnby play for a while, then stops both and
# prints what happened, with a screenshot of the desktop taken mid-play.
#   scripts/run.sh [seconds]        default 60 (or $TARNBY_PLAY_SECONDS)
# Environment: TARNBY_WORLD_CLASS=0 plays with World Class off (replays only),
# TARNBY_SPEED=0..100 (default 90), TARNBY_SEED (the practice game's seed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-${TARNBY_PLAY_SECONDS:-60}}
world=${TARNBY_WORLD_CLASS:-1}
speed=${TARNBY_SPEED:-90}
seed=${TARNBY_SEED:-$RANDOM}
build=${TARNBY_WIN_BUILD:-$root/out/windows}

step() { printf '==> %s\n' "$*"; }
. scripts/lib.sh

step "Building Tarnby.exe and the practice game (preset windows, MinGW-w64, static)"
build_preset windows "$build" Tarnby PracticeGame TarnbyRemote

run=$(mktemp -d /tmp/tarnby-run.XXXXXX)
cp "$build/Tarnby.exe" "$run/"
# Breaks off, so that the run shows play.
settings_file "$run/Kestrelworks.sav" "$speed" "$world" 0 0
log="$run/game.log"
shot="$run/desktop.png"

on_exit_clean
env_up any

step "Starting the practice game (seed $seed) and Tarnby (Speed $speed, World Class $world) on display $DISPLAY"
spawn game_pid "$run" wine "$build/sim/PracticeGame.exe" --seed "$seed" --focus --log "$log" \
  --duration $((seconds + 15)) >"$run/game.out" 2>&1
spawn tarnby_pid "$run" wine "$run/Tarnby.exe" >"$run/tarnby.out" 2>&1
remote() { wine_out "$run/remote.out" "$run/remote.err" "$build/tests/e2e/TarnbyRemote.exe" "$@"; }
remote wait 60 >/dev/null
sleep 1

step "Choosing Start; Tarnby plays for $seconds s"
remote start >/dev/null
half=$((seconds / 2))
for ((t = 0; t < seconds; t += 5)); do
  sleep 5
  [ $t -eq $(((half / 5) * 5)) ] && import -window root "$shot" 2>/dev/null || true
  printf '    %3d s  status: %s\n' $((t + 5)) "$(remote status)"
done

step "Pausing and quitting"
remote pause >/dev/null
sleep 1
printf '    status: %s\n' "$(remote status)"
remote quit >/dev/null || true
remote close-game >/dev/null || true
wait_pid "$tarnby_pid" 10
wait_pid "$game_pid" 10

step "What the practice game saw"
python3 - "$log" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8", errors="replace") if l.strip().startswith("{")]
clicks = [e for e in events if e.get("ev") == "click"]
screens = [e.get("screen") or e.get("name") for e in events if e.get("ev") == "screen"]
ends = [e for e in events if e.get("ev") == "level_end"]
starts = [e for e in events if e.get("ev") == "level_start"]
summary = next((e for e in reversed(events) if e.get("ev") == "summary"), {})
def g(k, d=0): return summary.get(k, d)
print(f"    levels started {g('levels_started', len(starts))}, finished {g('levels_finished', len(ends))}, won {g('levels_won')}, three-star wins {g('three_star_wins')}")
print(f"    cards played {g('cards_played')}, draws {g('draws')}, First Class {g('first_class')}, Jet Wash {g('jet_wash')}")
print(f"    clicks received {g('clicks')}, on nothing {g('nothing')} ({100 * float(g('nothing_rate', 0)):.1f}%), presses outside the page area {g('presses_outside_page')}")
seen = []
for s in screens:
    if s and (not seen or seen[-1] != s): seen.append(s)
print("    screens: " + " -> ".join(seen[:14]) + (" ..." if len(seen) > 14 else ""))
PY
echo "    the game's log: $log"

step "Tarnby's play log"
sed 's/\r$//; s/^/    /' "$run/Tarnby.log" 2>/dev/null || echo "    no play log was written"
if [ ! -s "$shot" ]; then
  echo "    no screenshot was taken (import from imagemagick failed on display $DISPLAY)"
  exit 1
fi
echo "    screenshot of the desktop mid-play: $shot"
