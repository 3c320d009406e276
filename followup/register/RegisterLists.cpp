// The register's list events: the dependent lists refilled from their
// parents, the employee pickers, Enter in the number and name boxes, and the
// detail grids' double-click and right button.
#include "register/FObservacionesABM.h"

#include "register/RegisterQueries.h"
#include "register/RegisterWriters.h"
#include "runtime/FDialog.h"
#include "runtime/FSearch.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/BusyPointer.h"
#include "ui/UiServices.h"
#include "widgets/ComboBox.h"
#include "widgets/TextBox.h"

#include <QCoreApplication>
#include <QMenu>

namespace QvSeguimiento {

using namespace qv::widgets;
namespace Q = RegisterQueries;

namespace {

// Replaces the list's items by the rows of `query`; no query (an id that is
// no whole number) leaves the list empty.
void Refill(FObservacionesABM &form, ComboBox *list, const std::optional<QString> &query)
{
    if (!query) {
        list->clear();
        return;
    }
    form.mRecordset = form.GetData(*query);
    LoadRecordSet(list, form.mRecordset);
    list->setCurrentIndex(-1);
}

} // namespace

// Each step of the plan path empties the lists below the one it refills, so
// a save never mixes two paths.
void FObservacionesABM::RefillBelow(ComboBox *parent)
{
    try {
        if (parent == cboEntidadId) {
            const QString e = cboEntidadId->currentText();
            Refill(*this, cboSucursalId, Q::SucursalesQuery(e));
            Refill(*this, cboEjercicioId, Q::EjerciciosQuery(e));
        } else if (parent == cboPlanId) {
            Refill(*this, cboCicloId, Q::CiclosQuery(cboPlanId->currentText()));
            for (ComboBox *below : {cboProcesoId, cboObjetivoId, cboTareaId})
                below->clear();
        } else if (parent == cboCicloId) {
            Refill(*this, cboProcesoId, Q::ProcesosQuery(cboPlanId->currentText(), cboCicloId->currentText()));
            for (ComboBox *below : {cboObjetivoId, cboTareaId})
                below->clear();
        } else if (parent == cboProcesoId) {
            Refill(*this, cboObjetivoId,
                   Q::ObjetivosQuery(cboPlanId->currentText(), cboCicloId->currentText(),
                                     cboProcesoId->currentText()));
            cboTareaId->clear();
        } else if (parent == cboObjetivoId) {
            Refill(*this, cboTareaId,
                   Q::TareasQuery(cboPlanId->currentText(), cboCicloId->currentText(), cboProcesoId->currentText(),
                                  cboObjetivoId->currentText()));
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << parent->objectName() << e.what();
    }
}

// A choice of the user: the lists below refilled, then shown.
void FObservacionesABM::cboEntidadId_Click()
{
    RefillBelow(cboEntidadId);
    QCoreApplication::processEvents();
}

void FObservacionesABM::cboPlanId_Click()
{
    RefillBelow(cboPlanId);
    QCoreApplication::processEvents();
}

void FObservacionesABM::cboCicloId_Click()
{
    RefillBelow(cboCicloId);
    QCoreApplication::processEvents();
}

void FObservacionesABM::cboProcesoId_Click()
{
    RefillBelow(cboProcesoId);
    QCoreApplication::processEvents();
}

void FObservacionesABM::cboObjetivoId_Click()
{
    RefillBelow(cboObjetivoId);
    QCoreApplication::processEvents();
}

namespace {

void PickEmployee(FObservacionesABM &form, ComboBox *list)
{
    try {
        FSearch search(&form);
        search.mSentence = list->tag();
        search.mFieldName = QStringLiteral("EmpleadoId");
        search.mFieldValue = 0;
        search.ShowForm();
        qv::ui::BusyScope busy;
        form.mSearchResult = search.oReturn;
        const QString chosen = form.mSearchResult.isNull() || form.mSearchResult.isEmpty()
                                   ? QString()
                                   : form.mSearchResult.toText();
        if (!chosen.isEmpty())
            list->Find(chosen);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "employee picker:" << e.what();
    }
}

} // namespace

void FObservacionesABM::ISearchAuditorId_Click() { PickEmployee(*this, cboAuditorId); }
void FObservacionesABM::ISearchAuditadoId_Click() { PickEmployee(*this, cboAuditadoId); }

void FObservacionesABM::txtObservacionSeguimientoNumero_KeyPress(int code)
{
    if (code == 13 && !txtObservacionSeguimientoNumero->text().isEmpty())
        SearchByNumero(txtObservacionSeguimientoNumero->text());
}

void FObservacionesABM::txtObservacion_KeyPress(int code)
{
    if (code == 13 && !txtObservacion->text().isEmpty())
        SearchByNombre(txtObservacion->text());
}

void FObservacionesABM::GRDetail_DblClick(int index)
{
    // Consulting shows the rows; their editors write.
    if (mMode == QLatin1String("CON"))
        return;
    try {
        switch (index) {
        case 3:
            RegisterWriters::EditRiesgo(*this);
            break;
        case 5:
            RegisterWriters::EditRecomendacion(*this);
            break;
        case 7:
            RegisterWriters::EditPedido(*this);
            break;
        default:
            break;
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "GRDetail double-click:" << e.what();
    }
}

void FObservacionesABM::GRDetail_MouseDown(int index, Qt::MouseButton button, const QPoint &globalPos)
{
    if (index == 8 && button == Qt::RightButton)
        PopupMenu(mnuObservacionSeguimientoId, globalPos);
}

void FObservacionesABM::PopupMenu(QMenu *menu, const QPoint &globalPos)
{
    // Unattended there is nobody to choose; the items stay for the caller.
    if (qv::ui::UiServices::instance().isUnattended())
        return;
    menu->exec(globalPos);
}

} // namespace QvSeguimiento
