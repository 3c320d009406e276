// The date picker of the screens: a box the user types a date into
// (dd/mm/yyyy; d/m/yyyy and ddmmyyyy are read too) or picks one from the
// calendar it drops down (its arrow, Alt+Down or F4), with a date-present
// mark. What the box shows is what it holds: a blank box holds no date (the
// date it keeps is only where its calendar opens), and a text that is no
// date is held as such, shown in red, until it is corrected.
#pragma once
#include <QDate>
#include <QLineEdit>

class QCalendarWidget;
class QToolButton;

namespace qv::widgets {

class DatePicker : public QLineEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);
    ~DatePicker() override;

    // The date kept; shown only with the mark.
    QDate value() const { return m_value; }
    void setValue(const QDate &date);
    bool hasDate() const { return m_hasDate && !m_invalid; }
    void setHasDate(bool hasDate);
    // Shown, not changeable by the user.
    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked);
    // What the user sees: "" without the mark, the typed text when it is no date.
    QString shownText() const;
    // The user typed a text that is no date (and not blank).
    bool hasInvalidText() const { return m_invalid; }

    // The arrow that drops the calendar down, and the calendar (made when
    // first shown): it opens on the date shown, or on today's month.
    QToolButton *dropButton() const { return m_drop; }
    QCalendarWidget *calendar() const { return m_calendar; }
    void showCalendar();

    // A date typed or picked by the user; none before firstDate().
    static QDate readDate(const QString &text);
    static QDate firstDate();
    static QString dateText(const QDate &date);

signals:
    void dateChosen(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void display(const QString &text);
    void interpret(const QString &text);
    void pick(const QDate &date);
    void paintInvalid();

    QDate m_value;
    bool m_hasDate = true;
    bool m_invalid = false;
    bool m_updating = false;
    QToolButton *m_drop = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

} // namespace qv::widgets
