#!/usr/bin/env bash
# scripts/build builds with CMAKE_BUILD_PARALLEL_LEVEL jobs when it is set, else one job per core. A
# stand-in cmake on the PATH records its arguments; each case checks the job count of the build call.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/cmake" <<'TOOL'
#!/usr/bin/env bash
echo "$*" >> "$CALLS"
TOOL
chmod +x "$work/bin/cmake"
export CALLS="$work/calls"
failures=0
# level given (empty: unset), job count expected
check() {
    local level="$1" expected="$2"
    : > "$CALLS"
    if [ -n "$level" ]; then
        CMAKE_BUILD_PARALLEL_LEVEL="$level" PATH="$work/bin:$PATH" QEL_BUILD_DIR="$work/build" "$script" -DX=1
    else
        env -u CMAKE_BUILD_PARALLEL_LEVEL PATH="$work/bin:$PATH" QEL_BUILD_DIR="$work/build" "$script" -DX=1
    fi
    local build
    build="$(grep -- '--build' "$CALLS" || true)"
    if [ "$build" != "--build $work/build -j $expected" ]; then
        echo "level '${level}': expected '--build $work/build -j $expected', got '$build'" >&2
        failures=$((failures + 1))
    fi
    if ! grep -q -- "-DX=1" "$CALLS"; then
        echo "level '${level}': the extra arguments did not reach the configure call" >&2
        failures=$((failures + 1))
    fi
}
check 3 3
check 1 1
check "" "$(nproc)"
exit "$failures"
