// The page model: every page of a run as placed items (section, control,
// text, rectangle in twips from the paper's top-left corner, style). Every
// output reads it; it is saved and loaded as the page document.
#pragma once
#include "automation/Object.h"
#include "report/Control.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QPointF>
#include <QRgb>
#include <QRect>

#include <functional>
#include <iterator>
#include <memory>

namespace qv::report {

struct ItemStyle
{
    FontSpec font;
    qint64 foreColor = 0;
    qint64 backColor = 0xFFFFFF;
    int backStyle = 0;
    int alignment = 0;
    int verticalAlignment = 0;
    int borderStyle[4] = {0, 0, 0, 0};
    qint64 borderColor = 0;
    bool wordWrap = true;
    int lineWeight = 1;
    qint64 lineColor = 0;
    int lineStyle = 1;
    int shape = 0;
    int pictureAlignment = 0;
    bool operator==(const ItemStyle &) const = default;
};

// A stretch of a rich text as the run laid it out: one line's text in one
// format, up to a tab (or, on a justified line, a blank), drawn from where
// its baseline starts, in twips from the top-left corner of the item's text
// area. Painting draws these as they are and never lays the document out
// again.
struct RichRun
{
    QPointF at;
    QString text;
    QString font;           // QFont::toString() of the run's font
    bool kerning = false;
    bool ownColor = false;  // else the item's fore colour
    QRgb color = 0;
    bool operator==(const RichRun &) const = default;
};

struct PageItem
{
    enum Kind { Text, RichText, Line, Shape, Picture };
    Kind kind = Text;
    QString section;
    QString control;
    QRect rect;        // twips on the paper
    QLine line;        // lines only, twips on the paper
    QString text;      // the plain text shown (rich text too)
    QString html;      // rich text only: the formatted part shown on this page
    ItemStyle style;
    QImage image;
    // Page number (1) or page count (2) filled in after the run.
    int pageField = 0;
    QString outputFormat;
    // Set by the run when it measured the text into a box that grows to
    // hold it: painting need not measure it again, and a word wider than
    // the box breaks inside it (a box that does not grow keeps it whole).
    bool textFits = false;
    // The text broken into lines ("\n") as the run measured it, so that
    // painting need not break it again; empty when not measured.
    QString wrapped;
    // Twips kept free each side of the text, so neighbours never touch.
    int textInset = 0;
    // Rich text only: its part on this page as laid out by the run, when
    // `richLaidOut` (a saved page document keeps only `html`, which is
    // then laid out again to be drawn).
    bool richLaidOut = false;
    QList<RichRun> richRuns;
    // Where the run took the item from, for checks of the pages (a saved
    // page document does not keep them): its section's kind, the band it
    // was placed in (counted over the run: one number for every item of
    // one placed section), its control's top in that section as designed,
    // before anything grew (twips), and the bottom on the paper of the
    // part of the band placed on this page (twips).
    SectionKind sectionKind = SectionKind::Detail;
    int band = 0;
    int designedTop = 0;
    int bandBottom = 0;
    // A label's own text (a caption), not a field's value: the page flow
    // keeps it on the page of the field it introduces (kept in the page
    // file, not in a saved page document).
    bool caption = false;
    // What the page flow kept together where the item stands, for the word
    // processor's form of the page to keep the same (`Keeping` flags; kept
    // in the page file, not in a saved page document, whose items have
    // band 0 and none of them).
    enum Keeping : quint8 {
        // Its band waited for the band after it and went to that band's
        // page with it (a group's heading, a sub-report's opening).
        HeldWithNext = 1,
        // Its band went on the page in one piece (not split between pages,
        // nor cut at a page break or a sub-report).
        PlacedWhole = 2,
        // The first text of its part of the band that can grow: one the
        // page may break between its lines (a rich text, a field that grew
        // past its box).
        FirstGrowing = 4,
        // A caption kept on the page of the text it introduces (the first
        // text under it across its width, a field's value).
        KeptWithText = 8,
        // A text that can grow, FirstGrowing or a later one.
        Grows = 16,
    };
    quint8 keeping = 0;
};

// Whether the item puts anything on the paper: a text or rich text with a
// visible character, a page number, a filled or bordered box, a line, a
// shape or a picture. An item that shows nothing neither opens nor fills a
// page.
bool showsInk(const PageItem &item);
// Whether the item is something a page is printed for: a text or rich text
// with a visible character, a page number or a picture. Rules, lines and
// boxes only frame such content: a page, or a part of a band, that holds
// them alone holds nothing to read.
bool showsContent(const PageItem &item);

struct Page
{
    QList<PageItem> items;
    // The page ended where the layout asked for a new page (a page break,
    // a section's NewPage), not because it was full (for checks of the
    // pages; a saved page document does not keep it).
    bool endsAtBreak = false;
};

// The pages of a run. The first few stay in memory; every later page goes
// to a temporary page file as soon as the next one starts, and is read back
// when asked for, so a run's memory follows its largest page, not its
// number of pages. Pages are read, never changed, once the next one starts.
// A reference from at() stays valid while fewer than kCachedPages other
// spilled pages are read, so every reader holds one page at a time: it
// keeps nothing of a page (a reference, a pointer to an item, a row of
// textRows()) past reading the next, and copies what it needs longer, or
// reads the pages again (the spreadsheet export's two passes). The outputs,
// the preview, printing and the saved page document all read so.
class PageList
{
public:
    static constexpr int kCachedPages = 8;

    PageList();
    ~PageList();
    PageList(const PageList &) = delete;
    PageList &operator=(const PageList &) = delete;
    PageList(PageList &&) noexcept;
    PageList &operator=(PageList &&) noexcept;

    int size() const;
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    const Page &at(int index) const;
    const Page &operator[](int index) const { return at(index); }
    const Page &first() const { return at(0); }
    const Page &last() const { return at(size() - 1); }
    // A copy of the page, or an empty one past the end.
    Page value(int index) const { return index >= 0 && index < size() ? at(index) : Page(); }

    // Appends `page` as the page being filled; the one before is finished.
    void append(Page page);
    PageList &operator<<(Page page)
    {
        append(std::move(page));
        return *this;
    }
    // The page being filled (the last one); only it may change.
    Page &open();

    // Fills the page number and page count fields of every page, those in
    // the file as they are read back.
    void resolveFields(std::function<void(PageItem &item, int index, int count)> resolve);

    // How many pages stay in memory before the rest go to the file; the
    // default is QUOVANT_RESIDENT_PAGES when set, else 16.
    void setResidentLimit(int pages);
    static int defaultResidentLimit();
    // Whether any page went to the file.
    bool spilled() const;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = const Page *;
        using reference = const Page &;
        const_iterator(const PageList *list, int index) : m_list(list), m_index(index) {}
        const Page &operator*() const { return m_list->at(m_index); }
        const Page *operator->() const { return &m_list->at(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_index == o.m_index; }
        bool operator!=(const const_iterator &o) const { return m_index != o.m_index; }

    private:
        const PageList *m_list;
        int m_index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    struct Store;
    std::unique_ptr<Store> d;
};

class PageDocument : public qv::Object
{
public:
    PageDocument();
    QString className() const override { return QStringLiteral("QvReport.Pages"); }

    QString title;
    int paperSize = 9;
    int orientation = 1;
    int paperWidth = 11906;  // twips
    int paperHeight = 16838; // twips
    int copies = 1;
    // The run's left and right page margins, for checks of the pages (a
    // saved page document does not keep them: 0).
    int leftMargin = 0, rightMargin = 0;
    PageList pages;

    int count() const { return int(pages.size()); }
    // Throws AutomationError naming the file when it cannot be written or read.
    void save(const QString &fileName) const;
    void load(const QString &fileName);
    static std::shared_ptr<PageDocument> fromFile(const QString &fileName);
};

using PageDocumentPtr = std::shared_ptr<PageDocument>;

} // namespace qv::report
