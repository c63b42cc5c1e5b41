#!/usr/bin/env bash
# scripts/coverage-report counts the game program's counters apart from the suite's, and the game's runs on
# the demo's own data apart from those on changed copies. A small project beside a copy of the report: a
# library of a template and four functions, a mini-game's two restore functions, a game program that runs
# the first function (which runs two instances of the template) and the first restore function, and on a
# copy (started with a word) also the fourth function and the second restore function; a test program that
# runs the second function. The game's counters go to the build's "game-counters" folder, the copy's run's
# to "copy-counters", as in a coverage run. The report must count the template once, give the game on the
# demo the template, the first function and the first restore function, over all its runs also the fourth
# and the second restore function, the suite those and the second; list the two the copy alone reaches, and
# the second and third as never run by the game, the third marked as run by no test either. The project's
# documents leave the third unreached on purpose: the report lists it apart, counts the game's share without
# it, and names a pattern that matches nothing and an entry of the document without patterns.
# Usage: coverage_report_test.sh <scripts/coverage-report>
set -euo pipefail
report="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/docs" "$work/src/lib" "$work/src/app" "$work/src/minigames" "$work/tests" \
    "$work/build/src/lib" "$work/build/src/app" "$work/build/src/minigames" "$work/build/tests"
cp "$report" "$work/scripts/coverage-report"
cat >"$work/docs/coverage.md" <<'TEXT'
# Coverage

## Left unreached on purpose

- **The function never run** (`Never`): nothing calls it.
- **An entry without patterns**: it names nothing.
TEXT
cat >"$work/docs/coverage-on-purpose.txt" <<'TEXT'
# Patterns of the entries.

## The function never run
: Never\b
: Gone\b
TEXT
cat >"$work/src/lib/lib.cpp" <<'CODE'
template <class T> T Twice(T x) { return x + x; }
int Played(int x) { return Twice(x) + static_cast<int>(Twice(0.5)); }
int Tested(int x) { return x + 2; }
int Never(int x) { return x + 3; }
int Copied(int x) { return x + 4; }
CODE
cat >"$work/src/minigames/game.cpp" <<'CODE'
struct CGame {
    static bool DeserializeState(int x);
    static bool LoadSavedState(int x);
};
bool CGame::DeserializeState(int x) { return x > 0; }
bool CGame::LoadSavedState(int x) { return x > 1; }
CODE
cat >"$work/src/app/main.cpp" <<'CODE'
int Played(int x);
int Copied(int x);
struct CGame {
    static bool DeserializeState(int x);
    static bool LoadSavedState(int x);
};
int main(int argc, char**) {
    if (argc > 1 && (Copied(argc) != 6 || !CGame::LoadSavedState(argc)))
        return 1;
    return Played(1) == 3 && CGame::DeserializeState(argc) ? 0 : 1;
}
CODE
cat >"$work/tests/test.cpp" <<'CODE'
int Tested(int x);
int main(int argc, char**) { return Tested(argc) == 3 ? 0 : 1; }
CODE
cd "$work/build"
for file in src/lib/lib src/minigames/game src/app/main tests/test; do
    g++ -O2 --coverage -fno-early-inlining -c "$work/$file.cpp" -o "$file.o"
done
g++ --coverage src/app/main.o src/lib/lib.o src/minigames/game.o -o game
g++ --coverage tests/test.o src/lib/lib.o -o test
GCOV_PREFIX="$work/build/game-counters" ./game
GCOV_PREFIX="$work/build/copy-counters" ./game copy
./test
output="$("$work/scripts/coverage-report" "$work/build")"
failures=0
expect() {
    grep -qE "$1" <<<"$2" || { echo "expected a line matching '$1' in:"; echo "$2"; failures=$((failures + 1)); }
}
# Folder, functions, the game's share on the demo, over all its runs, the suite's share (the lines follow).
expect '^lib +5 +40\.0 % +60\.0 % +80\.0 % ' "$output"
expect '^app +1 +100\.0 % +100\.0 % +100\.0 % ' "$output"
expect '^minigames +2 +50\.0 % +100\.0 % +100\.0 % ' "$output"
expect '^total +8 +50\.0 % +75\.0 % +87\.5 % ' "$output"
expect "restore functions: 1 of 2 on the demo's own data, 2 over all" "$output"
# What only the copy reaches, listed and written.
copy_only="$(sed -n 's/^    //p' <<<"$output")"
expect '^src/lib/lib\.cpp:5: Copied\(int\)$' "$copy_only"
expect '^src/minigames/game\.cpp:6: CGame::LoadSavedState\(int\)$' "$copy_only"
if [ "$(wc -l <<<"$copy_only")" -ne 2 ]; then
    echo "more than the copy's two functions listed as reached only there:"; echo "$copy_only"
    failures=$((failures + 1))
fi
expect '^src/lib/lib\.cpp:5: Copied\(int\)$' "$(cat "$work/build/copy-only-functions.txt")"
# The first part of the list: what the game never runs and no entry leaves unreached on purpose.
unreached="$(sed -n '/^#/d; /^$/q; p' "$work/build/game-unreached-functions.txt")"
expect '^src/lib/lib\.cpp:3: Tested\(int\)$' "$unreached"
if grep -qE 'Played|Never|Copied' <<<"$unreached" || [ "$(wc -l <<<"$unreached")" -ne 1 ]; then
    echo "the game's own function or the one left on purpose is listed, or more than one is:"; echo "$unreached"
    failures=$((failures + 1))
fi
expect '^## left unreached on purpose: The function never run$' "$(cat "$work/build/game-unreached-functions.txt")"
expect '^src/lib/lib\.cpp:4: Never\(int\)  \(no test\)$' \
    "$(sed -n '/^## left unreached on purpose: The function never run$/,$p' "$work/build/game-unreached-functions.txt")"
expect 'left unreached on purpose \(docs/coverage.md\): 1; the other 1 ' "$output"
expect "not left unreached on purpose: 4 of 7 \\(57\\.1 %\\) on the demo's own data, 6 \\(85\\.7 %\\) over all" \
    "$output"
expect 'pattern matching no unreached function .*: The function never run: : Gone' "$output"
expect 'an entry of docs/coverage.md without patterns .*: An entry without patterns$' "$output"
exit "$failures"
