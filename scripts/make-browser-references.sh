#!/usr/bin/env bash
# Makes the browser references in tests/data/browser/: a hard 848 x 600 test
# picture (picture.png) shown in a page by headless Chromium at the display scales
# 125/150/175/200 % and at 110 dpi, on the GPU path (SwiftShader) and on the
# software path, each screenshot cut to the picture's device size:
# gpu-<dpi>.png and software-<dpi>.png. Installs Chromium when it is missing.
# Usage: scripts/make-browser-references.sh [OUTPUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/data/browser}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$root"
. scripts/lib.sh
read -r page_w page_h < <(page_size)  # the picture is one page area at 100 %

if ! command -v chromium >/dev/null; then
  echo "==> Installing chromium"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # Another apt-get may hold the dpkg lock for a while: wait for it.
  for attempt in $(seq 60); do
    if "${sudo[@]}" apt-get install -y -q -o DPkg::Lock::Timeout=60 chromium; then
      break
    fi
    [ "$attempt" -eq 60 ] && { echo "could not install chromium" >&2; exit 1; }
    "${sudo[@]}" apt-get update -q || true
    sleep 10
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 scripts/browser-reference-picture.py picture "$out/picture.png"
cp "$out/picture.png" "$work/picture.png"
cat >"$work/page.html" <<EOF
<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
html, body { margin: 0; padding: 0; overflow: hidden; background: #808080; }
img { display: block; width: ${page_w}px; height: ${page_h}px; }
</style></head>
<body><img src="picture.png" alt=""></body></html>
EOF

common=(--headless=new --no-sandbox "--window-size=1000,700" --hide-scrollbars
        --disable-background-networking --disable-component-update --disable-sync
        --no-first-run)
gpu=(--enable-unsafe-swiftshader --use-angle=swiftshader --ignore-gpu-blocklist
     --enable-gpu-rasterization --enable-gpu-compositing)
software=(--disable-gpu)

# dpi and the scale Chromium is given (dpi / 96, with enough digits).
scales=("120 1.25" "144 1.5" "168 1.75" "192 2" "110 1.1458333333")

for path in gpu software; do
  for entry in "${scales[@]}"; do
    read -r dpi scale <<<"$entry"
    if [ "$path" = gpu ]; then flags=("${gpu[@]}"); else flags=("${software[@]}"); fi
    profile=$(mktemp -d "$work/profile.XXXXXX")
    shot="$work/$path-$dpi-screen.png"
    echo "==> $path-$dpi.png (scale $scale)"
    timeout 120 chromium "${common[@]}" "${flags[@]}" --force-device-scale-factor="$scale" \
      --user-data-dir="$profile" --screenshot="$shot" "file://$work/page.html" \
      >"$work/chromium.log" 2>&1 || {
      echo "chromium failed:" >&2
      cat "$work/chromium.log" >&2
      exit 1
    }
    [ -s "$shot" ] || { echo "no screenshot from chromium" >&2; cat "$work/chromium.log" >&2; exit 1; }
    # The picture's device size: 848 x 600 at dpi / 96, halves rounded up
    # (687.5 rows at 110 dpi are 688), as Chromium lays it out.
    width=$(((page_w * dpi + 48) / 96))
    height=$(((page_h * dpi + 48) / 96))
    python3 scripts/browser-reference-picture.py crop "$shot" "$out/$path-$dpi.png" \
      "$width" "$height" --background 808080
    rm -rf "$profile"
  done
done

ls -l "$out"
