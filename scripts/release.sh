#!/usr/bin/env bash
# Builds the release: Tarnby-<version>-win64.zip with Tarnby.exe, PracticeGame.exe,
# Readme.txt, CHANGES.txt, LICENSE.txt and SHA256SUMS.txt, from the "windows" preset
# (MinGW-w64, static), and beside it Tarnby-<version>-win64.zip.sha256, the hash to
# publish with the zip. The same commit gives the same zip, byte for byte, in any folder.
#   scripts/release.sh [build folder]     default out/windows (the preset's)
# The maker's host and support address (About, Readme.txt) are CMake's cache variables
# TARNBY_MAKER_HOST and TARNBY_SUPPORT_EMAIL; set them in the build folder first, e.g.
#   cmake --preset windows -DTARNBY_SUPPORT_EMAIL=you@example.org
# Prints the zip's path, size and SHA-256, and a note while the addresses are the placeholders.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-}

scripts/deps.sh windows
echo "==> Building the release (preset windows${build:+, in $build})"
cmake --preset windows ${build:+-B "$build"} >/dev/null
build=${build:-out/windows}
cmake --build "$build" -j2 --target release
version=$(sed -n 's/^TARNBY_VERSION_TEXT:INTERNAL=//p' "$build/CMakeCache.txt")
zip="$build/Tarnby-$version-win64.zip"
echo "==> $zip"
echo "    $(stat -c %s "$zip") bytes, SHA-256 $(sha256sum "$zip" | cut -d' ' -f1)"
echo "    publish beside it: $zip.sha256"
echo "    Tarnby.exe SHA-256 $(sha256sum "$build/Tarnby.exe" | cut -d' ' -f1)"
host=$(sed -n 's/^TARNBY_MAKER_HOST:STRING=//p' "$build/CMakeCache.txt")
support=$(sed -n 's/^TARNBY_SUPPORT_EMAIL:STRING=//p' "$build/CMakeCache.txt")
echo "    maker's host $host, support address $support (About, Readme.txt)"
case "$host $support" in
  *.example*) echo "    note: .example addresses lead nowhere; set TARNBY_MAKER_HOST and" \
    "TARNBY_SUPPORT_EMAIL before publishing" ;;
esac
