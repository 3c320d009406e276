#!/usr/bin/env bash
# Writes ctest's resource file for the word-processor pool into the build
# folder BUILD and prints its path: half of JOBS, ctest's parallel jobs (one
# at least), as the slots of the resource "word_processor", each held by one
# test that starts LibreOffice while it runs (cmake/QuovantTest.cmake says
# which tests those are).
#   ctest -j 8 --resource-spec-file "$(bash scripts/word-processor-pool.sh build 8)"
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: word-processor-pool.sh BUILD JOBS" >&2; exit 2; }
build=$1
jobs=$2
slots=$((jobs / 2))
[ "$slots" -ge 1 ] || slots=1
file="$(cd "$build" && pwd)/word-processor-pool.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"word_processor": [{"id": "0", "slots": %d}]}]}\n' "$slots" >"$file"
echo "$file"
