// The search of importable observations and the grid it fills.
#include "import/FObservacionesImportacion.h"

#include "grid/Grid.h"
#include "import/ImportCommon.h"
#include "register/FObservacionesDetalle.h"
#include "runtime/MFunciones.h"
#include "runtime/GridDictionary.h"
#include "runtime/GridGroups.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

namespace QvSeguimiento {

namespace {

// The grid's columns by position, with the record set field each one takes.
const char *const kFillFields[] = {
    nullptr, "AuditoriaId", "PlanId", "CicloId", "ProcesoId", "ObjetivoId", "TareaId", "ObservacionId",
    "Observacion", "Descripcion", "ComentarioAuditor", "Consecuencia", "CorreccionEstimada", "CorreccionReal",
    "RiesgoId", "PrioridadId", "Valor", "ComentarioAuditado", "AuditadoId", "TipoObservacionId", "IsActive",
    "IsEnabled", "Usuario", "EntidadId", "SucursalId", "EjercicioId", "FechaEstado5"};

} // namespace

// Collects the state of the header's controls for SearchQuery; FillGridObservaciones calls it
// again for the grouping alone. Combo texts are passed whole, as "id - name". Visibility is asked
// relative to QVHeader because isVisible would also be false for a loaded box whenever the screen
// itself is hidden.
ImportQueries::SearchFilters FObservacionesImportacion::Filters() const
{
    ImportQueries::SearchFilters f;
    // Every loaded box takes part; a hidden box holds no risk and never does.
    for (const QCheckBox *box : chkRiesgoId)
        if (box->isVisibleTo(QVHeader) && box->isChecked() && !box->property("Tag").toString().isEmpty())
            f.riskIds << box->property("Tag").toString();
    f.auditoria = cboAuditoriaId->currentText();
    f.entidad = cboEntidadId->currentText();
    f.ejercicio = cboEjercicioId->currentText();
    f.ciclo = cboCicloId->currentText();
    f.proceso = cboProcesoId->currentText();
    // With no option checked viewAs keeps its -1, which groups nothing, just like 0.
    for (int k = 0; k < 3; ++k)
        if (optViewAs[k]->isChecked())
            f.viewAs = k;
    return f;
}

// Empties the grid, runs the search and fills the grid from mRecordset. A missing record set means
// either a failed call or no matches, and LastCallFailed tells them apart. The result is false
// only for a failure: no matches, or a user who declines a large list, still give true with an
// empty grid.
bool FObservacionesImportacion::SearchObservaciones(bool skipQuestion)
{
    try {
        GRDetail->removeAllGroups();
        GRDetail->removeAllRows();
        mRecordset = Import::GetData(mProcedure, ImportQueries::SearchQuery(Filters()));
        if (!mRecordset) {
            if (Import::LastCallFailed(mProcedure))
                Import::ShowInfo(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [")
                                 + Import::ErrDescription(mProcedure) + QStringLiteral("]"));
            else
                Import::ShowInfo(
                    QStringLiteral("La Consulta Seleccionada no Tiene Resultados, Pruebe con otros Filtros"));
            return !Import::LastCallFailed(mProcedure);
        }
        mRecordset->moveFirst();
        const int n = mRecordset->recordCount();
        // Up to 500 rows are shown at once; from 501 on the user is asked first, unless
        // skipQuestion is set. After a no the grid stays empty, as it was cleared before the
        // query.
        if (n <= 500 || skipQuestion
            || Import::Ask(QStringLiteral("La Consulta Seleccionada Tiene [ %1 ] Desea Ver la Información").arg(n), false))
            FillGridObservaciones();
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception &e) {
        Import::ShowInfo(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [")
                         + QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
    return false;
}

// Copies mRecordset into the grid, one row for each record, and then applies the chosen grouping.
// Cells are written by position from kFillFields, so that list and the grid's dictionary columns
// must stay in the same order. Without a record set the grid is left with no rows.
bool FObservacionesImportacion::FillGridObservaciones()
{
    try {
        GRDetail->removeAllGroups();
        GRDetail->removeAllRows();
        if (mRecordset) {
            GRDetail->setRowCount(mRecordset->recordCount());
            int r = 0;
            for (mRecordset->moveFirst(); !mRecordset->isEOF(); mRecordset->moveNext(), ++r) {
                // Column 0 has no field behind it, which is why kFillFields starts with nullptr
                // and the loop below starts at 1. Each row begins with 0 there.
                GRDetail->setCell(r, 0, 0);
                for (int c = 1; c < int(std::size(kFillFields)); ++c) {
                    const QString name = QString::fromLatin1(kFillFields[c]);
                    const qv::Variant value = mRecordset->value(name);
                    QVariant cell;
                    // Columns 12 and 13 are CorreccionEstimada and CorreccionReal. A date before
                    // the year 2000 is treated as no date: 1900-01-01 leaves the cell empty, while
                    // 2000-01-01 is shown.
                    if (c == 12 || c == 13) {
                        if (!value.isBlank() && value.toDateTime().date().year() >= 2000)
                            cell = value.toDateTime();
                    } else if (c == 20 || c == 21) {
                        // IsActive and IsEnabled are stored as the numbers 1 and 0, and a blank
                        // counts as 0.
                        cell = !value.isBlank() && value.toBool() ? 1 : 0;
                    } else {
                        cell = CellValue(value);
                    }
                    GRDetail->setCell(r, c, cell);
                }
            }
            mRecordset->moveFirst();
        }
        // The groups are added after the rows are in, so the loop above can use plain row numbers.
        // For option 2 the cycle is added first and the process second.
        const int view = Filters().viewAs;
        if (view == 1) {
            GRDetail->addGroup(QStringLiteral("AuditoriaId"));
        } else if (view == 2) {
            GRDetail->addGroup(QStringLiteral("CicloId"));
            GRDetail->addGroup(QStringLiteral("ProcesoId"));
        }
        SetGroupStyles(GRDetail);
        return true;
    } catch (const std::exception &e) {
        Import::ShowInfo(QStringLiteral("Atención se ha producido un error el la carga de Observaciones [")
                         + QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
    return false;
}

// Opens the detail dialog on the current row, filled from the grid's cells and not from a new
// query. Headings and rows of a type other than 0 have no observation to show and are ignored.
void FObservacionesImportacion::mnuObservacionDetalle_Click()
{
    if (isWorking())
        return;
    try {
        const int row = GRDetail->currentRow();
        if (row < 0 || GRDetail->rowType(row) != 0 || GRDetail->isHeading(row))
            return;
        auto cell = [&](const char *key) { return VariantOfCell(GRDetail->cell(row, QString::fromLatin1(key))); };
        FObservacionesDetalle dialog(this);
        dialog.mObservacionId = WholeNumber(cell("ObservacionId"));
        dialog.mObservacion = cell("Observacion").toText();
        dialog.mCiclo = cell("CicloId").toText();
        dialog.mProceso = cell("ProcesoId").toText();
        // The text the cell shows: the risk's name where the column lists them.
        const QVariant risk = GRDetail->cell(row, QStringLiteral("RiesgoId"));
        // The raw value is the fallback. If the column lists 2 as "Alto", a cell holding 2 gives
        // "Alto"; if no listed value matches, the dialog shows "2".
        dialog.mRiesgo = risk.toString();
        const int riskColumn = GRDetail->columnIndex(QStringLiteral("RiesgoId"));
        for (const qv::grid::ValueItem &item : GRDetail->column(riskColumn).valueItems)
            if (item.value.toString() == risk.toString())
                dialog.mRiesgo = item.text;
        dialog.mPrioridadId = WholeNumber(cell("PrioridadId"));
        dialog.mAuditado = cell("AuditadoId").toText();
        dialog.mDescripcion = cell("Descripcion").toText();
        dialog.mConsecuencia = cell("Consecuencia").toText();
        dialog.mComentarioAuditor = cell("ComentarioAuditor").toText();
        dialog.mComentarioAuditado = cell("ComentarioAuditado").toText();
        // A true result marks the row in the same way as the menu's Marcar; otherwise the mark
        // stays as it was.
        if (dialog.ShowForm())
            GRDetail->setCell(row, QStringLiteral("Selection"), 1);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "mnuObservacionDetalle:" << e.what();
    }
}

} // namespace QvSeguimiento
