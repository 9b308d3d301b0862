#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own.
# Layers, lowest first: platform (with its Win32 implementation), services,
# settings, input, then engine, breaks and tools side by side, then app, and
# last main, which holds WinMain, the one place that builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
    case "$1" in
        platform) echo 0 ;;
        services) echo 1 ;;
        settings) echo 2 ;;
        input) echo 3 ;;
        engine | breaks | tools) echo 4 ;;
        app) echo 5 ;;
        main) echo 6 ;;
        *) echo 99 ;;
    esac
}
layer_of() { echo "${1%%/*}"; }  # a path under src/ -> its layer
bad=0
while IFS= read -r file; do
    rel=${file#src/}
    from=$(layer_of "$rel")
    while IFS= read -r inc; do
        [ -n "$inc" ] || continue
        [ -f "src/$inc" ] || continue  # system and resource headers
        to=$(layer_of "$inc")
        if [ "$from" != "$to" ] && [ "$(rank "$to")" -ge "$(rank "$from")" ]; then
            echo "$file includes $inc: $to is not below $from" >&2
            bad=1
        fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.h' -o -name '*.cpp' | sort)
[ "$bad" = 0 ] && echo "layers: every include under src/ points down"
exit "$bad"
