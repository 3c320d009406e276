// Spreadsheet output of a record set through the shared workbook writer.
#include "RecordsetWorkbook.h"

#include <QFile>
#include <QSet>
#include "workbook/WorkbookWriter.h"

namespace QvInformes::audit {

// Writes selected fields of a record set to a one-sheet workbook, row by row. The column list is
// matched against the field names, the limits are checked, and then the headings and the records
// are written in order. Each cell goes out either as raw UTF-8 or through a writer chosen by the
// value's type. A cell that fails to write discards the workbook and reports the writer's error.
QString workbookColumnsC04R14()
{
    return QStringLiteral("Auditoria|Proceso|Descripcion|Consecuencia|Riesgo|Recomendacion|ComentarioAuditado");
}

// C04R16's rows carry the audit task as their subject and no answer column.
QString workbookColumnsC04R16()
{
    return QStringLiteral("Auditoria|Tarea|Descripcion|Consecuencia|Riesgo|Recomendacion");
}

QList<int> chosenFields(const qv::data::Recordset &rs, const QString &list)
{
    const QStringList names = list.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // Names in the list that the set lacks are passed over silently. With fields Riesgo, Id,
    // Auditoria and the list "Auditoria|Riesgo" the result is 0, 2.
    const QSet<QString> wanted(names.begin(), names.end());
    QList<int> fields;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        if (wanted.contains(rs.fieldName(i)))
            fields << i;
    }
    return fields;
}

namespace {

// Format numbers handed out by addFormat for one workbook; they are filled in before the first
// cell is written.
struct Formats
{
    int heading = 0;
    int plain = 0;
    int date = 0;
};

// Types without a cell form of their own become blank cells that still carry the plain format.
// Strings leave the switch and are written as text below it.
bool writeValue(qv::workbook::WorkbookWriter &book, int row, int col, const qv::Variant &v, const Formats &f)
{
    using T = qv::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null:
    case T::Object:
    case T::Array:
        return book.writeBlank(row, col, f.plain);
    case T::Bool:
        return book.writeBoolean(row, col, v.toBool(), f.plain);
    case T::Int:
    case T::Double:
        return book.writeNumber(row, col, v.toDouble(), f.plain);
    case T::Date:
        return book.writeDate(row, col, v.toDateTime(), f.date);
    case T::String:
        break;
    }
    return book.writeText(row, col, v.toText(), f.plain);
}

// Headings and values share this look; just the weight and the number format vary.
qv::workbook::CellFormat cellFormat(bool bold, const QString &numberFormat = {})
{
    qv::workbook::CellFormat f;
    f.fontName = QStringLiteral("Verdana");
    f.fontSize = 9;
    f.bold = bold;
    f.wrap = true;
    f.centred = true;
    f.numberFormat = numberFormat;
    return f;
}

} // namespace

bool writeRecordsetWorkbook(qv::data::Recordset &rs, const QString &list, const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const int records = rs.recordCount();
    if (records <= 0)
        return fail(QStringLiteral("the record set has no rows"));
    // The extra row is the heading: with a limit of 100 rows, 99 records fit and 100 do not.
    // Widening first keeps the addition from overflowing int. This and the column check come
    // before the writer is created, so a refused set does not touch the path.
    if (qint64(records) + 1 > qv::workbook::WorkbookWriter::kMaxRows)
        return fail(QStringLiteral("%1 rows do not fit in a worksheet").arg(records));
    const QList<int> fields = chosenFields(rs, list);
    if (fields.size() > qv::workbook::WorkbookWriter::kMaxColumns)
        return fail(QStringLiteral("%1 columns do not fit in a worksheet").arg(fields.size()));

    // Rows go out as the set is walked: the writer keeps none of them.
    qv::workbook::WorkbookWriter book(path, qv::workbook::WorkbookWriter::Rows::InOrder);
    if (!book.isOpen())
        return fail(QStringLiteral("cannot create the workbook \"%1\"").arg(path));
    book.addSheet();
    Formats formats;
    formats.heading = book.addFormat(cellFormat(true));
    formats.plain = book.addFormat(cellFormat(false));
    formats.date = book.addFormat(cellFormat(false, QStringLiteral("dd/mm/yyyy hh:mm:ss")));

    int col = 0;
    for (int f : fields)
        book.writeText(0, col++, rs.fieldName(f), formats.heading);
    book.setColumnWidth(0, 25, 20); // columns A to Z

    // Row 0 holds the headings. Rows must go out in ascending order, as the writer was opened with
    // Rows::InOrder.
    int row = 1;
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext(), ++row) {
        col = 0;
        for (int f : fields) {
            // A text the set holds in UTF-8 goes to the writer as it is.
            QByteArrayView utf8;
            const bool written = rs.utf8Value(f, &utf8) ? book.writeUtf8(row, col, utf8, formats.plain)
                                                        : writeValue(book, row, col, rs.value(f), formats);
            ++col;
            if (!written) {
                // The message is copied before the workbook is discarded, so it does not depend on
                // the writer's state afterwards.
                const QString why = book.error();
                book.discard();
                return fail(why);
            }
        }
    }
    rs.moveFirst();

    // Closing can fail too, so success is reported after it and not after the last row.
    if (!book.close())
        return fail(book.error());
    return true;
}

} // namespace QvInformes::audit
