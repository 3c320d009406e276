// A text that may split between pages, as the run lays it out: its
// characters, words and formats in one document, its lines laid out in
// windows of a few thousand characters. Private to the run.
#pragma once
#include <QTextBlock>

#include <functional>
#include <memory>
#include <vector>

class QTextDocument;

namespace qv::report {

// Qt lays a document out in 26.6 fixed point: past 33,554,431 of its units
// (twips here, about 1,450 pages of text) the places overflow and the
// layout never ends. A long text of paragraphs is therefore laid out a
// window at a time, each window a document of its own holding whole
// paragraphs, the last paragraph of the window before it first, so that
// each window's paragraphs stand where they would in one document; where
// they stand in the text is the window's offset added to its own places.
// A short text, and one of tables, lists or pictures, is laid out whole.
class LaidOutText
{
public:
    // Takes over `doc`, its text width set, and lays it out.
    explicit LaidOutText(std::unique_ptr<QTextDocument> doc);
    ~LaidOutText();
    LaidOutText(const LaidOutText &) = delete;
    LaidOutText &operator=(const LaidOutText &) = delete;

    // The whole text, for its characters, words and formats. Laid out only
    // where it is one window: never ask it for places.
    QTextDocument &text() const { return *m_text; }
    // Text positions from 0 up to end() (the last paragraph's end excluded).
    int end() const;
    double height() const { return m_height; }
    // Whether runs of text carry its lines (paragraphs of formatted text only).
    bool runsCarry() const { return m_runsCarry; }

    // A laid-out paragraph: the block of the window that lays it out, its
    // top in the text, and the text position of its start.
    struct Block
    {
        QTextBlock block;
        double top = 0;
        int position = 0;
    };
    // The laid-out paragraphs from the one holding text position `from`
    // on, in order, as long as `each` returns true.
    void blocks(int from, const std::function<bool(const Block &)> &each) const;

    // The most characters a window holds (besides the paragraph it repeats):
    // even a line a character at 72 points stays far from the limit.
    static constexpr int kWindowCharacters = 16384;

private:
    struct Window
    {
        std::unique_ptr<QTextDocument> own; // empty: the text itself
        QTextDocument *doc = nullptr;
        int base = 0;   // the text position of the window's position 0
        int first = 0;  // the text position of its first paragraph not repeated
        double offset = 0;
    };
    std::unique_ptr<QTextDocument> m_text;
    std::vector<Window> m_windows;
    double m_height = 0;
    bool m_runsCarry = false;
};

} // namespace qv::report
