#!/bin/bash
# Shows every start screen of the practice game under Wine, reads it back with ProbeCheck and
# compares what it sees with what each screen must show: first the screen Tarnby's own page
# reader and recogniser take it for, then what the probe table's points see. Screenshots go
# to OUT.
#
#   sim/check_screens.sh BUILD_DIR [OUT_DIR]
#
# Needs DISPLAY (an X server, e.g. Xvfb) and WINEPREFIX set; WINEDEBUG=-all is advised.
# SCALE=S shows the page at that scale (game and checker get --scale S) instead of the
# prefix's dpi / 96; RENDER=gpu|software|box|sharp picks how the game draws a scaled page
# (the game's default: gpu). SHOTS=0 skips the screenshots. ZOOM=Z (at 96 dpi, without SCALE)
# zooms the page in the browser instead and sizes the page area to 848 x 600 game pixels at
# Z (the checker reads it at scale Z): a page zoomed to Z must be read as one at scale Z.
# Exits 0 only when every screen was recognised and showed what it must. The last line
# reads "recognized=N/16 failed=M drawing=D mapped=K/16": N screens recognised as they must
# be, M screens with any difference, D the drawings the reader took the scaled pages for, K
# the screens Tarnby's recogniser would have named right from the mapped screen pixels
# alone (without the reader).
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
render=${RENDER:-gpu}

# The game started last; ended on any exit so that no window outlives the script.
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib.sh"
read -r page_w page_h < <(page_size)
page=${page_w}x${page_h}
if [ -n "${ZOOM:-}" ]; then
  game_scale+=(--zoom "$ZOOM")
  check_scale=(--scale "$ZOOM")
  page="$(echo "$page_w * $ZOOM / 1" | bc)x$(echo "$page_h * $ZOOM / 1" | bc)"
fi
on_exit_clean

# screen | expected key=value lines (space separated); recognized= is the screen Tarnby's
# recogniser must name (card-play: the board, where no other screen matches).
expectations=(
  "title|recognized=play screen=play matches=play"
  "continue|recognized=continue screen=continue matches=continue"
  "map|recognized=city-map screen=city-map matches=city-map marker_count=6 marker_pixels_anywhere=128 next_city=0"
  "map-next|recognized=city-map screen=city-map matches=city-map next_city=1 marker_count=6"
  "intro|recognized=corner-play screen=corner-play matches=corner-play"
  "ok|recognized=ok screen=ok matches=ok"
  "back-a|recognized=back-to-game screen=back-to-game matches=back-to-game"
  "back-b|recognized=back-to-game screen=back-to-game matches=back-to-game"
  "end-stats|recognized=end-of-level screen=end-of-level matches=end-of-level end.replay=grey end.continue=off"
  "end-replay|recognized=end-of-level screen=end-of-level matches=end-of-level end.replay=lit end.continue=lit"
  "end-grey|recognized=end-of-level screen=end-of-level matches=end-of-level end.replay=grey end.continue=lit"
  "board|recognized=card-play screen=card-play matches= fixed_layout=1 pile=present three_star=0 open_slots=1,2,3,4,13,15 scan_pixels=0"
  "board-3star|recognized=card-play screen=card-play matches= fixed_layout=1 pile=present three_star=1"
  "board-peaks|recognized=card-play screen=card-play matches= fixed_layout=0 pile=present three_star=0 open_slots="
  "board-endgame|recognized=end-game screen=end-game matches=end-game draw_back=-1"
  "loading|recognized=card-play screen=card-play matches= pile=missing fixed_layout=0 scan_pixels=0"
)

failures=0
recognised=0
mapped=0
drawings=""
for item in "${expectations[@]}"; do
  name=${item%%|*}
  want=${item#*|}
  log="$out/$name.log"
  rm -f "$log"
  # The page area as Tarnby leaves it: 848 x 600 game pixels. The game ends itself after
  # 30 s should this script be stopped; it is ended as soon as it has been read.
  spawn pid . wine "$game" --start "$name" --freeze --pos 0,0 --page "$page" --duration 30 --log "$log" \
    --no-desktop-watch "${game_scale[@]}" >"$out/$name.out" 2>&1
  # A loaded machine can take long to start a Wine program: wait for it as long as it takes,
  # within reason (the game is fast when the machine is).
  wait_for 120 grep -q '"ev":"window"' "$log" || echo "note: $name: the game showed no window in 120 s"
  sleep 0.8
  # Never pipe wine's output: its service processes keep the pipe open.
  timeout 30 wine "$check" "${check_scale[@]}" >"$out/$name.raw" 2>&1
  tr -d '\r' <"$out/$name.raw" >"$out/$name.probes"
  [ "${SHOTS:-1}" = 0 ] || timeout 20 import -window root "$out/$name.png" 2>/dev/null
  env_down
  # The page is scaled unless the checker saw 96 dpi and no SCALE was given.
  scaled=1
  [ -z "${SCALE:-}" ] && grep -qx 'dpi=96' "$out/$name.probes" && scaled=0
  [ -n "${SCALE:-}" ] && [ "$(echo "$SCALE == 1" | bc)" = 1 ] && scaled=0
  [ -n "${ZOOM:-}" ] && scaled=1
  # On a scaled page a marker pixel counts only where the capture pins its colour: the
  # inside of each 4 x 4 marker (2 x 2 of its 16 pixels), and an edge pixel only where a
  # screen pixel shows it alone. So of the 8 markers' 128 pixels, 32 to 128, none outside.
  bad=""
  if [ "$scaled" = 1 ] && [[ " $want " == *" marker_pixels_anywhere=128 "* ]]; then
    want="${want/marker_pixels_anywhere=128/}"
    n=$(sed -n 's/^marker_pixels_anywhere=//p' "$out/$name.probes")
    [ -n "$n" ] && [ "$n" -ge 32 ] && [ "$n" -le 128 ] || bad="$bad marker_pixels_anywhere=32..128"
  fi
  for kv in $want; do
    grep -qx -- "$kv" "$out/$name.probes" || bad="$bad $kv"
  done
  # Once a page has shown enough edges to tell, the reader must take it for the drawing the
  # game used or one that draws the same pixels at this scale.
  drawing=$(sed -n 's/^drawing=//p' "$out/$name.probes")
  if [ "$scaled" = 1 ] && grep -qx 'drawing_decided=1' "$out/$name.probes"; then
    same=$(sed -n 's/^drawing_same=//p' "$out/$name.probes")
    case ",$same," in
      *",$render,"*) ;;
      *) bad="$bad drawing=$render" ;;
    esac
    case " $drawings " in *" $drawing "*) ;; *) drawings="${drawings:+$drawings }$drawing" ;; esac
  fi
  kv="$(echo "$want" | grep -o 'recognized=[^ ]*')"
  grep -qx -- "$kv" "$out/$name.probes" && recognised=$((recognised + 1))
  grep -qx -- "mapped_$kv" "$out/$name.probes" && mapped=$((mapped + 1))
  if [ -n "$bad" ]; then
    echo "FAIL $name: expected$bad"
    for kv in $bad; do grep "^${kv%%=*}=" "$out/$name.probes" | sed 's/^/    got /'; done
    failures=$((failures + 1))
  else
    echo "ok   $name ($(grep -x 'mapped_recognized=.*' "$out/$name.probes"))"
  fi
done
echo "$failures screen(s) failed; screenshots and probe reports in $out"
n=${#expectations[@]}
echo "recognized=$recognised/$n failed=$failures drawing=${drawings:-none} mapped=$mapped/$n"
exit $((failures > 0))
