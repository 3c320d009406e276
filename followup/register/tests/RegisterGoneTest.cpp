// Every write command of the register on an observation that another
// process deleted after the screen loaded it: no row of any table changes,
// no notice reaches the loopback SMTP server, and the person is told that
// the observation is gone, by the number the screen shows it with. So too
// for showing a related observation that is gone, and for the action-log
// class another program drives (which answers false).
#include "RegisterFixture.h"

#include "GridInput.h"
#include "automation/ClassRegistry.h"
#include "OtherProcess.h"
#include "SmtpTestServer.h"
#include "grid/Grid.h"
#include "mail/CMail.h"
#include "runtime/ModuleSettings.h"
#include "system/SettingsStore.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QTableView>

#include <functional>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace T = qv::widgets::testing;

namespace {

// Risks, a recommendation, a request, a related observation (25), an
// extension entry, attributes; not corrected yet.
constexpr int kGone = 24;

class RegisterGoneTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
        ui->answerYes = true;
        // A type the observation has no risk of, for the new one and the edit.
        riskType = QStringLiteral("2 - ");
        ui->onDialog = [this](QDialog *dialog, const qv::ui::Shown &what) {
            if (what.kind != QLatin1String("message"))
                workDialog(dialog);
        };
    }

    // A double-click on row `row` of the tab's grid, as a person opens its editor.
    static void doubleClickRow(qv::grid::Grid *grid, int row)
    {
        QTableView *view = grid->view();
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    SmtpTestServer server;
};

TEST_F(RegisterGoneTest, EveryWriteOnADeletedObservationIsRefusedAndChangesNothing)
{
    using Give = std::function<void(FObservacionesABM *)>;
    const auto detail = [](const char *key) -> Give {
        return [key](FObservacionesABM *s) { ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QString::fromLatin1(key))); };
    };
    const auto edit = [](int tab) -> Give { return [tab](FObservacionesABM *s) { doubleClickRow(s->GRDetail[tab], 0); }; };
    // A main toolbar button and an item of its menu, as far as nobody is
    // there to choose (the menus open only for a person).
    const auto menu = [](const char *key, const std::function<QAction *(FObservacionesABM *)> &item) -> Give {
        return [key, item](FObservacionesABM *s) {
            ASSERT_TRUE(T::clickToolbar(s->TBarMain, QString::fromLatin1(key)));
            QAction *chosen = item(s);
            ASSERT_NE(chosen, nullptr);
            ASSERT_TRUE(chosen->isEnabled());
            chosen->trigger();
        };
    };
    struct Case
    {
        const char *what;
        int tab;
        int row; // the row of the tab's grid chosen first, -1 none
        Give give;
        // The observation another process deletes, and how the box names it
        // (the number the header shows; the related grid shows the key).
        int deleted = kGone;
        const char *named = "OS-24";
        // A box tells it; the automation class answers false instead.
        bool told = true;
        // A write, whose box ends saying nothing was stored.
        bool stores = true;
    };
    const Case cases[] = {
        {"Grabar", 0, -1, [](FObservacionesABM *s) { ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_SAV"))); }},
        {"Atributos", 0, -1, detail("ATT_OBS")},
        {"Riesgo nuevo", 3, -1, detail("ADD_RIE")},
        {"Riesgo editado", 3, -1, edit(3)},
        {"Recomendación nueva", 5, -1, detail("ADD_REC")},
        {"Recomendación editada", 5, -1, edit(5)},
        {"Pedido nuevo", 7, -1, detail("ADD_PED")},
        {"Pedido editado", 7, -1, edit(7)},
        {"Respuesta", 7, 0, detail("VIE_RES")},
        {"Relacionar", 8, -1, detail("ADD_REL")},
        {"Desvincular", 8, 0, detail("DEL_REL")},
        {"Prórroga nueva", 0, -1, menu("BTN_PRO", [](FObservacionesABM *s) { return s->mnuProrrogaAdd; })},
        {"Prórroga editada", 0, -1, menu("BTN_PRO", [](FObservacionesABM *s) { return s->mnuProrrogaEdit.value(0); })},
        {"Cambio de estado", 0, -1,
         menu("BTN_VAL",
              [](FObservacionesABM *s) -> QAction * {
                  for (QAction *item : s->mnuEstado)
                      if (item->isEnabled() && item->data().toInt() != s->mObservacionActual.EstadoId)
                          return item;
                  return nullptr;
              })},
        // Not a write: the related observation is the one gone, and the
        // screen keeps the observation it shows.
        {"Ver Observacion en Pantalla", 8, 0,
         [](FObservacionesABM *s) {
             ASSERT_EQ(s->GRDetail[8]->cell(0, 0).toInt(), 25);
             s->mnuObservacionLoad->trigger();
             EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, kGone);
             EXPECT_EQ(s->txtObservacionSeguimientoNumero->text(), QStringLiteral("OS-24"));
             EXPECT_EQ(s->GRDetail[8]->rowCount(), 0);
         },
         25, "25", true, false},
        // Another program's entry in the action log.
        {"CObservacionesAcciones", 0, -1,
         [](FObservacionesABM *) {
             auto log = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObservacionesAcciones"));
             log->set(QStringLiteral("ObservacionSeguimientoId"), double(kGone));
             log->set(QStringLiteral("AccionCode"), QStringLiteral("ALTA"));
             log->set(QStringLiteral("Accion"), QStringLiteral("Alta desde otro programa"));
             EXPECT_FALSE(log->call(QStringLiteral("AddMessage")).toBool());
         },
         kGone, "OS-24", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // A user with a mail address, so a notice would reach the server.
        FObservacionesABM *s = open(QStringLiteral("ADM"), kGone, QStringLiteral("mfernandez"));
        ASSERT_EQ(s->mObservacionActual.ObservacionSeguimientoId, kGone);
        ASSERT_FALSE(Settings().mEMail.isEmpty());
        Settings().mMailServer = QStringLiteral("127.0.0.1");
        activate();
        clickTab(c.tab);
        if (c.row >= 0)
            ASSERT_TRUE(qv::grid::testing::clickRow(*s->GRDetail[c.tab], c.row));
        ASSERT_EQ(test::runInAnotherProcess(
                      m_database, QStringLiteral("Delete From ObservacionesSeguimiento Where ObservacionSeguimientoId = %1")
                                      .arg(c.deleted)),
                  QString());
        const QString before = test::everyRow(m_database);
        ui->clear();
        c.give(s);
        EXPECT_EQ(test::everyRow(m_database), before);
        // Told once, under the product's title as the register's notices are.
        const QString gone = QStringLiteral("La Observación ya no existe (Nº %1): fue eliminada de la base de datos.%2")
                                 .arg(QString::fromUtf8(c.named), c.stores ? QStringLiteral(" No se grabó nada.") : QString());
        QStringList titles;
        for (const qv::ui::Shown &shown : ui->shown())
            if (shown.kind == QLatin1String("message") && shown.text == gone)
                titles << shown.title;
        EXPECT_EQ(titles.join(u'|').toStdString(), c.told ? "Quovant" : "") << messages().join(u'|').toStdString();
        if (!c.told) {
            EXPECT_EQ(messages(), QStringList());
        }
        EXPECT_FALSE(messages().join(u'|').contains(QStringLiteral("Exito"))) << messages().join(u'|').toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
    }
}

} // namespace
