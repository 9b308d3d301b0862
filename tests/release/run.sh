#!/usr/bin/env bash
# Tests of the release, from outside the programs:
#  0. the plain text made from Markdown for Readme.txt and CHANGES.txt (test_plain_text.py),
#     and the icons: the committed ones as drawn, the two told apart by shape (test_icons.py);
#  1. the PE check of Tarnby.exe and PracticeGame.exe (tests/release/check_pe.py, objdump);
#  2. the zip: unpacked, every file there, SHA256SUMS.txt matching (and passing
#     `sha256sum -c`), the text files plain Windows text, LICENSE.txt the licence,
#     the zip's hash beside it (check_zip.py);
#  3. reproducibility: the "windows" preset built a second time in another folder
#     (another path, time zone, umask and locale), and Tarnby.exe, PracticeGame.exe
#     and the zip compared by SHA-256 with the first build.
#   tests/release/run.sh [first build folder]   default out/windows (the preset's)
# Settings: TARNBY_REPRO_DIR, where the second build goes (default a new temp
# folder, removed on exit). Exits 1 when a check fails.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
first=${1:-$root/out/windows}
second_parent=""
cleanup() { [ -n "$second_parent" ] && rm -rf "$second_parent"; }
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
step() { printf '\n==> %s\n' "$*"; }
scripts/deps.sh windows >/dev/null || exit 1

step "Readme.txt and CHANGES.txt: the plain text made from Markdown"
python3 tests/release/test_plain_text.py || failures=$((failures + 1))
step "The icons: as drawn, and told apart by shape"
python3 tests/release/test_icons.py || failures=$((failures + 1))

step "Release build in $first"
scripts/release.sh "$first" || exit 1
version=$(sed -n 's/^TARNBY_VERSION_TEXT:INTERNAL=//p' "$first/CMakeCache.txt")
support=$(sed -n 's/^TARNBY_SUPPORT_EMAIL:STRING=//p' "$first/CMakeCache.txt")
zip_name="Tarnby-$version-win64.zip"

step "PE check of Tarnby.exe (version $version)"
python3 tests/release/check_pe.py --version "$version" --license LICENSE --manifest \
  "$first/Tarnby.exe" ||
  failures=$((failures + 1))
step "PE check of PracticeGame.exe (version $version)"
python3 tests/release/check_pe.py --version "$version" --license LICENSE \
  "$first/sim/PracticeGame.exe" ||
  failures=$((failures + 1))

step "The zip as a user unpacks it"
python3 tests/release/check_zip.py --version "$version" --guide docs/user-guide.md \
  --changes docs/changes.md --license LICENSE --support "$support" "$first/$zip_name" ||
  failures=$((failures + 1))

if [ -n "${TARNBY_REPRO_DIR:-}" ]; then
  second=$TARNBY_REPRO_DIR
else
  second_parent=$(mktemp -d /tmp/tarnby-repro.XXXXXX)
  second="$second_parent/a much/longer path/build"
fi
step "Reproducibility: a second release build in $second"
mkdir -p "$second"
# Another path, clock zone, umask and locale; a build that depends on any of them shows.
if ! (umask 077 && TZ=Pacific/Kiritimati LC_ALL=C scripts/release.sh "$second" >"$second.log" 2>&1); then
  tail -30 "$second.log"
  exit 1
fi
for f in Tarnby.exe sim/PracticeGame.exe "$zip_name"; do
  a=$(sha256sum "$first/$f" | cut -d' ' -f1)
  b=$(sha256sum "$second/$f" | cut -d' ' -f1)
  if [ "$a" = "$b" ]; then
    echo "  ok   $f: both builds $a"
  else
    echo "  FAIL $f differs: $a (first) and $b (second)"
    failures=$((failures + 1))
  fi
done

step "Release numbers"
echo "  Tarnby.exe $(stat -c %s "$first/Tarnby.exe") bytes, SHA-256 $(sha256sum "$first/Tarnby.exe" | cut -d' ' -f1)"
echo "  $zip_name $(stat -c %s "$first/$zip_name") bytes, SHA-256 $(sha256sum "$first/$zip_name" | cut -d' ' -f1)"
if [ $failures -gt 0 ]; then
  echo "$failures release check(s) failed"
  exit 1
fi
echo "all release checks passed"
