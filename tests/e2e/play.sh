# The steps of an end-to-end scenario, shared by run.sh and desktops.sh: a folder with
# Tarnby.exe and its settings, practice game processes, Tarnby started and quit from
# outside, and the scenario judged by check_log.py. Every step works on the folder $dir.
#   . "$repo/tests/e2e/play.sh"    after scripts/lib.sh, with $build and $work set

figures="$work/figures.jsonl"
: >"$figures"
failed=()

remote() { wine_out "$dir/remote.txt" "$dir/remote.err" "$build/tests/e2e/TarnbyRemote.exe" "$@" >/dev/null; }

# Waits until the game's log holds at least $2 lines matching $1, at most $3 seconds.
wait_log() {
  wait_for "$3" at_least "$2" "$1" "$dir/game.log" ||
    { echo "   (gave up waiting for $2 x '$1' in the game's log)"; return 1; }
}

# begin NAME SPEED WORLD_CLASS FREQUENCY DURATION: a fresh folder with a copy of
# Tarnby.exe and its settings file (1024 cells of 255 apart from these four).
begin() {
  dir="$work/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$build/Tarnby.exe" "$dir/"
  settings_file "$dir/Kestrelworks.sav" "$2" "$3" "$4" "$5"
  say "$1 (Speed $2, World Class $3, Frequency $4, Duration $5)"
}

# game ARGS...: one more practice game process, appending to the folder's log; returns
# once its window is up.
game() {
  local before
  before=$(count_lines '"ev":"window"' "$dir/game.log")
  spawn game_pid "$dir" wine "$build/sim/PracticeGame.exe" --log "$dir/game.log" "$@" \
    >>"$dir/game.out" 2>&1
  wait_log '"ev":"window"' $((before + 1)) 30
}

# The game writes its summary as its window closes; under Wine on a busy machine that
# can take many seconds, so the limits here only stop a hang.
close_game() {
  remote close-game
  wait_pid "$game_pid" 40
}

# tarnby SECONDS: starts Tarnby and a watch of SECONDS, puts the pointer aside, then
# chooses Start.
tarnby() {
  spawn tarnby_pid "$dir" wine "$dir/Tarnby.exe" >"$dir/tarnby.out" 2>&1
  remote wait 60 || echo "   (Tarnby's window did not come up)"
  xdotool mousemove 5 5 2>/dev/null
  spawn watch_pid "$dir" wine "$build/tests/e2e/TarnbyRemote.exe" watch "$1" 25 \
    >"$dir/watch.txt" 2>"$dir/watch.err"
  sleep 0.5
  remote start
}

# Quits Tarnby (the watch ends with it) and closes the game.
finish() {
  remote quit
  wait_pid "$tarnby_pid" 30
  wait_pid "$watch_pid" 30
  kill -0 "$game_pid" 2>/dev/null && close_game
  wait_pid "$game_pid" 10
}

# check SCENARIO [NAME]: judges the folder as check_log.py's SCENARIO; the figures and a
# failure go by NAME (default SCENARIO).
check() {
  local name=${2:-$1}
  python3 "$repo/tests/e2e/check_log.py" "$1" "$dir" --figures "$figures" || failed+=("$name")
  [ "$name" = "$1" ] ||
    sed -i '$ s/"scenario": "'"$1"'"/"scenario": "'"$name"'"/' "$figures"
}

# The verdict of the run: exits 1 naming what failed, else 0 with $1.
verdict() {
  if [ ${#failed[@]} -gt 0 ]; then
    say "FAILED: ${failed[*]}"
    exit 1
  fi
  say "$1"
}
