// What every change of an observation leaves behind, written once for the
// register and the consoles, given the screen's data-access object and the
// observation: the history snapshot, the action-log entry, the comment
// prompt and the notice mail to an employee. Also the transaction that
// groups a change with its traces, and the next-key read inside it.
#pragma once
#include "automation/Object.h"
#include "data/Recordset.h"

#include <QString>

class QWidget;

namespace QvSeguimiento::ObservationTrail {

// "Se Produjo un Error al Grabar el Registro Histórico de la Observación",
// with the cause of `procedure`'s last failure when there is one, as the
// failed save's message that may follow it.
QString HistoryFailureText(const qv::ObjectPtr &procedure);

// Query text through `procedure` (command type 1): a record set or nullptr.
qv::data::RecordsetPtr Query(const qv::ObjectPtr &procedure, const QString &text);
// A stored procedure with positional values (command type 4).
bool RunProcedure(const qv::ObjectPtr &procedure, const QString &name, const qv::VariantList &values);
// A statement as query text (command type 1).
bool RunText(const qv::ObjectPtr &procedure, const QString &text);
// The data-access object's last failure text.
QString ErrDescription(const qv::ObjectPtr &procedure);
// Its cause in Spanish when it lies with the database file (a full disk, a
// read-only file or folder, a file another process keeps busy); empty for
// any other failure, and for lost access, which the data layer has told.
QString FailureCause(const qv::ObjectPtr &procedure);
// A failure as the screens tell it: the sentence of the step that failed,
// then what went wrong in parentheses when it is known.
QString WithReason(const QString &sentence, const QString &reason);
// A failed save's message: `sentence`, with the cause of `procedure`'s last
// failure when there is one ("Se Produjo un Error al Grabar ... (el disco
// de la base de datos "..." está lleno; no se grabó nada)").
QString SaveFailureText(const QString &sentence, const qv::ObjectPtr &procedure);

// The first column of the first row of `query` as a number; 1 without a row.
// Read inside the writer's immediate transaction, so two savers never get
// the same key.
qint64 NextKey(const qv::ObjectPtr &procedure, const QString &query);

// One write sequence: begun at construction (an immediate transaction, so
// the keys read inside it stay free), rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(qv::ObjectPtr procedure);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool begun() const { return m_begun; }
    bool commit();
    void rollback();

private:
    qv::ObjectPtr m_procedure;
    bool m_begun = false;
};

// Snapshot of observation `id` through ObservacionesSeguimientoHistorico_Add,
// stamped with today's yyyymmdd; false (nothing shown) when the row is missing
// or the procedure fails. Null columns go in as Null.
bool WriteObservationHistory(const qv::ObjectPtr &procedure, double id);

// Appends an entry to the log of observation `id` with the next number;
// false for id -1 (nothing shown) and, after "Se Produjo un Error al Grabar
// la Acción", when writing fails.
bool AddAccion(const qv::ObjectPtr &procedure, double id, const QString &accion, const QString &comentario);

// The text in the rich-text editor under `title`; the accepted plain text,
// or `text` unchanged when cancelled or on any failure.
QString EditComentario(QWidget *parent, const QString &title, const QString &text, bool readOnly);

// The action-log text of the rows of `rows`, one block per entry.
QString ActionLogText(const qv::data::RecordsetPtr &rows);

// The notice mail from the current user to employee `employeeId`, copied
// to the user; the outcome is shown as a message. False when the employee
// has no row, on a run-time failure, or while another notice is being sent.
bool SendEmployeeMail(const qv::ObjectPtr &procedure, const QString &employeeId, const QString &subject,
                      const QString &message);
// The notice of a request just written, to its employee (subject "Pedido de
// Regularización de Observación"); a request without an employee ("0" or
// empty) sends nothing, and the user is told so.
bool SendRequestNotice(const qv::ObjectPtr &procedure, const QString &auditadoId, const QString &pedido);
// "... no se Envió el Mail de Aviso ..."
QString NoEmployeeNoticeText();
// Whether a notice is being sent now (the screens hold their commands).
bool MailInProgress();

} // namespace QvSeguimiento::ObservationTrail
