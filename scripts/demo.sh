#!/usr/bin/env bash
# Main job: set up, build, and produce reports from the bundled demo database
# into a folder (default ./out). Until the reports module is built, says so
# and succeeds; once it exists, any failure of a report is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-out}"
bash scripts/setup.sh
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen

# The demo audit and its report date, as the suite's menu passes them.
filter="AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"

# The follow-up reports take the observations of the same audit.
followup_filter="AuditoriaId = '2009001'"

# Report code and output format of each report produced.
reports=(
  "C04R01 pdf" "C04R02 pdf" "C04R03 pdf"
  "C04R11 pdf" "C04R12 pdf" "C04R13 pdf" "C04R14 pdf" "C04R15 pdf" "C04R16 pdf"
  "C04R11 rtf" "C04R11 htm" "C04R11 txt" "C04R13 doc" "C04R14 xls"
  "C06R01 pdf" "C06R01 rtf"
)

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
for entry in "${reports[@]}"; do
  read -r code format <<<"$entry"
  case $code in C06*) this_filter=$followup_filter ;; *) this_filter=$filter ;; esac
  echo "demo: quovant report $code --format $format --out $out"
  rc=0
  ./build/bin/quovant report "$code" --filter "$this_filter" --format "$format" \
    --paper a4 --orientation portrait --out "$out" 2>"$log" || rc=$?
  cat "$log" >&2
  if [ "$rc" -eq 3 ] && [ ! -e build/bin/libQvInformes.so ] \
     && grep -q "Error 429" "$log" && grep -q "QvInformes.CObject" "$log"; then
    echo "demo: the reports module (QvInformes) is not built yet; no reports to produce"
    exit 0
  fi
  if [ "$rc" -ne 0 ]; then
    echo "demo: report $code failed (exit $rc)" >&2
    status=1
  elif ! compgen -G "$out/R$code*" >/dev/null; then
    # Export files are named after the layout: RC04R01.pdf.
    echo "demo: report $code wrote no file into $out" >&2
    status=1
  fi
done
# Pictures of the menu window and of the request dialog, for the README.
echo "demo: quovant snapshot $out"
./build/bin/quovant snapshot "$out" || status=1
ls -l "$out"
exit $status
