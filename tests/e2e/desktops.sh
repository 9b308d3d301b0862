#!/usr/bin/env bash
# End-to-end tests on other desktops: the real Tarnby.exe plays the practice game
# on a second monitor right of the primary, on one left of it (negative x), and
# while the game is dragged from one monitor to the other mid-play. Each layout
# gets a two-monitor display of its own (scripts/xorg-dual.sh) and a fresh Wine
# server; the game is judged by check_log.py's "desktop" scenario.
#   tests/e2e/desktops.sh [layout...]    default: right left drag
#   a display scale: dpi-120, dpi-144, dpi-168, dpi-192 (one 2560 x 1600 monitor of Xvfb,
#   the prefix's LogPixels set; the game draws its page at that scale as a browser with a
#   graphics card does, exact bilinear); dpi-N-DRAWING draws it another way (software: the
#   browser's software path, bilinear with the fraction cut to 1/16; box; sharp), e.g.
#   dpi-144-software
# Build folder: $TARNBY_WIN_BUILD (default out/windows, built first as run.sh does);
# folders under $TARNBY_E2E_DIR (default a new temp folder, kept); figures in
# figures.jsonl there; $TARNBY_DESKTOPS_PLAY seconds of play per layout (default 70).
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TARNBY_WIN_BUILD:-$repo/out/windows}"
all=(right left drag)
known=(right left drag dpi-120 dpi-144 dpi-168 dpi-192 dpi-144-software)
# A display scale layout: dpi-<120|144|168|192>, optionally -<drawing of the scaled page>.
dpi_layout='^dpi-(120|144|168|192)(-(gpu|software|box|sharp))?$'
layouts=("$@")
[ ${#layouts[@]} -eq 0 ] && layouts=("${all[@]}")
for l in "${layouts[@]}"; do
  [[ " ${known[*]} " == *" $l "* || $l =~ $dpi_layout ]] ||
    { echo "unknown layout $l (known: ${known[*]}, or dpi-N-DRAWING)" >&2; exit 2; }
done
play_seconds="${TARNBY_DESKTOPS_PLAY:-70}"

say() { printf '== %s\n' "$*"; }

# As run.sh builds; TARNBY_E2E_NO_BUILD=1 takes the programs already in $build.
if [ -z "${TARNBY_E2E_NO_BUILD:-}" ]; then
  "$repo/scripts/deps.sh" windows || exit 1
  say "building Tarnby.exe, the practice game and TarnbyRemote in $build"
  mkdir -p "$build"
  (cd "$repo" && cmake --preset windows -B "$build") >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
  cmake --build "$build" -j2 --target Tarnby PracticeGame TarnbyRemote >"$build/e2e-build.log" 2>&1 ||
    { tail -40 "$build/e2e-build.log"; exit 1; }
fi
for t in "$build/Tarnby.exe" "$build/sim/PracticeGame.exe" "$build/tests/e2e/TarnbyRemote.exe"; do
  [ -f "$t" ] || { echo "missing $t" >&2; exit 1; }
done

work="${TARNBY_E2E_DIR:-$(mktemp -d /tmp/tarnby-desktops.XXXXXX)}"
mkdir -p "$work"
figures="$work/figures.jsonl"
: >"$figures"

. "$repo/scripts/wine-env.sh"
. "$repo/scripts/xorg-dual.sh"

# Ends this script's own background jobs, then Wine, then the display.
cleanup() {
  local p
  # A display scale set for a layout is not left in the prefix.
  [ -n "${dpi_set:-}" ] && set_dpi 96
  for p in $(jobs -pr); do
    [ "$p" = "${XORG_DUAL_PID:-}" ] || [ "$p" = "${WINE_ENV_XVFB_PID:-}" ] || kill "$p" 2>/dev/null
  done
  wine_env_down
  xorg_dual_down
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- helpers, as in run.sh (they share $dir) -------------------------------------------------

remote() { wine "$build/tests/e2e/TarnbyRemote.exe" "$@" >>"$dir/remote.txt" 2>>"$dir/remote.err"; }

log_count() {
  local n
  n=$(grep -cE "$1" "$dir/game.log" 2>/dev/null)
  echo "${n:-0}"
}

wait_log() {
  local deadline=$((SECONDS + $3))
  while [ "$(log_count "$1")" -lt "$2" ]; do
    [ $SECONDS -ge $deadline ] && { echo "   (gave up waiting for $2 x '$1' in the game's log)"; return 1; }
    sleep 0.1
  done
}

begin() {
  dir="$work/$1"
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$build/Tarnby.exe" "$dir/"
  "$repo/scripts/write-settings.py" "$dir/Kestrelworks.sav" --speed 100 --world-class 1 \
    --frequency 0 --duration 0
  say "layout $1"
}

game() {
  (cd "$dir" && exec wine "$build/sim/PracticeGame.exe" --log "$dir/game.log" "$@" \
    >>"$dir/game.out" 2>&1) &
  game_pid=$!
  wait_log '"ev":"window"' 1 30
}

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

finish() {
  remote quit
  wine_env_wait_pid "$tarnby_pid" 10
  wine_env_wait_pid "$watch_pid" 10
  if kill -0 "$game_pid" 2>/dev/null; then
    remote close-game
    wine_env_wait_pid "$game_pid" 10
  fi
}

failed=()
check() {
  python3 "$repo/tests/e2e/check_log.py" desktop "$dir" --figures "$figures" || failed+=("$1")
  # The scenario's name in the figures is the layout's.
  sed -i '$ s/"scenario": "desktop"/"scenario": "'"$1"'"/' "$figures"
}

# The monitors of the display, as X has them (Wine reads them when its server starts).
show_monitors() { xrandr --listmonitors 2>/dev/null | sed -n '2,$p' | sed 's/^/   X monitor: /'; }

# One layout on its own display: $1 right|left, then what to do on it.
on_display() {
  local side=$1
  shift
  xorg_dual_up "$side" || { failed+=("display-$side"); return 1; }
  export TARNBY_FORCE_XVFB=""
  wine_env_up || { wine_env_down; xorg_dual_down; failed+=("wine-$side"); return 1; }
  show_monitors
  "$@"
  wine_env_down
  xorg_dual_down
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
  [ -n "${render:-}" ] && json+=", \"render\": \"$render\""
  echo "$json}" >"$dir/layout.json"
}

# ---- layouts ---------------------------------------------------------------------------------

GAME_ARGS=(--seed 11 --layout peaks --luck 100 --grey-replay 0 --speed 300 --focus)

layout_right() {
  begin right
  page_monitors 1920:3840
  game "${GAME_ARGS[@]}" --pos 1960,40
  tarnby $((play_seconds + 15))
  sleep "$play_seconds"
  finish
  check right
}

layout_left() {
  begin left
  page_monitors -1920:0
  game "${GAME_ARGS[@]}" --pos -1880,40
  tarnby $((play_seconds + 15))
  sleep "$play_seconds"
  finish
  check left
}

# Started on the primary, dragged to the monitor on its right mid-play, then back.
layout_drag() {
  local half=$((play_seconds / 2))
  begin drag
  page_monitors 0:1920 1920:3840 0:1920
  game "${GAME_ARGS[@]}" --pos 40,40 --script "$((half)):move=1960,40;$((half + half / 2 + 10)):move=40,40"
  tarnby $((play_seconds + 25))
  sleep $((play_seconds + 10))
  finish
  check drag
}

# A display scale on one monitor: Wine's LogPixels for the prefix ($1: 120, 144, 168, 192),
# the game's page drawn at that scale the way the browser does ($2, the game's --render:
# gpu, software, box or sharp). Tarnby reads the page through its model of that drawing.
layout_dpi() {
  local dpi=$1 render=$2 name=$3
  begin "$name"
  page_monitors 0:2560
  set_dpi "$dpi"
  game "${GAME_ARGS[@]}" --pos 40,40 --render "$render"
  tarnby $((play_seconds + 15))
  sleep "$play_seconds"
  finish
  check "$name"
  set_dpi 96
}

# The prefix's display scale; Wine reads it when its server starts, so the server is
# let go (and killed if it hangs) to start afresh with the next program.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >>"$work/reg.txt" 2>&1
  timeout 30 wineserver -w || wineserver -k
  if [ "$1" = 96 ]; then dpi_set=""; else dpi_set=$1; fi
}

# One monitor of Xvfb, 2560 x 1600: at 192 dpi the page area alone is 1696 x 1200.
on_xvfb() {
  export TARNBY_FORCE_XVFB=1 TARNBY_SCREEN=2560x1600x24
  wine_env_up || { wine_env_down; failed+=("wine-xvfb"); return 1; }
  "$@"
  wine_env_down
}

started=$SECONDS
took=()
for l in "${layouts[@]}"; do
  t0=$SECONDS
  case "$l" in
    right) on_display right layout_right ;;
    left) on_display left layout_left ;;
    drag) on_display right layout_drag ;;
    dpi-*)
      [[ $l =~ $dpi_layout ]]
      on_xvfb layout_dpi "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]:-gpu}" "$l"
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
if [ ${#failed[@]} -gt 0 ]; then
  say "FAILED: ${failed[*]}"
  exit 1
fi
say "every layout passed"
