// The grid's rows as shown, written to a workbook or to delimited text.
#include "grid/GridModel_p.h"
#include "system/OutputFile.h"
#include "workbook/WorkbookWriter.h"

#include <QDateTime>

#include <algorithm>

namespace qv::grid {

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
        ok = book.writeText(0, i, m_model->columns[shown[i]].caption, heading) && ok;
        book.setColumnWidth(i, i, std::clamp(m_model->columns[shown[i]].width / 120.0, 4.0, 80.0));
    }
    int out = 1;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_model->rows[r].groupHeading)
            continue;
        for (int i = 0; i < shown.size(); ++i) {
            const GridColumn &column = m_model->columns[shown[i]];
            const QVariant value = m_model->cell(r, shown[i]);
            if (value.isNull())
                continue;
            // A value of the column's list is the item's text.
            const bool listed = std::any_of(column.valueItems.cbegin(), column.valueItems.cend(),
                                            [&](const ValueItem &item) { return item.value.toString() == value.toString(); });
            switch (listed ? QMetaType::QString : value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Double:
            case QMetaType::Float:
                ok = book.writeNumber(out, i, value.toDouble()) && ok;
                break;
            case QMetaType::QDate:
                if (value.toDate().isValid())
                    ok = book.writeShownDate(out, i, QDateTime(value.toDate(), QTime(0, 0)), true) && ok;
                break;
            case QMetaType::QDateTime: {
                const QDateTime at = value.toDateTime();
                // A date column, or a date at midnight, is a day.
                const bool whole = column.dataKind == DateData || column.valueType == DateValue || at.time() == QTime(0, 0);
                if (at.isValid())
                    ok = book.writeShownDate(out, i, at, whole) && ok;
                break;
            }
            default:
                ok = book.writeText(out, i, column.displayText(value)) && ok;
            }
        }
        ++out;
    }
    // A failed write fails the close: the file is then not written, and an
    // earlier file of that name stays as it was.
    return book.close() && ok;
}

bool Grid::exportToDelimited(const QString &path, const QString &delimiter) const
{
    const QString sep = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    auto field = [&sep](const QString &text) {
        if (!text.contains(sep) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
            && !text.contains(QLatin1Char('\r')))
            return text;
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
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
            const QVariant value = m_model->cell(r, c);
            values << field(value.isNull() ? QString() : m_model->columns[c].displayText(value));
        }
        lines << values.join(sep);
    }
    QString error;
    return qv::sys::OutputFile::write(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &error);
}

} // namespace qv::grid
