// Logging category of the reports module: diagnostics that never reach the
// user (a tolerant step passed over, a settings row that could not be read).
#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcQvInformes)
