#include "widgets/DatePicker.h"

#include <QLineEdit>

namespace qv::widgets {

namespace {
// The blank face: the special value text shows for the minimum date.
const QDate kBlank(1752, 9, 14);
} // namespace

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent), m_value(QDate::currentDate())
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setMinimumDate(kBlank);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    showDate(m_value);
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (m_updating || d == kBlank)
            return;
        m_value = d;
        m_hasDate = true;
    });
}

void DatePicker::showDate(const QDate &date)
{
    m_updating = true;
    setDate(date);
    m_updating = false;
}

void DatePicker::setValue(const QDate &date)
{
    m_value = date;
    showDate(m_hasDate ? date : kBlank);
}

void DatePicker::setHasDate(bool hasDate)
{
    m_hasDate = hasDate;
    showDate(hasDate ? m_value : kBlank);
}

QString DatePicker::shownText() const { return m_hasDate ? m_value.toString(displayFormat()) : QString(); }

} // namespace qv::widgets
