// CMail's properties: defaults and per-user settings, the address and host
// checks, refused control characters, and the pending-error list that Send
// reports before connecting.
#include "MailTestSupport.h"

#include "system/SettingsStore.h"

#include <QFile>
#include <QSet>

using qv::Variant;

namespace {

// Drives CMail through its named properties and compares what can be seen afterwards: the value
// read back, the list of pending errors and the text in the settings store. The pattern under test
// is that a refused value leaves the previous one in place and adds one error text, which a later
// good value for the same property removes. The validation properties decide how strictly a value
// is checked when it is set, so tests that depend on them set them first. Objects made within one
// test share the store, and what one object writes there the next one reads.
class MailSettings : public MailTest
{
};

TEST_F(MailSettings, FreshStoreIsPersistentAndWritesEveryKeyButThePassword)
{
    auto mail = newMail();
    EXPECT_TRUE(mail->get(QStringLiteral("PersistentSettings")).toBool());
    EXPECT_EQ(mail->get(QStringLiteral("SMTPPort")).toInt(), 25);
    EXPECT_EQ(mail->get(QStringLiteral("SMTPHostValidation")).toInt(), 3);
    EXPECT_EQ(mail->get(QStringLiteral("EmailAddressValidation")).toInt(), 1);
    mail->set(QStringLiteral("Username"), QStringLiteral("auditor"));
    mail->set(QStringLiteral("Password"), QStringLiteral("s3cret-word"));

    const QStringList keys = qv::sys::SettingsStore::keys(CMail::settingsSection());
    // Compared as a set: the order of the keys is free, but a missing or an additional key fails.
    // The names are the store's own, so SMTPHost appears as RemoteHost and SMTPPort as RemotePort.
    const QSet<QString> expected{
        QStringLiteral("From"),           QStringLiteral("FromDisplayName"),
        QStringLiteral("RemoteHost"),     QStringLiteral("RemotePort"),
        QStringLiteral("SMTPHostValidation"), QStringLiteral("EmailValidation"),
        QStringLiteral("ConnectTimeout"), QStringLiteral("MessageTimeout"),
        QStringLiteral("ConnectRetry"),   QStringLiteral("EncodeType"),
        QStringLiteral("Username"),       QStringLiteral("UseAuthentication")};
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), expected);
    // Nothing here set the port, the timeout or the authentication flag, so these are defaults
    // that were written out, not values passed through.
    EXPECT_EQ(stored(QStringLiteral("RemotePort")), QStringLiteral("25"));
    EXPECT_EQ(stored(QStringLiteral("MessageTimeout")), QStringLiteral("60"));
    EXPECT_EQ(stored(QStringLiteral("UseAuthentication")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Username")), QStringLiteral("auditor"));

    // Searches the raw file, so the password would be found under whatever key or section it had
    // been written.
    QFile file(qv::sys::SettingsStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cret-word"));
}

TEST_F(MailSettings, PersistenceOffWritesNothingButTheEncoding)
{
    auto mail = newMail();
    mail->set(QStringLiteral("PersistentSettings"), false);
    mail->set(QStringLiteral("From"), QStringLiteral("jefe@banco.com.ar"));
    mail->set(QStringLiteral("SMTPPort"), 2525);
    // The one property that reaches the store with persistence off; the checks below tell it apart
    // from From and the port.
    mail->set(QStringLiteral("EncodeType"), 1);
    EXPECT_EQ(stored(QStringLiteral("From")), QString());
    // The store still holds the default; 2525 would show here if the port had been written.
    EXPECT_EQ(stored(QStringLiteral("RemotePort")), QStringLiteral("25"));
    EXPECT_EQ(stored(QStringLiteral("EncodeType")), QStringLiteral("1"));

    // Nothing said "0": the next object is persistent again and reads the store.
    auto next = newMail();
    EXPECT_TRUE(next->get(QStringLiteral("PersistentSettings")).toBool());
    EXPECT_EQ(next->get(QStringLiteral("EncodeType")).toInt(), 1);
}

TEST_F(MailSettings, StoredValuesComeBackInTheNextObject)
{
    {
        // This object is gone before the next one is made, so the host, sender and timeout read
        // below have to come from the store.
        auto mail = newMail();
        // Set before the host, because the default method 3 would look the name up and the test
        // would depend on a resolver.
        mail->set(QStringLiteral("SMTPHostValidation"), 0);
        mail->set(QStringLiteral("SMTPHost"), QStringLiteral("mail.banco.com.ar"));
        mail->set(QStringLiteral("From"), QStringLiteral("jefe@banco.com.ar"));
        mail->set(QStringLiteral("ConnectTimeout"), 30);
        mail->set(QStringLiteral("ConnectTimeout"), 500); // out of range: dropped
        mail->set(QStringLiteral("UseAuthentication"), true);
    }
    auto next = newMail();
    EXPECT_EQ(next->get(QStringLiteral("SMTPHost")).toText(), QStringLiteral("mail.banco.com.ar"));
    EXPECT_EQ(next->get(QStringLiteral("From")).toText(), QStringLiteral("jefe@banco.com.ar"));
    EXPECT_EQ(next->get(QStringLiteral("ConnectTimeout")).toInt(), 30);
    EXPECT_TRUE(next->get(QStringLiteral("UseAuthentication")).toBool());
    // True is stored as "-1" and false as "0"; code that reads the store directly must not test
    // for "1".
    EXPECT_EQ(stored(QStringLiteral("UseAuthentication")), QStringLiteral("-1"));
}

TEST_F(MailSettings, AddressSyntaxTable)
{
    struct Case
    {
        const char *address;
        bool valid;
    };
    // The refused rows cover an empty part before the at sign, two at signs, a domain without a
    // dot, one that ends in digits, and no text at all.
    const Case cases[] = {
        {"auditor@banco.com", true},
        {"auditor@banco.es", true},
        {"auditor@banco.info", false}, // neither INFO nor BIZ is in the list
        {"auditor@banco.biz", false},
        {"auditor@banco.c", true},     // "C" occurs inside "COM"
        {"@x", false},
        {"@banco.com", false},
        {"a@b@banco.com", false},
        {"auditor@bancocom", false},
        {"auditor@10.1.2.3", false},
        {"  auditor@banco.com  ", true},
        {"", false},
    };
    auto mail = newMail();
    for (const Case &c : cases) {
        const QString address = QString::fromUtf8(c.address);
        // Each address goes through both the call and the From setter, which have to agree on it.
        EXPECT_EQ(mail->call(QStringLiteral("IsValidEmailAddress"), {address}).toBool(), c.valid)
            << c.address;
        // A known good value first: it clears the error of the row before and makes a refusal
        // visible, since the setter then has to leave this text in place.
        mail->set(QStringLiteral("From"), QStringLiteral("previous@banco.com"));
        mail->set(QStringLiteral("From"), address);
        // An accepted address is kept as given, blanks included: the row with two blanks on each
        // side reads back with them, although the check lets it pass.
        EXPECT_EQ(mail->get(QStringLiteral("From")).toText(),
                  c.valid ? address : QStringLiteral("previous@banco.com"))
            << c.address;
        EXPECT_EQ(mail->pendingErrors().contains(QStringLiteral("Missing or Invalid Sender E-mail Address")),
                  !c.valid)
            << c.address;
    }
}

TEST_F(MailSettings, RecipientListsAreNormalisedAndEveryElementChecked)
{
    auto mail = newMail();
    // A comma is taken as a separator and comes back as a semicolon and a blank.
    mail->set(QStringLiteral("Recipient"), QStringLiteral("uno@banco.com, dos@banco.es"));
    EXPECT_EQ(mail->get(QStringLiteral("Recipient")).toText(), QStringLiteral("uno@banco.com; dos@banco.es"));
    EXPECT_TRUE(mail->pendingErrors().isEmpty());

    // The closing semicolon leaves an empty last element, and one bad element refuses the whole
    // list, so the two earlier addresses stay.
    mail->set(QStringLiteral("Recipient"), QStringLiteral("tres@banco.com;"));
    EXPECT_EQ(mail->get(QStringLiteral("Recipient")).toText(), QStringLiteral("uno@banco.com; dos@banco.es"));
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Missing or Invalid Recipient E-mail Address")});

    mail->set(QStringLiteral("CcRecipient"), QStringLiteral("x@banco.info"));
    // An empty Cc list is valid and removes the error raised by the line above. The Recipient
    // error survives, as each property clears only its own text.
    mail->set(QStringLiteral("CcRecipient"), QString());
    mail->set(QStringLiteral("RecipientDisplayName"), QStringLiteral("Uno, Dos"));
    EXPECT_EQ(mail->get(QStringLiteral("RecipientDisplayName")).toText(), QStringLiteral("Uno; Dos"));
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Missing or Invalid Recipient E-mail Address")});
}

TEST_F(MailSettings, PortErrorIsPendingOnceUntilAValidPort)
{
    auto mail = newMail();
    mail->set(QStringLiteral("SMTPPort"), 0);
    // A second refusal of the same kind must not add the text again, or Send would report it
    // twice.
    mail->set(QStringLiteral("SMTPPort"), 0);
    // Too large for 16 bits: cut to a quint16 it would pass as 4464, so the range has to be
    // checked on the full number.
    mail->set(QStringLiteral("SMTPPort"), 70000);
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Invalid Remote Port")});
    EXPECT_EQ(mail->get(QStringLiteral("SMTPPort")).toInt(), 25);
    // The value equals the one already in place, yet setting it still has to clear the error; a
    // shortcut for unchanged values would leave Send blocked.
    mail->set(QStringLiteral("SMTPPort"), 25);
    EXPECT_TRUE(mail->pendingErrors().isEmpty());
}

// Texts that would end a command or a header line early are refused, and
// the previous value stays.
TEST_F(MailSettings, ControlCharactersAreRefused)
{
    struct Case
    {
        const char *property;
        const char *error;
    };
    const Case cases[] = {
        {"Subject", "Invalid characters in Subject"},
        {"FromDisplayName", "Invalid characters in FromDisplayName"},
        {"RecipientDisplayName", "Invalid characters in RecipientDisplayName"},
        {"CcDisplayName", "Invalid characters in CcDisplayName"},
        {"ReplyToAddress", "Invalid characters in ReplyToAddress"},
        {"ContentBase", "Invalid characters in ContentBase"},
        {"From", "Missing or Invalid Sender E-mail Address"},
        {"Recipient", "Missing or Invalid Recipient E-mail Address"},
        {"CcRecipient", "Invalid Cc: Recipient E-mail Address"},
        {"BccRecipient", "Invalid Bcc: Recipient E-mail Address"},
    };
    auto mail = newMail();
    mail->set(QStringLiteral("EmailAddressValidation"), 0); // no syntax check: only the characters
    for (const Case &c : cases) {
        const QString property = QString::fromUtf8(c.property);
        mail->set(property, QStringLiteral("ok@banco.com"));
        const Variant before = mail->get(property);
        // Written into a command between angle brackets, this text would close the bracket, end
        // the line and begin a second RCPT TO with another address.
        mail->set(property, QStringLiteral("x@banco.com>\r\nRCPT TO: <otro@fuera.com"));
        EXPECT_EQ(mail->get(property), before) << c.property;
        EXPECT_EQ(mail->pendingErrors(), QStringList{QString::fromUtf8(c.error)}) << c.property;
        // Clears the error, so that the next row can compare the whole list with its single text.
        mail->set(property, QStringLiteral("ok@banco.com"));
        EXPECT_TRUE(mail->pendingErrors().isEmpty()) << c.property;
    }
    // This text holds no CR or LF: a control character is refused even when it could not end a
    // line.
    mail->set(QStringLiteral("Subject"), QStringLiteral("Tab\tand bell\a"));
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Invalid characters in Subject")});
}

TEST_F(MailSettings, ContentBaseAndReplyToForms)
{
    auto mail = newMail();
    mail->set(QStringLiteral("ContentBase"), QStringLiteral("  C:\\web\\informes  "));
    EXPECT_EQ(mail->get(QStringLiteral("ContentBase")).toText(), QStringLiteral("http://C:/web/informes/"));
    mail->set(QStringLiteral("ContentBase"), QStringLiteral("HTTP://intranet/a"));
    EXPECT_EQ(mail->get(QStringLiteral("ContentBase")).toText(), QStringLiteral("HTTP://intranet/a/"));
    mail->set(QStringLiteral("ContentBase"), QStringLiteral("   "));
    EXPECT_EQ(mail->get(QStringLiteral("ContentBase")).toText(), QString());
    // The angle brackets are there even around an empty address, so a test for "no reply address"
    // has to compare with "<>".
    mail->set(QStringLiteral("ReplyToAddress"), QString());
    EXPECT_EQ(mail->get(QStringLiteral("ReplyToAddress")).toText(), QStringLiteral("<>"));
}

TEST_F(MailSettings, LoginIsSharedByEveryObject)
{
    auto a = newMail();
    auto b = newMail();
    // One object sets the password and the other the user name; reading them crosswise shows that
    // sharing works in both directions.
    a->set(QStringLiteral("Password"), QStringLiteral("clave"));
    b->set(QStringLiteral("Username"), QStringLiteral("usuario"));
    EXPECT_EQ(b->get(QStringLiteral("Password")).toText(), QStringLiteral("clave"));
    EXPECT_EQ(a->get(QStringLiteral("Username")).toText(), QStringLiteral("usuario"));
}

TEST_F(MailSettings, HostChecks)
{
    auto mail = newMail();
    mail->set(QStringLiteral("SMTPHostValidation"), 1);
    // Method 1 refuses an empty host, while method 3 further down takes it for this computer.
    mail->set(QStringLiteral("SMTPHost"), QString());
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Invalid Host Name")});
    // Good syntax, but a name that no resolver knows.
    mail->set(QStringLiteral("SMTPHost"), QStringLiteral("smtp.quovant-pruebas.invalid.ar"));
    EXPECT_TRUE(mail->pendingErrors().isEmpty());

    // Method 3 looks the name up, and keeps it trimmed.
    mail->set(QStringLiteral("SMTPHostValidation"), 3);
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Invalid Host Name")})
        << "the re-check looks the host in place up";
    mail->set(QStringLiteral("SMTPHost"), QStringLiteral("  localhost "));
    EXPECT_EQ(mail->get(QStringLiteral("SMTPHost")).toText(), QStringLiteral("localhost"));
    EXPECT_TRUE(mail->pendingErrors().isEmpty());
    // The store gets the trimmed name too, so the next object does not start with the blanks.
    EXPECT_EQ(stored(QStringLiteral("RemoteHost")), QStringLiteral("localhost"));

    // An unknown method is ignored, but the host is checked again.
    mail->set(QStringLiteral("SMTPHostValidation"), 7);
    EXPECT_EQ(mail->get(QStringLiteral("SMTPHostValidation")).toInt(), 3);

    // An empty host is this computer, when its name resolves.
    QString self;
    // The lookup is tried first because a machine's own name need not resolve, and then the empty
    // host would be refused.
    if (!MMail::GetIPAddress(self).isEmpty()) {
        mail->set(QStringLiteral("SMTPHost"), QString());
        EXPECT_EQ(mail->get(QStringLiteral("SMTPHost")).toText(), MMail::GetIPHost());
        EXPECT_TRUE(mail->pendingErrors().isEmpty());
    }
}

// Method 2 keeps the address of the host that answered the echo.
TEST_F(MailSettings, PingCheckKeepsTheAnsweringAddress)
{
    if (!echoAvailable())
        GTEST_SKIP() << "no ICMP socket may be opened here";
    auto mail = newMail();
    mail->set(QStringLiteral("SMTPHostValidation"), 2);
    mail->set(QStringLiteral("SMTPHost"), QStringLiteral(" localhost "));
    // Unlike method 3, which keeps the name, this one replaces it with an address, in the property
    // and in the store.
    EXPECT_EQ(mail->get(QStringLiteral("SMTPHost")).toText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(stored(QStringLiteral("RemoteHost")), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(mail->pendingErrors().isEmpty());

    const QString silent = unansweredAddress();
    // A plain return, as the checks above have already run; a skip here would mark the whole test
    // as skipped.
    if (silent.isEmpty())
        return;
    mail->set(QStringLiteral("SMTPHost"), silent);
    EXPECT_EQ(mail->pendingErrors(), QStringList{QStringLiteral("Invalid Host Name")});
    // The silent host is refused and the address that answered earlier stays.
    EXPECT_EQ(mail->get(QStringLiteral("SMTPHost")).toText(), QStringLiteral("127.0.0.1"));
}

TEST_F(MailSettings, AttachmentMustNameExistingNormalFiles)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("informe.pdf"));
    const QString b = dir.filePath(QStringLiteral("anexo.txt"));
    // A leading dot makes a file hidden on Unix; it exists, yet it is refused like a missing one.
    const QString hidden = dir.filePath(QStringLiteral(".oculto"));
    for (const QString &p : {a, b, hidden}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    auto mail = newMail();
    // The comma becomes a semicolon without a blank, unlike in the recipient lists, so nothing is
    // added to a path.
    mail->set(QStringLiteral("Attachment"), a + QLatin1Char(',') + b);
    EXPECT_EQ(mail->get(QStringLiteral("Attachment")).toText(), a + QLatin1Char(';') + b);
    EXPECT_TRUE(mail->pendingErrors().isEmpty());

    const QString error = QStringLiteral("The file you tried to attach does not exist");
    // A missing file, a hidden one, a directory, and an existing path followed by a line break and
    // a header. All four give the same text, which stays in the list once.
    for (const QString &bad : {dir.filePath(QStringLiteral("falta.pdf")), hidden, dir.path(),
                               a + QStringLiteral("\r\nX-Injected: 1")}) {
        mail->set(QStringLiteral("Attachment"), bad);
        EXPECT_EQ(mail->pendingErrors(), QStringList{error}) << qPrintable(bad);
        EXPECT_EQ(mail->get(QStringLiteral("Attachment")).toText(), a + QLatin1Char(';') + b);
    }
    // Sending without an attachment is allowed, so the empty value is accepted and clears the
    // error.
    mail->set(QStringLiteral("Attachment"), QString());
    EXPECT_TRUE(mail->pendingErrors().isEmpty());
}

// Send reports every pending text and the checks made before connecting,
// and the failure report leaves the list empty.
TEST_F(MailSettings, SendReportsPendingTextsWithoutConnecting)
{
    struct Case
    {
        const char *name;
        std::function<void(CMail &)> setUp;
        QString explanation;
    };
    QStringList many;
    // The addresses run from r0 to r100 and are split 60, 40 and 1 over the three lists below. No
    // list alone reaches 101, so the limit can only be met by their sum.
    for (int i = 0; i < 101; ++i)
        many << QStringLiteral("r%1@banco.com").arg(i);
    const Case cases[] = {
        {"refused values",
         [](CMail &m) {
             m.set(QStringLiteral("SMTPPort"), 0);
             m.set(QStringLiteral("From"), QStringLiteral("sin-arroba"));
             // A good recipient keeps the "no recipient" text out of the report, which lists the
             // two refusals in the order they were made, each ended by CR LF.
             m.set(QStringLiteral("Recipient"), QStringLiteral("a@banco.com"));
         },
         QStringLiteral("Invalid Remote Port\r\nMissing or Invalid Sender E-mail Address\r\n")},
        {"no recipient", [](CMail &) {}, QStringLiteral("No Recipient E-mail Address Specified\r\n")},
        {"html by uuencode",
         [](CMail &m) {
             m.set(QStringLiteral("Recipient"), QStringLiteral("a@banco.com"));
             // This value is stored and read by the object of the next row. AsHTML is not among
             // the stored keys, so that row does not fail for the encoding.
             m.set(QStringLiteral("EncodeType"), 1);
             m.set(QStringLiteral("AsHTML"), true);
         },
         QStringLiteral("Sending HTML requires MIME encoding\r\n")},
        {"101 recipients",
         [&many](CMail &m) {
             m.set(QStringLiteral("Recipient"), many.mid(0, 60).join(QLatin1Char(';')));
             m.set(QStringLiteral("CcRecipient"), many.mid(60, 40).join(QLatin1Char(';')));
             m.set(QStringLiteral("BccRecipient"), many.mid(100).join(QLatin1Char(';')));
         },
         QStringLiteral("Too many recipients\r\n")},
    };
    for (const Case &c : cases) {
        auto mail = newMail();
        QList<MailEvent> events;
        record(mail, events);
        c.setUp(*mail);
        mail->call(QStringLiteral("Send"));
        // Exactly one event means the send ended with its failure report and raised nothing before
        // it. The assertion also stops the test before first() is called on an empty list.
        ASSERT_EQ(events.size(), 1) << c.name;
        EXPECT_EQ(events.first().name, QStringLiteral("SendFailed")) << c.name;
        EXPECT_EQ(events.first().args.value(0).toText(), c.explanation) << c.name;
        EXPECT_TRUE(mail->pendingErrors().isEmpty()) << c.name;
    }
}

} // namespace
