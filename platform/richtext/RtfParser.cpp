// Interpreter of RTF tokens: group state (character and paragraph
// properties, destination, \uc count), font and colour tables, code pages.
// Unknown control words are passed over; limits keep hostile input cheap.
#include "richtext/RtfParser_p.h"

#include "richtext/RtfCodePage.h"
#include "richtext/RtfTokenizer.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace qv::richtext {

namespace {

// Beyond this depth groups are counted but no longer get a state of their
// own, so a flood of braces costs no memory.
constexpr int kMaxDepth = 512;
// Lengths beyond 22 inches (twips) and sizes beyond 1638 points are clamped.
constexpr int kMaxTwips = 31680;
// Counted in half-points, the unit of \fs: 3276 / 2 = 1638 points.
constexpr int kMaxHalfPoints = 3276;
// Further \tx stops in the same paragraph are dropped, so a long list of them cannot grow the
// state without end.
constexpr int kMaxTabs = 64;

// Where the content of a group goes. A nested group inherits it and the closing brace brings back
// the parent's. Skip holds for everything nested inside, because handleWord returns before any
// word could change it.
enum class Destination { Text, FontTable, ColourTable, Skip };

// The defaults are what \plain returns to, apart from the font, which \plain takes from \deff.
// Equality decides in appendText whether new text joins the last run, so a field added here also
// splits runs.
struct CharState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;     // index into the font table; -1: none chosen
    int halfPoints = 24;
    int colour = 0;    // index into the colour table; 0: automatic

    bool operator==(const CharState &) const = default;
};

// The defaults are what \pard restores. Lengths stay in twips until blockFormat converts them.
struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
    int beforeTwips = 0;
    int afterTwips = 0;
    QList<int> tabsTwips;
};

// Copied when a brace opens and dropped when it closes, which is how {\b x} leaves the text after
// it unchanged. Fonts, colours and the default code page live in Parser instead and outlast the
// group that set them.
struct GroupState
{
    CharState chars;
    ParaState para;
    Destination destination = Destination::Text;
    int skipCount = 1; // \uc: fallback characters after each \u
    // True until the group has handled a word, symbol, byte or text of its own. The names in
    // skippedDestinations() count only while it holds.
    bool atGroupStart = true;
};

struct FontEntry
{
    QString name;
    int charset = -1;
};

// Negative lengths are kept, as a hanging indent needs them: \fi-360 stays -360, while \li-99999
// becomes -31680.
int clampTwips(int v) { return std::clamp(v, -kMaxTwips, kMaxTwips); }

// Holds the state of one reading. The handle functions act on the destination of the top group,
// and body text ends in appendText, which fills m_paragraph until endParagraph moves it to
// m_content. The input is kept by reference and must outlive the parser. run() moves the result
// out, so a parser serves for one reading.
class Parser
{
public:
    Parser(const QString &text, bool withFormats) : m_text(text), m_withFormats(withFormats) {}

    RtfContent run();

private:
    void handleWord(const RtfToken &t);
    void handleSymbol(QChar s);
    void handleText(const QString &text);
    void handleFontTableWord(const RtfToken &t);
    void handleFontTableText(const QString &text);
    void handleColourTableWord(const RtfToken &t);
    void handleColourTableText(const QString &text);

    void appendText(const QString &text);
    void flushBytes();
    void endParagraph();
    int currentCodePage() const;
    QTextCharFormat charFormat(const CharState &c) const;
    QTextBlockFormat blockFormat(const ParaState &p) const;
    // Needs a non-empty stack; run() checks that before it handles a token with content.
    GroupState &state() { return m_stack.back(); }

    const QString &m_text;
    const bool m_withFormats;
    std::vector<GroupState> m_stack;
    // Open groups beyond kMaxDepth. They share the deepest stored state, and their closing braces
    // are counted off first so that later ones still match the right group.
    int m_overflowDepth = 0;
    bool m_done = false;

    RtfContent m_content;
    RtfParagraph m_paragraph;
    CharState m_runState; // format of the last run of m_paragraph
    // Cells ended since the last text. They turn into tabs only when more text follows.
    int m_pendingCells = 0;
    int m_skipChars = 0;
    // Bytes of \'hh waiting to be decoded together, since a double-byte character arrives as two
    // of them.
    QByteArray m_bytes;
    int m_bytesCodePage = 0;

    int m_defaultCodePage = 1252;
    int m_defaultFont = -1;
    QHash<int, FontEntry> m_fonts;
    // The font whose entry is being read, or -1 between entries, when text in the table is
    // ignored.
    int m_fontTableCurrent = -1;
    QString m_fontName;
    QList<QColor> m_colours; // index 0: automatic (invalid colour)
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells an empty entry from black: a lone ";" gives an invalid colour, "\red0;" gives black.
    bool m_colourSet = false;
};

RtfContent Parser::run()
{
    qsizetype pos = rtfStart(m_text);
    if (pos < 0)
        return {};
    const qsizetype n = m_text.size();
    while (pos < n && !m_done) {
        RtfToken t = nextRtfToken(m_text, pos);
        // A token without length would leave pos where it is, and the loop would never end.
        if (t.length <= 0)
            break;
        pos += t.length;

        // Editors write the trail byte of a double-byte character as a plain
        // character when it is one ("\'83e"): it completes the pending bytes.
        if (t.kind == RtfToken::Kind::Text && !t.word.isEmpty() && m_skipChars == 0
            && t.word.at(0).unicode() < 0x100 && awaitsTrailByte(m_bytes, m_bytesCodePage)) {
            // The character moves from the text token to the bytes; left in both, it would show up
            // again after the decoded pair.
            m_bytes.append(char(t.word.at(0).unicode()));
            t.word.remove(0, 1);
        }

        // A token of another kind ends the run of bytes. Flushing before the token is handled
        // gives the text the format in force when its bytes were read, and keeps it ahead of what
        // follows.
        if (t.kind != RtfToken::Kind::HexByte)
            flushBytes();

        switch (t.kind) {
        case RtfToken::Kind::End:
            pos = n;
            break;
        case RtfToken::Kind::GroupOpen:
            m_skipChars = 0;
            if (m_stack.empty()) {
                m_stack.push_back(GroupState());
            } else if (int(m_stack.size()) >= kMaxDepth) {
                ++m_overflowDepth;
            } else {
                GroupState s = state();
                s.atGroupStart = true;
                m_stack.push_back(s);
            }
            break;
        case RtfToken::Kind::GroupClose:
            m_skipChars = 0;
            if (m_overflowDepth > 0) {
                --m_overflowDepth;
                break;
            }
            if (m_stack.empty()) {
                m_done = true;
                break;
            }
            // An entry without its ";", as in {\f0 Arial}, is finished by the brace. The test
            // needs the state that the pop removes.
            if (state().destination == Destination::FontTable && m_fontTableCurrent >= 0)
                handleFontTableText(QStringLiteral(";"));
            m_stack.pop_back();
            if (m_stack.empty())
                m_done = true; // the document's own closing brace
            break;
        case RtfToken::Kind::Word:
            if (m_stack.empty())
                break;
            if (m_skipChars > 0) {
                --m_skipChars;
                break;
            }
            if (t.word == QLatin1String("bin")) {
                // Binary data: skip its bytes whatever the destination.
                const qsizetype skip = t.hasParam && t.param > 0 ? t.param : 0;
                // The data may hold braces and backslashes that must not be read as markup. Each
                // byte is one character of the text, and the minimum keeps pos inside it when the
                // count is too large.
                pos = std::min(n, pos + skip);
                break;
            }
            handleWord(t);
            state().atGroupStart = false;
            break;
        case RtfToken::Kind::Symbol:
            if (m_stack.empty())
                break;
            // \* is not accepted as a fallback character, so it can still turn its group into a
            // skipped one.
            if (m_skipChars > 0 && t.symbol != u'*') {
                --m_skipChars;
                break;
            }
            handleSymbol(t.symbol);
            state().atGroupStart = false;
            break;
        case RtfToken::Kind::HexByte:
            if (m_stack.empty())
                break;
            if (m_skipChars > 0) {
                --m_skipChars;
                break;
            }
            if (state().destination == Destination::Text) {
                const int cp = currentCodePage();
                // One code page applies to all of m_bytes, so bytes of another page must not join
                // them.
                if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
                    flushBytes();
                m_bytesCodePage = cp;
                m_bytes.append(char(t.byte));
            } else if (state().destination == Destination::FontTable) {
                handleFontTableText(decodeCodePage(QByteArray(1, char(t.byte)), 1252));
            }
            state().atGroupStart = false;
            break;
        case RtfToken::Kind::Text:
            if (m_stack.empty() || t.word.isEmpty())
                break;
            {
                QString text = t.word;
                if (m_skipChars > 0) {
                    const qsizetype drop = std::min<qsizetype>(m_skipChars, text.size());
                    text.remove(0, drop);
                    m_skipChars -= int(drop);
                }
                if (!text.isEmpty())
                    handleText(text);
            }
            state().atGroupStart = false;
            break;
        }
    }
    // Truncated input can end with bytes waiting. A group is still open in that case, as
    // appendText requires, because a closing brace would have flushed them.
    flushBytes();
    // Text after the last \par forms a paragraph of its own, while a document that ends in \par
    // gets no extra one: "a\par b" and "a\par b\par" both give two.
    if (!m_paragraph.runs.isEmpty() || m_pendingCells > 0)
        endParagraph();
    return std::move(m_content);
}

// Groups whose content is not body text, recognised by name because they can be written without
// \*.
const QSet<QString> &skippedDestinations()
{
    static const QSet<QString> names = {
        QStringLiteral("stylesheet"), QStringLiteral("info"), QStringLiteral("pict"),
        QStringLiteral("object"), QStringLiteral("header"), QStringLiteral("headerl"),
        QStringLiteral("headerr"), QStringLiteral("headerf"), QStringLiteral("footer"),
        QStringLiteral("footerl"), QStringLiteral("footerr"), QStringLiteral("footerf"),
        QStringLiteral("footnote"), QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"), QStringLiteral("revtbl"), QStringLiteral("filetbl"),
        QStringLiteral("nonshppict"), QStringLiteral("shp"), QStringLiteral("shpinst"),
        QStringLiteral("xe"), QStringLiteral("tc"), QStringLiteral("txe"),
        QStringLiteral("annotation"), QStringLiteral("ftnsep"), QStringLiteral("ftnsepc"),
        QStringLiteral("aftnsep"), QStringLiteral("aftnsepc"), QStringLiteral("fldinst"),
        QStringLiteral("themedata"), QStringLiteral("colorschememapping"),
        QStringLiteral("latentstyles"), QStringLiteral("datastore"), QStringLiteral("userprops"),
        QStringLiteral("pgdsctbl"), QStringLiteral("rsidtbl"), QStringLiteral("generator"),
        QStringLiteral("mmathPr"), QStringLiteral("xmlnstbl"), QStringLiteral("wgrffmtfilter"),
        // Numbering definitions: the number or bullet itself comes in \pntext.
        QStringLiteral("pn"), QStringLiteral("pntxta"), QStringLiteral("pntxtb"),
        // Flat copy of nested tables for readers that cannot nest them.
        QStringLiteral("nonesttables"),
    };
    return names;
}

// The order of the tests matters. A skipped group ignores every word, then come the words that
// open a destination, then the tables take theirs, and only words in body text reach the long
// chain. So \f inside the font table starts an entry, while in the text it selects a font.
void Parser::handleWord(const RtfToken &t)
{
    GroupState &s = state();
    const QString &w = t.word;
    if (s.destination == Destination::Skip)
        return;
    if (s.atGroupStart && skippedDestinations().contains(w)) {
        s.destination = Destination::Skip;
        return;
    }
    if (w == QLatin1String("fonttbl")) {
        s.destination = Destination::FontTable;
        m_fontTableCurrent = -1;
        return;
    }
    if (w == QLatin1String("colortbl")) {
        s.destination = Destination::ColourTable;
        // Entries are found by position, so a second table has to start again from index 0.
        m_colours.clear();
        m_colourSet = false;
        return;
    }
    if (s.destination == Destination::FontTable) {
        handleFontTableWord(t);
        return;
    }
    if (s.destination == Destination::ColourTable) {
        handleColourTableWord(t);
        return;
    }

    const int p = t.param;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !t.hasParam || p != 0;
    CharState &c = s.chars;
    ParaState &para = s.para;

    // Document-wide settings.
    if (w == QLatin1String("ansi")) {
        m_defaultCodePage = 1252;
    } else if (w == QLatin1String("mac")) {
        m_defaultCodePage = 10000;
    } else if (w == QLatin1String("pc")) {
        m_defaultCodePage = 437;
    } else if (w == QLatin1String("pca")) {
        m_defaultCodePage = 850;
    } else if (w == QLatin1String("ansicpg")) {
        if (t.hasParam && p > 0 && p < 65536)
            m_defaultCodePage = p;
    } else if (w == QLatin1String("deff")) {
        if (t.hasParam && p >= 0) {
            // The open group takes the default font at once if it has none yet, and groups opened
            // later inherit it.
            m_defaultFont = p;
            if (c.font < 0)
                c.font = p;
        }
    }
    // Characters.
    else if (w == QLatin1String("par") || w == QLatin1String("sect") || w == QLatin1String("page")) {
        endParagraph();
    } else if (w == QLatin1String("line")) {
        appendText(QString(QChar(0x2028)));
    } else if (w == QLatin1String("tab")) {
        appendText(QStringLiteral("\t"));
    } else if (w == QLatin1String("u")) {
        if (t.hasParam) {
            const int code = p < 0 ? p + 65536 : p;
            if (code >= 0 && code <= 0xFFFF)
                appendText(QString(QChar(char16_t(code))));
        }
        // Set even when no character was appended, since the fallback is in the text all the same.
        m_skipChars = s.skipCount;
    } else if (w == QLatin1String("uc")) {
        if (t.hasParam)
            s.skipCount = std::clamp(p, 0, 16);
    } else if (w == QLatin1String("emdash")) {
        appendText(QString(QChar(0x2014)));
    } else if (w == QLatin1String("endash")) {
        appendText(QString(QChar(0x2013)));
    } else if (w == QLatin1String("bullet")) {
        appendText(QString(QChar(0x2022)));
    } else if (w == QLatin1String("lquote")) {
        appendText(QString(QChar(0x2018)));
    } else if (w == QLatin1String("rquote")) {
        appendText(QString(QChar(0x2019)));
    } else if (w == QLatin1String("ldblquote")) {
        appendText(QString(QChar(0x201C)));
    } else if (w == QLatin1String("rdblquote")) {
        appendText(QString(QChar(0x201D)));
    }
    // Tables are reduced to their text: cells of a row separated by tabs.
    else if (w == QLatin1String("cell") || w == QLatin1String("nestcell")) {
        ++m_pendingCells;
    } else if (w == QLatin1String("row") || w == QLatin1String("nestrow")) {
        // In "a\cell b\cell\row" the cell pending before b becomes a tab, and the one after b is
        // dropped here, which leaves a, tab, b.
        m_pendingCells = 0;
        endParagraph();
    }
    // Character properties.
    else if (w == QLatin1String("plain")) {
        c = CharState();
        c.font = m_defaultFont;
    } else if (w == QLatin1String("b")) {
        c.bold = on;
    } else if (w == QLatin1String("i")) {
        c.italic = on;
    } else if (w == QLatin1String("ul") || w == QLatin1String("uld") || w == QLatin1String("uldb")
               || w == QLatin1String("ulw") || w == QLatin1String("uldash")
               || w == QLatin1String("ulth") || w == QLatin1String("ulwave")) {
        c.underline = on;
    } else if (w == QLatin1String("ulnone")) {
        c.underline = false;
    } else if (w == QLatin1String("strike") || w == QLatin1String("striked")) {
        c.strike = on;
    } else if (w == QLatin1String("cf")) {
        // The index is not checked here; charFormat ignores one that the table does not have.
        c.colour = t.hasParam ? p : 0;
    } else if (w == QLatin1String("fs")) {
        if (t.hasParam && p > 0)
            c.halfPoints = std::min(p, kMaxHalfPoints);
    } else if (w == QLatin1String("f")) {
        if (t.hasParam && p >= 0)
            c.font = p;
    }
    // Paragraph properties.
    else if (w == QLatin1String("pard")) {
        para = ParaState();
    } else if (w == QLatin1String("ql")) {
        para.alignment = Qt::AlignLeft;
    } else if (w == QLatin1String("qc")) {
        para.alignment = Qt::AlignHCenter;
    } else if (w == QLatin1String("qr")) {
        para.alignment = Qt::AlignRight;
    } else if (w == QLatin1String("qj")) {
        para.alignment = Qt::AlignJustify;
    } else if (w == QLatin1String("li")) {
        para.leftTwips = clampTwips(p);
    } else if (w == QLatin1String("ri")) {
        para.rightTwips = clampTwips(p);
    } else if (w == QLatin1String("fi")) {
        para.firstTwips = clampTwips(p);
    } else if (w == QLatin1String("sb")) {
        // Unlike the indents, spacing cannot go below 0.
        para.beforeTwips = std::clamp(p, 0, kMaxTwips);
    } else if (w == QLatin1String("sa")) {
        para.afterTwips = std::clamp(p, 0, kMaxTwips);
    } else if (w == QLatin1String("tx")) {
        if (t.hasParam && p >= 0 && para.tabsTwips.size() < kMaxTabs)
            para.tabsTwips.append(std::min(p, kMaxTwips));
    }
    // Anything else is passed over.
}

void Parser::handleSymbol(QChar sym)
{
    GroupState &s = state();
    if (sym == u'*') {
        // An optional destination: none of those is shown.
        s.destination = Destination::Skip;
        return;
    }
    if (s.destination == Destination::Skip)
        return;
    QString text;
    if (sym == u'\\' || sym == u'{' || sym == u'}')
        text = QString(sym);
    else if (sym == u'~')
        text = QString(QChar(0x00A0));
    else if (sym == u'_')
        text = QString(QChar(0x2011));
    else
        return; // \- \| \: and unknown symbols show nothing
    if (s.destination == Destination::FontTable)
        handleFontTableText(text);
    else if (s.destination == Destination::Text)
        appendText(text);
}

void Parser::handleText(const QString &text)
{
    switch (state().destination) {
    case Destination::Text:
        appendText(text);
        break;
    case Destination::FontTable:
        handleFontTableText(text);
        break;
    case Destination::ColourTable:
        handleColourTableText(text);
        break;
    case Destination::Skip:
        break;
    }
}

// In {\f1\fnil\fcharset128 Name;} the \f opens entry 1, discarding what an earlier entry of that
// number held, \fnil is passed over and \fcharset fills the open entry. The name arrives as text.
void Parser::handleFontTableWord(const RtfToken &t)
{
    if (t.word == QLatin1String("f") && t.hasParam && t.param >= 0) {
        m_fontTableCurrent = t.param;
        m_fontName.clear();
        m_fonts[t.param] = FontEntry();
    } else if (t.word == QLatin1String("fcharset") && m_fontTableCurrent >= 0 && t.hasParam) {
        m_fonts[m_fontTableCurrent].charset = t.param;
    } else if (t.word == QLatin1String("u") && t.hasParam) {
        const int code = t.param < 0 ? t.param + 65536 : t.param;
        if (code >= 0x20 && code <= 0xFFFF)
            handleFontTableText(QString(QChar(char16_t(code))));
        m_skipChars = state().skipCount;
    }
}

// A name can come in several pieces, as escapes split it, so it is gathered in m_fontName and
// stored at the ";". After that no entry is open, and text is ignored until the next \f.
// Characters beyond 64 are dropped.
void Parser::handleFontTableText(const QString &text)
{
    if (m_fontTableCurrent < 0)
        return;
    for (QChar ch : text) {
        if (ch == u';') {
            m_fonts[m_fontTableCurrent].name = cleanFontName(m_fontName);
            m_fontName.clear();
            m_fontTableCurrent = -1;
            return;
        }
        if (m_fontName.size() < 64)
            m_fontName.append(ch);
    }
}

// Components are clamped, so \red300 counts as 255. Other words leave m_colourSet alone, and an
// entry made only of them stays automatic.
void Parser::handleColourTableWord(const RtfToken &t)
{
    const int v = std::clamp(t.param, 0, 255);
    if (t.word == QLatin1String("red"))
        m_red = v;
    else if (t.word == QLatin1String("green"))
        m_green = v;
    else if (t.word == QLatin1String("blue"))
        m_blue = v;
    else
        return;
    m_colourSet = true;
}

void Parser::handleColourTableText(const QString &text)
{
    for (QChar ch : text) {
        // Only ";" has a meaning here, as the end of an entry. In ";\red255\green0\blue0;" the
        // first one gives index 0, automatic, and the second gives index 1, red.
        if (ch != u';' || m_colours.size() >= 4096)
            continue;
        m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
        // Without the reset, "\red255;\blue255;" would make the second entry magenta instead of
        // blue.
        m_red = m_green = m_blue = 0;
        m_colourSet = false;
    }
}

// The charset of the current font goes before the document's code page. A font that is not in the
// table, or a charset without a code page, falls back to the default.
int Parser::currentCodePage() const
{
    const int font = m_stack.back().chars.font;
    const auto it = m_fonts.constFind(font);
    if (it != m_fonts.constEnd()) {
        const int cp = codePageOfCharset(it->charset);
        if (cp > 0)
            return cp;
    }
    return m_defaultCodePage;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = decodeCodePage(m_bytes, m_bytesCodePage);
    m_bytes.clear();
    appendText(text);
}

void Parser::appendText(const QString &input)
{
    // Control characters, raw or escaped, are no text; a raw tab counts as
    // \tab. Nor are the marks a document keeps for objects and frames.
    QString text = input;
    text.removeIf([](QChar ch) {
        const char16_t u = ch.unicode();
        return (u < 0x20 && u != u'\t') || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1;
    });
    // Tested before the pending cells, so that input with nothing to show does not write their
    // tabs.
    if (text.isEmpty())
        return;
    if (m_pendingCells > 0) {
        // The count is cleared before the call, otherwise the function would call itself without
        // end. Going through appendText lets the tabs join the last run.
        const int cells = m_pendingCells;
        m_pendingCells = 0;
        appendText(QString(cells, QChar(u'\t')));
    }
    const CharState &c = m_stack.back().chars;
    // Without formats a paragraph is a single run. With them, "a{\b b}c" gives three runs, but
    // "a\b0 b" only one, because \b0 changes nothing there.
    if (!m_paragraph.runs.isEmpty() && (!m_withFormats || c == m_runState)) {
        m_paragraph.runs.last().text.append(text);
        return;
    }
    RtfRun run;
    run.text = text;
    if (m_withFormats)
        run.format = charFormat(c);
    m_runState = c;
    m_paragraph.runs.append(std::move(run));
}

void Parser::endParagraph()
{
    m_pendingCells = 0;
    // A paragraph takes the properties in force at its end, so a \qc anywhere before the \par
    // centres all of it. They stay in force for the next paragraph until \pard or a closing brace.
    if (m_withFormats && !m_stack.empty())
        m_paragraph.format = blockFormat(m_stack.back().para);
    m_content.paragraphs.append(std::move(m_paragraph));
    m_paragraph = RtfParagraph();
}

QTextCharFormat Parser::charFormat(const CharState &c) const
{
    QTextCharFormat f;
    const auto it = m_fonts.constFind(c.font);
    if (it != m_fonts.constEnd() && !it->name.isEmpty())
        f.setFontFamilies({it->name});
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontUnderline(c.underline);
    f.setFontStrikeOut(c.strike);
    // Index 0, an index outside the table and an automatic entry all set no foreground, which
    // leaves the text in the default colour of whatever shows it.
    if (c.colour > 0 && c.colour < m_colours.size() && m_colours.at(c.colour).isValid())
        f.setForeground(m_colours.at(c.colour));
    return f;
}

// Example: \li720 gives 720 / 15 = 48 units, half an inch.
QTextBlockFormat Parser::blockFormat(const ParaState &p) const
{
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    f.setLeftMargin(p.leftTwips / kTwipsPerUnit);
    f.setRightMargin(p.rightTwips / kTwipsPerUnit);
    f.setTextIndent(p.firstTwips / kTwipsPerUnit);
    f.setTopMargin(p.beforeTwips / kTwipsPerUnit);
    f.setBottomMargin(p.afterTwips / kTwipsPerUnit);
    if (!p.tabsTwips.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (int twips : p.tabsTwips)
            tabs.append(QTextOption::Tab(twips / kTwipsPerUnit, QTextOption::LeftTab));
        f.setTabPositions(tabs);
    }
    return f;
}

} // namespace

QString RtfParagraph::text() const
{
    QString out;
    for (const RtfRun &r : runs)
        out += r.text;
    return out;
}

QString cleanFontName(const QString &name)
{
    QString clean = name;
    clean.removeIf([](QChar c) {
        return c == u';' || c == u'{' || c == u'}' || c == u'\\' || c.unicode() < 0x20;
    });
    return clean.trimmed();
}

qsizetype rtfStart(const QString &text)
{
    const qsizetype at = text.indexOf(QLatin1String("{\\rtf"));
    if (at < 0)
        return -1;
    // A single visible character before the marker makes the whole text plain: "see {\rtf1" gives
    // -1.
    for (qsizetype i = 0; i < at; ++i)
        if (!text.at(i).isSpace())
            return -1;
    return at;
}

RtfContent parseRtf(const QString &rtf, bool withFormats)
{
    return Parser(rtf, withFormats).run();
}

} // namespace qv::richtext
