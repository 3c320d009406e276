#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
here="$PWD"
bash scripts/setup.sh
cd build
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${QUOVANT_JOBS:-$(nproc)}" --timeout 600 || status=$?
[ "$status" -eq 0 ] || bash "$here/scripts/why-failed.sh"
exit "$status"
