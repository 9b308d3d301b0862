#!/usr/bin/env bash
# End-to-end tests on other desktops: the real Tarnby.exe plays the practice game
# on a second monitor right of the primary, on one left of it (negative x), and
# while the game is dragged from one monitor to the other mid-play. Each layout
# gets a two-monitor display of its own (scripts/xorg-dual.sh) and a fresh Wine
# server; the game is judged by check_log.py's "desktop" scenario.
#   tests/e2e/desktops.sh [layout...]    default: right left drag
#   a display scale: dpi-120, dpi-144, dpi-168, dpi-192 (one 2560 x 1600 monitor of Xvfb),
#   dpi-216, dpi-240 (one 3840 x 2160 monitor), the prefix's LogPixels set; the game draws
#   its page at that scale as a browser with a graphics card does, exact bilinear;
#   dpi-N-DRAWING draws it another way (software: the browser's software path, bilinear
#   with the fraction cut to 1/16; box; sharp), e.g. dpi-144-software; dpi-N-switch draws
#   it the GPU's way, then from $TARNBY_SWITCH_AT seconds (default 30) the software way, as
#   a browser whose GPU process restarted, and plays 60 s after it
# Build folder: $TARNBY_WIN_BUILD (default out/windows, built first as run.sh does);
# folders under $TARNBY_E2E_DIR (default a new temp folder, kept); figures in
# figures.jsonl there; $TARNBY_DESKTOPS_PLAY seconds of play per layout (default 70).
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TARNBY_WIN_BUILD:-$repo/out/windows}"
all=(right left drag)
known=(right left drag dpi-120 dpi-144 dpi-168 dpi-192 dpi-216 dpi-240 dpi-144-software
  dpi-144-switch)
# A display scale layout: dpi-<120|...|240>, optionally -<drawing of the scaled page>.
dpi_layout='^dpi-(120|144|168|192|216|240)(-(gpu|software|box|sharp|switch))?$'
layouts=("$@")
[ ${#layouts[@]} -eq 0 ] && layouts=("${all[@]}")
for l in "${layouts[@]}"; do
  [[ " ${known[*]} " == *" $l "* || $l =~ $dpi_layout ]] ||
    { echo "unknown layout $l (known: ${known[*]}, or dpi-N-DRAWING)" >&2; exit 2; }
done
play_seconds="${TARNBY_DESKTOPS_PLAY:-70}"
switch_at="${TARNBY_SWITCH_AT:-30}"

. "$repo/scripts/lib.sh"
[ -n "${TARNBY_E2E_NO_BUILD:-}" ] && export TARNBY_NO_BUILD=1
build_preset windows "$build" Tarnby PracticeGame TarnbyRemote || exit 1
for t in "$build/Tarnby.exe" "$build/sim/PracticeGame.exe" "$build/tests/e2e/TarnbyRemote.exe"; do
  [ -f "$t" ] || { echo "missing $t" >&2; exit 1; }
done

work="${TARNBY_E2E_DIR:-$(mktemp -d /tmp/tarnby-desktops.XXXXXX)}"
mkdir -p "$work"
. "$repo/tests/e2e/play.sh"
export TARNBY_WINE_LOGDIR="${TARNBY_WINE_LOGDIR:-$work/wine}"

# A display scale set for a layout is not left in the prefix.
reset_dpi() { [ -n "${dpi_set:-}" ] && set_dpi 96; }
on_exit_clean reset_dpi

# The monitors of the display, as X has them (Wine reads them when its server starts).
show_monitors() { xrandr --listmonitors 2>/dev/null | sed -n '2,$p' | sed 's/^/   X monitor: /'; }

# One layout on a display of its own and a fresh Wine server: $1 right|left (a second
# monitor there), xvfb (one 2560 x 1600 monitor: at 192 dpi the page area alone is
# 1696 x 1200) or xvfb-4k (one 3840 x 2160 monitor: at 240 dpi the page area is
# 2120 x 1500, the browser's window about 2140 x 1700), then what to do on it.
on_display() {
  local side=$1
  shift
  case $side in
    xvfb) export TARNBY_SCREEN=2560x1600x24 ;;
    xvfb-4k)
      export TARNBY_SCREEN=3840x2160x24
      side=xvfb
      ;;
  esac
  env_up "$side" || { failed+=("display-$side"); return 1; }
  show_monitors
  "$@"
  env_down
}

# page_monitors LO:HI...: the monitors (screen x ranges) the page area must lie on, in turn.
# $dpi and $render, when set, are the display scale and the drawing the game must report
# for its page.
page_monitors() {
  local ranges=() r
  for r in "$@"; do ranges+=("[${r%%:*}, ${r##*:}]"); done
  local json
  json="{\"monitors\": [$(IFS=,; echo "${ranges[*]}")]"
  [ -n "${dpi:-}" ] && json+=", \"dpi\": $dpi"
  [ -n "${render:-}" ] && json+=", \"render\": \"${render%%,*}\""
  [ -n "${switch:-}" ] && json+=", \"switch\": \"$switch\""
  echo "$json}" >"$dir/layout.json"
}

# ---- layouts ---------------------------------------------------------------------------------

GAME_ARGS=(--seed 11 --layout peaks --luck 100 --grey-replay 0 --speed 300 --focus)

# The game on the second monitor all along: $1 the layout, $2 the monitor's x range, $3 the
# window's place on it.
layout_second() {
  begin "$1" 100 1 0 0
  page_monitors "$2"
  game "${GAME_ARGS[@]}" --pos "$3"
  tarnby $((play_seconds + 15))
  sleep "$play_seconds"
  finish
  check desktop "$1"
}

# Started on the primary, dragged to the monitor on its right mid-play, then back.
layout_drag() {
  local half=$((play_seconds / 2))
  begin drag 100 1 0 0
  page_monitors 0:1920 1920:3840 0:1920
  game "${GAME_ARGS[@]}" --pos 40,40 --script "$((half)):move=1960,40;$((half + half / 2 + 10)):move=40,40"
  tarnby $((play_seconds + 25))
  sleep $((play_seconds + 10))
  finish
  check desktop drag
}

# A display scale on one monitor: Wine's LogPixels for the prefix ($1: 120 ... 240), the
# game's page drawn at that scale the way the browser does ($2, the game's --render: gpu,
# software, box or sharp; switch: gpu, then software from $switch_at s on, and 60 s of play
# after that, time for a level or two). Tarnby reads the page through its model of that
# drawing.
layout_dpi() {
  local dpi=$1 render=$2 name=$3 width=${4:-2560} play=$play_seconds switch=""
  if [ "$render" = switch ]; then
    render="gpu,software@$switch_at"
    switch=software
    play=$((play_seconds > switch_at + 60 ? play_seconds : switch_at + 60))
  fi
  begin "$name" 100 1 0 0
  page_monitors "0:$width"
  set_dpi "$dpi"
  dpi_set=$dpi
  game "${GAME_ARGS[@]}" --pos 40,40 --render "$render"
  tarnby $((play + 15))
  sleep "$play"
  finish
  check desktop "$name"
  set_dpi 96
  dpi_set=""
}

started=$SECONDS
took=()
for l in "${layouts[@]}"; do
  t0=$SECONDS
  case "$l" in
    right) on_display right layout_second right 1920:3840 1960,40 ;;
    left) on_display left layout_second left -1920:0 -1880,40 ;;
    drag) on_display right layout_drag ;;
    dpi-*)
      [[ $l =~ $dpi_layout ]]
      if [ "${BASH_REMATCH[1]}" -gt 192 ]; then
        on_display xvfb-4k layout_dpi "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]:-gpu}" "$l" 3840
      else
        on_display xvfb layout_dpi "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]:-gpu}" "$l"
      fi
      ;;
  esac
  took+=("$l $((SECONDS - t0))")
  echo "   ($l took $((SECONDS - t0)) s)"
done

say "figures per layout ($((SECONDS - started)) s; folders in $work)"
python3 - "$figures" "${took[@]}" <<'PY'
import json, sys
took = dict(t.split() for t in sys.argv[2:])
for line in open(sys.argv[1]):
    if line.strip():
        r = json.loads(line)
        print(f"   {r['scenario']:16} {took.get(r['scenario'], '?'):>4} s, "
              f"levels {r.get('levels', 0)}, clicks {r.get('clicks', 0)}, "
              f"missed (nothing or split) {r.get('missed', 0)}, "
              f"presses just outside their target {r.get('presses_off_target', 0)}, "
              f"presses outside the page {r.get('presses_outside_page', 0)}")
PY
verdict "every layout passed"
