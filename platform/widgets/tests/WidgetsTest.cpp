// The screens' controls: keyed toolbar buttons, the collapsible frame, the
// combo's Find, the date picker's date mark and the text box's keys.
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/ProgressBar.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv::widgets;

namespace {

TEST(Toolbar, ButtonsByKeyWithStates)
{
    Toolbar bar;
    EXPECT_EQ(bar.addButton(QStringLiteral("BTN_KIL"), QStringLiteral("Salir")), 1);
    EXPECT_EQ(bar.addSeparatorItem(), 2);
    EXPECT_EQ(bar.addDropDownButton(QStringLiteral("BTN_VAL")), 3);
    bar.show();
    EXPECT_EQ(bar.buttonCount(), 3);
    EXPECT_EQ(bar.position(QStringLiteral("BTN_VAL")), 3);
    EXPECT_EQ(bar.position(QStringLiteral("btn_val")), 0); // keys compare exactly
    EXPECT_EQ(bar.position(QString()), 0);                // a separator has no key
    EXPECT_TRUE(bar.isDropDown(3));
    EXPECT_TRUE(bar.isSeparator(2));

    QSignalSpy clicks(&bar, &Toolbar::buttonClicked);
    ASSERT_TRUE(bar.click(QStringLiteral("BTN_VAL")));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 3);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("BTN_VAL"));

    // Disabled by flag or by state 5: not pressed, nothing reported.
    bar.setButton(QStringLiteral("BTN_VAL"), false, Toolbar::StateDisabled);
    EXPECT_FALSE(bar.click(QStringLiteral("BTN_VAL")));
    bar.setButtonEnabled(3, true);
    EXPECT_FALSE(bar.click(QStringLiteral("BTN_VAL")));
    bar.setButtonState(3, Toolbar::StateNormal);
    EXPECT_TRUE(bar.click(QStringLiteral("BTN_VAL")));
    EXPECT_FALSE(bar.click(QStringLiteral("BTN_NONE")));
    EXPECT_EQ(clicks.size(), 2);
    // Out of range positions change nothing.
    bar.setButtonEnabled(0, false);
    bar.setButtonState(9, 5);
    EXPECT_TRUE(bar.buttonEnabled(1));
}

TEST(CaptionFrame, CollapsesToItsCaptionAndBack)
{
    CaptionFrame frame;
    frame.resize(400, 200);
    QWidget shown(&frame);
    QWidget hidden(&frame);
    hidden.hide();
    frame.show();
    QSignalSpy expanded(&frame, &CaptionFrame::expanded);
    QSignalSpy collapsed(&frame, &CaptionFrame::collapsed);
    // Not collapsible: a click on the caption does nothing.
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(frame.height(), 200);
    frame.setCollapsible(true);
    QTest::mouseClick(&frame, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(frame.expandedState(), 0);
    EXPECT_LT(frame.height(), 40);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(collapsed.size(), 1);
    frame.setExpandedState(1);
    EXPECT_EQ(frame.height(), 200);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible()); // what was hidden before stays hidden
    EXPECT_EQ(expanded.size(), 1);
    frame.setExpandedState(1); // no change, no signal
    EXPECT_EQ(expanded.size(), 1);
}

TEST(ComboBox, FindSelectsByTheIdBeforeTheDash)
{
    ComboBox combo;
    combo.addItems({QStringLiteral("1 - Banco"), QStringLiteral("12 - Sur"), QStringLiteral("A003 - Laura"),
                    QStringLiteral("100")});
    struct Case
    {
        const char *id;
        int index;
    };
    const Case cases[] = {{"12", 1}, {"1", 0}, {" A003 ", 2}, {"100", 3}, {"2", -1}, {"", -1}, {"Banco", -1}};
    for (const Case &c : cases) {
        combo.setCurrentIndex(0);
        EXPECT_EQ(combo.Find(QString::fromLatin1(c.id)), c.index >= 0) << c.id;
        EXPECT_EQ(combo.currentIndex(), c.index) << c.id;
    }
    combo.setTag(QStringLiteral("a|b"));
    EXPECT_EQ(combo.property("Tag").toString(), QStringLiteral("a|b"));
}

// Finding the chosen item again leaves the list as it is, except that an
// editable list shows its item's text again over what was typed.
TEST(ComboBox, FindingTheChosenItemAgain)
{
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        ComboBox combo;
        combo.setEditable(editable);
        combo.addItems({QStringLiteral("1 - a"), QStringLiteral("2 - b")});
        combo.setCurrentIndex(1);
        if (editable)
            combo.setEditText(QStringLiteral("escrito"));
        EXPECT_TRUE(combo.Find(QStringLiteral("2")));
        EXPECT_EQ(combo.currentIndex(), 1);
        EXPECT_EQ(combo.currentText(), QStringLiteral("2 - b"));
        combo.setCurrentIndex(-1);
        EXPECT_FALSE(combo.Find(QStringLiteral("9")));
        EXPECT_EQ(combo.currentIndex(), -1);
    }
}

TEST(ComboBox, LockedIgnoresTheUser)
{
    ComboBox combo;
    combo.addItems({QStringLiteral("1 - a"), QStringLiteral("2 - b")});
    combo.setCurrentIndex(0);
    combo.show();
    combo.setLocked(true);
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.setLocked(false);
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST(DatePicker, TheDateMarkHidesButKeepsTheDate)
{
    DatePicker picker;
    picker.setValue(QDate(2009, 5, 9));
    EXPECT_EQ(picker.shownText(), QStringLiteral("09/05/2009"));
    picker.setHasDate(false);
    EXPECT_EQ(picker.shownText(), QString());
    EXPECT_EQ(picker.value(), QDate(2009, 5, 9));
    EXPECT_EQ(picker.text().trimmed(), QString());
    picker.setValue(QDate(1900, 1, 1));
    EXPECT_FALSE(picker.hasDate());
    picker.setHasDate(true);
    EXPECT_EQ(picker.shownText(), QStringLiteral("01/01/1900"));
    // The user's choice marks a date.
    picker.setHasDate(false);
    picker.setDate(QDate(2010, 2, 3));
    EXPECT_TRUE(picker.hasDate());
    EXPECT_EQ(picker.value(), QDate(2010, 2, 3));
}

TEST(TextBox, ReportsEnterAsThirteen)
{
    TextBox box;
    box.show();
    QSignalSpy keys(&box, &TextBox::keyPressed);
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QTest::keyClick(&box, Qt::Key_Return);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0][0].toInt(), int('a'));
    EXPECT_EQ(keys[2][0].toInt(), 13);
    box.setLocked(true);
    QTest::keyClicks(&box, QStringLiteral("c"));
    EXPECT_EQ(box.text(), QStringLiteral("ab"));
}

TEST(TabControl, SelectingTheSelectedTabStillTells)
{
    TabControl tabs;
    tabs.addTab(QStringLiteral("  General  "));
    tabs.addTab(QStringLiteral("  Obs.  "));
    QSignalSpy selected(&tabs, &TabControl::tabSelected);
    tabs.setSelectedTab(0);
    tabs.setSelectedTab(1);
    EXPECT_EQ(selected.size(), 2);
    EXPECT_EQ(tabs.captions(), (QStringList{QStringLiteral("  General  "), QStringLiteral("  Obs.  ")}));
}

// A screen gives its tab control the whole area of its panels: nothing of
// the selected tab may show below the strip of tabs.
TEST(TabControl, NothingOfTheSelectedTabShowsBelowTheTabs)
{
    QWidget screen;
    screen.resize(400, 140);
    QPalette white = screen.palette();
    white.setColor(QPalette::Window, Qt::white);
    screen.setPalette(white);
    screen.setAutoFillBackground(true);
    auto *tabs = new TabControl(&screen);
    QPalette pale = tabs->palette();
    pale.setColor(QPalette::Window, QColor(0xEF, 0xF4, 0xFC));
    tabs->setPalette(pale);
    for (const char *caption : {"General", "Obs.", "C.Auditor"})
        tabs->addTab(QString::fromLatin1(caption));
    tabs->setGeometry(10, 10, 380, 120);
    tabs->setSelectedTab(1);
    screen.show();
    const QImage image = screen.grab().toImage();
    const QRect selected = tabs->tabRect(1).translated(tabs->pos());
    int strayBelow = 0;
    for (int y = selected.bottom() + 4; y < tabs->geometry().bottom() - 4; ++y)
        for (int x = selected.left(); x <= selected.right(); ++x)
            strayBelow += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(strayBelow, 0);
    EXPECT_NE(image.pixelColor(selected.center() + QPoint(0, 6)), QColor(Qt::white)) << "the tab itself is drawn";
}

TEST(ProgressBar, RangeInEitherOrderValueHeldWithinItTextInPerCent)
{
    struct Step
    {
        int minimum, maximum, value;
        int wantMinimum, wantMaximum, wantValue;
        const char *text;
    } const steps[] = {
        {1, 10001, 1, 1, 10001, 1, "0%"},
        {1, 10001, 5001, 1, 10001, 5001, "50%"},
        {1, 10001, 20000, 1, 10001, 10001, "100%"},
        {1, 1, 0, 1, 1, 1, "100%"},  // an empty sheet: a range of one
    };
    for (const Step &s : steps) {
        ProgressBar bar;
        bar.setMinimumValue(s.minimum);
        bar.setMaximumValue(s.maximum);
        bar.setCurrentValue(s.value);
        EXPECT_EQ(bar.minimum(), s.wantMinimum) << s.value;
        EXPECT_EQ(bar.maximum(), s.wantMaximum) << s.value;
        EXPECT_EQ(bar.value(), s.wantValue) << s.value;
        EXPECT_EQ(bar.text().toStdString(), s.text) << s.value;
    }
    // A minimum above the maximum moves the maximum with it.
    ProgressBar bar;
    bar.setMinimumValue(500);
    EXPECT_EQ(bar.maximum(), 500);
}

} // namespace
