#include "RegisterFixture.h"

#include "data/KDProcedure.h"
#include "runtime/ModuleSettings.h"
#include "ui/WindowObject.h"

#include <QApplication>

namespace QvSeguimiento::test {

void RegisterFixture::SetUp()
{
    RuntimeFixture::SetUp();
    ui = qv::ui::UnattendedUi::install();
    container.resize(1024, 720);
    container.show();
}

void RegisterFixture::TearDown()
{
    if (screen)
        screen->KillForm();
    QApplication::processEvents();
    delete screen.data();
    container.hide();
    RuntimeFixture::TearDown();
}

void RegisterFixture::loadSettings(const QString &user)
{
    setUser(user);
    ResetSettings();
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    LoadRegionalSettings();
    ASSERT_TRUE(LoadApplicationParameters());
    if (!LoadCurrentUser())
        Settings().mUserLevel = LevelUnknown;
}

FObservacionesABM *RegisterFixture::open(const QString &mode, double key, const QString &user)
{
    loadSettings(user);
    screen = new FObservacionesABM();
    screen->HWndContainer = qv::ui::WindowObject::wrap(&container);
    screen->setMode(mode);
    if (key > 0)
        screen->setObservacionSeguimientoId(key);
    EXPECT_TRUE(screen->MakeForm());
    ui->clear();
    return screen;
}

QString RegisterFixture::scalar(const QString &sql)
{
    qv::data::KDProcedure procedure;
    auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), 1);
    return rows ? rows->value(0).toText() : QString();
}

} // namespace QvSeguimiento::test
