// The date picker of the screens: a date edit with a date-present mark.
// Without the mark it shows nothing, while keeping the date it holds.
#pragma once
#include <QDateEdit>

namespace qv::widgets {

class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

    QDate value() const { return m_value; }
    void setValue(const QDate &date);
    bool hasDate() const { return m_hasDate; }
    void setHasDate(bool hasDate);
    // Shown, not changeable by the user.
    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // What the user sees: "" without the mark.
    QString shownText() const;

private:
    void showDate(const QDate &date);
    QDate m_value;
    bool m_hasDate = true;
    bool m_updating = false;
};

} // namespace qv::widgets
