#!/usr/bin/env bash
# Runs every test: the format check, native unit tests (GCC, then with ASan +
# UBSan, then built by Clang), the fuzzers for a bounded time, the Windows build,
# the release checks (PE check, zip, a second build compared byte for byte), and
# the tests of the real Tarnby.exe under Wine on a virtual display, at other
# display scales and on two monitors, the practice game's screens read back at
# other scales, and the end-to-end and soak runs. Installs what
# it needs first. Every build is a preset of CMakePresets.json, in out/<preset>.
# Settings: TARNBY_FUZZ_SECONDS (per harness, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
failed=()

step() { printf '\n==> %s\n' "$*"; }

step "Checking build tools and libraries"
scripts/deps.sh all

step "Format check (clang-format with the repository's .clang-format)"
mapfile -t sources < <(find src tests sim bench fuzz -name '*.cpp' -o -name '*.h' | sort)
mkdir -p out
if clang-format --dry-run --Werror "${sources[@]}" 2>out/format.log; then
  echo "    ${#sources[@]} files formatted"
else
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error:.*/    not formatted: \1/p' out/format.log | sort -u
  echo "    (clang-format -i FILE formats one)"
  failed+=("format")
fi

step "Layers: no file under src/ includes a header of a layer above its own"
if ! tests/check_layers.sh; then failed+=("layers"); fi

for preset in native sanitize clang; do
  case $preset in
    native) step "Native build and unit tests (GCC)" ;;
    sanitize) step "Native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer" ;;
    clang) step "Native build and unit tests built by Clang" ;;
  esac
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done

step "Fuzzers, bounded (${TARNBY_FUZZ_SECONDS:-60} s each; scripts/fuzz.sh runs them longer)"
scripts/fuzz.sh "${TARNBY_FUZZ_SECONDS:-60}"

step "Windows build (MinGW-w64, static)"
cmake --preset windows >/dev/null
cmake --build --preset windows

step "Release: PE check, the zip, and a second build compared byte for byte"
tests/release/run.sh "$root/out/windows"

step "Tests of Tarnby.exe under Wine"
TARNBY_WIN_BUILD="$root/out/windows" tests/wine/run.sh

step "Tests of Tarnby.exe at 120, 144, 168 and 192 dpi (a Wine prefix per scale)"
TARNBY_WIN_BUILD="$root/out/windows" tests/wine/dpi_run.sh

for side in right left; do
  step "Tests of capture and clicks on two monitors, the second $side of the primary (Xorg, dummy driver)"
  (unset TARNBY_FORCE_XVFB; TARNBY_WIN_BUILD="$root/out/windows" scripts/xorg-dual.sh "$side" \
    tests/wine/run.sh --gtest_filter='VirtualScreen*:TwoMonitors*:WinScreenCapture*:WinDesktop*')
done

step "End-to-end: Tarnby.exe plays the practice game under Wine"
TARNBY_WIN_BUILD="$root/out/windows" tests/e2e/run.sh

step "Practice start screens recognised by Tarnby's reader at 125, 150, 175 and 200 % (GPU and software drawing)"
if ! sim/check_scales.sh "$root/out/windows" "$root/out/check-scales"; then failed+=("scales"); fi

step "End-to-end on other desktops: second monitor right and left, dragged across, 125/150/175/200 % drawn as a browser's GPU draws, 150 % as its software path draws"
TARNBY_WIN_BUILD="$root/out/windows" TARNBY_E2E_NO_BUILD=1 tests/e2e/desktops.sh right left drag \
  dpi-120 dpi-144 dpi-168 dpi-192 dpi-144-software

step "Soak and faults under Wine (short run; tests/soak/run.sh without --quick plays 10 minutes)"
TARNBY_WIN_BUILD="$root/out/windows" tests/soak/run.sh --quick

if [ ${#failed[@]} -gt 0 ]; then
  step "Failed: ${failed[*]}"
  exit 1
fi
step "All tests passed"
