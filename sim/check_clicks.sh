#!/bin/bash
# Clicks the practice game's title screen at the screen pixels where game pixels just outside
# and just inside the Play button (380,543 40x17) are read, at a display scale, and checks
# that the game heard each click at that game pixel and hit what lies there.
#
#   [SCALE=1.5] [ZOOM=0.9] sim/check_clicks.sh BUILD_DIR [OUT_DIR]
#
# Without SCALE the game takes the prefix's dpi / 96; the scale is read from its log. ZOOM
# zooms the page as a browser does (the game's --zoom; the button must stay inside the page
# area, so below 1.07): the game is drawn, and clicks land, at the zoom times the scale.
#
# Needs DISPLAY, WINEPREFIX and xdotool; no window manager (nothing may cover the game).
set -u
build=${1:?build dir}
out=${2:-/tmp/practice-clicks}
scale=()
[ -n "${SCALE:-}" ] && scale=(--scale "$SCALE")
[ -n "${ZOOM:-}" ] && scale+=(--zoom "$ZOOM")
mkdir -p "$out"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
log="$out/game.log"
rm -f "$log"

. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
on_exit_clean

# game point | what the click must hit; the last one leaves the title screen. 381,541 and
# 377,561 are game pixels whose mapped screen pixel starts in the game pixel before them at
# 1.25 (a click must count where the screen pixel's centre lies).
clicks=(
  "379,543|nothing" "380,542|nothing" "420,559|nothing" "419,560|nothing" "381,541|nothing"
  "377,561|nothing" "419,559|button:Play"
)

spawn pid . wine "$build/sim/PracticeGame.exe" --start title --freeze --pos 0,0 "${scale[@]}" --log "$log" \
  --no-desktop-watch --duration 30 >"$out/game.out" 2>&1
wait_for 30 grep -q '"ev":"window"' "$log"
sleep 1
page=$(grep '"ev":"window"' "$log" | tail -1 |
  sed -E 's/.*"page":\[(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+)\].*/\1 \2 \3 \4/')
read -r px py pw ph <<<"$page"
if [ -z "${py:-}" ]; then
  echo "FAIL the game showed no window"
  exit 1
fi
s=$(grep '"ev":"window"' "$log" | tail -1 | sed -nE 's/.*"scale":([0-9.]+).*/\1/p')
s=${s:-1}
z=$(grep '"ev":"window"' "$log" | tail -1 | sed -nE 's/.*"zoom":([0-9.]+).*/\1/p')
dpi=$(echo "($s * 96 + 0.5) / 1" | bc)
# Screen pixels per game pixel along an axis of `device` screen pixels: the scale, or zoomed
# the page's length in game pixels, round(device * 96 / dpi), stretched to round(length * zoom
# * dpi / 96) screen pixels, as "D/L".
axis_scale() {
  local length
  [ -z "$z" ] && { echo "$s"; return; }
  length=$(echo "($1 * 96 + $dpi / 2) / $dpi" | bc)
  echo "$(echo "scale=0; ($length * $dpi * $z * 1000 + 48000) / 96000" | bc | cut -d. -f1)/$length"
}
sx_scale=$(axis_scale "$pw")
sy_scale=$(axis_scale "$ph")

failures=0
n=0
for item in "${clicks[@]}"; do
  point=${item%%|*}
  want=${item#*|}
  gx=${point%,*}
  gy=${point#*,}
  # The mapped pixel: floor((g + 0.5) * scale) from the page area's corner.
  sx=$((px + $(echo "scale=0; (($gx + 0.5) * $sx_scale) / 1" | bc)))
  sy=$((py + $(echo "scale=0; (($gy + 0.5) * $sy_scale) / 1" | bc)))
  timeout 10 xdotool mousemove "$sx" "$sy" click 1
  n=$((n + 1))
  wait_for 10 at_least "$n" '"ev":"click"' "$log"
  got=$(grep '"ev":"click"' "$log" | sed -n "${n}p")
  if echo "$got" | grep -q "\"x\":$gx,\"y\":$gy[,}].*\"hit\":\"$want\""; then
    echo "ok   $point -> $want (screen $sx,$sy)"
  else
    echo "FAIL $point: expected $want at game pixel $point, got ${got:-no click}"
    failures=$((failures + 1))
  fi
done
env_down
echo "$failures click(s) failed at scale $s${z:+ (zoom $z: $sx_scale across, $sy_scale down)}; log in $log"
exit $((failures > 0))
