// RTF export: the report's paper and orientation, each page as the PDF
// shows it (texts in the flow where the PDF puts them, drawing shapes), a
// page break between pages; rich text keeps its runs, and a picture every
// page shows in one place (the logo) is stored once, in the page header.
// The word-processor formats are made from it.
#include "report/Exporter.h"
#include "report/ReportTypes.h"
#include "report/RtfExport_p.h"

#include <QBuffer>
#include <QHash>
#include <cmath>
#include <optional>

#include "system/OutputFile.h"

namespace qv::report {

namespace {

using rtf::Tables;

// Twips as EMU (English metric units) for drawing objects.
qint64 emu(int twips) { return qint64(twips) * 635; }

QString rgb(qint64 ole)
{
    const QColor c = colorFromOle(ole);
    return QString::number(c.red() + c.green() * 256 + c.blue() * 65536);
}

// A drawing shape placed on the page, in front of the texts or (a
// background the page paints before its texts) behind them.
QString shape(int type, const QRect &r, const QString &properties, bool behindTexts = false)
{
    // LibreOffice keeps a shape behind the texts only when told twice.
    return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4"
                          "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0"
                          "\\shpfblwtxt%5\\shpz0{\\sp{\\sn shapeType}{\\sv %6}}")
               .arg(r.left())
               .arg(r.top())
               .arg(r.right() + 1)
               .arg(r.bottom() + 1)
               .arg(behindTexts ? 1 : 0)
               .arg(type)
           + (behindTexts ? QStringLiteral("{\\sp{\\sn fBehindDocument}{\\sv 1}}") : QString()) + properties
           + QStringLiteral("}}");
}

QString property(const char *name, const QString &value)
{
    return QStringLiteral("{\\sp{\\sn %1}{\\sv %2}}").arg(QLatin1String(name), value);
}

// A line, a box, an ellipse: its outline in its colour, weight and dashes,
// and its fill (behind the texts).
QString outlined(int type, const QRect &r, const ItemStyle &st, bool flipV, bool filled)
{
    QString p = property("lineColor", rgb(st.lineColor))
                + property("lineWidth", QString::number(emu(std::max(1, st.lineWeight) * 15)));
    if (st.lineStyle == 2 || st.lineStyle == 3)
        p += property("lineDashing", QString::number(st.lineStyle == 2 ? 1 : 2));
    p += property("fFilled", QString::number(filled ? 1 : 0));
    if (filled)
        p += property("fillColor", rgb(st.backColor));
    if (flipV)
        p += property("fFlipV", QStringLiteral("1"));
    // A filled box is a background: texts stand on it.
    return shape(type, r, p, filled);
}

// A bar of colour with no outline: a solid level rule as thick as its
// weight, or (behind the texts) the background of a box with no text.
QString bar(const QRect &r, qint64 color, bool behindTexts = false)
{
    return shape(1, r,
                 property("fLine", QStringLiteral("0")) + property("fFilled", QStringLiteral("1"))
                     + property("fillColor", rgb(color)),
                 behindTexts);
}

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
    return shape(75, QRect(left, top, width, height),
                 property("fLine", QStringLiteral("0"))
                     + QStringLiteral("{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4 %5}}}")
                           .arg(it.image.width())
                           .arg(it.image.height())
                           .arg(width)
                           .arg(height)
                           .arg(QString::fromLatin1(png.toHex())));
}

// A picture every page from the second on shows alike (the logo of the
// page header): stored once, in the document's page header.
struct HeaderPicture
{
    PageItem item;
    bool firstPageToo = false;
};

std::optional<HeaderPicture> headerPicture(const PageDocument &doc)
{
    if (doc.pages.size() < 2)
        return std::nullopt;
    // Images by content: a page read back from the page file holds its own copy.
    QHash<qint64, size_t> hashes;
    const auto imageKey = [&](const QImage &image) {
        auto it = hashes.find(image.cacheKey());
        if (it == hashes.end())
            it = hashes.insert(image.cacheKey(),
                               qHashBits(image.constBits(), size_t(image.sizeInBytes()), size_t(image.width())));
        return *it;
    };
    struct Key
    {
        QRect rect;
        size_t image;
        bool operator==(const Key &) const = default;
    };
    const auto keysOf = [&](const Page &page) {
        QList<Key> keys;
        for (const PageItem &it : page.items)
            if (it.kind == PageItem::Picture && !it.image.isNull())
                keys << Key{it.rect, imageKey(it.image)};
        return keys;
    };
    QList<Key> common = keysOf(doc.pages[1]);
    for (int p = 2; p < doc.pages.size() && !common.isEmpty(); ++p) {
        const QList<Key> here = keysOf(doc.pages[p]);
        common.removeIf([&](const Key &k) { return !here.contains(k); });
    }
    if (common.isEmpty())
        return std::nullopt;
    HeaderPicture h;
    for (const PageItem &it : doc.pages[1].items)
        if (it.kind == PageItem::Picture && !it.image.isNull() && Key{it.rect, imageKey(it.image)} == common.first()) {
            h.item = it;
            break;
        }
    h.firstPageToo = keysOf(doc.pages[0]).contains(common.first());
    return h;
}

bool isHeaderPicture(const PageItem &it, const std::optional<HeaderPicture> &h)
{
    return h && it.kind == PageItem::Picture && it.rect == h->item.rect && it.image.size() == h->item.image.size()
           && (it.image.cacheKey() == h->item.image.cacheKey() || it.image == h->item.image);
}

// The document: every item where the PDF puts it. Texts stand in the flow
// (rows of table cells spaced to their places, rtf::pageTexts), in their
// font, size, emphasis, colour and alignment, with the level rules the flow
// can draw as borders; other lines, boxes and pictures are drawing shapes
// placed on the page in front of the texts, anchored at the paragraph that
// opens the page.
QString rtfDocument(const PageDocument &doc)
{
    constexpr int margin = 360; // twips, the left and top margins the flow starts at
    constexpr int opening = 20; // twips of the paragraph that opens a page, above the margin
    Tables tables;
    const std::optional<HeaderPicture> logo = headerPicture(doc);
    QString body;
    for (int p = 0; p < doc.pages.size(); ++p) {
        // Backgrounds first: LibreOffice puts a shape behind the texts
        // only while no shape in front comes before it in its paragraph.
        QString behind, drawings;
        QList<const PageItem *> texts;
        QList<rtf::Rule> rules;
        for (const PageItem &it : doc.pages[p].items) {
            const ItemStyle &st = it.style;
            if (it.kind == PageItem::Line) {
                const QLine &l = it.line;
                if (st.lineStyle == 0)
                    continue;
                if (st.lineStyle == 1 && l.dy() == 0) {
                    const int weight = std::max(1, st.lineWeight) * 15;
                    rules << rtf::Rule{std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2()) + 1, l.y1() - weight / 2, weight,
                                       st.lineColor};
                    continue;
                }
                const QRect r = QRect(QPoint(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2())),
                                      QPoint(std::max(l.x1(), l.x2()), std::max(l.y1(), l.y2())));
                drawings += outlined(20, r, st, (l.dx() < 0) != (l.dy() < 0) && l.dx() != 0 && l.dy() != 0, false);
            } else if (it.kind == PageItem::Shape) {
                (st.backStyle == 1 ? behind : drawings) +=
                    outlined(st.shape == 1 ? 3 : st.shape == 2 ? 2 : 1, it.rect, st, false, st.backStyle == 1);
            } else if (it.kind == PageItem::Picture) {
                if (!isHeaderPicture(it, logo))
                    drawings += picture(it);
            } else if (it.kind == PageItem::Text || it.kind == PageItem::RichText) {
                // A box with nothing to read is drawn, not written: its
                // background, its level borders as rules, its upright ones
                // as lines.
                if (!it.text.trimmed().isEmpty()) {
                    texts << &it;
                    continue;
                }
                if (st.backStyle == 1)
                    behind += bar(it.rect, st.backColor, true);
                const QRect &r = it.rect;
                const int right = r.left() + r.width(), bottom = r.top() + r.height();
                for (const int y : {st.borderStyle[1] ? r.top() : -1, st.borderStyle[3] ? bottom : -1})
                    if (y >= 0)
                        rules << rtf::Rule{r.left(), right + 1, y - 7, 15, st.borderColor};
                ItemStyle edge;
                edge.lineColor = st.borderColor;
                for (const int x : {st.borderStyle[0] ? r.left() : -1, st.borderStyle[2] ? right : -1})
                    if (x >= 0)
                        drawings += outlined(20, QRect(x, r.top(), 1, r.height()), edge, false, false);
            }
        }
        const QString flow = rtf::pageTexts(texts, rules, tables, doc.paperWidth, margin, margin);
        // Rules the flow could not draw as borders are bars of colour.
        for (const rtf::Rule &r : rules)
            drawings += bar(QRect(r.left, r.top, r.right - r.left, r.weight), r.color);
        // The paragraph that opens the page holds its drawings; the page's
        // table follows it at the top margin.
        body += QStringLiteral("\\pard\\plain%1\\sl-%2{\\fs2 ")
                    .arg(p > 0 ? QStringLiteral("\\pagebb") : QString())
                    .arg(opening)
                + behind + drawings + QStringLiteral("}\\par\n") + flow;
    }

    // Texts are set without kerning, as the engine measures them: the
    // normal style says so (LibreOffice kerns by default and set a long
    // line of codes 2 mm shorter).
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720") + tables.text()
                  + QStringLiteral("{\\stylesheet{\\ql\\kerning0 Normal;}}");
    // No bottom margin: the page's table ends where the PDF's page does, its
    // last row's border below it.
    out += QStringLiteral("\n\\paperw%1\\paperh%2\\margl%4\\margr%4\\margt%5\\margb0%3\n")
               .arg(doc.paperWidth)
               .arg(doc.paperHeight)
               .arg(doc.orientation == 2 ? QStringLiteral("\\landscape") : QString())
               .arg(margin)
               .arg(margin - opening);
    if (logo) {
        // The header starts at the paper's top; its one paragraph only
        // anchors the picture, placed on the page as the PDF places it.
        out += QStringLiteral("\\sectd\\headery0");
        if (!logo->firstPageToo)
            out += QStringLiteral("\\titlepg{\\headerf\\pard\\plain\\fs2\\par}");
        out += QStringLiteral("{\\header\\pard\\plain\\fs2 ") + picture(logo->item) + QStringLiteral("\\par}\n");
    }
    // A table may not end the document: a word processor puts a paragraph
    // of its own after it, which would take a page of its own.
    return out + body + QStringLiteral("\\pard\\plain\\sl-1{\\fs2 }\\par\n}\n");
}

class RtfExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("rtf"); }
    void exportPages(const PageDocument &doc) override
    {
        const QString out = rtfDocument(doc);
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
