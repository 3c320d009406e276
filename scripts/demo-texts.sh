#!/usr/bin/env bash
# Checks the demo's reports against their stored texts (tests/demo-texts/),
# or, with --update after a deliberate layout or data change, writes those
# texts anew (and drops the ones no report writes any more); commit them
# with the change. The reports are those of scripts/demo-reports.txt.
#
#   scripts/demo-texts.sh [--update] [BUILD_DIR]     (BUILD_DIR: build)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
update=0
if [ "${1:-}" = "--update" ]; then
  update=1
  shift
fi
build="$(cd "${1:-$here/build}" && pwd)"
program="$build/bin/demo_texts_tests"
cmake --build "$build" --target demo_texts_tests
export QT_QPA_PLATFORM=offscreen
if [ "$update" -eq 1 ]; then
  # Each report writes its texts and drops the parts it no longer writes;
  # the list's own check drops the texts of reports no longer listed.
  QUOVANT_UPDATE_GOLDEN=1 "$program" --gtest_brief=1
  git -C "$here" status --short -- tests/demo-texts
else
  cd "$build" && ctest -j "${QUOVANT_JOBS:-2}" --output-on-failure -R '^(Demo/DemoText|DemoReportList|DemoOutputText)\.'
fi
