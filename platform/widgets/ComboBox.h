// The list control of the screens: items "id - text", a `Tag` holding the
// list source (a literal "a|b" list or a query), a `FieldName` carrying the
// field's default value, a locked switch (shown, not changeable by the
// user), and Find(id) to select the item of an id.
#pragma once
#include <QComboBox>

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
    bool locked() const { return m_locked; }
    void setLocked(bool locked);

    // The id of an item: its text before the first "-", trimmed.
    static QString itemId(const QString &itemText);
    // Selects the first item whose id is `id` (trimmed, compared exactly);
    // none found, or an empty id, leaves no item selected. True when found.
    bool Find(const QString &id);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void choose(int index);

    QString m_tag;
    QString m_fieldName;
    bool m_locked = false;
};

} // namespace qv::widgets
