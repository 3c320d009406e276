#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cd build
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${QUOVANT_JOBS:-$(nproc)}" --timeout 600 || status=$?
failed=Testing/Temporary/LastTestsFailed.log
if [ "$status" -ne 0 ] && [ -f "$failed" ]; then
  # The failed tests' own words once more at the end, where a log cut to its
  # last lines still shows why they failed.
  echo "test: why the failed tests failed:"
  cut -d: -f2- "$failed" | while IFS= read -r name; do
    echo "== $name"
    awk -v name="$name" '
      $0 ~ /^[0-9]+\/[0-9]+ Testing: / { inside = (substr($0, index($0, ": ") + 2) == name); next }
      inside && /^<end of output>/ { inside = 0 }
      inside && /Failure|Expected|Which is|Value of|[Aa]ctual|[Ee]rror|SKIPPED|Timeout|Exception|changed|closed/' \
      Testing/Temporary/LastTest*.log | cut -c1-400 | tail -n 30 || true
  done
fi
exit "$status"
