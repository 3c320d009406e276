#include "widgets/ComboBox.h"

#include <QKeyEvent>

namespace qv::widgets {

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent) {}

void ComboBox::setLocked(bool locked)
{
    m_locked = locked;
    setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
}

QString ComboBox::itemId(const QString &itemText)
{
    const int dash = itemText.indexOf(QLatin1Char('-'));
    return (dash < 0 ? itemText : itemText.left(dash)).trimmed();
}

bool ComboBox::Find(const QString &id)
{
    const QString wanted = id.trimmed();
    if (!wanted.isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            if (itemId(itemText(i)) == wanted) {
                setCurrentIndex(i);
                return true;
            }
        }
    }
    setCurrentIndex(-1);
    return false;
}

void ComboBox::mousePressEvent(QMouseEvent *event)
{
    if (m_locked)
        return;
    QComboBox::mousePressEvent(event);
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_locked)
        return;
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_locked)
        return;
    QComboBox::wheelEvent(event);
}

} // namespace qv::widgets
