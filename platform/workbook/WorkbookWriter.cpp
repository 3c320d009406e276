#include "workbook/WorkbookWriter.h"

#include "system/Clock.h"
#include "system/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

#include <string>
#include <vector>

namespace qv::workbook {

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
};

WorkbookWriter::WorkbookWriter(const QString &path, Rows rows) : m_book(std::make_unique<Book>(path)), m_path(path)
{
    if (!m_book->out.open()) {
        m_error = QStringLiteral("cannot create the workbook \"%1\": %2").arg(path, m_book->out.errorString());
        return;
    }
    m_book->inOrder = rows == Rows::InOrder;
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
    if (m_book->book)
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
    return m_book->sheet ? true : fail(QStringLiteral("cannot add the worksheet \"%1\"").arg(name));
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

bool WorkbookWriter::writeText(int row, int column, const QString &text, int format)
{
    if (!ready(row))
        return false;
    const QByteArray utf8 = text.left(kMaxCellText).toUtf8();
    const lxw_error e = worksheet_write_string(m_book->sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(),
                                               Format(m_book->formats, format));
    return e == LXW_NO_ERROR
               ? true
               : fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
}

bool WorkbookWriter::writeUtf8(int row, int column, QByteArrayView text, int format)
{
    // Within kMaxCellText bytes a text is within kMaxCellText characters.
    if (text.size() > kMaxCellText || !text.isValidUtf8())
        return writeText(row, column, QString::fromUtf8(text), format);
    if (!ready(row))
        return false;
    m_book->text.assign(text.data(), size_t(text.size()));
    const lxw_error e = worksheet_write_string(m_book->sheet, lxw_row_t(row), lxw_col_t(column),
                                               m_book->text.c_str(), Format(m_book->formats, format));
    return e == LXW_NO_ERROR
               ? true
               : fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
}

bool WorkbookWriter::writeNumber(int row, int column, double value, int format)
{
    if (!ready(row))
        return false;
    const lxw_error e = worksheet_write_number(m_book->sheet, lxw_row_t(row), lxw_col_t(column), value,
                                               Format(m_book->formats, format));
    return e == LXW_NO_ERROR
               ? true
               : fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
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
    const lxw_error e = worksheet_write_datetime(m_book->sheet, lxw_row_t(row), lxw_col_t(column), &d,
                                                 Format(m_book->formats, format));
    return e == LXW_NO_ERROR
               ? true
               : fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
}

bool WorkbookWriter::writeBoolean(int row, int column, bool value, int format)
{
    if (!ready(row))
        return false;
    const lxw_error e = worksheet_write_boolean(m_book->sheet, lxw_row_t(row), lxw_col_t(column), value,
                                                Format(m_book->formats, format));
    return e == LXW_NO_ERROR
               ? true
               : fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
}

bool WorkbookWriter::writeBlank(int row, int column, int format)
{
    if (!ready(row))
        return false;
    const lxw_error e =
        worksheet_write_blank(m_book->sheet, lxw_row_t(row), lxw_col_t(column), Format(m_book->formats, format));
    return e == LXW_NO_ERROR
               ? true
               : fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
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
    const lxw_error e = workbook_close(m_book->book);
    m_book->book = nullptr; // closing frees it, saved or not
    m_book->sheet = nullptr;
    if (e != LXW_NO_ERROR) {
        m_book->out.discard();
        return fail(QStringLiteral("cannot save \"%1\": %2").arg(m_path, QString::fromUtf8(lxw_strerror(e))));
    }
    if (!m_error.isEmpty()) {
        m_book->out.discard();
        return false;
    }
    if (!m_book->out.commit())
        return fail(QStringLiteral("cannot save \"%1\": %2").arg(m_path, m_book->out.errorString()));
    return true;
}

} // namespace qv::workbook
