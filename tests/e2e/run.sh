#!/usr/bin/env bash
# End-to-end tests: the real Tarnby.exe plays the practice game under Wine on a
# virtual display, started and paused from outside as a user would, and each
# scenario is judged by the game's event log and by what TarnbyRemote saw
# (status line, mouse pointer, presses). See tests/e2e/README.md.
#   tests/e2e/run.sh [scenario...]     default: all of them, in this order:
#     world-class nine-replays replays-only pause breaks window
# Build folder: $TARNBY_WIN_BUILD (default out/windows, the "windows" preset's). Each scenario works in
# its own folder under $TARNBY_E2E_DIR (default a new temp folder), which is
# kept; its figures go to figures.jsonl there.
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TARNBY_WIN_BUILD:-$repo/out/windows}"
all=(world-class nine-replays replays-only pause breaks window)
scenarios=("$@")
[ ${#scenarios[@]} -eq 0 ] && scenarios=("${all[@]}")
for s in "${scenarios[@]}"; do
  [[ " ${all[*]} " == *" $s "* ]] || { echo "unknown scenario $s (known: ${all[*]})" >&2; exit 2; }
done

say() { printf '== %s\n' "$*"; }

"$repo/scripts/deps.sh" windows || exit 1

say "building Tarnby.exe, the practice game and TarnbyRemote in $build"
mkdir -p "$build"
(cd "$repo" && cmake --preset windows -B "$build") >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 --target Tarnby PracticeGame TarnbyRemote >"$build/e2e-build.log" 2>&1 ||
  { tail -40 "$build/e2e-build.log"; exit 1; }

work="${TARNBY_E2E_DIR:-$(mktemp -d /tmp/tarnby-e2e.XXXXXX)}"
mkdir -p "$work"
figures="$work/figures.jsonl"
: >"$figures"

. "$repo/scripts/wine-env.sh"
# A screen of our own: a desktop with other windows (or a window manager) would get in the way.
export TARNBY_FORCE_XVFB="${TARNBY_FORCE_XVFB:-1}"
export TARNBY_WINE_LOGDIR="${TARNBY_WINE_LOGDIR:-$work/wine}"
wine_env_up || { wine_env_down; exit 1; }

# On the way out, whatever this script started and is still running (its own
# background jobs, by their ids; the display last), then the Wine environment.
cleanup() {
  local p
  for p in $(jobs -pr); do
    [ "$p" = "${WINE_ENV_XVFB_PID:-}" ] || kill "$p" 2>/dev/null
  done
  wine_env_down
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- helpers for one scenario (they share $dir) --------------------------------------------

remote() { wine "$build/tests/e2e/TarnbyRemote.exe" "$@" >>"$dir/remote.txt" 2>>"$dir/remote.err"; }

# Lines of the game's log that match $1 (grep -E).
log_count() {
  local n
  n=$(grep -cE "$1" "$dir/game.log" 2>/dev/null)
  echo "${n:-0}"
}

# Waits until the game's log holds at least $2 lines matching $1, at most $3 seconds.
wait_log() {
  local deadline=$((SECONDS + $3))
  while [ "$(log_count "$1")" -lt "$2" ]; do
    [ $SECONDS -ge $deadline ] && { echo "   (gave up waiting for $2 x '$1' in the game's log)"; return 1; }
    sleep 0.1
  done
}

# Waits for a Wine program to end, at most $2 seconds; then ends it.
wait_pid() { wine_env_wait_pid "$1" "$2"; }

# begin NAME SPEED WORLD_CLASS FREQUENCY DURATION: a fresh folder with a copy of
# Tarnby.exe and its settings file (1024 cells of 255 apart from these four).
begin() {
  dir="$work/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$build/Tarnby.exe" "$dir/"
  "$repo/scripts/write-settings.py" "$dir/Kestrelworks.sav" --speed "$2" --world-class "$3" \
    --frequency "$4" --duration "$5"
  say "scenario $1 (Speed $2, World Class $3, Frequency $4, Duration $5)"
}

# game ARGS...: one more practice game process, appending to the scenario's log.
game() {
  local before
  before=$(log_count '"ev":"window"')
  (cd "$dir" && exec wine "$build/sim/PracticeGame.exe" --log "$dir/game.log" "$@" \
    >>"$dir/game.out" 2>&1) &
  game_pid=$!
  wait_log '"ev":"window"' $((before + 1)) 30
}

close_game() {
  remote close-game
  wait_pid "$game_pid" 10
}

# Starts Tarnby and the watch, puts the pointer aside, then chooses Start.
tarnby() {
  (cd "$dir" && exec wine "$dir/Tarnby.exe" >"$dir/tarnby.out" 2>&1) &
  tarnby_pid=$!
  remote wait 60 || echo "   (Tarnby's window did not come up)"
  xdotool mousemove 5 5 2>/dev/null
  (exec wine "$build/tests/e2e/TarnbyRemote.exe" watch "$1" 25 >"$dir/watch.txt" 2>"$dir/watch.err") &
  watch_pid=$!
  sleep 0.5
  remote start
}

# Quits Tarnby (the watch ends with it) and closes the game.
finish() {
  remote quit
  wait_pid "$tarnby_pid" 10
  wait_pid "$watch_pid" 10
  kill -0 "$game_pid" 2>/dev/null && close_game
  wait_pid "$game_pid" 5
}

failed=()
check() {
  python3 "$repo/tests/e2e/check_log.py" "$1" "$dir" --figures "$figures" || failed+=("$1")
}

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
  game --seed 21 --start end-replay --page 848x600 --speed 300
  tarnby 120
  for k in $(seq 1 10); do
    wait_log '"hit":"button:(Replay|Continue)"' "$k" 20 || break
    if [ "$k" -lt 10 ]; then
      close_game
      game --seed $((21 + k)) --start end-replay --page 848x600 --speed 300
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
    --page 848x600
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
  game --seed 41 --start board-peaks --luck 40 --speed 300 --page 848x600 --focus \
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
  game --seed 51 --start board --layout fixed --luck 40 --speed 300 --page 848x600
  tarnby 100
  sleep 25
  finish
  check breaks
}

# The game's window is minimised, covered, closed and reopened by its own script.
scenario_window() {
  begin window 100 1 0 0
  game --seed 61 --start board --layout fixed --luck 40 --speed 300 --page 848x600 \
    --script "9:minimize;13:restore;17:cover;21:uncover;25:close;30:reopen"
  tarnby 100
  wait_log '"action":"reopen"' 1 60
  sleep 5
  finish
  check window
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
if [ ${#failed[@]} -gt 0 ]; then
  say "FAILED: ${failed[*]}"
  exit 1
fi
say "all end-to-end scenarios passed"
