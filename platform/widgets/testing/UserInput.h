// For tests: the screens' controls worked as a person works them, with
// clicks, keys and the wheel on the real widgets (never their setters), so
// a test fails when a person could not do what it claims.
#pragma once
#include "widgets/DatePicker.h"
#include "widgets/Toolbar.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace qv::widgets::testing {

// The first item of `combo` whose text starts with `startsWith`, or -1.
inline int itemStartingWith(const QComboBox *combo, const QString &startsWith)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(startsWith))
            return i;
    return -1;
}

// A click on the list: true when it dropped down.
inline bool openWithMouse(QComboBox *combo)
{
    QTest::mouseClick(combo, Qt::LeftButton);
    return combo->view()->isVisible();
}

// In the list dropped down, the pointer moves to the item whose text starts
// with `startsWith` and clicks it. False when the list is not down, has no
// such item, or stayed down.
inline bool clickItem(QComboBox *combo, const QString &startsWith)
{
    QAbstractItemView *view = combo->view();
    if (!view->isVisible())
        return false;
    const int row = itemStartingWith(combo, startsWith);
    if (row < 0) {
        combo->hidePopup();
        return false;
    }
    const QModelIndex index = view->model()->index(row, combo->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    // The pointer travels onto the item, as a hand moves it: a list just
    // dropped takes a click only after the pointer moved over it.
    const QPoint at = view->visualRect(index).center();
    QTest::mouseMove(view->viewport(), at - QPoint(4, 0));
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    return !view->isVisible();
}

// A click drops the list down and the item whose text starts with
// `startsWith` is clicked.
inline bool chooseWithMouse(QComboBox *combo, const QString &startsWith)
{
    return openWithMouse(combo) && clickItem(combo, startsWith);
}

// Tab brings the focus (as pressing Tab up to the control would), Alt+Down
// opens the list, Down `steps` times (Up for a negative count), Enter chooses.
// False when the list did not open.
inline bool chooseWithKeys(QComboBox *combo, int steps)
{
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *view = combo->view();
    if (!view->isVisible())
        return false;
    for (int k = 0; k < std::abs(steps); ++k)
        QTest::keyClick(view, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    return !view->isVisible();
}

// The wheel turned over `widget` by `notches` (positive: towards the user,
// down the list).
inline void turnWheel(QWidget *widget, int notches)
{
    const QPoint at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// `text` typed key by key into the widget with the focus under `widget`;
// letters beyond ASCII ("ó", "ñ") come as the keyboard sends them, as text.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A click into the box, Ctrl+A over what it shows, then `text` typed; the
// focus stays in the box (as when the user next clicks a toolbar button).
inline void typeInto(QWidget *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    typeText(box, text);
}

// The picker's arrow drops the calendar down, and the day `date` of the
// page shown is clicked. False when no calendar showed or the page shown is
// not `date`'s month.
inline bool pickInCalendar(DatePicker *picker, const QDate &date)
{
    QTest::mouseClick(picker->dropButton(), Qt::LeftButton);
    QCalendarWidget *calendar = picker->calendar();
    if (!calendar || !calendar->isVisible() || calendar->yearShown() != date.year()
        || calendar->monthShown() != date.month())
        return false;
    auto *view = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return false;
    // Days of the months before and after share the page: the first of two
    // cells of a small day number is this month's, the last of a large one.
    const QString day = QString::number(date.day());
    QModelIndex cell;
    // The day names and the week numbers lie in the first row and column.
    const int firstRow = calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
    const int firstColumn = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    for (int r = firstRow; r < view->model()->rowCount(); ++r)
        for (int c = firstColumn; c < view->model()->columnCount(); ++c) {
            const QModelIndex i = view->model()->index(r, c);
            if (i.data().toString() == day && (!cell.isValid() || date.day() > 15))
                cell = i;
        }
    if (!cell.isValid())
        return false;
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    return !calendar->isVisible();
}

// A click on the face of the toolbar's button `key`; false when the
// toolbar has no such button on screen.
inline bool clickToolbar(Toolbar *bar, const QString &key)
{
    const QRect r = bar->buttonRect(bar->position(key));
    if (r.isEmpty())
        return false;
    QWidget *button = bar->childAt(r.center());
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFrom(bar, r.center()));
    return true;
}

} // namespace qv::widgets::testing
