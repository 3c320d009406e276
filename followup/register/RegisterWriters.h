// The register's record writers and small dialogs: saving the observation,
// its attributes, risks, recommendations, requests and answers, relations,
// extensions, the history snapshot, the action log, the comment editor and
// the notice mail. Declared for the screen's commands; each does nothing
// yet and answers false (EditComentario gives its text back).
#pragma once
#include <QString>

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

} // namespace RegisterWriters
} // namespace QvSeguimiento
