/*
 * Parses the demo's list in one pass from top to bottom. Filter lines fill a hash by name, and a
 * report line takes its filter's text from that hash, so a filter must stand above the reports
 * that use it. The first bad line ends the parse with an empty list. Since a text of comments
 * alone gives an empty list too, callers tell failure by *error, which is cleared only when the
 * whole text was read.
 */
#include "DemoReportList.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace qv::demo {

namespace {

const QStringList Formats = {QStringLiteral("pdf"), QStringLiteral("rtf"), QStringLiteral("htm"),
                             QStringLiteral("txt"), QStringLiteral("xls"), QStringLiteral("doc")};

// Splits off the first blank-separated word of `rest`, leaving the remainder
// without its leading blanks.
QString takeWord(QString *rest)
{
    // Only the ends are trimmed, so doubled blanks inside a filter's text survive. Once the words
    // run out, `rest` is empty and further calls return an empty word, which is how a missing
    // field reaches the checks of the parser.
    const QString text = rest->trimmed();
    const qsizetype blank = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString word = blank < 0 ? text : text.left(blank);
    *rest = blank < 0 ? QString() : text.mid(blank).trimmed();
    return word;
}

} // namespace

QString DemoReport::extension() const
{
    return format == QLatin1String("xls") ? QStringLiteral("xlsx") : format;
}

void PrintTo(const DemoReport &r, std::ostream *os)
{
    *os << (r.code + QLatin1Char(' ') + r.format + QLatin1Char(' ') + r.filterName).toStdString();
}

QString DemoReport::caseName() const
{
    const QString name = code == layout ? code : code + QLatin1Char('_') + layout;
    return name + QLatin1Char('_') + format;
}

QList<DemoReport> parseDemoReports(const QString &text, QString *error)
{
    QHash<QString, QString> filters;
    QList<DemoReport> reports;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QRegularExpression codeShape(QStringLiteral("^C\\d\\dR\\d\\d(=C\\d\\dR\\d\\d)?$"));
    for (int i = 0; i < lines.size(); ++i) {
        QString rest = lines.at(i);
        if (rest.trimmed().isEmpty() || rest.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // The line goes in by the two-argument arg(), which fills both places at once: a "%1" or
        // "%2" inside a filter's text is shown as it stands and not replaced.
        const auto fail = [&](const QString &why) {
            *error = QStringLiteral("line %1: %2: \"%3\"").arg(i + 1).arg(why, lines.at(i));
            return QList<DemoReport>();
        };
        const QString kind = takeWord(&rest);
        if (kind == QLatin1String("filter")) {
            const QString name = takeWord(&rest);
            if (name.isEmpty())
                return fail(QStringLiteral("a filter without a name"));
            if (filters.contains(name))
                return fail(QStringLiteral("the filter is named twice"));
            // The text may be empty ("filter all"). Such a filter still counts as named, which is
            // why a report line asks contains() and not whether the text is empty.
            filters.insert(name, rest);
        } else if (kind == QLatin1String("report")) {
            const QString code = takeWord(&rest);
            const QString format = takeWord(&rest);
            const QString filterName = takeWord(&rest);
            if (!codeShape.match(code).hasMatch())
                return fail(QStringLiteral("not a report code"));
            if (!Formats.contains(format))
                return fail(QStringLiteral("not one of the formats %1").arg(Formats.join(QLatin1Char(' '))));
            if (!filters.contains(filterName))
                return fail(QStringLiteral("no filter of that name above"));
            if (!rest.isEmpty())
                return fail(QStringLiteral("more than code, format and filter"));
            DemoReport r;
            // "C04R40=C04R39" gives code C04R40 and layout C04R39; without "=" both sections are
            // the whole word.
            r.code = code.section(QLatin1Char('='), 0, 0);
            r.layout = code.section(QLatin1Char('='), -1);
            r.format = format;
            r.filterName = filterName;
            r.filter = filters.value(filterName);
            r.line = i + 1;
            reports << r;
        } else {
            return fail(QStringLiteral("neither \"filter\" nor \"report\""));
        }
    }
    error->clear();
    return reports;
}

QString demoReportListPath() { return QStringLiteral(QUOVANT_SOURCE_DIR "/scripts/demo-reports.txt"); }

QList<DemoReport> demoReports(QString *error)
{
    QFile f(demoReportListPath());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1: %2").arg(f.fileName(), f.errorString());
        return {};
    }
    return parseDemoReports(QString::fromUtf8(f.readAll()), error);
}

} // namespace qv::demo
