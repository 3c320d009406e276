// The process-wide sink of notices for the user, and the holds that keep a
// thread's notices for a caller to tell in its own box.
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

// The innermost hold of this thread.
thread_local HeldNotices *innermost = nullptr;

void show(const QString &text)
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

} // namespace

void tellUser(const QString &text) { tellUser(text, QString()); }

void tellUser(const QString &text, const QString &cause)
{
    if (innermost) {
        innermost->m_notices << HeldNotice{text, cause};
        return;
    }
    show(text);
}

void setUserNoticeSink(UserNoticeSink installed)
{
    QMutexLocker lock(&sinkMutex());
    sink() = std::move(installed);
}

HeldNotices::HeldNotices() : m_outer(innermost) { innermost = this; }

HeldNotices::~HeldNotices()
{
    innermost = m_outer;
    // Nothing told is lost: what nobody took is told now.
    for (const HeldNotice &n : std::as_const(m_notices))
        tellUser(n.text, n.cause);
}

QList<HeldNotice> HeldNotices::take() { return std::exchange(m_notices, {}); }

QString HeldNotices::takeText()
{
    QStringList texts;
    for (const HeldNotice &n : take())
        texts << n.text;
    return texts.join(QLatin1Char('\n'));
}

QString HeldNotices::takeFirstCause()
{
    const QList<HeldNotice> notices = take();
    if (notices.isEmpty())
        return QString();
    return notices.first().cause.isEmpty() ? notices.first().text : notices.first().cause;
}

QString HeldNotices::takeWith(const QString &cause)
{
    const QString held = takeText();
    if (cause.isEmpty() || held.isEmpty())
        return cause + held;
    return cause + QLatin1Char('\n') + held;
}

} // namespace qv::sys
