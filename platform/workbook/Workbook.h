// Reading workbooks: the first worksheet of a .xls (BIFF in an OLE2 file,
// through FreeXL) or a .xlsx (Office Open XML, through libzip and a small
// reader of ours), picked by the file's content, never by its name. The
// sheet is read when the workbook opens, within limits; rows and columns count from 1.
#pragma once
#include <QDateTime>
#include <QString>

#include <atomic>
#include <functional>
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

// What a reading keeps and how much of it: a file past a limit is refused
// with the limit named, before it takes the memory or time it asks for.
struct ReadLimits
{
    // Cells right of this column are left out: not kept, not counted.
    int columns = 16384;
    // Cells holding a value kept, at most; also the most shared texts a file may list.
    qint64 cells = 2'000'000;
    // Rows a sheet may list (a worksheet has no more; a file repeating rows is refused).
    qint64 rows = 1'048'576;
    // Bytes of text kept (UTF-8), shared texts included.
    qint64 textBytes = 128LL * 1024 * 1024;
    // Bytes the parts of an .xlsx read inflate to, all of them together (as
    // the archive lists their sizes, claimed before any is read).
    qint64 inflatedBytes = 512LL * 1024 * 1024;
    // Rows of the sheet's table (ReadOptions::table): a longer one is refused
    // naming how many rows it has; rows past this are counted, never kept.
    qint64 tableRows = 1'048'576;
};

// A list under a heading, as a person reads one: its rows run from
// `firstRow` to the last before the first row without a value in columns 1
// to `keyColumns` (a text of blanks is no value), or to the sheet's end.
struct TableShape
{
    int firstRow = 0;  // 0: the sheet is read as no table
    int keyColumns = 1;
};

struct ReadOptions
{
    ReadLimits limits;
    TableShape table;
    // Told how far the reading has come, in thousandths, as it goes (on the
    // thread that reads).
    std::function<void(int permille)> progress;
    // Looked at as the reading goes: once true, it stops and is refused as
    // cancelled. May be set from another thread.
    const std::atomic<bool> *cancel = nullptr;
};

struct ReadError
{
    // For a person, in Spanish, as a clause that names the file and what is
    // wrong with it: «el archivo «libro.xlsx» está dañado (...)».
    QString message;
    // For the log, in English: the path and the native reason.
    QString detail;
    // The reading stopped because ReadOptions::cancel turned true.
    bool cancelled = false;
};

namespace detail {
class CellStore;
}

class Workbook
{
public:
    // Files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // Reads the first worksheet of the file; null and *error set when it cannot.
    static std::unique_ptr<Workbook> open(const QString &path, const ReadOptions &options, ReadError *error);
    // The same with the default limits; *error is the English detail
    // ("<path>: damaged archive (...)").
    static std::unique_ptr<Workbook> open(const QString &path, QString *error = nullptr);

    Workbook();
    ~Workbook();

    // The last row holding a value; 0 for an empty sheet.
    int lastRow() const;
    // The last column of `row` holding a value; 0 for a row without one.
    int lastColumn(int row) const;
    // How many cells hold a value (only those are kept).
    qint64 cellCount() const;
    // The rows of the table the reading was given (ReadOptions::table); 0
    // without one.
    qint64 tableRows() const;
    // The cell at (row, column), both from 1; empty where nothing is kept.
    Cell cell(int row, int column) const;
    // Its kind alone, without making its text or date.
    Cell::Kind kind(int row, int column) const;
    QString shownText(int row, int column) const { return cell(row, column).shownText(); }

private:
    std::unique_ptr<detail::CellStore> d;
};

namespace testing {
// Runs whenever a reading tells its progress (and once as it starts); a test
// makes a reading fail from the inside with a hook that throws. Null removes it.
void setReadHook(std::function<void()> hook);
} // namespace testing

namespace detail {
// A spreadsheet serial day number as a date and time (1900 or 1904 system).
QDateTime serialToDateTime(double serial, bool system1904);
} // namespace detail

} // namespace qv::workbook
