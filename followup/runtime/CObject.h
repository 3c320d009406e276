// CObject ("QvSeguimiento.CObject"): the follow-up module's entry object.
// The host writes the application key, the menu code and its window, and
// calls Build, which reloads the module-wide settings and current user and
// opens the screen of the menu code inside that window. Resize and Kill are
// passed on to the screen it holds.
#pragma once
#include "automation/Object.h"
#include "runtime/ScreenForm.h"

#include <QPointer>

namespace QvSeguimiento {

class CObject : public qv::Object
{
public:
    CObject();
    ~CObject() override;
    QString className() const override { return QStringLiteral("QvSeguimiento.CObject"); }

    // All three always give False. Build and Kill raise their failures as
    // qv::AutomationError with the sources "[QvTessaS01.Build]" and
    // "[QvTessaS01.Kill]"; Resize raises nothing.
    bool Build();
    bool Kill();
    bool Resize();

    // The screen of the last Build that created one; null once it is gone.
    ScreenForm *screen() const { return mScreen; }

    // The host's values; written only, by name.
    QString ApplicationName;
    qint32 ObjectId = 0;
    QString ObjectName;
    qint32 ObjectLocation = 0;
    qv::Variant hwnd;
    qv::Variant ReservedValue;
    qv::Variant Parameters;

private:
    QPointer<ScreenForm> mScreen;
};

} // namespace QvSeguimiento
