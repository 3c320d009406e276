// The screens' controls: keyed toolbar buttons, the collapsible frame, the
// combo's Find, the date picker's date mark and the text box's keys.
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/ProgressBar.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include "widgets/testing/UserInput.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv::widgets;
namespace T = qv::widgets::testing;

namespace {

// Drives the controls through setters, key presses, mouse clicks and the helpers in the T
// namespace, then compares their state and the signals caught by a QSignalSpy. Tests build their
// own widgets, so one does not depend on what another left behind; the date clock, an environment
// variable, is set and unset within one test. The tests of the combo's gestures and of typed dates
// show a window, wait for it and make it active before sending input. Loops over a table of cases
// build fresh widgets or reset the selection, and name the failing case by a trace or a streamed
// value.
TEST(Toolbar, ButtonsByKeyWithStates)
{
    Toolbar bar;
    // Adding returns the new item's position, counted from 1; a separator takes a position too,
    // which leaves 0 free to mean "no such key".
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
    // An ASSERT, since reading clicks[0] from an empty spy would crash the run instead of failing
    // the test.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 3);
    EXPECT_EQ(clicks[0][1].toString(), QStringLiteral("BTN_VAL"));

    // Disabled by flag or by state 5: not pressed, nothing reported.
    bar.setButton(QStringLiteral("BTN_VAL"), false, Toolbar::StateDisabled);
    EXPECT_FALSE(bar.click(QStringLiteral("BTN_VAL")));
    // The flag is on again but the state is still disabled, so the click is refused; the button
    // presses only once both allow it.
    bar.setButtonEnabled(3, true);
    EXPECT_FALSE(bar.click(QStringLiteral("BTN_VAL")));
    bar.setButtonState(3, Toolbar::StateNormal);
    EXPECT_TRUE(bar.click(QStringLiteral("BTN_VAL")));
    EXPECT_FALSE(bar.click(QStringLiteral("BTN_NONE")));
    // Two reports: the first click and the one after the state went back to normal. The three
    // refused clicks added none.
    EXPECT_EQ(clicks.size(), 2);
    // Out of range positions change nothing.
    bar.setButtonEnabled(0, false);
    bar.setButtonState(9, 5);
    // Button 1 is the one that position 0 would hit if positions were read as counted from 0.
    EXPECT_TRUE(bar.buttonEnabled(1));
}

TEST(CaptionFrame, CollapsesToItsCaptionAndBack)
{
    CaptionFrame frame;
    frame.resize(400, 200);
    // Declared after the frame, so destroyed before it: a parent deletes the children it still
    // has, and these two live on the stack.
    QWidget shown(&frame);
    QWidget hidden(&frame);
    // Hidden explicitly, so showing the frame does not show it along with its sibling.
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
    // Only an upper bound, so the exact height of the caption may change without breaking the
    // test.
    EXPECT_LT(frame.height(), 40);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_EQ(collapsed.size(), 1);
    frame.setExpandedState(1);
    // The frame itself had shrunk below 40, so getting 200 back means the height from before the
    // collapse was kept.
    EXPECT_EQ(frame.height(), 200);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible()); // what was hidden before stays hidden
    // Expanding from code reports the change just as the click on the caption did for collapsing.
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
    // The whole id must match: "1" finds item 0 and not "12 - Sur", and "2" finds nothing although
    // "12" ends in it. Blanks around the id are ignored, an item without a dash is its own id
    // ("100"), and the name after the dash ("Banco") is not searched.
    const Case cases[] = {{"12", 1}, {"1", 0}, {" A003 ", 2}, {"100", 3}, {"2", -1}, {"", -1}, {"Banco", -1}};
    for (const Case &c : cases) {
        // Starting from item 0 shows that a failed Find clears the selection: without this, a -1
        // could be left over from the case before.
        combo.setCurrentIndex(0);
        EXPECT_EQ(combo.Find(QString::fromLatin1(c.id)), c.index >= 0) << c.id;
        EXPECT_EQ(combo.currentIndex(), c.index) << c.id;
    }
    combo.setTag(QStringLiteral("a|b"));
    // Read back through Qt's property system by name, and whole: the bar in the text does not
    // split it.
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
        // In an editable list currentText() is what the edit line shows, so this fails if
        // "escrito" is still there, even though the index never moved.
        EXPECT_EQ(combo.currentText(), QStringLiteral("2 - b"));
        combo.setCurrentIndex(-1);
        // With nothing chosen, a Find that fails must also leave the index at -1.
        EXPECT_FALSE(combo.Find(QStringLiteral("9")));
        EXPECT_EQ(combo.currentIndex(), -1);
    }
}

// What a person does with a list, against the two switches: a choose-only
// list takes every gesture, a read-only one none, and never opens.
TEST(ComboBox, ChooseOnlyTakesEveryGestureReadOnlyNone)
{
    // One way of choosing. Gestures that do not need the list open return true, so the check on
    // `opened` holds for them as well.
    struct Gesture
    {
        const char *name;
        std::function<bool(ComboBox &)> act; // false: the list did not open
        int chosen;                          // from item 0
    };
    const Gesture gestures[] = {
        {"mouse", [](ComboBox &c) { return T::chooseWithMouse(&c, QStringLiteral("3 - ")); }, 2},
        {"Alt+Down, Down, Enter", [](ComboBox &c) { return T::chooseWithKeys(&c, 1); }, 1},
        {"first letters of the name",
         [](ComboBox &c) {
             c.setFocus(Qt::TabFocusReason);
             // "cr" begins the name in "3 - Crédito" and not the item's text, so the match must
             // look past the dash; the next gesture types the start of the text itself.
             QTest::keyClicks(&c, QStringLiteral("cr"));
             return true;
         },
         2},
        {"first letters of the text",
         [](ComboBox &c) {
             c.setFocus(Qt::TabFocusReason);
             QTest::keyClicks(&c, QStringLiteral("2"));
             return true;
         },
         1},
        {"wheel",
         [](ComboBox &c) {
             T::turnWheel(&c, 1);
             return true;
         },
         1},
    };
    // Five gestures, each with both switches, give ten runs; every run gets a new window so that
    // no focus, open list or index carries over.
    for (const Gesture &g : gestures) {
        for (const bool readOnly : {false, true}) {
            SCOPED_TRACE(std::string(g.name) + (readOnly ? " read-only" : " choose-only"));
            QWidget window;
            window.resize(300, 200);
            // Owned by the window, which deletes it at the end of the run.
            auto *combo = new ComboBox(&window);
            combo->setGeometry(10, 10, 200, 24);
            combo->setChooseOnly(true);
            combo->addItems({QStringLiteral("1 - Operativo"), QStringLiteral("2 - Legal"), QStringLiteral("3 - Crédito")});
            combo->setCurrentIndex(0);
            combo->setReadOnly(readOnly);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            // Qt gives keyboard focus only to a widget in the active window, so the gestures that
            // type depend on this.
            QApplication::setActiveWindow(&window);
            // QComboBox sends activated for a choice made by the user and not for setCurrentIndex,
            // so the spy separates the gesture from the set-up above.
            QSignalSpy activated(combo, &QComboBox::activated);
            const bool opened = g.act(*combo);
            EXPECT_FALSE(combo->view()->isVisible());
            if (readOnly) {
                EXPECT_EQ(combo->currentIndex(), 0);
                EXPECT_TRUE(activated.isEmpty());
            } else {
                EXPECT_TRUE(opened);
                EXPECT_EQ(combo->currentIndex(), g.chosen);
                // One report for each gesture, even for "cr", which is two key presses.
                EXPECT_EQ(activated.size(), 1);
            }
            EXPECT_FALSE(combo->isEditable());
        }
    }
}

// A stored id no item shows is held, not lost; choosing an item or new
// items drop it.
TEST(ComboBox, AnIdNoItemShowsIsHeld)
{
    ComboBox combo;
    combo.addItems({QStringLiteral("1 - a"), QStringLiteral("2 - b")});
    EXPECT_FALSE(combo.Find(QStringLiteral("7")));
    EXPECT_EQ(combo.currentIndex(), -1);
    // The failed Find leaves no item selected, yet the id asked for is still given back, so a
    // record that holds it can be written again unchanged.
    EXPECT_EQ(combo.chosenId(), QStringLiteral("7"));
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.chosenId(), QStringLiteral("2"));
    EXPECT_FALSE(combo.Find(QStringLiteral("7")));
    combo.clear();
    combo.addItems({QStringLiteral("7 - c")});
    // Qt selects the first item added to an empty list that is not editable; this takes that
    // selection away, so that chosenId() can only come from a held id.
    combo.setCurrentIndex(-1);
    // Empty even though an item with id 7 now exists: the held id went with the old items and is
    // not matched against the new ones.
    EXPECT_EQ(combo.chosenId(), QString());
    EXPECT_FALSE(combo.Find(QString()));
    EXPECT_EQ(combo.chosenId(), QString());
}

// A date typed into a picker: what it shows is what it holds.
TEST(DatePicker, WhatIsTypedIsWhatItHolds)
{
    // One typed text and what is expected of it. A case without a date expects 9 May 2009, the
    // value set before typing, because a refused or erased text must not alter the value held.
    struct Case
    {
        const char *typed;
        bool hasDate, invalid;
        QDate value;
        const char *shown; // after Tab
    } const cases[] = {
        {"15/03/2011", true, false, QDate(2011, 3, 15), "15/03/2011"},
        {"1/3/2011", true, false, QDate(2011, 3, 1), "01/03/2011"},
        {"15032011", true, false, QDate(2011, 3, 15), "15/03/2011"},
        {"31/02/2011", false, true, QDate(2009, 5, 9), "31/02/2011"},
        {"15/03/11", false, true, QDate(2009, 5, 9), "15/03/11"},
        {"01/01/1899", false, true, QDate(2009, 5, 9), "01/01/1899"}, // before 1900: no date
        {"31121899", false, true, QDate(2009, 5, 9), "31121899"},
        {"01/01/1900", true, false, QDate(1900, 1, 1), "01/01/1900"},
        {"\b", false, false, QDate(2009, 5, 9), ""}, // erased: no date
        {"ab", false, false, QDate(2009, 5, 9), ""},  // letters cannot be typed
    };
    for (const Case &c : cases) {
        // Ten texts, each typed into a blank picker and over a date, give twenty runs.
        for (const bool startsBlank : {true, false}) {
            SCOPED_TRACE(std::string(c.typed) + (startsBlank ? " into a blank picker" : " over a date"));
            QWidget window;
            window.resize(300, 200);
            auto *picker = new DatePicker(&window);
            // Gives Tab somewhere to go, so that the picker really loses the focus and can rewrite
            // its text, as from "1/3/2011" to "01/03/2011".
            auto *next = new QLineEdit(&window);
            picker->setGeometry(10, 10, 120, 24);
            next->setGeometry(10, 50, 120, 24);
            picker->setValue(QDate(2009, 5, 9));
            picker->setHasDate(!startsBlank);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QApplication::setActiveWindow(&window);
            T::typeInto(picker, QString::fromLatin1(c.typed));
            // Letters typed over a date leave it.
            const bool untouched = QByteArray(c.typed) == "ab" && !startsBlank;
            // Checked before Tab: the date, the invalid mark and the value must follow the typing
            // itself, not wait for the focus to leave.
            EXPECT_EQ(picker->hasDate(), c.hasDate || untouched);
            EXPECT_EQ(picker->hasInvalidText(), c.invalid);
            EXPECT_EQ(picker->value(), c.value);
            QTest::keyClick(picker, Qt::Key_Tab);
            const QString shown = untouched ? QStringLiteral("09/05/2009") : QString::fromLatin1(c.shown);
            // A text that is no date stays as typed after Tab, so the person sees what was
            // refused: "31/02/2011" is neither cleared nor moved into March.
            EXPECT_EQ(picker->shownText(), shown);
            EXPECT_EQ(picker->text(), shown);
        }
    }
}

// The calendar of a blank picker opens on today's month of the suite's
// clock; a day clicked there is the picker's date.
TEST(DatePicker, TheCalendarOfABlankPickerOpensOnToday)
{
    // Fixes today as 8 March 2011, so the month expected below does not depend on the day the test
    // runs.
    qputenv("QUOVANT_NOW", "2011-03-08T10:00:00");
    QWidget window;
    window.resize(400, 300);
    auto *picker = new DatePicker(&window);
    picker->setGeometry(10, 10, 120, 24);
    // A hidden value far from today: a calendar that opened on the value held would show January
    // 1900 instead of March 2011.
    picker->setValue(QDate(1900, 1, 1));
    picker->setHasDate(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(picker->dropButton(), Qt::LeftButton);
    // Stops here if there is no calendar, since the lines below use the pointer.
    ASSERT_TRUE(picker->calendar() && picker->calendar()->isVisible());
    EXPECT_EQ(picker->calendar()->yearShown(), 2011);
    EXPECT_EQ(picker->calendar()->monthShown(), 3);
    picker->calendar()->hide();
    // Opening and closing the calendar without choosing a day must not give the picker a date.
    EXPECT_FALSE(picker->hasDate());
    EXPECT_TRUE(T::pickInCalendar(picker, QDate(2011, 3, 22)));
    EXPECT_TRUE(picker->hasDate());
    EXPECT_EQ(picker->value(), QDate(2011, 3, 22));
    EXPECT_EQ(picker->text(), QStringLiteral("22/03/2011"));
    // A picker with a date opens on it; Alt+Down opens it too.
    picker->setFocus(Qt::TabFocusReason);
    QTest::keyClick(picker, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(picker->calendar()->isVisible());
    EXPECT_EQ(picker->calendar()->monthShown(), 3);
    picker->calendar()->hide();
    // Locked: nothing typed, no calendar.
    picker->setLocked(true);
    T::typeInto(picker, QStringLiteral("01/01/2012"));
    QTest::mouseClick(picker->dropButton(), Qt::LeftButton);
    EXPECT_FALSE(picker->calendar()->isVisible());
    EXPECT_EQ(picker->value(), QDate(2011, 3, 22));
    // Tests that run later in this process get the real clock again.
    qunsetenv("QUOVANT_NOW");
}

TEST(DatePicker, TheDateMarkHidesButKeepsTheDate)
{
    DatePicker picker;
    picker.setValue(QDate(2009, 5, 9));
    EXPECT_EQ(picker.shownText(), QStringLiteral("09/05/2009"));
    picker.setHasDate(false);
    EXPECT_EQ(picker.shownText(), QString());
    EXPECT_EQ(picker.value(), QDate(2009, 5, 9));
    // Compared after trimming, so text() may hold blanks where shownText() is empty.
    EXPECT_EQ(picker.text().trimmed(), QString());
    picker.setValue(QDate(1900, 1, 1));
    // Setting a value while the mark is off does not turn it on; the new date is kept, and shows
    // once the mark is set below.
    EXPECT_FALSE(picker.hasDate());
    picker.setHasDate(true);
    EXPECT_EQ(picker.shownText(), QStringLiteral("01/01/1900"));
}

TEST(TextBox, ReportsEnterAsThirteen)
{
    TextBox box;
    box.show();
    QSignalSpy keys(&box, &TextBox::keyPressed);
    QTest::keyClicks(&box, QStringLiteral("ab"));
    QTest::keyClick(&box, Qt::Key_Return);
    // One report for each key, the letters and Enter alike, so Enter is at index 2.
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0][0].toInt(), int('a'));
    // The character code of a carriage return, not the value of Qt::Key_Return, which is far
    // larger.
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
    // Tab 0 was already selected and still counts: one report for it and one for the move to tab
    // 1.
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
    // A colour unlike the white of the screen, so what the control paints can be told apart pixel
    // by pixel.
    pale.setColor(QPalette::Window, QColor(0xEF, 0xF4, 0xFC));
    tabs->setPalette(pale);
    for (const char *caption : {"General", "Obs.", "C.Auditor"})
        tabs->addTab(QString::fromLatin1(caption));
    tabs->setGeometry(10, 10, 380, 120);
    tabs->setSelectedTab(1);
    screen.show();
    const QImage image = screen.grab().toImage();
    // tabRect() is in the control's coordinates and the image is of the screen, so the rectangle
    // is moved by the control's position, (10, 10).
    const QRect selected = tabs->tabRect(1).translated(tabs->pos());
    int strayBelow = 0;
    // Counts the pixels that are not white under the selected tab, from 4 below its edge to short
    // of the control's bottom, leaving both borders out.
    for (int y = selected.bottom() + 4; y < tabs->geometry().bottom() - 4; ++y)
        for (int x = selected.left(); x <= selected.right(); ++x)
            strayBelow += image.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(strayBelow, 0);
    // Without this, a control that painted nothing at all would pass the check above.
    EXPECT_NE(image.pixelColor(selected.center() + QPoint(0, 6)), QColor(Qt::white)) << "the tab itself is drawn";
}

TEST(ProgressBar, RangeInEitherOrderValueHeldWithinItTextInPerCent)
{
    // What is set, then what is expected back. The text is the share of the range covered: 5001 in
    // 1 to 10001 is 5000 of 10000, so 50%.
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
        // Set after the range because it is held within it: 20000 becomes 10001, and 0 in the
        // range 1 to 1 becomes 1. That last range has no length to divide by and must read as
        // 100%.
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
