// FEditorRTF: the dialog in which the follow-up screens show or edit a long
// text (descriptions, comments, consequences), kept as rich text and as
// plain text. Resizable: "-" maximises and restores it.
#pragma once
#include "runtime/FDialog.h"
#include "runtime/QVEditorCtl.h"

class QFrame;

namespace QvSeguimiento {

class FEditorRTF : public FDialog
{
    Q_OBJECT
public:
    explicit FEditorRTF(QWidget *parent = nullptr);
    ~FEditorRTF() override;

    // In: the text to show, rich or plain. Out on accept: the plain text;
    // emptied on cancel.
    QString mTexto;
    // Out on accept: the content as rich text.
    QString mTextoRTF;
    // Caption of the frame; empty keeps "Editor".
    QString mTitle;
    bool mReadOnly = false;

    // Shows the editor modally; 4 accepted, 1 cancelled, 0 when the editor
    // could not be switched on or filled (nothing shown).
    int ShowForm();

    QPushButton *cmdMaximizar = nullptr;
    QVEditorCtl *rtfTexto = nullptr;
    QFrame *Line1 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    void readOutputs() override;
    void clearOutputs() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool EnableEditor();
    bool LoadEditorValues();
    void LayoutControls();
};

} // namespace QvSeguimiento
