#!/usr/bin/env bash
# The data mirror beside the program: new and changed files arrive, files the data no longer has leave,
# an unchanged file is not copied again (a running program keeps reading it), and what the runtime folder
# holds beside the data's own folders (the program) stays.
# Usage: mirror_data_test.sh <MirrorData.cmake>
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/data" dst="$work/bin"
mkdir -p "$src/Data/Maps" "$src/Packs" "$dst/Data/Maps" "$dst/Data/Old" "$dst/Packs"
echo same >"$src/Data/Maps/kept.xml"
echo new >"$src/Data/Maps/new.xml"
echo changed >"$src/Packs/pack.dat"
echo same >"$dst/Data/Maps/kept.xml"
echo stale >"$dst/Packs/pack.dat"
echo gone >"$dst/Data/Old/moved.xml"
echo program >"$dst/game"
touch -d '2001-01-01' "$dst/Data/Maps/kept.xml"
before="$(stat -c %Y "$dst/Data/Maps/kept.xml")"

cmake -DSOURCE="$src" -DDESTINATION="$dst" -P "$script"

fail() { echo "$1"; exit 1; }
[ "$(cat "$dst/Data/Maps/new.xml")" = new ] || fail "a new file was not copied"
[ "$(cat "$dst/Packs/pack.dat")" = changed ] || fail "a changed file was not copied"
[ ! -e "$dst/Data/Old/moved.xml" ] || fail "a file the data no longer has was left"
[ "$(cat "$dst/game")" = program ] || fail "the program beside the data was touched"
[ "$(stat -c %Y "$dst/Data/Maps/kept.xml")" = "$before" ] || fail "an unchanged file was copied again"
echo "mirror ok"
