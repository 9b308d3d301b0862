#!/usr/bin/env bash
# Builds Tarnby.exe and the Wine test program, then runs the tests under Wine
# on a virtual display. Exits non-zero when a build or a test fails.
#   tests/wine/run.sh [gtest arguments, e.g. --gtest_filter='WineStartup*']
# Build folder: $TARNBY_WIN_BUILD (default out/windows, the "windows" preset's);
# output: $TARNBY_WINE_LOGDIR.
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TARNBY_WIN_BUILD:-$repo/out/windows}"

echo "== building Tarnby.exe and the Wine tests in $build"
mkdir -p "$build"
(cd "$repo" && cmake --preset windows -B "$build") >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j2 --target Tarnby tarnby_wine_tests || exit 1

. "$repo/scripts/wine-env.sh"
export TARNBY_WINE_LOGDIR="${TARNBY_WINE_LOGDIR:-$(mktemp -d /tmp/tarnby-wine-tests.XXXXXX)}"
wine_env_up || { wine_env_down; exit 1; }
trap 'wine_env_down' EXIT
trap 'exit 130' INT TERM

export TARNBY_EXE="$(wine_env_winpath "$build/Tarnby.exe")"
out="$TARNBY_WINE_LOGDIR/tests.txt"
echo "== running the Wine tests (output also in $out)"
# Bounded: a test program that hangs is ended after 20 minutes.
timeout -k 10 1200 wine "$build/tests/wine/tarnby_wine_tests.exe" "$@" >"$out" 2>&1
status=$?
[ $status -eq 124 ] && echo "== the test program did not end within 20 minutes" >>"$out"
cat "$out"
# A test program that ends early (say, through ExitProcess) may still report 0.
if [ $status -eq 0 ] && ! grep -q '^\[==========\] .* ran\.' "$out"; then
    echo "== the test program ended before finishing its tests"
    status=1
fi
echo "== Wine tests exit status: $status"
exit $status
