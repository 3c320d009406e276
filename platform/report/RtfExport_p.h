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

// One run of text in its font, size (points), emphasis and colour; set with
// kerning only when asked (the document's texts are set without, as the
// engine measures them).
QString run(Tables &t, const QString &family, double points, bool bold, bool italic, bool underline, qint64 color,
            const QString &text, bool kerning = false);

// A text item's content as paragraphs of runs, as a document holds them:
// a text's paragraphs as its own line ends make them, a rich text's as its
// document has them, each run with its own formatting, and no line break
// of the engine's written inside (a word processor wraps them, and words
// typed into them flow on). Every line of a paragraph has one fixed
// height, and each paragraph takes the lines the page gives it.
struct Paragraph
{
    int alignment = 0;    // 0 left, 1 right, 2 centred, 3 justified
    QString runs;
    int spaceBefore = 0;  // twips above its first line
    int linePitch = 0;    // twips each line takes, the first included
    int lines = 0;        // lines the page gives it
};
struct Content
{
    QList<Paragraph> paragraphs;
    int height = 0;       // twips the paragraphs take, spacing included
    int widest = 0;       // twips of its widest line
};
Content contentOf(const PageItem &it, Tables &t);

// A solid level rule (twips on the paper).
struct Rule
{
    int left, right, top, weight;
    qint64 color;
};

// The texts and level rules of one page in the document's flow: one table
// whose rows have the fixed heights of the page's stretches, texts where
// the PDF puts them. The rules the flow cannot draw (one beside a text of
// its stretch) are left in `rules` for the caller to draw. Lengths in
// twips; the flow starts at the left margin and at `top` from the paper's
// top, and the right margin is as wide as the left.
QString pageTexts(const QList<const PageItem *> &texts, QList<Rule> &rules, Tables &t, int paperWidth, int margin,
                  int top);

} // namespace qv::report::rtf
