#!/usr/bin/env bash
# Builds everything again in build-asan/ with g++, AddressSanitizer and
# UndefinedBehaviorSanitizer (a Debug build, so that Qt's own bounds checks
# in its headers are on too) and runs the tests there. Any report of either
# sanitizer fails its test. It runs in two parts, the first alone when
# called with `--part report`, the second with `--part rest`:
#   report  builds the report programs (target report_checks) and runs the
#           tests labelled "report" with every page spilled to the page file
#           (QUOVANT_RESIDENT_PAGES=0), where a page held past its reading fails;
#   rest    builds everything and runs the other tests.
# Extra arguments go to ctest (e.g. -R, -E).
set -euo pipefail
part=all
if [ "${1:-}" = --part ]; then
  part="$2"
  shift 2
fi
case $part in all | report | rest) ;; *) echo "sanitize: unknown part '$part' (report, rest)" >&2; exit 2 ;; esac
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
bash scripts/setup.sh >/dev/null # the packages, and the demo database's tools
jobs="${QUOVANT_JOBS:-$(nproc)}"
out=build-asan
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
generator=()
[ -f "$out/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$out" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cd "$out"
# Qt and fontconfig keep caches alive to the end of the process: leaks are
# not looked for, every other fault is.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
if [ "$part" != rest ]; then
  cmake --build . -j "$jobs" --target report_checks
  QUOVANT_RESIDENT_PAGES=0 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 900 -L report "$@" \
    || { status=$?; bash "$here/scripts/why-failed.sh"; exit "$status"; }
fi
if [ "$part" != report ]; then
  cmake --build . -j "$jobs"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 900 -LE report "$@" \
    || { status=$?; bash "$here/scripts/why-failed.sh"; exit "$status"; }
fi
