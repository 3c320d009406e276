// HTML export: one positioned block per page, each item placed as on paper;
// the document is well-formed (XHTML-compatible) UTF-8.
#include "report/ExportRows.h"
#include "report/Exporter.h"
#include "report/Fonts.h"
#include "report/PagePainter.h"

#include <QBuffer>
#include "system/OutputFile.h"

namespace qv::report {

namespace {

// CSS counts 96 pixels to the inch and an inch is 1440 twips, so 15 twips make a pixel: 720 twips
// give "48.0px". The one decimal keeps positions finer than a whole pixel.
QString px(int twips)
{
    return QString::number(twips / 15.0, 'f', 1) + QStringLiteral("px");
}

// Gives the colour as "#rrggbb", which can stand in a style attribute without escaping.
QString css(qint64 ole)
{
    return colorFromOle(ole).name();
}

// Escaping comes first, since done last it would turn the "<br/>" tags into visible text. "\r\n"
// is folded to "\n" before the tags go in, so both kinds of line end give the same single break.
QString escapeHtml(const QString &t)
{
    QString s = t.toHtmlEscaped();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return s;
}

// Gathers the whole document in one string and writes it only after the last page, so nothing
// reaches the output file while pages are still being built.
class HtmlExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("html"); }
    void exportPages(const PageDocument &doc) override
    {
        // The page block is position:relative so that the absolute left and top of its items count
        // from that page's corner, not from the document's; overflow:hidden cuts what runs past
        // the paper.
        QString out = QStringLiteral(
            "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta charset=\"utf-8\"/>"
            "<title>%1</title><style>.page{position:relative;margin:0 auto 12px auto;background:#fff;"
            "border:1px solid #999;overflow:hidden}.page div{position:absolute;overflow:hidden}"
            "</style></head><body style=\"background:#ddd\">\n")
                          .arg(doc.title.toHtmlEscaped());
        for (const Page &page : doc.pages) {
            out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                       .arg(px(doc.paperWidth), px(doc.paperHeight));
            // Drawings first, then the texts in reading order.
            QList<const PageItem *> order;
            // Blocks that overlap paint in document order, so a filled shape written after a text
            // would cover it.
            for (const PageItem &it : page.items)
                if (it.kind != PageItem::Text && it.kind != PageItem::RichText)
                    order << &it;
            for (const ItemRow &row : textRows(page))
                order << row;
            for (const PageItem *item : order) {
                const PageItem &it = *item;
                const ItemStyle &st = it.style;
                const QString box = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                        .arg(px(it.rect.left()), px(it.rect.top()), px(it.rect.width()),
                                             px(it.rect.height()));
                if (it.kind == PageItem::Line) {
                    const QLine l = it.line;
                    const QString color = css(st.lineColor);
                    // A weight of 0 still draws, one pixel wide.
                    const int w = std::max(1, st.lineWeight);
                    // An empty block with one border makes the rule. The smaller end and the
                    // absolute length serve lines drawn in either direction: x from 1440 to 720
                    // gives left 48.0px and width 48.0px.
                    if (l.y1() == l.y2())
                        out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:0;border-top:%4px solid %5\"></div>\n")
                                   .arg(px(std::min(l.x1(), l.x2())), px(l.y1()), px(std::abs(l.dx())))
                                   .arg(w).arg(color);
                    else
                        out += QStringLiteral("<div style=\"left:%1;top:%2;width:0;height:%3;border-left:%4px solid %5\"></div>\n")
                                   .arg(px(l.x1()), px(std::min(l.y1(), l.y2())), px(std::abs(l.dy())))
                                   .arg(w).arg(color);
                    continue;
                }
                // The fill is written only for backStyle 1; otherwise what lies beneath shows
                // through the frame.
                if (it.kind == PageItem::Shape) {
                    out += QStringLiteral("<div style=\"%1;border:%2px solid %3;%4\"></div>\n")
                               .arg(box)
                               .arg(std::max(1, st.lineWeight))
                               .arg(css(st.lineColor))
                               .arg(st.backStyle == 1 ? QStringLiteral("background:") + css(st.backColor) : QString());
                    continue;
                }
                // The picture is embedded as base64 PNG, so the page needs no file beside it. The
                // max limits shrink a picture larger than its box but never enlarge a smaller one.
                if (it.kind == PageItem::Picture) {
                    QByteArray png;
                    QBuffer buffer(&png);
                    buffer.open(QIODevice::WriteOnly);
                    it.image.save(&buffer, "PNG");
                    const char *align = st.pictureAlignment == 1 ? "right" : st.pictureAlignment == 2 ? "center" : "left";
                    // One arg call with four strings fills all places in a single pass, so a "%4"
                    // inside the control's name is not taken for a place.
                    out += QStringLiteral("<div style=\"%1;text-align:%2\"><img alt=\"%3\" style=\"max-width:100%;max-height:100%\" "
                                          "src=\"data:image/png;base64,%4\"/></div>\n")
                               .arg(box, QLatin1String(align), it.control.toHtmlEscaped(),
                                    QString::fromLatin1(png.toBase64()));
                    continue;
                }
                QString style = box;
                // Points and the twips-based pixels keep one scale: 10pt is 200 twips, or 13.3px.
                style += QStringLiteral(";font-family:'%1';font-size:%2pt;color:%3")
                             .arg(freeFontFamily(st.font.name))
                             .arg(st.font.size)
                             .arg(css(st.foreColor));
                if (st.font.bold) style += QStringLiteral(";font-weight:bold");
                if (st.font.italic) style += QStringLiteral(";font-style:italic");
                if (st.font.underline) style += QStringLiteral(";text-decoration:underline");
                if (st.alignment == 1) style += QStringLiteral(";text-align:right");
                if (st.alignment == 2) style += QStringLiteral(";text-align:center");
                if (st.backStyle == 1) style += QStringLiteral(";background:") + css(st.backColor);
                // The text keeps the inset it has on the PDF's page.
                style += QStringLiteral(";padding:0 %1;box-sizing:border-box").arg(px(it.textInset));
                // The lines break where the PDF breaks them, not where the browser would.
                const bool plain = it.kind == PageItem::Text;
                // "pre" stops the browser from wrapping again or collapsing runs of blanks. Rich
                // text goes out as its unbroken text, so it must stay free to wrap.
                if (plain) style += QStringLiteral(";white-space:pre");
                out += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, escapeHtml(plain ? shownLines(it) : it.text));
            }
            out += QStringLiteral("</div>\n");
        }
        out += QStringLiteral("</body></html>\n");
        QString error;
        // A failed write is reported with the file's name and the reason.
        if (!qv::sys::OutputFile::write(fileName, out.toUtf8(), &error))
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, error));
    }
};

// The constant exists for its initialiser, which registers the format during static
// initialisation; the factory makes a new exporter at each call, so no two exports share one.
const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("html"), QStringLiteral("QvReport.HtmlExport"),
                               [] { return std::make_shared<HtmlExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
