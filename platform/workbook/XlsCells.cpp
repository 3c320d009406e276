// What qv-xls-reader runs: the first worksheet of a .xls read with FreeXL
// and written out as the answer of XlsAnswer_p.h, cell by cell as it is
// read, so the program's memory is FreeXL's own.
#include "workbook/XlsAnswer_p.h"

#include <QDateTime>
#include <QFile>

#include <freexl.h>

namespace qv::workbook::detail {
namespace {

// Runs in the reader process and turns a .xls into lines of text on a stream. writeXlsAnswer opens
// the file with FreeXL, checks password, sheet count and size, writes the OK line, then the cells
// row by row and at last END. A refusal, before or after OK, takes the place of the next line and
// ends the answer. Writer sends the lines and remembers a failed write, and Handle closes the file
// on every way out.
Failure freexlFailure(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return {QStringLiteral("no existe"), QStringLiteral("file not found")};
    case FREEXL_INSUFFICIENT_MEMORY:
        return {QStringLiteral("no se puede leer: no hay memoria suficiente"), QStringLiteral("not enough memory to read it")};
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return damaged(QStringLiteral("damaged: the file ends before its parts (FreeXL error %1)").arg(code),
                       QStringLiteral("termina antes que sus partes"));
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return {QStringLiteral("no es un libro de Excel"), QStringLiteral("an OLE2 file without a workbook in it")};
    default:
        return damaged(QStringLiteral("damaged or not a workbook (FreeXL error %1)").arg(code));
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

// FreeXL gives dates as text in three shapes, told apart by the cell type. A time has no day, so
// it is put on 1899-12-30, day 0 of Excel's serial dates: 06:30:00 becomes 1899-12-30 06:30.
QDateTime parseFreexlDate(const char *text, int type)
{
    const QString s = QString::fromUtf8(text);
    if (type == FREEXL_CELL_DATE)
        return QDateTime(QDate::fromString(s, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (type == FREEXL_CELL_TIME)
        return QDateTime(QDate(1899, 12, 30), QTime::fromString(s, QStringLiteral("hh:mm:ss")));
    return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Keeps a text on one line and in one field, since tab and line feed separate the answer's fields
// and lines. The backslash is doubled so that a text holding a backslash and an n is not read back
// as a line feed; unescape in XlsReader.cpp reverses this.
QByteArray escaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

class Writer
{
public:
    explicit Writer(std::FILE *out) : m_out(out) {}
    bool put(const QByteArray &line)
    {
        // Once m_ok is false the short circuit keeps later lines from being written, so the answer
        // does not go on after a gap.
        m_ok = m_ok && std::fwrite(line.constData(), 1, size_t(line.size()), m_out) == size_t(line.size())
            && std::fputc('\n', m_out) != EOF;
        return m_ok;
    }
    bool refuse(const Failure &f) { return put("ERR\t" + escaped(f.es.toUtf8()) + '\t' + escaped(f.en.toUtf8())); }
    bool good() const { return m_ok; }
    // Flushes, because a full disk may show only when the buffered bytes go out; good() is the
    // cheap test used between cells.
    bool ok() const { return m_ok && std::fflush(m_out) == 0; }

private:
    std::FILE *m_out;
    bool m_ok = true;
};

} // namespace

// Returns true for a refusal that was written in full: the refusal is itself an answer, and false
// is kept for a stream that failed.
bool writeXlsAnswer(const QString &path, std::FILE *out)
{
    Writer writer(out);
    Handle file;
    int rc = freexl_open(QFile::encodeName(path).constData(), &file.h);
    if (rc != FREEXL_OK) {
        // Nothing was opened, so the destructor of Handle must find null and leave freexl_close
        // alone.
        file.h = nullptr;
        writer.refuse(freexlFailure(rc));
        return writer.ok();
    }
    unsigned int password = 0;
    if (freexl_get_info(file.h, FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED) {
        writer.refuse({QStringLiteral("está protegido con contraseña"), QStringLiteral("the workbook is protected by a password")});
        return writer.ok();
    }
    unsigned int sheets = 0;
    if (freexl_get_info(file.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        writer.refuse({QStringLiteral("no tiene ninguna hoja"), QStringLiteral("no worksheet")});
        return writer.ok();
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // The dimensions are those of the selected sheet, so the selection comes first; rc keeps the
    // code of whichever call failed.
    if ((rc = freexl_select_active_worksheet(file.h, 0)) != FREEXL_OK || (rc = freexl_worksheet_dimensions(file.h, &rows, &columns)) != FREEXL_OK) {
        writer.refuse(freexlFailure(rc));
        return writer.ok();
    }
    // XlsAnswer::line refuses an OK line past the same limits, but just as an unreadable answer;
    // refusing here gives the real reason.
    if (rows > unsigned(Workbook::kMaxRows) || columns > Workbook::kMaxColumns) {
        writer.refuse(damaged(QStringLiteral("%1 rows by %2 columns, beyond a worksheet's size").arg(rows).arg(columns),
                              QStringLiteral("dice tener %1 filas por %2 columnas, más que una hoja").arg(rows).arg(columns)));
        return writer.ok();
    }
    if (!writer.put("OK\t" + QByteArray::number(rows) + '\t' + QByteArray::number(columns)))
        return false;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if ((rc = freexl_get_cell_value(file.h, r, c, &value)) != FREEXL_OK) {
                writer.refuse(damaged(QStringLiteral("cell at row %1, column %2: FreeXL error %3").arg(r + 1).arg(c + 1).arg(rc),
                                      QStringLiteral("la celda de la fila %1, columna %2 no se lee").arg(r + 1).arg(c + 1)));
                return writer.ok();
            }
            // FreeXL counts from 0 and the answer from 1: r = 0 and c = 2 start the line with 1,
            // tab, 3, tab.
            const QByteArray at = QByteArray::number(r + 1) + '\t' + QByteArray::number(c + 1) + '\t';
            switch (value.type) {
            case FREEXL_CELL_INT:
                writer.put(at + "n\t" + QByteArray::number(value.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                // 17 significant digits bring a double back to the same value when it is read.
                writer.put(at + "n\t" + QByteArray::number(value.value.double_value, 'g', 17));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                // A missing or empty text leaves no line, as an empty cell does.
                if (value.value.text_value && *value.value.text_value)
                    writer.put(at + "t\t" + escaped(value.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME: {
                const QDateTime date = parseFreexlDate(value.value.text_value, value.type);
                if (!date.isValid()) {
                    writer.refuse(damaged(QStringLiteral("cell at row %1, column %2: a date that does not read (%3)")
                                              .arg(r + 1).arg(c + 1).arg(QString::fromUtf8(value.value.text_value)),
                                          QStringLiteral("la fecha de la fila %1, columna %2 no se lee").arg(r + 1).arg(c + 1)));
                    return writer.ok();
                }
                writer.put(at + "d\t" + date.toString(Qt::ISODateWithMs).toLatin1());
                break;
            }
            default:
                break;
            }
            if (!writer.good())
                return false;
        }
    }
    // Written after the last cell, for its absence is how XlsAnswer::finish knows an answer that
    // was cut off.
    writer.put("END");
    return writer.ok();
}

} // namespace qv::workbook::detail
