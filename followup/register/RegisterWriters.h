// The register's record writers: saving the observation, its state, its
// attributes, risks, recommendations, requests and answers, relations and
// extensions. The history snapshot, the action log, the comment editor and
// the notice mail are those of ObservationTrail, over the screen's data
// access and its observation. A change and its traces are one transaction.
#pragma once
#include "register/ObservationGuard.h"

#include <QString>

class QAction;

namespace QvSeguimiento {

class FObservacionesABM;

namespace RegisterWriters {

bool ValidateObservacion(FObservacionesABM &form);
bool SaveObservacion(FObservacionesABM &form);
bool EditAtributos(FObservacionesABM &form);
bool AddRiesgo(FObservacionesABM &form);
bool EditRiesgo(FObservacionesABM &form);
bool AddRecomendacion(FObservacionesABM &form);
bool EditRecomendacion(FObservacionesABM &form);
bool AddPedido(FObservacionesABM &form);
bool EditPedido(FObservacionesABM &form);
bool EditRespuesta(FObservacionesABM &form);
bool AddRelacion(FObservacionesABM &form);
bool DeleteRelacion(FObservacionesABM &form);
bool AddProrroga(FObservacionesABM &form);
bool EditProrroga(FObservacionesABM &form, int accionId);
bool ShowActionHistory(FObservacionesABM &form);
bool AddAccion(FObservacionesABM &form, const QString &accion, const QString &comentario);
bool WriteObservationHistory(FObservacionesABM &form, double key);
QString EditComentario(FObservacionesABM &form, const QString &title, const QString &text, bool readOnly);
bool SendEmployeeMail(FObservacionesABM &form, const QString &employeeId, const QString &subject,
                      const QString &message);
// The notice of a new request (nothing sent, and the user told, without an employee).
bool SendRequestNotice(FObservacionesABM &form, const QString &auditadoId, const QString &pedido);
// The state menu's item k: the state in its data(), for the observation on
// screen and its related ones.
bool ChangeEstado(FObservacionesABM &form, int k);
// Whether state `estado` closes an observation as corrected (its
// `Regulariza`; Null or no row: not).
bool StateRegularizes(const qv::ObjectPtr &procedure, qint64 estado);
// A state change as one guarded write, the register's and the consoles':
// observation `id`'s snapshot and update, its entry `accion` with
// `comentario`, and, `withRelated`, the snapshot and update of every
// observation related to it.
ObservationGuard::Outcome StoreStateChange(const qv::ObjectPtr &procedure, double id, qint64 estado, bool regulariza,
                                           const QString &accion, const QString &comentario, bool withRelated);
// The observation on screen by the number its header shows.
ObservationGuard::Numbers ShownNumbers(const FObservacionesABM &form);
// A write not done, told: an observation gone under the product's title,
// as every notice of the register is; any other failure as `failure` with
// its cause, in a bare box (no sign, no title) when `bare`, as the design
// shows the detail failures.
void TellUndone(const ObservationGuard::Outcome &outcome, const QString &failure,
                const ObservationGuard::Numbers &numbers, bool bare);
// "Ver Prorrogas": the extension entries, read-only.
bool ViewProrrogas(FObservacionesABM &form);
// "Ver Observacion en Pantalla": the related grid's selected observation.
bool LoadRelatedObservation(FObservacionesABM &form);
// The extension menu's items: add, edit (by the item's action number), view.
void ProrrogaMenu_Click(FObservacionesABM &form, QAction *item);

// Message texts the tests and the consoles share.
QString StateChangeFailureText();
QString ExtensionDaysText(int maximum);

} // namespace RegisterWriters
} // namespace QvSeguimiento
