// The notice mail of a new request, sent to the loopback SMTP server of the
// mail client's tests, and the failure when no server listens.
#include "RegisterFixture.h"

#include "SmtpTestServer.h"
#include "grid/Grid.h"
#include "mail/CMail.h"
#include "register/ObservationTrail.h"
#include "register/RegisterDialogs.h"
#include "register/RegisterWriters.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "system/SettingsStore.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TabControl.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QJsonObject>
#include <QPushButton>
#include <QTcpServer>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace W = QvSeguimiento::RegisterWriters;
namespace T = qv::widgets::testing;

namespace {

// Files requests on observation 1 and checks what reaches the database, the user and an SMTP
// server on the loopback address. Each test first settles a port, from a running server or from a
// probe already closed, and hands it to `openFor`, which points the mail client at it and opens
// the register. A request then enters through the toolbar or straight through `W::AddPedido`, and
// the `ui->onDialog` handler fills the dialog that comes up. `openFor` installs a handler of its
// own, so a test that needs another sets it afterwards. The last test skips the dialog and calls
// the mail step alone.
class RegisterMailTest : public RegisterFixture
{
protected:
    // The register as a user with an e-mail address, the mail client told
    // to reach `port` on the loopback address.
    FObservacionesABM *openFor(quint16 port)
    {
        qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(port));
        FObservacionesABM *s = open(QStringLiteral("ADM"), 1, QStringLiteral("mfernandez"));
        Settings().mMailServer = QStringLiteral("127.0.0.1");
        ui->answerYes = true;
        // Fills in the employee and the text but clicks nothing; tests that go through the buttons
        // replace this handler.
        ui->onDialog = [](QDialog *dialog, const qv::ui::Shown &) {
            if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
                d->cboAuditadoId->Find(QStringLiteral("E101"));
                d->rtfPedido->setTextRTF(QStringLiteral("Favor de regularizar."));
            }
        };
        return s;
    }
    // Counts the whole table, not one observation's requests, so the tests compare it with a count
    // taken before the request.
    int requests() { return scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoPedidos")).toInt(); }
};

// The request added as a person adds it: the "Pedidos" tab, the button, the
// employee chosen by typing the first letters of the name, the text typed,
// Ok; the row read back and the mail read at the server.
TEST_F(RegisterMailTest, ANewRequestIsMailedToTheEmployeeWithACopyToTheUser)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    FObservacionesABM *s = openFor(server.port());
    // With an empty address the `contains` check on the copy below would pass for any mail.
    ASSERT_FALSE(Settings().mEMail.isEmpty());
    activate();
    QString employee;
    // Takes the place of the handler from `openFor`, which sets the fields by code instead of by
    // keys. A failed ASSERT in here leaves only the handler, so the test goes on after the dialog.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        ASSERT_FALSE(d->dtpFechaPedido->isEnabled());
        d->cboAuditadoId->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->cboAuditadoId, QStringLiteral("silv"));
        // Read before Ok, while the dialog is still up, and compared once the toolbar click has
        // returned.
        employee = d->cboAuditadoId->currentText();
        typeInEditor(d->rtfPedido, QStringLiteral(" Favor de regularizar."));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
    clickTab(7);
    const int before = requests();
    ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("ADD_PED")));
    EXPECT_EQ(employee, QStringLiteral("E101 - Silvia Muñoz"));
    EXPECT_EQ(requests(), before + 1);
    // The highest PedidoId is the row just added. A request not yet answered holds 1900-01-01 as
    // its answer date.
    EXPECT_EQ(raw(QStringLiteral("Select AuditadoId || '|' || Date(FechaRespuesta) From ObservacionesSeguimientoPedidos "
                                 "Where ObservacionSeguimientoId = 1 Order By PedidoId Desc Limit 1")),
              QStringLiteral("E101|1900-01-01"));
    EXPECT_EQ(messages().last(), QStringLiteral("Se Envió el Mail de Manera Exitosa"));
    const QList<QJsonObject> received = server.messages();
    // The employee and the user share one message, as "to" and "cc"; two separate mails would fail
    // here.
    ASSERT_EQ(received.size(), 1);
    const QJsonObject m = received.first();
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), QStringLiteral("Pedido de Regularización de Observación"));
    EXPECT_TRUE(m.value(QStringLiteral("to")).toString().contains(QStringLiteral("smunoz@")));
    EXPECT_TRUE(m.value(QStringLiteral("cc")).toString().contains(Settings().mEMail));
}

TEST_F(RegisterMailTest, WithoutAServerTheFailureIsShownAndTheRequestStays)
{
    quint16 port = 0;
    {
        // The system picks a free port for the probe, and the end of the block closes it, so the
        // mail client then finds nobody listening there.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    FObservacionesABM *s = openFor(port);
    const int before = requests();
    // Adding the request succeeds even though its mail fails: the result tells of the row, not of
    // the mail.
    ASSERT_TRUE(W::AddPedido(*s));
    EXPECT_EQ(requests(), before + 1);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(QStringLiteral("El Envío de Mail ha fallado"))) << messages().last().toStdString();
}

TEST_F(RegisterMailTest, WhileTheMailIsOutCommandsWaitAndAKillComesAfter)
{
    // Declared before the server because the script uses it, while `openFor` needs the server's
    // port; it is set before any mail starts. The 0 and the false below would fail the test if the
    // MAIL line never came.
    FObservacionesABM *s = nullptr;
    double onScreen = 0;
    bool stillThere = false;
    // Answers the SMTP dialogue line by line. The single 250 line after EHLO offers no extensions,
    // and the lines of the message itself get no reply until the lone dot that ends it.
    ScriptedServer server({"220 listo\r\n"}, [&](const QByteArray &line) -> QList<QByteArray> {
        if (line.startsWith("EHLO") || line.startsWith("HELO"))
            return {"250 hola\r\n"};
        if (line.startsWith("MAIL")) {
            // The user and the host act while the mail client waits.
            s->TBarMain_ButtonClick(s->TBarMain->position(QStringLiteral("BTN_NEW")), QStringLiteral("BTN_NEW"), {}, false);
            // Read right after "Nueva", while `AddPedido` is still waiting for the reply to MAIL:
            // observation 1 must not have been replaced.
            onScreen = s->mObservacionActual.ObservacionSeguimientoId;
            s->KillForm();
            stillThere = s->isVisible();
        }
        if (line.startsWith("MAIL") || line.startsWith("RCPT") || line == ".")
            return {"250 ok\r\n"};
        if (line == "DATA")
            return {"354 adelante\r\n"};
        if (line == "QUIT")
            return {"221 chau\r\n"};
        return {};
    });
    s = openFor(server.port());
    ASSERT_TRUE(W::AddPedido(*s));
    EXPECT_EQ(onScreen, 1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(messages().last(), QStringLiteral("Se Envió el Mail de Manera Exitosa"));
    // The kill asked for during the mail has taken effect by the time `AddPedido` is back, and the
    // success message shows that the mail was finished first.
    EXPECT_FALSE(s->isVisible());
}

// Ok without choosing an employee: the request is stored for employee 0,
// nothing is mailed, and the user is told.
TEST_F(RegisterMailTest, ARequestWithoutAnEmployeeIsStoredAsZeroAndNotMailed)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    FObservacionesABM *s = openFor(server.port());
    activate();
    // Clicks Ok with the dialog as it opens; the handler from `openFor` would have chosen E101.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
            showOverScreen(d);
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        }
    };
    clickTab(7);
    ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("ADD_PED")));
    EXPECT_EQ(raw(QStringLiteral("Select AuditadoId From ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = 1 "
                                 "Order By PedidoId Desc Limit 1")),
              QStringLiteral("0"));
    // Compares the whole list, so a success or failure message about a mail would fail the test
    // too.
    EXPECT_EQ(messages(), QStringList{ObservationTrail::NoEmployeeNoticeText()});
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(RegisterMailTest, AnEmployeeWithoutARowGetsNoMail)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    FObservacionesABM *s = openFor(server.port());
    // The quote in the id would end an SQL literal early if it were not doubled. An id that finds
    // no employee gives false, with no message to the user.
    EXPECT_FALSE(W::SendEmployeeMail(*s, QStringLiteral("X'99"), QStringLiteral("s"), QStringLiteral("m")));
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(server.messages().isEmpty());
}

} // namespace
