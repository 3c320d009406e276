#!/usr/bin/env bash
# The import workbook (20,000 rows, 31 columns) read by workbook_bench and by
# openpyxl's read-only mode in turn, RUNS rounds (default 5); prints each
# one's median wall time and peak memory (/usr/bin/time) and the medians of
# the ratios within a round. Targets: time ratio at most 1, memory at most 1.5.
#
# usage: run_bench.sh [build dir]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
# Benchmarks are left out of the default build.
cmake --build "$build" --target workbook_bench >/dev/null
runs=${RUNS:-5}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
book="$work/importacion.xlsx"
"$build/bin/workbook_bench" --write "$book"

measure() { # -> "wall rss_kB", the program's own output checked
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>&1
  grep -q "^cells=$cells$" "$work/out" || { echo "unexpected answer: $(cat "$work/out")" >&2; exit 1; }
  cat "$work/time"
}
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

cells=$(/usr/bin/python3 "$here/openpyxl_read.py" "$book" | sed 's/cells=//')
ours=() theirs=() time_ratio=() rss_ratio=() ours_rss=() theirs_rss=()
for ((i = 0; i < runs; i++)); do
  read -r ow orss < <(measure "$build/bin/workbook_bench" --read "$book")
  read -r tw trss < <(measure /usr/bin/python3 "$here/openpyxl_read.py" "$book")
  ours+=("$ow"); theirs+=("$tw"); ours_rss+=("$orss"); theirs_rss+=("$trss")
  time_ratio+=("$(awk -v a="$ow" -v b="$tw" 'BEGIN{print a/b}')")
  rss_ratio+=("$(awk -v a="$orss" -v b="$trss" 'BEGIN{print a/b}')")
done
echo "cells read: $cells"
echo "workbook_bench: $(median "${ours[@]}") s, $(($(median "${ours_rss[@]}" | cut -d. -f1) / 1024)) MB"
echo "openpyxl:       $(median "${theirs[@]}") s, $(($(median "${theirs_rss[@]}" | cut -d. -f1) / 1024)) MB"
echo "ratio of time (median of rounds): $(median "${time_ratio[@]}") (target at most 1)"
echo "ratio of peak memory (median of rounds): $(median "${rss_ratio[@]}") (target at most 1.5)"
