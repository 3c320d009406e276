// The rich-text editor control of the follow-up dialogs: takes rich text or
// plain text, gives its content back as RTF and as plain text, has a
// read-only switch, and its own open, save and new buttons above the text.
#pragma once
#include <QWidget>

class QTextEdit;
class QToolButton;

namespace QvSeguimiento {

class QVEditorCtl : public QWidget
{
    Q_OBJECT
public:
    explicit QVEditorCtl(QWidget *parent = nullptr);

    // RTF is read as rich text, anything else as plain text.
    void setTextRTF(const QString &text);
    QString textRTF() const;
    // Paragraphs separated by "\n".
    QString text() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Hides the open, save and new buttons (a text shown for reading).
    bool ToolBarNotVisible() const { return m_toolBarNotVisible; }
    void setToolBarNotVisible(bool hidden);

    QTextEdit *textEdit() const { return m_edit; }
    QToolButton *cmdOpen = nullptr;
    QToolButton *cmdSave = nullptr;
    QToolButton *cmdNew = nullptr;

private:
    // The file the user chose; "" when he cancelled or chose one that may
    // not be read or written here (he is told why).
    QString chooseFile(bool save);
    void openFile();
    void saveFile();
    QTextEdit *m_edit = nullptr;
    bool m_toolBarNotVisible = false;
};

} // namespace QvSeguimiento
