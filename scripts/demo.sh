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
audit="AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"
# The follow-up reports: the audit's observations, one entity over a year, a day.
followup="AuditoriaId = '2009001'"
period="EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2009-01-01',101), FechaDH) >= 0 And DateDiff(dd, Convert(DateTime, '2009-10-31',101), FechaDH) <= 0"
day="EntidadId = 1 And DateDiff(dd, Convert(DateTime, '2009-06-15'), FechaX) = 0"

# Report code, output format and filter of each report produced; a report
# written under another code's layout names that layout after "=".
reports=(
  "C04R01 pdf audit" "C04R02 pdf audit" "C04R03 pdf audit"
  "C04R11 pdf audit" "C04R12 pdf audit" "C04R13 pdf audit" "C04R14 pdf audit" "C04R15 pdf audit" "C04R16 pdf audit"
  "C04R11 rtf audit" "C04R11 htm audit" "C04R11 txt audit" "C04R13 doc audit" "C04R14 xls audit"
  "C04R17 pdf audit" "C04R18 pdf audit" "C04R19 pdf audit" "C04R20 pdf audit"
  "C04R21 pdf audit" "C04R22 pdf audit" "C04R23 pdf audit" "C04R24 pdf audit"
  "C04R31 pdf audit" "C04R32 pdf audit" "C04R33 pdf audit" "C04R34 pdf audit" "C04R35 pdf audit"
  "C04R36 pdf audit" "C04R37 pdf audit" "C04R31 rtf audit"
  "C04R38 pdf audit" "C04R39 pdf audit" "C04R40=C04R39 doc audit"
  "C04R51 pdf audit" "C04R52 pdf audit" "C04R53 pdf audit" "C04R55 pdf audit"
  "C05R03 pdf model" "C05R04 pdf model" "C05R05 pdf rating" "C05R07 pdf rating" "C05R08 pdf rating" "C05R09 xls rating"
  "C06R01 pdf followup" "C06R01 rtf followup"
  "C06R28 pdf period" "C06R29 pdf period" "C06R30 pdf period" "C06R31 pdf period" "C06R32 pdf period"
  "C06R61 pdf all" "C06R62 pdf period" "C06R63 pdf day" "C06R64 pdf period" "C06R65 pdf all" "C06R66 htm all"
  "C01R06 pdf plan" "C01R08 pdf plan" "C08R05 pdf entity" "C09R01 pdf entity" "C09R02 pdf entity" "C09R04 pdf all"
)

filter_of() {
  case $1 in
    audit) echo "$audit" ;;
    followup) echo "$followup" ;;
    period) echo "$period" ;;
    day) echo "$day" ;;
    model) echo "ModeloId = 1" ;;
    rating) echo "AuditoriaId = '2009001'" ;;
    plan) echo "PlanId = 1" ;;
    entity) echo "EntidadId = 1" ;;
    all) echo "" ;;
  esac
}

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
for entry in "${reports[@]}"; do
  read -r code format kind <<<"$entry"
  layout=${code#*=}
  code=${code%%=*}
  this_filter=$(filter_of "$kind")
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
  elif ! compgen -G "$out/R$layout*" >/dev/null; then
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
