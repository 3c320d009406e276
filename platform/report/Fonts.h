// Fonts of the layouts served by free fonts (Verdana and MS Sans Serif by
// DejaVu Sans, Arial by Liberation Sans, ...), sized in twips so that text
// measures the same on every device the pages are drawn on.
#pragma once
#include "report/Control.h"
#include "report/PageDocument.h"

#include <QFont>
#include <QRect>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextOption>

#include <algorithm>

namespace qv::report {

QString freeFontFamily(const QString &family);
// A font whose pixel size is its size in twips (1 pt = 20 twips).
QFont twipsFont(const FontSpec &wanted);
// Metrics of that font, cached per font description.
const QFontMetricsF &twipsMetrics(const FontSpec &wanted);

// How text in a box is laid out, from Qt::AlignmentFlag and wrap flags (tab
// stops every kTabStop twips):
// Qt::TextWordWrap breaks lines between words; with Qt::TextWrapAnywhere as
// well, a word wider than the box breaks where it must instead of running
// into the next column (for boxes that grow to hold the extra lines).
QTextOption textOption(int flags);
// Bounds in twips of `text` laid out in `box` as the pages draw it.
QRectF textBounds(const FontSpec &font, const QRectF &box, int flags, const QString &text);

// A text keeps kTextInset twips from each side of its box (an eighth of a
// narrow box's width) when another text box of its section touches it,
// overlaps it or stands closer than that beside it on its row, so that the
// texts of neighbours never touch; 0 when none does.
constexpr int kTextInset = 30;
int textInset(const Control &c);
// The width in twips a text of `c` is wrapped to and set in.
inline int textWidth(const Control &c) { return c.width - 2 * textInset(c); }
// The part of an item's box its text is set in (the box less its inset
// each side), and its width in twips.
inline QRectF textArea(const PageItem &it)
{
    return QRectF(it.rect.left() + it.textInset, it.rect.top(), it.rect.width() - 2 * it.textInset, it.rect.height());
}
inline int textWidth(const PageItem &it) { return it.rect.width() - 2 * it.textInset; }

// Tab stops stand every half inch from a box's left edge.
constexpr double kTabStop = 720;
// Width in twips of one line of text, tabs advancing to the next stop.
double lineAdvance(const FontSpec &font, QStringView line);
// Where each line of `text` starts when it wraps in `width` twips: lines
// break at blanks and after hyphens, and only a word wider than the box
// breaks inside it (unless `keepWords`: a box that does not grow shows such
// a word whole on its first line). Line ends ("\n", "\r\n") always break.
// Positions index `text`; the first is 0.
QList<qsizetype> lineStarts(const FontSpec &font, double width, const QString &text, bool keepWords = false);
// Height in twips of `lines` lines of text as the pages set them one under another.
double linesHeight(const FontSpec &font, qsizetype lines);
// The lines of `text` wrapped as above, trailing blanks and line ends cut.
QStringList wrappedLines(const FontSpec &font, double width, const QString &text, bool keepWords = false);
// The lines of `text` that start at `starts` (from lineStarts), cut as above.
QStringList linesAt(const QString &text, const QList<qsizetype> &starts);
// Whether lines starting at `starts` break `text` inside a word, or
// after a hyphen inside a code or a date ("OS-21").
bool breaksInsideWord(const QString &text, const QList<qsizetype> &starts);

// A word (or a number, a date, an audit number) is set smaller rather than
// broken, down to this share of its size.
constexpr double kSmallestFit = 0.7;
// Twips a word set smaller keeps clear of its box's edge, per point of its
// designed size (a quarter of the size).
constexpr double kFitClearance = 5;
// `font`, or the largest smaller size, in quarter points down to
// kSmallestFit of it, at which every word of `text` (a code or a date
// taken whole) fits in `width` twips (every line, when `wraps` is false),
// a quarter of the size clear of the edge; `font` when none does or when
// it fits as it is.
FontSpec fittedFont(const FontSpec &font, double width, const QString &text, bool wraps);

} // namespace qv::report
