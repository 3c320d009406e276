// The one writer of workbooks: a file of one or more worksheets, cells
// written by row and column from 0 as text, numbers or dates, with a few
// formats (bold, font, number format) and column widths. Failures are
// collected; close() saves and tells whether everything was written.
// A writer whose rows come in order keeps none of them in memory. A text's
// line ends are stored as line feeds.
#pragma once
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <exception>
#include <memory>

namespace qv::workbook {

struct CellFormat
{
    bool bold = false;
    QString fontName;      // "" keeps the workbook's own
    double fontSize = 0;   // 0 keeps the workbook's own
    QString numberFormat;  // for dates, e.g. "dd/mm/yyyy hh:mm:ss"
    bool wrap = false;     // text wraps inside the cell
    bool centred = false;  // centred both ways
};

class WorkbookWriter
{
public:
    // Longest text a cell holds.
    static constexpr int kMaxCellText = 32767;
    static constexpr qint64 kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;

    // How the rows of a sheet are written. In any order, the whole sheet is
    // kept until close(). In order, each row after the one before (cells of
    // a row in any order), a row goes to the file as the next one starts,
    // so the memory stays flat however many rows there are; its texts are
    // stored in their cells rather than in a table of shared texts, and a
    // write to an earlier row fails.
    enum class Rows { AnyOrder, InOrder };

    // Creates the file's workbook; isOpen() tells whether that worked.
    explicit WorkbookWriter(const QString &path, Rows rows = Rows::AnyOrder);
    // An unclosed workbook is closed (saved) here, unless an exception is
    // leaving the scope that made it: then it is dropped.
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    bool isOpen() const;
    // Adds a worksheet and makes it the one written to; "" for the default name.
    bool addSheet(const QString &name = {});
    // A format for the cells; -1 when none could be made. Format 0 means plain.
    int addFormat(const CellFormat &format);

    bool writeText(int row, int column, const QString &text, int format = 0);
    // The same for a text already in UTF-8, written as it is: no conversion
    // on the way. Bytes that are not UTF-8, and texts that may exceed a
    // cell, go the way of writeText.
    bool writeUtf8(int row, int column, QByteArrayView text, int format = 0);
    bool writeNumber(int row, int column, double value, int format = 0);
    bool writeDate(int row, int column, const QDateTime &value, int format = 0);
    // A date shown as the screens show it: dd/mm/yyyy when `day` (its time
    // left out), else dd/mm/yyyy hh:mm:ss. The two formats are the
    // workbook's own, made on first use.
    bool writeShownDate(int row, int column, const QDateTime &value, bool day);
    bool writeBoolean(int row, int column, bool value, int format = 0);
    bool writeBlank(int row, int column, int format = 0);
    void setColumnWidth(int first, int last, double width);

    // Saves the file; false when it could not be saved or anything before
    // failed. The file takes its name only once read back whole, every
    // cell written found in it; a failed save leaves no file (an earlier
    // one of the name stays as it was), and one the disk could not take
    // whole (full, even for a moment, or failing) is told to the person in
    // Spanish (here, or by the output file).
    bool close();
    // Drops the workbook unsaved: no file is written.
    void discard();
    // What failed first; "" when nothing did.
    QString error() const { return m_error; }

private:
    bool fail(const QString &what);
    // A cell the library took (`error` 0) is counted for the check at close.
    bool written(int row, int column, int error, qint64 textBytes = 0);
    bool writeString(int row, int column, const char *utf8, int format);
    // The file could not be written whole: the failure, and the person told
    // why in Spanish (`code` the system's error, 0 when unknown).
    bool notWhole(const QString &why, int code);
    // A sheet to write `row` in (the first made when there is none), and
    // the row allowed there.
    bool ready(int row);
    struct Book;
    std::unique_ptr<Book> m_book;
    QString m_path;
    QString m_error;
    int m_uncaught = std::uncaught_exceptions(); // those already in flight when made
};

} // namespace qv::workbook
