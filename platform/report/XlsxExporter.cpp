// Spreadsheet export (.xlsx through the shared workbook writer): one worksheet, a row per
// row of text items, a column per distinct left edge across the report;
// numbers that read as numbers in the regional settings are written as text
// exactly as printed, a text's line breaks as line feeds (the writer's own).
#include "report/ExportRows.h"
#include "report/Exporter.h"

#include <QMap>
#include "workbook/WorkbookWriter.h"

#include <algorithm>

namespace qv::report {

namespace {

class XlsxExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("xlsx"); }
    void exportPages(const PageDocument &doc) override
    {
        // Two passes, one page at a time: the columns first, then the
        // cells. A page read back from the page file is gone once a few
        // others have been read, so nothing of one page is kept while the
        // next is read.
        QMap<int, int> columns; // left edge (rounded) -> column
        for (const Page &p : doc.pages)
            for (const ItemRow &row : textRows(p))
                for (const PageItem *it : row)
                    columns.insert(it->rect.left() / 60, 0);
        int c = 0;
        for (auto it = columns.begin(); it != columns.end(); ++it)
            it.value() = c++;

        // Rows go out top to bottom, page after page, and a row's cells left
        // to right: the writer keeps no row once the next has begun, so a
        // report of any length takes the memory of one row.
        qv::workbook::WorkbookWriter book(fileName, qv::workbook::WorkbookWriter::Rows::InOrder);
        if (!book.isOpen())
            fail(QStringLiteral("Cannot create %1").arg(fileName));
        book.addSheet(QStringLiteral("Informe"));
        qv::workbook::CellFormat boldFormat;
        boldFormat.bold = true;
        const int bold = book.addFormat(boldFormat);
        // Column widths from the distance to the next left edge.
        const QList<int> lefts = columns.keys();
        for (int i = 0; i < lefts.size(); ++i) {
            const int span = i + 1 < lefts.size() ? (lefts[i + 1] - lefts[i]) * 60 : 1440;
            book.setColumnWidth(i, i, std::clamp(span / 110.0, 2.0, 80.0));
        }
        int r = 0;
        for (const Page &p : doc.pages) {
            for (const ItemRow &row : textRows(p)) {
                for (const PageItem *it : row)
                    book.writeText(r, columns.value(it->rect.left() / 60), it->text, it->style.font.bold ? bold : 0);
                ++r;
            }
        }
        if (!book.close())
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, book.error()));
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("xlsx"), QStringLiteral("QvReport.XlsxExport"),
                               [] { return std::make_shared<XlsxExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
