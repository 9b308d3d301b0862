#!/bin/bash
# Checks every start screen of the practice game at the display scales of common monitors,
# with the browser's GPU and software drawings: sim/check_screens.sh once a case. The cases
# run in two lanes at once, each on a virtual display and Wine prefix of its own
# (scripts/wine-env.sh: the second lane works on a copy of the prefix). One summary line a
# case; exits non-zero when any screen of any case is not recognised or shows otherwise.
#
#   sim/check_scales.sh BUILD_DIR [OUT_DIR]
#
# BUILD_DIR holds sim/PracticeGame.exe and sim/ProbeCheck.exe (the windows preset).
# CHECK_SCALES (default "1.25 1.5 1.75 2 2.25 2.5") and CHECK_DRAWINGS (default "gpu
# software") choose the cases, CHECK_LANES (default 2) how many run at once. The page at 2.5
# is 2120 x 1500 screen pixels, the window about 2140 x 1700: each display is
# TARNBY_SCREEN=3840x2160x24 (a 4K monitor, where 225 and 250 % are common) unless set. The
# prefix is TARNBY_WINEPREFIX, as for scripts/wine-env.sh.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:?build dir}")
out=${2:-$(mktemp -d /tmp/practice-scales.XXXXXX)}
mkdir -p "$out"
for exe in PracticeGame ProbeCheck; do
  [ -f "$build/sim/$exe.exe" ] || { echo "no $build/sim/$exe.exe"; exit 2; }
done
. "$here/../scripts/lib.sh"
export TARNBY_SCREEN=${TARNBY_SCREEN:-3840x2160x24}

cases=()
for scale in ${CHECK_SCALES:-1.25 1.5 1.75 2 2.25 2.5}; do
  for drawing in ${CHECK_DRAWINGS:-gpu software}; do cases+=("$scale $drawing"); done
done
lanes=${CHECK_LANES:-2}
started=$(date +%s)

# Runs cases $lane, $lane + lanes, ... inside a Wine environment of its own.
run_lane() {
  local lane=$1 i scale drawing
  export TARNBY_WINE_LOGDIR="$out/wine-$lane"
  on_exit_clean
  env_up xvfb || exit 1
  for ((i = lane; i < ${#cases[@]}; i += lanes)); do
    read -r scale drawing <<<"${cases[$i]}"
    SCALE=$scale RENDER=$drawing SHOTS=0 "$here/check_screens.sh" "$build" \
      "$out/$scale-$drawing" >"$out/$scale-$drawing.txt" 2>&1
    echo $? >"$out/$scale-$drawing.rc"
  done
}

# The shared prefix is made (once) before the lanes start, so that one lane does not wait
# for the other to finish with it but copies it.
(
  export TARNBY_WINE_LOGDIR="$out/wine-setup"
  env_up xvfb && env_down
) || { echo "the Wine environment did not start (see $out/wine-setup)"; exit 1; }

pids=()
stop() {
  kill "${pids[@]}" 2>/dev/null
  wait
  exit 130
}
trap stop INT TERM
for ((lane = 0; lane < lanes; lane++)); do
  run_lane "$lane" >"$out/lane-$lane.log" 2>&1 &
  pids+=($!)
done
wait

failed=0
for c in "${cases[@]}"; do
  read -r scale drawing <<<"$c"
  report="$out/$scale-$drawing.txt"
  rc=$(cat "$out/$scale-$drawing.rc" 2>/dev/null || echo none)
  summary=$(tail -n 1 "$report" 2>/dev/null)
  case "$summary" in recognized=*) ;; *) summary="no summary (see $report)" ;; esac
  if [ "$rc" = 0 ]; then
    printf 'ok   scale %-4s %-8s %s\n' "$scale" "$drawing" "$summary"
  else
    printf 'FAIL scale %-4s %-8s %s\n' "$scale" "$drawing" "$summary"
    grep '^FAIL\|^    got' "$report" 2>/dev/null | sed 's/^/       /'
    failed=$((failed + 1))
  fi
done
echo "$failed of ${#cases[@]} case(s) failed in $(($(date +%s) - started)) s; reports in $out"
exit $((failed > 0))
