// Our RTF files as a reader gets them (a paragraph's characters, where each
// ends in the file) and as a person types into them, for tests.
#include "WordProcessorCheck.h"

#include <QFile>
#include <QSet>

#include <cctype>

namespace qv::report::testing {

namespace {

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

bool typeInto(const QString &file, const QString &after, const QString &typed)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    f.close();
    qsizetype end = -1;
    for (const RtfParagraph &p : rtfParagraphs(bytes))
        if (const qsizetype at = p.text.indexOf(after); at >= 0 && !after.isEmpty()) {
            end = p.ends[at + after.size() - 1];
            break;
        }
    if (end < 0)
        return false;
    QByteArray edited = bytes;
    edited.insert(end, rtfEscaped(QLatin1Char(' ') + typed).toLatin1());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(edited) == edited.size();
}

} // namespace qv::report::testing
