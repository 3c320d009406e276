// A long text laid out a window at a time: every line stands where one
// document laid out whole puts it, and a text taller than Qt's layout can
// place in one document keeps its lines in order, evenly spaced.
#include "report/LaidOutText_p.h"
#include "report/RichTextSeam.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace qv::report;

namespace {

struct Line
{
    int position;
    double top;
    double x;
    bool operator==(const Line &) const = default;
};

void PrintTo(const Line &l, std::ostream *os) { *os << '{' << l.position << ", " << l.top << ", " << l.x << '}'; }

std::unique_ptr<QTextDocument> documentOf(const QString &text, bool rich)
{
    auto d = std::make_unique<QTextDocument>();
    d->setDocumentMargin(0);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(200);
    d->setDefaultFont(font);
    if (rich) {
        readRichText(text, d.get());
    } else {
        // As a split field's document: its own line breaks, never wrapped.
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        d->setDefaultTextOption(option);
        d->setPlainText(text);
    }
    d->setTextWidth(6000);
    return d;
}

// Every line of the text as the windows lay it out.
QList<Line> windowLines(const LaidOutText &text)
{
    QList<Line> lines;
    text.blocks(0, [&](const LaidOutText::Block &b) {
        const QTextLayout *tl = b.block.layout();
        for (int i = 0; i < tl->lineCount(); ++i)
            lines << Line{b.position + tl->lineAt(i).textStart(), b.top + tl->lineAt(i).y(),
                          tl->position().x() + tl->lineAt(i).x()};
        return true;
    });
    return lines;
}

// Every line of the same text laid out whole.
QList<Line> wholeLines(QTextDocument &d)
{
    QList<Line> lines;
    QAbstractTextDocumentLayout *layout = d.documentLayout();
    d.size();
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const double top = layout->blockBoundingRect(b).top();
        const QTextLayout *tl = b.layout();
        for (int i = 0; i < tl->lineCount(); ++i)
            lines << Line{b.position() + tl->lineAt(i).textStart(), top + tl->lineAt(i).y(),
                          tl->position().x() + tl->lineAt(i).x()};
    }
    return lines;
}

const QString kWords = QStringLiteral("La observación quedó pendiente porque el área responsable no presentó la "
                                      "evidencia del control de accesos en el plazo acordado con la gerencia ");

} // namespace

TEST(LaidOutText, WindowsPlaceEveryLineWhereOneDocumentDoes)
{
    // Paragraphs whose spacing, size, indent and alignment differ from the
    // one before, so that a window's first paragraph stands where the
    // spacing between it and the one before puts it.
    const QStringList styles = {
        QStringLiteral("\\pard\\f0\\fs20 "),
        QStringLiteral("\\pard\\sb240\\sa120\\f0\\fs28 "),
        QStringLiteral("\\pard\\qj\\li600\\fi-300\\sa360\\f0\\fs16 "),
        QStringLiteral("\\pard\\qc\\sb60\\f0\\fs24 {\\b "),
        QStringLiteral("\\pard\\sl-480\\slmult0\\f0\\fs18 "),
    };
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}");
    QString plain;
    for (int i = 0; std::min(rtf.size(), plain.size()) < 4 * LaidOutText::kWindowCharacters; ++i) {
        const QString &style = styles[i % styles.size()];
        const QString words = i % 7 == 3 ? QString() : QStringLiteral("P%1 ").arg(i) + kWords.left(40 + i % 5 * 60);
        rtf += style + words + (style.endsWith(QLatin1String("{\\b ")) ? QStringLiteral("}") : QString())
               + QStringLiteral("\\par ");
        // A wrap the engine marks inside a paragraph, on every other line.
        plain += QStringLiteral("renglón %1 %2%3%4\n").arg(i).arg(words.left(60), i % 2 ? QString(QChar::LineSeparator) : QString(), words.mid(60));
    }
    rtf += QStringLiteral("}");
    for (const bool rich : {true, false}) {
        SCOPED_TRACE(rich ? "rich text" : "split field");
        const QString &source = rich ? rtf : plain;
        auto whole = documentOf(source, rich);
        const LaidOutText text(documentOf(source, rich));
        ASSERT_GT(text.text().characterCount(), 3 * LaidOutText::kWindowCharacters);
        const QList<Line> expected = wholeLines(*whole);
        ASSERT_GT(expected.size(), 600);
        EXPECT_EQ(windowLines(text), expected);
        EXPECT_EQ(text.height(), whole->size().height());
        EXPECT_EQ(text.end(), whole->characterCount() - 1);
    }
}

TEST(LaidOutText, BlocksFromAPositionStartAtItsParagraphInAnyWindow)
{
    QString plain;
    for (int i = 0; i < 6000; ++i)
        plain += QStringLiteral("renglón %1\n").arg(i);
    const LaidOutText text(documentOf(plain, false));
    for (const int line : {0, 1, 1500, 2999, 5999}) {
        const int at = int(plain.indexOf(QStringLiteral("renglón %1\n").arg(line)));
        for (const int from : {at, at + 4}) {
            QString first;
            text.blocks(from, [&](const LaidOutText::Block &b) {
                first = b.block.text();
                EXPECT_EQ(b.position, at);
                return false;
            });
            EXPECT_EQ(first, QStringLiteral("renglón %1").arg(line));
        }
    }
}

// Past 33,554,431 twips one document's places overflow (and its layout
// never ends); a text of 30,000 lines at 72 points is 50 million twips.
TEST(LaidOutText, ATextTallerThanOneDocumentCanHoldKeepsItsLinesInOrder)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs144 ");
    const int count = 30000;
    for (int i = 0; i < count; ++i)
        rtf += QStringLiteral("L%1\\par ").arg(i);
    rtf += QStringLiteral("fin}");
    const LaidOutText text(documentOf(rtf, true));
    QList<double> tops;
    int expected = 0;
    text.blocks(0, [&](const LaidOutText::Block &b) {
        tops << b.top;
        EXPECT_EQ(b.block.text(), expected < count ? QStringLiteral("L%1").arg(expected) : QStringLiteral("fin"));
        ++expected;
        return true;
    });
    ASSERT_EQ(tops.size(), count + 1);
    const double pitch = tops[1] - tops[0];
    ASSERT_GT(pitch, 1400);
    for (int i = 1; i < tops.size(); ++i)
        ASSERT_EQ(tops[i] - tops[i - 1], pitch) << "line " << i;
    EXPECT_GT(text.height(), 33554431.0);
    EXPECT_EQ(text.height(), tops.size() * pitch);
}
