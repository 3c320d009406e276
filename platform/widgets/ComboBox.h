// The list control of the screens: items "id - text", a `Tag` holding the
// list source (a literal "a|b" list or a query), a `FieldName` carrying the
// field's default value, Find(id) to select the item of an id, and two
// switches that must not be confused: choose-only (the user picks an item,
// never types a text of his own) and read-only (nothing the user does
// changes the item shown).
#pragma once
#include <QComboBox>
#include <QElapsedTimer>

namespace qv::widgets {

class ComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString Tag READ tag WRITE setTag)
public:
    explicit ComboBox(QWidget *parent = nullptr);

    QString tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &value) { m_fieldName = value; }

    // Choose-only: the list opens and chooses by mouse, keyboard (Alt+Down or
    // F4, the arrows, the first letters of an item's text or name) and wheel,
    // and takes no typed text. A list that is not choose-only is editable.
    bool isChooseOnly() const { return !isEditable(); }
    void setChooseOnly(bool chooseOnly) { setEditable(!chooseOnly); }

    // Read-only: the item shown stays; the list does not open, and clicks,
    // keys and the wheel change nothing. Code may still select items.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // The id of an item: its text before the first "-", trimmed.
    static QString itemId(const QString &itemText);
    // The name of an item: its text after the first " - ", or the whole text.
    static QString itemName(const QString &itemText);
    // Selects the first item whose id is `id` (trimmed, compared exactly);
    // none found, or an empty id, leaves no item selected and the id held
    // (see chosenId). True when found.
    bool Find(const QString &id);
    // The id of the chosen item; with none chosen, the id the last Find
    // looked for in vain, so a value no item shows is kept, not lost.
    QString chosenId() const;

    void showPopup() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void choose(int index);
    // Typing the first letters of an item: its whole text or its name.
    bool searchTyped(const QString &typed);

    QString m_tag;
    QString m_fieldName;
    QString m_heldId;
    bool m_readOnly = false;
    QString m_search;
    QElapsedTimer m_searchClock;
};

} // namespace qv::widgets
