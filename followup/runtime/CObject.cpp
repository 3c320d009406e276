// The entry object's name table, Build and its dispatch, Kill and Resize.
#include "runtime/CObject.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "runtime/MenuDispatch.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/BusyPointer.h"

namespace QvSeguimiento {
namespace {

const QString kBuildSource = QStringLiteral("[QvTessaS01.Build]");
const QString kKillSource = QStringLiteral("[QvTessaS01.Kill]");

qint32 whole32(const qv::Variant &v)
{
    const qint64 n = v.toInt();
    if (n < INT32_MIN || n > INT32_MAX)
        throw qv::AutomationError::standard(qv::AutomationError::Overflow);
    return qint32(n);
}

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
    addProperty(QStringLiteral("ObjectId"), {}, [this](const Variant &v) { ObjectId = whole32(v); });
    addProperty(QStringLiteral("ObjectName"), {}, [this](const Variant &v) { ObjectName = v.toString(); });
    addProperty(QStringLiteral("ObjectLocation"), {}, [this](const Variant &v) { ObjectLocation = whole32(v); });
    addProperty(QStringLiteral("hwnd"), {}, [this](const Variant &v) { hwnd = v; });
    addProperty(QStringLiteral("ReservedValue"), {}, [this](const Variant &v) { ReservedValue = v; });
    addProperty(QStringLiteral("Parameters"), {}, [this](const Variant &v) { Parameters = v; });
    addMethod(QStringLiteral("Build"), [this](qv::VariantList &) { return Variant(Build()); });
    addMethod(QStringLiteral("Kill"), [this](qv::VariantList &) { return Variant(Kill()); });
    addMethod(QStringLiteral("Resize"), [this](qv::VariantList &) { return Variant(Resize()); });
}

CObject::~CObject()
{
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
        if (!LoadApplicationParameters())
            throw qv::AutomationError::standard(qv::AutomationError::InvalidProcedureCall,
                                                QStringLiteral("the follow-up parameters could not be read from "
                                                               "AplicationParameters under the application '%1'")
                                                    .arg(ApplicationName));
        if (!LoadCurrentUser())
            Settings().mUserLevel = LevelUnknown;

        const MenuEntry *entry = FindMenuCode(ObjectName);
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
        if (!entry->mode.isEmpty() && screen->hasMode())
            screen->setMode(entry->mode);
        if (!screen->MakeForm()) {
            qCInfo(lcQvSeguimiento) << entry->formName << "could not be made";
            qv::ui::BusyPointer::setBusy(false);
        }
    } catch (const qv::AutomationError &e) {
        qv::ui::BusyPointer::setBusy(false);
        throw qv::AutomationError(e.number(), kBuildSource, e.description());
    } catch (const std::exception &e) {
        qv::ui::BusyPointer::setBusy(false);
        throw qv::AutomationError(qv::AutomationError::InvalidProcedureCall, kBuildSource,
                                  QString::fromLocal8Bit(e.what()));
    }
    return false;
}

bool CObject::Kill()
{
    try {
        unload(mScreen);
    } catch (const qv::AutomationError &e) {
        qv::ui::BusyPointer::setBusy(false);
        throw qv::AutomationError(e.number(), kKillSource, e.description());
    } catch (const std::exception &e) {
        qv::ui::BusyPointer::setBusy(false);
        throw qv::AutomationError(qv::AutomationError::InvalidProcedureCall, kKillSource,
                                  QString::fromLocal8Bit(e.what()));
    }
    return false;
}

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
