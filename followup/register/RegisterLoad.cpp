// Loading one observation: its row into a fresh record, the controls, the
// state label, the detail grids and the extension items.
#include "register/FObservacionesABM.h"

#include "grid/Grid.h"
#include "register/RegisterQueries.h"
#include "runtime/GridDictionary.h"
#include "runtime/MFunctions.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TextBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>

namespace QvSeguimiento {

namespace Q = RegisterQueries;

namespace {

// Null and empty values both come out as an empty string, so a missing field leaves a blank in a
// caption instead of stopping the load.
QString TextOf(const qv::Variant &v) { return v.isNull() || v.isEmpty() ? QString() : v.toText(); }

// One detail row into grid row `row`: each column by position, its stored
// value unchanged unless `convert` says otherwise. False when the grid has
// fewer columns than the row needs.
using Cell = std::function<QVariant(const qv::data::Recordset &)>;

// Builds the reader for one grid column that shows a field as stored. The cells are looked up by
// field name at read time, so the order of the fields in the query does not matter, only the order
// of the cells in the list.
Cell Column(const char *name)
{
    // The returned function runs after this call has ended, so it holds its own copy of the name.
    const QString field = QString::fromLatin1(name);
    return [field](const qv::data::Recordset &rs) { return CellValue(rs.value(field)); };
}

// Shared by the four grid loaders. The old rows go first, so a null recordset leaves an empty grid
// and still counts as success. An exception is logged and turned into false, with the rows written
// so far left in the grid.
bool Fill(qv::grid::Grid *grid, const qv::data::RecordsetPtr &rows, const QList<Cell> &cells)
{
    grid->removeAllRows();
    bool ok = true;
    if (rows) {
        // The grid is open to changes only while it is being filled. The catch below swallows the
        // exception, so the three locks after it are set again on a failed fill too.
        grid->setAllowEdit(true);
        grid->setAllowAddRows(true);
        grid->setAllowDeleteRows(true);
        try {
            // The rows are created up front from the record count, and r then moves in step with
            // the recordset. Both loops test ok, so the first cell the grid refuses ends the whole
            // fill.
            grid->setRowCount(rows->recordCount());
            int r = 0;
            for (rows->moveFirst(); ok && !rows->isEOF(); rows->moveNext(), ++r)
                for (int c = 0; ok && c < cells.size(); ++c)
                    ok = grid->setCell(r, c, cells[c](*rows));
        } catch (const std::exception &e) {
            qCInfo(lcQvSeguimiento) << grid->objectName() << e.what();
            ok = false;
        }
    }
    grid->setAllowEdit(false);
    grid->setAllowAddRows(false);
    grid->setAllowDeleteRows(false);
    return ok;
}

} // namespace

// Reads whatever mRecordset holds, so the query for this grid must be the last one run before the
// call.
bool FObservacionesABM::LoadRecomendacionesGrid()
{
    // The place in the list is the grid column, counted from 0: Recomendacion fills columns 3 and
    // 4, and Usuario lands in column 5. Adding or dropping an entry shifts all the columns after
    // it.
    return Fill(GRDetail[5], mRecordset,
                {Column("ObservacionSeguimientoId"), Column("RecomendacionId"), Column("GerenciaId"),
                 Column("Recomendacion"), Column("Recomendacion"), Column("Usuario"), Column("FechaAlta"),
                 Column("FechaModificacion")});
}

bool FObservacionesABM::LoadPedidosGrid()
{
    // The answer date may arrive as a date or as text, so both are brought to a QDateTime before
    // the test. Any other type leaves it invalid and the cell blank.
    const Cell answered = [](const qv::data::Recordset &rs) -> QVariant {
        const qv::Variant v = rs.value(QStringLiteral("FechaRespuesta"));
        QDateTime when;
        if (v.type() == qv::Variant::Type::Date)
            when = v.toDateTime();
        else if (v.type() == qv::Variant::Type::String)
            qv::Variant::parseDate(v.toString(), &when);
        // Early dates count as not answered: 1 January 1900 gives a blank cell, while 1 January
        // 1950 is shown.
        if (!when.isValid() || when.date().year() < 1950)
            return QString();
        // The parsed date serves only for the test; the cell gets the stored value, as the plain
        // columns do.
        return CellValue(v);
    };
    // Pedido fills columns 3 and 4 and Respuesta 5 and 6, which puts the request date in column 7
    // and the checked answer date in column 8.
    return Fill(GRDetail[7], mRecordset,
                {Column("ObservacionSeguimientoId"), Column("PedidoId"), Column("AuditadoId"), Column("Pedido"),
                 Column("Pedido"), Column("Respuesta"), Column("Respuesta"), Column("FechaPedido"), answered,
                 Column("Usuario"), Column("FechaAlta"), Column("FechaModificacion")});
}

bool FObservacionesABM::LoadRiesgosGrid()
{
    return Fill(GRDetail[3], mRecordset,
                {Column("ObservacionSeguimientoId"), Column("TipoRiesgoId"), Column("RiesgoId"), Column("Comentario"),
                 Column("Usuario"), Column("FechaAlta"), Column("FechaModificacion")});
}

// The grid's cell function calls this without a form at hand, so it must stay static and work from
// its argument alone. A null comment goes in as empty text.
QString FObservacionesABM::AnswerText(const qv::Variant &comentarioAuditado)
{
    // Stored as the editor's plain text or, for older rows, as RTF: the grid
    // shows what the editor would, never the markup.
    return QvInformes::RtfToText(TextOf(comentarioAuditado));
}

bool FObservacionesABM::LoadRelacionadasGrid()
{
    // Gives the date as text without its time, so 3 May 2021 reads 03/05/2021. A value that is no
    // date gives a blank; there is no lower year limit here, unlike the answer date of the
    // requests.
    const Cell auditDate = [](const qv::data::Recordset &rs) -> QVariant {
        const qv::Variant v = rs.value(QStringLiteral("AuditoriaFecha"));
        QDateTime when;
        if (v.type() == qv::Variant::Type::Date)
            when = v.toDateTime();
        else if (v.type() == qv::Variant::Type::String)
            qv::Variant::parseDate(v.toString(), &when);
        return when.isValid() ? when.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    const Cell answer = [](const qv::data::Recordset &rs) -> QVariant {
        return AnswerText(rs.value(QStringLiteral("ComentarioAuditado")));
    };
    // The rows are other observations, so column 0 holds the id of the related one, not of the one
    // on screen.
    return Fill(GRDetail[8], mRecordset,
                {Column("ObservacionSeguimientoId"), auditDate, Column("Observacion"), answer, Column("Auditoria"),
                 Column("ObservacionRelacionId")});
}

// Copies mObservacionActual to the controls, so the record must be complete before the call. The
// refills in between run queries through mRecordset, so the row it held on entry is gone
// afterwards.
void FObservacionesABM::FillControls()
{
    const ObservacionRecord &r = mObservacionActual;
    txtObservacionSeguimientoNumero->setText(r.ObservacionSeguimientoNumero);
    txtAuditoriaId->setText(r.AuditoriaId);
    txtAuditoria->setText(r.Auditoria);
    dtpAuditoriaFecha->setValue(r.AuditoriaFecha);
    // Parents before the lists that hang on them, each refilled for its
    // parent's id as a choice of the user would; the screen is drawn once,
    // when the whole observation is in.
    cboEntidadId->Find(QString::number(r.EntidadId));
    // One refill serves both lists below the entity, the branches and the periods, so both can be
    // searched right after it.
    RefillBelow(cboEntidadId);
    cboSucursalId->Find(QString::number(r.SucursalId));
    cboEjercicioId->Find(QString::number(r.EjercicioId));
    cboPlanId->Find(QString::number(r.PlanId));
    // The refill reads the plan's current text, so the plan must be selected first. It also leaves
    // the cycle list with no selection, so the cycle can be searched only afterwards. The same
    // find, refill, find order holds down to the task.
    RefillBelow(cboPlanId);
    cboCicloId->Find(QString::number(r.CicloId));
    RefillBelow(cboCicloId);
    cboProcesoId->Find(QString::number(r.ProcesoId));
    RefillBelow(cboProcesoId);
    cboObjetivoId->Find(QString::number(r.ObjetivoId));
    RefillBelow(cboObjetivoId);
    cboTareaId->Find(QString::number(r.TareaId));
    txtObservacion->setText(r.Observacion);
    rtfDescripcion->setTextRTF(r.Descripcion);
    rtfComentarioAuditor->setTextRTF(r.ComentarioAuditor);
    rtfComentarioAuditado->setTextRTF(r.ComentarioAuditado);
    rtfConsecuencia->setTextRTF(r.Consecuencia);
    cboTipoObservacionId->Find(QString::number(r.TipoObservacionId));
    cboRiesgoId->Find(QString::number(r.RiesgoId));
    cboFResolucionId->Find(QString::number(r.FResolucionId));
    dtpCorreccionEstimada->setValue(r.CorreccionEstimada);
    dtpCorreccionReal->setValue(r.CorreccionReal);
    cboAuditorId->Find(r.AuditorId);
    cboAuditadoId->Find(r.AuditadoId);
    cboGerenciaId->Find(QString::number(r.GerenciaId));
    cboPCTAvance->Find(QString::number(r.PCTAvance));
    cboTipoSolucionId->Find(QString::number(r.TipoSolucionId));
}

// Returns true when the observation is loaded, and also when none was found and no reason was
// given, which leaves a cleared screen. An unreadable row or an exception gives false.
bool FObservacionesABM::LoadObservacion(double key)
{
    try {
        mRecordset = GetData(Q::ObservacionQuery(key));
        // The row is read into a local record first, so a half-read row never reaches
        // mObservacionActual.
        ObservacionRecord fresh;
        QString why;
        if (!mRecordset || !ReadObservacion(*mRecordset, &fresh, &why)) {
            // No row, or one that cannot be read: no observation on screen,
            // so nothing shown can be saved under this key.
            if (!why.isEmpty())
                qCWarning(lcQvSeguimiento) << "observation" << key << why;
            ClearScreen();
            // A key of -1 runs no query and leaves a single disabled extension item.
            RebuildExtensionItems(-1);
            return why.isEmpty();
        }
        // The record is taken over before the controls are filled, because FillControls and
        // everything after it work from the member.
        mObservacionActual = fresh;
        FillControls();

        // A null result means that no state was found, and the caption then falls back to its
        // fixed text. The value is read only when there is a recordset.
        mRecordsetAux = GetData(Q::StateLabelQuery(mObservacionActual));
        lblEstadoId->setText(Q::StateLabelCaption(mObservacionActual, bool(mRecordsetAux),
                                                  mRecordsetAux ? TextOf(mRecordsetAux->value(QStringLiteral("Estado")))
                                                                : QString()));

        // The empty date (and any before 2000) shows as no date; a real one
        // shows, whatever the picker showed before.
        for (qv::widgets::DatePicker *picker : {dtpAuditoriaFecha, dtpCorreccionEstimada, dtpCorreccionReal})
            picker->setHasDate(picker->value().year() >= 2000);

        const double k = mObservacionActual.ObservacionSeguimientoId;
        // The four grids share mRecordset, so each query must stay directly before its loader;
        // swapping two lines would put one table's rows into another grid.
        mRecordset = GetData(Q::DetailQuery(GridTable(5), k));
        LoadRecomendacionesGrid();
        mRecordset = GetData(Q::DetailQuery(GridTable(7), k));
        LoadPedidosGrid();
        mRecordset = GetData(Q::DetailQuery(GridTable(3), k));
        LoadRiesgosGrid();
        mRecordset = GetData(Q::RelatedQuery(k));
        LoadRelacionadasGrid();

        if (!RebuildExtensionItems(k))
            return false;
        SetEditingState();
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FObservacionesABM.LoadObservacion:" << e.what();
    }
    return false;
}

// Gives the menu one item per extension of the observation. The first item is permanent and is
// reused, so mnuProrrogaEdit must never be empty when this runs.
bool FObservacionesABM::RebuildExtensionItems(double key)
{
    // Every item of an earlier load goes, however many there were.
    while (mnuProrrogaEdit.size() > 1) {
        // The item leaves the list and the menu before it is deleted, so neither keeps a pointer
        // to it.
        QAction *item = mnuProrrogaEdit.takeLast();
        mnuProrroga->removeAction(item);
        delete item;
    }
    QAction *first = mnuProrrogaEdit.first();
    // With no key or no recordset the permanent item stays as a disabled placeholder, and its data
    // is wiped so that no id of an earlier observation remains.
    mRecordset = key > 0 ? GetData(Q::ExtensionQuery(key)) : nullptr;
    if (!mRecordset) {
        first->setText(QStringLiteral("Editar Prorroga"));
        first->setData(QVariant());
        first->setEnabled(false);
        return true;
    }
    int k = 0;
    for (mRecordset->moveFirst(); !mRecordset->isEOF(); mRecordset->moveNext(), ++k) {
        QAction *item = first;
        // Row 0 uses the permanent item and later rows get new ones, so three extensions make a
        // list of three. Inserting each before the separator keeps them in the order of the rows.
        if (k > 0) {
            item = new QAction(mnuProrroga);
            mnuProrroga->insertAction(mnuProrrogaSep02, item);
            mnuProrrogaEdit << item;
        }
        item->setText(QStringLiteral("Editar Prorroga [ ") + TextOf(mRecordset->value(QStringLiteral("Dias")))
                      + QStringLiteral(" ] dias - de Fecha [ ") + TextOf(mRecordset->value(QStringLiteral("FechaAlta")))
                      + QStringLiteral(" ]"));
        // The item carries the id of its own action row, which tells apart two extensions with the
        // same days and date.
        item->setData(TextOf(mRecordset->value(QStringLiteral("AccionId"))));
        item->setEnabled(true);
    }
    return true;
}

} // namespace QvSeguimiento
