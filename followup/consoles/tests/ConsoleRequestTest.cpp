// Requests from the consoles on a demo copy: through the system (rows of one
// request in one transaction, the notice mail at a loopback SMTP server) and
// by the desktop mail program (a stand-in xdg-email first on PATH writes its
// arguments down; the attachment read back from its PDF).
#include "ConsoleRequestFixture.h"
#include "SmallDisk.h"

#include "SmtpTestServer.h"
#include "grid/Grid.h"
#include "mail/CMail.h"
#include "register/RegisterDialogs.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "system/SettingsStore.h"
#include "register/FObservacionesABM.h"
#include "widgets/ComboBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QPushButton>
#include <QTextEdit>

using namespace QvSeguimiento;
using namespace QvSeguimiento::test;

namespace {

// Runs the external program on the file, with "-" sending its text to standard output. If the
// program cannot be started or prints nothing, the result is an empty text, so the caller's check
// for a phrase fails and not this helper.
QString Pdftotext(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The error step's messages begin with this text. Its "[ " is left open, so an expectation that
// spells out a whole message has to add the closing " ]" itself; with no cause in between, the two
// make "[  ]" with two blanks.
const QString kMailError = QString::fromUtf8("Se produjo un Error en la Generación/Grabación del Pedido Especial. Error [ ");

TEST_F(ConsoleRequestTest, RequestThroughTheSystemWritesEveryRowAndMailsTheEmployeeOnce)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    // The port is known once the loopback server runs, so it is stored here, after the server's
    // start and before the request that sends the notice.
    qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
    ObservationConsole *s = openWith({1, 3}, QStringLiteral("M02SOG"), QStringLiteral("rnunez"));
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->SelectedObservaciones(), (QStringList{"1", "3"}));
    ASSERT_FALSE(Settings().mEMail.isEmpty());
    Settings().mMailServer = QStringLiteral("127.0.0.1");
    ui->answerYes = true;
    // The handler has to be in place before the request, because the dialog runs inside that call.
    // It fills in two fields and leaves Ok alone; the cast lets it pass over a dialog of another
    // class.
    ui->onDialog = [](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
            d->cboAuditadoId->Find(QStringLiteral("E100"));
            d->rtfPedido->setTextRTF(QStringLiteral("Favor de informar."));
        }
    };
    // Request numbers run separately for each observation, the next being the highest so far plus
    // one: a highest of 2 makes "3" the expected number. They must be read before the request,
    // which raises both.
    const QString next1 = QString::number(maxPedido(1).toInt() + 1), next3 = QString::number(maxPedido(3).toInt() + 1);
    ASSERT_TRUE(s->PedidoQuovant());
    for (const auto &[id, next] : {std::pair{1, next1}, std::pair{3, next3}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(maxPedido(id), next);
        // The shared tail of both queries. Observation and request number together name the new
        // row, so an older request on the same observation cannot satisfy the checks.
        const QString where = QStringLiteral(" From ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = %1 "
                                             "And PedidoId = %2")
                                  .arg(id)
                                  .arg(next);
        EXPECT_EQ(raw(QStringLiteral("Select AuditadoId") + where), "E100");
        // The stored text is a fixed heading, a blank line and then what the dialog held. Matching
        // the beginning pins that order and leaves open whatever may follow the typed sentence.
        EXPECT_TRUE(raw(QStringLiteral("Select Pedido") + where)
                        .startsWith(QStringLiteral("[ Pedido Realizado via Quovant ]\r\n\r\nFavor de informar.")));
    }
    const QList<QJsonObject> received = server.messages();
    // Two rows were stored but both went to the same employee, so a single notice is expected; a
    // count of 2 would mean that a mail went out for each row.
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].value(QStringLiteral("subject")).toString(),
              QString::fromUtf8("Pedido de Regularización de Observación"));
    EXPECT_TRUE(received[0].value(QStringLiteral("to")).toString().contains(QStringLiteral("jpena@bancoregional.com.ar")));
}

// As a person makes a request on two observations: a click on one row,
// Ctrl+click on another, a right click on the second and the pop-up's item;
// in the request dialog the employee chosen from the list, the text typed,
// Ok. One request row per observation, one notice mail.
TEST_F(ConsoleRequestTest, TwoRowsChosenByMouseGetARequestEachAndOneNoticeMail)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
    qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
    // Opened with no selection of its own, so that the ids found later can come from the clicks
    // alone.
    ObservationConsole *s = openWith({}, QStringLiteral("M02SOG"), QStringLiteral("rnunez"));
    ASSERT_NE(s, nullptr);
    Settings().mMailServer = QStringLiteral("127.0.0.1");
    ui->answerYes = true;
    QString employee;
    // The lambda captures by reference and runs while the pop-up's item is being carried out, so
    // the locals it uses are still alive. What it stores in employee is checked after the pop-up
    // returns.
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog);
        if (!d)
            return;
        // A fatal failure here leaves this lambda and not the test. The employee text then stays
        // empty, and the check after the pop-up reports it as well.
        ASSERT_NO_FATAL_FAILURE(chooseEmployeeWithMouse(d, QStringLiteral("E100")));
        employee = d->cboAuditadoId->currentText();
        auto *edit = d->rtfPedido->findChild<QTextEdit *>();
        ASSERT_TRUE(edit);
        // The click puts the caret into the text and Ctrl+End moves it behind whatever is there
        // already. Without that step the typed words would land in the middle of existing text;
        // their leading blank keeps them apart from it.
        QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
        qv::widgets::testing::typeText(edit, QStringLiteral(" Favor de informar."));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
    const QString next1 = QString::number(maxPedido(1).toInt() + 1), next3 = QString::number(maxPedido(3).toInt() + 1);
    ASSERT_TRUE(clickObservations(s, {1, 3}));
    // The right click falls on observation 3, which is already selected, so the selection of two
    // has to survive it. The check of the selected ids below would otherwise find "3" alone.
    ASSERT_TRUE(popUpOn(s, 3, s->mnuPedido01));
    EXPECT_TRUE(employee.startsWith(QStringLiteral("E100"))) << employee.toStdString();
    EXPECT_EQ(s->SelectedObservaciones(), (QStringList{"1", "3"}));
    for (const auto &[id, next] : {std::pair{1, next1}, std::pair{3, next3}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(maxPedido(id), next);
        // One text carries two checks: the employee, then 1 or 0 for whether the request holds the
        // typed sentence. The parentheses are needed because || binds tighter than Like in SQLite.
        // The percent signs of the pattern are not followed by a digit, so arg() leaves them
        // alone.
        EXPECT_EQ(raw(QStringLiteral("Select AuditadoId || '|' || (Pedido Like '%Favor de informar.%') From "
                                     "ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = %1 And PedidoId = %2")
                          .arg(id)
                          .arg(next)),
                  "E100|1");
    }
    const QList<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].value(QStringLiteral("to")).toString().contains(QStringLiteral("jpena@bancoregional.com.ar")));
}

// The same two rows chosen by mouse, the request by the desktop mail
// program: one draft whose attachment holds both observations, and a
// request row for each.
TEST_F(ConsoleRequestTest, TwoRowsChosenByMouseGoInOneDesktopMail)
{
    ObservationConsole *s = openWith({});
    ASSERT_NE(s, nullptr);
    // With no report named in the settings the screen attaches its own, which is the one expected
    // to show the descriptions of both observations.
    Settings().mInformeAdjunto.clear();
    Settings().mInformeAdjuntoFormato = QStringLiteral("PDF");
    ui->answerYes = true;
    const int before = requests();
    ASSERT_TRUE(clickObservations(s, {1, 3}));
    ASSERT_TRUE(popUpOn(s, 1, s->mnuPedido02));
    EXPECT_EQ(ui->shownTexts(QStringLiteral("mail")).size(), 1);
    const QString text = Pdftotext(attachment(standInArgs()));
    for (int id : {1, 3}) {
        // The beginning of the description is enough to recognise an observation. A longer piece
        // could be broken over several lines in the printed layout and would then not be found as
        // one text.
        const QString title = raw(QStringLiteral("Select Substr(Descripcion, 1, 30) From ObservacionesSeguimiento "
                                                 "Where ObservacionSeguimientoId = %1").arg(id));
        EXPECT_TRUE(text.contains(title)) << title.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_EQ(requests(), before + 2);
    // The two newest rows, newest first: "3,1" means that the row of observation 1 was written
    // first and that of 3 after it, each once.
    EXPECT_EQ(raw(QStringLiteral("Select Group_Concat(ObservacionSeguimientoId) From (Select ObservacionSeguimientoId From "
                                 "ObservacionesSeguimientoPedidos Order By rowid Desc Limit 2 ) ")),
              QStringLiteral("3,1"));
}

TEST_F(ConsoleRequestTest, AFailedRowOfARequestLeavesNoneAndSendsNoMail)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning());
    qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
    // The trigger refuses the row of observation 3 and lets that of 1 through. Raise(Abort) undoes
    // the failing statement and leaves the transaction open, so the row of observation 1 goes away
    // only if the console itself rolls back.
    exec(QStringLiteral("Create Trigger fail_request Before Insert On ObservacionesSeguimientoPedidos "
                        "When New.ObservacionSeguimientoId = 3 Begin Select Raise(Abort, 'refused'); End;"));
    ObservationConsole *s = openWith({1, 3}, QStringLiteral("M01INF"), QStringLiteral("rnunez"));
    ASSERT_NE(s, nullptr);
    Settings().mMailServer = QStringLiteral("127.0.0.1");
    ui->onDialog = [](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog))
            d->cboAuditadoId->Find(QStringLiteral("E100"));
    };
    ui->answerYes = true;
    const int before = requests();
    EXPECT_FALSE(s->PedidoQuovant());
    EXPECT_EQ(requests(), before);
    // The message is compared whole: it names the ids of the request, not just the failing one,
    // with the list's trailing comma as it is built, and ends in the trigger's own text "refused".
    EXPECT_EQ(informed(), QStringList{QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Pedidos y "
                                                     "Respuestas - Observacion [ '1' , '3' ,  ] (refused)")});
    // The server was ready to take a mail, so an empty list shows that the notice was held back
    // when the rows could not be stored.
    EXPECT_TRUE(server.messages().isEmpty());
}

TEST_F(ConsoleRequestTest, DesktopMailAttachesTheReportItWroteAndRecordsOnYes)
{
    // One way a desktop mail request can go. A case says what is selected and configured, how the
    // mail program behaves and how the questions are answered, then what the attachment and the
    // error message should be.
    struct Case
    {
        const char *name;
        const char *screen;
        const char *report; // the attachment parameter
        QList<int> ids;
        bool yes;
        const char *exitCode; // the stand-in's, nullptr: success
        const char *inPdf;    // text the attachment holds; nullptr: no attachment
        // How often inPdf must occur. The screen's own report prints its phrase once for each
        // observation, so a selection of two gives 2; this is what shows that both went into one
        // attachment.
        int inPdfTimes;
        // Compared as the beginning of a message, since the part after it can hold the
        // attachment's path and a further cause.
        QString message;  // the error step's message; empty: none
    };
    // The third case names C06R01 and still expects the phrase of the screen's own report, because
    // the audit view does not follow that parameter. The case without a selection expects the
    // error text with an empty cause.
    const Case cases[] = {
        {"C06R01 on observation 1", "M01SOG", "C06R01", {1}, true, nullptr, "Diferencia en arqueo de caja", 1, {}},
        {"own report, two observations", "M01SOG", "", {1, 3}, true, nullptr, "Pedidos y Respuestas", 2, {}},
        {"the audit view uses its own report", "M01INF", "C06R01", {1}, false, nullptr, "Pedidos y Respuestas", 1, {}},
        {"a report that writes nothing", "M01SOG", "C06R99", {1}, true, nullptr, nullptr, 0,
         kMailError + QString::fromUtf8("el informe no generó el archivo adjunto ")},
        {"the mail program refuses", "M01SOG", "", {1}, true, "4", "Pedidos y Respuestas", 1,
         kMailError + QStringLiteral("no se pudo abrir el correo ]")},
        {"no selection", "M01SOG", "", {}, true, nullptr, nullptr, 0, kMailError + QStringLiteral(" ]")},
        {"answered No", "M01SOG", "", {1}, false, nullptr, "Pedidos y Respuestas", 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The framework prepares the fixture once for the whole test, so it is torn down and built
        // again here. Each case then starts with its own database, messages and written arguments,
        // and the framework's final tear-down matches the last set-up.
        TearDown();
        SetUp();
        // The exit code must not reach the cases behind this one: "answered No" expects the mail
        // program to succeed again. That depends on the fixture being built anew for each case.
        if (c.exitCode)
            qputenv("STANDIN_EXIT", c.exitCode);
        ObservationConsole *s = openWith(c.ids, QString::fromLatin1(c.screen));
        ASSERT_NE(s, nullptr);
        Settings().mInformeAdjunto = QString::fromLatin1(c.report);
        Settings().mInformeAdjuntoFormato = QStringLiteral("PDF");
        ui->answerYes = c.yes;
        const int before = requests();
        // True when the mail program was started at all, which includes the case where it then
        // refuses the draft with exit code 4.
        const bool opened = c.inPdf != nullptr;
        s->PedidoMail();

        const QStringList args = standInArgs();
        EXPECT_EQ(args.isEmpty(), !opened);
        if (opened) {
            EXPECT_EQ(args.value(0), "--utf8");
            EXPECT_FALSE(args.contains(QStringLiteral("--subject")));
            // indexOf gives -1 for a missing option, and body + 1 would then be 0 and read the
            // first argument. The assertion stops the test before that can happen.
            const int body = args.indexOf(QStringLiteral("--body"));
            ASSERT_GE(body, 0);
            // No employee is chosen on this path, so the greeting has nothing between the colon
            // and the comma.
            EXPECT_TRUE(args.value(body + 1).startsWith(QStringLiteral("Estimado/a : ,\r\n\r\n")));
            EXPECT_TRUE(args.value(body + 1).endsWith(QString::fromUtf8("Gerencia de Auditoría Interna\r\n\r\n")));
        }
        // The unattended service records a draft the mail program took, only.
        EXPECT_EQ(ui->shownTexts(QStringLiteral("mail")).size(), opened && !c.exitCode ? 1 : 0);
        const QString file = attachment(args);
        if (c.inPdf) {
            ASSERT_FALSE(file.isEmpty());
            EXPECT_EQ(file, QDir(m_temp).filePath(QStringLiteral("RespuestaObservacion.pdf")));
            const QString text = Pdftotext(file);
            EXPECT_EQ(text.count(QString::fromUtf8(c.inPdf)), c.inPdfTimes) << text.toStdString();
        } else {
            EXPECT_TRUE(file.isEmpty()) << file.toStdString();
        }
        const QStringList said = informed();
        // Without an expected error it is enough that no text told mentions the request; other
        // messages are left open. With one, some message has to begin with it.
        if (c.message.isEmpty())
            EXPECT_FALSE(said.join(QLatin1Char('|')).contains(QStringLiteral("Pedido Especial")));
        else
            EXPECT_TRUE(std::any_of(said.cbegin(), said.cend(), [&](const QString &text) { return text.startsWith(c.message); }))
                << said.join(QLatin1Char('|')).toStdString();
        // A row per observation is due when the draft opened, no error came up and the question
        // was answered Yes. Two observations then give before + 2, while "answered No" opens the
        // draft and leaves the count alone.
        const bool recorded = c.yes && c.message.isEmpty() && opened;
        EXPECT_EQ(requests(), before + (recorded ? c.ids.size() : 0));
        if (recorded) {
            // Ordered newest first to read the row just written. The employee is 0 because a
            // desktop mail is not addressed to one in the program.
            EXPECT_EQ(raw(QStringLiteral("Select Pedido || '|' || AuditadoId From ObservacionesSeguimientoPedidos "
                                         "Order By rowid Desc")),
                      "Se Ha Realizado un Pedido Especial Por E.Mail|0");
        }
    }
}

// Every request writes its format's one name under TEMP, the earlier file
// removed first: TEMP keeps that one file, a report that then writes
// nothing sends nothing (never the earlier request's file), and an earlier
// file that cannot be removed stops the request.
TEST_F(ConsoleRequestTest, OneAttachmentNameUnderTempAndNeverAnEarlierFile)
{
    ObservationConsole *s = openWith({1});
    ASSERT_NE(s, nullptr);
    const QString pdf = QDir(m_temp).filePath(QStringLiteral("RespuestaObservacion.pdf"));
    Settings().mInformeAdjuntoFormato = QStringLiteral("PDF");
    ui->answerYes = false;
    // Two different reports take turns, so the name is shown to depend on the format and not on
    // the report, and each round finds the file of the round before.
    for (const char *report : {"C06R01", "", "C06R01"}) {
        SCOPED_TRACE(report);
        Settings().mInformeAdjunto = QString::fromLatin1(report);
        // Takes away the arguments of the round before. Otherwise a request that did not start the
        // mail program would be checked against old arguments and pass.
        QFile::remove(m_args);
        // The result is true although the question is answered No: declining to record the request
        // does not count as a failure.
        EXPECT_TRUE(s->PedidoMail());
        EXPECT_EQ(attachment(standInArgs()), pdf);
    }
    // Hidden entries are listed too, so a working file left behind by a report would show up here.
    EXPECT_EQ(QDir(m_temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("RespuestaObservacion.pdf")});

    const int before = requests();
    ui->answerYes = true;
    // The file of the last round is still in place when this request starts. That it is gone
    // afterwards shows the removal happened before the report ran.
    Settings().mInformeAdjunto = QStringLiteral("C06R99");
    QFile::remove(m_args);
    ui->clear();
    EXPECT_FALSE(s->PedidoMail());
    EXPECT_TRUE(standInArgs().isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(informed().contains(kMailError + QString::fromUtf8("el informe no generó el archivo adjunto ") + pdf
                                    + QString::fromUtf8("; el correo no se abrió ]")))
        << informed().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(requests(), before);

    // A folder with something in it now stands where the attachment goes. Removing a file of that
    // name fails on it whatever the user's rights are, which a read-only file would not ensure.
    ASSERT_TRUE(QDir().mkpath(pdf + QStringLiteral("/dentro")));
    Settings().mInformeAdjunto.clear();
    ui->clear();
    EXPECT_FALSE(s->PedidoMail());
    EXPECT_TRUE(standInArgs().isEmpty());
    ASSERT_EQ(informed().size(), 1);
    EXPECT_TRUE(informed().first().startsWith(kMailError + QStringLiteral("no se pudo borrar el adjunto anterior ") + pdf))
        << informed().first().toStdString();
    EXPECT_EQ(requests(), before);
}

TEST_F(ConsoleRequestTest, ASpreadsheetAttachmentIsAWorkbookNamedXlsx)
{
    ObservationConsole *s = openWith({1});
    ASSERT_NE(s, nullptr);
    Settings().mInformeAdjunto = QStringLiteral("C06R01");
    Settings().mInformeAdjuntoFormato = QStringLiteral("XLS");
    // The result is not checked here, since the test is about the file handed to the mail program.
    s->PedidoMail();
    const QString file = attachment(standInArgs());
    EXPECT_EQ(QFileInfo(file).fileName(), "RespuestaObservacion.xlsx");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A workbook of this kind is a ZIP archive, whose first two bytes are "PK". This tells a real
    // workbook from another format that merely has the name.
    EXPECT_EQ(f.read(2), QByteArray("PK"));
}

TEST_F(ConsoleRequestTest, WhileTheNoticeMailIsOutCommandsWaitAndAKillComesAfter)
{
    ObservationConsole *s = nullptr;
    // Stays at -1 if the server's handler never reaches the MAIL command. No grid has -1 rows, so
    // the comparison below fails in that case.
    int rowsDuringMail = -1;
    bool visibleAfterKill = false;
    // The handler is called for each line the client sends and returns the replies to it. It reads
    // the console through the reference to s, still null at this point, so the console must be
    // assigned before any mail goes out.
    ScriptedServer server({"220 listo\r\n"}, [&](const QByteArray &line) -> QList<QByteArray> {
        if (line.startsWith("EHLO") || line.startsWith("HELO"))
            return {"250 hola\r\n"};
        // This block returns nothing itself. The search and the kill run before the reply to MAIL
        // is given further down, so they fall within the time the client is waiting for it.
        if (line.startsWith("MAIL")) {
            // The user searches and the host kills while the client waits.
            s->TBarMain->click(QStringLiteral("BTN_FIN"));
            rowsDuringMail = s->GRDetail->rowCount();
            s->KillForm();
            visibleAfterKill = s->isVisible();
        }
        if (line.startsWith("MAIL") || line.startsWith("RCPT") || line == ".")
            return {"250 ok\r\n"};
        if (line == "DATA")
            return {"354 adelante\r\n"};
        if (line == "QUIT")
            return {"221 chau\r\n"};
        // The lines of the message between DATA and the closing "." get no reply, as the protocol
        // has it; an answer there would be taken for the answer to a later command.
        return {};
    });
    qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
    s = openWith({1}, QStringLiteral("M01INF"), QStringLiteral("rnunez"));
    ASSERT_NE(s, nullptr);
    const int rows = s->GRDetail->rowCount();
    Settings().mMailServer = QStringLiteral("127.0.0.1");
    ui->answerYes = true;
    ui->onDialog = [](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog))
            d->cboAuditadoId->Find(QStringLiteral("E100"));
    };
    ASSERT_TRUE(s->PedidoQuovant());
    EXPECT_EQ(rowsDuringMail, rows); // the search dialog never opened
    // The kill is put off and not lost: the window is still visible just after KillForm during the
    // mail, and hidden once the request has returned.
    EXPECT_TRUE(visibleAfterKill);
    EXPECT_EQ(messages().last(), QString::fromUtf8("Se Envió el Mail de Manera Exitosa"));
    EXPECT_FALSE(s->isVisible());
}

// The desktop mail with the temporary folder, where the attachment is
// written, on a full disk: one box says why no mail opened, the reports
// module's for its report, the request's naming the attachment for the
// screen's own; no draft, no request stored.
TEST_F(ConsoleRequestTest, DesktopMailOnAFullTemporaryFolderTellsOneBoxWithItsCause)
{
    // The small disk is provided by the test that runs this one again. In an ordinary run there is
    // none, and the test is skipped and not failed.
    const QString disk = smallDisk();
    if (disk.isEmpty())
        GTEST_SKIP() << "run by ConsoleRequestOnAFullDisk.TellsOneBoxWithItsCause";
    // A full disk can show itself in two ways, as a refused write or as a file that came out
    // short, so the pattern accepts either cause.
    const QString full = QStringLiteral("el disco (está lleno|no recibió todo lo grabado.*)");
    const QString attachment = QDir(disk).filePath(QStringLiteral("RespuestaObservacion.pdf"));
    const struct
    {
        const char *report; // the attachment parameter
        QString told;       // the one box, as a pattern
    } cases[] = {
        {"C06R01", QStringLiteral("La Exportación No se Pudo Realizar: (El Archivo \\[ %1 \\] no se Pudo Grabar Completo: "
                                  "%2|el disco de la carpeta temporal .* está lleno)")
                       .arg(QRegularExpression::escape(attachment), full)},
        {"", QRegularExpression::escape(kMailError + QStringLiteral("el informe no generó el archivo adjunto %1: ").arg(attachment))
                 + full + QRegularExpression::escape(QStringLiteral("; el correo no se abrió ]"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        TearDown();
        SetUp();
        // Set after SetUp, so that this folder is the one in force when the console opens and
        // writes its attachment.
        qputenv("TEMP", QFile::encodeName(disk));
        ObservationConsole *s = openWith({});
        ASSERT_NE(s, nullptr);
        Settings().mInformeAdjunto = QString::fromLatin1(c.report);
        Settings().mInformeAdjuntoFormato = QStringLiteral("PDF");
        ui->answerYes = true;
        const int before = requests();
        ASSERT_TRUE(clickObservations(s, {1}));
        // The disk is filled after the screen is open and the row chosen, so the lack of space is
        // met by the request and not by the steps leading to it.
        const QString filler = QDir(disk).filePath(QStringLiteral(".lleno"));
        ASSERT_GT(fillDisk(filler), 0);
        // The outcome is kept and checked after the filler is gone. An assertion that failed first
        // would leave the test at once, with the disk still full.
        const bool chosen = popUpOn(s, 1, s->mnuPedido02);
        QFile::remove(filler);
        ASSERT_TRUE(chosen);
        const QStringList told = informed();
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
        // The anchors make the pattern cover the whole message, and the group holds them around it
        // whatever alternatives it contains.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(%1)$").arg(c.told)).match(told.first()).hasMatch())
            << told.first().toStdString() << "\n  pattern: " << c.told.toStdString();
        EXPECT_TRUE(standInArgs().isEmpty());
        EXPECT_EQ(requests(), before);
        EXPECT_FALSE(QFile::exists(attachment));
    }
}

// Runs the test above again with a small file system of its own. That test is named by its full
// text here, so renaming it means changing this name as well. If nothing could be mounted the
// outcome is a skip; once mounted, a failure of the inner run fails this test.
TEST(ConsoleRequestOnAFullDisk, TellsOneBoxWithItsCause)
{
    const SmallDiskRun run = runOnASmallDisk(
        {QStringLiteral("ConsoleRequestTest.DesktopMailOnAFullTemporaryFolderTellsOneBoxWithItsCause")},
        QStringLiteral("2m"), TempFolder::Elsewhere);
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST_F(ConsoleRequestTest, WithoutAMailProgramTheErrorStepNamesIt)
{
    ObservationConsole *s = openWith({1});
    ASSERT_NE(s, nullptr);
    Settings().mInformeAdjunto.clear();
    qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("nowhere"))));
    ui->answerYes = true;
    const int before = requests();
    EXPECT_FALSE(s->PedidoMail());
    EXPECT_EQ(informed(), QStringList{kMailError + QStringLiteral("xdg-email: not found on PATH ]")});
    EXPECT_EQ(requests(), before);
}

TEST_F(ConsoleRequestTest, EachRegisterItemOpensItsOwnRegisterOverTheSameWindow)
{
    ObservationConsole *s = openWith({1});
    ASSERT_NE(s, nullptr);
    // The row is looked up by its observation id, so the test does not depend on the order in
    // which the console lists its rows.
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        if (s->RowObservacionId(r) == 1)
            s->GRDetail->setCurrentRow(r);
    // The same item is chosen twice on purpose: a register already open is not used again, so two
    // in mode "CON" and one in "ADM" make the three expected below.
    s->mnuObservacionDetalle->trigger();
    s->mnuObservacionDetalle->trigger();
    s->mnuObservacionAdmin->trigger();
    QList<FObservacionesABM *> shown;
    // findChildren returns the children in the order they were added, so position 0 is the first
    // register opened and position 2 the one of the last item.
    for (FObservacionesABM *r : container.findChildren<FObservacionesABM *>())
        if (r->isVisible())
            shown << r;
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->Mode(), "CON");
    EXPECT_EQ(shown[2]->Mode(), "ADM");
    for (FObservacionesABM *r : shown) {
        EXPECT_EQ(r->mObservacionActual.ObservacionSeguimientoId, 1);
        r->KillForm();
    }
}

} // namespace
