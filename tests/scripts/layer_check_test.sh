#!/usr/bin/env bash
# The layer check passes on the project, and fails on a copy with one include running up the layers, on a
# copy with a library that has no layer, and on copies where code below the shell reads the mouse itself.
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
rmdir "$work/src/newlib"

# The shell reads the mouse, and anything reads the keyboard; below the shell each form of a mouse read is
# refused.
mkdir -p "$work/src/gui"
cat >"$work/src/app/frame.cpp" <<'CODE'
bool left = qel->Input_KeyPressed(1) || qel->Input_KeyHeld(2);
int wheel = qel->Input_GetWheel();
CODE
echo 'bool escape = gui::KeyHeld(27) || qel->Input_KeyPressed(kKeyEnter);' >"$work/src/gui/keys.cpp"
"$work/scripts/layer-check" >"$work/out.txt" || { echo "the shell's mouse read or a key read was refused"; cat "$work/out.txt"; exit 1; }
for read in 'gui::KeyPressed(1)' 'gui::KeyHeld( 2 )' 'qel->Input_KeyReleased(kKeyLeftButton)' \
    'EngineRef()->Input_KeyHeld(kKeyRightButton)' 'qel->Input_GetWheel()' 'qel->Input_GetMousePos(&x, &y)' \
    'gui::KeyDown(1)' 'gui::Tapped(1)' 'gui::GetWheel()' 'host.KeyPressed(1)'; do
    echo "bool b = $read;" >"$work/src/gui/widget.cpp"
    if "$work/scripts/layer-check" >"$work/out.txt"; then echo "a mouse read below the shell passed: $read"; exit 1; fi
    grep -qF "src/gui/widget.cpp:1:" "$work/out.txt" || { echo "$read"; cat "$work/out.txt"; exit 1; }
done
