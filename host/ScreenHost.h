// Holds the follow-up module's entry object for one container window: opens
// a screen in it by menu code, passes size changes on (Resize), closes the
// screen (Kill) when asked or when the host itself ends, and tells when the
// screen closed itself. The owner ends it before the container window.
#pragma once
#include "automation/Object.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qv::host {

class ScreenHost : public QObject
{
    Q_OBJECT
public:
    explicit ScreenHost(QWidget *container);
    ~ScreenHost() override;

    // Writes ApplicationName, ObjectName and hwnd into `entry` (a follow-up
    // entry object) and calls Build, after closing the screen held so far.
    // Throws the AutomationError raised on the way.
    void open(const QString &menuCode, ObjectPtr entry);
    // Kill and release; throws what Kill raises.
    void close();
    bool isOpen() const { return bool(m_entry); }
    QString menuCode() const { return m_menuCode; }

signals:
    // The screen closed itself (its "Salir"), not by open() or close():
    // sent once it is gone, from the event loop. The entry object is still
    // held; close() releases it.
    void screenClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches the screen Build showed in the container, if any.
    void watchScreen();
    void forgetScreen();

    QPointer<QWidget> m_container;
    QPointer<QWidget> m_screen;
    ObjectPtr m_entry;
    QString m_menuCode;
};

} // namespace qv::host
