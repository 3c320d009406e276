// The process-wide sink of notices for the user.
#include "system/UserNotice.h"

#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcNotice, "quovant.notice", QtInfoMsg)

namespace qv::sys {
namespace {

// Both outlive whoever tells something at exit.
QMutex &sinkMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

UserNoticeSink &sink()
{
    static auto *installed = new UserNoticeSink;
    return *installed;
}

} // namespace

void tellUser(const QString &text)
{
    UserNoticeSink current;
    {
        QMutexLocker lock(&sinkMutex());
        current = sink();
    }
    if (current)
        current(text);
    else
        qCWarning(lcNotice).noquote() << text;
}

void setUserNoticeSink(UserNoticeSink installed)
{
    QMutexLocker lock(&sinkMutex());
    sink() = std::move(installed);
}

} // namespace qv::sys
