// FObservacionesDetalle: one observation of a closed audit shown read-only
// (its four texts on tabs) for the import screen, which marks the row when
// the user presses "&Marcar". It reads and writes no data of its own.
#pragma once
#include "runtime/FDialog.h"

class QTabWidget;

namespace qv::widgets {
class TextBox;
}

namespace QvSeguimiento {

class QVEditorCtl;

class FObservacionesDetalle : public FDialog
{
    Q_OBJECT
public:
    explicit FObservacionesDetalle(QWidget *parent = nullptr);

    qint32 mObservacionId = 0;
    QString mObservacion;
    QString mCiclo;
    QString mProceso;
    QString mRiesgo;
    qint32 mPrioridadId = 0;
    QString mAuditado;
    QString mDescripcion;
    QString mConsecuencia;
    QString mComentarioAuditor;
    QString mComentarioAuditado;

    // True after "&Marcar"; false after "&Cancel" or "X", or when the
    // controls could not be filled (nothing shown).
    bool ShowForm();
    void KillForm() { close(); }

    qv::widgets::TextBox *txtObservacion = nullptr;
    qv::widgets::TextBox *txtCiclo = nullptr;
    qv::widgets::TextBox *txtProceso = nullptr;
    qv::widgets::TextBox *txtRiesgoPrioridad = nullptr;
    qv::widgets::TextBox *txtAuditado = nullptr;
    QTabWidget *TContainer = nullptr;
    QVEditorCtl *rtfDescripcion = nullptr;
    QVEditorCtl *rtfConsecuencia = nullptr;
    QVEditorCtl *rtfComentarioAuditor = nullptr;
    QVEditorCtl *rtfComentarioAuditado = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace QvSeguimiento
