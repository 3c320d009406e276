#!/usr/bin/env bash
# Builds the RTF reader's libFuzzer target with clang and AddressSanitizer
# and runs it (60 s by default, FUZZ_SECONDS to change) from the reader's
# fixture files. The test command does not run it. Installs clang from Debian
# when it is missing (as root).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
seconds="${FUZZ_SECONDS:-60}"

need=()
for p in clang libclang-rt-14-dev qt6-base-dev pkg-config; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ "${#need[@]}" -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "fuzz-rtf: missing packages (${need[*]}); run as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${need[@]}"
fi

out=build-fuzz
mkdir -p "$out/corpus"
src=platform/richtext
# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer,address \
  -Iplatform $(pkg-config --cflags Qt6Gui) \
  "$src/fuzz/RtfReaderFuzz.cpp" "$src/RtfTokenizer.cpp" "$src/RtfCodePage.cpp" \
  "$src/RtfParser.cpp" "$src/RtfReader.cpp" "$src/RtfWriter.cpp" "$src/RtfWrap.cpp" \
  $(pkg-config --libs Qt6Gui) -o "$out/rtf-fuzz"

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
"\\f2"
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

cp -n "$src"/tests/data/*.rtf "$out/corpus/" 2>/dev/null || true
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
"$out/rtf-fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -detect_leaks=0 -rss_limit_mb=2048 \
  -dict="$out/rtf.dict" -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus"
