#!/usr/bin/env bash
# For a change to the report engine that should move nothing on the page:
# runs every report of scripts/demo-reports.txt as a PDF with two builds, on
# the demo audit, the demo's long-names audit (2009007, for the reports
# whose filter names the audit) and the page check's three generated
# audits, with the clock fixed as the demo-text test fixes it, and compares
# each pair page for page and word box for word box (pdftotext -bbox). It
# also counts the pairs that are the same byte for byte but for their
# creation date.
#
#   scripts/compare-pdfs.sh BEFORE_BUILD [AFTER_BUILD]     (AFTER_BUILD: build)
#
# BEFORE_BUILD is a built tree of the code before the change (a worktree's
# build folder). The generated databases are AFTER_BUILD's page-check ones.
# QUOVANT_JOBS runs that many reports at once (default 3); QUOVANT_REPORTS
# (codes apart by blanks) runs only those reports.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
before="$(cd "${1:?usage: compare-pdfs.sh BEFORE_BUILD [AFTER_BUILD]}" && pwd)"
after="$(cd "${2:-$here/build}" && pwd)"
jobs=${QUOVANT_JOBS:-3}
work="$(mktemp -d /tmp/compare-pdfs.XXXXXX)"
trap 'rm -rf "$work"' EXIT
# A fixed hash seed: Qt then embeds the fonts in one order, so that
# files that match can match byte for byte.
export QT_QPA_PLATFORM=offscreen QUOVANT_NOW=2010-09-08T10:00:00 QUOVANT_USER=auditor QT_HASH_SEED=0
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
unset QUOVANT_DB QUOVANT_LOCALE QUOVANT_MODULE_PATH
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

value() { "$after/bin/quovant" sql --db "$1" "$2" 2>/dev/null | sed -n 2p | cut -c1-10; }

# The audits: name, database, and what the list's filters read instead of
# the demo audit and the day the demo's register last grew.
demo="$after/bin/quovant-demo.sqlite"
{
  echo "demo $demo 2009001 2009-06-15"
  echo "long-names $demo 2009007 2009-06-15"
  for db in generated long-names long-texts; do
    f="$after/tests/page-check-$db.sqlite"
    first=$(value "$f" "Select AuditoriaId From AuditoriasHeader Where FechaInforme Is Not Null Order By AuditoriaId")
    seen=$(value "$f" "Select Max(FechaAlta) From ObservacionesSeguimiento")
    name=generated-$db
    [ "$db" = generated ] && name=generated
    echo "$name $f $first $seen"
  done
} >"$work/audits"

declare -A filters=()
declare -A seen=()
codes=()
while read -r kind name rest || [ -n "$kind" ]; do
  case $kind in
    filter) filters[$name]=$rest ;;
    report)
      read -r format filter <<<"$rest"
      code=${name%%=*}
      if [ -n "${QUOVANT_REPORTS:-}" ] && [[ " $QUOVANT_REPORTS " != *" $code "* ]]; then
        continue
      fi
      if [ -z "${seen[$code]+set}" ]; then
        seen[$code]=1
        codes+=("$code $filter")
      fi ;;
  esac
done <"$here/scripts/demo-reports.txt"

# One line a run: build, audit, code, database, filter.
while read -r audit db id day; do
  for entry in "${codes[@]}"; do
    read -r code kind <<<"$entry"
    filter=${filters[$kind]}
    [ "$audit" = long-names ] && [[ $filter != *2009001* ]] && continue
    filter=${filter//2009001/$id}
    filter=${filter//2009-06-15/$day}
    for side in before after; do
      printf '%s\t%s\t%s\t%s\t%s\n' "$side" "$audit" "$code" "$db" "$filter"
    done
  done
done <"$work/audits" >"$work/runs"

run() {
  IFS=$'\t' read -r side audit code db filter <<<"$1"
  local build=$before dir="$work/$side/$audit/$code"
  [ "$side" = after ] && build=$after
  mkdir -p "$dir/out" "$dir/config"
  cp "$db" "$dir/audit.sqlite"
  QUOVANT_CONFIG_DIR="$dir/config" "$build/bin/quovant" report "$code" --filter "$filter" --format pdf \
    --paper a4 --orientation portrait --out "$dir/out" --db "$dir/audit.sqlite" >"$dir/log" 2>&1 ||
    { echo "compare-pdfs: $side $audit $code failed (exit $?)" >&2; touch "$dir/failed"; }
  rm -f "$dir/audit.sqlite"
}
export -f run
export before after work
tr '\n' '\0' <"$work/runs" | xargs -0 -P "$jobs" -I{} bash -c 'run "$1"' _ {}

# The word boxes of a PDF, its creation date left out.
boxes() { pdftotext -bbox "$1" - | grep -v 'name="CreationDate"'; }
status=0 pdfs=0 pages=0 bytes=0
for dir in "$work"/after/*/*; do
  name=${dir#"$work"/after/}
  other="$work/before/$name"
  if [ -e "$dir/failed" ] || [ -e "$other/failed" ]; then
    status=1
  fi
  if ! diff -q <(cd "$other/out" && ls) <(cd "$dir/out" && ls) >/dev/null; then
    echo "compare-pdfs: $name: not the same files: $(cd "$other/out" && ls) / $(cd "$dir/out" && ls)" >&2
    status=1
    continue
  fi
  for pdf in "$dir"/out/*.pdf; do
    file=${pdf##*/}
    [ -e "$pdf" ] || continue
    pdfs=$((pdfs + 1))
    if ! diff -q <(boxes "$other/out/$file") <(boxes "$pdf") >/dev/null; then
      echo "compare-pdfs: $name/$file: the pages or word boxes differ" >&2
      diff <(boxes "$other/out/$file") <(boxes "$pdf") | head -8 >&2 || true
      status=1
    fi
    pages=$((pages + $(boxes "$pdf" | grep -c '<page ' || true)))
    if cmp -s <(grep -av '^/CreationDate' "$other/out/$file") <(grep -av '^/CreationDate' "$pdf"); then
      bytes=$((bytes + 1))
    fi
  done
done
echo "compare-pdfs: $pdfs PDFs, $pages pages compared; $bytes the same byte for byte but for their date"
[ "$pdfs" -gt 0 ] || status=1
exit $status
