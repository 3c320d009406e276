// The consoles' commands on an observation that another process deleted
// after the grid listed it: the state change (console and audit view), the
// request through the system, the desktop-mail request (refused before its
// report, or at its row when the observation goes while the mail program
// is open) and the register's opening. No row of any table changes, no mail
// reaches the loopback SMTP server and no draft opens, the person is told
// the observation is gone, and its row leaves the grid.
#include "ConsoleRequestFixture.h"

#include "OtherProcess.h"
#include "SmtpTestServer.h"
#include "mail/CMail.h"
#include "register/FObservacionesABM.h"
#include "register/RegisterDialogs.h"
#include "runtime/ModuleSettings.h"
#include "system/SettingsStore.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QPushButton>

#include <functional>

using namespace QvSeguimiento;
using namespace QvSeguimiento::test;

namespace {

// The request dialog's employee, E100, chosen with the mouse.
void chooseTheEmployee(QDialog *dialog, const qv::ui::Shown &)
{
    if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog))
        chooseEmployeeWithMouse(d, QStringLiteral("E100"));
}

// Named by the number the grid shows it with: the demo's observation `id`
// is "OS-id". A command that only opens the register stores nothing, and
// its box does not say that nothing was.
QString GoneText(int id, bool stores = true)
{
    return QStringLiteral("La Observación ya no existe (Nº OS-%1): fue eliminada de la base de datos.%2")
        .arg(id)
        .arg(stores ? QStringLiteral(" No se grabó nada.") : QString());
}

QString DeleteStatement(int id)
{
    return QStringLiteral("Delete From ObservacionesSeguimiento Where ObservacionSeguimientoId = %1").arg(id);
}

// Every table's line but the observations', which the deletion changes.
QString AllButObservations(const QString &rows)
{
    QStringList lines = rows.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("ObservacionesSeguimiento ")); });
    return lines.join(QLatin1Char('\n'));
}

class ConsoleGoneTest : public ConsoleRequestTest
{
protected:
    // The first state item the user may choose, other than the row's state.
    static QAction *otherState(ObservationConsole *s, int id)
    {
        const int held = s->GRDetail->cell(rowOf(s, id), QStringLiteral("EstadoId")).toInt();
        for (int k = 0; k < s->mnuEstado.size(); ++k)
            if (s->mnuEstado[k]->isEnabled() && k + 1 != held)
                return s->mnuEstado[k];
        return nullptr;
    }
    // The grid's observation rows (no group headings).
    static int observationRows(const ObservationConsole *s)
    {
        int n = 0;
        for (int r = 0; r < s->GRDetail->rowCount(); ++r)
            n += s->RowObservacionId(r) >= 0 ? 1 : 0;
        return n;
    }
    // Register screens shown over the console's window.
    int registersShown()
    {
        int n = 0;
        for (FObservacionesABM *r : container.findChildren<FObservacionesABM *>())
            n += r->isVisible() ? 1 : 0;
        return n;
    }
};

TEST_F(ConsoleGoneTest, EveryCommandOnADeletedObservationIsRefusedAndItsRowLeaves)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    struct Case
    {
        const char *what;
        const char *screen;
        int id;
        std::function<QAction *(ObservationConsole *)> item;
        // Deleted while the mail program is open, not before the command.
        bool whileMailing = false;
        // A request or a state change, not the register opened.
        bool stores = true;
    };
    const auto state = [](int id) { return [id](ObservationConsole *s) { return otherState(s, id); }; };
    const Case cases[] = {
        {"Cambiar a Estado (consola)", "M02SOG", 10, state(10)},
        {"Cambiar a Estado (auditoría)", "M01INF", 3, state(3)},
        {"Pedido via Quovant", "M02SOG", 10, [](ObservationConsole *s) { return s->mnuPedido01; }},
        {"Pedido via Quovant (auditoría)", "M01INF", 3, [](ObservationConsole *s) { return s->mnuPedido01; }},
        {"Pedido via MSOutlook", "M02SOG", 10, [](ObservationConsole *s) { return s->mnuPedido02; }},
        {"Pedido via MSOutlook, borrada con el correo abierto", "M02SOG", 10,
         [](ObservationConsole *s) { return s->mnuPedido02; }, true},
        {"Administrar la Observacion", "M02SOG", 10, [](ObservationConsole *s) { return s->mnuObservacionAdmin; }, false,
         false},
        {"Ver Detalle de la Observacion", "M01INF", 3, [](ObservationConsole *s) { return s->mnuObservacionDetalle; },
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
        ObservationConsole *s = openWith({}, QString::fromLatin1(c.screen));
        ASSERT_NE(s, nullptr);
        ASSERT_GE(rowOf(s, c.id), 0);
        const int rows = observationRows(s);
        Settings().mMailServer = QStringLiteral("127.0.0.1");
        Settings().mInformeAdjunto.clear();
        ui->answerYes = true;
        ui->onDialog = chooseTheEmployee;
        QAction *item = c.item(s);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        if (c.whileMailing)
            qputenv("STANDIN_SQL", DeleteStatement(c.id).toUtf8());
        else
            ASSERT_EQ(runInAnotherProcess(m_database, DeleteStatement(c.id)), QString());
        const QString before = everyRow(m_database);
        ui->clear();
        ASSERT_TRUE(popUpOn(s, c.id, item));
        if (c.whileMailing) {
            EXPECT_EQ(AllButObservations(everyRow(m_database)), AllButObservations(before));
            EXPECT_EQ(raw(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId = %1")
                              .arg(c.id)),
                      QStringLiteral("0"));
        } else {
            EXPECT_EQ(everyRow(m_database), before);
            // No draft opened.
            EXPECT_TRUE(standInArgs().isEmpty());
        }
        EXPECT_TRUE(informed().contains(GoneText(c.id, c.stores))) << informed().join(u'|').toStdString();
        EXPECT_TRUE(server.messages().isEmpty());
        EXPECT_EQ(registersShown(), 0);
        EXPECT_EQ(rowOf(s, c.id), -1);
        EXPECT_EQ(observationRows(s), rows - 1);
        // The filter panel, opened by a click on its bar: its refill from
        // the same search leaves the row out too.
        if (!s->cmdClearFilter->isVisible())
            QTest::mouseClick(s->QVFilter, Qt::LeftButton, {}, QPoint(20, 8));
        ASSERT_TRUE(s->cmdClearFilter->isVisible());
        QTest::mouseClick(s->cmdClearFilter, Qt::LeftButton);
        EXPECT_EQ(rowOf(s, c.id), -1);
        EXPECT_EQ(observationRows(s), rows - 1);
    }
}

// A request on two observations, one of them gone: neither gets a row,
// nothing is mailed, and only the gone one's row leaves the grid.
TEST_F(ConsoleGoneTest, ARequestWithOneObservationGoneStoresNone)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
    ObservationConsole *s = openWith({}, QStringLiteral("M02SOG"), QStringLiteral("rnunez"));
    ASSERT_NE(s, nullptr);
    Settings().mMailServer = QStringLiteral("127.0.0.1");
    ui->answerYes = true;
    ui->onDialog = chooseTheEmployee;
    ASSERT_TRUE(clickObservations(s, {1, 3}));
    ASSERT_EQ(runInAnotherProcess(m_database, DeleteStatement(3)), QString());
    const QString before = everyRow(m_database);
    ui->clear();
    ASSERT_TRUE(popUpOn(s, 1, s->mnuPedido01));
    EXPECT_EQ(everyRow(m_database), before);
    EXPECT_EQ(informed(), QStringList{GoneText(3)});
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_EQ(rowOf(s, 3), -1);
    EXPECT_GE(rowOf(s, 1), 0);
}

} // namespace
