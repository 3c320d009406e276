// Our RTF files as a reader gets them (a paragraph's characters, where each
// ends in the file) and as a person types into them, for tests.
#include "WordProcessorCheck.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>

namespace qv::report::testing {

namespace {

// How far a cell's left edge may stand from a caption's and still be the
// cell under it (twips).
constexpr int kNarrowestCell = 60;

// Text as RTF: a backslash and braces escaped, a line end a paragraph's end,
// characters beyond ASCII as \uN with a fallback.
QString rtfEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\\' || c == u'{' || c == u'}')
            out += QLatin1Char('\\') + QString(c);
        else if (c == u'\n')
            out += QStringLiteral("\\par ");
        else if (c.unicode() < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(short(c.unicode()));
    }
    return out;
}

} // namespace

QList<RtfParagraph> rtfParagraphs(const QByteArray &rtf)
{
    // Groups whose text no reader sees where the paragraphs stand.
    static const QSet<QByteArray> hidden = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "shp", "shpinst",
                                            "sp", "header", "headerf", "headerl", "headerr", "footer", "footerf",
                                            "footerl", "footerr", "object", "field", "fldinst", "listtable",
                                            "listoverridetable", "themedata", "colorschememapping", "latentstyles",
                                            "datastore", "generator", "xmlnstbl", "rsidtbl", "mmathPr", "pgdsctbl"};
    QList<RtfParagraph> out{RtfParagraph{}};
    QList<bool> skipping{false};
    bool groupStart = false;
    int skipNext = 0; // fallback characters after \uN
    QList<int> fallbacks{1}; // \ucN: how many, by group
    const auto add = [&](QChar c, qsizetype end) {
        if (skipping.last())
            return;
        out.last().text += c;
        out.last().ends << end;
    };
    // A fallback character read: the \uN character before it ends after it
    // (words typed after that character go after its fallback).
    const auto skipFallback = [&](qsizetype end) {
        --skipNext;
        if (!skipping.last() && !out.last().ends.isEmpty())
            out.last().ends.last() = end;
    };
    const auto endParagraph = [&] {
        if (!skipping.last() && !(out.last().text.isEmpty()))
            out << RtfParagraph{};
    };
    for (qsizetype i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            skipping << skipping.last();
            fallbacks << fallbacks.last();
            groupStart = true;
            ++i;
            continue;
        }
        if (c == '}') {
            if (skipping.size() > 1) {
                skipping.removeLast();
                fallbacks.removeLast();
            }
            groupStart = false;
            ++i;
            continue;
        }
        const bool first = groupStart;
        groupStart = false;
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            ++i;
            if (skipNext > 0) {
                skipFallback(i);
                continue;
            }
            add(QChar::fromLatin1(c), i);
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= rtf.size())
            break;
        const char n = rtf[i + 1];
        if (n == '\'') {
            const int code = rtf.mid(i + 2, 2).toInt(nullptr, 16);
            i += 4;
            if (skipNext > 0) {
                skipFallback(i);
                continue;
            }
            add(QString::fromLatin1(QByteArray(1, char(code))).at(0), i);
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(n))) {
            i += 2;
            if (n == '*' && first)
                skipping.last() = true;
            else if (n == '~')
                add(QLatin1Char(' '), i);
            else if (n == '_')
                add(QLatin1Char('-'), i);
            else if (n == '\\' || n == '{' || n == '}')
                add(QLatin1Char(n), i);
            continue;
        }
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        const int parameter = rtf.mid(j, k - j).toInt();
        if (k < rtf.size() && rtf[k] == ' ')
            ++k;
        i = k;
        if (first && hidden.contains(word)) {
            skipping.last() = true;
            continue;
        }
        if (word == "par" || word == "cell" || word == "row" || word == "sect" || word == "page")
            endParagraph();
        else if (word == "line")
            add(QLatin1Char('\n'), i);
        else if (word == "tab")
            add(QLatin1Char('\t'), i);
        else if (word == "uc")
            fallbacks.last() = parameter;
        else if (word == "u") {
            add(QChar(ushort(parameter < 0 ? parameter + 65536 : parameter)), i);
            skipNext = fallbacks.last();
        }
    }
    if (out.last().text.isEmpty())
        out.removeLast();
    return out;
}

namespace {

// Where the file's text first reads `after` in one paragraph: the offset
// just after its last character; -1 where it does not.
qsizetype endOf(const QByteArray &rtf, const QString &after)
{
    if (after.isEmpty())
        return -1;
    for (const RtfParagraph &p : rtfParagraphs(rtf))
        if (const qsizetype at = p.text.indexOf(after); at >= 0)
            return p.ends[at + after.size() - 1];
    return -1;
}

// The file's bytes and where its text first reads `after` (see endOf);
// false where it cannot be read or does not read that.
bool readUpTo(QFile &f, const QString &after, QByteArray *bytes, qsizetype *end)
{
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    f.close();
    *end = endOf(*bytes, after);
    return *end >= 0;
}

bool rewrite(QFile &f, const QByteArray &bytes)
{
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace

bool typeInto(const QString &file, const QString &after, const QString &typed)
{
    QFile f(file);
    QByteArray edited;
    qsizetype end = 0;
    if (!readUpTo(f, after, &edited, &end))
        return false;
    edited.insert(end, rtfEscaped(QLatin1Char(' ') + typed).toLatin1());
    return rewrite(f, edited);
}

QList<qsizetype> paragraphEnds(const QByteArray &rtf, const QString &paragraph)
{
    const QString wanted = paragraph.simplified();
    QList<qsizetype> ends;
    for (const RtfParagraph &p : rtfParagraphs(rtf))
        if (!p.ends.isEmpty() && p.text.simplified() == wanted)
            ends << p.ends.last();
    return ends;
}

bool typeAtEndOf(const QString &file, const QString &paragraph, int occurrence, const QString &typed)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray edited = f.readAll();
    f.close();
    const QList<qsizetype> ends = paragraphEnds(edited, paragraph);
    if (occurrence < 0 || occurrence >= ends.size())
        return false;
    edited.insert(ends[occurrence], rtfEscaped(typed).toLatin1());
    return rewrite(f, edited);
}

QList<RtfCell> rtfCells(const QByteArray &rtf)
{
    // Groups at the body's level whose text is not the body's.
    static const QSet<QByteArray> skipped = {"fonttbl", "colortbl", "stylesheet", "info", "header", "headerf",
                                             "headerl", "headerr", "footer", "footerf", "footerl", "footerr",
                                             "pict", "shp", "object", "field"};
    QList<RtfCell> cells;
    int top = 0, left = 0;      // the section's top and left margins
    int sheet = -1, y = 0;
    bool newSheet = true;        // the next paragraph or row opens a sheet
    int exact = 0;               // the paragraph's exact line height (\sl-N)
    bool inTable = false;        // the paragraph is in a cell (\intbl)
    int skipFrom = -1;           // the depth of a group skipped
    int depth = 0;
    // The row being read: its height, left edge, cells' right edges and
    // whether each continues a cell merged down; the ends of its cells.
    int rowHeight = 0, rowLeft = 0;
    QList<int> rights;
    QList<bool> merged;
    QList<qsizetype> ends, froms;
    qsizetype from = 0; // where the next cell's text starts
    // The cells of the rows above on the sheet, by their left edge, for
    // cells merged down.
    QHash<int, qsizetype> lastAt;
    const auto openSheet = [&] {
        if (!newSheet)
            return;
        newSheet = false;
        ++sheet;
        y = top;
        lastAt.clear();
    };
    for (qsizetype i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            ++i;
            continue;
        }
        if (c == '}') {
            if (skipFrom == depth)
                skipFrom = -1;
            --depth;
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= rtf.size()) {
            ++i;
            continue;
        }
        const char n = rtf[i + 1];
        if (!std::isalpha(static_cast<unsigned char>(n))) {
            if (n == '*' && skipFrom < 0)
                skipFrom = depth;
            i += n == '\'' ? 4 : 2;
            continue;
        }
        const qsizetype at = i;
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == '-')
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        const int parameter = rtf.mid(j, k - j).toInt();
        i = k < rtf.size() && rtf[k] == ' ' ? k + 1 : k;
        if (skipFrom >= 0)
            continue;
        if (skipped.contains(word)) {
            skipFrom = depth;
            continue;
        }
        if (word == "margtsxn")
            top = parameter;
        else if (word == "marglsxn")
            left = parameter;
        else if (word == "sect" || word == "pagebb" || word == "page")
            newSheet = true;
        else if (word == "pard") {
            exact = 0;
            inTable = false;
        } else if (word == "intbl")
            inTable = true;
        else if (word == "sl")
            exact = parameter < 0 ? -parameter : 0;
        else if (word == "par" && !inTable) {
            openSheet();
            y += exact > 0 ? exact : 240;
        } else if (word == "trowd") {
            openSheet();
            rowHeight = 0;
            rowLeft = 0;
            rights.clear();
            merged = {false};
            ends.clear();
            froms.clear();
        } else if (word == "trrh")
            rowHeight = std::abs(parameter);
        else if (word == "trleft")
            rowLeft = parameter;
        else if (word == "clvmrg")
            merged.last() = true;
        else if (word == "cellx") {
            rights << parameter;
            merged << false;
            from = i;
        } else if (word == "cell") {
            ends << at;
            froms << from;
            from = i;
        }
        else if (word == "row") {
            for (qsizetype m = 0; m < rights.size() && m < ends.size(); ++m) {
                const int x0 = left + rowLeft + (m == 0 ? 0 : rights[m - 1]), x1 = left + rowLeft + rights[m];
                if (merged[m] && lastAt.contains(x0)) {
                    RtfCell &first = cells[lastAt[x0]];
                    first.box.setBottom(y + rowHeight - 1);
                    continue;
                }
                lastAt[x0] = cells.size();
                cells << RtfCell{sheet, QRect(x0, y, x1 - x0, rowHeight), froms[m], ends[m]};
            }
            y += rowHeight;
        }
    }
    return cells;
}

bool typeIntoCell(const QString &file, int sheet, const QPoint &at, const QString &typed)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray edited = f.readAll();
    f.close();
    const QList<RtfCell> cells = rtfCells(edited);
    const RtfCell *into = nullptr;
    for (const RtfCell &c : cells)
        if (c.sheet == sheet && c.box.contains(at)
            && (!into || qint64(c.box.width()) * c.box.height() < qint64(into->box.width()) * into->box.height()))
            into = &c;
    if (!into)
        return false;
    edited.insert(into->end, rtfEscaped(typed).toLatin1());
    return rewrite(f, edited);
}

bool typeIntoCellUnder(const QString &file, const QString &caption, const QString &typed)
{
    QFile f(file);
    QByteArray edited;
    qsizetype end = 0;
    if (!readUpTo(f, caption, &edited, &end))
        return false;
    const QList<RtfCell> cells = rtfCells(edited);
    const auto holding = std::find_if(cells.begin(), cells.end(), [&](const RtfCell &c) { return c.from <= end && end <= c.end; });
    if (holding == cells.end())
        return false;
    const RtfCell &over = *holding;
    // A cell holds text where a reader reads any in it.
    const auto empty = [&](const RtfCell &c) {
        const QByteArray cell = "{\\rtf1 " + edited.mid(c.from, c.end - c.from) + "}";
        const QList<RtfParagraph> read = rtfParagraphs(cell);
        return std::all_of(read.begin(), read.end(), [](const RtfParagraph &p) { return p.text.trimmed().isEmpty(); });
    };
    for (auto c = holding + 1; c != cells.end(); ++c)
        if ((c->sheet > over.sheet || c->box.top() > over.box.top()) && c->box.left() <= over.box.left() + kNarrowestCell
            && over.box.left() < c->box.right() && empty(*c)) {
            edited.insert(c->end, rtfEscaped(typed).toLatin1());
            return rewrite(f, edited);
        }
    return false;
}

bool insertTable(const QString &file, const QString &after, const QList<QStringList> &rows, int columnWidth)
{
    QFile f(file);
    QByteArray edited;
    qsizetype end = 0;
    if (!readUpTo(f, after, &edited, &end))
        return false;
    // The table goes where the paragraph ends its cell, at the second
    // level of nesting.
    static const QRegularExpression ending(QStringLiteral("(?<!\\\\)\\\\(par|cell)(?![a-z])"));
    const QRegularExpressionMatch m = ending.match(QString::fromLatin1(edited), end);
    if (!m.hasMatch() || m.captured(1) != QLatin1String("cell"))
        return false;
    QString table = QStringLiteral("\\par\n");
    for (const QStringList &row : rows) {
        QString format = QStringLiteral("\\trowd\\trgaph0\\trleft0");
        for (qsizetype c = 1; c <= row.size(); ++c)
            format += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                                     "\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                          .arg(c * columnWidth);
        for (const QString &cell : row) {
            const QStringList paragraphs = cell.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < paragraphs.size(); ++i)
                table += QStringLiteral("\\pard\\intbl\\itap2\\plain\\fs18 ") + rtfEscaped(paragraphs[i])
                         + (i + 1 < paragraphs.size() ? QStringLiteral("\\par\n") : QStringLiteral("\\nestcell\n"));
        }
        table += QStringLiteral("{\\*\\nesttableprops%1\\nestrow}{\\nonesttables\\par}\n").arg(format);
    }
    // A cell ends with a paragraph of its own level.
    table += QStringLiteral("\\pard\\intbl ");
    edited.insert(m.capturedStart(), table.toLatin1());
    return rewrite(f, edited);
}

} // namespace qv::report::testing
