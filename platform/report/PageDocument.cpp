// Page document file: a versioned binary stream of the page model.
#include "report/PageDocument.h"
#include "report/PageStream_p.h"

#include "automation/AutomationError.h"
#include "system/OutputFile.h"

#include <QDataStream>
#include <QFile>


namespace qv::report {

namespace {
// Together with the version this leads the stream, so `load` turns away a foreign file before it
// reads a single string or count.
constexpr quint32 kMagic = 0x51565044; // "QVPD"
// Version 3 adds each text's inset; version 2 files read with none.
constexpr quint32 kVersion = 3;

// What a page document may hold: a damaged or forged file must not bring an
// item kind that does not exist or coordinates whose sums overflow.
constexpr int kMaxTwips = 1 << 24; // about 11,600 inches

// Both ends count as inside. The 64-bit parameters take `int` and `qint32` values alike without
// narrowing them.
bool inRange(qint64 v, qint64 low, qint64 high) { return v >= low && v <= high; }
bool coordinate(int v) { return inRange(v, -kMaxTwips, kMaxTwips); }

// `kind` and `pageField` come as the raw numbers read, because `load` stores them in the item only
// once they have passed here.
bool validItem(qint32 kind, qint32 pageField, const PageItem &it)
{
    const ItemStyle &st = it.style;
    return inRange(kind, PageItem::Text, PageItem::Picture) && inRange(pageField, 0, 2)
        && coordinate(it.rect.left()) && coordinate(it.rect.top()) && coordinate(it.rect.right())
        && coordinate(it.rect.bottom()) && coordinate(it.line.x1()) && coordinate(it.line.y1())
        && coordinate(it.line.x2()) && coordinate(it.line.y2()) && st.font.size >= 0.0
        && st.font.size <= 4000.0 /* false for NaN */ && inRange(st.lineWeight, 0, 100000)
        && inRange(it.textInset, 0, kMaxTwips);
}
// An empty text and one of blanks, tabs or line ends alike give false.
bool hasVisibleCharacter(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return true;
    return false;
}
} // namespace

bool showsContent(const PageItem &it)
{
    switch (it.kind) {
    case PageItem::Text:
        // The number is filled in after the run, so a page field counts even while its text is
        // still empty.
        if (it.pageField != 0)
            return true;
        [[fallthrough]];
    case PageItem::RichText:
        return hasVisibleCharacter(it.text);
    case PageItem::Picture:
        return !it.image.isNull();
    case PageItem::Line:
    case PageItem::Shape:
        return false;
    }
    return false;
}

// Wider than `showsContent`: a blank text with `borderStyle` {0, 0, 1, 0} is ink, through its one
// ruled side, but not content.
bool showsInk(const PageItem &it)
{
    const ItemStyle &st = it.style;
    switch (it.kind) {
    case PageItem::Text:
        for (int side : st.borderStyle)
            if (side != 0)
                return true;
        // A fill counts whatever its colour, even white on white paper.
        if (it.pageField != 0 || st.backStyle == 1)
            return true;
        [[fallthrough]];
    case PageItem::RichText:
        return hasVisibleCharacter(it.text);
    case PageItem::Line:
        return st.lineStyle != 0;
    case PageItem::Shape:
        // A shape left at the `ItemStyle` defaults has `lineStyle` 1 and therefore shows.
        return st.lineStyle != 0 || st.backStyle == 1;
    case PageItem::Picture:
        return !it.image.isNull();
    }
    return false;
}

// The lambdas hold a bare `this`, so they must not outlive the document. Failures reach the caller
// as the AutomationError thrown by `save` or `load`.
PageDocument::PageDocument()
{
    addProperty(QStringLiteral("Count"), [this] { return Variant(count()); });
    addMethod(QStringLiteral("Save"), [this](VariantList &a) {
        save(a.value(0).toText());
        return Variant();
    });
    addMethod(QStringLiteral("Load"), [this](VariantList &a) {
        load(a.value(0).toText());
        return Variant();
    });
}

void PageDocument::save(const QString &fileName) const
{
    qv::sys::OutputFile f(fileName);
    if (!f.open())
        throw AutomationError(75, QStringLiteral("QvReport"),
                              QStringLiteral("Cannot write the page document %1: %2").arg(fileName, f.errorString()));
    QDataStream s(f.device());
    // Pins how Qt encodes its own types, whichever Qt 6 runs; `load` must set the same version.
    s.setVersion(QDataStream::Qt_6_0);
    // The order and the fixed 32-bit widths are the format: `load` reads the same sequence, so a
    // change here needs one there and a new `kVersion`.
    s << kMagic << kVersion << title << qint32(paperSize) << qint32(orientation) << qint32(paperWidth)
      << qint32(paperHeight) << qint32(copies) << qint32(pages.size());
    for (const Page &p : pages) {
        s << qint32(p.items.size());
        // Fields not listed, such as `wrapped`, `richRuns`, `band` and `keeping`, come back with
        // their defaults.
        for (const PageItem &it : p.items)
            s << qint32(it.kind) << it.section << it.control << it.rect << it.line << it.text << it.html
              << it.style << it.image << qint32(it.pageField) << it.outputFormat << it.textFits
              << qint32(it.textInset);
    }
    if (!f.commit()) // a failed write of the stream fails the commit
        throw AutomationError(75, QStringLiteral("QvReport"),
                              QStringLiteral("Cannot write the page document %1: %2").arg(fileName, f.errorString()));
}

// Everything is read into locals and handed over at the end, so a throw leaves the document as it
// was.
void PageDocument::load(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw AutomationError(53, QStringLiteral("QvReport"),
                              QStringLiteral("Cannot open the page document %1: %2").arg(fileName, f.errorString()));
    QDataStream s(&f);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    s >> magic >> version;
    if (magic != kMagic || version < 2 || version > kVersion)
        throw AutomationError(321, QStringLiteral("QvReport"),
                              QStringLiteral("%1 is not a page document").arg(fileName));
    qint32 ps, o, pw, ph, cp, n;
    QString t;
    s >> t >> ps >> o >> pw >> ph >> cp >> n;
    const auto damaged = [&fileName] {
        return AutomationError(321, QStringLiteral("QvReport"),
                               QStringLiteral("The page document %1 is damaged").arg(fileName));
    };
    // The status comes first: the numbers mean something only if the whole header was read. `n`
    // has no upper limit here, as the stream running out ends the page loop.
    if (s.status() != QDataStream::Ok || n < 0 || !inRange(pw, 1, kMaxTwips) || !inRange(ph, 1, kMaxTwips)
        || !inRange(o, 0, 2) || !inRange(cp, 0, 9999))
        throw damaged();
    PageList loaded;
    // With `n` 1000 in a file of two pages, the third item count fails to read, an empty page is
    // added, the loop stops and the check after it throws.
    for (qint32 i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
        Page p;
        qint32 m = 0;
        s >> m;
        for (qint32 j = 0; j < m && s.status() == QDataStream::Ok; ++j) {
            PageItem it;
            qint32 kind, pf;
            s >> kind >> it.section >> it.control >> it.rect >> it.line >> it.text >> it.html >> it.style
                >> it.image >> pf >> it.outputFormat >> it.textFits;
            // Stays 0 for a version 2 file, which `validItem` accepts.
            qint32 inset = 0;
            if (version >= 3)
                s >> inset;
            it.textInset = inset;
            if (s.status() != QDataStream::Ok || !validItem(kind, pf, it))
                throw damaged();
            // Cast only now, when the number is known to name a real kind.
            it.kind = PageItem::Kind(kind);
            it.pageField = pf;
            p.items << it;
        }
        // Pages beyond the resident limit go to the temporary page file as they are added, so a
        // long document does not fill memory.
        loaded << p;
    }
    if (s.status() != QDataStream::Ok)
        throw damaged();
    // The margins are not in the file and keep their values, 0 in a new document.
    title = t;
    paperSize = ps; orientation = o; paperWidth = pw; paperHeight = ph; copies = cp;
    pages = std::move(loaded);
}

// A failed load throws through here, so the caller gets a fully loaded document or none.
std::shared_ptr<PageDocument> PageDocument::fromFile(const QString &fileName)
{
    auto d = std::make_shared<PageDocument>();
    d->load(fileName);
    return d;
}

} // namespace qv::report
