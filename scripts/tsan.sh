#!/usr/bin/env bash
# Builds everything under ThreadSanitizer (debug, so JUCE's assertions and leak detector are live
# too) and runs the whole test suite through ctest, as scripts/test.sh runs the Linux build's.
# Not part of .ci/run: the sanitized debug build and its slow run take longer than CI allows.
# Every report fails its test; the logs are in build/tsan/tsan-logs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CCACHE_BASEDIR=$PWD

cmake --preset tsan
cmake --build build/tsan --parallel "${JOBS:-$(nproc)}"

logs=$PWD/build/tsan/tsan-logs
rm -rf "$logs"
mkdir -p "$logs"
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 suppressions=$PWD/tests/tsan-suppressions.txt log_path=$logs/tsan ${TSAN_OPTIONS:-}"

jobs=$(nproc)
work=$(mktemp -d)
source scripts/displays.sh
trap 'kill "${xvfb_pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_displays "$jobs" "$work"

status=0
ctest --test-dir build/tsan --output-on-failure --parallel "$jobs" --resource-spec-file "$work/resources.json" \
    --output-junit "$logs/ctest.xml" || status=$?

races=$(cat "$logs"/tsan.* 2>/dev/null | grep -c "WARNING: ThreadSanitizer" || true)
leaks=$(grep -c "Leaked objects detected" "$logs/ctest.xml" || true)
echo "ThreadSanitizer reports: $races; JUCE leak reports: $leaks (logs: $logs)"
[ "$status" -eq 0 ] && [ "$races" -eq 0 ] && [ "$leaks" -eq 0 ]
