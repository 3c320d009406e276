// The spreadsheet import's rows read through from the workbook's cells, and
// the reading that refuses a workbook before the grid takes any of it.
#include "import/ImportSheet.h"

#include "import/ImportCommon.h"
#include "workbook/Workbook.h"

namespace QvSeguimiento {

namespace {

bool IsDateColumn(int column) { return column == 4 || column == 23 || column == 24; }

} // namespace

bool WorkbookDate(const qv::workbook::Workbook &book, int row, int column, QDateTime *out)
{
    // A local date and time costs a time-zone lookup: made only when asked for.
    if (book.kind(row, column) == qv::workbook::Cell::Kind::Date) {
        if (out)
            *out = book.cell(row, column).date;
        return true;
    }
    const QString text = book.shownText(row, column).trimmed();
    if (text.size() != 8) {
        if (out)
            *out = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        return true;
    }
    bool y = false, m = false, d = false;
    const QDate date(text.left(4).toInt(&y), text.mid(4, 2).toInt(&m), text.mid(6, 2).toInt(&d));
    if (!y || !m || !d || !date.isValid())
        return false;
    if (out)
        *out = QDateTime(date, QTime(0, 0));
    return true;
}

ImportSheet::ImportSheet(std::unique_ptr<qv::workbook::Workbook> book) : m_book(std::move(book))
{
    m_rows = int(m_book->tableRows());
    for (int c = 1; c <= kColumns; ++c)
        m_headings << m_book->shownText(1, c);
}

qv::workbook::ReadOptions ImportSheet::readOptions()
{
    qv::workbook::ReadOptions options;
    options.limits.columns = kColumns;
    // The heading and every row taken, all 31 columns filled; their text
    // within what the parts read may inflate to.
    options.limits.cells = qint64(kColumns) * (kMaxRows + 1);
    options.limits.textBytes = options.limits.inflatedBytes;
    options.limits.tableRows = kMaxRows;
    options.table.firstRow = 2;
    options.table.keyColumns = 4;
    return options;
}

ImportSheet::Reading ImportSheet::read(const QString &path, const std::function<void(int)> &progress,
                                       const std::atomic<bool> *cancel)
{
    qv::workbook::ReadOptions options = readOptions();
    options.progress = progress;
    options.cancel = cancel;
    Reading reading;
    qv::workbook::ReadError error;
    auto book = qv::workbook::Workbook::open(path, options, &error);
    if (!book) {
        reading.reason = error.message;
        reading.detail = error.detail;
        reading.cancelled = error.cancelled;
        return reading;
    }
    std::shared_ptr<ImportSheet> sheet(new ImportSheet(std::move(book)));
    // A date that cannot be read refuses the whole sheet, named where it is.
    for (int r = 0; r < sheet->m_rows; ++r) {
        for (int c : {4, 23, 24}) {
            if (WorkbookDate(*sheet->m_book, r + 2, c, nullptr))
                continue;
            const QString value = sheet->m_book->shownText(r + 2, c);
            reading.reason = Import::CellPlace(r + 2, c, sheet->m_headings.value(c - 1), value);
            reading.detail = QStringLiteral("%1: row %2, column %3: \"%4\" is no date").arg(path).arg(r + 2).arg(c).arg(value);
            return reading;
        }
    }
    reading.sheet = std::move(sheet);
    return reading;
}

QVariant ImportSheet::value(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 1 || column > kColumns)
        return {};
    if (IsDateColumn(column)) {
        QDateTime date;
        WorkbookDate(*m_book, row + 2, column, &date);
        return date;
    }
    return m_book->shownText(row + 2, column).trimmed();
}

} // namespace QvSeguimiento
