# The stages of a CI run held to their time: which part fits, what it is
# expected to take, its recorded lengths, and the run of a stage up to the
# hard limit. Sourced by .ci/run, and by a test that runs stand-in stages
# with a limit of a few seconds.
#
# The caller sets, before its first stage:
#   start         $SECONDS when the run began
#   budget        seconds from the start within which a part must be expected to end to start
#   limit         seconds from the start at which a stage still running is stopped
#   cores         this machine's cores (lengths are recorded per core count)
#   times         the file of recorded lengths
#   core_seconds  an associative array: a part's core-seconds, for a machine with no record
# and may set grace, the seconds a stopped stage has to end before it is killed.
grace=30
stage_seconds=0
stage_cut=no

elapsed() { echo $((SECONDS - start)); }
left() { echo $((budget - SECONDS + start)); }

# expected PART: the part's last recorded wall seconds on a machine of this
# many cores, else its figure per core.
expected() {
  local last=""
  [ -f "$times" ] && last=$(awk -v p="$1" -v c="$cores" '$1 == p && $2 == c { s = $3 } END { print s }' "$times")
  if [ -n "$last" ]; then echo "$last"; else echo $(((core_seconds[$1] + cores - 1) / cores)); fi
}

record() {
  mkdir -p "$(dirname "$times")"
  { [ -f "$times" ] && awk -v p="$1" -v c="$cores" '!($1 == p && $2 == c)' "$times"; echo "$1 $cores $2"; } > "$times.new"
  mv "$times.new" "$times"
}

# fits PART: whether the part, started now, ends within the budget.
fits() { [ $(($(elapsed) + $(expected "$1"))) -le "$budget" ]; }

skip() { echo "ci: $1 skipped: expected $(expected "$2") s, $(left) s of the ${budget} s budget left"; }

# record_stage PART SECONDS: records the part's length after the last
# capped stage. A cut part would have taken longer than it ran, so it
# records at least the whole time it ran and never less than was expected
# of it: a machine that cut it does not start it again on the same plan.
record_stage() {
  local s="$2" e
  if [ "$stage_cut" = yes ]; then
    [ "$stage_seconds" -gt "$s" ] && s=$stage_seconds
    e=$(expected "$1")
    [ "$e" -gt "$s" ] && s=$e
  fi
  record "$1" "$s"
}

# ctest_left LOG DIR SELECTION...: of the tests ctest lists in DIR for
# SELECTION (-L report, say), those LOG shows no end for, matched by their
# numbers (the same whatever the selection or order); a suite none of whose
# tests ended is named once, as Suite.*.
ctest_left() {
  local log="$1" dir="$2"
  shift 2
  (cd "$dir" 2>/dev/null && ctest -N "$@" 2>/dev/null) | awk -v logfile="$log" '
    BEGIN {
      while ((getline line < logfile) > 0)
        if (match(line, /^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: /)) {
          number = substr(line, 1, RLENGTH)
          sub(/.*#/, "", number)
          ended[number + 0] = 1
        }
    }
    /^ *Test +#[0-9]+: / {
      number = $0
      sub(/^ *Test +#/, "", number)
      number += 0
      name = $0
      sub(/^ *Test +#[0-9]+: /, "", name)
      sub(/ .*/, "", name) # drops the "  # GetParam() = ..." of a parameterized case
      suite = name
      sub(/\..*/, "", suite)
      size[suite]++
      n++
      done[n] = (number in ended)
      listed[n] = name
      of[n] = suite
      if (!done[n]) { left++; unended[suite]++ }
    }
    END {
      if (n == 0) exit
      if (left == 0) { print "every one of its " n " tests had ended"; exit }
      text = ""
      for (i = 1; i <= n; i++) {
        if (done[i]) continue
        s = of[i]
        if (unended[s] == size[s] && size[s] > 1) {
          if (said[s]++) continue
          item = s ".*"
        } else item = listed[i]
        text = text (text == "" ? "" : ", ") item
      }
      print left " of its " n " tests did not run: " text
    }'
}

# fuzz_left LOG TARGET...: the fuzz targets LOG shows no end for.
fuzz_left() {
  local log="$1" t text=""
  shift
  for t in "$@"; do
    grep -q "^fuzz: $t: stat::number_of_executed_units" "$log" || text="${text:+$text, }$t"
  done
  [ -z "$text" ] || echo "fuzz targets that did not run to their end: $text"
}

# capped WHAT [--left LISTER ARGS... --] COMMAND...: runs the command until
# the limit and passes or fails as it does. A stage is cut only when the
# limit stopped it (timeout's 124, or 137 when it had to be killed after its
# grace, once its time has reached the limit): it then passes unless its
# output had shown a failed test or a sanitizer's or fuzzer's fault by then,
# and its line names what `LISTER LOG ARGS...` prints (what did not run).
# Any other end fails, a 124 or 137 before the limit too: the out-of-memory
# killer's SIGKILL is no cut. Sets stage_seconds and stage_cut.
capped() {
  local what="$1" log rc t0 ran sig lister=()
  shift
  if [ "${1:-}" = --left ]; then
    shift
    while [ "$1" != -- ]; do lister+=("$1"); shift; done
    shift
  fi
  local cap=$((limit - SECONDS + start))
  [ "$cap" -gt 0 ] || cap=1
  log="$(mktemp)"
  # Microseconds, not $SECONDS: a whole-second clock can take a kill at
  # 0.2 s for one at the end of a cap of 1 s.
  t0=${EPOCHREALTIME//[!0-9]/}
  set +e
  timeout --kill-after="$grace" "$cap" "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  set -e
  ran=$((${EPOCHREALTIME//[!0-9]/} - t0))
  stage_seconds=$((ran / 1000000))
  stage_cut=no
  if [ "$rc" -eq 0 ]; then
    rm -f "$log"
    return 0
  fi
  if { [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; } && [ "$ran" -ge $((cap * 1000000)) ]; then
    stage_cut=yes
    if grep -qE '\*\*\*(Failed|Exception|Timeout)|^==[0-9]+==ERROR|^SUMMARY: ' "$log"; then
      echo "ci: $what failed before it was cut at the ${limit} s limit"
      rm -f "$log"
      return 1
    fi
    local notrun=""
    [ "${#lister[@]}" -eq 0 ] || notrun=$("${lister[0]}" "$log" "${lister[@]:1}")
    echo "ci: $what cut at the ${limit} s limit, after ${stage_seconds} s of its own: what had run passed; ${notrun:-the rest did not run}"
    rm -f "$log"
    return 0
  fi
  sig=""
  [ "$rc" -gt 128 ] && [ "$rc" -lt 160 ] && sig=", signal $(kill -l $((rc - 128)))"
  echo "ci: $what failed (status $rc$sig) after ${stage_seconds} s, before the ${limit} s limit"
  rm -f "$log"
  return "$rc"
}
