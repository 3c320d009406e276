// Definition of the reports module's logging category.
#include "runtime/QvInformesLog.h"

Q_LOGGING_CATEGORY(lcQvInformes, "quovant.reports", QtWarningMsg)
