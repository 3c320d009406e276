// .xls (BIFF in an OLE2 compound file) through FreeXL. FreeXL reads past its
// own buffers on some damaged files, so the library is never run in the
// caller's process: readXls runs the small program qv-xls-reader (beside this
// library) on the file and reads its cells from the program's output; a
// reader that crashes or hangs is a damaged file, not a lost screen.
#include "workbook/Workbook.h"
#include "system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <freexl.h>

namespace qv::workbook::detail {
namespace {

QString freexlReason(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("file not found");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("not enough memory to read it");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("damaged: the file ends before its parts (FreeXL error %1)").arg(code);
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("an OLE2 file without a workbook in it");
    default:
        return QStringLiteral("damaged or not a workbook (FreeXL error %1)").arg(code);
    }
}

struct Handle
{
    const void *h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

QDateTime parseFreexlDate(const char *text, int type)
{
    const QString s = QString::fromUtf8(text);
    if (type == FREEXL_CELL_DATE)
        return QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (type == FREEXL_CELL_TIME)
        return QDateTime(QDate(1899, 12, 30), QTime::fromString(s, QStringLiteral("hh:mm:ss")));
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

QString readXlsHere(const QString &path, Workbook &book)
{
    Handle file;
    int rc = freexl_open(path.toLocal8Bit().constData(), &file.h);
    if (rc != FREEXL_OK) {
        file.h = nullptr;
        return freexlReason(rc);
    }
    unsigned int password = 0;
    if (freexl_get_info(file.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        return QStringLiteral("the workbook is protected by a password");
    unsigned int sheets = 0;
    if (freexl_get_info(file.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        return QStringLiteral("no worksheet");
    if ((rc = freexl_select_active_worksheet(file.h, 0)) != FREEXL_OK)
        return freexlReason(rc);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_worksheet_dimensions(file.h, &rows, &columns)) != FREEXL_OK)
        return freexlReason(rc);
    if (rows > unsigned(Workbook::kMaxRows) || columns > Workbook::kMaxColumns)
        return QStringLiteral("%1 rows by %2 columns, beyond a worksheet's size").arg(rows).arg(columns);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if ((rc = freexl_get_cell_value(file.h, r, c, &value)) != FREEXL_OK)
                return QStringLiteral("cell at row %1, column %2: %3").arg(r + 1).arg(c + 1).arg(freexlReason(rc));
            Cell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.kind = Cell::Kind::Number;
                cell.number = value.value.int_value;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.kind = Cell::Kind::Number;
                cell.number = value.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell.text = QString::fromUtf8(value.value.text_value);
                if (!cell.text.isEmpty())
                    cell.kind = Cell::Kind::Text;
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.date = parseFreexlDate(value.value.text_value, value.type);
                if (!cell.date.isValid())
                    return QStringLiteral("cell at row %1, column %2: a date that does not read (%3)")
                        .arg(r + 1).arg(c + 1).arg(QString::fromUtf8(value.value.text_value));
                cell.kind = Cell::Kind::Date;
                break;
            default:
                break;
            }
            book.setCell(int(r) + 1, int(c) + 1, std::move(cell));
        }
    }
    return {};
}

namespace {

QString escaped(QString text)
{
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return text;
}

QString unescaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar n = text.at(++i);
        out += n == QLatin1Char('t') ? QChar(u'\t') : n == QLatin1Char('n') ? QChar(u'\n') : n == QLatin1Char('r') ? QChar(u'\r') : n;
    }
    return out;
}

QString readerProgram()
{
    const QString chosen = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUOVANT_XLS_READER"));
    if (!chosen.isEmpty())
        return chosen;
    return QDir(qv::sys::moduleFolder(reinterpret_cast<const void *>(&readXls))).filePath(QStringLiteral("qv-xls-reader"));
}

} // namespace

QByteArray xlsCells(const QString &path)
{
    Workbook book;
    const QString reason = readXlsHere(path, book);
    if (!reason.isEmpty())
        return "ERR\t" + escaped(reason).toUtf8() + '\n';
    QByteArray out = "OK\n";
    for (int r = 1; r <= book.lastRow(); ++r) {
        for (int c = 1; c <= book.lastColumn(r); ++c) {
            const Cell cell = book.cell(r, c);
            if (cell.isEmpty())
                continue;
            QString value;
            char kind = 't';
            switch (cell.kind) {
            case Cell::Kind::Number:
                kind = 'n';
                value = QString::number(cell.number, 'g', 17);
                break;
            case Cell::Kind::Date:
                kind = 'd';
                value = cell.date.toString(Qt::ISODateWithMs);
                break;
            default:
                value = escaped(cell.text);
                break;
            }
            out += QByteArray::number(r) + '\t' + QByteArray::number(c) + '\t' + kind + '\t' + value.toUtf8() + '\n';
        }
    }
    return out;
}

QString readXls(const QString &path, Workbook &book)
{
    const QString program = readerProgram();
    if (!QFileInfo(program).isExecutable())
        return QStringLiteral("the .xls reader %1 is missing").arg(program);
    QProcess reader;
    reader.setProgram(program);
    reader.setArguments({path});
    reader.start();
    if (!reader.waitForStarted(10000))
        return QStringLiteral("the .xls reader did not start (%1)").arg(reader.errorString());
    QByteArray output;
    // Bounded: a reader stuck on a damaged file is stopped.
    for (int waited = 0; reader.state() != QProcess::NotRunning; waited += 100) {
        if (waited > 120000) {
            reader.kill();
            reader.waitForFinished(5000);
            return QStringLiteral("damaged: the .xls reader did not finish reading it");
        }
        reader.waitForFinished(100);
        output += reader.readAllStandardOutput();
    }
    output += reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("damaged: the .xls reader stopped on it");
    const QList<QByteArray> lines = output.split('\n');
    if (lines.isEmpty() || (lines.first() != "OK" && !lines.first().startsWith("ERR\t")))
        return QStringLiteral("damaged: the .xls reader gave no answer (exit %1)").arg(reader.exitCode());
    if (lines.first().startsWith("ERR\t"))
        return unescaped(QString::fromUtf8(lines.first().mid(4)));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        const QList<QByteArray> f = lines.at(i).split('\t');
        if (f.size() != 4 || f.at(2).size() != 1)
            return QStringLiteral("damaged: the .xls reader's answer does not read");
        Cell cell;
        const QString value = QString::fromUtf8(f.at(3));
        switch (f.at(2).at(0)) {
        case 'n':
            cell.kind = Cell::Kind::Number;
            cell.number = value.toDouble();
            break;
        case 'd':
            cell.kind = Cell::Kind::Date;
            cell.date = QDateTime::fromString(value, Qt::ISODateWithMs);
            break;
        default:
            cell.kind = Cell::Kind::Text;
            cell.text = unescaped(value);
            break;
        }
        book.setCell(f.at(0).toInt(), f.at(1).toInt(), std::move(cell));
    }
    return {};
}

} // namespace qv::workbook::detail
