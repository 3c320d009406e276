#!/bin/bash
# Runs every landed report code over a freshly generated database and over
# the demo database (every audit of it), with the filters the menu window
# builds, and fails when a run crashes, a query fails on sane input, a window
# shows English text, or a PDF shows RTF markup, a "@p" placeholder or the
# empty date 01/01/1900.
#
#   scripts/check-reports.sh [BUILD_DIR] [SEED]
#
# Needs pdftotext. Takes well under two minutes on four cores.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
seed=${2:-7}
quovant=$build/bin/quovant
qvdb=$build/bin/qvdb
work=$(mktemp -d /tmp/check-reports.XXXXXX)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$qvdb" generate "$work/gen.sqlite" --audits 30 --observations 600 --followup --seed "$seed" \
    "$here/db/schema.sql" "$here/db/codes.sql" "$here/db/dictionary.sql" >/dev/null || { echo "qvdb generate failed"; exit 1; }
cp "$build/bin/quovant-demo.sqlite" "$work/demo.sqlite"

# Code and filter style, as the catalogue of the menu window lists them.
tr '\n' ' ' <"$here/host/ReportCatalog.cpp" | grep -o 'add("C[0-9R]*",[^;]*S::[A-Za-z]*' |
    sed 's/add("\([^"]*\)".*S::\([A-Za-z]*\)/\1 \2/' >"$work/codes"

value() { "$quovant" sql --db "$1" "$2" 2>/dev/null | sed -n 2p | cut -c1-10; }

for db in gen demo; do
    f=$work/$db.sqlite
    audit=$(value "$f" "select AuditoriaId from AuditoriasHeader where FechaInforme is not null order by AuditoriaId")
    date=$(value "$f" "select FechaInforme from AuditoriasHeader where AuditoriaId = '$audit'")
    last=$(value "$f" "select AuditoriaId from AuditoriasHeader order by AuditoriaId desc")
    seen=$(value "$f" "select max(FechaAlta) from ObservacionesSeguimiento")
    year=$(value "$f" "select EjercicioId from AuditoriasHeader where AuditoriaId = '$audit'")
    model=$(value "$f" "select min(ModeloId) from ModelosCalificacionHeader")
    # The audits and their report dates: every audit of the demo, and of a
    # generated database the first with a report date and the last.
    if [ "$db" = demo ]; then
        "$quovant" sql --db "$f" "select AuditoriaId from AuditoriasHeader order by AuditoriaId" 2>/dev/null | sed 1d |
            while read -r a; do
                d=$(value "$f" "select FechaInforme from AuditoriasHeader where AuditoriaId = '$a'")
                echo "$a ${d/NULL/}"
            done
    else
        printf '%s %s\n%s\n' "$audit" "$date" "$last"
    fi >"$work/$db.audits"
    while read -r code style; do
        case $style in
        AuditAndDate) while read -r a d; do echo "$db $code --audit $a${d:+ --date $d}"; done <"$work/$db.audits" ;;
        Audit) while read -r a d; do echo "$db $code --audit $a"; done <"$work/$db.audits" ;;
        FollowUpKeyword) echo "$db $code --entity 1"; echo "$db $code --entity 1 --year $year --state 1" ;;
        FollowUpPeriod)
            echo "$db $code --entity 1 --from 2000-01-01 --to 2030-12-31"
            echo "$db $code --entity 1 --from 2009-01-01 --to 2009-06-30 --plan 1" ;;
        FollowUpDate) echo "$db $code --entity 1 --date $seen" ;;
        FollowUpWhole | ClosedAudits) echo "$db $code --entity 1"; echo "$db $code" ;;
        WorkPlan) echo "$db $code --plan 1" ;;
        EntityAudits) echo "$db $code --entity 1"; echo "$db $code --entity 1 --year $year" ;;
        RatingModel) echo "$db $code --model $model" ;;
        esac
    done <"$work/codes"
done >"$work/jobs"

run_one() {
    db=$1; code=$2; shift 2
    out=$(mktemp -d "$work/run.XXXXXX")
    args=("$@")
    [ "${args[0]:-}" = "--filter" ] && args=(--filter "${args[1]/=/ = }")
    timeout 300 "$quovant" report "$code" --db "$work/$db.sqlite" --format pdf --out "$out" --yes "${args[@]}" \
        >"$out/stdout" 2>"$out/stderr"
    rc=$?
    what="$db $code $*"
    case $rc in
    0) ;;
    5) echo "FAULT query failed: $what"; grep -v XDG "$out/stderr" | head -3 ;;
    *) echo "FAULT exit $rc: $what"; grep -v XDG "$out/stderr" | head -3 ;;
    esac
    # Every code of the menu writes its file on the generated database.
    [ "$db" = gen ] && compgen -G "$out/R*" >/dev/null && echo "$code" >>"$work/written"
    # The windows the user sees are Spanish.
    grep '^\[message\]' "$out/stderr" | grep -E -i '\b(the|failed|error|cannot|could not|not found|invalid)\b' |
        sed "s|^|FAULT English message ($what): |"
    for pdf in "$out"/*.pdf; do
        [ -f "$pdf" ] || continue
        pdftotext -layout "$pdf" - 2>/dev/null | grep -E -n '\\rtf1|\\par\b|\{\\|@p[A-Za-z0-9]|01/01/1900|01-01-1900' |
            head -3 | sed "s|^|FAULT leak in $(basename "$pdf") ($what): |"
    done
}
export -f run_one
export work quovant

faults=$(xargs -P4 -L1 bash -c 'run_one "$@"' _ <"$work/jobs")
# C06R02 and C07R51 are no reports: the menu lists them greyed.
missing=$(while read -r code style; do
    [ "$style" = Pending ] || grep -qx "$code" "$work/written" 2>/dev/null || echo "FAULT no file: gen $code"
done <"$work/codes")
faults=$(printf '%s\n%s\n' "$faults" "$missing" | sed '/^$/d')
echo "$(wc -l <"$work/jobs") runs"
if [ -n "$faults" ]; then
    echo "$faults"
    exit 1
fi
echo "no faults"
