// RTF export: the report's paper and orientation, each page as the PDF
// shows it (positioned text frames and drawing shapes), a page break between
// pages. The word-processor formats are made from it.
#include "report/Exporter.h"
#include "report/Fonts.h"
#include "report/PagePainter.h"

#include <QBuffer>
#include <cmath>

#include <QSaveFile>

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

// Twips as EMU (English metric units) for drawing objects.
qint64 emu(int twips) { return qint64(twips) * 635; }

// A picture as a picture shape where the page draws it: scaled into its box
// keeping its proportions, placed by its alignment, as PNG.
QString picture(const PageItem &it)
{
    if (it.image.isNull())
        return {};
    const QSizeF size = QSizeF(it.image.size()).scaled(QSizeF(it.rect.size()), Qt::KeepAspectRatio);
    double x = it.rect.left();
    if (it.style.pictureAlignment == 1)
        x = it.rect.right() - size.width();
    else if (it.style.pictureAlignment == 2)
        x = it.rect.left() + (it.rect.width() - size.width()) / 2;
    const int left = int(std::lround(x)), top = it.rect.top();
    const int width = int(std::lround(size.width())), height = int(std::lround(size.height()));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    it.image.save(&buffer, "PNG");
    return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4\\shpfhdr0"
                          "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz0"
                          "{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn fLine}{\\sv 0}}{\\sp{\\sn pib}{\\sv "
                          "{\\pict\\pngblip\\picw%5\\pich%6\\picwgoal%7\\pichgoal%8 %9}}}}}")
        .arg(left)
        .arg(top)
        .arg(left + width)
        .arg(top + height)
        .arg(it.image.width())
        .arg(it.image.height())
        .arg(width)
        .arg(height)
        .arg(QString::fromLatin1(png.toHex()));
}

// The document: every item where the PDF puts it. Texts are frames fixed to
// the page (\phpg\pvpg\posx\posy\absw\absh) holding their lines as the
// engine broke them, in their font, size, emphasis, colour and alignment;
// solid level rules are filled frames (bars) written after the texts, so
// that a word processor draws them over the texts' frames; other lines,
// shapes and pictures are drawing shapes placed on the page. Each page's
// frames hang on the paragraphs before its page break.
QString rtfDocument(const PageDocument &doc)
{
    QStringList fonts;
    QList<qint64> colors{0};
    for (const Page &p : doc.pages)
        for (const PageItem &it : p.items) {
            const QString f = freeFontFamily(it.style.font.name);
            if (!fonts.contains(f))
                fonts << f;
            for (qint64 c : {it.style.foreColor, it.style.backColor, it.style.borderColor, it.style.lineColor})
                if (!colors.contains(c))
                    colors << c;
        }
    if (fonts.isEmpty())
        fonts << QStringLiteral("Liberation Sans");
    auto colorIndex = [&](qint64 c) { return colors.indexOf(c) + 1; };

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(escapeRtf(fonts[i]));
    out += QStringLiteral("}{\\colortbl;");
    for (qint64 c : colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
    out += QStringLiteral("}\n\\paperw%1\\paperh%2\\margl360\\margr360\\margt360\\margb360%3\n")
               .arg(doc.paperWidth)
               .arg(doc.paperHeight)
               .arg(doc.orientation == 2 ? QStringLiteral("\\landscape") : QString());
    auto shape = [&](int type, const QRect &r, const ItemStyle &st, bool flipV, bool filled) {
        QString s = QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4"
                                   "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
                                   "\\shpfblwtxt0\\shpz0")
                        .arg(r.left())
                        .arg(r.top())
                        .arg(r.right() + 1)
                        .arg(r.bottom() + 1);
        auto prop = [&](const char *name, const QString &value) {
            s += QStringLiteral("{\\sp{\\sn %1}{\\sv %2}}").arg(QLatin1String(name), value);
        };
        const QColor line = colorFromOle(st.lineColor);
        prop("shapeType", QString::number(type));
        prop("lineColor", QString::number(line.red() + line.green() * 256 + line.blue() * 65536));
        prop("lineWidth", QString::number(emu(std::max(1, st.lineWeight) * 15)));
        if (st.lineStyle == 2 || st.lineStyle == 3)
            prop("lineDashing", QString::number(st.lineStyle == 2 ? 1 : 2));
        prop("fFilled", QString::number(filled ? 1 : 0));
        if (filled) {
            const QColor back = colorFromOle(st.backColor);
            prop("fillColor", QString::number(back.red() + back.green() * 256 + back.blue() * 65536));
        }
        if (flipV)
            prop("fFlipV", QStringLiteral("1"));
        s += QStringLiteral("}}");
        return s;
    };
    // A bar of colour: a frame filled with it, which word processors draw in
    // their order, so that a rule written after the texts lies over them.
    auto bar = [&](int left, int top, int width, int height, qint64 color) {
        return QStringLiteral("\\pard\\plain\\phpg\\pvpg\\posx%1\\posy%2\\absw%3\\absh-%4\\nowrap"
                              "\\dfrmtxtx0\\dfrmtxty0\\sl0\\cbpat%5{\\fs2 }\\par\n")
            .arg(std::max(0, left))
            .arg(std::max(0, top))
            .arg(std::max(1, std::min(width, doc.paperWidth - std::max(0, left))))
            .arg(std::max(1, height))
            .arg(colorIndex(color));
    };
    for (int p = 0; p < doc.pages.size(); ++p) {
        QString drawings, page, over;
        for (const PageItem &it : doc.pages[p].items) {
            const ItemStyle &st = it.style;
            const int weight = std::max(1, st.lineWeight) * 15;
            // Solid level rules are bars; anything else is a drawing shape.
            if (it.kind == PageItem::Line && st.lineStyle == 1 && it.line.dy() == 0) {
                const QLine &l = it.line;
                over += bar(std::min(l.x1(), l.x2()), l.y1() - weight / 2, std::abs(l.dx()) + 1, weight, st.lineColor);
                continue;
            }
            if (it.kind == PageItem::Line) {
                const QLine &l = it.line;
                if (st.lineStyle == 0)
                    continue;
                const QRect r = QRect(QPoint(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2())),
                                      QPoint(std::max(l.x1(), l.x2()), std::max(l.y1(), l.y2())));
                drawings += shape(20, r, st, (l.dx() < 0) != (l.dy() < 0) && l.dx() != 0 && l.dy() != 0, false);
                continue;
            }
            if (it.kind == PageItem::Shape) {
                drawings += shape(st.shape == 1 ? 3 : st.shape == 2 ? 2 : 1, it.rect, st, false, st.backStyle == 1);
                continue;
            }
            if (it.kind == PageItem::Picture) {
                drawings += picture(it);
                continue;
            }
            if (it.kind != PageItem::Text && it.kind != PageItem::RichText)
                continue;
            const QString text = it.kind == PageItem::Text ? shownLines(it) : it.text;
            const FontSpec &f = st.font;
            QString frame = QStringLiteral("\\pard\\plain\\phpg\\pvpg\\posx%1\\posy%2\\absw%3\\absh-%4"
                                           "\\nowrap\\dfrmtxtx0\\dfrmtxty0\\sl0%5")
                                .arg(it.rect.left())
                                .arg(it.rect.top())
                                // A word processor moves a frame wider than the paper
                                // left until it fits: it ends at the paper's edge instead.
                                .arg(std::max(1, std::min(it.rect.width(), doc.paperWidth - it.rect.left())))
                                .arg(std::max(1, it.rect.height()))
                                .arg(st.alignment == 1   ? QStringLiteral("\\qr")
                                     : st.alignment == 2 ? QStringLiteral("\\qc")
                                                         : QStringLiteral("\\ql"));
            static const char *const sides[] = {"l", "t", "r", "b"};
            for (int i = 0; i < 4; ++i)
                if (st.borderStyle[i])
                    frame += QStringLiteral("\\brdr%1\\brdrs\\brdrw15\\brdrcf%2")
                                 .arg(QLatin1String(sides[i]))
                                 .arg(colorIndex(st.borderColor));
            if (st.backStyle == 1)
                frame += QStringLiteral("\\cbpat%1").arg(colorIndex(st.backColor));
            frame += QStringLiteral("{\\f%1\\fs%2\\cf%3%4%5%6 %7}\\par\n")
                         .arg(fonts.indexOf(freeFontFamily(f.name)))
                         .arg(int(std::lround(f.size * 2)))
                         .arg(colorIndex(st.foreColor))
                         .arg(f.bold ? QStringLiteral("\\b") : QString())
                         .arg(f.italic ? QStringLiteral("\\i") : QString())
                         .arg(f.underline ? QStringLiteral("\\ul") : QString())
                         .arg(escapeRtf(text));
            page += frame;
        }
        // Rules over the texts; the page's frames and drawings hang on a
        // paragraph of its own in the flow, which ends with the break to the
        // next page.
        out += page + over;
        out += QStringLiteral("\\pard\\plain\\fs2 ") + drawings
               + (p + 1 < doc.pages.size() ? QStringLiteral("\\page") : QString()) + QStringLiteral("\\par\n");
    }
    out += QStringLiteral("}\n");
    return out;
}

class RtfExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("rtf"); }
    void exportPages(const PageDocument &doc) override
    {
        const QString out = rtfDocument(doc);
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(out.toLatin1()) < 0 || !file.commit())
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("rtf"), QStringLiteral("QvReport.RtfExport"),
                               [] { return std::make_shared<RtfExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
