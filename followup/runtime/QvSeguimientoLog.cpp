/*
 * Defines the module's log category, by default silent below warnings.
 */
#include "runtime/QvSeguimientoLog.h"

Q_LOGGING_CATEGORY(lcQvSeguimiento, "quovant.followup", QtWarningMsg)
