// Keyed toolbar buttons on QToolBar.
#include "widgets/Toolbar.h"

#include <QAction>
#include <QHash>
#include <QToolButton>

namespace qv::widgets {
namespace {

// The face of a button: a short Spanish word for the keys the screens use
// (the tool-tip says the rest), else the key's own letters. A key that means
// another thing on another screen is told by its tool-tip.
QString faceOf(const QString &key, const QString &toolTip)
{
    static const QHash<QString, QString> byToolTip{
        {QStringLiteral("Incorporar Observaciones"), QStringLiteral("Incorporar")},
        {QStringLiteral("Buscar Archivo"), QStringLiteral("Archivo")},
    };
    // The tool-tip is looked up before the key, so these two texts win over whatever word the key
    // has below. The match is exact.
    if (byToolTip.contains(toolTip))
        return byToolTip.value(toolTip);
    static const QHash<QString, QString> faces{
        {QStringLiteral("BTN_KIL"), QStringLiteral("Salir")},
        {QStringLiteral("BTN_NEW"), QStringLiteral("Nueva")},
        {QStringLiteral("BTN_SAV"), QStringLiteral("Grabar")},
        {QStringLiteral("BTN_CLE"), QStringLiteral("Limpiar")},
        {QStringLiteral("BTN_FIN"), QStringLiteral("Buscar")},
        {QStringLiteral("BTN_FAC"), QStringLiteral("Activas")},
        {QStringLiteral("BTN_VAL"), QStringLiteral("Acciones")},
        {QStringLiteral("BTN_PRO"), QStringLiteral("Prórrogas")},
        {QStringLiteral("BTN_ACC"), QStringLiteral("Histórico")},
        {QStringLiteral("BTN_REP"), QStringLiteral("Informes")},
        {QStringLiteral("BTN_DEL"), QStringLiteral("Borrar")},
        {QStringLiteral("EXP_XLS"), QStringLiteral("Exportar")},
        {QStringLiteral("CFG_GRD"), QStringLiteral("Columnas")},
        {QStringLiteral("ATT_OBS"), QStringLiteral("Atributos")},
        {QStringLiteral("ADD_RIE"), QStringLiteral("Riesgo")},
        {QStringLiteral("ADD_REC"), QStringLiteral("Recomendación")},
        {QStringLiteral("ADD_PED"), QStringLiteral("Pedido")},
        {QStringLiteral("VIE_RES"), QStringLiteral("Respuesta")},
        {QStringLiteral("FIN_ROW"), QStringLiteral("Fila")},
        {QStringLiteral("ADD_REL"), QStringLiteral("Relacionar")},
        {QStringLiteral("DEL_REL"), QStringLiteral("Desvincular")},
    };
    // An unlisted key loses its first four characters: "BTN_XYZ" shows "XYZ". A key of four
    // characters or fewer leaves the face empty.
    return faces.value(key, key.mid(4));
}

} // namespace

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(16, 16));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// Builds the widget or separator, stores the item and returns its position. Separators take a
// position too: button, separator, button are 1, 2 and 3.
int Toolbar::append(Item item, const QString &toolTip)
{
    // Taken before the item is stored, so it equals the item's index plus one. Items are only ever
    // added at the end, which keeps the number right for the button's lifetime.
    const int pos = int(m_items.size()) + 1;
    if (item.separator) {
        item.action = addSeparator();
    } else {
        auto *button = new QToolButton(this);
        button->setObjectName(item.key);
        button->setToolTip(toolTip);
        button->setAutoRaise(true);
        button->setMinimumWidth(item.dropDown ? 44 : 24);
        // A face of its own so the buttons can be told apart without pictures.
        item.button = button;
        item.caption = faceOf(item.key, toolTip);
        showCaption(item);
        item.action = addWidget(button);
        // The handler captures the position and looks the item up at each click. A pointer or
        // reference to the item would dangle once the vector grows.
        connect(button, &QToolButton::clicked, this, [this, pos] {
            const Item &it = m_items[pos - 1];
            const QRect r = buttonRect(pos);
            // The point sent is the button's lower left corner, wherever on the face the press
            // fell.
            emit buttonClicked(pos, it.key, QPoint(r.left(), r.bottom()), false);
        });
    }
    m_items.push_back(item);
    // The flag and state go to the widget from the stored copy, the one later setters change.
    apply(m_items.back());
    return pos;
}

int Toolbar::addButton(const QString &key, const QString &toolTip)
{
    Item item;
    item.key = key;
    return append(item, toolTip);
}

int Toolbar::addDropDownButton(const QString &key, const QString &toolTip)
{
    Item item;
    item.key = key;
    item.dropDown = true;
    return append(item, toolTip);
}

int Toolbar::addSeparatorItem()
{
    Item item;
    item.separator = true;
    return append(item, {});
}

int Toolbar::position(const QString &key) const
{
    // Separators have an empty key. Zero lies outside the valid positions, so the methods that
    // take a position treat it as no button.
    if (key.isEmpty())
        return 0;
    // With a key used twice, the first button is found; the second can be reached by position
    // only.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].separator && m_items[i].key == key)
            return int(i) + 1;
    return 0;
}

QString Toolbar::key(int position) const
{
    return position >= 1 && position <= buttonCount() ? m_items[position - 1].key : QString();
}

bool Toolbar::isDropDown(int position) const
{
    return position >= 1 && position <= buttonCount() && m_items[position - 1].dropDown;
}

bool Toolbar::isSeparator(int position) const
{
    return position >= 1 && position <= buttonCount() && m_items[position - 1].separator;
}

bool Toolbar::buttonEnabled(int position) const
{
    // This is the flag alone. A button whose flag is true but whose state is StateDisabled still
    // gives true here, though its widget is greyed.
    return position >= 1 && position <= buttonCount() && m_items[position - 1].enabled;
}

void Toolbar::setButtonEnabled(int position, bool enabled)
{
    if (position < 1 || position > buttonCount())
        return;
    // The state is left as it was, so enabling a button in StateDisabled does not make it
    // clickable until the state changes as well.
    m_items[position - 1].enabled = enabled;
    apply(m_items[position - 1]);
}

int Toolbar::buttonState(int position) const
{
    return position >= 1 && position <= buttonCount() ? m_items[position - 1].state : StateNormal;
}

void Toolbar::setButtonState(int position, int state)
{
    if (position < 1 || position > buttonCount())
        return;
    // Any number is stored and read back as given, but only StatePressed and StateDisabled alter
    // the look.
    m_items[position - 1].state = state;
    apply(m_items[position - 1]);
}

void Toolbar::setButton(const QString &key, bool enabled, int state)
{
    const int pos = position(key);
    if (pos == 0)
        return;
    m_items[pos - 1].enabled = enabled;
    m_items[pos - 1].state = state;
    apply(m_items[pos - 1]);
}

// Composes the face from the stored caption and arrow flag, so it has to run after either changes.
void Toolbar::showCaption(const Item &item)
{
    if (!item.button)
        return;
    // Only the face is trimmed; buttonCaption() returns the caption with its spaces.
    const QString face = item.caption.trimmed();
    if (!item.dropDown || !item.arrow)
        item.button->setText(face);
    else
        item.button->setText(face.isEmpty() ? QStringLiteral("\u25BE") : QStringLiteral("%1 \u25BE").arg(face));
}

void Toolbar::setButtonCaption(int position, const QString &caption)
{
    if (position < 1 || position > buttonCount() || m_items[position - 1].separator)
        return;
    m_items[position - 1].caption = caption;
    showCaption(m_items[position - 1]);
}

void Toolbar::setDropDownArrow(int position, bool shown)
{
    // Plain buttons, separators and positions out of range all end here, so the arrow flag changes
    // on drop-down buttons only.
    if (!isDropDown(position))
        return;
    m_items[position - 1].arrow = shown;
    showCaption(m_items[position - 1]);
}

bool Toolbar::showsDropDownArrow(int position) const
{
    return isDropDown(position) && m_items[position - 1].arrow;
}

QString Toolbar::buttonCaption(int position) const
{
    return position >= 1 && position <= buttonCount() ? m_items[position - 1].caption : QString();
}

// The one place where flag and state reach the widget; each setter of either calls it after
// storing. Separators have no button and are passed over.
void Toolbar::apply(const Item &item)
{
    if (!item.button)
        return;
    // Both must agree: flag true with state 5 is disabled, and so is flag false with state 4,
    // which is still set down.
    item.button->setEnabled(item.enabled && item.state != StateDisabled);
    item.button->setDown(item.state == StatePressed);
}

QRect Toolbar::buttonRect(int position) const
{
    if (position < 1 || position > buttonCount())
        return {};
    return actionGeometry(m_items[position - 1].action);
}

bool Toolbar::click(const QString &key)
{
    const int pos = position(key);
    if (pos == 0)
        return false;
    const Item &it = m_items[pos - 1];
    // Asks the widget rather than the stored flag, so a button also counts as disabled while the
    // whole toolbar is.
    if (!it.button || !it.button->isEnabled())
        return false;
    // Goes through the button's own clicked signal, so buttonClicked is emitted as for a mouse
    // press, before this returns.
    it.button->click();
    return true;
}

} // namespace qv::widgets
