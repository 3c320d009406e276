// Log category of the follow-up module ("quovant.followup").
#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcQvSeguimiento)
