// The host's "sql" command: a query through KDPoolConnection.KDProcedure,
// printed as tab-separated text.
#include "SqlCommand.h"

#include "data/KDProcedure.h"

#include <QTextStream>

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
    // Tabs and line breaks inside a value would break the row apart.
    QString text = v.toText();
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    return text;
}

} // namespace

int runSqlCommand(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString app = QStringLiteral("Quovant");
    QString query;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--app") && i + 1 < args.size()) {
            app = args[++i];
        } else if (args[i] == QLatin1String("--db") && i + 1 < args.size()) {
            qputenv("QUOVANT_DB", args[++i].toUtf8());
        } else if (query.isEmpty()) {
            query = args[i];
        } else {
            err << "quovant sql: unexpected argument \"" << args[i] << "\"" << Qt::endl;
            return 2;
        }
    }
    if (query.trimmed().isEmpty()) {
        err << "usage: quovant sql [--app KEY] [--db PATH] \"QUERY\"" << Qt::endl;
        return 2;
    }
    qv::data::KDProcedure proc;
    auto rs = proc.fetch(app, query, qv::Variant::null(), qv::data::KDProcedure::CommandText);
    if (!rs) {
        err << proc.errDescription() << Qt::endl;
        return 1;
    }
    if (rs->fieldCount() == 0)
        return 0; // a statement that returns no columns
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
    return 0;
}
