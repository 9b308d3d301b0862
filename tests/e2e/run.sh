#!/usr/bin/env bash
# End-to-end tests: the real Tarnby.exe plays the practice game under Wine on a
# virtual display, started and paused from outside as a user would, and each
# scenario is judged by the game's event log and by what TarnbyRemote saw
# (status line, mouse pointer, presses). See tests/e2e/README.md.
#   tests/e2e/run.sh [scenario...]     default: all of them, in this order:
#     world-class nine-replays replays-only pause breaks window zoom
# Build folder: $TARNBY_WIN_BUILD (default out/windows, the "windows" preset's). Each scenario works in
# its own folder under $TARNBY_E2E_DIR (default a new temp folder), which is
# kept; its figures go to figures.jsonl there.
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TARNBY_WIN_BUILD:-$repo/out/windows}"
all=(world-class nine-replays replays-only pause breaks window zoom)
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=("${all[@]}")
for s in "${scenarios[@]}"; do
  [[ " ${all[*]} " == *" $s "* ]] || { echo "unknown scenario $s (known: ${all[*]})" >&2; exit 2; }
done

# The checks' own rules, first: presses that land as the window changes, and clicks on
# nothing that the game explains.
python3 "$repo/tests/e2e/test_window_changes.py" || exit 1
python3 "$repo/tests/e2e/test_check_log.py" || exit 1

. "$repo/scripts/lib.sh"
build_preset windows "$build" Tarnby PracticeGame TarnbyRemote || exit 1
read -r page_w page_h < <(page_size)
page="${page_w}x${page_h}"  # the page area Tarnby keeps, in game pixels

work="${TARNBY_E2E_DIR:-$(mktemp -d /tmp/tarnby-e2e.XXXXXX)}"
mkdir -p "$work"
. "$repo/tests/e2e/play.sh"

# A screen of our own: a desktop with other windows (or a window manager) would get in the way.
export TARNBY_WINE_LOGDIR="${TARNBY_WINE_LOGDIR:-$work/wine}"
on_exit_clean
env_up xvfb || exit 1

# ---- scenarios -------------------------------------------------------------------------------

# From the title with World Class on, on three-peaks boards where every card dealt
# fits, so that several levels finish and are replayed within two minutes.
scenario_world_class() {
  begin world-class 100 1 0 0
  game --seed 11 --layout peaks --luck 100 --grey-replay 0 --speed 300 --focus
  tarnby 200
  sleep 130
  finish
  check world-class
}

# Ten finishes without playing ten levels: each time a fresh game opens on the end of a
# level, Tarnby presses Replay (or, the tenth time, goes back to the map); Tarnby's
# count lives on across the games.
scenario_nine_replays() {
  begin nine-replays 100 1 0 0
  local k
  game --seed 21 --start end-replay --page "$page" --speed 300
  tarnby 120
  for k in $(seq 1 10); do
    wait_log '"hit":"button:(Replay|Continue)"' "$k" 20 || break
    if [ "$k" -lt 10 ]; then
      close_game
      game --seed $((21 + k)) --start end-replay --page "$page" --speed 300
    fi
  done
  wait_log '"hit":"level:' 1 20
  sleep 0.5
  finish
  check nine-replays
}

# World Class off: the end of a level is replayed, the level played and replayed again;
# then a game from the title reaches the map, where Tarnby only asks "Which level?".
scenario_replays_only() {
  begin replays-only 100 0 0 0
  game --seed 31 --start end-replay --layout peaks --luck 100 --grey-replay 0 --speed 300 \
    --page "$page"
  tarnby 150
  wait_log '"hit":"button:Replay"' 2 75
  sleep 0.5
  close_game
  game --seed 32 --speed 300
  wait_log '"name":"map' 1 30
  sleep 7
  finish
  check replays-only
}

# Three pauses from the menu while Tarnby clicks through a three-peaks board, then two
# with Ctrl held while the game has the keyboard focus (it takes it by its script).
# Each pause is made the moment the remote sees Tarnby clicking in quick succession.
scenario_pause() {
  begin pause 100 1 0 0
  game --seed 41 --start board-peaks --luck 40 --speed 300 --page "$page" --focus \
    --script "22:focus;30:focus"
  tarnby 150
  local k
  for k in 1 2 3; do
    sleep 1.5
    remote pause-mid-click 8
    sleep 2
    remote start
  done
  for k in 2 3; do
    wait_log '"ev":"focus"' "$k" 40
    remote ctrl-mid-click 5
    sleep 1.5
    remote ctrl up
    sleep 1.5
    remote start
  done
  sleep 2
  finish
  check pause
}

# "Snoozy" breaks of 0.5 to 1.5 s after 0.5 to 1.5 s of play, over and over.
scenario_breaks() {
  begin breaks 100 1 1 1
  game --seed 51 --start board --layout fixed --luck 40 --speed 300 --page "$page"
  tarnby 100
  sleep 25
  finish
  check breaks
}

# The game's window is minimised, covered, closed and reopened by its own script.
scenario_window() {
  begin window 100 1 0 0
  game --seed 61 --start board --layout fixed --luck 40 --speed 300 --page "$page" \
    --script "9:minimize;13:restore;17:cover;21:uncover;25:close;30:reopen"
  tarnby 100
  wait_log '"action":"reopen"' 1 60
  sleep 5
  finish
  check window
}

# The page zoomed to 110 % in the browser (at 96 dpi) for the first 25 s: Tarnby presses
# nothing and says why ("Zoom not 100 %"); then the zoom goes back to 100 % (Ctrl+0) and
# Tarnby plays on: the status clears, presses land on their targets, a level finishes.
scenario_zoom() {
  begin zoom 100 1 0 0
  game --seed 71 --start board-peaks --layout peaks --luck 100 --grey-replay 0 --speed 300 \
    --page "$page" --zoom 1.1 --script "25:zoom=1"
  tarnby 100
  wait_log '"ev":"drawing"' 1 60
  sleep 35
  finish
  check zoom
}

started=$SECONDS
for s in "${scenarios[@]}"; do
  t0=$SECONDS
  "scenario_${s//-/_}"
  echo "   ($s took $((SECONDS - t0)) s)"
done

say "figures of this run ($((SECONDS - started)) s of scenarios; folders in $work)"
python3 - "$figures" <<'PY'
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
clicks = sum(r.get("clicks", 0) for r in rows)
nothing = sum(r.get("nothing", 0) for r in rows)
split = sum(r.get("split", 0) for r in rows)
for r in rows:
    extra = {k: v for k, v in r.items() if k not in ("scenario",)}
    print(f"   {r['scenario']:13} " + ", ".join(f"{k} {v}" for k, v in extra.items()))
if clicks:
    print(f"   all scenarios: {clicks} clicks, on nothing {nothing} ({100 * nothing / clicks:.1f}%), "
          f"press and release on different targets {split} ({100 * split / clicks:.1f}%)")
PY
verdict "all end-to-end scenarios passed"
