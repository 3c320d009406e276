// Our RTF files as a reader gets them (a paragraph's characters, where each
// ends in the file) and as a person types into them, for tests.
#include "WordProcessorCheck.h"

#include <QFile>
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

namespace {

// A cell of a row of the file: its edges (twips from the row's left) and
// its content, from after the paragraph's opening words to its \cell.
struct FileCell
{
    int left = 0, right = 0;
    qsizetype from = 0, to = 0;
};

// The rows of a file's tables, top level only, each as its cells.
QList<QList<FileCell>> fileRows(const QByteArray &rtf)
{
    static const QRegularExpression word(QStringLiteral("\\\\(trowd|cellx|cell|row|nestcell|nestrow)(-?\\d+)?(?![a-z])"));
    const QString text = QString::fromLatin1(rtf);
    QList<QList<FileCell>> rows;
    QList<int> edges;
    QList<FileCell> cells;
    qsizetype start = -1; // where the cell being read starts
    for (auto m = word.globalMatch(text); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        const QString name = w.captured(1);
        if (name == QLatin1String("trowd")) {
            edges.clear();
            cells.clear();
            start = -1;
        } else if (name == QLatin1String("cellx")) {
            edges << w.captured(2).toInt();
            start = w.capturedEnd();
        } else if (name == QLatin1String("cell") && start >= 0 && cells.size() < edges.size()) {
            const int left = cells.isEmpty() ? 0 : edges[cells.size() - 1];
            cells << FileCell{left, edges[cells.size()], start, w.capturedStart()};
            start = w.capturedEnd();
        } else if (name == QLatin1String("row") && !cells.isEmpty()) {
            rows << cells;
            cells.clear();
            start = -1;
        }
    }
    return rows;
}

} // namespace

bool typeIntoCellUnder(const QString &file, const QString &caption, const QString &typed)
{
    QFile f(file);
    QByteArray edited;
    qsizetype end = 0;
    if (!readUpTo(f, caption, &edited, &end))
        return false;
    const QList<QList<FileCell>> rows = fileRows(edited);
    qsizetype row = -1;
    int left = 0;
    for (qsizetype r = 0; r < rows.size() && row < 0; ++r)
        for (const FileCell &c : rows[r])
            if (c.from <= end && end <= c.to) {
                row = r;
                left = c.left;
            }
    if (row < 0)
        return false;
    // A cell holds text where a reader reads any in it.
    const auto empty = [&](const FileCell &c) {
        const QByteArray cell = "{\\rtf1 " + edited.mid(c.from, c.to - c.from) + "}";
        const QList<RtfParagraph> read = rtfParagraphs(cell);
        return std::all_of(read.begin(), read.end(), [](const RtfParagraph &p) { return p.text.trimmed().isEmpty(); });
    };
    for (qsizetype r = row + 1; r < rows.size(); ++r)
        for (const FileCell &c : rows[r])
            if (c.left <= left + kNarrowestCell && left < c.right && empty(c)) {
                edited.insert(c.to, rtfEscaped(typed).toLatin1());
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
