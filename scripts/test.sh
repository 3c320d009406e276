#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
bash scripts/setup.sh
cd build
status=0
jobs="${QUOVANT_JOBS:-$(nproc)}"
# The tests that start LibreOffice run at most half as many at once.
pool=$(bash "$here/scripts/word-processor-pool.sh" . "$jobs")
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600 --resource-spec-file "$pool" || status=$?
[ "$status" -eq 0 ] || bash "$here/scripts/why-failed.sh"
exit "$status"
