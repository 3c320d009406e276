// Parsing of the report command line. Values are taken as `--name value` or
// `--name=value`; a repeated option keeps its last value.
#include "ReportOptions.h"

#include "Modules.h"

#include <QHash>

namespace qv::host {
namespace {

// ExportFormat and Preview for each --format word; print is format 1 without preview.
struct Format
{
    int exportFormat;
    // Empty means that Preview is not written at all, which differs from false: "print" writes
    // Preview as false, "pdf" leaves it out.
    std::optional<bool> preview;
};

// Keys are lower case because the parser looks up the lower-cased word, so "PDF" and "pdf" give
// the same format. A key with a capital would never be found.
const QHash<QString, Format> &formats()
{
    static const QHash<QString, Format> f{
        {QStringLiteral("txt"), {0, {}}},     {QStringLiteral("preview"), {1, true}},
        {QStringLiteral("print"), {1, false}}, {QStringLiteral("pdf"), {2, {}}},
        {QStringLiteral("rtf"), {3, {}}},     {QStringLiteral("xls"), {4, {}}},
        {QStringLiteral("doc"), {5, {}}},     {QStringLiteral("htm"), {6, {}}},
    };
    return f;
}

// The numbers agree with the Papers table of the request dialog: a4 is 9 in both places. A change
// to one has to be made in the other, or the same paper prints differently from the window and
// from the command line.
const QHash<QString, int> &paperSizes()
{
    static const QHash<QString, int> p{{QStringLiteral("letter"), 1}, {QStringLiteral("legal"), 5},
                                       {QStringLiteral("a3"), 8},     {QStringLiteral("a4"), 9}};
    return p;
}

const QHash<QString, int> &orientations()
{
    static const QHash<QString, int> o{{QStringLiteral("portrait"), 1}, {QStringLiteral("landscape"), 2}};
    return o;
}

// QHash hands out its keys in no fixed order, so the words are sorted to keep the error text
// stable. The orientations read "landscape|portrait".
QString choices(const QStringList &words)
{
    QStringList sorted = words;
    sorted.sort();
    return sorted.join(QLatin1Char('|'));
}

} // namespace

// Each name here has its own branch in parseReportArguments. A name added here alone would be
// accepted and its value dropped; a branch added there alone would never be reached, since the
// name is refused first as unknown. --yes is absent because it takes no value.
const QStringList &reportValuedOptions()
{
    static const QStringList valued{QStringLiteral("--filter"), QStringLiteral("--format"),
                                    QStringLiteral("--out"),    QStringLiteral("--file"),
                                    QStringLiteral("--paper"),  QStringLiteral("--orientation"),
                                    QStringLiteral("--parameter"), QStringLiteral("--db"),
                                    QStringLiteral("--audit"),  QStringLiteral("--date"),
                                    QStringLiteral("--entity"), QStringLiteral("--from"),
                                    QStringLiteral("--to"),     QStringLiteral("--plan"),
                                    QStringLiteral("--year"),   QStringLiteral("--risk"),
                                    QStringLiteral("--state"),  QStringLiteral("--model")};
    return valued;
}

// Works on a local copy and assigns *options only at the end, so a failed call leaves the caller's
// options as they were. `error` is written on every fault and must point to a string.
bool parseReportArguments(const QStringList &args, ReportOptions *options, QString *error)
{
    ReportOptions o;
    const auto fail = [error](const QString &why) {
        *error = why;
        return false;
    };
    const QStringList &valued = reportValuedOptions();
    bool haveCode = false;
    for (int i = 0; i < args.size(); ++i) {
        QString name = args.at(i);
        std::optional<QString> value;
        // Only a double dash marks an option; any other word, one with a single dash included, is
        // taken as the report code.
        if (!name.startsWith(QLatin1String("--"))) {
            if (haveCode)
                return fail(QStringLiteral("unexpected argument '%1' (one report code only)").arg(name));
            o.code = name;
            haveCode = true;
            continue;
        }
        // Splits at the first "=" only, so a condition keeps its own equals signs: --filter=PlanId
        // = '1' gives the name --filter and the value "PlanId = '1'".
        if (const int eq = name.indexOf(QLatin1Char('=')); eq > 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        }
        if (name == QLatin1String("--yes")) {
            // "--yes=" is refused too: the value is then present, though empty.
            if (value)
                return fail(QStringLiteral("--yes takes no value"));
            o.answerYes = true;
            continue;
        }
        if (!valued.contains(name))
            return fail(QStringLiteral("unknown option '%1'").arg(name));
        if (!value) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(name));
            // Steps over the value so that the loop does not read it again as a code or an option.
            // The next word is taken whatever it looks like, even when it starts with two dashes.
            value = args.at(++i);
        }
        const QString v = *value;
        // The lower-cased word serves the lookups only; free values and error messages use the
        // text as typed.
        const QString word = v.toLower();
        if (name == QLatin1String("--filter")) {
            // An empty value is accepted here and still counts as given: ReportFilter is then
            // written as an empty text.
            o.filter = v;
        } else if (name == QLatin1String("--format")) {
            if (!formats().contains(word))
                return fail(QStringLiteral("--format must be one of %1, not '%2'")
                                .arg(choices(formats().keys()), v));
            // Both settings are replaced together, so a later --format leaves nothing of an
            // earlier one. After "--format preview --format pdf" the format is 2 and the preview
            // is empty again, not true.
            o.exportFormat = formats().value(word).exportFormat;
            o.preview = formats().value(word).preview;
        } else if (name == QLatin1String("--out")) {
            if (v.isEmpty())
                return fail(QStringLiteral("--out needs a folder"));
            o.outFolder = v;
        } else if (name == QLatin1String("--file")) {
            if (v.isEmpty())
                return fail(QStringLiteral("--file needs a path"));
            o.fileSource = v;
        } else if (name == QLatin1String("--paper")) {
            if (!paperSizes().contains(word))
                return fail(QStringLiteral("--paper must be one of %1, not '%2'")
                                .arg(choices(paperSizes().keys()), v));
            o.paperSize = paperSizes().value(word);
        } else if (name == QLatin1String("--orientation")) {
            if (!orientations().contains(word))
                return fail(QStringLiteral("--orientation must be one of %1, not '%2'")
                                .arg(choices(orientations().keys()), v));
            o.paperOrientation = orientations().value(word);
        } else if (name == QLatin1String("--parameter")) {
            // Picks the selection field that belongs to the option. Any other name gives a null
            // pointer, which fails the condition and passes control to the date and database
            // branches below.
            o.parameter = v;
        } else if (QString *field = name == QLatin1String("--audit")    ? &o.selection.auditId
                                    : name == QLatin1String("--entity") ? &o.selection.entityId
                                    : name == QLatin1String("--plan")   ? &o.selection.planId
                                    : name == QLatin1String("--year")   ? &o.selection.yearId
                                    : name == QLatin1String("--risk")   ? &o.selection.riskId
                                    : name == QLatin1String("--state")  ? &o.selection.stateId
                                    : name == QLatin1String("--model")  ? &o.selection.modelId
                                                                        : nullptr) {
            // The filter builders read an empty id as "not chosen", so an empty value would
            // silently widen the report instead of narrowing it.
            if (v.isEmpty())
                return fail(QStringLiteral("%1 needs a value").arg(name));
            *field = v;
            o.selectionGiven = true;
        } else if (name == QLatin1String("--date") || name == QLatin1String("--from") || name == QLatin1String("--to")) {
            // The date has to exist as well as have the right form: 2010-02-30 comes back invalid
            // and is refused.
            const QDate d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                return fail(QStringLiteral("%1 must be a date written yyyy-mm-dd, not '%2'").arg(name, v));
            (name == QLatin1String("--date") ? o.selection.date
             : name == QLatin1String("--from") ? o.selection.from
                                               : o.selection.to) = d;
            o.selectionGiven = true;
        } else if (name == QLatin1String("--db")) {
            if (v.isEmpty())
                return fail(QStringLiteral("--db needs a database file"));
            o.database = v;
        }
    }
    // An empty argument counts as the code word but leaves the code empty, hence both tests.
    if (!haveCode || o.code.isEmpty())
        return fail(QStringLiteral("a report code is needed, e.g. %1").arg(reportCodes().value(2)));
    // The filter is built after the loop because the code and the choices may come in any order on
    // the command line.
    if (o.selectionGiven) {
        // Tests whether --filter was given, not whether it holds text, so an empty one clashes
        // with the choices as well.
        if (o.filter)
            return fail(QStringLiteral("--filter cannot be combined with the choices --audit, --date, --entity, "
                                       "--from, --to, --plan, --year, --risk, --state and --model"));
        const std::optional<QString> built = buildReportFilter(o.code, o.selection);
        if (!built)
            return fail(QStringLiteral("%1 has no request form yet; give its condition with --filter").arg(o.code));
        // The built text may be empty, as for a whole follow-up report without an entity. It is
        // stored all the same, so ReportFilter is written and the report selects everything.
        o.filter = *built;
    }
    *options = o;
    return true;
}

// The folder, the database and the --yes answer are not properties of the entry object and are
// left out here.
QList<std::pair<QString, Variant>> reportProperties(const ReportOptions &o)
{
    QList<std::pair<QString, Variant>> props{
        {QStringLiteral("ApplicationName"), ReportsApplication},
        {QStringLiteral("ObjectName"), o.code},
    };
    // These tests ask whether a setting was given, not what it holds. With "--format print"
    // Preview is written as false, and with "--format txt" ExportFormat is written as 0; testing
    // the values instead would lose both.
    if (o.preview)
        props.append({QStringLiteral("Preview"), *o.preview});
    if (o.exportFormat)
        props.append({QStringLiteral("ExportFormat"), *o.exportFormat});
    if (o.paperSize)
        props.append({QStringLiteral("PaperSize"), *o.paperSize});
    if (o.paperOrientation)
        props.append({QStringLiteral("PaperOrientation"), *o.paperOrientation});
    if (o.fileSource)
        props.append({QStringLiteral("FileSource"), *o.fileSource});
    if (o.parameter)
        props.append({QStringLiteral("ReportParameter"), *o.parameter});
    if (o.filter)
        props.append({QStringLiteral("ReportFilter"), *o.filter});
    return props;
}

} // namespace qv::host
