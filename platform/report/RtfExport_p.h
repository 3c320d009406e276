// Pieces the RTF export's files share: the font and colour tables filled as
// the pages are written, escaped text, runs of text, and a page's texts in
// the document's flow.
#pragma once
#include "report/PageDocument.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qv::report::rtf {

// The font and colour tables, filled as the pages are written.
class Tables
{
public:
    int font(const QString &family);   // index in the font table (a free font's)
    int color(qint64 ole);             // index in the colour table, from 1
    QString text();                    // "{\fonttbl...}{\colortbl;...}"

private:
    QStringList m_fonts;
    QList<qint64> m_colors;
};

// Text with \ { } escaped, line ends as \line, tabs as \tab, characters
// beyond ASCII as \uN, and a blank after a blank as a fixed blank.
QString escape(const QString &text);

// One run of text in its font, size (points), emphasis and colour.
QString run(Tables &t, const QString &family, double points, bool bold, bool italic, bool underline, qint64 color,
            const QString &text);

// A text item's content as paragraphs of runs, as the page draws it: a
// text's lines as the engine broke them (one paragraph, lines a fixed pitch
// apart), a rich text's paragraphs with each run's own formatting (lines
// broken by the word processor).
struct Paragraph
{
    int alignment = 0; // 0 left, 1 right, 2 centred, 3 justified
    QString runs;
};
struct Content
{
    QList<Paragraph> paragraphs;
    double height = 0;  // twips the content takes on the page
    int linePitch = 0;  // twips from line to line; 0: the word processor's own
};
Content contentOf(const PageItem &it, Tables &t);

// A solid level rule (twips on the paper).
struct Rule
{
    int left, right, top, weight;
    qint64 color;
};

// The texts of one page (text and rich-text items) in the document's flow:
// rows of table cells, each text where the PDF puts it, with a gap of the
// right height between rows. The rules that lie between rows or along a
// row's edge are drawn in the flow as borders and taken out of `rules`; the
// rest are the caller's to draw. Lengths in twips; the flow starts at the
// left margin and at `top` from the paper's top, and the right margin is
// as wide as the left.
QString pageTexts(const QList<const PageItem *> &texts, QList<Rule> &rules, Tables &t, int paperWidth, int margin,
                  int top);

} // namespace qv::report::rtf
