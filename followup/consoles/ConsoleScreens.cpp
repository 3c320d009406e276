// The consoles open by their form names ("M01SOG".."M03SOG", "M01INF").
#include "consoles/ObservationConsole.h"

namespace QvSeguimiento {
QVS_REGISTER_SCREEN("FObservacionesSeguimiento", FObservacionesSeguimiento)
QVS_REGISTER_SCREEN("FAuditoriasSeguimiento", FAuditoriasSeguimiento)
}
