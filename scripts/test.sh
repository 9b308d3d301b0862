#!/usr/bin/env bash
# Runs every test: native unit tests (plain and with ASan + UBSan), the
# Windows cross-build, and the tests of the real Tarnby.exe under Wine on a
# virtual display. Installs what it needs first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n==> %s\n' "$*"; }

step "Checking build tools and libraries"
scripts/deps.sh all

step "Native build and unit tests"
cmake -S . -B out/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build out/native -j"$jobs"
ctest --test-dir out/native --output-on-failure -j"$jobs"

step "Native unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B out/sanitize -DCMAKE_BUILD_TYPE=Debug -DTARNBY_SANITIZE=ON >/dev/null
cmake --build out/sanitize -j"$jobs" --target tarnby_tests
ctest --test-dir out/sanitize --output-on-failure -j"$jobs"

step "Fuzzers, bounded (${TARNBY_FUZZ_SECONDS:-60} s each; scripts/fuzz.sh runs them longer)"
scripts/fuzz.sh "${TARNBY_FUZZ_SECONDS:-60}"

step "Windows build (MinGW-w64, static)"
cmake -S . -B out/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build out/windows -j"$jobs"

if [ -x tests/wine/run.sh ]; then
  step "Tests of Tarnby.exe under Wine"
  TARNBY_WIN_BUILD="$root/out/windows" tests/wine/run.sh
fi

if [ -x tests/e2e/run.sh ]; then
  step "End-to-end: Tarnby.exe plays the practice game under Wine"
  TARNBY_WIN_BUILD="$root/out/windows" tests/e2e/run.sh
fi

if [ -x tests/soak/run.sh ]; then
  step "Soak and faults under Wine (short run; tests/soak/run.sh without --quick plays 10 minutes)"
  TARNBY_WIN_BUILD="$root/out/windows" tests/soak/run.sh --quick
fi

step "All tests passed"
