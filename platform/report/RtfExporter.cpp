// RTF export: the report's paper, one paragraph per row of a page with tab
// stops at the items' places, fonts and emphasis kept, a page break between
// pages.
#include "report/ExportRows.h"
#include "report/Exporter.h"
#include "report/Fonts.h"

#include "system/OutputFile.h"

namespace qv::report {

namespace {

QString escapeRtf(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\line ");
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(short(u));
        }
    }
    return out;
}

class RtfExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("rtf"); }
    void exportPages(const PageDocument &doc) override
    {
        QStringList fonts;
        QList<qint64> colors{0};
        int marginLeft = doc.paperWidth;
        for (const Page &p : doc.pages)
            for (const PageItem &it : p.items) {
                const QString f = freeFontFamily(it.style.font.name);
                if (!fonts.contains(f))
                    fonts << f;
                if (!colors.contains(it.style.foreColor))
                    colors << it.style.foreColor;
                if (it.kind == PageItem::Text || it.kind == PageItem::RichText)
                    marginLeft = std::min(marginLeft, it.rect.left());
            }
        if (fonts.isEmpty())
            fonts << QStringLiteral("Liberation Sans");
        marginLeft = std::clamp(marginLeft, 0, 1440);

        QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
        for (int i = 0; i < fonts.size(); ++i)
            out += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(escapeRtf(fonts[i]));
        out += QStringLiteral("}{\\colortbl;");
        for (qint64 c : colors)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
        out += QStringLiteral("}\n\\paperw%1\\paperh%2\\margl%3\\margr%3\\margt360\\margb360%4\n")
                   .arg(doc.paperWidth)
                   .arg(doc.paperHeight)
                   .arg(marginLeft)
                   .arg(doc.orientation == 2 ? QStringLiteral("\\landscape") : QString());
        for (int p = 0; p < doc.pages.size(); ++p) {
            if (p > 0)
                out += QStringLiteral("\\page\n");
            for (const ItemRow &row : textRows(doc.pages[p])) {
                QString tabs, runs;
                for (const PageItem *it : row) {
                    const int x = std::max(0, it->rect.left() - marginLeft);
                    const int w = it->rect.width();
                    if (it->style.alignment == 1)
                        tabs += QStringLiteral("\\tqr\\tx%1").arg(x + w);
                    else if (it->style.alignment == 2)
                        tabs += QStringLiteral("\\tqc\\tx%1").arg(x + w / 2);
                    else
                        tabs += QStringLiteral("\\tx%1").arg(std::max(1, x));
                    const FontSpec &f = it->style.font;
                    runs += QStringLiteral("\\tab{\\f%1\\fs%2\\cf%3%4%5%6 %7}")
                                .arg(fonts.indexOf(freeFontFamily(f.name)))
                                .arg(int(f.size * 2))
                                .arg(colors.indexOf(it->style.foreColor) + 1)
                                .arg(f.bold ? QStringLiteral("\\b") : QString())
                                .arg(f.italic ? QStringLiteral("\\i") : QString())
                                .arg(f.underline ? QStringLiteral("\\ul") : QString())
                                .arg(escapeRtf(it->text));
                }
                out += QStringLiteral("\\pard\\plain") + tabs + QLatin1Char(' ') + runs + QStringLiteral("\\par\n");
            }
        }
        out += QStringLiteral("}\n");
        QString error;
        if (!qv::sys::OutputFile::write(fileName, out.toLatin1(), &error))
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, error));
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("rtf"), QStringLiteral("QvReport.RtfExport"),
                               [] { return std::make_shared<RtfExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
