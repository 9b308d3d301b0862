#!/usr/bin/env bash
# Runs the tests in stages, each with its output in out/test/<stage>.log, and prints each
# stage's result and time in order (the tail of the log of a stage that failed). Exits
# non-zero when any stage failed. Installs what it needs first.
#   scripts/test.sh               every stage; the native builds and fuzzers (niced) beside
#                                 the stages under Wine, which wait on the clock more than
#                                 the CPU and run three at a time after the Windows build
#   scripts/test.sh --quick       format, layers, native tests (GCC), the Windows build and
#                                 a short end-to-end run of Tarnby.exe under Wine
#   scripts/test.sh --stage NAME  one stage (more with more --stage), output on the terminal
#   scripts/test.sh --help        the stages
# Every stage under Wine has a display (Xvfb, or Xorg for two monitors) and a Wine prefix
# of its own: a copy of out/wine-template, made once. Every build is a preset of
# CMakePresets.json, in out/<preset>. Settings: TARNBY_FUZZ_SECONDS (per harness, default 60).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/lib.sh
build="$root/out/windows"
logs="$root/out/test"
template="$root/out/wine-template"

# name|what it tests
stages=(
  "format|the format (clang-format with the repository's .clang-format)"
  "layers|no file under src/ includes a header of a layer above its own"
  "native|native build and unit tests (GCC)"
  "sanitize|native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  "clang|native build and unit tests built by Clang"
  "fuzz|the fuzzers, 60 s each (TARNBY_FUZZ_SECONDS; scripts/fuzz.sh runs them longer)"
  "windows|the Windows build (MinGW-w64, static) and the release zip"
  "release|PE check, the zip, and a second build compared byte for byte"
  "wine|tests of Tarnby.exe under Wine"
  "wine-dpi|those that depend on the display scale at 120, 144, 168, 192, 216 and 240 dpi"
  "monitors-right|capture and clicks on two monitors, the second right of the primary (Xorg)"
  "monitors-left|the same with the second monitor left of the primary"
  "e2e|end-to-end: Tarnby.exe plays the practice game (and waits while the page is zoomed)"
  "scales|the practice game's start screens read at 125 to 250 % (GPU and software)"
  "desktops|end-to-end with the game on a second monitor right and left, and dragged across"
  "desktops-dpi|end-to-end at 125, 150, 175 and 200 % as a GPU draws, 150 % as software draws"
  "desktops-hidpi|end-to-end at 225 and 250 % (3840 x 2160), 150 % switching from GPU to software"
  "soak|soak and faults (short run; tests/soak/run.sh without --quick plays 10 minutes)"
  "smoke|a short end-to-end run: Tarnby.exe starts the practice game and clicks through breaks"
)

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  echo
  echo "Stages:"
  local s
  for s in "${stages[@]}"; do printf '  %-15s %s\n' "${s%%|*}" "${s#*|}"; done
}

# ---- the stages -----------------------------------------------------------------------------

stage_format() {
  local sources
  mapfile -t sources < <(find src tests sim bench fuzz -name '*.cpp' -o -name '*.h' | sort)
  if clang-format --dry-run --Werror "${sources[@]}" 2>"$logs/format.out"; then
    echo "${#sources[@]} files formatted"
  else
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/not formatted: \1/p' "$logs/format.out" | sort -u
    echo "(clang-format -i FILE formats one)"
    return 1
  fi
}
stage_layers() { tests/check_layers.sh && python3 tests/check_architecture_doc.py; }
unit_tests() {
  scripts/deps.sh native && cmake --preset "$1" >/dev/null && cmake --build --preset "$1" &&
    ctest --preset "$1"
}
stage_native() { unit_tests native; }
stage_sanitize() { unit_tests sanitize; }
stage_clang() { unit_tests clang; }
stage_fuzz() { scripts/fuzz.sh "${TARNBY_FUZZ_SECONDS:-60}"; }
stage_windows() {
  scripts/deps.sh windows && cmake --preset windows >/dev/null && cmake --build --preset windows &&
    cmake --build --preset windows --target tarnby_wine_tests && cmake --build --preset release
}
stage_release() { tests/release/run.sh "$build"; }
stage_wine() { tests/wine/run.sh; }
stage_wine_dpi() { tests/wine/dpi_run.sh; }
two_monitors() {
  TARNBY_MONITORS=$1 tests/wine/run.sh \
    --gtest_filter='VirtualScreen*:TwoMonitors*:WinScreenCapture*:WinDesktop*'
}
stage_monitors_right() { two_monitors right; }
stage_monitors_left() { two_monitors left; }
stage_e2e() { tests/e2e/run.sh; }
stage_scales() { sim/check_scales.sh "$build" "$logs/scales"; }
stage_desktops() { tests/e2e/desktops.sh right left drag; }
stage_desktops_dpi() { tests/e2e/desktops.sh dpi-120 dpi-144 dpi-168 dpi-192 dpi-144-software; }
stage_desktops_hidpi() { tests/e2e/desktops.sh dpi-216 dpi-240 dpi-144-switch; }
stage_soak() { tests/soak/run.sh --quick; }
stage_smoke() { tests/e2e/run.sh breaks; }

# Stages under Wine: a display of its own, a copy of the template prefix, and the programs
# the windows stage built (when it ran in this run).
wine_stage() {
  case $1 in wine* | monitors-* | e2e | scales | desktops* | soak | smoke) return 0 ;; esac
  return 1
}

# run_stage NAME: the stage in this shell's output, in a subshell with its own environment.
run_stage() {
  local name=$1
  (
    export TARNBY_WIN_BUILD="$build"
    if wine_stage "$name"; then
      # The windows stage of this run built what they use: no stage builds it again.
      [ -n "$built" ] && export TARNBY_NO_BUILD=1
      # Each stage's prefixes (and their locks, and the per-DPI copies made from them) live
      # in a folder of the stage's own, so that no stage's clean-up can reach another's.
      export TARNBY_FORCE_XVFB=1 TARNBY_WINEPREFIX="$logs/prefixes/$name/prefix"
      export TARNBY_WINE_LOGDIR="$logs/$name-wine" TARNBY_E2E_DIR="$logs/$name-run"
      export TARNBY_SOAK_OUT="$logs/$name-run"
      rm -rf "$logs/prefixes/$name" "$TARNBY_WINE_LOGDIR" "$TARNBY_E2E_DIR"
      prefix_from "$template" "$TARNBY_WINEPREFIX"
    fi
    "stage_${name//-/_}"
  )
}

# ---- running them side by side --------------------------------------------------------------

# lane STAGE...: the stages one after another, each into its log; writes NAME.result
# ("exit-code seconds") and prints a line as each ends.
lane() {
  local name t0 rc
  for name in "$@"; do
    t0=$SECONDS
    if wine_stage "$name" && [ "$(result_code windows)" != 0 ]; then
      echo "skipped: the windows stage failed" >"$logs/$name.log"
      rc=1
    else
      run_stage "$name" >"$logs/$name.log" 2>&1 </dev/null
      rc=$?
    fi
    # A stage under Wine removes its prefix once it passed (a failed one is kept to look at).
    [ $rc -eq 0 ] && rm -rf "$logs/prefixes/$name"
    echo "$rc $((SECONDS - t0))" >"$logs/$name.result"
    printf '   %s %-15s %s (%d s, at %d s)\n' "$(date +%H:%M:%S)" "$name" \
      "$([ $rc -eq 0 ] && echo ok || echo FAILED)" $((SECONDS - t0)) $((SECONDS - started))
  done
}

result_code() { cut -d' ' -f1 "$logs/$1.result" 2>/dev/null || echo none; }

# The Wine prefix every stage copies: created once (about 15 s, more on a busy machine).
make_template() {
  [ -f "$template/system.reg" ] && return 0
  (
    export TARNBY_WINEPREFIX="$template" TARNBY_WINE_LOGDIR="$logs/template-wine"
    env_up xvfb && env_down
  ) >"$logs/template.log" 2>&1
}

# Waits for the stage's result, as long as it takes (each stage bounds its own waits).
after() { until [ -f "$logs/$1.result" ]; do sleep 1; done; }

# report STAGE...: each stage's result and time in order, the tail of a failed one's log.
report() {
  local name failed=()
  printf '\n==> Results (%d s in all, load average %s)\n' $((SECONDS - started)) \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
  for name in "$@"; do
    read -r rc took <"$logs/$name.result" 2>/dev/null || { rc=none; took=0; }
    if [ "$rc" = 0 ]; then
      printf '   ok      %-15s %5d s\n' "$name" "$took"
    else
      printf '   FAILED  %-15s %5d s   (exit %s; log out/test/%s.log)\n' "$name" "$took" "$rc" "$name"
      failed+=("$name")
    fi
  done
  for name in "${failed[@]}"; do
    printf '\n==> The end of out/test/%s.log\n' "$name"
    tail -n 40 "$logs/$name.log" | sed 's/^/   /'
  done
  if [ ${#failed[@]} -gt 0 ]; then
    printf '\n==> Failed: %s\n' "${failed[*]}"
    return 1
  fi
  printf '\n==> All stages passed\n'
}

# ---- the command line -----------------------------------------------------------------------

mode=full
only=()
while [ $# -gt 0 ]; do
  case $1 in
    --quick) mode=quick ;;
    --stage)
      [ $# -ge 2 ] || { usage >&2; exit 2; }
      only+=("$2")
      shift
      ;;
    -h | --help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
  shift
done
for name in "${only[@]}"; do
  declare -F "stage_${name//-/_}" >/dev/null || { echo "no stage $name" >&2; usage >&2; exit 2; }
done

mkdir -p "$logs"
started=$SECONDS
built=""
if [ ${#only[@]} -gt 0 ]; then
  status=0
  for name in "${only[@]}"; do
    printf '\n==> %s\n' "$name"
    if wine_stage "$name"; then make_template; fi
    t0=$SECONDS
    run_stage "$name" || { status=1; echo "==> $name FAILED"; }
    printf '==> %s took %d s\n' "$name" $((SECONDS - t0))
  done
  exit $status
fi

printf '==> Checking build tools and libraries\n'
scripts/deps.sh all || exit 1
rm -f "$logs"/*.result
rm -rf "$logs/prefixes"
built=1

trap 'kill $(jobs -p) 2>/dev/null; exit 130' INT TERM
if [ $mode = quick ]; then
  order=(format layers native windows smoke)
  printf '==> Quick run: %s (logs in out/test)\n' "${order[*]}"
  lane format layers native &
  (make_template && lane windows smoke) &
  wait
else
  order=(format layers native sanitize clang fuzz windows release wine wine-dpi monitors-right
    monitors-left e2e scales desktops desktops-dpi desktops-hidpi soak)
  printf '==> Full run: %s (logs in out/test)\n' "${order[*]}"
  # The builds and fuzzers use the CPU; niced, so that the stages under Wine, which watch
  # a program play in real time, keep their pace. Niced to 10, the level of a plain `nice`
  # job: at 19, other niced work on the machine took nearly all the CPU from them.
  (renice -n 10 $BASHPID >/dev/null; lane format layers native sanitize clang fuzz &&
    after windows && lane release) &
  (
    make_template &
    lane windows
    wait
    lane e2e scales wine-dpi &
    lane desktops monitors-right monitors-left soak &
    lane desktops-dpi wine desktops-hidpi &
    wait
  ) &
  wait
fi
report "${order[@]}"
