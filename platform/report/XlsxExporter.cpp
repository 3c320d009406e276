// Spreadsheet export (.xlsx through libxlsxwriter): one worksheet, a row per
// row of text items, a column per distinct left edge across the report;
// numbers that read as numbers in the regional settings are written as text
// exactly as printed.
#include "report/ExportRows.h"
#include "report/Exporter.h"
#include "system/OutputFile.h"

#include <QFile>
#include <QMap>
#include <xlsxwriter.h>

namespace qv::report {

namespace {

class XlsxExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("xlsx"); }
    void exportPages(const PageDocument &doc) override
    {
        QList<QList<ItemRow>> pages;
        QMap<int, int> columns; // left edge (rounded) -> column
        for (const Page &p : doc.pages) {
            pages << textRows(p);
            for (const ItemRow &row : pages.last())
                for (const PageItem *it : row)
                    columns.insert(it->rect.left() / 60, 0);
        }
        int c = 0;
        for (auto it = columns.begin(); it != columns.end(); ++it)
            it.value() = c++;

        qv::sys::OutputFile out(fileName);
        if (!out.open())
            fail(QStringLiteral("Cannot create %1: %2").arg(fileName, out.errorString()));
        const QByteArray name = QFile::encodeName(out.temporaryName());
        lxw_workbook *wb = workbook_new(name.constData());
        if (!wb)
            fail(QStringLiteral("Cannot create %1").arg(fileName));
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Informe");
        lxw_format *bold = workbook_add_format(wb);
        format_set_bold(bold);
        // Column widths from the distance to the next left edge.
        const QList<int> lefts = columns.keys();
        for (int i = 0; i < lefts.size(); ++i) {
            const int span = i + 1 < lefts.size() ? (lefts[i + 1] - lefts[i]) * 60 : 1440;
            worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), std::clamp(span / 110.0, 2.0, 80.0), nullptr);
        }
        lxw_row_t r = 0;
        for (const QList<ItemRow> &rows : pages) {
            for (const ItemRow &row : rows) {
                for (const PageItem *it : row) {
                    const QByteArray text = it->text.toUtf8();
                    worksheet_write_string(ws, r, lxw_col_t(columns.value(it->rect.left() / 60)), text.constData(),
                                           it->style.font.bold ? bold : nullptr);
                }
                ++r;
            }
        }
        const lxw_error closed = workbook_close(wb);
        if (closed != LXW_NO_ERROR)
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, QString::fromUtf8(lxw_strerror(closed))));
        if (!out.commit())
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, out.errorString()));
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("xlsx"), QStringLiteral("QvReport.XlsxExport"),
                               [] { return std::make_shared<XlsxExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
