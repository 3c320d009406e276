/*
 * Edits a date as text, with a drop-down calendar beside it. Typed text goes through interpret,
 * which updates the value or marks the text invalid; dates set by code or picked go through
 * display, which writes the text without having it interpreted again. The value and the has-date
 * flag are separate, so an emptied field still remembers its last date. Typing and picking emit
 * dateChosen; the setters do not.
 */
#include "widgets/DatePicker.h"

#include "system/Clock.h"

#include <QCalendarWidget>
#include <algorithm>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace qv::widgets {

namespace {
const QColor kInvalidText(0xC0, 0x00, 0x00);
} // namespace

DatePicker::DatePicker(QWidget *parent) : QLineEdit(parent), m_value(qv::sys::today())
{
    // Digits and the separators a date is written with; nothing else can be typed.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/.\\-]{0,10}")), this));
    m_drop = new QToolButton(this);
    m_drop->setObjectName(QStringLiteral("dropButton"));
    m_drop->setArrowType(Qt::DownArrow);
    // Clicking the button leaves the focus in the field, so it does not count as the end of
    // editing.
    m_drop->setFocusPolicy(Qt::NoFocus);
    m_drop->setCursor(Qt::ArrowCursor);
    m_drop->setAutoRaise(true);
    connect(m_drop, &QToolButton::clicked, this, &DatePicker::showCalendar);
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_updating)
            interpret(text);
    });
    // A date read from a loose form is written back in the picker's own.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        // For example, "1-2-2024" becomes "01/02/2024" on leaving the field.
        if (!m_invalid && m_hasDate && text() != dateText(m_value))
            display(dateText(m_value));
    });
    display(dateText(m_value));
}

// The calendar is created without a parent, so nothing else deletes it.
DatePicker::~DatePicker() { delete m_calendar; }

QDate DatePicker::firstDate() { return QDate(1900, 1, 1); }

QString DatePicker::dateText(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// Reads day, month, year: "5.3.2024" and "05032024" both give 5 March 2024. Without separators all
// eight digits are needed. An impossible day such as 31/02/2024 gives a null date.
QDate DatePicker::readDate(const QString &text)
{
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{4})$"));
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (!m.hasMatch())
        m = packed.match(t);
    if (!m.hasMatch())
        return {};
    // Before 1900 is no date here: the stored empty date is 1900-01-01, and
    // an earlier one would be saved to show as none.
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return date.isValid() && date >= firstDate() ? date : QDate();
}

void DatePicker::display(const QString &text)
{
    // setText fires textChanged at once, and the flag keeps interpret from treating it as typing.
    m_updating = true;
    setText(text);
    m_updating = false;
    m_invalid = false;
    paintInvalid();
}

void DatePicker::interpret(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        // m_value is kept, so setHasDate(true) can show it again.
        m_hasDate = false;
        m_invalid = false;
    } else if (const QDate date = readDate(text); date.isValid()) {
        // The same date typed in another form is not announced again.
        const bool changed = !m_hasDate || date != m_value;
        m_value = date;
        m_hasDate = true;
        m_invalid = false;
        if (changed)
            emit dateChosen(date);
    } else {
        // A half-typed date such as "05/03/20" lands here too; the last good value stays
        // untouched.
        m_invalid = true;
    }
    paintInvalid();
}

void DatePicker::paintInvalid()
{
    QPalette p = palette();
    const QColor want = m_invalid ? kInvalidText : QPalette().color(QPalette::Text);
    // Runs at each keystroke, so the palette is set only when the colour really changes.
    if (p.color(QPalette::Text) != want) {
        p.setColor(QPalette::Text, want);
        setPalette(p);
    }
}

// Leaves the has-date flag alone: without a date the field stays empty and the new value waits for
// setHasDate(true).
void DatePicker::setValue(const QDate &date)
{
    m_value = date;
    display(m_hasDate ? dateText(date) : QString());
}

void DatePicker::setHasDate(bool hasDate)
{
    m_hasDate = hasDate;
    display(hasDate ? dateText(m_value) : QString());
}

void DatePicker::setLocked(bool locked)
{
    setReadOnly(locked);
    m_drop->setEnabled(!locked);
}

QString DatePicker::shownText() const
{
    // Unreadable text is returned as typed, so the caller can tell it from an empty field.
    if (m_invalid)
        return text();
    return m_hasDate ? dateText(m_value) : QString();
}

// Unlike typing, this announces the date even when it is the one already held.
void DatePicker::pick(const QDate &date)
{
    m_value = date;
    m_hasDate = true;
    display(dateText(date));
    emit dateChosen(date);
}

void DatePicker::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    // Built on first use and kept for later openings.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget;
        m_calendar->setObjectName(QStringLiteral("calendar"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setGridVisible(true);
        m_calendar->setMinimumDate(firstDate());
        m_calendar->setFont(font());
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate &date) {
            m_calendar->hide();
            pick(date);
            setFocus();
        });
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &date) {
            m_calendar->hide();
            pick(date);
            setFocus();
        });
    }
    // The date shown, or, with none, today's month: never a page of no use.
    const QDate shown = hasDate() ? m_value : qv::sys::today();
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *where = screen()) {
        const QRect area = where->availableGeometry();
        // No room below the field, so the calendar opens above it.
        if (at.y() + m_calendar->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_calendar->height());
        // Keeps the calendar on the screen: with an area from 0 to 1919 and a width of 300, an x
        // of 1800 becomes 1619. The inner max keeps the upper bound from falling below the lower
        // one, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - m_calendar->width())));
    }
    m_calendar->move(at);
    m_calendar->show();
    m_calendar->setFocus();
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const bool drop = event->key() == Qt::Key_F4
                   || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (drop) {
        showCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DatePicker::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // With a height of 24 and a frame of 2 the button is 20 pixels square; the same width is kept
    // as a text margin so the date does not run under it.
    const int side = std::max(10, height() - 2 * frame);
    m_drop->setGeometry(width() - frame - side, frame, side, side);
    setTextMargins(0, 0, side, 0);
}

void DatePicker::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Enabling the field must not bring the button back while it is locked.
    if (event->type() == QEvent::EnabledChange)
        m_drop->setEnabled(isEnabled() && !isReadOnly());
}

} // namespace qv::widgets
