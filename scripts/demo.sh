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

# The reports and their filters: one list, shared with the test that keeps
# their texts (tests/demo-texts).
declare -A filters=()
reports=()
while read -r kind name rest || [ -n "$kind" ]; do
  case $kind in
    filter) filters[$name]=$rest ;;
    report) reports+=("$name $rest") ;;
  esac
done <scripts/demo-reports.txt

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
for entry in "${reports[@]}"; do
  read -r code format kind <<<"$entry"
  layout=${code#*=}
  code=${code%%=*}
  if [ -z "${filters[$kind]+set}" ]; then
    echo "demo: scripts/demo-reports.txt: report $code names no filter \"$kind\"" >&2
    exit 1
  fi
  this_filter=${filters[$kind]}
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
# Pictures of the menu window, its request dialog and the windows Qt draws for
# it (folder chooser, print dialog, calendar), in Spanish, for the README.
echo "demo: quovant snapshot $out"
./build/bin/quovant snapshot "$out" || status=1
ls -l "$out"
exit $status
