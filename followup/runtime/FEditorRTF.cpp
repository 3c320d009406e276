// The rich-text editor dialog: its controls in twips, the layout rules on
// resize, and the exchange of its public values.
#include "runtime/FEditorRTF.h"

#include <QCoreApplication>
#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>

namespace QvSeguimiento {
namespace {
constexpr int kWidth = 11805, kHeight = 9945;
constexpr int kFade = 10;
constexpr int kLineLeft = 180;
} // namespace

// The controls are created with their sizes but not all with a final position: LayoutControls
// places the rest from the frame's size, and Form_Load comes last because it needs the finished
// controls.
FEditorRTF::FEditorRTF(QWidget *parent) : FDialog(QStringLiteral("FEditorRTF"), kFade, kWidth, kHeight, parent)
{
    QVContainer->setCaption(QStringLiteral("Editor"));

    cmdMaximizar = makeButton("cmdMaximizar", QStringLiteral("-"), QVContainer);
    // The x of 0 is a placeholder for both frame buttons; LayoutFrame puts them at the top right.
    cmdMaximizar->setGeometry(0, px(60), px(300), px(270));
    cmdQuit->setGeometry(0, px(60), px(300), px(270));

    rtfTexto = new QVEditorCtl(QVContainer);
    rtfTexto->setObjectName(QStringLiteral("rtfTexto"));
    rtfTexto->setGeometry(px(120), px(480), px(11475), px(8655));
    // Stays off until EnableEditor switches it on as the first step of ShowForm.
    rtfTexto->setEnabled(false);

    Line1 = new QFrame(QVContainer);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette linePalette = Line1->palette();
    linePalette.setColor(QPalette::Window, QColor(0x2E, 0x43, 0x98));
    Line1->setPalette(linePalette);

    cmdOK = makeButton("cmdOK", QStringLiteral("&Ok"), QVContainer);
    cmdOK->resize(px(915), px(330));
    cmdCancel = makeButton("cmdCancel", QStringLiteral("&Cancel"), QVContainer);
    cmdCancel->resize(px(915), px(330));

    connect(cmdMaximizar, &QPushButton::clicked, this, &FEditorRTF::ToggleMaximised);
    // acceptDialog and cancelDialog are protected in FDialog, so their addresses have to be taken
    // through FEditorRTF; written as members of FDialog they would not compile here.
    connect(cmdOK, &QPushButton::clicked, this, &FEditorRTF::acceptDialog);
    connect(cmdCancel, &QPushButton::clicked, this, &FEditorRTF::cancelDialog);

    LayoutControls();
    Form_Load();
}

FEditorRTF::~FEditorRTF() = default;

bool FEditorRTF::EnableEditor()
{
    if (!rtfTexto)
        return false;
    rtfTexto->setEnabled(true);
    return true;
}

bool FEditorRTF::LoadEditorValues()
{
    if (!rtfTexto)
        return false;
    if (!mTitle.isEmpty())
        QVContainer->setCaption(mTitle);
    rtfTexto->setTextRTF(mTexto);
    rtfTexto->setReadOnly(mReadOnly);
    return true;
}

int FEditorRTF::ShowForm()
{
    if (!EnableEditor() || !LoadEditorValues())
        return ResultNone;
    // The service is given the editor's plain text rather than mTexto, which may hold rich text.
    return runModal(rtfTexto->text());
}

void FEditorRTF::readOutputs()
{
    mTexto = rtfTexto->text();
    mTextoRTF = rtfTexto->textRTF();
}

// mTextoRTF keeps what it had, so a caller has to go by the result code before using it.
void FEditorRTF::clearOutputs() { mTexto.clear(); }

void FEditorRTF::resizeEvent(QResizeEvent *event)
{
    FDialog::resizeEvent(event);
    LayoutControls();
}

void FEditorRTF::LayoutControls()
{
    // The rules are in twips, as the form was drawn.
    const QSize frame = LayoutFrame(cmdMaximizar);
    const int frameW = frame.width(), frameH = frame.height();
    const int editLeft = twips(rtfTexto->x()), editTop = twips(rtfTexto->y());
    const int editW = frameW - 200, editH = frameH - 1200;
    rtfTexto->resize(px(editW), px(editH));
    // With a frame 9900 high the editor gets 8700 and, starting at 480, ends at 9180; the line
    // lies at 9330 and the buttons at 9430, so their height of 330 ends 140 above the frame's
    // bottom.
    const int lineY = editTop + editH + 150;
    // The left edge is taken off the width so that the line ends exactly where the editor does.
    Line1->setGeometry(px(kLineLeft), px(lineY), px(editLeft + editW - kLineLeft), 2);
    const int okW = twips(cmdOK->width()), cancelW = twips(cmdCancel->width());
    cmdOK->move(px(editW - okW), px(lineY + 100));
    // With editW 11500, OK starts at 10585 and Cancel at 9570, which leaves a gap of 100.
    cmdCancel->move(px(editW - okW - cancelW - 100), px(lineY + 100));
}

} // namespace QvSeguimiento
