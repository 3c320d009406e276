// The text box of the screens: a line edit with a `FieldName` carrying the
// field's default value, the dictionary's alignment code and a locked switch;
// a text the program sets shows from its start.
#pragma once
#include <QLineEdit>

namespace qv::widgets {

class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &value) { m_fieldName = value; }
    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
    // 0 and 1 left, 2 right, 3 centred; other codes leave it left.
    void setAlignmentCode(int code);

signals:
    // Every key the user types, by its character code (13 for Enter).
    void keyPressed(int code);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_fieldName;
};

} // namespace qv::widgets
