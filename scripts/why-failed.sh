#!/usr/bin/env bash
# Run in a build folder after ctest failed: prints the failed tests' own
# failure lines once more, where a log cut to its last lines still shows why
# they failed.
set -uo pipefail
failed=Testing/Temporary/LastTestsFailed.log
[ -f "$failed" ] || exit 0
echo "test: why the failed tests failed:"
cut -d: -f2- "$failed" | while IFS= read -r name; do
  echo "== $name"
  awk -v name="$name" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / { inside = (substr($0, index($0, ": ") + 2) == name); next }
    inside && /^<end of output>/ { inside = 0 }
    inside && /Failure|Expected|Which is|Value of|[Aa]ctual|[Ee]rror|SKIPPED|Timeout|Exception|changed|closed/' \
    Testing/Temporary/LastTest*.log | cut -c1-400 | tail -n 30
done
exit 0
