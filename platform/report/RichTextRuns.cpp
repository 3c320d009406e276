// Rich text turned into runs of text by its document layout, and drawn
// from them.
#include "report/RichTextRuns.h"

#include "report/Fonts.h"

#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>

namespace qv::report {

namespace {

// A run ends at a tab or a line break and, on a justified line, at a blank
// (the layout widens the blanks there).
bool endsRun(QChar c, bool justified)
{
    return c == QLatin1Char('\t') || c == QChar::LineSeparator || (justified && c == QLatin1Char(' '));
}

} // namespace

int firstLineFrom(const QTextLayout &layout, int position)
{
    int low = 0, high = layout.lineCount();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (layout.lineAt(mid).textStart() < position)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Tells whether text runs alone can reproduce the document. Child frames (tables among them), list
// markers, horizontal rules and inline objects are drawn by Qt outside the plain text, so runs
// would lose them.
bool runsCarry(QTextDocument &doc)
{
    if (!doc.rootFrame()->childFrames().isEmpty())
        return false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.textList() || b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return false;
        if (b.text().contains(QChar::ObjectReplacementCharacter))
            return false;
    }
    return true;
}

// Takes the lines that start in [from, to), so a line belongs to a part by its start alone and
// adjoining ranges neither lose nor repeat one. The block must already be laid out, as positions
// come from its lines.
void appendRichRuns(QList<RichRun> &runs, const QTextBlock &b, double blockTop, int from, int to, double top)
{
    QTextLayout *tl = b.layout();
    const QFont base = b.document()->defaultFont();
    const QString text = b.text();
    const bool justifies = b.blockFormat().alignment() & Qt::AlignJustify;
    // The block's formats, each from its fragment's start.
    struct Format
    {
        int start;
        QString font;
        bool kerning;
        bool ownColor;
        QRgb color;
    };
    QList<Format> formats;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const QTextCharFormat cf = f.charFormat();
        // Resolved against the document's default font, so that the description stored with a run
        // is complete without the document.
        const QFont font = cf.font().resolve(base);
        const bool own = cf.hasProperty(QTextFormat::ForegroundBrush);
        formats.append({f.position() - b.position(), font.toString(), font.kerning(), own,
                        own ? cf.foreground().color().rgba() : QRgb(0)});
    }
    // An empty block has no fragments and nothing to draw; past this point `formats[f]` is valid.
    if (formats.isEmpty())
        return;
    int f = 0;
    for (int i = firstLineFrom(*tl, from); i < tl->lineCount(); ++i) {
        const QTextLine line = tl->lineAt(i);
        const int start = line.textStart();
        const int end = start + line.textLength();
        if (start >= to)
            break;
        // The last line of a justified block is not stretched, so its blanks can stay inside the
        // runs.
        const bool justified = justifies && i + 1 < tl->lineCount();
        // With the block at 300, the line at 20 in it, an ascent of 12 and the part's top at 250,
        // the baseline is at 82.
        const double baseline = blockTop + line.y() + line.ascent() - top;
        for (int at = start; at < end;) {
            // Positions and format starts both ascend, so `f` only moves forward, across lines
            // too.
            while (f + 1 < formats.size() && formats[f + 1].start <= at)
                ++f;
            // Nothing is drawn for these characters; the next run takes its place from cursorToX,
            // so the gap they leave is kept.
            if (endsRun(text[at], justified) || text[at] == QLatin1Char(' ')) {
                ++at;
                continue;
            }
            const int formatEnd = f + 1 < formats.size() ? formats[f + 1].start : int(text.size());
            int stop = at;
            while (stop < end && stop < formatEnd && !endsRun(text[stop], justified))
                ++stop;
            // Trailing blanks are cut from the text only, while `at` still moves on to `stop`.
            // "Net 12\t5" gives "Net 12" and "5"; on a justified line it gives "Net", "12" and
            // "5".
            int shown = stop;
            while (shown > at && text[shown - 1] == QLatin1Char(' '))
                --shown;
            const Format &fm = formats[f];
            runs.append({QPointF(tl->position().x() + line.cursorToX(at), baseline), text.mid(at, shown - at),
                         fm.font, fm.kerning, fm.ownColor, fm.color});
            at = stop;
        }
    }
}

void readItemDocument(const PageItem &it, QTextDocument &d)
{
    d.setDocumentMargin(0);
    // This is the base font that appendRichRuns resolves the fragments' fonts against.
    d.setDefaultFont(twipsFont(it.style.font));
    if (it.html.isEmpty())
        d.setPlainText(it.text);
    else
        d.setHtml(it.html);
}

void paintRichRuns(QPainter &p, const QPointF &origin, const QList<RichRun> &runs, const QColor &foreColor)
{
    // Rich texts share few fonts: each is made from its description once.
    static QHash<QString, QFont> fonts;
    // Points into `runs`, which is not changed during the loop; null makes the first run set its
    // font.
    const QString *fontSet = nullptr;
    bool kerningSet = false;
    int colorSet = -1; // 0 fore colour, 1 the last run's own
    QRgb lastColor = 0;
    for (const RichRun &r : runs) {
        // Kerning is compared on its own because the font's description does not carry it. It is
        // set on a copy, so the cached font stays the same for other runs.
        if (!fontSet || *fontSet != r.font || kerningSet != r.kerning) {
            auto found = fonts.find(r.font);
            if (found == fonts.end()) {
                QFont f;
                f.fromString(r.font);
                // As the engine measures: unhinted, whatever the description says.
                f.setHintingPreference(QFont::PreferNoHinting);
                found = fonts.insert(r.font, f);
            }
            QFont f = *found;
            f.setKerning(r.kerning);
            p.setFont(f);
            fontSet = &r.font;
            kerningSet = r.kerning;
        }
        // The pen changes only when the colour does: runs in own red, own red, own blue and fore
        // colour set it at the first, third and fourth. The painter is left with the last font and
        // pen set here.
        if (r.ownColor ? (colorSet != 1 || lastColor != r.color) : colorSet != 0) {
            p.setPen(r.ownColor ? QColor::fromRgba(r.color) : foreColor);
            colorSet = r.ownColor ? 1 : 0;
            lastColor = r.color;
        }
        p.drawText(origin + r.at, r.text);
    }
}

} // namespace qv::report
