// The observation's free attributes through FAtributosABM.
#include "register/FObservacionesABM.h"
#include "register/RegisterWriters.h"

namespace QvSeguimiento::RegisterWriters {

bool EditAtributos(FObservacionesABM &) { return true; }

} // namespace QvSeguimiento::RegisterWriters
