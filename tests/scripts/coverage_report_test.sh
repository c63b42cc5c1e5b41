#!/usr/bin/env bash
# scripts/coverage-report counts the game program's counters apart from the suite's. A small project beside
# a copy of the report: a library of a template and three functions, a game program that runs the first
# function (which runs two instances of the template), a test program that runs the second; the game's
# counters go to the build's "game-counters" folder as in a coverage run. The report must count the
# template once, give the game the template and the first function only, the suite those and the second,
# and list the other two as never run by the game, the third marked as run by no test either. The project's
# documents leave the third unreached on purpose: the report lists it apart, counts the game's share without
# it, and names a pattern that matches nothing and an entry of the document without patterns.
# Usage: coverage_report_test.sh <scripts/coverage-report>
set -euo pipefail
report="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/docs" "$work/src/lib" "$work/src/app" "$work/tests" "$work/build/src/lib" \
    "$work/build/src/app" "$work/build/tests"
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
CODE
cat >"$work/src/app/main.cpp" <<'CODE'
int Played(int x);
int main(int argc, char**) { return Played(argc) == 3 ? 0 : 1; }
CODE
cat >"$work/tests/test.cpp" <<'CODE'
int Tested(int x);
int main(int argc, char**) { return Tested(argc) == 3 ? 0 : 1; }
CODE
cd "$work/build"
for file in src/lib/lib src/app/main tests/test; do
    g++ -O2 --coverage -fno-early-inlining -c "$work/$file.cpp" -o "$file.o"
done
g++ --coverage src/app/main.o src/lib/lib.o -o game
g++ --coverage tests/test.o src/lib/lib.o -o test
GCOV_PREFIX="$work/build/game-counters" ./game
./test
output="$("$work/scripts/coverage-report" "$work/build")"
failures=0
expect() {
    grep -qE "$1" <<<"$2" || { echo "expected a line matching '$1' in:"; echo "$2"; failures=$((failures + 1)); }
}
# Folder, functions, the game's share, the suite's share (the lines follow).
expect '^lib +4 +50\.0 % +75\.0 % ' "$output"
expect '^app +1 +100\.0 % +100\.0 % ' "$output"
expect '^total +5 +60\.0 % +80\.0 % ' "$output"
# The first part of the list: what the game never runs and no entry leaves unreached on purpose.
unreached="$(sed -n '/^#/d; /^$/q; p' "$work/build/game-unreached-functions.txt")"
expect '^src/lib/lib\.cpp:3: Tested\(int\)$' "$unreached"
if grep -qE 'Played|Never' <<<"$unreached" || [ "$(wc -l <<<"$unreached")" -ne 1 ]; then
    echo "the game's own function or the one left on purpose is listed, or more than one is:"; echo "$unreached"
    failures=$((failures + 1))
fi
expect '^## left unreached on purpose: The function never run$' "$(cat "$work/build/game-unreached-functions.txt")"
expect '^src/lib/lib\.cpp:4: Never\(int\)  \(no test\)$' \
    "$(sed -n '/^## left unreached on purpose: The function never run$/,$p' "$work/build/game-unreached-functions.txt")"
expect 'left unreached on purpose \(docs/coverage.md\): 1; the other 1 ' "$output"
expect 'not left unreached on purpose: 3 of 4 \(75\.0 %\)' "$output"
expect 'pattern matching no unreached function .*: The function never run: : Gone' "$output"
expect 'an entry of docs/coverage.md without patterns .*: An entry without patterns$' "$output"
exit "$failures"
