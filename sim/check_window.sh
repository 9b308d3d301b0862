#!/bin/bash
# Runs the practice game's window script under Wine and checks each state from outside with
# ProbeCheck: minimised, restored, a corner covered, closed, reopened, resized.
#
#   sim/check_window.sh BUILD_DIR [OUT_DIR]
#
# Needs DISPLAY and WINEPREFIX set, and no other practice game window open. SCALE=S shows the
# page at that scale (game and checker get --scale S).
set -u
build=${1:?build dir}
out=${2:-/tmp/practice-window}
mkdir -p "$out"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
log="$out/game.log"
rm -f "$log"
scale=()
[ -n "${SCALE:-}" ] && scale=(--scale "$SCALE")
# The game; ended on any exit so that no window outlives the script.
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
on_exit_clean

# The page area after the script's "page=WxH" (the game's own size), in screen pixels.
read -r game_w game_h < <(page_size)
page_w=$(echo "scale=0; ($game_w * ${SCALE:-1} + 0.5) / 1" | bc)
page_h=$(echo "scale=0; ($game_h * ${SCALE:-1} + 0.5) / 1" | bc)

# At second 6k the script acts; at 6k + 3 the state is read. (Under Wine without a window
# manager, hiding or destroying a window blocks the game for about 2 s, and on a busy machine
# starting ProbeCheck takes more than a second: 3 s on either side of a read.)
script="6:minimize;12:restore;18:cover;24:uncover;30:close;36:reopen;42:page=${game_w}x${game_h};48:quit"
checks=(
  "3|iconic=0 corners=page,page,page,page"
  "9|iconic=1"
  "15|iconic=0 corners=page,page,page,page"
  "21|corners=PracticeGameCover,page,page,page"
  "27|corners=page,page,page,page"
  "33|error=game-not-found"
  "39|iconic=0 corners=page,page,page,page"
  "45|corners=page,page,page,page"
)

spawn pid . wine "$build/sim/PracticeGame.exe" --pos 40,40 --log "$log" --script "$script" --no-desktop-watch \
  "${scale[@]}" >"$out/game.out" 2>&1
wait_for 30 grep -q '"ev":"start"' "$log"
start=$(date +%s.%N)
failures=0
for item in "${checks[@]}"; do
  at=${item%%|*}
  want=${item#*|}
  now=$(date +%s.%N)
  pause=$(echo "$start + $at - $now" | bc)
  [ "${pause:0:1}" != "-" ] && sleep "$pause"
  timeout 30 wine "$build/sim/ProbeCheck.exe" "${scale[@]}" >"$out/at$at.raw" 2>&1
  tr -d '\r' <"$out/at$at.raw" >"$out/at$at.txt"
  bad=""
  for kv in $want; do grep -qx -- "$kv" "$out/at$at.txt" || bad="$bad $kv"; done
  if [ -n "$bad" ]; then
    echo "FAIL at ${at}s: expected$bad"
    for kv in $bad; do grep "^${kv%%=*}=" "$out/at$at.txt" | sed 's/^/    got /'; done
    failures=$((failures + 1))
  else
    echo "ok   at ${at}s: $want"
  fi
done
# The script quits the game at 48 s; give it 15 s more before ending it.
if ! wait_for 15 gone "$pid"; then
  echo "FAIL the game did not quit by itself"
  failures=$((failures + 1))
  env_down
fi
wait "$pid" 2>/dev/null
pid=""
grep -q '"ev":"summary"' "$log" || { echo "FAIL no summary in the log"; failures=$((failures + 1)); }
grep -q "\"page\":\[[0-9-]*,[0-9-]*,$page_w,$page_h\]" "$log" ||
  { echo "FAIL page=${page_w}x$page_h never logged"; failures=$((failures + 1)); }
echo "$failures check(s) failed; log in $log"
exit $((failures > 0))
