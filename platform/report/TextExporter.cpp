// Plain-text export: each page's rows, items separated by blanks, pages by
// a form feed; UTF-8, every line ending in LF (a text's own CR LF or CR too).
#include "report/ExportRows.h"
#include "report/Exporter.h"

#include "system/LineEnds.h"
#include "system/OutputFile.h"

namespace qv::report {

namespace {

class TextExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("txt"); }
    void exportPages(const PageDocument &doc) override
    {
        QString out;
        for (int p = 0; p < doc.pages.size(); ++p) {
            if (p > 0)
                out += QLatin1Char('\f');
            for (const ItemRow &row : textRows(doc.pages[p])) {
                QStringList parts;
                for (const PageItem *it : row)
                    parts << it->text;
                out += qv::sys::withLineFeeds(parts.join(QStringLiteral("  "))) + QLatin1Char('\n');
            }
        }
        QString error;
        if (!qv::sys::OutputFile::write(fileName, out.toUtf8(), &error))
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, error));
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("txt"), QStringLiteral("QvReport.TextExport"),
                               [] { return std::make_shared<TextExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
