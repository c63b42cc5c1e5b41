#!/usr/bin/env bash
# The layer check passes on the project, and fails on a copy with one include running up the layers and
# on a copy with a library that has no layer.
# Usage: layer_check_test.sh <project root>
set -euo pipefail
root="$1"
"$root/scripts/layer-check" || { echo "the project itself fails the layer check"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/engine" "$work/src/app"
cp "$root/scripts/layer-check" "$work/scripts/"
echo '#include "engine/engine.h"' >"$work/src/app/main.cpp"
"$work/scripts/layer-check" >/dev/null || { echo "a downward include was refused"; exit 1; }
echo '#include "app/shell.h"' >"$work/src/engine/engine.cpp"
if "$work/scripts/layer-check" >"$work/out.txt"; then echo "an upward include passed"; exit 1; fi
grep -q "src/engine/engine.cpp:1 includes app/shell.h" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
rm "$work/src/engine/engine.cpp"
mkdir "$work/src/newlib"
if "$work/scripts/layer-check" >"$work/out.txt"; then echo "a library without a layer passed"; exit 1; fi
grep -q "src/newlib has no layer" "$work/out.txt" || { cat "$work/out.txt"; exit 1; }
