// The grid's rows as shown, written to a workbook or to delimited text.
#include "grid/GridModel_p.h"
#include "workbook/WorkbookWriter.h"

#include <QFile>

#include <algorithm>

namespace qv::grid {

// Writes the grid's captions and data rows to a file, as a workbook or as delimited text. Both
// methods first list the shown columns by model position, then walk the rows, passing over group
// headings, and take the text of a value from the column's displayText. Failures along the way are
// gathered into one result, and a file that could not be finished is removed before false is
// returned.
bool Grid::exportToWorkbook(const QString &path) const
{
    qv::workbook::WorkbookWriter book(path);
    if (!book.isOpen())
        return false;
    qv::workbook::CellFormat headingFormat;
    headingFormat.bold = true;
    const int heading = book.addFormat(headingFormat);
    bool ok = book.addSheet();
    QList<int> shown;
    for (int c = 0; c < columnCount(); ++c)
        if (!m_model->columns[c].hidden)
            shown << c;
    for (int i = 0; i < shown.size(); ++i) {
        // The write stands before && ok, so it runs even after an earlier failure, while one
        // failure keeps ok false to the end.
        ok = book.writeText(0, i, m_model->columns[shown[i]].caption, heading) && ok;
        // Twips over 120 give the sheet's width, held between 4 and 80: 1500 becomes 12.5, 240 is
        // raised to 4.
        book.setColumnWidth(i, i, std::clamp(m_model->columns[shown[i]].width / 120.0, 4.0, 80.0));
    }
    // Counts sheet rows apart from grid rows, so skipped headings leave no gaps; row 0 holds the
    // captions.
    int out = 1;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_model->rows[r].groupHeading)
            continue;
        for (int i = 0; i < shown.size(); ++i) {
            const GridColumn &column = m_model->columns[shown[i]];
            const QVariant value = m_model->rows[r].cells.value(shown[i]);
            const int type = value.typeId();
            const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
            // A number in a column with value items is a code, so it goes out as its item's text.
            if (number && column.valueItems.isEmpty())
                ok = book.writeNumber(out, i, value.toDouble()) && ok;
            else if (!value.isNull())
                ok = book.writeText(out, i, column.displayText(value)) && ok;
        }
        ++out;
    }
    // close runs first whatever ok says, so the book is closed before its file is removed.
    if (!book.close() || !ok) {
        QFile::remove(path);
        return false;
    }
    return true;
}

bool Grid::exportToDelimited(const QString &path, const QString &delimiter) const
{
    const QString sep = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    // Quotes a field only when it must be, doubling the quotes inside: a"b becomes "a""b".
    auto field = [&sep](const QString &text) {
        if (!text.contains(sep) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
            && !text.contains(QLatin1Char('\r')))
            return text;
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QList<int> shown;
    for (int c = 0; c < columnCount(); ++c)
        if (!m_model->columns[c].hidden)
            shown << c;
    QStringList lines;
    QStringList captions;
    for (int c : shown)
        captions << field(m_model->columns[c].caption);
    lines << captions.join(sep);
    for (int r = 0; r < rowCount(); ++r) {
        if (m_model->rows[r].groupHeading)
            continue;
        QStringList values;
        for (int c : shown) {
            const QVariant value = m_model->rows[r].cells.value(c);
            // A null cell still adds an empty field, which keeps later values under their
            // captions.
            values << field(value.isNull() ? QString() : m_model->columns[c].displayText(value));
        }
        lines << values.join(sep);
    }
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace qv::grid
