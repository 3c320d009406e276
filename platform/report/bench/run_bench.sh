#!/usr/bin/env bash
# Runs the report-throughput benchmark: floor (qp_bench), this engine and the
# ReportLab peer, each row count in turn; checks every PDF and prints the
# engine's ratio to the floor.
#
# The three programs run one after another, round after round (RUNS rounds,
# default 3), so that a machine busy with other work slows each of them
# alike; the script prints each engine's best and median wall time and the
# median of the engine's ratio to the floor within a round (wall and user
# CPU), printed last; and whether engine and floor print as many pages.
# Floor and engine run with the same heap settings (said at the start).
#
# usage: run_bench.sh [build dir] [rows ...]
#   build dir defaults to build; rows default to 1000 10000 100000.
#   RUNS=5 run_bench.sh build 100000; REPORTLAB=0 leaves the peer out.
set -euo pipefail
build=build
if [ $# -gt 0 ] && ! [[ $1 =~ ^[0-9]+$ ]]; then
  build=$1
  shift
fi
build="$(cd "$build" && pwd)"
# Benchmarks are left out of the default build.
cmake --build "$build" --target benchmarks >/dev/null
row_counts=("$@")
[ ${#row_counts[@]} -gt 0 ] || row_counts=(1000 10000 100000)
runs=${RUNS:-3}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
shared=/work/shared/bench/report-throughput
[ -d "$here/../../../../shared/bench/report-throughput" ] && shared="$(cd "$here/../../../../shared/bench/report-throughput" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Pages every engine's PDF must come within 3% of.
declare -A expected=([1000]=56 [10000]=539 [100000]=5390)
for n in "${row_counts[@]}"; do
  [ -n "${expected[$n]:-}" ] || { echo "no expected page count for $n rows (known: ${!expected[*]})" >&2; exit 2; }
done

engines=(floor quovant)
if [ "${REPORTLAB:-1}" = 0 ]; then
  echo "ReportLab peer left out (REPORTLAB=0)"
elif /usr/bin/python3 -c 'import reportlab' 2>/dev/null; then
  engines+=(reportlab)
else
  echo "ReportLab peer skipped: /usr/bin/python3 cannot import reportlab (Debian package python3-reportlab)"
fi

# wall seconds, user seconds, max RSS kB of one run
measure() {
  /usr/bin/time -f "%e %U %M" -o "$work/time" "$@" 2>"$work/log" >/dev/null
  cat "$work/time"
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
lowest() { printf '%s\n' "$@" | sort -g | head -1; }

check() { # pdf rows
  local pdf=$1 n=$2 pages want txt
  pages=$(pdfinfo "$pdf" | awk '/^Pages:/{print $2}')
  want=${expected[$n]}
  txt="$work/check.txt"
  pdftotext -layout "$pdf" "$txt"
  local ok=1
  awk -v p="$pages" -v w="$want" 'BEGIN{d=p-w; if(d<0)d=-d; exit !(d<=w*0.03)}' || { echo "  pages $pages not within 3% of $want"; ok=0; }
  # Ids run H-00001 .. H-99999, H-100000.
  local ids; ids=$(grep -oE 'H-[0-9]{5,}' "$txt" | sort -u | wc -l)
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

# The engine asks glibc to serve buffers up to 32 MB from the heap and keep up
# to 64 MB freed at its top (PdfExporter.cpp); the floor gets the same heap
# through glibc's tunables, so that neither is timed with a heap the other lacks.
heap_tunables="glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=67108864"
echo "heap: floor and engine both with glibc's mmap threshold 32 MB and trim threshold 64 MB" \
  "(the floor through GLIBC_TUNABLES=$heap_tunables, the engine by mallopt)"

command_of() { # engine rows -> cmd array
  case $1 in
    floor) cmd=(env "GLIBC_TUNABLES=$heap_tunables" "$build/bin/report_qp_bench" "$work/data.tsv" "$work/$1.pdf") ;;
    quovant) cmd=("$build/bin/qv_report_throughput" "$work/data.tsv" "$work/$1.pdf") ;;
    reportlab) cmd=(/usr/bin/python3 "$shared/rl_bench.py" "$work/data.tsv" "$work/$1.pdf" --font liberation --mode rowtable) ;;
  esac
}

for n in "${row_counts[@]}"; do
  /usr/bin/python3 "$shared/gen_data.py" "$n" "$work/data.tsv"
  echo "== $n rows, $runs rounds"
  declare -A walls=() users=() rss=() logs=()
  for ((r = 1; r <= runs; r++)); do
    for engine in "${engines[@]}"; do
      command_of "$engine"
      read -r wall user kb < <(measure "${cmd[@]}")
      walls[$engine]+="$wall "
      users[$engine]+="$user "
      rss[$engine]+="$kb "
      logs[$engine]=$(grep -v XDG_RUNTIME "$work/log" || true)
    done
  done
  declare -A best=()
  for engine in "${engines[@]}"; do
    read -ra w <<<"${walls[$engine]}"
    read -ra u <<<"${users[$engine]}"
    read -ra m <<<"${rss[$engine]}"
    best[$engine]=$(lowest "${w[@]}")
    pages=$(pdfinfo "$work/$engine.pdf" | awk '/^Pages:/{print $2}')
    msp=$(awk -v w="${best[$engine]}" -v p="$pages" 'BEGIN{printf "%.2f", w*1000/p}')
    echo "$engine: best ${best[$engine]} s, median $(median "${w[@]}") s, median user $(median "${u[@]}") s," \
      "max RSS $(median "${m[@]}") kB (median), ${msp} ms/page; walls: ${w[*]}"
    [ -z "${logs[$engine]}" ] || sed 's/^/  /' <<<"${logs[$engine]}"
    check "$work/$engine.pdf" "$n"
  done
  read -ra fw <<<"${walls[floor]}"
  read -ra qw <<<"${walls[quovant]}"
  read -ra fu <<<"${users[floor]}"
  read -ra qu <<<"${users[quovant]}"
  read -ra fm <<<"${rss[floor]}"
  read -ra qm <<<"${rss[quovant]}"
  if [ -n "${best[reportlab]:-}" ]; then
    awk -v r="${best[reportlab]}" -v f="${best[floor]}" 'BEGIN{printf "ReportLab to floor (best wall): %.2f\n", r/f}'
  fi
  # The engine must print as many pages as the floor (the floor leaves a
  # group heading alone at a page foot where the engine keeps it with its
  # first row, which may cost the engine a page at some row counts).
  fp=$(pdfinfo "$work/floor.pdf" | awk '/^Pages:/{print $2}')
  qp=$(pdfinfo "$work/quovant.pdf" | awk '/^Pages:/{print $2}')
  [ "$fp" = "$qp" ] && echo "pages: engine $qp, floor $fp (the same)" || echo "pages: engine $qp, floor $fp (DIFFER)"
  awk -v q="$(median "${qm[@]}")" -v f="$(median "${fm[@]}")" \
    'BEGIN{printf "peak memory to floor: %.2f (target at 100,000 rows: <= 1.3)\n", q/f}'
  ratios=() uratios=()
  for ((r = 0; r < runs; r++)); do
    ratios+=("$(awk -v q="${qw[r]}" -v f="${fw[r]}" 'BEGIN{printf "%.3f", q/f}')")
    uratios+=("$(awk -v q="${qu[r]}" -v f="${fu[r]}" 'BEGIN{printf "%.3f", q/f}')")
  done
  awk -v q="${best[quovant]}" -v f="${best[floor]}" -v p="$(median "${ratios[@]}")" -v u="$(median "${uratios[@]}")" -v all="${ratios[*]}" \
    'BEGIN{printf "ratio to floor: best wall %.2f, median of the rounds %.2f wall, %.2f user CPU (rounds: %s; target at 100,000 rows: <= 1.05)\n", q/f, p, u, all}'
  unset walls users rss logs best
done
