// The entry object's name table, Build and its dispatch, Kill and Resize.
#include "runtime/CObject.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "runtime/MFunciones.h"
#include "runtime/MenuDispatch.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/BusyPointer.h"

namespace QvSeguimiento {
namespace {

// These strings become the source of the errors that Build and Kill raise, replacing whatever
// source the original error carried.
const QString kBuildSource = QStringLiteral("[QvTessaS01.Build]");
const QString kKillSource = QStringLiteral("[QvTessaS01.Kill]");

// Inside a catch block: the pointer back to normal and the error on its way
// to the host with the member's source, keeping its number and description.
[[noreturn]] void raiseToHost(const QString &source)
{
    // Reset first, because every path below leaves by throwing.
    qv::ui::BusyPointer::setBusy(false);
    try {
        // A bare throw needs an exception in flight, so calling this outside a catch block would
        // end the process. Rethrowing recovers the concrete type that the callers caught as
        // std::exception.
        throw;
    } catch (const qv::AutomationError &e) {
        throw qv::AutomationError(e.number(), source, e.description());
    } catch (const std::exception &e) {
        // Other exceptions carry no automation number, so they go out as InvalidProcedureCall with
        // the what() text.
        throw qv::AutomationError(qv::AutomationError::InvalidProcedureCall, source, QString::fromLocal8Bit(e.what()));
    }
}

// Does nothing for a null or already unloaded screen, so Kill and the destructor can call it
// without checking first.
void unload(ScreenForm *screen)
{
    if (screen && screen->isLoaded())
        screen->Unload();
}

} // namespace

CObject::CObject()
{
    using qv::Variant;
    // The host interface in its slot order; its properties are written only.
    addProperty(QStringLiteral("ApplicationName"), {}, [this](const Variant &v) { ApplicationName = v.toString(); });
    addProperty(QStringLiteral("ObjectId"), {}, [this](const Variant &v) { ObjectId = WholeNumber(v); });
    addProperty(QStringLiteral("ObjectName"), {}, [this](const Variant &v) { ObjectName = v.toString(); });
    addProperty(QStringLiteral("ObjectLocation"), {}, [this](const Variant &v) { ObjectLocation = WholeNumber(v); });
    // Kept as the Variant received and handed to the screen during Build, so a value set later
    // does not reach a screen already built.
    addProperty(QStringLiteral("hwnd"), {}, [this](const Variant &v) { hwnd = v; });
    addProperty(QStringLiteral("ReservedValue"), {}, [this](const Variant &v) { ReservedValue = v; });
    addProperty(QStringLiteral("Parameters"), {}, [this](const Variant &v) { Parameters = v; });
    // The argument list is ignored by all three methods.
    addMethod(QStringLiteral("Build"), [this](qv::VariantList &) { return Variant(Build()); });
    addMethod(QStringLiteral("Kill"), [this](qv::VariantList &) { return Variant(Kill()); });
    addMethod(QStringLiteral("Resize"), [this](qv::VariantList &) { return Variant(Resize()); });
}

CObject::~CObject()
{
    // A destructor is noexcept by default: an exception escaping it would terminate the process,
    // so it is logged instead.
    try {
        unload(mScreen);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "unloading the screen at release:" << e.what();
    }
}

bool CObject::Build()
{
    qv::ui::BusyPointer::setBusy(true);
    try {
        LoadRegionalSettings();
        Settings().mApplicationName = ApplicationName;
        QString reason;
        // With name A and reason B the message ends in "aplicación 'A'): B"; with no reason it
        // stops at the parenthesis. Both values go into one arg call, so a %2 inside the name is
        // not replaced.
        if (!LoadApplicationParameters(&reason))
            throw qv::AutomationError::standard(
                qv::AutomationError::InvalidProcedureCall,
                QStringLiteral("no se pudieron leer los parámetros de seguimiento (AplicationParameters, "
                               "aplicación '%1')%2")
                    .arg(ApplicationName, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        // Unlike missing parameters, an unidentified user does not stop Build; it continues with
        // LevelUnknown.
        if (!LoadCurrentUser())
            Settings().mUserLevel = LevelUnknown;

        const MenuEntry *entry = FindMenuCode(ObjectName);
        // An unknown code skips CreateScreen, so a non-null screen implies a non-null entry, which
        // the code after the guard relies on.
        ScreenForm *screen = entry ? CreateScreen(entry->formName) : nullptr;
        if (!screen) {
            qCInfo(lcQvSeguimiento) << "menu code" << ObjectName
                                    << (entry ? "has no screen built yet" : "is none of the module's");
            // Nothing opens: the pointer must not stay busy over the host.
            qv::ui::BusyPointer::setBusy(false);
            return false;
        }
        // An earlier screen stays where it is, no longer reachable from here.
        mScreen = screen;
        screen->HWndContainer = hwnd;
        // Container and mode are both assigned before MakeForm runs.
        if (!entry->mode.isEmpty() && screen->hasMode())
            screen->setMode(entry->mode);
        if (!screen->MakeForm()) {
            qCInfo(lcQvSeguimiento) << entry->formName << "could not be made";
            qv::ui::BusyPointer::setBusy(false);
        }
    } catch (const std::exception &) {
        raiseToHost(kBuildSource);
    }
    // The result is false even when the screen was made, so it cannot serve as a success flag;
    // errors reach the host as exceptions.
    return false;
}

bool CObject::Kill()
{
    try {
        unload(mScreen);
    } catch (const std::exception &) {
        raiseToHost(kKillSource);
    }
    return false;
}

// Failures are only logged here, whereas Build and Kill pass theirs to the host. Without a loaded
// screen the call has no effect.
bool CObject::Resize()
{
    try {
        if (mScreen && mScreen->isLoaded())
            mScreen->Form_Resize();
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "Resize:" << e.what();
    }
    return false;
}

QV_REGISTER_CLASS("QvSeguimiento.CObject", CObject)

} // namespace QvSeguimiento
