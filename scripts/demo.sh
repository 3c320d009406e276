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

# Report code and output format of each report produced.
reports=(
  "C04R01 pdf"
)

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
for entry in "${reports[@]}"; do
  read -r code format <<<"$entry"
  echo "demo: quovant report $code --format $format --out $out"
  rc=0
  ./build/bin/quovant report "$code" --format "$format" --out "$out" 2>"$log" || rc=$?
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
ls -l "$out"
exit $status
