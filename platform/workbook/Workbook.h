// Reading workbooks: the first worksheet of a .xls (BIFF in an OLE2 file,
// through FreeXL) or a .xlsx (Office Open XML, through libzip and a small
// reader of ours), picked by the file's content, never by its name. The
// whole sheet is read when the workbook opens; rows and columns count from 1.
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

namespace qv::workbook {

struct Cell
{
    enum class Kind { Empty, Text, Number, Date };
    Kind kind = Kind::Empty;
    QString text;       // Text
    double number = 0;  // Number
    QDateTime date;     // Date (time of day kept)

    bool isEmpty() const { return kind == Kind::Empty; }
    // What a user sees in the cell, in a plain form: a whole number without
    // decimals (20091231 gives "20091231"), a date as yyyy-MM-dd (with the
    // time when it has one).
    QString shownText() const;
};

class Workbook
{
public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;
    // Largest part of an Office Open XML archive read, once inflated.
    static constexpr qint64 kMaxPartSize = 512LL * 1024 * 1024;
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // Reads the first worksheet of the file; null and *error set (the file
    // and the reason) when it cannot.
    static std::unique_ptr<Workbook> open(const QString &path, QString *error = nullptr);

    // The last row holding a value; 0 for an empty sheet.
    int lastRow() const { return int(m_rows.size()); }
    // The cell at (row, column), both from 1; empty outside the used range.
    Cell cell(int row, int column) const;
    QString shownText(int row, int column) const { return cell(row, column).shownText(); }

    // Used by the format readers: sets a cell, growing the sheet.
    void setCell(int row, int column, Cell value);
    // Drops trailing rows without a value.
    void trim();

private:
    QList<QList<Cell>> m_rows;
};

namespace detail {
// The format readers; each fills the book or returns the reason it could not.
QString readXls(const QString &path, Workbook &book);
QString readXlsx(const QString &path, Workbook &book);
// A spreadsheet serial day number as a date and time (1900 or 1904 system).
QDateTime serialToDateTime(double serial, bool system1904);
} // namespace detail

} // namespace qv::workbook
