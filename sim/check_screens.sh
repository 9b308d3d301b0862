#!/bin/bash
# Shows every start screen of the practice game under Wine, reads it back with ProbeCheck and
# compares what the probes see with what each screen must show. Screenshots go to OUT.
#
#   sim/check_screens.sh BUILD_DIR [OUT_DIR]
#
# Needs DISPLAY (an X server, e.g. Xvfb) and WINEPREFIX set; WINEDEBUG=-all is advised.
# SCALE=S shows the page at that scale (game and checker get --scale S) instead of the
# prefix's dpi / 96; RENDER=sharp|smooth|box picks how the game draws a scaled page.
set -u
build=${1:?build dir}
out=${2:-/tmp/practice-screens}
mkdir -p "$out"
game="$build/sim/PracticeGame.exe"
check="$build/sim/ProbeCheck.exe"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
game_scale=()
check_scale=()
[ -n "${SCALE:-}" ] && game_scale=(--scale "$SCALE") && check_scale=(--scale "$SCALE")
[ -n "${RENDER:-}" ] && game_scale+=(--render "$RENDER")

# The game started last; ended on any exit so that no window outlives the script.
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  pid=""
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $2 seconds for process $1 to end, then ends it.
wait_for() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && { echo "note: process $1 still running after $2 s; ended"; kill "$1"; }
  wait "$1" 2>/dev/null
}

# screen | expected key=value lines (space separated)
expectations=(
  "title|screen=play matches=play"
  "continue|screen=continue matches=continue"
  "map|screen=city-map matches=city-map marker_count=6 marker_pixels_anywhere=128 next_city=0"
  "map-next|screen=city-map matches=city-map next_city=1 marker_count=6"
  "intro|screen=corner-play matches=corner-play"
  "ok|screen=ok matches=ok"
  "back-a|screen=back-to-game matches=back-to-game"
  "back-b|screen=back-to-game matches=back-to-game"
  "end-stats|screen=end-of-level matches=end-of-level end.replay=grey end.continue=off"
  "end-replay|screen=end-of-level matches=end-of-level end.replay=lit end.continue=lit"
  "end-grey|screen=end-of-level matches=end-of-level end.replay=grey end.continue=lit"
  "board|screen=card-play matches= fixed_layout=1 pile=present three_star=0 open_slots=1,2,3,4,13,15 scan_pixels=0"
  "board-3star|screen=card-play matches= fixed_layout=1 pile=present three_star=1"
  "board-peaks|screen=card-play matches= fixed_layout=0 pile=present three_star=0 open_slots="
  "board-endgame|screen=end-game matches=end-game draw_back=-1"
  "loading|screen=card-play matches= pile=missing fixed_layout=0 scan_pixels=0"
)

failures=0
for item in "${expectations[@]}"; do
  name=${item%%|*}
  want=${item#*|}
  log="$out/$name.log"
  rm -f "$log"
  wine "$game" --start "$name" --freeze --pos 0,0 --duration 5 --log "$log" --no-desktop-watch \
    "${game_scale[@]}" \
    >"$out/$name.out" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    grep -q '"ev":"window"' "$log" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.8
  # Never pipe wine's output: its service processes keep the pipe open.
  timeout 30 wine "$check" "${check_scale[@]}" >"$out/$name.raw" 2>&1
  tr -d '\r' <"$out/$name.raw" >"$out/$name.probes"
  timeout 20 import -window root "$out/$name.png" 2>/dev/null
  wait_for "$pid" 15
  pid=""
  bad=""
  for kv in $want; do
    grep -qx -- "$kv" "$out/$name.probes" || bad="$bad $kv"
  done
  if [ -n "$bad" ]; then
    echo "FAIL $name: expected$bad"
    for kv in $bad; do grep "^${kv%%=*}=" "$out/$name.probes" | sed 's/^/    got /'; done
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
echo "$failures screen(s) failed; screenshots and probe reports in $out"
exit $((failures > 0))
