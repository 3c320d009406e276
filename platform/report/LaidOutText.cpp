// A long text laid out a window of paragraphs at a time.
#include "report/LaidOutText_p.h"

#include "report/RichTextRuns.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace qv::report {

namespace {

// An empty document set up as `text` is, to lay some of its paragraphs out.
std::unique_ptr<QTextDocument> windowLike(const QTextDocument &text)
{
    auto w = std::make_unique<QTextDocument>();
    w->setUndoRedoEnabled(false);
    w->setDefaultFont(text.defaultFont());
    w->setDefaultTextOption(text.defaultTextOption());
    w->setDocumentMargin(text.documentMargin());
    w->rootFrame()->setFrameFormat(text.rootFrame()->frameFormat());
    w->setTextWidth(text.textWidth());
    return w;
}

// Appends paragraph `b` of another document, formats and all.
void append(QTextCursor &cursor, const QTextBlock &b, bool first)
{
    // A new document already holds one empty paragraph, so the first one appended takes that over;
    // inserting a block here would leave a blank line at the top.
    if (first) {
        cursor.setBlockFormat(b.blockFormat());
        cursor.setBlockCharFormat(b.charFormat());
    } else {
        cursor.insertBlock(b.blockFormat(), b.charFormat());
    }
    for (auto it = b.begin(); !it.atEnd(); ++it)
        cursor.insertText(it.fragment().text(), it.fragment().charFormat());
}

} // namespace

LaidOutText::LaidOutText(std::unique_ptr<QTextDocument> doc)
    : m_text(std::move(doc))
{
    m_runsCarry = qv::report::runsCarry(*m_text);
    if (!m_runsCarry || m_text->characterCount() <= kWindowCharacters) {
        m_height = m_text->size().height();
        m_windows.push_back(Window{nullptr, m_text.get(), 0, 0, 0});
        return;
    }
    QTextBlock next = m_text->begin();
    QTextBlock repeated;   // the window before's last paragraph
    double repeatedTop = 0; // where it stands in the text
    while (next.isValid()) {
        Window w;
        w.own = windowLike(*m_text);
        w.doc = w.own.get();
        w.first = next.position();
        // Position 0 of the window is where the repeated paragraph starts, if there is one. When
        // that starts at 16000 and the next at 16300, base is 16000, first is 16300, and window
        // position 300 is text position 16300.
        w.base = repeated.isValid() ? repeated.position() : next.position();
        QTextCursor cursor(w.doc);
        if (repeated.isValid())
            append(cursor, repeated, true);
        int characters = 0;
        do {
            // The body runs before the limit is tested, so a paragraph longer than a whole window
            // still gets one to itself and the outer loop moves on.
            append(cursor, next, characters == 0 && !repeated.isValid());
            characters += next.length();
            repeated = next;
            next = next.next();
        } while (next.isValid() && characters + next.length() <= kWindowCharacters);
        QAbstractTextDocumentLayout *layout = w.doc->documentLayout();
        const double height = w.doc->size().height();
        // The repeated paragraph ties the two windows together: at 9000 in the text and 10 in this
        // window, it gives an offset of 8990. The first window repeats nothing and keeps 0.
        if (w.base != w.first)
            w.offset = repeatedTop - layout->blockBoundingRect(w.doc->begin()).top();
        repeatedTop = w.offset + layout->blockBoundingRect(w.doc->lastBlock()).top();
        // Overwritten for each window, so the last one leaves the height of the whole text.
        m_height = w.offset + height;
        m_windows.push_back(std::move(w));
    }
}

LaidOutText::~LaidOutText() = default;

int LaidOutText::end() const
{
    return m_text->characterCount() - 1;
}

void LaidOutText::blocks(int from, const std::function<bool(const Block &)> &each) const
{
    // The window whose own paragraphs hold `from`: the last that starts at or before it.
    auto w = std::upper_bound(m_windows.begin(), m_windows.end(), from,
                              [](int at, const Window &window) { return at < window.first; });
    // The search stops at the first window starting after `from`, so the one before it holds the
    // position. A negative `from` stays at the first window and is raised to its start below.
    if (w != m_windows.begin())
        --w;
    QTextBlock b = w->doc->findBlock(std::max(from, w->first) - w->base);
    for (;;) {
        QAbstractTextDocumentLayout *layout = w->doc->documentLayout();
        for (; b.isValid(); b = b.next()) {
            const Block laid{b, w->offset + layout->blockBoundingRect(b).top(), w->base + b.position()};
            if (!each(laid))
                return;
        }
        if (++w == m_windows.end())
            return;
        // Later windows are entered at `first`, past the repeated paragraph, which the window
        // before has already reported.
        b = w->doc->findBlock(w->first - w->base);
    }
}

} // namespace qv::report
