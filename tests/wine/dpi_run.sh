#!/usr/bin/env bash
# The control window at display scales above 100 %: for each DPI, a Wine prefix
# of its own whose LogPixels is that DPI, then the display-scale tests there.
# Wine reads LogPixels when its server starts, so the value is written and the
# server left to end before the tests start a new one.
#   tests/wine/dpi_run.sh [DPI...]      default: 120 144 168 192 216 240
# Above 192 dpi (225 and 250 %, the scales of a 3840 x 2160 monitor) the virtual screen is
# 3840 x 2160 (TARNBY_SCREEN), and the tests check that it is; below, 1920 x 1080.
# Settings as for run.sh: TARNBY_WIN_BUILD; TARNBY_WINEPREFIX names the base
# prefix, each DPI gets "<base>-dpi<N>"; logs in $TARNBY_WINE_LOGDIR/dpi<N>.
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$repo/scripts/lib.sh"
base="${TARNBY_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnby-wine}"
logs="${TARNBY_WINE_LOGDIR:-$(mktemp -d /tmp/tarnby-wine-dpi.XXXXXX)}"
dpis=("$@")
[ ${#dpis[@]} -eq 0 ] && dpis=(120 144 168 192 216 240)
# The tests that depend on the scale; the rest of the suite runs at 96 dpi in run.sh.
filter='WineDisplayScale.*:WineStatusLine.*'

status=0
for dpi in "${dpis[@]}"; do
    prefix="$base-dpi$dpi"
    mkdir -p "$logs/dpi$dpi"
    echo "== $dpi dpi in prefix $prefix"
    # A copy of the base prefix is quicker than a new one.
    prefix_from "$base" "$prefix"
    # wine-env.sh creates the prefix when missing and waits for the server to end.
    if ! TARNBY_WINEPREFIX="$prefix" TARNBY_WINE_LOGDIR="$logs/dpi$dpi" \
        timeout -k 10 300 "$repo/scripts/wine-env.sh" \
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >"$logs/dpi$dpi/reg.log" 2>&1; then
        echo "== could not set LogPixels to $dpi (see $logs/dpi$dpi/reg.log)"
        status=1
        continue
    fi
    # A display of our own at the size asked for (a caller's display may be any size).
    screen=1920x1080
    [ "$dpi" -gt 192 ] && screen=3840x2160
    TARNBY_WINEPREFIX="$prefix" TARNBY_WINE_LOGDIR="$logs/dpi$dpi" TARNBY_EXPECT_DPI="$dpi" \
        TARNBY_FORCE_XVFB=1 TARNBY_SCREEN="${screen}x24" TARNBY_EXPECT_SCREEN="$screen" \
        "$repo/tests/wine/run.sh" --gtest_filter="$filter" || status=1
done
echo "== display-scale tests exit status: $status"
exit $status
