#!/usr/bin/env bash
# Builds the release: Tarnby-<version>-win64.zip with Tarnby.exe, PracticeGame.exe,
# Readme.txt, CHANGES.txt and SHA256SUMS, from the "windows" preset (MinGW-w64,
# static), and beside it Tarnby-<version>-win64.zip.sha256, the hash to publish
# with the zip. The same commit gives the same zip, byte for byte, in any folder.
#   scripts/release.sh [build folder]     default out/windows (the preset's)
# Prints the zip's path, size and SHA-256.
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
