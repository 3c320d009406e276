// Spreadsheet output of a record set through libxlsxwriter.
#include "RecordsetWorkbook.h"

#include <QFile>
#include <QSet>
#include <xlsxwriter.h>

namespace QvInformes::audit {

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
    const QSet<QString> wanted(names.begin(), names.end());
    QList<int> fields;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        if (wanted.contains(rs.fieldName(i)))
            fields << i;
    }
    return fields;
}

namespace {

constexpr int MaxCellText = 32767; // characters a cell can hold

struct Workbook
{
    lxw_workbook *book = nullptr;
    ~Workbook()
    {
        // Only reached when the workbook was not closed: drop it unsaved.
        if (book)
            lxw_workbook_free(book);
    }
};

lxw_format *cellFormat(lxw_workbook *book, bool bold, const char *numberFormat = nullptr)
{
    lxw_format *f = workbook_add_format(book);
    format_set_font_name(f, "Verdana");
    format_set_font_size(f, 9);
    if (bold)
        format_set_bold(f);
    format_set_text_wrap(f);
    format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    if (numberFormat)
        format_set_num_format(f, numberFormat);
    return f;
}

lxw_error writeValue(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const qv::Variant &v,
                     lxw_format *plain, lxw_format *date)
{
    using T = qv::Variant::Type;
    switch (v.type()) {
    case T::Empty:
    case T::Null:
    case T::Object:
    case T::Array:
        return worksheet_write_blank(sheet, row, col, plain);
    case T::Bool:
        return worksheet_write_boolean(sheet, row, col, v.toBool(), plain);
    case T::Int:
    case T::Double:
        return worksheet_write_number(sheet, row, col, v.toDouble(), plain);
    case T::Date: {
        const QDateTime dt = v.toDateTime();
        lxw_datetime d = {dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                          dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
        return worksheet_write_datetime(sheet, row, col, &d, date);
    }
    case T::String:
        break;
    }
    const QByteArray text = v.toText().left(MaxCellText).toUtf8();
    return worksheet_write_string(sheet, row, col, text.constData(), plain);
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
    if (qint64(records) + 1 > LXW_ROW_MAX)
        return fail(QStringLiteral("%1 rows do not fit in a worksheet").arg(records));
    const QList<int> fields = chosenFields(rs, list);
    if (fields.size() > LXW_COL_MAX)
        return fail(QStringLiteral("%1 columns do not fit in a worksheet").arg(fields.size()));

    Workbook wb;
    const QByteArray file = QFile::encodeName(path);
    wb.book = workbook_new(file.constData());
    if (!wb.book)
        return fail(QStringLiteral("cannot create the workbook \"%1\"").arg(path));
    lxw_worksheet *sheet = workbook_add_worksheet(wb.book, nullptr);
    lxw_format *heading = cellFormat(wb.book, true);
    lxw_format *plain = cellFormat(wb.book, false);
    lxw_format *date = cellFormat(wb.book, false, "dd/mm/yyyy hh:mm:ss");

    lxw_col_t col = 0;
    for (int f : fields) {
        const QByteArray name = rs.fieldName(f).toUtf8();
        worksheet_write_string(sheet, 0, col++, name.constData(), heading);
    }
    worksheet_set_column(sheet, 0, 25, 20, nullptr); // columns A to Z

    lxw_row_t row = 1;
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext(), ++row) {
        col = 0;
        for (int f : fields) {
            const lxw_error e = writeValue(sheet, row, col++, rs.value(f), plain, date);
            if (e != LXW_NO_ERROR)
                return fail(QStringLiteral("row %1: %2").arg(row + 1).arg(QString::fromUtf8(lxw_strerror(e))));
        }
    }
    rs.moveFirst();

    const lxw_error e = workbook_close(wb.book);
    wb.book = nullptr; // closing frees it, saved or not
    if (e != LXW_NO_ERROR) {
        QFile::remove(path);
        return fail(QStringLiteral("cannot save \"%1\": %2").arg(path, QString::fromUtf8(lxw_strerror(e))));
    }
    return true;
}

} // namespace QvInformes::audit
