// The audit observation's detail dialog: its controls in twips and their filling.
#include "register/FObservacionesDetalle.h"

#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/TextBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace QvSeguimiento {

namespace {
// The form's size in twips, 1440 to the inch; the positions below that count from the right or
// bottom edge derive from it, so a change here moves the buttons and stretches the tabs.
constexpr int kWidth = 13365, kHeight = 7515;
}

// Builds the controls from two local tables of caption, object name and member address, so a new
// row or tab needs one table line and its member. Captions are read as UTF-8 for their accents.
// Form_Load comes last, once every control exists.
FObservacionesDetalle::FObservacionesDetalle(QWidget *parent)
    : FDialog(QStringLiteral("FObservacionesDetalle"), 10, kWidth, kHeight, parent)
{
    // Fades in silently, unlike the register's other dialogs.
    setFadeBeep(false);
    QVContainer->setCaption(QStringLiteral("Detalle de la Observación"));
    cmdQuit->setGeometry(px(kWidth - 420), px(60), px(300), px(270));
    const struct
    {
        const char *label;
        const char *name;
        qv::widgets::TextBox **box;
        int width;
    } rows[] = {
        {"Observación", "txtObservacion", &txtObservacion, 10800},
        {"Ciclo", "txtCiclo", &txtCiclo, 10800},
        {"Proceso", "txtProceso", &txtProceso, 10800},
        {"Riesgo/Priorid.", "txtRiesgoPrioridad", &txtRiesgoPrioridad, 4000},
        {"Auditado", "txtAuditado", &txtAuditado, 6000},
    };
    // Each row takes 400 twips for a box of 330, which leaves 70 between boxes. After the five
    // rows `top` is 480 + 5 * 400 = 2480.
    int top = 480;
    for (const auto &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.label), QVContainer);
        label->move(px(240), px(top + 60));
        auto *box = new qv::widgets::TextBox(QVContainer);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setGeometry(px(1980), px(top), px(row.width), px(330));
        box->setLocked(true);
        *row.box = box;
        top += 400;
    }
    TContainer = new QTabWidget(QVContainer);
    TContainer->setObjectName(QStringLiteral("TContainer"));
    // The tabs take the height the rows leave: with `top` at 2480 they start at 2540 and are 7515
    // - 2480 - 1000 = 4035 high, ending at 6575, above the buttons at 6915.
    TContainer->setGeometry(px(240), px(top + 60), px(kWidth - 600), px(kHeight - top - 1000));
    const struct
    {
        const char *caption;
        const char *name;
        QVEditorCtl **editor;
    } tabs[] = {
        {"  Descripción  ", "rtfDescripcion", &rtfDescripcion},
        {"  Consecuencia  ", "rtfConsecuencia", &rtfConsecuencia},
        {"  Com.Auditor  ", "rtfComentarioAuditor", &rtfComentarioAuditor},
        {"  Com.Auditado  ", "rtfComentarioAuditado", &rtfComentarioAuditado},
    };
    for (const auto &tab : tabs) {
        auto *editor = new QVEditorCtl(TContainer);
        editor->setObjectName(QString::fromLatin1(tab.name));
        editor->setReadOnly(true);
        TContainer->addTab(editor, QString::fromUtf8(tab.caption));
        *tab.editor = editor;
    }
    cmdOK = makeButton("cmdOK", QStringLiteral("&Marcar"), QVContainer);
    cmdOK->setGeometry(px(kWidth - 1200), px(kHeight - 600), px(915), px(330));
    cmdCancel = makeButton("cmdCancel", QStringLiteral("&Cancel"), QVContainer);
    cmdCancel->setGeometry(px(kWidth - 2200), px(kHeight - 600), px(915), px(330));
    connect(cmdOK, &QPushButton::clicked, this, &FObservacionesDetalle::acceptDialog);
    connect(cmdCancel, &QPushButton::clicked, this, &FObservacionesDetalle::cancelDialog);
    Form_Load();
}

// Copies the m... fields into the controls at the moment of the call, so the caller sets them
// first; a later change of a field does not reach the screen.
bool FObservacionesDetalle::ShowForm()
{
    try {
        // The key leads the text: 24 and "Caja" show as "24 - Caja". In the risk box the number
        // follows instead, as in "Alto - 2".
        txtObservacion->setText(QString::number(mObservacionId) + QStringLiteral(" - ") + mObservacion);
        txtCiclo->setText(mCiclo);
        txtProceso->setText(mProceso);
        txtRiesgoPrioridad->setText(mRiesgo + QStringLiteral(" - ") + QString::number(mPrioridadId));
        txtAuditado->setText(mAuditado);
        rtfDescripcion->setTextRTF(mDescripcion);
        rtfConsecuencia->setTextRTF(mConsecuencia);
        rtfComentarioAuditor->setTextRTF(mComentarioAuditor);
        rtfComentarioAuditado->setTextRTF(mComentarioAuditado);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesDetalle" << e.what();
        return false;
    }
    return runModal() == ResultAccepted;
}

} // namespace QvSeguimiento
