#!/usr/bin/env bash
# The layout check passes on a copy whose sources are laid out as .clang-format says, and fails on one where
# some are not, naming each of those files once (more files than one group of clang-format's, so the
# groups run side by side) and no other.
# Usage: format_check_test.sh <project root>
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/src/a" "$work/src/b"
cp "$root/scripts/format-check" "$work/scripts/"
cp "$root/.clang-format" "$work/"
git -C "$work" init -q
for i in $(seq 1 150); do
    printf 'int value%d = %d;\n' "$i" "$i" >"$work/src/a/file$i.cpp"
done
printf '#pragma once\n\nint Twice(int x);\n' >"$work/src/b/twice.h"
git -C "$work" add -A
"$work/scripts/format-check" 2>"$work/out.txt" || { echo "laid-out sources were refused"; cat "$work/out.txt"; exit 1; }
# Two files far apart in the list, one with two faults, and an untracked one that is not the check's.
printf 'int  value7 =7;\n' >"$work/src/a/file7.cpp"
printf 'int value140 = 140;\nint  more(int x){return x;}\n' >"$work/src/a/file140.cpp"
printf '#pragma once\n\nint  Twice(int x);\n' >"$work/src/b/twice.h"
printf 'int  loose;\n' >"$work/src/a/untracked.cpp"
if "$work/scripts/format-check" 2>"$work/out.txt"; then echo "sources laid out otherwise passed"; exit 1; fi
sort "$work/out.txt" >"$work/sorted.txt"
printf '%s\n' "3 file(s) differ from .clang-format: run clang-format -i on them" src/a/file140.cpp src/a/file7.cpp \
    src/b/twice.h | sort >"$work/expected.txt"
diff "$work/expected.txt" "$work/sorted.txt" || { echo "the files named are not the ones that differ"; exit 1; }
