// CMail's Send: the SMTP dialogue with its waits, the failure report and
// the size estimate behind the progress figure.
#include "mail/CMail.h"

#include "automation/AutomationError.h"
#include "mail/MMail.h"
#include "mail/MailText.h"
#include "mail/MimeComposer.h"
#include "mail/SmtpConnection.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>

namespace {

const QString kTimeout = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request");
const QString kBusy = QStringLiteral("Another message is being sent");
const QString kClosed = QStringLiteral("The SMTP Host closed the connection");

// An address fit for the envelope: "<", ">", blanks and control characters
// would end the path early and let parameters of the server's through,
// whatever the address validation chosen; no path is longer than 256, and
// without the SMTPUTF8 extension a path is ASCII.
bool envelopeAddress(const QString &address)
{
    // The limit of 254 plus the two angle brackets makes the path limit of 256. An empty address
    // passes, so runSend tests for a missing recipient separately.
    if (address.size() > 254)
        return false;
    for (QChar c : address) {
        // A blank inside an address such as "a b" is refused, while blanks around it do no harm
        // because runSend trims the address before both the test and the command.
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c.isSpace() || c.unicode() < 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

constexpr int kWaitStepMs = 10;
// Limits the memory a large attachment can occupy: write holds the composer back while more than 4
// MiB is still queued.
constexpr qint64 kMaxQueuedBytes = 4 * 1024 * 1024; // written ahead of the socket

// Event handlers run inside this call, so code that pumps must test m_host and m_Aborted again
// before it goes on with the dialogue.
void pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

} // namespace

// Streams the composed message into the connection, letting events run
// between blocks and keeping the socket's queue bounded.
class ConnectionSink : public MailSink
{
public:
    // The sink borrows the CMail object, whose private members it reaches as a friend, and lives
    // only within runSend.
    ConnectionSink(CMail *mail, int timeoutSeconds) : m_mail(mail), m_timeout(timeoutSeconds) {}

    // Returns false once the send is over. The failures it detects have been reported by then, so
    // runSend tests m_Aborted before it reports anything after compose.
    bool write(const QByteArray &bytes) override
    {
        if (!alive())
            return false;
        if (m_mail->m_host->state() == SmtpConnection::Closed) {
            m_mail->ReportClosed();
            return false;
        }
        m_mail->m_host->sendBytes(bytes);
        // The deadline starts afresh for each block. It limits how long one block may wait for the
        // queue to drain, not how long the whole message may take.
        QDeadlineTimer deadline(qint64(m_timeout) * 1000);
        while (alive() && m_mail->m_host->bytesToWrite() > kMaxQueuedBytes) {
            if (!pump())
                return false;
            if (deadline.hasExpired()) {
                m_mail->ReportTimeout();
                return false;
            }
            if (alive())
                m_mail->m_host->idle(kWaitStepMs);
        }
        return alive();
    }

    void status(const QString &text) override { m_mail->status(text); }

    // Lets events run and turns a failure the connection has noted into the one report of this
    // send. After that m_Aborted makes alive() false, so later writes stop at their first test.
    bool pump() override
    {
        if (!alive())
            return false;
        pumpEvents();
        if (m_mail->m_host && m_mail->m_host->failurePending()) {
            m_mail->ReportFailure();
            return false;
        }
        return alive();
    }

private:
    bool alive() const { return m_mail->m_host && !m_mail->m_Aborted; }
    CMail *m_mail;
    int m_timeout;
};

// An exception thrown by a handler travels up to Send, which reports it as a failed send, except
// inside ReportFailure, which swallows it.
void CMail::status(const QString &text) { raiseEvent(QStringLiteral("Status"), {text}); }

// Claims the right to send, runs the dialogue and then destroys the connection. The outcome is
// told only through events, and standard and automation exceptions end here as SendFailed.
void CMail::Send()
{
    // Event handlers may drop the caller's reference while the send runs.
    std::shared_ptr<qv::Object> keep;
    try {
        // shared_from_this throws when no shared_ptr owns the object, for example when it is a
        // local variable. The send then runs without the extra reference.
        keep = shared_from_this();
    } catch (const std::bad_weak_ptr &) {
    }
    // A handler that calls Send again while events are pumped arrives here. It must not go through
    // ReportFailure, which would close the running connection and clear its list.
    if (!MMail::BeginSend()) {
        // The running send keeps its connection and its pending list.
        try {
            raiseEvent(QStringLiteral("SendFailed"), {kBusy + QStringLiteral("\r\n")});
        } catch (...) {
        }
        return;
    }
    // Declared only after BeginSend succeeded, so the busy return above does not end the claim of
    // the running send. The destructor also covers exceptions.
    struct Release
    {
        ~Release() { MMail::EndSend(); }
    } release;
    try {
        runSend();
    } catch (const qv::AutomationError &e) {
        // The text must enter the pending list first, because ReportFailure sends that list as the
        // explanation and then empties it.
        AddError(e.description());
        ReportFailure();
    } catch (const std::exception &e) {
        AddError(QString::fromLocal8Bit(e.what()));
        ReportFailure();
    }
    // After a failure the connection has only been closed, since runSend still held a reference to
    // it. It can be destroyed now that runSend has returned.
    m_host.reset();
}

// Waits until the flag turns true, the send fails or the time is up. The flag is a reference
// because it changes while events and idle run. The result tells only whether it was set;
// failedAfterWait finds out why not.
bool CMail::WaitFor(const bool &flag, int seconds)
{
    // Without a time limit of at least one second nothing is pumped, and the flag is returned as
    // it stands.
    if (seconds < 1)
        return flag;
    // Compared by address, to recognise a wait for the connection itself. A closed state does not
    // end that wait, as it does for a wait on a reply.
    const bool connecting = m_host && &flag == &m_host->Connected;
    QDeadlineTimer deadline(qint64(seconds) * 1000);
    for (;;) {
        pumpEvents();
        // The flag is read after pumping and before the deadline counts, so a reply that arrives
        // in the last round still succeeds.
        if (flag || m_Aborted || !m_host || m_host->failurePending() || deadline.hasExpired())
            break;
        // A reply can no longer come once the server has closed.
        if (!connecting && m_host->state() == SmtpConnection::Closed)
            break;
        m_host->idle(kWaitStepMs);
    }
    return flag;
}

// Run after a wait, this returns true when runSend must stop, and makes sure the failure has been
// reported exactly once.
bool CMail::failedAfterWait(const bool &flag)
{
    // An aborted send has already raised SendFailed, so nothing more is reported.
    if (m_Aborted || !m_host)
        return true;
    // Tested before the flag: a noted failure ends the send even if the awaited flag was set too.
    if (m_host->failurePending()) {
        ReportFailure();
        return true;
    }
    if (!flag) {
        if (m_host->state() == SmtpConnection::Closed)
            ReportClosed();
        else
            ReportTimeout();
        return true;
    }
    return false;
}

void CMail::ReportClosed()
{
    AddError(kClosed);
    ReportFailure();
}

void CMail::ReportTimeout()
{
    AddError(kTimeout);
    ReportFailure();
}

// The common end of failed sends. It raises SendFailed with the pending errors, one per line, says
// QUIT if the connection is open, closes it and marks the send aborted. It also works before a
// connection was made.
void CMail::ReportFailure()
{
    try {
        if (m_host) {
            for (const QString &e : m_host->takeErrors())
                AddError(e);
        }
        QString explanation;
        for (const QString &e : std::as_const(m_PendingErrors))
            explanation += e + QStringLiteral("\r\n");
        // Has its own try block so that QUIT is still sent when the handler throws.
        try {
            raiseEvent(QStringLiteral("SendFailed"), {explanation});
        } catch (...) {
            // a failing handler must not keep the connection open
        }
        if (m_host && m_host->state() != SmtpConnection::Closed) {
            const int state = m_host->state();
            if (state == SmtpConnection::Open || state == SmtpConnection::ConnectedState) {
                status(QStringLiteral("Error Occurred, Closing Connection..."));
                m_host->sendLine(QStringLiteral("QUIT"));
                m_host->CommandAccepted = false;
                // At most two seconds are spent on the answer, which is ignored because the
                // connection is closed either way.
                WaitFor(m_host->CommandAccepted, 2);
            }
        }
    } catch (...) {
    }
    if (m_host)
        m_host->close(); // also when a handler failed on the way
    // Set only after the QUIT exchange, because WaitFor leaves at once when it is true. From here
    // on the waits, the sink and runSend stop without a second report.
    m_Aborted = true;
    if (m_host)
        m_host->onProgress = nullptr;
    // Values refused by the property setters are thus reported by one send only, and the next one
    // starts with an empty list.
    m_PendingErrors.clear();
}

// Runs the dialogue in the order SMTP demands: greeting, optional login, sender, recipients, data,
// QUIT. A failing step is reported before the return, so Send needs no result.
void CMail::runSend()
{
    m_host = std::make_unique<SmtpConnection>();
    // The callback holds a plain pointer to this object. It is removed on failure and on success
    // before the connection goes.
    m_host->onProgress = [this](int percent) { raiseEvent(QStringLiteral("Progress"), {percent}); };
    // With an attachment the message timeout property is not used: 600 seconds then apply both to
    // a stalled queue and to the final reply.
    const int messageTimeout = m_Attachment.isEmpty() ? int(m_MessageTimeout) : 600;
    const int connectTimeout = int(m_ConnectTimeout);

    if (m_Recipient.isEmpty())
        AddError(QStringLiteral("No Recipient E-mail Address Specified"));
    if (m_EncodeType == UU_ENCODE && m_AsHTML)
        AddError(QStringLiteral("Sending HTML requires MIME encoding"));
    const QStringList to = MMail::SplitList(m_Recipient);
    const QStringList cc = MMail::SplitList(m_CcRecipient);
    const QStringList bcc = MMail::SplitList(m_BccRecipient);
    // The limit covers the three lists together: 60 To, 30 Cc and 11 Bcc addresses make 101 and
    // are refused.
    if (to.size() + cc.size() + bcc.size() > 100)
        AddError(QStringLiteral("Too many recipients"));
    for (const QString &address : QStringList{m_From} + to + cc + bcc) {
        if (!envelopeAddress(MMail::TrimBlanks(address)))
            AddError(QStringLiteral("Invalid E-mail Address for the SMTP envelope: ") + MMail::PrintableExcerpt(address));
    }
    // The checks above only collect, so the caller learns of all their errors at once, together
    // with values refused earlier by the setters. No connection has been attempted yet.
    if (!m_PendingErrors.isEmpty()) {
        ReportFailure();
        return;
    }

    m_host->BytesEstimated = EstimateSendSize();
    // An earlier failed send leaves this true, and every WaitFor below would then return at once.
    m_Aborted = false;
    SmtpConnection &host = *m_host;

    status(QStringLiteral("Connecting to Server..."));
    for (qint64 attempt = 1; attempt <= m_ConnectRetry; ++attempt) {
        if (host.state() == SmtpConnection::ConnectedState)
            break;
        host.Connected = false;
        // An attempt still in progress is not restarted; the next round just waits longer. With 3
        // tries and a timeout of 10 seconds, a slow host gets up to 30 seconds.
        if (host.state() != SmtpConnection::Connecting && host.state() != SmtpConnection::ResolvingHost)
            host.connectTo(m_SMTPHost, quint16(m_SMTPPort));
        WaitFor(host.Connected, connectTimeout);
        if (host.Connected)
            break;
        if (m_Aborted)
            return;
        if (host.failurePending()) {
            ReportFailure();
            return;
        }
    }
    if (!host.Connected) {
        ReportTimeout();
        return;
    }

    status(QStringLiteral("Initializing Communications..."));
    host.CommandAccepted = false;
    // The sender's domain serves as the client name: "name@host" gives "host", and a text without
    // "@" is used whole.
    const qsizetype at = m_From.indexOf(QLatin1Char('@'));
    const QString domain = MMail::TrimBlanks(at >= 0 ? m_From.mid(at + 1) : m_From);
    // Only EHLO makes a server list its extensions, among them the login, so the plain HELO
    // suffices without authentication.
    host.sendLine((m_UseAuthentication ? QStringLiteral("EHLO ") : QStringLiteral("HELO ")) + domain);
    WaitFor(host.CommandAccepted, connectTimeout);
    if (failedAfterWait(host.CommandAccepted))
        return;

    if (m_UseAuthentication) {
        // A server that offers no login costs up to five seconds here, and the send then continues
        // without one.
        WaitFor(host.LoginOffered, 5);
        if (host.failurePending()) {
            ReportFailure();
            return;
        }
        if (host.LoginOffered) {
            status(QStringLiteral("Sending Login Authentication..."));
            host.sendLine(QStringLiteral("AUTH LOGIN")); // mechanism names are upper case
            WaitFor(host.LoginAccepted, 5);
            // Read before ReportFailure closes the connection. A login that is merely unanswered
            // does not abort: the status tells of it and the dialogue goes on.
            const bool accepted = host.LoginAccepted;
            if (host.failurePending())
                ReportFailure();
            status(accepted ? QStringLiteral("Host Login OK!") : QStringLiteral("Host Login Failed!"));
            if (m_Aborted)
                return;
        } else {
            status(QStringLiteral("Login Not Supported by Host, Continuing..."));
        }
    }

    status(QStringLiteral("Sending Sender Information..."));
    // Cleared before each command, otherwise the acceptance of the previous one would pass for the
    // answer to this one.
    host.CommandAccepted = false;
    QString mailFrom = QStringLiteral("MAIL FROM: <") + MMail::TrimBlanks(m_From) + QLatin1Char('>');
    if (host.AuthParameter)
        mailFrom += QStringLiteral(" AUTH=") + m_From;
    host.sendLine(mailFrom);
    WaitFor(host.CommandAccepted, connectTimeout);
    if (failedAfterWait(host.CommandAccepted))
        return;

    status(QStringLiteral("Sending Recipient Information..."));
    // Each address gets its own command and reply, and the first one that fails ends the whole
    // send, so no message goes to a part of the recipients.
    for (const QStringList *list : {&to, &cc, &bcc}) {
        for (const QString &element : *list) {
            host.CommandAccepted = false;
            host.sendLine(QStringLiteral("RCPT TO: <") + MMail::TrimBlanks(element) + QLatin1Char('>'));
            WaitFor(host.CommandAccepted, connectTimeout);
            if (failedAfterWait(host.CommandAccepted))
                return;
        }
    }

    status(QStringLiteral("Sending Message..."));
    // DATA has its own flag because the server answers with an intermediate reply, a request to go
    // on, rather than a completion.
    host.DataReady = false;
    host.sendLine(QStringLiteral("DATA"));
    WaitFor(host.DataReady, connectTimeout);
    if (failedAfterWait(host.DataReady))
        return;

    host.CommandAccepted = false;
    // The Bcc list is not handed to the composer; those addresses appear in the envelope commands
    // only.
    MailMessage message;
    message.from = m_From;
    message.fromDisplayName = m_FromDisplayName;
    message.recipient = m_Recipient;
    message.recipientDisplayName = m_RecipientDisplayName;
    message.ccRecipient = m_CcRecipient;
    message.ccDisplayName = m_CcDisplayName;
    message.replyToAddress = m_ReplyToAddress;
    message.subject = m_Subject;
    message.message = m_Message;
    message.contentBase = m_ContentBase;
    message.attachment = m_Attachment;
    message.encodeType = int(m_EncodeType);
    message.asHTML = m_AsHTML;
    const MimeComposer composer(message);
    ConnectionSink sink(this, messageTimeout);
    QString error;
    if (!composer.compose(sink, &error)) {
        // The sink has already reported its own failures. Only an error of the composer itself is
        // still to be reported.
        if (m_Aborted || !m_host)
            return;
        if (!error.isEmpty())
            AddError(error);
        ReportFailure();
        return;
    }

    host.CommandAccepted = false;
    // A line with a single dot ends the data. Its reply is the server's acceptance of the whole
    // message, hence the longer message timeout.
    host.sendLine(QStringLiteral("."));
    WaitFor(host.CommandAccepted, messageTimeout);
    if (failedAfterWait(host.CommandAccepted))
        return;

    status(QStringLiteral("Closing Connection..."));
    host.sendLine(QStringLiteral("QUIT"));
    host.CommandAccepted = false;
    // The message is already accepted, so a missing answer no longer matters.
    WaitFor(host.CommandAccepted, 2);
    host.takeErrors(); // the answer to QUIT is not examined
    // Removed first so that the 100 below is the last progress figure the caller sees.
    host.onProgress = nullptr;

    raiseEvent(QStringLiteral("Progress"), {100});
    raiseEvent(QStringLiteral("SendSuccesful"));
    if (m_host)
        m_host->close();
    m_host.reset();
}

// Adds up text lengths and fixed allowances for commands and headers. Lengths count UTF-16 units,
// so the result is only an estimate for the percentage.
qint64 CMail::EstimateSendSize() const
{
    const auto len = [](const QString &s) { return qint64(s.size()); };
    const qsizetype at = m_From.indexOf(QLatin1Char('@'));
    qint64 size = len(at >= 0 ? m_From.mid(at + 1) : m_From) + 7; // the HELO domain
    size += len(m_From) + 12;
    if (m_UseAuthentication) {
        size += 22 + len(m_From);
        if (!MMail::Username().isEmpty())
            size += len(MMail::Username()) * 4 / 3;
        if (!MMail::Password().isEmpty())
            size += len(MMail::Password()) * 4 / 3;
    }
    // To and Cc addresses count twice, for the envelope and the header, Bcc once. Two To addresses
    // of 10 characters give 35 + 41 = 76, the 6 being added from the second on.
    auto addressList = [&](const QString &list, qint64 factor) {
        const QStringList elements = MMail::SplitList(list);
        qint64 n = 0;
        for (qsizetype i = 0; i < elements.size(); ++i)
            n += factor * len(elements.at(i)) + 15 + (i > 0 ? 6 : 0);
        return n;
    };
    auto names = [&](const QString &list) {
        qint64 n = 0;
        for (const QString &e : MMail::SplitList(list))
            n += len(e) + 11;
        return n;
    };
    size += addressList(m_Recipient, 2);
    size += names(m_RecipientDisplayName);
    size += addressList(m_CcRecipient, 2);
    size += addressList(m_BccRecipient, 1);
    size += names(m_CcDisplayName);

    size += 6;
    if (!m_FromDisplayName.isEmpty())
        size += len(m_FromDisplayName) + 3;
    size += len(m_From) + 10;
    if (!m_ReplyToAddress.isEmpty())
        size += len(m_ReplyToAddress) + 12;
    size += len(m_Subject) + 11;
    size += len(MimeComposer::DateText(QDateTime::currentDateTime())) + 8;
    size += len(m_Message) + 4;

    qint64 attachments = 0;
    qint64 bytes = 0;
    for (const QString &element : MMail::SplitList(m_Attachment)) {
        if (element.isEmpty())
            continue;
        ++attachments;
        // A file that does not exist counts as 0 bytes here.
        bytes += QFileInfo(MimeComposer::LocalPath(element)).size();
        const qint64 nameLen = len(MimeComposer::AttachmentFileName(element));
        size += m_EncodeType == UU_ENCODE ? nameLen : 2 * nameLen;
    }
    if (m_EncodeType == MIME_ENCODE) {
        size += 102;
        if (!m_ContentBase.isEmpty() && m_AsHTML)
            size += len(m_ContentBase) + 18;
        if (attachments > 0)
            size += 282;
    }
    if (attachments > 0) {
        // Both encodings turn 3 bytes into 4 characters, and line ends come on top. For 3000
        // bytes, f is 4000; UU adds 66 * 3 and gives 4198, MIME adds 42 and 53 * 2 and gives 4148.
        qint64 f = bytes * 4 / 3;
        if (m_EncodeType == UU_ENCODE) {
            f += (f / 60) * 3;
        } else {
            f += 42;
            f += (f / 76) * 2;
        }
        size += f;
    }
    size += attachments * (m_EncodeType == MIME_ENCODE ? 182 : 20);
    size += 12;
    return size;
}
