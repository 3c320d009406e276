#!/usr/bin/env bash
# Main job: set up, build, and produce reports from the bundled demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out}"
bash scripts/setup.sh
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
status=0
./build/bin/quovant report C04R01 --format pdf --out "$out" || status=$?
ls -l "$out"
exit $status
