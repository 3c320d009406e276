#include "widgets/ComboBox.h"

#include <QApplication>
#include <QKeyEvent>

namespace qv::widgets {

ComboBox::ComboBox(QWidget *parent) : QComboBox(parent)
{
    // An item chosen, by the user or by code, replaces a held id.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_heldId.clear();
    });
    // New items: an id held for the items before means nothing for them.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_heldId.clear(); });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_heldId.clear(); });
}

void ComboBox::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly)
        hidePopup();
}

QString ComboBox::itemId(const QString &itemText)
{
    const int dash = itemText.indexOf(QLatin1Char('-'));
    return (dash < 0 ? itemText : itemText.left(dash)).trimmed();
}

QString ComboBox::itemName(const QString &itemText)
{
    const int dash = itemText.indexOf(QLatin1String(" - "));
    return dash < 0 ? itemText : itemText.mid(dash + 3);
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
    m_heldId = wanted;
    return false;
}

QString ComboBox::chosenId() const
{
    if (currentIndex() >= 0 && !currentText().isEmpty())
        return itemId(currentText());
    return m_heldId;
}

void ComboBox::showPopup()
{
    if (m_readOnly)
        return;
    QComboBox::showPopup();
}

bool ComboBox::searchTyped(const QString &typed)
{
    if (!m_searchClock.isValid() || m_searchClock.elapsed() > QApplication::keyboardInputInterval())
        m_search.clear();
    m_searchClock.start();
    // The same letter again steps on to the next item that starts with it.
    const bool stepping = m_search.size() == 1 && typed.compare(m_search, Qt::CaseInsensitive) == 0;
    if (!stepping)
        m_search += typed;
    const int n = count();
    const int from = stepping || m_search.size() == 1 ? currentIndex() + 1 : std::max(currentIndex(), 0);
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        const QString text = itemText(i);
        if (text.startsWith(m_search, Qt::CaseInsensitive) || itemName(text).startsWith(m_search, Qt::CaseInsensitive)) {
            if (i != currentIndex()) {
                setCurrentIndex(i);
                emit activated(i);
                emit textActivated(text);
            }
            return true;
        }
    }
    return false;
}

void ComboBox::mousePressEvent(QMouseEvent *event)
{
    if (m_readOnly) {
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

void ComboBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_readOnly) {
        event->accept();
        return;
    }
    QComboBox::mouseReleaseEvent(event);
}

void ComboBox::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly) {
        // Tab and the dialogs' keys still reach the parents.
        event->ignore();
        return;
    }
    const QString typed = event->text();
    const bool letter = !typed.isEmpty() && typed.at(0).isPrint()
                     && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A blank opens the list, as in any list, unless it continues a search.
    const bool searching = !m_search.isEmpty() && m_searchClock.isValid()
                        && m_searchClock.elapsed() <= QApplication::keyboardInputInterval();
    if (!isEditable() && letter && (typed != QLatin1String(" ") || searching)) {
        searchTyped(typed);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace qv::widgets
