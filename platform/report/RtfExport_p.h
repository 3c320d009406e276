// Pieces the RTF export's files share: the font and colour tables filled as
// the pages are written, escaped text, runs of text, what a part of a page
// (its header, its body, its footer) puts in the document's flow, and that
// part as rows of a table.
#pragma once
#include "report/PageDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <climits>
#include <deque>

namespace qv::report::rtf {

// The font and colour tables, filled as the pages are written, and the
// document's page count, which a page number's field is made wide enough
// for.
class Tables
{
public:
    explicit Tables(int pageCount = 1) : m_pageCount(pageCount) {}
    int font(const QString &family);   // index in the font table (a free font's)
    int color(qint64 ole);             // index in the colour table, from 1
    QString text();                    // "{\fonttbl...}{\colortbl;...}"
    int pageCount() const { return m_pageCount; }

private:
    QStringList m_fonts;
    QList<qint64> m_colors;
    int m_pageCount;
};

// Text with \ { } escaped, line ends as \line, tabs as \tab, characters
// beyond ASCII as \uN, and a blank after a blank as a fixed blank.
QString escape(const QString &text);

// One run of text in its font, size (points), emphasis and colour; set with
// kerning only when asked (the document's texts are set without, as the
// engine measures them). A page number (1) or page count (2) is the word
// processor's field, so that a sheet an edit adds is numbered right.
QString run(Tables &t, const QString &family, double points, bool bold, bool italic, bool underline, qint64 color,
            const QString &text, bool kerning = false, int pageField = 0);

// A text item's content as paragraphs of runs, as a document holds them:
// a text's paragraphs as its own line ends make them, a rich text's as its
// document has them, each run with its own formatting, and no line break
// of the engine's written inside (a word processor wraps them, and words
// typed into them flow on). Every line of a paragraph has one fixed
// height, and each paragraph takes the lines the page gives it. A picture
// is one paragraph holding it as a character, as high as it is drawn; a
// mark drawn as a short rule is an empty paragraph of a twip with its
// bottom border. A page number or the page count is as wide as the widest
// number of as many digits as the document's page count has, whatever the
// page shows, so that its cell holds the number of every sheet on one line.
struct Paragraph
{
    enum Kind { Text, Picture, Mark };
    int alignment = 0;    // 0 left, 1 right, 2 centred, 3 justified
    QString runs;         // a mark: its border words
    int spaceBefore = 0;  // twips above its first line
    int spaceAfter = 0;   // twips under its last line
    int linePitch = 0;    // twips each line takes, the first included
    int lines = 0;        // lines the page gives it
    Kind kind = Text;
};
struct Content
{
    QList<Paragraph> paragraphs;
    int height = 0;       // twips the paragraphs take, spacing included
    int widest = 0;       // twips of its widest line
    int left = 0;         // a picture or a mark: where it starts across (twips on the paper)
};
Content contentOf(const PageItem &it, Tables &t);

// Where a picture item draws its image: scaled into its box keeping its
// proportions, placed across by its alignment, at the box's top (twips).
QRect pictureRect(const PageItem &it);

// A picture as RTF picture data (PNG) drawn at `size` twips.
QString pictureData(const QImage &image, QSize size);

// The band of the page an item was drawn for, and what the page flow kept
// together there (PageItem::band and PageItem::keeping; band 0: not known,
// as on a saved page document's pages).
struct Drawn
{
    int band = 0;
    quint8 keeping = 0;
    static Drawn of(const PageItem &it) { return {it.band, it.keeping}; }
};

// A line of the page as the flow draws it: a level rule, an upright one
// (twips on the paper; weight in twips; style 1 solid, 2 dashed, 3 dotted).
struct Rule
{
    int left, right, top, weight;
    qint64 color;
    int style = 1;
    Drawn drawn = {};
};
struct Upright
{
    int x, top, bottom, weight;
    qint64 color;
    int style = 1;
    Drawn drawn = {};
};
// The background of a box (twips on the paper).
struct Fill
{
    QRect rect;
    qint64 color;
    Drawn drawn = {};
};
// A drawing neither a border nor a picture in a row can be (an ellipse, a
// slanted line): a shape of `type` with its `properties`, placed beside the
// row it stands by.
struct Drawing
{
    QRect rect;
    int type;
    QString properties;
    bool behindTexts = false;
};

// A drawing of `type` (a line 20, a rectangle 1, a rounded one 2, an
// ellipse 3) over `r`: its outline in the style's colour, weight and dashes,
// and its fill (behind the texts) when `filled`.
Drawing outlined(int type, const QRect &r, const ItemStyle &st, bool flipV, bool filled);

// What one part of a page puts in the flow: its texts and pictures (the
// cells' paragraphs), the lines and boxes that frame or divide them (the
// cells' borders and backgrounds) and the drawings that can be neither.
struct Part
{
    QList<const PageItem *> items;
    QList<Rule> rules;
    QList<Upright> uprights;
    QList<Fill> fills;
    QList<Drawing> drawings;
    // Items the part made itself (a mark drawn as a rule within a row of
    // texts), which `items` points into.
    std::deque<PageItem> own;
    bool isEmpty() const { return items.isEmpty() && rules.isEmpty() && uprights.isEmpty() && fills.isEmpty() && drawings.isEmpty(); }
    // Twips from the paper's top: where its first item starts and its last ends.
    int top() const;
    int bottom() const;
};

// The items of a part as the flow takes them: texts and pictures, lines,
// boxes and backgrounds.
void addItem(Part &part, const PageItem &item);

// A page as the document holds it: the items of its page header, which
// stand above everything else on it, go into the document's page header,
// those of its page footer, below everything else, into its page footer,
// the rest into the body. Page headers or footers that do not stand apart
// (a page header under the report's opening) stay in the body.
struct PageParts
{
    QList<const PageItem *> header, body, footer;
};
PageParts partsOf(const Page &page);

// The page header and footer the document holds for all its pages. A word
// processor saving the file again keeps the header and footer of a
// document's first section only (LibreOffice writes the others' tables and
// paragraph formats outside them), so the document has one section. Its
// header holds the page header's items that every page prints alike in the
// same place (page numbers aside: they are the word processor's fields),
// from the top down to the first that some page prints otherwise or lacks
// (a group's value), and no item that reaches past that; from there down a
// page's header items stand in its body, as its first rows. The footer
// likewise, from the foot up. Pages are taken one at a time.
class SharedFurniture
{
public:
    void add(const PageParts &page);
    // The header's items end above `headerCut`, the footer's start below
    // `footerCut` (twips from the paper's top).
    int headerCut() const;
    int footerCut() const;
    // The items the document's header and footer hold (the first page's).
    QList<const PageItem *> header() const;
    QList<const PageItem *> footer() const;

private:
    QList<PageItem> m_header, m_footer; // the first page's
    bool m_started = false;
    int m_headerCut = INT_MAX, m_footerCut = INT_MIN;
};

// `page` as the document holds it: its header items that reach below
// `headerCut` and its footer items that reach above `footerCut` stand in
// its body.
PageParts sharedParts(PageParts page, int headerCut, int footerCut);

// The least height of a row in the Word 97 form (twips): LibreOffice sets
// a thinner row, exact or not, that high when it writes or reads a .doc.
constexpr int kLeastRow = 23;

// A part as rows of one table in the document's flow, from `top` down
// (twips from the paper's top): texts where the PDF puts them, lines and
// boxes as the borders and backgrounds of the cells they frame. A rule
// that would reach below `limit` (into the page footer) is drawn that much
// higher. Rows of column headings are marked as heading rows when
// `headings` is set. The flow starts at the left margin, and the right
// margin is as wide as the left.
struct Place
{
    int paperWidth, margin, top;
    int limit = INT_MAX;
    bool headings = false;
};
// `bottom` comes back as where the rows end, the last row's bottom border
// included.
QString flowOf(Part &part, Tables &t, const Place &place, int *bottom);

} // namespace qv::report::rtf
