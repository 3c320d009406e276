// The traces of a change of an observation: snapshot, action-log entry,
// comment prompt, notice mail; and the transaction that holds a change and
// its traces together.
#include "register/ObservationTrail.h"
#include "system/Clock.h"

#include "automation/ClassRegistry.h"
#include "data/SqlQuote.h"
#include "runtime/FEditorRTF.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/BusyPointer.h"

#include <QApplication>
#include <QDate>

namespace QvSeguimiento::ObservationTrail {

namespace {

const QString kTitle = QStringLiteral("Quovant");
// One flag for the whole process, whichever screen or procedure object starts the mail.
bool g_mailInProgress = false;

void Inform(const QString &text)
{
    QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento);
}

// The observation's columns after its id, in table order, as the snapshot
// carries them.
const char *const kSnapshotColumns[] = {
    "ObservacionSeguimientoNumero", "AuditoriaId", "Auditoria", "AuditoriaFecha", "EntidadId", "SucursalId",
    "EjercicioId", "PlanId", "CicloId", "ProcesoId", "ObjetivoId", "TareaId", "ObservacionId", "Observacion",
    "Descripcion", "ComentarioAuditor", "ComentarioAuditado", "Consecuencia", "TipoObservacionId", "RiesgoId",
    "PrioridadId", "FResolucionId", "CorreccionEstimada", "CorreccionReal", "AuditorId", "AuditadoId",
    "GerenciaId", "ObservacionRelacionId", "PCTAvance", "TipoSolucionId", "EstadoId", "IsEnabled", "Usuario",
    "FechaAlta"};

} // namespace

QString HistoryFailureText(const qv::ObjectPtr &procedure)
{
    return SaveFailureText(QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación"),
                           procedure);
}

// Gives null without a procedure, and when the call returns no recordset, so callers test the
// pointer before isEOF. Null does not tell a failed read from an empty answer;
// ObservationGuard::Missing asks LastCallFailed for that.
qv::data::RecordsetPtr Query(const qv::ObjectPtr &procedure, const QString &text)
{
    if (!procedure)
        return nullptr;
    qv::VariantList args{Settings().mApplicationName, text, qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
    return result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
}

// The values go to the stored procedure by position, not by name: their order in `values` has to
// follow its parameters.
bool RunProcedure(const qv::ObjectPtr &procedure, const QString &name, const qv::VariantList &values)
{
    if (!procedure)
        return false;
    qv::VariantList args{Settings().mApplicationName, name, qv::Variant(values), 0, 4, 0};
    return procedure->callRef(QStringLiteral("Execute"), args).toBool();
}

bool RunText(const qv::ObjectPtr &procedure, const QString &text)
{
    if (!procedure)
        return false;
    qv::VariantList args{Settings().mApplicationName, text, qv::Variant::null(), 0, 1, 0};
    return procedure->callRef(QStringLiteral("Execute"), args).toBool();
}

// The data layer's own wording, used here for the log; what the person reads takes FailureCause
// instead.
QString ErrDescription(const qv::ObjectPtr &procedure)
{
    return procedure ? procedure->get(QStringLiteral("ErrDescription")).toText() : QString();
}

QString FailureCause(const qv::ObjectPtr &procedure)
{
    return procedure ? procedure->get(QStringLiteral("FailureCause")).toText() : QString();
}

// Both parts go in through one arg call, which replaces them together, so a percent sign followed
// by a digit inside the sentence is not taken for a place to fill.
QString WithReason(const QString &sentence, const QString &reason)
{
    return reason.isEmpty() ? sentence : QStringLiteral("%1 (%2)").arg(sentence, reason);
}

QString SaveFailureText(const QString &sentence, const qv::ObjectPtr &procedure)
{
    return WithReason(sentence, FailureCause(procedure));
}

// The query does the adding, not this method: with 7 as the highest key it must select 8, which is
// returned unchanged. ObservationKeys::NextKey works the other way, adding one to the highest key
// it reads. A Null answer starts the numbering at 1.
qint64 NextKey(const qv::ObjectPtr &procedure, const QString &query)
{
    const qv::data::RecordsetPtr rows = Query(procedure, query);
    if (!rows || rows->isEOF())
        return 1;
    const qv::Variant value = rows->value(0);
    return value.isNull() ? 1 : value.toInt();
}

// A begin that is refused is logged and does not throw, so the owner has to test begun() before
// writing, as ObservationGuard::Write does.
Transaction::Transaction(qv::ObjectPtr procedure) : m_procedure(std::move(procedure))
{
    if (!m_procedure)
        return;
    // The begin takes the write lock, waiting up to the data layer's busy
    // time while another process holds it, with the screen frozen.
    qv::ui::BlockingCall wait;
    qv::VariantList args{Settings().mApplicationName};
    m_begun = m_procedure->callRef(QStringLiteral("BeginTrans"), args).toBool();
    if (!m_begun)
        qCInfo(lcQvSeguimiento) << "BeginTrans:" << ErrDescription(m_procedure);
}

// Undoes the change on every way out that did not commit, an exception included. After a
// successful commit m_begun is false and nothing happens here.
Transaction::~Transaction() { rollback(); }

bool Transaction::commit()
{
    if (!m_begun)
        return false;
    if (m_procedure->call(QStringLiteral("CommitTrans")).toBool()) {
        // Cleared so that the destructor does not roll back what has just been stored.
        m_begun = false;
        return true;
    }
    // A failed commit is finished by the rollback (still open on a busy
    // file, or ended by SQLite); the failure's cause stays to be told.
    rollback();
    return false;
}

void Transaction::rollback()
{
    if (!m_begun)
        return;
    // Cleared before the call, so a second rollback, such as the destructor's after a failed
    // commit, does nothing.
    m_begun = false;
    m_procedure->call(QStringLiteral("RollbackTrans"));
}

// Copies the row as it is stored when called, so its place before or after the update decides
// which state the history keeps. A missing row or an exception gives false without a message; the
// caller tells the person, for which HistoryFailureText has the words.
bool WriteObservationHistory(const qv::ObjectPtr &procedure, double id)
{
    try {
        // Today as a number, so 9 March 2001 gives 20010309. Snapshots of one observation taken on
        // the same day carry the same pair of keys.
        const qint64 historicoId = qv::sys::today().toString(QStringLiteral("yyyyMMdd")).toLongLong();
        const qv::data::RecordsetPtr row = Query(
            procedure, QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
                           + QString::number(qint64(id)));
        if (!row || row->isEOF())
            return false;
        // The two keys, the 34 columns of kSnapshotColumns and FechaModificacion make 37 values,
        // passed by position; a column added to the list must also be added to the procedure at
        // the same place.
        qv::VariantList values{id, historicoId};
        // A Null column stays Null in the copy: the history keeps what the
        // row held instead of failing and losing the change's trace.
        for (const char *column : kSnapshotColumns)
            values << row->value(QString::fromLatin1(column));
        const qv::Variant modified = row->value(QStringLiteral("FechaModificacion"));
        // The one column whose Null is replaced: a row without a modification date gets the
        // register's empty date.
        values << (modified.isNull() ? qv::Variant(QDate(1900, 1, 1)) : modified);
        return RunProcedure(procedure, QStringLiteral("ObservacionesSeguimientoHistorico_Add"), values);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "WriteObservationHistory" << id << e.what();
        return false;
    }
}

// Entries are numbered within their observation, from 1. Unlike WriteObservationHistory it reports
// its own failure, whether the procedure returned false or something threw, so a caller need not
// show a second message.
bool AddAccion(const qv::ObjectPtr &procedure, double id, const QString &accion, const QString &comentario)
{
    // Leaves before any read and without the message below.
    if (id == -1)
        return false;
    bool done = false;
    try {
        const qint64 accionId = NextKey(
            procedure, QStringLiteral("Select (Coalesce(Max(AccionId),0)+1) As AccionId From "
                                      "ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = ")
                           + QString::number(qint64(id)));
        const qv::VariantList values{id,
                                     accionId,
                                     accion,
                                     comentario,
                                     QvInformes::GetWindowsUserName(),
                                     qv::sys::today().toString(QStringLiteral("yyyy-MM-dd"))};
        done = RunProcedure(procedure, QStringLiteral("ObservacionesSeguimientoAcciones_Add"), values);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "AddAccion" << id << e.what();
    }
    if (!done)
        Inform(QStringLiteral("Se Produjo un Error al Grabar la Acción"));
    return done;
}

// Returns the edited text only when the editor is accepted; after a cancel or an exception the
// caller gets back `text`, so the result can be assigned directly. A cancel therefore looks the
// same as accepting without changes.
QString EditComentario(QWidget *parent, const QString &title, const QString &text, bool readOnly)
{
    try {
        FEditorRTF editor(parent);
        QvInformes::MakeLayered(&editor);
        editor.mTitle = title;
        editor.mTexto = text;
        editor.mReadOnly = readOnly;
        if (editor.ShowForm() == ResultAccepted)
            return editor.mTexto;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "EditComentario" << e.what();
    }
    return text;
}

// Writes one block for each row, from the first row whatever the current position, and leaves the
// recordset at its end. No recordset or no rows gives an empty text.
QString ActionLogText(const qv::data::RecordsetPtr &rows)
{
    QString text;
    if (!rows)
        return text;
    const QString crlf = QStringLiteral("\r\n");
    // Reads from the row the loop stands on; a Null leaves the brackets empty, as a Null date
    // does.
    const auto field = [&](const char *name) {
        const qv::Variant v = rows->value(QString::fromLatin1(name));
        return v.isNull() ? QString() : v.toText();
    };
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        const qv::Variant alta = rows->value(QStringLiteral("FechaAlta"));
        const QString fecha = alta.isNull() ? QString()
                                            : alta.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        text += QStringLiteral("Usuario : [ ") + field("Usuario") + QStringLiteral(" ] - Fecha : [ ") + fecha
              + QStringLiteral(" ]") + crlf + QString(56, QLatin1Char('-')) + crlf + QStringLiteral("Accion : [ ")
              + field("Accion") + QStringLiteral(" ]") + crlf + QStringLiteral("Comentario : [ ")
              + field("Comentario") + QStringLiteral(" ]") + crlf + crlf + crlf;
    }
    return text;
}

bool MailInProgress() { return g_mailInProgress; }

// True means the client was run through to its shutdown without an exception, not that the mail
// arrived: the result of the sending comes through the events and is shown to the person there. A
// send already under way or an unknown employee gives false without a message.
bool SendEmployeeMail(const qv::ObjectPtr &procedure, const QString &employeeId, const QString &subject,
                      const QString &message)
{
    // The mail client sends one message at a time.
    if (g_mailInProgress)
        return false;
    const qv::data::RecordsetPtr row =
        Query(procedure, QStringLiteral("Select * From Empleados Where EmpleadoId = ") + qv::data::quoted(employeeId));
    if (!row || row->isEOF())
        return false;
    // Set after the lookup, so the early returns above cannot leave it on.
    g_mailInProgress = true;
    bool done = false;
    try {
        const QString address = QvInformes::ValueOrEmpty(row->value(QStringLiteral("EMail"))).toText();
        const QString name = QvInformes::ValueOrEmpty(row->value(QStringLiteral("Empleado"))).toText();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qv::ObjectPtr mail = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CMail"));
        // Connected before Send, so that no event of the sending is missed. The event names are
        // compared literally and must stay spelled as the mail object raises them.
        const int sink = mail->connectEvents([](const QString &event, qv::VariantList &args) {
            if (event == QLatin1String("SendSuccesful"))
                Inform(QStringLiteral("Se Envió el Mail de Manera Exitosa"));
            else if (event == QLatin1String("SendFailed"))
                Inform(QStringLiteral("El Envío de Mail ha fallado\r\n [ ")
                       + (args.isEmpty() ? QString() : args.first().toText()) + QStringLiteral(" ] "));
        });
        const ModuleSettings &s = Settings();
        mail->set(QStringLiteral("SMTPHostValidation"), 3);
        mail->set(QStringLiteral("EmailAddressValidation"), 1);
        mail->set(QStringLiteral("SMTPHost"), s.mMailServer);
        mail->set(QStringLiteral("From"), s.mEMail);
        mail->set(QStringLiteral("FromDisplayName"), s.mEmpleado);
        mail->set(QStringLiteral("Recipient"), address);
        mail->set(QStringLiteral("RecipientDisplayName"), name);
        // The sender gets a copy, and replies come back to the same address.
        mail->set(QStringLiteral("CcRecipient"), s.mEMail);
        mail->set(QStringLiteral("CcDisplayName"), s.mEmpleado);
        mail->set(QStringLiteral("ReplyToAddress"), s.mEMail);
        mail->set(QStringLiteral("Subject"), subject);
        mail->set(QStringLiteral("Message"), message);
        mail->set(QStringLiteral("AsHTML"), false);
        mail->set(QStringLiteral("ContentBase"), QString());
        mail->set(QStringLiteral("EncodeType"), 0);
        mail->set(QStringLiteral("UseAuthentication"), false);
        mail->call(QStringLiteral("Send"));
        mail->call(QStringLiteral("Shutdown"));
        // Disconnected only after Shutdown, so events raised up to then still reach the person.
        mail->disconnectEvents(sink);
        done = true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "SendEmployeeMail" << employeeId << e.what();
    }
    QApplication::restoreOverrideCursor();
    // Reached after success and after a caught exception alike; left on, the flag would make every
    // later call return false.
    g_mailInProgress = false;
    return done;
}

QString NoEmployeeNoticeText()
{
    return QStringLiteral("El Pedido se Grabó sin Auditado: no se Envió el Mail de Aviso");
}

// Meant to follow the saving of the request, since the message for a missing auditee says it was
// stored. A blank id and "0" both count as no auditee, and no mail is tried.
bool SendRequestNotice(const qv::ObjectPtr &procedure, const QString &auditadoId, const QString &pedido)
{
    const QString id = auditadoId.trimmed();
    if (id.isEmpty() || id == QLatin1String("0")) {
        Inform(NoEmployeeNoticeText());
        return false;
    }
    return SendEmployeeMail(procedure, id, QStringLiteral("Pedido de Regularización de Observación"), pedido);
}

} // namespace QvSeguimiento::ObservationTrail
