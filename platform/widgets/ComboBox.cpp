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

void ComboBox::choose(int index)
{
    // The same choice again is not drawn again; an editable list still gets
    // its item's text back over whatever was typed.
    if (index == currentIndex() && !isEditable())
        return;
    setCurrentIndex(index);
}

bool ComboBox::Find(const QString &id)
{
    const QString wanted = id.trimmed();
    if (!wanted.isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            if (itemId(itemText(i)) == wanted) {
                choose(i);
                return true;
            }
        }
    }
    choose(-1);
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
