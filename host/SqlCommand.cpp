// `quovant sql [--app KEY] [--db PATH] "QUERY"`: one query of the suite's
// dialect through KDPoolConnection.KDProcedure, printed as tab-separated
// text with a header line; NULL stands for a database null. Rows are
// written as SQLite steps them, so a long result takes no memory.
#include "Commands.h"
#include "Modules.h"

#include "data/KDProcedure.h"
#include "data/SqlDate.h"

#include <charconv>
#include <cstdio>

namespace {

// Writes each row as it comes, in pieces of about 64 KB. A query that fails
// before its output fills a piece prints nothing of it.
class RowPrinter : public qv::data::RowReader
{
public:
    // One buffer for the whole run: freed and grown again for each piece,
    // it cost the heap's top a trim and a refill every time.
    RowPrinter() { m_out.reserve(2 * kPiece); }
    void begin(const QList<qv::data::RecordsetColumn> &columns) override
    {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (c > 0)
                m_out += '\t';
            m_out += columns[c].name.toUtf8();
        }
        m_out += '\n';
    }
    void null(int column) override { cell(column, "NULL"); }
    void integer(int column, qint64 value) override
    {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        cell(column, QByteArrayView(digits, end - digits));
    }
    void real(int column, double value) override { cell(column, QByteArray::number(value, 'g', 15)); }
    void text(int column, const char *utf8, int bytes) override
    {
        QByteArrayView text(utf8, bytes);
        // Bytes that are no UTF-8 print as the replacement character, as a
        // text read into a record set would.
        QByteArray valid;
        if (!text.isValidUtf8()) {
            valid = QString::fromUtf8(text).toUtf8();
            text = valid;
        }
        if (column > 0)
            m_out += '\t';
        // Tabs and line breaks inside a value would break the row apart: a
        // tab becomes a blank, a line break (CR LF, LF or CR) "\n".
        qsizetype from = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c != '\t' && c != '\n' && c != '\r')
                continue;
            m_out += text.sliced(from, i - from);
            if (c == '\t')
                m_out += ' ';
            else if (c == '\n' || i + 1 == text.size() || text[i + 1] != '\n')
                m_out += "\\n";
            from = i + 1;
        }
        m_out += text.sliced(from);
    }
    void date(int column, const qv::data::DateParts &d) override
    {
        char stamp[40];
        const int n = d.hour == 0 && d.minute == 0 && d.second == 0
            ? std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d", d.year, d.month, d.day)
            : std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                            d.minute, d.second);
        cell(column, QByteArrayView(stamp, n));
    }
    void endRow() override
    {
        m_out += '\n';
        if (m_out.size() >= kPiece)
            flush();
    }

    void flush()
    {
        std::fwrite(m_out.constData(), 1, size_t(m_out.size()), stdout);
        m_out.resize(0);
        std::fflush(stdout);
    }

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    void cell(int column, QByteArrayView value)
    {
        if (column > 0)
            m_out += '\t';
        m_out += value;
    }

    QByteArray m_out;
};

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
    RowPrinter printer;
    if (!proc.read(app, query, printer)) {
        printMessage(QStringLiteral("sql: %1").arg(proc.errDescription()));
        return ExitFailed;
    }
    printer.flush();
    return ExitOk;
}
