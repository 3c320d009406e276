// Writing a QTextDocument as RTF the way a rich-text editor of the era saves
// it: font and colour tables, one \pard per paragraph, character properties
// switched on and off between runs, text in code page 1252 or as \uN.
#include "richtext/RichText.h"
#include "richtext/RtfCodePage.h"
#include "richtext/RtfParser_p.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

namespace qv::richtext {

namespace {

// Character properties as RTF switches them. writeRtf keeps one for what the output has in force
// and one for what the next run wants, and writes only the differences. A property added here
// needs its comparison there too.
struct RunProps
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = 0;
    int halfPoints = 24;
    int colour = 0;
};

// The reverse of the division in the reader: 48 units give 720 twips, which read back as 48.
// Rounding is needed because margins can be fractions.
int twips(double units) { return int(std::lround(units * kTwipsPerUnit)); }

// The family a run is written with: its own, as a font table can hold it,
// or the document's.
QString familyOf(const QTextCharFormat &f, const QFont &fallback)
{
    // Cleaning comes before the test for empty, so a name made only of characters the table cannot
    // hold counts as no name. writeRtf calls this for the table and again for each run, and both
    // must give the same string for the index to be found.
    const QStringList families = f.fontFamilies().toStringList();
    const QString own = families.isEmpty() ? QString() : cleanFontName(families.first());
    if (!own.isEmpty())
        return own;
    const QString general = cleanFontName(fallback.family());
    return general.isEmpty() ? QStringLiteral("Arial") : general;
}

QString escapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u == 0x2028 || u == u'\n') {
            // A paragraph's own line break. The reader turns \line back into U+2028, so both forms
            // come back as that one.
            out += QLatin1String("\\line ");
        } else if (u == 0x00A0) {
            out += QLatin1String("\\~");
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u < 0x20 || u == 0xFFFC) {
            // Control characters and object placeholders carry no text.
        } else if (const int b = cp1252Byte(c); b >= 0) {
            // Always two digits, as the reader needs both to accept the byte: 0xE9 is written
            // \'e9.
            out += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
        }
    }
    return out;
}

} // namespace

QString writeRtf(const QTextDocument &doc)
{
    const QFont defaultFont = doc.defaultFont();
    // A font sized in pixels reports no point size, and 12 points stand in for it.
    const double defaultPoints = defaultFont.pointSizeF() > 0 ? defaultFont.pointSizeF() : 12.0;

    // Tables first: every family and colour the runs use.
    QStringList fonts{familyOf(QTextCharFormat(), defaultFont)};
    QList<QRgb> colours;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString family = familyOf(f, defaultFont);
            if (!fonts.contains(family))
                fonts.append(family);
            if (f.hasProperty(QTextFormat::ForegroundBrush)) {
                // rgb() leaves out transparency, so colours that differ only in that share one
                // entry.
                const QRgb rgb = f.foreground().color().rgb();
                if (!colours.contains(rgb))
                    colours.append(rgb);
            }
        }
    }

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escapeText(fonts.at(i)));
    out += u'}';
    if (!colours.isEmpty()) {
        // The lone ";" is entry 0, automatic. The listed colours therefore start at 1.
        out += QLatin1String("{\\colortbl ;");
        for (QRgb rgb : colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;")
                       .arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
        out += u'}';
    }
    out += QLatin1String("\n\\viewkind4\\uc1");

    // Must match what the output has in force at this point: font 0 and no effects by default, and
    // the size written just below. It is carried over from paragraph to paragraph, since \pard
    // resets paragraph properties only.
    RunProps current;
    out += QStringLiteral("\\f0\\fs%1").arg(int(std::lround(defaultPoints * 2)));
    current.halfPoints = int(std::lround(defaultPoints * 2));

    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        out += QLatin1String("\\pard");
        // Left alignment and zero lengths need no word, because \pard has just restored them.
        const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += QLatin1String("\\qc");
        else if (align & Qt::AlignJustify)
            out += QLatin1String("\\qj");
        else if (align & Qt::AlignRight)
            out += QLatin1String("\\qr");
        if (const int v = twips(bf.leftMargin()))
            out += QStringLiteral("\\li%1").arg(v);
        if (const int v = twips(bf.rightMargin()))
            out += QStringLiteral("\\ri%1").arg(v);
        if (const int v = twips(bf.textIndent()))
            out += QStringLiteral("\\fi%1").arg(v);
        if (const int v = twips(bf.topMargin()))
            out += QStringLiteral("\\sb%1").arg(v);
        if (const int v = twips(bf.bottomMargin()))
            out += QStringLiteral("\\sa%1").arg(v);
        for (const QTextOption::Tab &tab : bf.tabPositions())
            out += QStringLiteral("\\tx%1").arg(twips(tab.position));

        // Starts false in each paragraph because \pard or one of its followers has just been
        // written. Without the blank, text "5" after \fi20 would be read as \fi205.
        bool separated = false; // a blank ends the last control word
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            RunProps want;
            // RTF knows only bold or not, so weights from DemiBold upwards become \b and read back
            // as Bold.
            want.bold = f.fontWeight() >= QFont::DemiBold;
            want.italic = f.fontItalic();
            want.underline = f.fontUnderline();
            want.strike = f.fontStrikeOut();
            want.font = int(fonts.indexOf(familyOf(f, defaultFont)));
            const double points = f.fontPointSize() > 0 ? f.fontPointSize() : defaultPoints;
            // Half-points allow sizes such as 10.5, written as \fs21; finer steps are rounded.
            want.halfPoints = int(std::lround(points * 2));
            // One is added for the automatic entry at index 0, so the first colour in the list is
            // \cf1.
            want.colour = f.hasProperty(QTextFormat::ForegroundBrush)
                ? int(colours.indexOf(f.foreground().color().rgb())) + 1
                : 0;

            QString words;
            if (want.font != current.font)
                words += QStringLiteral("\\f%1").arg(want.font);
            if (want.halfPoints != current.halfPoints)
                words += QStringLiteral("\\fs%1").arg(want.halfPoints);
            if (want.colour != current.colour)
                words += QStringLiteral("\\cf%1").arg(want.colour);
            if (want.bold != current.bold)
                words += want.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
            if (want.italic != current.italic)
                words += want.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
            if (want.underline != current.underline)
                words += want.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
            if (want.strike != current.strike)
                words += want.strike ? QLatin1String("\\strike") : QLatin1String("\\strike0");
            current = want;
            // The blank is also needed when no property changes but the paragraph's words are
            // still open. Later runs without changes follow directly, as a blank there would show
            // up as text.
            if (!words.isEmpty() || !separated) {
                out += words;
                out += u' ';
                separated = true;
            }
            out += escapeText(frag.text());
        }
        // Every paragraph ends in \par: the reader takes the last one as the
        // end of the last paragraph, so an empty last paragraph survives.
        out += QLatin1String("\\par\n");
    }
    out += u'}';
    return out;
}

} // namespace qv::richtext
