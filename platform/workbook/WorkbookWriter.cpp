#include "workbook/WorkbookWriter.h"
#include "workbook/WrittenCheck_p.h"

#include "system/Clock.h"
#include "system/LineEnds.h"
#include "system/OutputFile.h"
#include "system/UserNotice.h"
#include "system/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace qv::workbook {

namespace {

using detail::SheetTally;

// What each sheet was handed, for the check of the file at close: cells as
// the library keeps them (a cell written again counts once, with its last
// text). Rows in order are counted as each ends; rows in any order keep a
// key per cell until close, beside the library's far larger own.
class CellTally
{
public:
    explicit CellTally(bool inOrder) : m_inOrder(inOrder) {}

    void startSheet()
    {
        endSheet();
        m_sheets.emplace_back();
    }

    void cell(int row, int column, qint64 textBytes)
    {
        if (!m_inOrder) {
            m_cells.push_back({(quint64(row) << 32) | quint32(column), textBytes});
            return;
        }
        if (row != m_row) {
            endRow();
            m_row = row;
        }
        if (m_rowText.empty())
            m_rowText.assign(size_t(WorkbookWriter::kMaxColumns), -1);
        qint64 &text = m_rowText[size_t(column)];
        if (text < 0)
            m_rowColumns.push_back(column);
        text = textBytes;
    }

    std::vector<SheetTally> finish()
    {
        endSheet();
        return m_sheets;
    }

private:
    void endRow()
    {
        if (m_rowColumns.empty())
            return;
        SheetTally &sheet = m_sheets.back();
        ++sheet.rows;
        for (const int c : m_rowColumns) {
            ++sheet.cells;
            sheet.textBytes += m_rowText[size_t(c)];
            m_rowText[size_t(c)] = -1;
        }
        m_rowColumns.clear();
    }

    void endSheet()
    {
        if (m_sheets.empty())
            return;
        endRow();
        m_row = -1;
        if (m_cells.empty())
            return;
        // The last write of a cell is the one kept.
        std::stable_sort(m_cells.begin(), m_cells.end(), [](const Cell &a, const Cell &b) { return a.key < b.key; });
        SheetTally &sheet = m_sheets.back();
        for (size_t i = 0; i < m_cells.size(); ++i) {
            if (i + 1 < m_cells.size() && m_cells[i + 1].key == m_cells[i].key)
                continue;
            if (sheet.cells == 0 || (m_cells[i].key >> 32) != m_lastRow)
                ++sheet.rows;
            m_lastRow = m_cells[i].key >> 32;
            ++sheet.cells;
            sheet.textBytes += m_cells[i].textBytes;
        }
        m_cells.clear();
        m_cells.shrink_to_fit();
    }

    struct Cell
    {
        quint64 key; // row, column
        qint64 textBytes;
    };
    bool m_inOrder;
    std::vector<SheetTally> m_sheets;
    int m_row = -1;
    std::vector<qint64> m_rowText; // by column, -1 for none
    std::vector<int> m_rowColumns;
    std::vector<Cell> m_cells;
    quint64 m_lastRow = 0;
};

} // namespace

struct WorkbookWriter::Book
{
    explicit Book(const QString &path) : out(path) {}
    // The library writes the temporary file by name; only a whole workbook
    // is renamed onto the target.
    qv::sys::OutputFile out;
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    std::vector<lxw_format *> formats{nullptr};
    std::string text; // a UTF-8 cell with its terminating zero
    int day = 0, moment = 0; // writeShownDate's formats, 0 until made
    bool inOrder = false;
    int lastRow = 0; // the latest row written in the current sheet
    QByteArray workFolder; // the library's working files, while the workbook is open
    CellTally tally{false};
    // The system's error of a write of the library's that failed on the
    // disk, for the cause told when the file is found not whole.
    int diskError = 0;
    void noteDiskError(int code)
    {
        if (code == ENOSPC || code == EDQUOT || code == EIO)
            diskError = code;
    }
};

WorkbookWriter::WorkbookWriter(const QString &path, Rows rows) : m_book(std::make_unique<Book>(path)), m_path(path)
{
    if (!m_book->out.open()) {
        m_error = QStringLiteral("cannot create the workbook \"%1\": %2").arg(path, m_book->out.errorString());
        return;
    }
    m_book->inOrder = rows == Rows::InOrder;
    m_book->tally = CellTally(m_book->inOrder);
    const QByteArray file = QFile::encodeName(m_book->out.temporaryName());
    // The library's working files (a sheet's rows, the parts before they
    // are zipped) go beside the output, on the disk that is to hold the
    // workbook, not in a /tmp that may live in memory.
    m_book->workFolder = QFile::encodeName(QFileInfo(m_book->out.temporaryName()).absolutePath());
    lxw_workbook_options options = {};
    options.constant_memory = m_book->inOrder ? LXW_TRUE : LXW_FALSE;
    options.tmpdir = m_book->workFolder.data();
    m_book->book = workbook_new_opt(file.constData(), &options);
    if (!m_book->book) {
        m_error = QStringLiteral("cannot create the workbook \"%1\"").arg(path);
        return;
    }
    // The creation time stored in the file is the suite's clock, so a fixed
    // clock (QUOVANT_NOW) writes the same bytes on every run.
    lxw_doc_properties properties = {};
    properties.created = time_t(qv::sys::now().toSecsSinceEpoch());
    workbook_set_properties(m_book->book, &properties);
}

WorkbookWriter::~WorkbookWriter()
{
    // One an exception leaves (no memory, say) is cut short: never saved
    // over an earlier file of its name.
    if (std::uncaught_exceptions() > m_uncaught)
        discard();
    else if (m_book->book)
        close();
}

bool WorkbookWriter::isOpen() const { return m_book->book != nullptr; }

bool WorkbookWriter::fail(const QString &what)
{
    if (m_error.isEmpty())
        m_error = what;
    return false;
}

bool WorkbookWriter::addSheet(const QString &name)
{
    if (!m_book->book)
        return fail(QStringLiteral("no workbook"));
    const QByteArray n = name.toUtf8();
    m_book->sheet = workbook_add_worksheet(m_book->book, name.isEmpty() ? nullptr : n.constData());
    m_book->lastRow = 0;
    if (!m_book->sheet)
        return fail(QStringLiteral("cannot add the worksheet \"%1\"").arg(name));
    m_book->tally.startSheet();
    return true;
}

bool WorkbookWriter::ready(int row)
{
    if (!m_book->sheet && !addSheet())
        return false;
    if (m_book->inOrder) {
        // The earlier row is already in the file: the cell would be lost.
        if (row < m_book->lastRow)
            return fail(QStringLiteral("row %1 written after row %2").arg(row + 1).arg(m_book->lastRow + 1));
        m_book->lastRow = row;
    }
    errno = 0; // what the library's call leaves is read after it
    return true;
}

int WorkbookWriter::addFormat(const CellFormat &f)
{
    if (!m_book->book)
        return -1;
    lxw_format *format = workbook_add_format(m_book->book);
    if (!format)
        return -1;
    if (f.bold)
        format_set_bold(format);
    if (!f.fontName.isEmpty())
        format_set_font_name(format, f.fontName.toUtf8().constData());
    if (f.fontSize > 0)
        format_set_font_size(format, f.fontSize);
    if (!f.numberFormat.isEmpty())
        format_set_num_format(format, f.numberFormat.toUtf8().constData());
    if (f.wrap)
        format_set_text_wrap(format);
    if (f.centred) {
        format_set_align(format, LXW_ALIGN_CENTER);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    }
    m_book->formats.push_back(format);
    return int(m_book->formats.size()) - 1;
}

namespace {
lxw_format *Format(const std::vector<lxw_format *> &formats, int index)
{
    return index > 0 && index < int(formats.size()) ? formats[size_t(index)] : nullptr;
}
} // namespace

bool WorkbookWriter::written(int row, int column, int error, qint64 textBytes)
{
    if (error != LXW_NO_ERROR)
        return fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(lxw_error(error)))));
    m_book->noteDiskError(errno);
    m_book->tally.cell(row, column, textBytes);
    return true;
}

bool WorkbookWriter::writeText(int row, int column, const QString &text, int format)
{
    if (!ready(row))
        return false;
    const QString lines = text.contains(QLatin1Char('\r')) ? qv::sys::withLineFeeds(text) : text;
    const QByteArray utf8 = lines.left(kMaxCellText).toUtf8();
    return writeString(row, column, utf8.constData(), format);
}

bool WorkbookWriter::writeUtf8(int row, int column, QByteArrayView text, int format)
{
    // Within kMaxCellText bytes a text is within kMaxCellText characters.
    if (text.size() > kMaxCellText || !text.isValidUtf8() || text.contains('\r'))
        return writeText(row, column, QString::fromUtf8(text), format);
    if (!ready(row))
        return false;
    m_book->text.assign(text.data(), size_t(text.size()));
    return writeString(row, column, m_book->text.c_str(), format);
}

bool WorkbookWriter::writeString(int row, int column, const char *utf8, int format)
{
    // The library takes the text to its first zero.
    const qsizetype size = qsizetype(std::strlen(utf8));
    lxw_format *f = Format(m_book->formats, format);
    const lxw_error e = worksheet_write_string(m_book->sheet, lxw_row_t(row), lxw_col_t(column), utf8, f);
    // The library leaves out an empty text without a format, as a blank.
    if (e == LXW_NO_ERROR && size == 0 && !f)
        return true;
    return written(row, column, e, detail::storedTextBytes(utf8, size));
}

bool WorkbookWriter::writeNumber(int row, int column, double value, int format)
{
    if (!ready(row))
        return false;
    return written(row, column,
                   worksheet_write_number(m_book->sheet, lxw_row_t(row), lxw_col_t(column), value,
                                          Format(m_book->formats, format)));
}

bool WorkbookWriter::writeShownDate(int row, int column, const QDateTime &value, bool day)
{
    int &format = day ? m_book->day : m_book->moment;
    if (format == 0) {
        CellFormat shown;
        shown.numberFormat = day ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:mm:ss");
        format = addFormat(shown);
        if (format < 0) {
            format = 0;
            return fail(QStringLiteral("cannot add a date format"));
        }
    }
    return writeDate(row, column, day ? QDateTime(value.date(), QTime(0, 0)) : value, format);
}

bool WorkbookWriter::writeDate(int row, int column, const QDateTime &dt, int format)
{
    if (!ready(row))
        return false;
    lxw_datetime d = {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(), dt.time().minute(),
                      dt.time().second() + dt.time().msec() / 1000.0};
    return written(row, column,
                   worksheet_write_datetime(m_book->sheet, lxw_row_t(row), lxw_col_t(column), &d,
                                            Format(m_book->formats, format)));
}

bool WorkbookWriter::writeBoolean(int row, int column, bool value, int format)
{
    if (!ready(row))
        return false;
    return written(row, column,
                   worksheet_write_boolean(m_book->sheet, lxw_row_t(row), lxw_col_t(column), value,
                                           Format(m_book->formats, format)));
}

bool WorkbookWriter::writeBlank(int row, int column, int format)
{
    if (!ready(row))
        return false;
    lxw_format *f = Format(m_book->formats, format);
    const lxw_error e = worksheet_write_blank(m_book->sheet, lxw_row_t(row), lxw_col_t(column), f);
    // A blank without a format is no cell at all.
    return e == LXW_NO_ERROR && !f ? true : written(row, column, e);
}

void WorkbookWriter::discard()
{
    if (m_book->book)
        lxw_workbook_free(m_book->book);
    m_book->book = nullptr;
    m_book->sheet = nullptr;
}

void WorkbookWriter::setColumnWidth(int first, int last, double width)
{
    if (m_book->sheet || addSheet())
        worksheet_set_column(m_book->sheet, lxw_col_t(first), lxw_col_t(last), width, nullptr);
}

bool WorkbookWriter::close()
{
    if (!m_book->book)
        return fail(QStringLiteral("no workbook"));
    if (!m_book->sheet)
        addSheet();
    errno = 0;
    const lxw_error e = workbook_close(m_book->book);
    const int code = errno;
    m_book->book = nullptr; // closing frees it, saved or not
    m_book->sheet = nullptr;
    if (e != LXW_NO_ERROR) {
        m_book->out.discard();
        // The library's failures on its files leave the system's reason in errno.
        const bool onDisk = e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE
                            || e == LXW_ERROR_READING_TMPFILE || e == LXW_ERROR_ZIP_FILE_OPERATION
                            || e == LXW_ERROR_ZIP_FILE_ADD || e == LXW_ERROR_ZIP_CLOSE;
        QString why = QString::fromUtf8(lxw_strerror(e));
        if (!onDisk || code == 0)
            return fail(QStringLiteral("cannot save \"%1\": %2").arg(m_path, why));
        if (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        return notWhole(QStringLiteral("%1: %2").arg(why, QString::fromLocal8Bit(std::strerror(code))), code);
    }
    m_book->noteDiskError(code);
    if (!m_error.isEmpty()) {
        m_book->out.discard();
        return false;
    }
    // The file takes its name only once reading it back finds all that was
    // written: the library does not check its writes to its working files.
    const QString shortfall = detail::writtenShortfall(m_book->out.temporaryName(), m_book->tally.finish());
    if (!shortfall.isEmpty()) {
        m_book->out.discard();
        return notWhole(QStringLiteral("the file written is not whole: %1").arg(shortfall), m_book->diskError);
    }
    // The output file tells the person itself why it failed.
    if (!m_book->out.commit())
        return fail(QStringLiteral("cannot save \"%1\": %2").arg(m_path, m_book->out.errorString()));
    return true;
}

bool WorkbookWriter::notWhole(const QString &why, int code)
{
    fail(QStringLiteral("cannot save \"%1\": %2").arg(m_path, why));
    // Behind an export the person sees only that it failed.
    const QString cause = qv::sys::writeFailureCause(code);
    qv::sys::tellUser(QStringLiteral("El Archivo [ %1 ] no se Pudo Grabar Completo: %2")
                          .arg(QDir::toNativeSeparators(m_path), cause),
                      cause);
    return false;
}

} // namespace qv::workbook
