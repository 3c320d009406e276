#!/usr/bin/env bash
# Runs the report-throughput benchmark: floor (qp_bench), this engine and the
# ReportLab peer, best of 3 and median wall time, 1,000 and 10,000 rows;
# checks every PDF and prints the engine's ratio to the floor.
# usage: run_bench.sh [build dir]   (default: build)
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shared=/work/shared/bench/report-throughput
[ -d "$here/../../../../shared/bench/report-throughput" ] && shared="$(cd "$here/../../../../shared/bench/report-throughput" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

declare -A expected=([1000]=56 [10000]=539)

# wall seconds, user seconds, max RSS kB of one run
measure() {
  /usr/bin/time -f "%e %U %M" -o "$work/time" "$@" 2>"$work/log" >/dev/null
  cat "$work/time"
}

check() { # pdf rows
  local pdf=$1 n=$2 pages want txt
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/{print $2}')
  want=${expected[$n]}
  txt="$work/check.txt"
  pdftotext -layout "$pdf" "$txt"
  local ok=1
  awk -v p="$pages" -v w="$want" 'BEGIN{d=p-w; if(d<0)d=-d; exit !(d<=w*0.03)}' || { echo "  pages $pages not within 3% of $want"; ok=0; }
  local ids; ids=$(grep -oE 'H-[0-9]{5}' "$txt" | sort -u | wc -l)
  [ "$ids" -eq "$n" ] || { echo "  ids found $ids of $n"; ok=0; }
  local gh; gh=$(grep -cE 'Auditoría AUD-2024-[0-9]{3}' "$txt")
  [ "$gh" -eq 30 ] || { echo "  group headers $gh"; ok=0; }
  local per=$((n / 30)) extra=$((n % 30)) counts
  counts=$( (grep -oE 'Hallazgos en la auditoría: *[0-9]+' "$txt" || true) | grep -oE '[0-9]+$' | tr '\n' ' ')
  local expect_counts="" g
  for ((g = 0; g < 30; g++)); do expect_counts+="$((per + (g < extra ? 1 : 0))) "; done
  [ "$counts" = "$expect_counts" ] || { echo "  footer counts differ: $counts"; ok=0; }
  grep -qE "Pagina +$pages +de +$pages" "$txt" || { echo "  no 'Pagina $pages de $pages'"; ok=0; }
  if pdffonts "$pdf" | tail -n +3 | awk '{ if ($(NF-4) != "yes") bad=1 } END { exit bad }'; then :; else echo "  fonts not embedded"; ok=0; fi
  [ $ok -eq 1 ] && echo "  valid: $pages pages" || echo "  INVALID"
}

for n in 1000 10000; do
  /usr/bin/python3 "$shared/gen_data.py" "$n" "$work/data.tsv"
  echo "== $n rows"
  declare -A best=() med=()
  for engine in floor quovant reportlab; do
    case $engine in
      floor) cmd=("$build/bin/report_qp_bench" "$work/data.tsv" "$work/$engine.pdf") ;;
      quovant) cmd=("$build/bin/qv_report_throughput" "$work/data.tsv" "$work/$engine.pdf") ;;
      reportlab) cmd=(/usr/bin/python3 "$shared/rl_bench.py" "$work/data.tsv" "$work/$engine.pdf" --font liberation --mode rowtable) ;;
    esac
    walls=()
    for i in 1 2 3; do
      read -r wall user rss < <(measure "${cmd[@]}")
      walls+=("$wall")
      last_user=$user; last_rss=$rss
    done
    sorted=($(printf '%s\n' "${walls[@]}" | sort -g))
    best[$engine]=${sorted[0]}; med[$engine]=${sorted[1]}
    pages=$(pdfinfo "$work/$engine.pdf" | awk '/^Pages:/{print $2}')
    msp=$(awk -v w="${sorted[0]}" -v p="$pages" 'BEGIN{printf "%.2f", w*1000/p}')
    echo "$engine: best ${sorted[0]} s, median ${sorted[1]} s, user ${last_user} s, max RSS ${last_rss} kB, ${msp} ms/page"
    sed 's/^/  /' "$work/log" | grep -v XDG_RUNTIME || true
    check "$work/$engine.pdf" "$n"
  done
  awk -v q="${best[quovant]}" -v f="${best[floor]}" -v r="${best[reportlab]}" \
    'BEGIN{printf "ratio to floor (best wall): %.2f   (ReportLab: %.2f; target <= 1.5)\n", q/f, r/f}'
done
