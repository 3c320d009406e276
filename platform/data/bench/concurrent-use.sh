#!/usr/bin/env bash
# A longer run of the concurrent-use test: one process writes WRITES
# observations (default 20000) into a copy of the demo database while
# READERS processes (default 3) run the statistics queries in a loop.
# Prints each side's outcome; fails when a write is missing or any call
# failed.   usage: concurrent-use.sh [BUILD_DIR] [WRITES] [READERS]
set -euo pipefail
build="${1:-build}"
writes="${2:-20000}"
readers="${3:-3}"
work="$(mktemp -d)"
trap 'touch "$work/stop"; wait; rm -rf "$work"' EXIT
cp "$build/bin/quovant-demo.sqlite" "$work/db.sqlite"
chmod u+w "$work/db.sqlite"
for i in $(seq "$readers"); do
  "$build/bin/qvdb-load" read "$work/db.sqlite" "$work/stop" >"$work/reader$i.log" 2>&1 &
done
start=$(date +%s.%N)
status=0
"$build/bin/qvdb-load" write "$work/db.sqlite" 300000 "$writes" >"$work/writer.log" 2>&1 || status=1
end=$(date +%s.%N)
touch "$work/stop"
wait || status=1
echo "writer: $(tail -1 "$work/writer.log") in $(echo "$end - $start" | bc) s"
for i in $(seq "$readers"); do echo "reader $i: $(tail -1 "$work/reader$i.log") queries"; done
found=$("$build/bin/qvdb" check "$work/db.sqlite" "Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId >= 300000" | cut -d' ' -f1)
echo "written rows found: $found of $writes"
grep -h "error" "$work"/*.log | sort | uniq -c | head -5 || true
[ "$found" = "$writes" ] || status=1
exit $status
