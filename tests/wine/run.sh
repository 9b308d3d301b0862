#!/usr/bin/env bash
# Builds Tarnby.exe and the Wine test program, then runs the tests under Wine
# on a virtual display. Exits non-zero when a build or a test fails.
#   tests/wine/run.sh [gtest arguments, e.g. --gtest_filter='WineStartup*']
# Build folder: $TARNBY_WIN_BUILD (default out/windows, the "windows" preset's);
# output: $TARNBY_WINE_LOGDIR. TARNBY_MONITORS=right|left runs them on two monitors.
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${TARNBY_WIN_BUILD:-$repo/out/windows}"

. "$repo/scripts/lib.sh"
build_preset windows "$build" Tarnby tarnby_wine_tests || exit 1

export TARNBY_WINE_LOGDIR="${TARNBY_WINE_LOGDIR:-$(mktemp -d /tmp/tarnby-wine-tests.XXXXXX)}"
on_exit_clean
# TARNBY_MONITORS=right|left: two monitors (Xorg), the second on that side of the primary;
# else the display the caller gives, or Xvfb.
env_up "${TARNBY_MONITORS:-any}" || exit 1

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
