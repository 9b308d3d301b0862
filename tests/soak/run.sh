#!/usr/bin/env bash
# Soak and fault tests of the real Tarnby.exe under Wine, against the practice game:
#  - a long run: Tarnby plays for 10 minutes (2 with --quick) with breaks on while
#    SoakTool samples its GDI objects, USER objects, kernel handles and working set;
#    none may grow after warm-up (judged on the whole series: tests/soak/check.py),
#    and the game must see no press outside its page;
#  - faults survived, each a short scenario: the game window minimised, moved,
#    resized, covered, closed and reopened in the middle of play; the screen
#    resolution changed; the settings folder read-only and the settings file locked
#    during a save; the picture's folder read-only; a second Tarnby.exe started.
#    Each time Tarnby must keep running and answering, say what happened in its
#    status line, keep the settings file's bytes and click nothing outside the page.
#
#   tests/soak/run.sh [--quick] [SCENARIO...]
#     scenarios: selfcheck longrun window page jitter resolution settings picture second (default: all)
# Environment: TARNBY_SOAK_SECONDS (long-run play time; 600, or 120 with --quick),
# TARNBY_WIN_BUILD (Windows build folder, default out/windows), TARNBY_SOAK_OUT
# (results folder, default a new temp folder), TARNBY_SOAK_SEED (the game's seed).
# Exits non-zero when any check fails.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

quick=0
scenarios=()
for a in "$@"; do
  case "$a" in
    --quick) quick=1 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) scenarios+=("$a") ;;
  esac
done
[ ${#scenarios[@]} -eq 0 ] && scenarios=(selfcheck longrun window page jitter resolution settings picture second)
if [ $quick -eq 1 ]; then play_seconds=${TARNBY_SOAK_SECONDS:-120}; warmup=30; rounds=1
else play_seconds=${TARNBY_SOAK_SECONDS:-600}; warmup=60; rounds=3; fi
build=${TARNBY_WIN_BUILD:-$root/out/windows}
out=${TARNBY_SOAK_OUT:-$(mktemp -d /tmp/tarnby-soak.XXXXXX)}
seed=${TARNBY_SOAK_SEED:-7}
mkdir -p "$out"
check="python3 $root/tests/soak/check.py"
py() { python3 "$root/tests/soak/$1" "${@:2}"; }  # one of the Python helpers beside this script

failures=0
step() { printf '\n==> %s\n' "$*"; }
pass() { printf '    ok: %s\n' "$*"; }
fail() { printf '    FAIL: %s\n' "$*"; failures=$((failures + 1)); }
expect() { if "$@"; then :; else failures=$((failures + 1)); fi; }

. scripts/lib.sh
build_preset windows "$build" Tarnby PracticeGame TarnbyRemote SoakTool || exit 1
read -r page_w page_h < <(page_size)  # the page area Tarnby keeps, in game pixels
soaktool="$build/tests/soak/SoakTool.exe"

frozen=()
thaw_all() { local d; for d in "${frozen[@]}"; do thaw "$d"; done; }
export TARNBY_WINE_LOGDIR=${TARNBY_WINE_LOGDIR:-$out/wine}
on_exit_clean thaw_all
env_up xvfb || exit 1

# ---- helpers ------------------------------------------------------------------------

# Every program of a scenario runs in one Wine desktop: the default one, or a virtual
# desktop while $in_desk holds the launcher into it (windows of one desktop are not seen
# from the other).
remote() { wine_out "$out/remote.txt" "$out/remote.err" "$build/tests/e2e/TarnbyRemote.exe" "$@"; }
tool() { wine_out "$out/soaktool.txt" "$out/soaktool.err" "$soaktool" "$@"; }
winpath() { wine_env_winpath "$1"; }
now() { date +%s.%N; }
# in_start VAR PROGRAM ARGS...: PROGRAM started from $dir, in the scenario's desktop.
in_start() {
  local var=$1 prog=$2
  shift 2
  [ ${#in_desk[@]} -gt 0 ] && prog=$(winpath "$prog")
  spawn "$var" "$dir" wine "${in_desk[@]}" "$prog" "$@"
}

# A folder nobody can write to, root included: chattr +i where we may, else chmod.
freeze() {
  if [ "$(id -u)" -eq 0 ] && chattr +i "$1" 2>/dev/null; then :; else chmod a-w "$1"; fi
  frozen+=("$1")
}
thaw() { chattr -i "$1" 2>/dev/null; chmod u+w "$1" 2>/dev/null; }
writable() { touch "$1/.probe" 2>/dev/null && rm -f "$1/.probe"; }

# The settings file every scenario starts from: Speed 90, World Class on, the
# break levels as given, and a fixed pattern in the 1020 cells without a setting,
# so that a save that shifts or rewrites anything shows in the bytes.
write_settings() {  # path frequency duration
  settings_file "$1" 90 1 "$2" "$3" --fill pattern
}
sum_of() { sha256sum "$1" 2>/dev/null | cut -c1-16; }

# A fresh folder with its own Tarnby.exe and settings file; sets $dir.
new_run() {
  dir="$out/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$build/Tarnby.exe" "$dir/"
  write_settings "$dir/Kestrelworks.sav" "${2:-0}" "${3:-0}"
  settings_sum=$(sum_of "$dir/Kestrelworks.sav")
}

start_game() {  # seconds [extra options...]
  local seconds=$1
  shift
  in_start game_pid "$build/sim/PracticeGame.exe" --seed "$seed" --focus --log "$dir/game.log" \
    --duration "$seconds" "$@" >"$dir/game.out" 2>&1
}

start_tarnby() {
  in_start tarnby_pid "$dir/Tarnby.exe" >"$dir/tarnby.out" 2>&1
  remote wait 60 >/dev/null || { fail "Tarnby's window did not come up"; return 1; }
}

start_watch() {  # seconds
  in_start watch_pid "$soaktool" watch --out "$(winpath "$dir/watch.log")" --seconds "$1" \
    >"$dir/watch.out" 2>&1
}

# Tarnby is still there and its window answers.
alive_and_answering() {
  local facts
  facts=$(tool window)
  echo "    Tarnby: $facts"
  kill -0 "$tarnby_pid" 2>/dev/null && [[ "$facts" == *"answers=1"* ]]
}

settings_kept() {
  local now_sum
  now_sum=$(sum_of "$dir/Kestrelworks.sav")
  if [ "$now_sum" = "$settings_sum" ]; then pass "settings file unchanged ($now_sum)"
  else fail "settings file changed: $settings_sum -> $now_sum"; fi
}

wait_status() {  # text seconds: true once the status line reads exactly text
  local i
  for ((i = 0; i < $2 * 4; i++)); do
    [ "$(remote status)" = "$1" ] && return 0
    sleep 0.25
  done
  return 1
}

expect_status() {  # text seconds: the status line comes to read text within that time
  if wait_status "$1" "$2"; then pass "status \"$1\""
  else fail "status was \"$(remote status)\", not \"$1\""; fi
}

# freeze_and_choose COMMAND: the run's folder read-only, then COMMAND of Tarnby's menu.
freeze_and_choose() {
  freeze "$dir"
  writable "$dir" && fail "could not make $dir read-only"
  tool menu "$1" >/dev/null
}

stop_all() {
  tool close >/dev/null 2>&1
  remote close-game >/dev/null 2>&1
  local p
  for p in "$tarnby_pid" "$game_pid" "${watch_pid:-}" "${sampler_pid:-}"; do
    [ -n "$p" ] || continue
    wait_pid "$p" 10
  done
  watch_pid=""
  sampler_pid=""
}

# ---- scenarios ----------------------------------------------------------------------

scenario_selfcheck() {
  step "SoakTool sees a deliberate leak of GDI objects, windows, handles and memory"
  if tool self-check >"$out/selfcheck.txt"; then pass "$(grep -c seen "$out/selfcheck.txt") counters see the leak"
  else fail "SoakTool cannot see a leak:"; cat "$out/selfcheck.txt"; fi
  step "The long run's judgement tells a leak from a busy sample, and calls the deliberate leak one"
  if python3 "$root/tests/soak/test_check.py" >"$out/test_check.txt" 2>&1; then pass "leak judgement tests"
  else fail "leak judgement tests:"; cat "$out/test_check.txt"; fi
  expect $check selfleak "$out/selfcheck.txt"
}

scenario_longrun() {
  step "Long run: $play_seconds s of play with breaks on, sampled every 5 s (warm-up $warmup s)"
  # Breaks: Frequency level 30 (74 s of play between breaks), Duration 10 (13 s):
  # several breaks, each changing the colours and counting down in the status line.
  new_run longrun 30 10
  start_game $((play_seconds + 40))
  start_tarnby || return
  spawn sampler_pid "$dir" wine "$soaktool" sample --out "$(winpath "$dir/samples.log")" \
    --interval-ms 5000 --seconds $((play_seconds + 5)) >"$dir/sampler.out" 2>&1
  sleep 1
  remote start >/dev/null
  local t0 t
  t0=$(date +%s)
  while :; do
    t=$(($(date +%s) - t0))
    [ $t -ge $play_seconds ] && break
    sleep 30
    # The same process seen from Linux, as a check on Wine's working-set figure.
    echo "$(($(date +%s) - t0)) $(ps -o rss= -p "$tarnby_pid" 2>/dev/null | tr -d ' ')" >>"$dir/rss.log"
    printf '    %4d s  %s\n' $(($(date +%s) - t0)) "$(py last_sample.py "$dir/samples.log")"
  done
  wait_pid "$sampler_pid" 30
  expect alive_and_answering || fail "Tarnby is not answering after the long run"
  stop_all
  expect $check longrun "$dir/samples.log" --warmup "$warmup" --json-out "$dir/longrun.json"
  echo "    Linux RSS of Tarnby's process (KiB, every 30 s): $(awk '{printf "%s ", $2}' "$dir/rss.log")"
  expect $check game "$dir/game.log" --min-clicks 100
  settings_kept
}

# Window faults from the game's own script, in the middle of play; each round
# shifts the moments so that they meet Tarnby in different parts of its steps.
scenario_window() {
  local r
  for ((r = 0; r < rounds; r++)); do
    local o script
    o=$(py window_faults.py offset "$r")
    step "Game window faults, round $((r + 1)) of $rounds (moments shifted by $o s)"
    new_run "window-$r"
    # Tarnby starts at about 4 s and resizes the page; faults begin once it plays.
    script=$(py window_faults.py script "$o")
    start_game 100 --script "$script"
    start_watch 98
    start_tarnby || return
    remote start >/dev/null
    sleep 94
    expect alive_and_answering || fail "Tarnby is not answering after the window faults"
    stop_all
    # Each fault lasts 8 s, longer than any wait of a step (5 s after "Back to
    # map" and "Continue"), so the next tick must have looked. Shorter states,
    # such as the 2 s Wine takes to destroy a closing window, are not checked.
    # The close lasts 10 s: the window is gone only once Wine has destroyed it
    # (2 s, more on a busy machine), and 8 s left the game missing for 5.98 s
    # on a loaded run, under the 6 s this check asks for.
    echo "    status line while the game window was:"
    expect $check watch "$dir/watch.log" minimized "Game minimized" --min-seconds 6 --until 90
    expect $check watch "$dir/watch.log" missing "Game not found" --min-seconds 6 --until 90
    expect $check watch "$dir/watch.log" corner-hidden "Corner hidden" --min-seconds 6 --until 90
    # A page of the wrong size is put right at once; the text is there while it happens.
    if grep -q '"status":"Resizing browser"' "$dir/watch.log"; then pass "\"Resizing browser\" shown"
    else fail "\"Resizing browser\" never shown"; fi
    if py page_put_back.py "$dir/game.log" "$page_w" "$page_h"
    then pass "page area put back to $page_w x $page_h"; else fail "page area not put back to $page_w x $page_h"; fi
    # A press already sent when the game's thread minimises or moves its window
    # is judged after that (see the rapid-move scenario below): counted apart.
    expect $check game "$dir/game.log" --min-clicks 20 --in-flight-ms 20 \
      --clicks-after restore move page uncover reopen
    settings_kept
  done
}

# The page area goes away while the browser window stays. Only the game's own
# thread may destroy it; SoakTool tells it to close, which a child window does.
# It comes back only with a new browser window: the game's close and reopen.
scenario_page() {
  step "Page-area child destroyed in the middle of play"
  new_run page
  start_game 60 --script "34:close;38:reopen"
  start_watch 58
  start_tarnby || return
  remote start >/dev/null
  sleep 16
  tool destroy-page >/dev/null || fail "the page area could not be destroyed"
  sleep 38
  expect alive_and_answering || fail "Tarnby is not answering after the page area went away"
  stop_all
  expect $check watch "$dir/watch.log" no-page "No child found" --until 50
  # A press sent just before the page area went is judged as in the moves above.
  expect $check game "$dir/game.log" --min-clicks 10 --in-flight-ms 20 --clicks-after reopen
  settings_kept
}

# The race the moments above rarely meet: the window moving between Tarnby's
# look at it and its click. Two places far apart, swapped four times a second,
# so a click aimed at the old place would land on the bare desktop.
scenario_jitter() {
  step "Game window moved four times a second for 20 s while Tarnby plays"
  new_run jitter
  local script
  script=$(py jitter_script.py)
  start_game 45 --script "$script"
  start_watch 43
  start_tarnby || return
  remote start >/dev/null
  sleep 40
  expect alive_and_answering || fail "Tarnby is not answering"
  stop_all
  # Before clicks were checked against the page, 6 presses in such a run landed
  # on the desktop, 60-70 ms after a move; those in flight come within ~12 ms.
  expect $check game "$dir/game.log" --min-clicks 20 --in-flight-ms 20
  settings_kept
}

# Xvfb's RandR offers only the size it was started with (xrandr can neither add
# nor switch modes there), so the change is made the way Windows programs make
# it: ChangeDisplaySettings, which Wine honours by resizing a virtual desktop.
# Everything of this scenario runs inside that desktop.
scenario_resolution() {
  step "Screen resolution changed while Tarnby plays (Wine virtual desktop)"
  local desktop_pid
  spawn desktop_pid "$out" wine explorer /desktop=soak,1920x1080 >"$out/desktop.out" 2>&1
  # Programs launched into the desktop before its explorer made it a virtual one land on a
  # plain desktop of that name, where every ChangeDisplaySettings fails with -2 (bad
  # mode): wait for its window, which took 14 s on a busy machine with a cold server.
  if ! wait_for 90 eval 'xdotool search --name "^soak - Wine desktop$" >/dev/null 2>&1'; then
    fail "the Wine virtual desktop did not come up"
    wait_pid "$desktop_pid" 0
    return
  fi
  in_desk=("$soaktool" launch soak)
  new_run resolution
  local t0
  t0=$(now)
  start_game 80
  start_watch 78
  start_tarnby || { in_desk=(); kill "$desktop_pid"; return; }
  remote start >/dev/null
  local changes=()
  local size at
  for size in 1280x1024:16 800x600:32 1920x1080:48; do
    at=${size#*:}
    size=${size%:*}
    sleep "$(echo "$at - ($(now) - $t0)" | bc)"
    local answer
    answer=$(tool resolution "${size%x*}" "${size#*x}")
    echo "    at $(printf '%.1f' "$(echo "$(now) - $t0" | bc)") s: $answer"
    [[ "$answer" == *"screen=$size"* ]] || fail "the display did not change to $size"
    changes+=("$at")
  done
  sleep 22
  expect alive_and_answering || fail "Tarnby is not answering after the resolution changes"
  stop_all
  tool close-desktop >/dev/null
  in_desk=()
  wait_pid "$desktop_pid" 10
  echo "    status line while the page area did not fit on the 800 x 600 screen:"
  expect $check watch "$dir/watch.log" corner-hidden "Corner hidden" --min-seconds 3
  expect $check game "$dir/game.log" --min-clicks 20
  # Play at each size that holds the page: clicks that hit something, so the
  # screen copy followed the new size (a stale one reads the wrong pixels).
  if py play_at_sizes.py "$dir/game.log" "${changes[@]}"
  then pass "play went on at each size"; else fail "no play at one of the sizes"; fi
  settings_kept
}

# Settings and picture faults need play stopped (the Options menu is off while
# it runs): play, pause, inject the fault, choose the command, then play again.
play_then_pause() {  # seconds of play
  remote start >/dev/null
  sleep "$1"
  remote pause >/dev/null
  wait_status "Paused" 10 || fail "Tarnby did not pause"
}

scenario_settings() {
  step "Settings folder read-only during a save (World Class toggled)"
  new_run settings
  start_game 120
  start_tarnby || return
  play_then_pause 8
  freeze_and_choose world
  expect_status "Settings not saved" 10
  expect alive_and_answering || fail "Tarnby is not answering"
  settings_kept
  if ls "$dir" | grep -qi '\.tmp$\|^tby'; then fail "a temporary file was left: $(ls "$dir")"; fi
  thaw "$dir"
  # Writable again: the next toggle stores World Class as it was, so the file
  # must come back byte for byte.
  tool menu world >/dev/null
  if wait_status "Attempt 3 stars!" 10; then pass "folder writable again: toggled back and saved"
  else fail "status was \"$(remote status)\" after toggling back"; fi
  settings_kept

  step "Settings file locked by another program during a save (Speed editor, Save)"
  local lockout="$dir/lock.out"
  local lock_pid
  spawn lock_pid "$dir" wine "$soaktool" lock "$(winpath "$dir/Kestrelworks.sav")" 8 >"$lockout" 2>&1
  wait_for 10 grep -q locked "$lockout" || fail "the lock was not taken: $(cat "$lockout")"
  tool menu speed >/dev/null
  wait_status "90" 10 || fail "the Speed editor did not open (status \"$(remote status)\")"
  tool menu save >/dev/null
  expect_status "Settings not saved" 10
  expect alive_and_answering || fail "Tarnby is not answering"
  wait_pid "$lock_pid" 20
  settings_kept

  step "Play goes on after the settings faults"
  remote start >/dev/null
  sleep 10
  expect alive_and_answering || fail "Tarnby is not answering"
  stop_all
  expect $check game "$dir/game.log" --min-clicks 5
  settings_kept
}

scenario_picture() {
  step "Picture folder read-only"
  new_run picture
  start_game 60
  start_tarnby || return
  play_then_pause 6
  freeze_and_choose picture
  expect_status "Picture not saved" 15
  local facts
  facts=$(tool window)
  if [[ "$facts" == *"visible=1"* ]]; then pass "window shown again ($facts)"; else fail "window not shown: $facts"; fi
  [ -e "$dir/Tarnby.bmp" ] && fail "a Tarnby.bmp appeared in the read-only folder"
  thaw "$dir"
  expect alive_and_answering || fail "Tarnby is not answering"
  remote start >/dev/null
  sleep 6
  stop_all
  expect $check game "$dir/game.log" --min-clicks 5
  settings_kept
}

scenario_second() {
  step "A second Tarnby.exe started beside the first, while it plays"
  new_run second
  start_game 60
  start_tarnby || return
  remote start >/dev/null
  sleep 8
  local before after started ended code
  before=$(tool window)
  started=$(now)
  local second
  spawn second "$dir" wine "$dir/Tarnby.exe" >"$dir/second.out" 2>&1
  wait_for 10 gone "$second"
  if kill -0 "$second" 2>/dev/null; then fail "the second Tarnby is still running after 10 s"; kill -9 "$second"; fi
  wait "$second"
  code=$?
  ended=$(now)
  printf '    the second ended with code %s after %.1f s\n' "$code" "$(echo "$ended - $started" | bc)"
  [ "$code" -eq 0 ] || fail "the second Tarnby ended with code $code"
  after=$(tool window)
  echo "    before: $before"
  echo "    after:  $after"
  [[ "$after" == windows=1* ]] && pass "one Tarnby window" || fail "Tarnby windows after: $after"
  [ "${before#*pid=}" != "" ] && [ "$(echo "$before" | sed 's/.*pid=\([0-9]*\).*/\1/')" = "$(echo "$after" | sed 's/.*pid=\([0-9]*\).*/\1/')" ] &&
    pass "the first is the same process" || fail "the first Tarnby's process changed"
  [[ "$after" == *"foreground=1"* ]] && pass "the first is the foreground window" ||
    echo "    note: the first is not reported as the foreground window (no window manager under Xvfb)"
  local status
  status=$(remote status)
  echo "    status: $status"
  [ "$status" = "Paused" ] && fail "play was paused by the second start"
  sleep 5
  expect alive_and_answering || fail "Tarnby is not answering"
  stop_all
  expect $check game "$dir/game.log" --min-clicks 10
  settings_kept
}

for s in "${scenarios[@]}"; do
  if declare -F "scenario_$s" >/dev/null; then "scenario_$s"
  else fail "no scenario '$s'"; fi
done

step "Results in $out"
if [ $failures -eq 0 ]; then echo "    all checks passed"; exit 0; fi
echo "    $failures check(s) failed"
exit 1
