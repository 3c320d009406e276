// `quovant sql [--app KEY] [--db PATH] "QUERY"`: one query of the suite's
// dialect through KDPoolConnection.KDProcedure, printed as tab-separated
// text with a header line; NULL stands for a database null.
#include "Commands.h"
#include "Modules.h"

#include "data/KDProcedure.h"

#include <QTextStream>
#include <algorithm>

namespace {

QString cellText(const qv::Variant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.type() == qv::Variant::Type::Date) {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (v.type() == qv::Variant::Type::Double)
        return QString::number(v.toDouble(), 'g', 15);
    // Tabs and line breaks inside a value would break the row apart; most
    // values hold none, and are printed as they are.
    QString text = v.toText();
    const auto breaksRow = [](QChar c) { return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    if (std::none_of(text.cbegin(), text.cend(), breaksRow))
        return text;
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return text;
}

} // namespace

int runSqlCommand(const QStringList &args)
{
    using namespace qv::host;
    QString app = ReportsApplication;
    QString query;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--app") && i + 1 < args.size()) {
            app = args[++i];
        } else if (args[i] == QLatin1String("--db") && i + 1 < args.size()) {
            qputenv("QUOVANT_DB", args[++i].toUtf8());
        } else if (query.isEmpty()) {
            query = args[i];
        } else {
            printMessage(QStringLiteral("sql: unexpected argument '%1'").arg(args[i]));
            return ExitUsage;
        }
    }
    if (query.trimmed().isEmpty()) {
        printMessage(QStringLiteral("sql: usage: quovant sql [--app KEY] [--db PATH] \"QUERY\""));
        return ExitUsage;
    }
    qv::data::KDProcedure proc;
    auto rs = proc.fetch(app, query, qv::Variant::null(), qv::data::KDProcedure::CommandText);
    if (!rs) {
        printMessage(QStringLiteral("sql: %1").arg(proc.errDescription()));
        return ExitFailed;
    }
    if (rs->fieldCount() == 0)
        return ExitOk; // a statement that returns no columns
    QTextStream out(stdout);
    QStringList header;
    for (int c = 0; c < rs->fieldCount(); ++c)
        header << rs->fieldName(c);
    out << header.join(QLatin1Char('\t')) << '\n';
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
        QStringList cells;
        for (int c = 0; c < rs->fieldCount(); ++c)
            cells << cellText(rs->value(c));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    out.flush();
    return ExitOk;
}
