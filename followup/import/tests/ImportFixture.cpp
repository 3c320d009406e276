/*
 * Puts the import screens under test: a window to hold them, the unattended UI that answers their
 * dialogs, mouse presses on their toolbars, and short text forms of what the database holds
 * afterwards. Settings are loaded for a user before a screen is made, and the screen is closed
 * while its container still exists. The query helpers turn results into strings, so a test can
 * compare whole rows, or the counts of several tables, in one expectation.
 */
#include "ImportFixture.h"
#include "SmallDisk.h"

#include "data/KDProcedure.h"
#include "runtime/ModuleSettings.h"
#include "runtime/ScreenForm.h"
#include "ui/WindowObject.h"
#include "widgets/Toolbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace QvSeguimiento::test {

void ClickToolbar(qv::widgets::Toolbar *bar, const QString &key)
{
    const QRect rect = bar->buttonRect(bar->position(key));
    ASSERT_FALSE(rect.isEmpty()) << key.toStdString();
    // The click goes to the child widget under the centre of the button's rectangle, so the point
    // is mapped from the bar's coordinates into that child's.
    QWidget *button = bar->childAt(rect.center());
    ASSERT_TRUE(button) << key.toStdString();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFrom(bar, rect.center()));
}

bool WaitUnloaded(const QPointer<ScreenForm> &screen)
{
    QElapsedTimer waited;
    waited.start();
    // The guarded pointer turns null if the screen is deleted while events run, so it is tested
    // before every use. A deleted screen counts as unloaded, and the wait ends after 30 seconds.
    while (screen && screen->isLoaded() && waited.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return !(screen && screen->isLoaded());
}

void ImportFixture::SetUp()
{
    RuntimeFixture::SetUp();
    ui = qv::ui::UnattendedUi::install();
    ui->answerYes = true;
    container.resize(1024, 720);
    container.show();
}

void ImportFixture::TearDown()
{
    // The order matters: the form is closed, the events this leaves are handled, and only then is
    // the widget deleted. If the screen has gone by then, the pointer is null and deleting it does
    // nothing.
    if (auto *s = qobject_cast<ScreenForm *>(screen.data()))
        s->KillForm();
    QApplication::processEvents();
    delete screen.data();
    container.hide();
    ui->answerYes = false;
    RuntimeFixture::TearDown();
}

qv::Variant ImportFixture::wrap() { return qv::ui::WindowObject::wrap(&container); }

void ImportFixture::loadSettings(const QString &user)
{
    setUser(user);
    ResetSettings();
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    LoadRegionalSettings();
    ASSERT_TRUE(LoadApplicationParameters());
    // Missing application parameters end the loading, but an unknown user does not: it goes on
    // with the unknown level.
    if (!LoadCurrentUser())
        Settings().mUserLevel = LevelUnknown;
}

QString ImportFixture::scalar(const QString &sql)
{
    qv::data::KDProcedure procedure;
    auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), 1);
    return rows ? rows->value(0).toText() : QString();
}

QString ImportFixture::values(const QString &sql)
{
    qv::data::KDProcedure procedure;
    auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), 1);
    // A null result alone does not tell an empty result from a failed query, so the failure is
    // checked separately.
    EXPECT_FALSE(procedure.lastCallFailed()) << procedure.errDescription().toStdString();
    QStringList out;
    for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext()) {
        QStringList fields;
        for (int f = 0; f < rows->fieldCount(); ++f) {
            const qv::Variant v = rows->value(f);
            fields << (v.type() == qv::Variant::Type::Date ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd")) : v.toText());
        }
        out << fields.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(','));
}

QStringList ImportFixture::storeOnAFullDisk(qv::widgets::Toolbar *bar)
{
    const QString filler = m_dir.filePath(QStringLiteral("relleno"));
    EXPECT_GT(fillDisk(filler), 0);
    ui->clear();
    ClickToolbar(bar, QStringLiteral("BTN_VAL"));
    // Room is given back as soon as the click has been answered, so that the queries a test runs
    // next do not meet the full disk.
    EXPECT_TRUE(QFile::remove(filler));
    return messages();
}

QString ImportFixture::counts()
{
    QStringList n;
    for (const char *table : {"ObservacionesSeguimiento", "ObservacionesSeguimientoAcciones", "ObservacionesSeguimientoPedidos",
                              "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoRiesgos",
                              "ObservacionesSeguimientoAtributos", "ObservacionesSeguimientoHistorico"})
        n << scalar(QStringLiteral("Select Count(*) From %1").arg(QString::fromLatin1(table)));
    return n.join(QLatin1Char('|'));
}

} // namespace QvSeguimiento::test
