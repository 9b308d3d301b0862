#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing (Debian/Ubuntu).
# Usage: scripts/deps.sh native|windows|fuzz|all
set -euo pipefail

native=(cmake make g++ googletest libgtest-dev libbenchmark-dev zlib1g-dev)
windows=(cmake make g++-mingw-w64-x86-64-posix mingw-w64-tools googletest wine wine64 xvfb xauth
         x11-utils xdotool imagemagick python3)
fuzz=(cmake make clang libclang-rt-14-dev)

want=()
case "${1:-all}" in
  native) want=("${native[@]}") ;;
  windows) want=("${windows[@]}") ;;
  fuzz) want=("${fuzz[@]}") ;;
  all) want=("${native[@]}" "${windows[@]}" "${fuzz[@]}") ;;
  *) echo "usage: $0 native|windows|fuzz|all" >&2; exit 2 ;;
esac

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "==> Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q "${missing[@]}"
