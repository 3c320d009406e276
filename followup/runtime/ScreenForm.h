// ScreenForm: base of the module's embedded screens, and the screen protocol
// the entry object drives them through: the container window
// (HWndContainer), the working mode where the screen has modes, MakeForm,
// KillForm and Form_Resize. Screens register their factories by form name
// (QVS_REGISTER_SCREEN), so the entry object knows no screen type.
#pragma once
#include "automation/Object.h"

#include <QWidget>
#include <functional>

namespace QvSeguimiento {

class ScreenForm : public QWidget
{
    Q_OBJECT
public:
    explicit ScreenForm(QWidget *parent = nullptr);
    ~ScreenForm() override;

    // The host window that is to contain the screen (a qv::ui::WindowObject
    // reference); stored and read back unchanged.
    qv::Variant HWndContainer;
    // The container widget, nullptr when there is none or it is gone.
    QWidget *container() const;

    // Only screens that have modes answer true and take the mode.
    virtual bool hasMode() const { return false; }
    virtual void setMode(const QString &mode);

    // Prepares the screen and shows it in its container; true only when
    // every step succeeded. On failure the screen stays loaded but hidden.
    virtual bool MakeForm() = 0;
    // Releases the data-access object and unloads the screen; always false.
    // While the screen isWorking() both wait until the work ends.
    virtual bool KillForm();
    // Lays the controls out again for the screen's current size.
    virtual void Form_Resize() = 0;

    // Unloads the screen: Form_Unload runs, the screen hides and is deleted
    // once control returns to the event loop, so a screen may unload itself
    // from one of its own handlers.
    // While the screen isWorking() the unload waits until the work ends.
    void Unload();
    bool isLoaded() const { return !m_unloaded; }

    // A piece of work that lets window events through while it runs (a
    // reading, a run of writes, a mail, a report): for its lifetime the
    // screen isWorking(), and a KillForm or Unload asked for meanwhile (the
    // user's "Salir", the host's Kill) is held and done when the last work
    // ends. Works nest.
    class Work
    {
    public:
        explicit Work(ScreenForm &screen);
        ~Work();
        Work(const Work &) = delete;
        Work &operator=(const Work &) = delete;

    private:
        ScreenForm &m_screen;
    };
    bool isWorking() const { return m_work > 0; }

protected:
    // Runs when the screen unloads; releases the data-access object.
    virtual void Form_Unload();
    // Creates the screen's own "KDPoolConnection.KDProcedure"; false on failure.
    bool CreateProcedure();
    // Re-parents the screen into its container, filling it and following its
    // size, puts the pointer back to normal and shows the screen.
    void EmbedAndShow();

    bool eventFilter(QObject *watched, QEvent *event) override;

    qv::ObjectPtr mProcedure;

private:
    bool m_unloaded = false;
    int m_work = 0;
    // An unload asked for while the screen worked.
    bool m_unloadHeld = false;
};

using ScreenFactory = std::function<ScreenForm *()>;

// Screens by form name ("FObservacionesSeguimiento").
void RegisterScreen(const QString &formName, ScreenFactory factory);
void UnregisterScreen(const QString &formName);
// A new, hidden instance; nullptr when no screen of that name is built.
ScreenForm *CreateScreen(const QString &formName);

#define QVS_REGISTER_SCREEN(name, Type)                                                               \
    namespace {                                                                                       \
    const bool qvsScreen_##Type = [] {                                                                \
        ::QvSeguimiento::RegisterScreen(QStringLiteral(name), []() -> ::QvSeguimiento::ScreenForm * { \
            return new Type();                                                                        \
        });                                                                                           \
        return true;                                                                                  \
    }();                                                                                              \
    }

} // namespace QvSeguimiento
