#!/usr/bin/env bash
# Installs the built game into a fresh prefix and plays its main menu from there, away from the build
# tree: the program must find its modules and data from its own place, and the desktop entry must name
# the command and the icon that were installed.
# Usage: install_test.sh <build dir>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/qel-adventure.desktop"
[ -f "$entry" ] || { echo "no desktop entry at $entry"; exit 1; }
exec_name="$(sed -n 's/^Exec=//p' "$entry")"
icon_name="$(sed -n 's/^Icon=//p' "$entry")"
[ -x "$prefix/bin/$exec_name" ] || { echo "the entry's command '$exec_name' is not installed in bin/"; exit 1; }
icon="$prefix/share/icons/hicolor/128x128/apps/$icon_name.png"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { echo "the entry's icon '$icon_name' is not a PNG picture at $icon"; exit 1; }

# The build tree is out of reach: the program runs from the installed copy, started from another folder.
mkdir -p "$work/home" "$work/shots"
# Escape skips the splash, a click on the intro's Skip (110 x 36 at 890, 716) ends the intro, and Escape
# closes the first start's name dialog (the player keeps the offered name).
printf '10 key Escape\n30 click 945 734\n80 key Escape\n' >"$work/script.txt"
cd "$work"
# In a coverage run the program's counters go to a folder of their own, apart from the suite's (see
# tests/fixtures/game_counters.h).
if [ -n "${QEL_GAME_GCOV_PREFIX:-}" ]; then export GCOV_PREFIX="$QEL_GAME_GCOV_PREFIX"; fi
# As in the other runs of the program, only the frame kept as a screenshot is filled with pixels; the others
# are drawn with every device call made and their pixels discarded.
# In a sanitized build the OpenGL driver's allocations kept at exit cannot be named by the leak checker, as
# in the other runs of the program; every other check stays on.
HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_RUNTIME_DIR="$work/home" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QEL_MAX_FRAMES=420 QEL_FIXED_STEP_MS=20 QEL_DRAW_KEPT_ONLY=1 \
    QEL_INPUT_SCRIPT="$work/script.txt" QEL_SCREENSHOTS=400 QEL_SCREENSHOT_DIR="$work/shots" \
    "$prefix/bin/$exec_name" >"$work/out.txt" 2>&1 || { cat "$work/out.txt"; exit 1; }
[ -f "$work/shots/frame400.jpg" ] || { echo "the installed game drew no main menu"; cat "$work/out.txt"; exit 1; }
# The main menu as the player reads it: each button's caption in its own box (the buttons are 220 x 44; the
# box keeps inside the frame), so that the fireflies rising over the menu may cross a caption without hiding
# the others' words among their sparks, and a word read elsewhere on the screen does not count. The box is
# made dark text on a light ground and enlarged twice, and read as one line by one reader thread: on a
# loaded machine the OCR library's thread pool spins for minutes over a single picture.
caption() { # <left> <top> of the button
    jpegtopnm "$work/shots/frame400.jpg" 2>/dev/null |
        pamcut -left $(($1 + 4)) -top $(($2 + 4)) -width 212 -height 36 | ppmtopgm | pnminvert | pamscale 2 \
            >"$work/caption.pnm"
    OMP_THREAD_LIMIT=1 tesseract "$work/caption.pnm" - --psm 7 2>/dev/null
}
for button in "Play 402 300" "Extras 760 300" "Quit 402 412" "Settings 402 468"; do
    read -r word left top <<<"$button"
    words="$(caption "$left" "$top")"
    grep -qw "$word" <<<"$words" ||
        { echo "the installed game's main menu does not read '$word' on its button at $left, $top:"; echo "$words"; exit 1; }
done
echo "installed game runs: $prefix"
