#!/usr/bin/env bash
# Sums up GoogleTest's XML reports in the given folders (the Windows tests run a suite per ctest test,
# so ctest alone counts suites): the tests passed, failed and skipped, and why each skipped one did.
#
#   scripts/gtest-reports.sh folder...
set -euo pipefail

reports=()
for folder in "$@"; do
    [ -d "$folder" ] && reports+=("$folder"/*.xml)
done
[ "${#reports[@]}" -gt 0 ] || { echo "no test reports in $*" >&2; exit 1; }

# One line a test case: its result, then (for skipped ones) the reason.
cat "${reports[@]}" | tr '\n' ' ' | sed 's/<testcase /\n<testcase /g' | awk '
    /^<testcase / {
        tests++
        case_text = $0
        sub(/<\/testcase>.*/, "", case_text)
        if (case_text ~ /<failure /) { failed++ }
        else if (case_text ~ /result="skipped"/) {
            skipped++
            reason = case_text
            if (match(reason, /<skipped message="[^"]*"/)) {
                reason = substr(reason, RSTART + 18, RLENGTH - 19)
                gsub(/&#x0A;/, " ", reason); gsub(/&quot;/, "\"", reason); gsub(/&apos;/, "'"'"'", reason)
                sub(/^[^ ]*:[0-9]+ /, "", reason)
            } else reason = "(no reason given)"
            name = case_text
            sub(/^<testcase name="/, "", name); sub(/".*/, "", name)
            suite = case_text
            sub(/.*classname="/, "", suite); sub(/".*/, "", suite)
            name = suite "." name
            why[reason] = why[reason] (why[reason] == "" ? "" : ", ") name
        }
    }
    END {
        for (r in why) printf "skipped: %s: %s\n", r, why[r]
        printf "%d passed, %d failed, %d skipped\n", tests - failed - skipped, failed, skipped
    }'
