#!/usr/bin/env bash
# Installs what ZQ-6 needs, builds everything with the tests for Linux and, cross-built, for Windows,
# and runs the whole suite: the Linux build natively, the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# ccache hits across checkouts in other folders.
export CCACHE_BASEDIR="$PWD"

build=build/test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZQ6_BUILD_TESTS=ON -DZQ6_BUILD_BENCHMARKS=ON
cmake --build "$build" --parallel "$(nproc)"
scripts/build-windows.sh
windows=build/windows

# Editor tests need a display, and each test running at once gets its own, handed out by ctest as
# the "display" resource: a window taking the keyboard focus must not reach into another test.
jobs=$(nproc)
work=$(mktemp -d)
source scripts/displays.sh
# Each display's Wine prefix lives for this run only (scripts/wine-run.sh).
export ZQ6_WINE_PREFIX="$work/wine/prefix"
trap 'scripts/wine-run.sh --stop; kill "${xvfb_pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_displays "$jobs" "$work"

# The Linux build's renders (its tests write the render-hash cases; the demo comes from its
# renderer), which the Windows build's renders are held to.
references="$work/references"
mkdir -p "$references"
"$build/tools/render/zq6-render" "$references/demo.wav" --quiet

echo "== Linux"
linux=0
ZQ6_RENDER_REFERENCES="$references" ctest --test-dir "$build" --output-on-failure \
    --parallel "$jobs" --resource-spec-file "$work/resources.json" || linux=$?

echo "== Windows, under Wine"
# One prefix lists the tests when ctest starts, one more runs them on each display.
warm() { scripts/wine-run.sh --warm "$windows/tests/zq6-tests.exe" --gtest_list_tests >/dev/null 2>&1; }
warm &
warming=("$!")
for id in $(tr '{' '\n' < "$work/resources.json" | sed -n 's/.*"id": "\([0-9]*\)".*/\1/p'); do
    CTEST_RESOURCE_GROUP_0_DISPLAY="id:$id,slots:1" warm &
    warming+=("$!")
done
wait "${warming[@]}"
win=0
rm -rf "$windows"/tests/gtest-reports "$windows"/tests/host/gtest-reports
ZQ6_RENDER_REFERENCES="Z:$references" ctest --test-dir "$windows" --output-on-failure \
    --parallel "$jobs" --resource-spec-file "$work/resources.json" || win=$?
scripts/gtest-reports.sh "$windows"/tests/gtest-reports "$windows"/tests/host/gtest-reports

if [ "$linux" -ne 0 ] || [ "$win" -ne 0 ]; then
    echo "Linux tests: exit $linux; Windows tests: exit $win" >&2
    exit 1
fi
