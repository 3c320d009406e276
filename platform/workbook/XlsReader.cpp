// .xls (BIFF in an OLE2 compound file) through FreeXL.
#include "workbook/Workbook.h"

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

QString readXls(const QString &path, Workbook &book)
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

} // namespace qv::workbook::detail
