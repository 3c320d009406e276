// A stand-in follow-up module for the host's tests: its entry object puts a
// label into the window it receives in `hwnd`, echoes Resize and Kill, and
// closes the host window once the event loop runs.
#include "automation/ClassRegistry.h"
#include "ui/WindowObject.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

// Prints the calls it receives to stderr and shows a one-label screen in the host's window. The
// ObjectName and hwnd setters just store their values, so both have to be written before Build
// reads them. Build arranges the window's closing itself, so a host running an event loop gets
// control back without a click.
void trace(const QString &line)
{
    std::fprintf(stderr, "fake QvSeguimiento: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

class CObject : public qv::Object
{
public:
    CObject()
    {
        addProperty(QStringLiteral("ApplicationName"), {}, [](const qv::Variant &v) {
            trace(QStringLiteral("ApplicationName = ") + v.toText());
        });
        addProperty(QStringLiteral("ObjectName"), {}, [this](const qv::Variant &v) { m_code = v.toText(); });
        addProperty(QStringLiteral("hwnd"), {}, [this](const qv::Variant &v) {
            m_container = qv::ui::WindowObject::widgetOf(v);
        });
        addMethod(QStringLiteral("Build"), [this](qv::VariantList &) {
            trace(QStringLiteral("Build %1 in %2").arg(m_code, m_container ? m_container->metaObject()->className()
                                                                              : QStringLiteral("no window")));
            if (m_container) {
                m_screen = new QLabel(m_code, m_container);
                m_screen->show();
                // A zero delay fires once the event loop runs, so Build returns first. The window
                // is the timer's context too: if it is destroyed earlier, the call is dropped.
                QTimer::singleShot(0, m_container->window(), &QWidget::close);
            }
            return qv::Variant(false);
        });
        addMethod(QStringLiteral("Resize"), [](qv::VariantList &) {
            trace(QStringLiteral("Resize"));
            return qv::Variant(false);
        });
        addMethod(QStringLiteral("Kill"), [this](qv::VariantList &) {
            trace(QStringLiteral("Kill"));
            // The guarded pointer turns null when the window has already deleted its child label,
            // and deleting null does nothing.
            delete m_screen;
            return qv::Variant(false);
        });
    }
    QString className() const override { return QStringLiteral("QvSeguimiento.CObject"); }

private:
    QString m_code;
    QPointer<QWidget> m_container;
    QPointer<QLabel> m_screen;
};

} // namespace

QV_REGISTER_CLASS("QvSeguimiento.CObject", CObject)
