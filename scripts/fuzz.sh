#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each from its seeds in
# fuzz/seeds/<target> for FUZZ_SECONDS (60 by default). Names given on the
# command line pick targets (rtf tsql gif mime pagedoc layout workbook xlsanswer
# xls smtp sqlrun; the workbook ones take inputs up to 64 KB, the others 8 KB). Installs clang
# through scripts/setup.sh's package list when it is missing (as root).
# Stops at the first target that finds a fault; the input that caused it is
# left in build-fuzz/<target>-crash-*.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
seconds="${FUZZ_SECONDS:-60}"
jobs="${QUOVANT_JOBS:-$(nproc)}"
all=(rtf tsql gif mime pagedoc layout workbook xlsanswer xls smtp sqlrun)
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=("${all[@]}")

need=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ "${#need[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fuzz: missing packages (${need[*]}); run as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${need[@]}"
fi

out=build-fuzz
generator=()
[ -f "$out/CMakeCache.txt" ] || generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B "$out" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOVANT_FUZZ=ON >/dev/null
names=()
for t in "${targets[@]}"; do names+=("fuzz_$t"); done
cmake --build "$out" -j "$jobs" --target "${names[@]}"

# Words of RTF help the fuzzer past the tokenizer.
cat > "$out/rtf.dict" <<'DICT'
"{\\rtf1"
"\\ansi"
"\\ansicpg1251"
"\\deff0"
"{\\fonttbl{\\f0\\fswiss\\fcharset0 Verdana;}}"
"{\\f1\\fnil\\fcharset2 Symbol;}"
"{\\f2\\fnil\\fcharset128 MS Gothic;}"
"{\\colortbl ;\\red255\\green0\\blue0;}"
"\\pard"
"\\par"
"\\plain"
"\\b"
"\\b0"
"\\i"
"\\ul"
"\\ulnone"
"\\strike"
"\\cf1"
"\\fs20"
"\\f1"
"\\qc"
"\\qj"
"\\li720"
"\\fi-360"
"\\tx720"
"\\tab"
"\\line"
"\\'e1"
"\\u225?"
"\\uc2"
"\\bin4"
"{\\*"
"{\\pntext"
"\\cell"
"\\row"
"{\\stylesheet"
"\\~"
DICT
cat > "$out/tsql.dict" <<'DICT'
"Select"
"From"
"Where"
"Inner Join"
"Left Join"
"On"
"Order By"
"Group By"
"Top"
"IsNull("
"Convert(DateTime, "
"Convert(VarChar(10), "
"DateDiff(dd, "
"GetDate()"
"Case When"
"Then"
"Else"
"End"
"Like"
"In ("
"'"
"+"
";"
"--"
"/*"
"[x]"
DICT
# Running translated SQL starts from the same words, and the functions.
cp "$out/tsql.dict" "$out/sqlrun.dict"
printf '"%s("\n' Space Replace Len Left Right Upper Lower CharIndex Substring DateAdd Year Month Day \
  Coalesce >> "$out/sqlrun.dict"

export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  mkdir -p "$corpus"
  cp -n fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null || true
  extra=()
  [ -f "$out/$t.dict" ] && extra+=(-dict="$out/$t.dict")
  max_len=8192
  case $t in workbook | xlsanswer | xls) max_len=65536 ;; esac
  echo "fuzz: $t for ${seconds}s"
  "$out/bin/fuzz_$t" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks=0 -artifact_prefix="$out/$t-" -print_final_stats=1 "${extra[@]}" "$corpus" 2>"$out/$t.log" \
    || { tail -n 60 "$out/$t.log" >&2; echo "fuzz: $t found a fault (input in $out/$t-*)" >&2; exit 1; }
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb|crashes contained" "$out/$t.log" | sed "s/^/fuzz: $t: /"
done
