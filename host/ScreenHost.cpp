// The host side of the follow-up screen protocol.
#include "ScreenHost.h"

#include "Modules.h"

#include "automation/AutomationError.h"
#include "ui/WindowObject.h"

#include <QEvent>
#include <QTimer>

namespace qv::host {

ScreenHost::ScreenHost(QWidget *container) : m_container(container)
{
    container->installEventFilter(this);
}

ScreenHost::~ScreenHost()
{
    try {
        close();
    } catch (const AutomationError &) {
        // Closing on the way out: nobody is left to tell.
    }
}

void ScreenHost::open(const QString &menuCode, ObjectPtr entry)
{
    close();
    entry->set(QStringLiteral("ApplicationName"), FollowUpApplication);
    entry->set(QStringLiteral("ObjectName"), menuCode);
    entry->set(QStringLiteral("hwnd"), ui::WindowObject::wrap(m_container));
    // Held before Build, so that a screen Build opened before failing is
    // still closed by the next Kill.
    m_entry = entry;
    m_menuCode = menuCode;
    entry->call(QStringLiteral("Build"));
    watchScreen();
}

void ScreenHost::watchScreen()
{
    if (!m_container)
        return;
    // The module shows its screen as a child of the container; nothing else
    // is put there.
    for (QWidget *child : m_container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        m_screen = child;
        connect(child, &QObject::destroyed, this, [this] {
            // Told from the event loop: the screen is being deleted now,
            // and whoever listens may close the window it was in.
            QTimer::singleShot(0, this, &ScreenHost::screenClosed);
        });
        return;
    }
}

void ScreenHost::forgetScreen()
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen.clear();
}

void ScreenHost::close()
{
    // A screen the host closes is not one that closed itself.
    forgetScreen();
    if (!m_entry)
        return;
    const ObjectPtr entry = std::move(m_entry);
    m_entry.reset();
    m_menuCode.clear();
    entry->call(QStringLiteral("Kill"));
}

bool ScreenHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize && m_entry) {
        try {
            m_entry->call(QStringLiteral("Resize"));
        } catch (const AutomationError &) {
            // The module ignores its own resize failures; so does the host.
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qv::host
