// Placeholders until the writers are built: nothing is written.
#include "register/RegisterWriters.h"

namespace QvSeguimiento::RegisterWriters {

bool ValidateObservacion(FObservacionesABM &) { return false; }
bool SaveObservacion(FObservacionesABM &) { return false; }
bool EditAtributos(FObservacionesABM &) { return false; }
bool AddRiesgo(FObservacionesABM &) { return false; }
bool EditRiesgo(FObservacionesABM &) { return false; }
bool AddRecomendacion(FObservacionesABM &) { return false; }
bool EditRecomendacion(FObservacionesABM &) { return false; }
bool AddPedido(FObservacionesABM &) { return false; }
bool EditPedido(FObservacionesABM &) { return false; }
bool EditRespuesta(FObservacionesABM &) { return false; }
bool AddRelacion(FObservacionesABM &) { return false; }
bool DeleteRelacion(FObservacionesABM &) { return false; }
bool AddProrroga(FObservacionesABM &) { return false; }
bool EditProrroga(FObservacionesABM &, int) { return false; }
bool ShowActionHistory(FObservacionesABM &) { return false; }
bool AddAccion(FObservacionesABM &, const QString &, const QString &) { return false; }
bool WriteObservationHistory(FObservacionesABM &, double) { return false; }
QString EditComentario(FObservacionesABM &, const QString &, const QString &text, bool) { return text; }
bool SendEmployeeMail(FObservacionesABM &, const QString &, const QString &, const QString &) { return false; }

} // namespace QvSeguimiento::RegisterWriters
