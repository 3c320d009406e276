// The register opens for "M01NEW" and "M01CON" by its form name.
#include "register/FObservacionesABM.h"

namespace QvSeguimiento {
QVS_REGISTER_SCREEN("FObservacionesABM", FObservacionesABM)
}
