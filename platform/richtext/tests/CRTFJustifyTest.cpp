// CRTFJustify over a rich-text object: justification, tab stops, and the
// bounds of positions, values and the tab array.
#include "CRTFJustify.h"

#include "automation/AutomationError.h"
#include "richtext/RichText.h"
#include "richtext/RichTextObject.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

using qv::AutomationError;
using qv::Variant;
using qv::VariantList;
using qv::richtext::RichTextObject;

namespace {

// Three paragraphs: left, centred, left ("abc\ncentro\nxyz").
std::shared_ptr<RichTextObject> sample()
{
    auto rich = std::make_shared<RichTextObject>();
    // Positions used in the tests follow from this text: abc takes 0 to 2, its paragraph break 3,
    // centro 4 to 9, the next break 10, xyz 11 to 13, and the text ends at 14. The closing \par
    // adds no fourth paragraph.
    rich->setTextRtf(QStringLiteral(
        "{\\rtf1\\ansi\\pard abc\\par\\pard\\qc centro\\par\\pard xyz\\par }"));
    return rich;
}

// The mask drops vertical bits, so the result compares directly with a horizontal flag. Qt reports
// AlignLeft for a block whose alignment was not set.
Qt::Alignment alignmentOf(const RichTextObject &rich, int paragraph)
{
    return rich.document()->findBlockByNumber(paragraph).blockFormat().alignment()
        & Qt::AlignHorizontal_Mask;
}

// Tab positions come back in document units of 15 twips, since 1440 twips and 96 units both make
// an inch: 720 twips is held as 48. Rounding absorbs fractions before the comparison.
QList<int> tabsOf(const RichTextObject &rich, int paragraph)
{
    QList<int> out;
    for (const QTextOption::Tab &t :
         rich.document()->findBlockByNumber(paragraph).blockFormat().tabPositions())
        out << qRound(t.position * 15);
    return out;
}

// Gives 0 when nothing was thrown, so an error that fails to appear shows up as a failed
// comparison. Exceptions of another type pass through and fail the test.
int errorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AutomationError &e) {
        return e.number();
    }
    return 0;
}

// Builds the position array for SetTabs. Element 0 is a filler and not a stop: {0, 500} is
// expected to give the single stop 500.
VariantList twips(std::initializer_list<int> values)
{
    VariantList out;
    for (int v : values)
        out << Variant(v);
    return out;
}

} // namespace

TEST(CRTFJustify, JustifiesLeftParagraphsOnly)
{
    struct Case
    {
        int start, end;
        Qt::Alignment expected[3];
    };
    const Qt::Alignment L = Qt::AlignLeft, C = Qt::AlignHCenter, J = Qt::AlignJustify;
    const Case cases[] = {
        {0, 2, {J, C, L}},      // inside the first paragraph
        {5, 6, {L, C, L}},      // the centred one keeps its alignment
        {0, 14, {J, C, J}},     // across all three
        {11, 11, {L, C, J}},    // an empty range formats its paragraph
        {14, -1, {L, C, J}},    // -1: to the end of the text
        {32767, 32767, {L, C, J}}, // beyond the text: the last paragraph
        {6, 0, {J, C, L}},      // reversed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end);
        // Justify changes the document, so every case starts from a fresh one.
        auto rich = sample();
        // A selection other than 0, 0 is set first, so the zeros checked below show that the call
        // resets it, not that it was left alone.
        rich->setSelection(3, 2);
        CRTFJustify j;
        j.call(QStringLiteral("Justify"), {Variant(qv::ObjectPtr(rich)), c.start, c.end});
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(alignmentOf(*rich, p), c.expected[p]) << "paragraph " << p;
        EXPECT_EQ(rich->selStart(), 0);
        EXPECT_EQ(rich->selLength(), 0);
    }
}

TEST(CRTFJustify, SetTabsWithinWidthAndCallersEnd)
{
    auto rich = sample();
    CRTFJustify j;
    // In order: the object, the positions, the width, the start and the end. With a width of 5000
    // the stop at 9000 is dropped, which leaves 720 and 1440.
    VariantList args{Variant(qv::ObjectPtr(rich)), twips({0, 720, 1440, 9000}), 5000, 0, 10};
    // callRef can write back into the list it is given: the end goes in as 10 and comes out as 10
    // + 4 = 14.
    j.callRef(QStringLiteral("SetTabs"), args);
    EXPECT_EQ(args[4], Variant(qint64(14)));
    // 0..14 reaches the third paragraph.
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(tabsOf(*rich, p), (QList<int>{720, 1440})) << "paragraph " << p;
    EXPECT_EQ(rich->selStart(), 0);
    EXPECT_EQ(rich->selLength(), 0);
    // What the editor saves keeps them.
    EXPECT_TRUE(rich->textRtf().contains(QLatin1String("\\tx720\\tx1440")));
}

TEST(CRTFJustify, SetTabsDefaultRangeIsTheFirstFourCharacters)
{
    auto rich = sample();
    CRTFJustify j;
    // With start and end left out, the range covers abc and the break at 3. The second paragraph
    // begins at 4 and must stay without stops.
    j.call(QStringLiteral("SetTabs"), {Variant(qv::ObjectPtr(rich)), twips({0, 500}), 1000});
    EXPECT_EQ(tabsOf(*rich, 0), QList<int>{500});
    EXPECT_TRUE(tabsOf(*rich, 1).isEmpty());
}

TEST(CRTFJustify, SetTabsUpperBoundZeroLeavesTabsAsTheyWere)
{
    auto rich = sample();
    CRTFJustify j;
    j.call(QStringLiteral("SetTabs"), {Variant(qv::ObjectPtr(rich)), twips({0, 300, 600}), 1000});
    // A single element leaves no position after the filler, so there is nothing to set and the
    // stops from the call before must survive.
    j.call(QStringLiteral("SetTabs"), {Variant(qv::ObjectPtr(rich)), twips({7000}), 1000});
    EXPECT_EQ(tabsOf(*rich, 0), (QList<int>{300, 600}));
    // A negative position is no tab stop: passed over.
    j.call(QStringLiteral("SetTabs"), {Variant(qv::ObjectPtr(rich)), twips({0, -100}), 1000});
    EXPECT_EQ(tabsOf(*rich, 0), (QList<int>{300, 600}));
}

TEST(CRTFJustify, ThirtyThirdTabStopIsOutOfRange)
{
    auto rich = sample();
    CRTFJustify j;
    // The filler plus positions 100 to 3300 gives an upper bound of 33, and a width of 100000 lets
    // them all through, so one stop too many is asked for.
    VariantList positions{0};
    for (int i = 1; i <= 33; ++i)
        positions << Variant(i * 100);
    VariantList args{Variant(qv::ObjectPtr(rich)), positions, 100000, 0, 1};
    EXPECT_EQ(errorNumber([&] { j.callRef(QStringLiteral("SetTabs"), args); }),
              AutomationError::SubscriptOutOfRange);
    // The end has already been raised from 1 to 5 when the error arrives, while the paragraph
    // still has no stops.
    EXPECT_EQ(args[4], Variant(qint64(5)));
    EXPECT_TRUE(tabsOf(*rich, 0).isEmpty());
    // 32 positions fit; the 33rd beyond rwidth is passed over.
    args[4] = 1;
    // The width limit is inclusive: position 3200 equals it and still counts, which makes 32
    // stops.
    args[2] = 3200;
    j.callRef(QStringLiteral("SetTabs"), args);
    EXPECT_EQ(tabsOf(*rich, 0).size(), 32);
}

TEST(CRTFJustify, BadArgumentsAreReported)
{
    auto rich = sample();
    const Variant doc{qv::ObjectPtr(rich)};
    CRTFJustify j;
    struct Case
    {
        const char *what;
        const char *member;
        VariantList args;
        int error;
    };
    // The 16-bit cases lie outside -32768 to 32767. In the last case the end is the largest 32-bit
    // value, so the 4 that SetTabs adds to it cannot fit. A missing array counts as a subscript
    // error, not as a wrong type.
    const Case cases[] = {
        {"no object", "Justify", {Variant(), 0, 1}, AutomationError::ObjectNotSet},
        {"not a rich-text object", "Justify",
         {Variant(qv::ObjectPtr(std::make_shared<CRTFJustify>())), 0, 1},
         AutomationError::TypeMismatch},
        {"start beyond 16 bits", "Justify", {doc, 40000, 1}, AutomationError::Overflow},
        {"end beyond 16 bits", "Justify", {doc, 0, -40000}, AutomationError::Overflow},
        {"no array", "SetTabs", {doc, Variant(), 1000}, AutomationError::SubscriptOutOfRange},
        {"text position", "SetTabs", {doc, VariantList{0, "x"}, 1000}, AutomationError::TypeMismatch},
        {"end overflows", "SetTabs", {doc, twips({0, 1}), 10, 0, 2147483647},
         AutomationError::Overflow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are const and callRef needs a list it may modify, hence the copy.
        VariantList args = c.args;
        EXPECT_EQ(errorNumber([&] { j.callRef(QString::fromLatin1(c.member), args); }), c.error);
    }
}

TEST(RichTextObject, TextAndRtfByName)
{
    RichTextObject rich;
    // Assigning Text with RTF in it parses the markup, so reading Text back gives the bare words,
    // without a line for the closing \par.
    rich.set(QStringLiteral("Text"), QStringLiteral("{\\rtf1 {\\b negrita} y normal\\par }"));
    EXPECT_EQ(rich.get(QStringLiteral("Text")).toString(), QStringLiteral("negrita y normal"));
    EXPECT_TRUE(rich.document()->begin().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    const QString rtf = rich.get(QStringLiteral("TextRTF")).toString();
    RichTextObject copy;
    copy.set(QStringLiteral("TextRTF"), rtf);
    EXPECT_EQ(copy.text(), QStringLiteral("negrita y normal"));
    copy.set(QStringLiteral("Text"), QStringLiteral("plano {no rtf}"));
    EXPECT_EQ(copy.text(), QStringLiteral("plano {no rtf}"));
    copy.set(QStringLiteral("SelStart"), 100);
    copy.set(QStringLiteral("SelLength"), 100);
    // The text has 14 characters, so a start of 100 is cut to 14, and no characters are left after
    // it to select.
    EXPECT_EQ(copy.selStart(), 14);
    EXPECT_EQ(copy.selLength(), 0);
}

TEST(RichTextObject, BorrowedDocumentGoneIsReported)
{
    auto *doc = new QTextDocument;
    // The object does not own a document passed in: the caller deletes it below, and later access
    // must report an error instead of touching freed memory.
    RichTextObject rich(doc);
    rich.setText(QStringLiteral("x"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("x"));
    delete doc;
    EXPECT_EQ(errorNumber([&] { rich.text(); }), AutomationError::ObjectNotSet);
    CRTFJustify j;
    EXPECT_EQ(errorNumber([&] {
                  // Here the argument is a real rich-text object that has no document, unlike an
                  // empty Variant, yet the error is the same.
                  j.call(QStringLiteral("Justify"), {Variant(qv::ObjectPtr(std::make_shared<RichTextObject>(nullptr))), 0, 1});
              }),
              AutomationError::ObjectNotSet);
}
