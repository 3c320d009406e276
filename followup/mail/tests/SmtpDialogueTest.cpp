// The SMTP dialogue against real servers on 127.0.0.1: Debian's aiosmtpd
// (plain and with AUTH LOGIN), a listener that never greets, a refused
// port, and scripted replies split over packets or joined in one.
#include "MailTestSupport.h"
#include "SmtpTestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Runs complete sends through CMail and checks them from both ends: the events the object raised
// and what the server received. A test usually takes a prepared object from `mailTo`, changes some
// properties and calls Send, which returns when the dialogue is over, so the recorded events can
// be read straight after it. SmtpTestServer hands back whole messages as its own parser read them,
// while ScriptedServer answers line by line from a callback and keeps the lines it got. Failure
// texts are compared exactly, this one in both tests where the server stays silent.
const QString kTimeout = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n");

// Gives its tests an object that is ready to send, so each test sets just what it is about.
// MailTest's SetUp gives the settings store a fresh folder and clears the shared user name and
// password, so a login from one test can't leak into the next.
class SmtpDialogue : public MailTest
{
protected:
    // The settings the program's own callers use, pointed at a local port.
    std::shared_ptr<CMail> mailTo(quint16 port, QList<MailEvent> &events)
    {
        // The recorder is attached before any property is set, so events raised by the setters
        // would be seen too. It holds a reference to `events`, so the list has to outlive whatever
        // the object may still raise.
        auto mail = newMail();
        record(mail, events);
        mail->set(QStringLiteral("SMTPHostValidation"), 3);
        mail->set(QStringLiteral("EmailAddressValidation"), 1);
        mail->set(QStringLiteral("SMTPHost"), QStringLiteral("127.0.0.1"));
        mail->set(QStringLiteral("SMTPPort"), int(port));
        // Far above any bound a test asserts: a failure told "at once" is
        // told well before the timeout, however busy the machine.
        mail->set(QStringLiteral("ConnectTimeout"), 60);
        mail->set(QStringLiteral("From"), QStringLiteral("auditor@banco.com"));
        mail->set(QStringLiteral("FromDisplayName"), QStringLiteral("Auditor Interno"));
        mail->set(QStringLiteral("Recipient"), QStringLiteral("jefe@banco.com"));
        mail->set(QStringLiteral("Subject"), QStringLiteral("Pedido"));
        mail->set(QStringLiteral("Message"), QStringLiteral("Texto del pedido."));
        // A rejected property shows up in this list instead of stopping the call. Checking it here
        // keeps a bad setting from appearing later as a puzzling send failure.
        EXPECT_TRUE(mail->pendingErrors().isEmpty()) << qPrintable(mail->pendingErrors().join(QLatin1Char('|')));
        return mail;
    }
};

// Follows one message with everything in it from the properties to the server's parsed copy: two
// recipients, a copy, text outside ASCII, dots at line starts and a binary file.
TEST_F(SmtpDialogue, MessageWithCopyAndAttachmentArrivesWhole)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("informe.pdf"));
    // The i / 7 term shifts the pattern from one 256-byte stretch to the next, so a lost or
    // swapped block changes the comparison at the end.
    QByteArray bytes(30000, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + i / 7) % 256);
    {
        // The inner scope closes the file, so all its bytes are on disk before Send reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    // The addresses are separated by a comma and a blank, the names below by a semicolon. The list
    // still has to split into two recipients that match their names by position.
    mail->set(QStringLiteral("Recipient"), QStringLiteral("jefe@banco.com, gerente@banco.com"));
    mail->set(QStringLiteral("RecipientDisplayName"), QStringLiteral("Jefe;Gerente"));
    mail->set(QStringLiteral("CcRecipient"), QStringLiteral("auditor@banco.com"));
    mail->set(QStringLiteral("ReplyToAddress"), QStringLiteral("auditor@banco.com"));
    const QString subject = QStringLiteral("Regularización de la observación Nº 7");
    mail->set(QStringLiteral("Subject"), subject);
    mail->set(QStringLiteral("Message"), QStringLiteral("Buenos días\n.\nSegunda línea\r\n.Tercera"));
    mail->set(QStringLiteral("Attachment"), path);
    mail->call(QStringLiteral("Send"));

    // Compared with an empty list instead of by size, so a failing run prints the failure text.
    EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList());
    ASSERT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1);
    const QStringList expectedStatus{
        QStringLiteral("Connecting to Server..."),      QStringLiteral("Initializing Communications..."),
        QStringLiteral("Sending Sender Information..."), QStringLiteral("Sending Recipient Information..."),
        QStringLiteral("Sending Message..."),           QStringLiteral("Sending Attachment, informe.pdf..."),
        QStringLiteral("Closing Connection...")};
    EXPECT_EQ(named(events, QStringLiteral("Status")), expectedStatus);

    // Progress rises in whole steps up to 100, and says 100 before success.
    int last = -1;
    // Positions are taken in the list of all events, not among the Progress events alone, so that
    // the order between different kinds of event can be checked.
    int lastProgressAt = -1;
    int successAt = -1;
    for (int i = 0; i < events.size(); ++i) {
        if (events.at(i).name == QStringLiteral("Progress")) {
            const int p = int(events.at(i).args.value(0).toInt());
            EXPECT_GE(p, last);
            EXPECT_LE(p, 100);
            last = p;
            lastProgressAt = i;
        } else if (events.at(i).name == QStringLiteral("SendSuccesful")) {
            successAt = i;
        }
    }
    EXPECT_EQ(last, 100);
    // Nothing may come between the last Progress and the success, so the closing status has to be
    // raised before progress says 100.
    EXPECT_EQ(lastProgressAt, successAt - 1);
    EXPECT_GT(named(events, QStringLiteral("Progress")).size(), 3);

    const QList<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), 1);
    const QJsonObject m = received.first();
    EXPECT_EQ(m.value(QStringLiteral("mail_from")).toString(), QStringLiteral("auditor@banco.com"));
    QStringList rcpt;
    for (const auto &v : m.value(QStringLiteral("rcpt_tos")).toArray())
        rcpt << v.toString();
    // The envelope names the main recipients first and the copy after them.
    EXPECT_EQ(rcpt, (QStringList{QStringLiteral("jefe@banco.com"), QStringLiteral("gerente@banco.com"),
                                 QStringLiteral("auditor@banco.com")}));
    EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), subject);
    // This is the header as the server's parser reads it, without the quotes that the composer
    // puts around each name.
    EXPECT_EQ(m.value(QStringLiteral("to")).toString(),
              QStringLiteral("Jefe <jefe@banco.com>, Gerente <gerente@banco.com>"));
    EXPECT_TRUE(m.value(QStringLiteral("cc")).toString().contains(QStringLiteral("auditor@banco.com")));
    // Line breaks are brought to LF so the comparison doesn't depend on how the server reports
    // them. The dots doubled for the transfer must be single again, and the body's end is left
    // open because more line breaks may follow.
    QString body = m.value(QStringLiteral("body")).toString();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(body.startsWith(QStringLiteral("Buenos días\n.\nSegunda línea\n.Tercera"))) << qPrintable(body);
    const QJsonArray parts = m.value(QStringLiteral("attachments")).toArray();
    ASSERT_EQ(parts.size(), 1);
    const QJsonObject part = parts.first().toObject();
    EXPECT_EQ(part.value(QStringLiteral("filename")).toString(), QStringLiteral("informe.pdf"));
    EXPECT_EQ(part.value(QStringLiteral("type")).toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(QByteArray::fromBase64(part.value(QStringLiteral("data")).toString().toLatin1()), bytes);
}

// uuencoded files survive the server's transparency rule: a 14-byte line
// has "." as its length character.
TEST_F(SmtpDialogue, UuencodedAttachmentArrivesWhole)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anexo.bin"));
    // Three full lines of 45 bytes and one of 14, whose length character is 32 + 14 = 46, a dot.
    // That line has to be sent with its dot doubled, or the server would strip the length
    // character.
    QByteArray bytes(45 * 3 + 14, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 37 + 11);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    mail->set(QStringLiteral("EncodeType"), 1);
    mail->set(QStringLiteral("Attachment"), path);
    mail->call(QStringLiteral("Send"));
    ASSERT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1);

    // Messages are counted from 1 here.
    const QByteArray raw = server.rawMessage(1);
    const qsizetype begin = raw.indexOf("begin 600 anexo.bin\r\n");
    // The backtick line stands for a length of zero and ends the data. It is searched from `begin`
    // on, so earlier text can't match.
    const qsizetype end = raw.indexOf("`\r\nend\r\n", begin);
    ASSERT_TRUE(begin >= 0 && end > begin) << raw.constData();
    QByteArray decoded;
    // Drops the "begin" line. The other lines keep their CR, and the last piece is empty because
    // the slice ends with a line break.
    const QList<QByteArray> lines = raw.mid(begin, end - begin).split('\n').mid(1);
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        // Taking off 32 and keeping six bits undoes the coding. A backtick is 96, so it gives 64
        // and then 0, just as a blank would.
        const int n = (line.at(0) - 32) & 63;
        QByteArray chunk;
        // Steps through groups of four and leaves the CR alone: a full line has 62 characters, the
        // last group starts at 57, and at 61 the condition fails.
        for (qsizetype i = 1; i + 3 < line.size(); i += 4) {
            int v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = (line.at(i + k) - 32) & 63;
            // Four six-bit values are packed back into three bytes: 6 + 2 bits, 4 + 4 bits and 2 +
            // 6 bits.
            chunk += char(v[0] << 2 | v[1] >> 4);
            chunk += char((v[1] & 15) << 4 | v[2] >> 2);
            chunk += char((v[2] & 3) << 6 | v[3]);
        }
        // The last group yields three bytes even when it was padded. For the 14-byte line five
        // groups give 15 bytes, and the length character says to drop the last one.
        decoded += chunk.left(n);
    }
    EXPECT_EQ(decoded, bytes);
}

// A request notice as the register and the consoles send it: their
// properties in their order, the employee as recipient and the current user
// as sender, copy and reply address.
TEST_F(SmtpDialogue, EmployeeNoticeTable)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    struct Case
    {
        const char *name;
        QString employeeMail;
        QString userMail;
        QString failure; // empty: the notice arrives
    };
    // The failing cases each leave one address empty. They are told apart by their texts, and an
    // empty user address is also the copy and the reply address of that notice.
    const Case cases[] = {
        {"sent", QStringLiteral("empleado@banco.com"), QStringLiteral("auditor@banco.com"), QString()},
        {"employee without address", QString(), QStringLiteral("auditor@banco.com"),
         QStringLiteral("No Recipient E-mail Address Specified\r\n")},
        {"user without address", QStringLiteral("empleado@banco.com"), QString(),
         QStringLiteral("Missing or Invalid Sender E-mail Address\r\n")},
    };
    // One server takes all the cases, so this counts the messages it should hold at the end. A
    // refused notice that was delivered anyway would make the totals differ.
    int delivered = 0;
    for (const Case &c : cases) {
        auto mail = newMail();
        QList<MailEvent> events;
        record(mail, events);
        mail->set(QStringLiteral("SMTPHostValidation"), 3);
        mail->set(QStringLiteral("EmailAddressValidation"), 1);
        mail->set(QStringLiteral("SMTPHost"), QStringLiteral("127.0.0.1"));
        mail->set(QStringLiteral("SMTPPort"), int(server.port())); // the stored port, in the program
        mail->set(QStringLiteral("From"), c.userMail);
        mail->set(QStringLiteral("FromDisplayName"), QStringLiteral("Auditor Interno"));
        mail->set(QStringLiteral("Recipient"), c.employeeMail);
        mail->set(QStringLiteral("RecipientDisplayName"), QStringLiteral("Empleado Auditado"));
        mail->set(QStringLiteral("CcRecipient"), c.userMail);
        mail->set(QStringLiteral("CcDisplayName"), QStringLiteral("Auditor Interno"));
        mail->set(QStringLiteral("ReplyToAddress"), c.userMail);
        mail->set(QStringLiteral("Subject"), QStringLiteral("Pedido de Regularización de Observación"));
        mail->set(QStringLiteral("Message"), QStringLiteral("Se solicita informar la regularización."));
        mail->set(QStringLiteral("AsHTML"), false);
        mail->set(QStringLiteral("ContentBase"), QString());
        mail->set(QStringLiteral("EncodeType"), 0);
        mail->set(QStringLiteral("UseAuthentication"), false);
        mail->call(QStringLiteral("Send"));
        // Shutdown comes before the checks, so a second success or failure event raised by it
        // would break the counts below.
        mail->call(QStringLiteral("Shutdown"));

        if (c.failure.isEmpty()) {
            ++delivered;
            EXPECT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1) << c.name;
            EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList()) << c.name;
        } else {
            EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList{c.failure}) << c.name;
            // No status means that the address was refused before "Connecting to Server...", the
            // first text of a send that gets under way.
            EXPECT_EQ(named(events, QStringLiteral("Status")), QStringList()) << c.name;
        }
    }
    const QList<QJsonObject> received = server.messages();
    ASSERT_EQ(received.size(), delivered);
    QStringList rcpt;
    for (const auto &v : received.first().value(QStringLiteral("rcpt_tos")).toArray())
        rcpt << v.toString();
    // The user's address is in the envelope because it was given as the copy; being the sender
    // alone wouldn't put it there.
    EXPECT_EQ(rcpt, (QStringList{QStringLiteral("empleado@banco.com"), QStringLiteral("auditor@banco.com")}));
    EXPECT_EQ(received.first().value(QStringLiteral("subject")).toString(),
              QStringLiteral("Pedido de Regularización de Observación"));
}

TEST_F(SmtpDialogue, AuthLoginWithAServerThatRequiresIt)
{
    // With a user name and a password the server accepts mail after a matching login.
    SmtpTestServer server(QStringLiteral("auditor"), QStringLiteral("clave-secreta"));
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    mail->set(QStringLiteral("UseAuthentication"), true);
    mail->set(QStringLiteral("Username"), QStringLiteral("auditor"));
    mail->set(QStringLiteral("Password"), QStringLiteral("clave-secreta"));
    mail->call(QStringLiteral("Send"));

    EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList());
    EXPECT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1);
    const QStringList status = named(events, QStringLiteral("Status"));
    // Skips the connection status at index 0. The login comes between the greeting exchange and
    // the sender information.
    EXPECT_EQ(status.mid(1, 3), (QStringList{QStringLiteral("Initializing Communications..."),
                                             QStringLiteral("Sending Login Authentication..."),
                                             QStringLiteral("Host Login OK!")}));
    ASSERT_EQ(server.messages().size(), 1);
    // The account as the server saw it, which shows that the message came through a logged-in
    // session and not just that the client reported a login.
    EXPECT_EQ(server.messages().first().value(QStringLiteral("login")).toString(), QStringLiteral("auditor"));
}

TEST_F(SmtpDialogue, RejectedLoginReportsTheServersText)
{
    SmtpTestServer server(QStringLiteral("auditor"), QStringLiteral("clave-secreta"));
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    mail->set(QStringLiteral("UseAuthentication"), true);
    mail->set(QStringLiteral("Username"), QStringLiteral("auditor"));
    mail->set(QStringLiteral("Password"), QStringLiteral("equivocada"));
    QElapsedTimer timer;
    timer.start();
    mail->call(QStringLiteral("Send"));

    EXPECT_LT(timer.elapsed(), 30000); // not the 60 s timeout
    // The failure text is what follows the three-digit reply code, with its line break kept.
    EXPECT_EQ(named(events, QStringLiteral("SendFailed")),
              QStringList{QStringLiteral("5.7.8 Authentication credentials invalid\r\n")});
    EXPECT_EQ(named(events, QStringLiteral("SendSuccesful")), QStringList());
    // After a refusal the dialogue is still closed in order, and this status announces it.
    EXPECT_TRUE(named(events, QStringLiteral("Status")).contains(QStringLiteral("Error Occurred, Closing Connection...")));
    EXPECT_TRUE(server.messages().isEmpty());
    // The failed login is told through the event alone and leaves no error pending on the object.
    EXPECT_TRUE(mail->pendingErrors().isEmpty());
}

TEST_F(SmtpDialogue, RefusedConnectionFailsAtOnceWithTheSocketsText)
{
    quint16 port = 0;
    {
        // Listening on port 0 lets the system choose a free port. The server is gone at the end of
        // the block, so nothing listens there when the mail object connects.
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    QList<MailEvent> events;
    auto mail = mailTo(port, events);
    QElapsedTimer timer;
    timer.start();
    mail->call(QStringLiteral("Send"));

    EXPECT_LT(timer.elapsed(), 30000); // not the 60 s timeout
    EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList{QStringLiteral("Connection refused\r\n")});
    // The connection status stands alone: with no connection made there is none to close, so no
    // closing status follows.
    EXPECT_EQ(named(events, QStringLiteral("Status")), QStringList{QStringLiteral("Connecting to Server...")});
}

TEST_F(SmtpDialogue, ServerThatNeverGreetsTimesOutWithoutRetry)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    // Takes each connection and sends nothing. The slot runs in this same thread while Send is
    // waiting, which is how `connections` can be right as soon as Send returns.
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection()) {
            ++connections;
            s->setParent(&silent);
        }
    });
    QList<MailEvent> events;
    auto mail = mailTo(silent.serverPort(), events);
    // Replaces the 60 seconds from `mailTo`, since this test really waits for the timeout to pass.
    mail->set(QStringLiteral("ConnectTimeout"), 1);
    QElapsedTimer timer;
    timer.start();
    mail->call(QStringLiteral("Send"));

    // A little under the full second, to leave room for timer rounding. It shows that the client
    // did wait and didn't fail for another reason.
    EXPECT_GE(timer.elapsed(), 950);
    EXPECT_LT(timer.elapsed(), 30000); // the greeting wait, then QUIT's bounded wait
    EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList{kTimeout});
    EXPECT_EQ(connections, 1);
}

TEST_F(SmtpDialogue, RepliesSplitOverPacketsOrJoinedInOne)
{
    // The first list is the greeting, sent piece by piece, and the callback returns the pieces
    // that answer one received line. Here even the reply code is cut in two, so the client has to
    // collect bytes until a line is whole before it reads the code.
    ScriptedServer split({"22", "0 listo\r\n"}, [](const QByteArray &line) -> QList<QByteArray> {
        // The first piece ends inside the second line of the reply. The dash after 250 says that
        // more lines follow; the one with a blank ends the reply, so MAIL has to wait for the
        // third piece.
        if (line.startsWith("HELO"))
            return {"250-hola\r\n250-", "8BITMIME\r\n", "250 HELP\r\n"};
        if (line.startsWith("MAIL") || line.startsWith("RCPT"))
            return {"25", "0 ok\r\n"};
        if (line == "DATA")
            return {"354 ", "adelante\r\n"};
        if (line == ".")
            return {"250 encolado\r\n"};
        if (line == "QUIT")
            return {"221 chau\r\n"};
        // No answer to the lines of the message itself: after DATA the server stays silent until
        // the lone dot.
        return {};
    });
    QList<MailEvent> events;
    auto mail = mailTo(split.port(), events);
    mail->call(QStringLiteral("Send"));
    EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList());
    EXPECT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1);
    EXPECT_TRUE(split.received().contains(QByteArray("Texto del pedido.")));

    // A greeting followed at once by a refusal in the same packet.
    ScriptedServer joined({"220 listo\r\n421 4.3.2 Servicio no disponible\r\n"},
                          [](const QByteArray &line) -> QList<QByteArray> {
                              if (line == "QUIT")
                                  return {"221 chau\r\n"};
                              return {};
                          });
    QList<MailEvent> events2;
    auto mail2 = mailTo(joined.port(), events2);
    mail2->call(QStringLiteral("Send"));
    // The 220 alone would let the dialogue go on. The refusal that came in the same packet has to
    // be noticed, and its text is the one reported.
    EXPECT_EQ(named(events2, QStringLiteral("SendFailed")),
              QStringList{QStringLiteral("4.3.2 Servicio no disponible\r\n")});
}

// The script answers the login lines by exact match with the base64 forms, so a wrongly coded user
// name or password would get no reply and the send would fail.
TEST_F(SmtpDialogue, OldStyleAuthAnnouncementAddsTheAuthParameter)
{
    ScriptedServer server({"220 listo\r\n"}, [](const QByteArray &line) -> QList<QByteArray> {
        // Login is announced in both spellings, with an equals sign and with a blank. The equals
        // sign is the older one, and it is what the test expects to bring the extra parameter on
        // MAIL FROM.
        if (line.startsWith("EHLO"))
            return {"250-hola\r\n250-AUTH=LOGIN\r\n250 AUTH LOGIN\r\n"};
        if (line == "AUTH LOGIN")
            return {"334 VXNlcm5hbWU6\r\n"};
        if (line == "dXN1YXJpbw==")
            return {"334 UGFzc3dvcmQ6\r\n"};
        if (line == "Y2xhdmU=")
            return {"235 2.7.0 ok\r\n"};
        if (line.startsWith("MAIL") || line.startsWith("RCPT") || line == "." || line == "QUIT")
            return {line == "QUIT" ? "221 chau\r\n" : "250 ok\r\n"};
        if (line == "DATA")
            return {"354 adelante\r\n"};
        return {};
    });
    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    mail->set(QStringLiteral("UseAuthentication"), true);
    mail->set(QStringLiteral("Username"), QStringLiteral("usuario"));
    mail->set(QStringLiteral("Password"), QStringLiteral("clave"));
    mail->call(QStringLiteral("Send"));
    EXPECT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1);
    // The parameter repeats the sender's address without angle brackets.
    EXPECT_TRUE(server.received().contains(
        QByteArray("MAIL FROM: <auditor@banco.com> AUTH=auditor@banco.com")));
}

// A login was asked for, but the dialogue reports it as unsupported and delivers without it. No
// user name or password is set here, and a script without an answer to AUTH would leave a login
// attempt waiting.
TEST_F(SmtpDialogue, LoginNotOfferedGoesOnWithoutAuth)
{
    ScriptedServer server({"220 listo\r\n"}, [](const QByteArray &line) -> QList<QByteArray> {
        if (line.startsWith("EHLO"))
            return {"250-hola\r\n250 AUTH PLAIN LOGIN\r\n"};
        if (line == "DATA")
            return {"354 adelante\r\n"};
        if (line == "QUIT")
            return {"221 chau\r\n"};
        if (line.startsWith("MAIL") || line.startsWith("RCPT") || line == ".")
            return {"250 ok\r\n"};
        return {};
    });
    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    mail->set(QStringLiteral("UseAuthentication"), true);
    mail->call(QStringLiteral("Send"));
    EXPECT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1);
    // Index 2 comes after the connecting and initializing texts. `value` gives an empty string
    // when the list is shorter, so a missing status fails the comparison instead of reading past
    // the end.
    EXPECT_EQ(named(events, QStringLiteral("Status")).value(2),
              QStringLiteral("Login Not Supported by Host, Continuing..."));
    for (const QByteArray &line : server.received())
        EXPECT_FALSE(line.startsWith("AUTH")) << line.constData();
}

// The greeting arrives and then nothing more, so the timeout strikes while a command waits for its
// reply, not while the client waits for the greeting.
TEST_F(SmtpDialogue, UnansweredCommandTimesOutAndClosesWithQuit)
{
    ScriptedServer mute({"220 listo\r\n"}, [](const QByteArray &) -> QList<QByteArray> { return {}; });
    QList<MailEvent> events;
    auto mail = mailTo(mute.port(), events);
    mail->set(QStringLiteral("ConnectTimeout"), 1);
    QElapsedTimer timer;
    timer.start();
    mail->call(QStringLiteral("Send"));
    EXPECT_LT(timer.elapsed(), 30000); // bounded
    EXPECT_EQ(named(events, QStringLiteral("SendFailed")), QStringList{kTimeout});
    EXPECT_EQ(named(events, QStringLiteral("Status")).last(), QStringLiteral("Error Occurred, Closing Connection..."));
    // The exact list shows that nothing else was tried after the timeout. Without authentication
    // the client opens with HELO, and the name it gives is the domain of the sender's address.
    EXPECT_EQ(mute.received(), (QList<QByteArray>{"HELO banco.com", "QUIT"}));
}

// Whatever the address validation, nothing that could end the envelope's
// path early reaches the server: the send fails before it connects.
TEST_F(SmtpDialogue, AddressesThatWouldBreakTheEnvelopeAreRefused)
{
    // The script would accept whatever it is sent, so a refusal can't come from the server.
    ScriptedServer server({"220 listo\r\n"}, [](const QByteArray &line) -> QList<QByteArray> {
        return {line == "QUIT" ? "221 chau\r\n" : "250 ok\r\n"};
    });
    // The addresses contain a blank, an angle bracket or a letter outside ASCII, or are far too
    // long. Two of them hide behind a valid first recipient, so the whole list has to be checked
    // and not just its beginning.
    const struct
    {
        const char *property;
        const char *address;
    } cases[] = {
        {"Recipient", "x> NOTIFY=NEVER@banco.com"},
        {"Recipient", "jefe@banco.com;otro <x@banco.com"},
        {"CcRecipient", "a b@banco.com"},
        {"BccRecipient", "x@banco.com>"},
        {"From", "auditor@banco.com> SIZE=1"},
        {"CcRecipient", "núñez@banco.com"},
        {"Recipient", "jefe@banco.com;xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                      "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx@banco.com"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        QList<MailEvent> events;
        auto mail = mailTo(server.port(), events);
        // Turns off the validation that `mailTo` asks for, so the refusal has to come from the
        // envelope's own check.
        mail->set(QStringLiteral("EmailAddressValidation"), 0);
        mail->set(QString::fromLatin1(c.property), QString::fromLatin1(c.address));
        mail->call(QStringLiteral("Send"));
        const QStringList failed = named(events, QStringLiteral("SendFailed"));
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed.first().contains(QStringLiteral("Invalid E-mail Address for the SMTP envelope"))) << qPrintable(failed.first());
        EXPECT_TRUE(named(events, QStringLiteral("SendSuccesful")).isEmpty());
    }
    // Counted after the loop, so it covers all the cases: none of them got as far as opening a
    // connection.
    EXPECT_EQ(server.connections(), 0);
}

// A server that hangs up in the middle of the message is told as such, not
// as a timeout; a server's garbage reaches the failure text short and
// printable.
TEST_F(SmtpDialogue, ClosedConnectionsAndGarbageRepliesAreToldPlainly)
{
    // Builds a script that behaves normally up to DATA and then sends `data` when the Subject
    // header arrives, in the middle of the message and before the client expects a reply. `data`
    // is captured by value because the returned callback outlives this call.
    const auto dialogue = [](QList<QByteArray> data) {
        return [data](const QByteArray &line) -> QList<QByteArray> {
            if (line.startsWith("HELO") || line.startsWith("MAIL") || line.startsWith("RCPT"))
                return {"250 ok\r\n"};
            if (line == "DATA")
                return {"354 adelante\r\n"};
            if (line == "QUIT")
                return {"221 chau\r\n"};
            if (line.startsWith("Subject:"))
                return data;
            return {};
        };
    };
    {
        // The kClose entry makes the server hang up instead of sending bytes.
        ScriptedServer hangsUp({"220 listo\r\n"}, dialogue({ScriptedServer::kClose}));
        QList<MailEvent> events;
        auto mail = mailTo(hangsUp.port(), events);
        // A long body leaves plenty still to be sent after the Subject header, where the server
        // hangs up.
        mail->set(QStringLiteral("Message"), QString(200000, QLatin1Char('x')));
        QElapsedTimer timer;
        timer.start();
        mail->call(QStringLiteral("Send"));
        EXPECT_LT(timer.elapsed(), 30000); // not the 60 s timeout
        EXPECT_EQ(named(events, QStringLiteral("SendFailed")),
                  QStringList{QStringLiteral("The SMTP Host closed the connection\r\n")});
    }
    {
        QByteArray garbage("554 ");
        // Runs through the byte values, control characters and zero included. LF and CR (10 and
        // 13) are replaced by "z" so that the garbage stays one single reply line.
        for (int i = 0; i < 3000; ++i)
            garbage += char(i % 256 == 10 || i % 256 == 13 ? 'z' : i % 256);
        ScriptedServer noisy({"220 listo\r\n"}, dialogue({garbage + "\r\n"}));
        QList<MailEvent> events;
        auto mail = mailTo(noisy.port(), events);
        mail->call(QStringLiteral("Send"));
        const QStringList failed = named(events, QStringLiteral("SendFailed"));
        ASSERT_EQ(failed.size(), 1);
        QString text = failed.first();
        ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        // The closing CRLF belongs to each failure text. It has to go before the loop below, which
        // would count its two characters as control characters.
        text.chop(2);
        // 3000 bytes came in, so the text must have been shortened.
        EXPECT_LE(text.size(), 130) << qPrintable(text);
        for (QChar c : text)
            EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7F) << int(c.unicode());
    }
}

// Headers stay within SMTP's line limit and read back as written: a long
// subject is folded, awkward attachment names go as RFC 2231 parameters.
TEST_F(SmtpDialogue, LongSubjectsAndAwkwardFileNamesArriveIntact)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QTemporaryDir dir;
    QString words;
    for (int i = 0; words.size() < 2000; ++i)
        words += QStringLiteral("palabra%1 ").arg(i);
    // Without the blank left by the last word the subject ends in visible text, which an exact
    // comparison needs: a blank at the end of a header may not survive the trip.
    words = words.trimmed();
    // The subjects are long with blanks to fold at, long with none, long with accented letters,
    // and short. The file names hold characters that mean something in header syntax (a quote, a
    // percent sign, apostrophes, the marks of an encoded word) or are long and accented, with a
    // plain name for comparison.
    const struct
    {
        QString subject;
        QString fileName;
    } cases[] = {
        {words, QStringLiteral("a\"b.pdf")},
        {QString(1500, QLatin1Char('x')), QStringLiteral("100% 'cierto' (=?x?=).pdf")},
        {QStringLiteral("Observación ") + words, QStringLiteral("Observación Nº 7 de la auditoría integral de la sucursal Río Cuarto del año 2009.pdf")},
        {QStringLiteral("Corto"), QStringLiteral("informe.pdf")},
    };
    // The cut at 1200 falls one letter into a word, so the name doesn't end in a blank: ten words
    // take 90 characters, ninety take 900, nineteen take 209, and a single "p" is left.
    const QString longName = words.left(1200);
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        const QString path = dir.filePath(c.fileName);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("contenido");
        }
        QList<MailEvent> events;
        auto mail = mailTo(server.port(), events);
        mail->set(QStringLiteral("Subject"), c.subject);
        mail->set(QStringLiteral("FromDisplayName"), longName);
        mail->set(QStringLiteral("Attachment"), path);
        mail->call(QStringLiteral("Send"));
        ASSERT_EQ(named(events, QStringLiteral("SendSuccesful")).size(), 1) << qPrintable(named(events, QStringLiteral("SendFailed")).join(QLatin1Char('|')));
        // The server keeps the messages of earlier cases, so this is both the number it should
        // hold and the index of the newest one for `rawMessage`.
        ++sent;
        const QList<QJsonObject> received = server.messages();
        ASSERT_EQ(received.size(), sent);
        const QJsonObject m = received.last();
        EXPECT_EQ(m.value(QStringLiteral("subject")).toString(), c.subject);
        // The address follows the name in this header, so the start is compared. The raw message
        // is added to the output because a broken fold shows there.
        EXPECT_TRUE(m.value(QStringLiteral("from")).toString().startsWith(longName)) << m.value(QStringLiteral("from")).toString().left(100).toStdString() << "\n" << server.rawMessage(sent).left(400).constData();
        const QJsonArray parts = m.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts.first().toObject().value(QStringLiteral("filename")).toString(), c.fileName);
        // Looks at the lines as they were transferred, since the parsed values above would hide
        // one that is too long. Each line still includes its CR.
        for (const QByteArray &line : server.rawMessage(sent).split('\n'))
            EXPECT_LE(line.size(), 1000) << line.left(80).constData();
    }
}

// The second send starts inside an event handler of the first, so both run in one thread and the
// second can't wait for the first to end: it has to fail.
TEST_F(SmtpDialogue, SecondSendWhileOneRunsFailsAtOnce)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QList<MailEvent> firstEvents, secondEvents;
    auto first = mailTo(server.port(), firstEvents);
    auto second = mailTo(server.port(), secondEvents);
    bool tried = false;
    // Added beside the recorder, which goes on filling `firstEvents`. `tried` limits the nested
    // send to one attempt and proves afterwards that it took place.
    first->connectEvents([&](const QString &name, qv::VariantList &args) {
        if (!tried && name == QStringLiteral("Status") && args.value(0).toText() == QStringLiteral("Sending Message...")) {
            tried = true;
            second->call(QStringLiteral("Send"));
        }
    });
    first->call(QStringLiteral("Send"));
    EXPECT_TRUE(tried);
    // The two objects are separate, so the mark that a send is running must be shared between
    // them.
    EXPECT_EQ(named(secondEvents, QStringLiteral("SendFailed")),
              QStringList{QStringLiteral("Another message is being sent\r\n")});
    // The refused attempt doesn't disturb the dialogue that it interrupted.
    EXPECT_EQ(named(firstEvents, QStringLiteral("SendSuccesful")).size(), 1);

    // Once the first has returned, the second may send.
    secondEvents.clear();
    // The same object is used again, so the earlier refusal must leave nothing behind that blocks
    // it.
    second->call(QStringLiteral("Send"));
    EXPECT_EQ(named(secondEvents, QStringLiteral("SendSuccesful")).size(), 1);
    EXPECT_EQ(server.messages().size(), 2);
}

TEST_F(SmtpDialogue, AttachmentGoneBeforeSendEndsWithItsName)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anexo.xlsx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    QList<MailEvent> events;
    auto mail = mailTo(server.port(), events);
    mail->set(QStringLiteral("Attachment"), path);
    // The file is removed between setting the property and sending. The path was good when it was
    // set, so the loss comes to light during Send.
    QFile::remove(path);
    mail->call(QStringLiteral("Send"));
    const QStringList failed = named(events, QStringLiteral("SendFailed"));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().startsWith(path + QStringLiteral(": "))) << qPrintable(failed.first());
    // The server must not store a message whose attachment couldn't be read, so the transfer may
    // not be ended as if it were complete.
    EXPECT_TRUE(server.messages().isEmpty());
}

} // namespace
