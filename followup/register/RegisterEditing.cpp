// Which parts of the register may be edited: a new observation, a loaded
// one by its origin and the screen's mode, and the main toolbar by mode.
#include "register/FObservacionesABM.h"

#include "grid/Grid.h"
#include "register/RegisterQueries.h"
#include "runtime/MFunciones.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

namespace QvSeguimiento {

using namespace qv::widgets;

bool FObservacionesABM::SetToolbarByMode()
{
    const bool administer = mMode == QLatin1String("ADM");
    for (const char *key : {"BTN_NEW", "BTN_SAV", "BTN_VAL", "BTN_PRO"})
        TBarMain->setButton(QString::fromLatin1(key), administer,
                            administer ? Toolbar::StateNormal : Toolbar::StateDisabled);
    return true;
}

bool FObservacionesABM::NewObservacion()
{
    try {
        ClearScreen(); // a fresh record of this year: nothing of the observation before stays
        for (int k : {3, 5, 7})
            GRDetail[k]->setEnabled(true);
        dtpCorreccionEstimada->setLocked(false);
        dtpCorreccionReal->setLocked(false);
        dtpCorreccionReal->setValue(EmptyDate());

        mObservacionActual.ObservacionSeguimientoId = -1;
        const QString entity = cboEntidadId->currentText();
        mObservacionActual.EntidadId =
            entity.isEmpty() ? 0 : WholeNumber(GetToken(entity, QStringLiteral("-"), 0));
        mObservacionActual.EstadoId = 1;
        // Every detail is written under the observation's key: its buttons
        // stay off until the first save gives it one, as a tab change keeps them.
        ApplyTabButtons();

        SetToolbarByMode();
        TBarMain->setButton(QStringLiteral("BTN_SAV"), true, Toolbar::StateNormal);
        for (QVEditorCtl *e : {rtfDescripcion, rtfConsecuencia, rtfComentarioAuditado})
            e->setEnabled(true);
        for (int k : {3, 5, 7}) {
            GRDetail[k]->setAllowEdit(false);
            GRDetail[k]->setAllowAddRows(false);
            GRDetail[k]->setAllowDeleteRows(false);
        }
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "NewObservacion:" << e.what();
    }
    return false;
}

bool FObservacionesABM::SetEditingState()
{
    for (qv::grid::Grid *grid : GRDetail)
        if (grid)
            grid->setEnabled(true);
    try {
        // The tab and the mode decide the detail buttons at once, so
        // consulting never offers an add button.
        ApplyTabButtons();

        mRecordset = GetData(RegisterQueries::OriginQuery(mObservacionActual));
        const bool imported = bool(mRecordset);
        // A real lock: these lists show the audit's values and cannot be changed.
        for (ComboBox *c : {cboEntidadId, cboEjercicioId, cboPlanId, cboCicloId, cboProcesoId, cboObjetivoId, cboTareaId})
            c->setReadOnly(imported);
        for (TextBox *t : {txtAuditoriaId, txtAuditoria, txtObservacion})
            t->setLocked(imported);
        dtpAuditoriaFecha->setLocked(imported || DictionaryLocked(dtpAuditoriaFecha));
        rtfDescripcion->setEnabled(true);
        rtfDescripcion->setReadOnly(imported);

        SetToolbarByMode();
        if (mMode == QLatin1String("CON")) {
            for (TextBox *t : textBoxes())
                t->setEnabled(false);
            for (ComboBox *c : combos())
                c->setEnabled(false);
            for (DatePicker *d : datePickers())
                d->setEnabled(false);
            // Read and scrolled, never typed into: nothing here can save them.
            for (QVEditorCtl *e : editors()) {
                e->setEnabled(true);
                e->setReadOnly(true);
                e->setToolBarNotVisible(true);
            }
        }
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "SetEditingState:" << e.what();
    }
    return false;
}

} // namespace QvSeguimiento
