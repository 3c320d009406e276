// Socket and reply handling of a send; SmtpReplyReader cuts the received
// bytes into replies, so a reply split over packets, or several in one, read
// right.
#include "mail/SmtpConnection.h"

#include "mail/MMail.h"
#include "mail/MailText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <cmath>

SmtpConnection::SmtpConnection() : m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::readyRead, this, &SmtpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &SmtpConnection::onError);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { Connected = false; });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SmtpConnection::onBytesWritten);
}

SmtpConnection::~SmtpConnection()
{
    // Signals are cut off first, because abort() can report a disconnect and would then call
    // handlers of an object that is being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

QStringList SmtpConnection::takeErrors()
{
    QStringList out;
    // The swap empties the member, so each error is handed out once.
    out.swap(m_errors);
    return out;
}

int SmtpConnection::state() const
{
    switch (m_socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return Closed;
    case QAbstractSocket::HostLookupState:
        return ResolvingHost;
    case QAbstractSocket::ConnectingState:
        return Connecting;
    case QAbstractSocket::ConnectedState:
        return ConnectedState;
    case QAbstractSocket::BoundState:
    case QAbstractSocket::ListeningState:
        return Open;
    case QAbstractSocket::ClosingState:
        return Closing;
    }
    return Closed;
}

void SmtpConnection::connectTo(const QString &host, quint16 port)
{
    // Drops what is left of a reply from an earlier connection, which would otherwise be joined to
    // the new server's greeting.
    m_reader.clear();
    m_socket->connectToHost(host, port);
}

void SmtpConnection::sendLine(const QString &text)
{
    sendBytes(MMail::AnsiBytes(text) + QByteArrayLiteral("\r\n"));
}

void SmtpConnection::sendBytes(const QByteArray &bytes)
{
    // Without a connection the bytes are dropped silently; a caller notices through state() or the
    // collected errors.
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(bytes);
}

qint64 SmtpConnection::bytesToWrite() const { return m_socket->bytesToWrite(); }

void SmtpConnection::idle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    bool progressed = false;
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        // Pending output is waited for first, else input. The socket emits its signals during the
        // wait, so replies may already be handled when this returns.
        progressed = m_socket->bytesToWrite() > 0 ? m_socket->waitForBytesWritten(ms)
                                                  : m_socket->waitForReadyRead(ms);
    }
    const qint64 left = ms - timer.elapsed();
    // A wait can fail early, or not take place at all without a connection; sleeping for the rest
    // keeps a polling caller from spinning. If 50 ms were asked and the wait failed after 5, it
    // sleeps 45. After progress it returns at once.
    if (!progressed && left > 0)
        QThread::msleep(quint64(left));
}

void SmtpConnection::close()
{
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->disconnectFromHost();
    // Every wait ends: after two seconds the socket is dropped.
    QDeadlineTimer deadline(2000);
    while (m_socket->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        // Events of the whole application run here, so other slots may be called before close()
        // returns.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(10);
    }
    m_socket->abort();
}

void SmtpConnection::onReadyRead() { receive(m_socket->readAll()); }

void SmtpConnection::receive(const QByteArray &bytes)
{
    for (const SmtpReply &reply : m_reader.read(bytes, &m_errors))
        handleReply(reply.code, reply.text, reply.whole);
}

// Apart from answering login challenges this only raises flags or records an error. It lowers no
// flag, so code that waits for the next reply has to clear the flag before sending its command.
void SmtpConnection::handleReply(const QByteArray &code, const QString &text, const QString &whole)
{
    // The first 220 is the greeting and marks the connection as usable; one that arrives later
    // counts as the answer to a command.
    if (code == "220") {
        if (!Connected) {
            Connected = true;
            LastPercent = 0;
        } else {
            CommandAccepted = true;
        }
    } else if (code == "250") {
        CommandAccepted = true;
        if (whole.contains(QLatin1String("auth login"), Qt::CaseInsensitive))
            LoginOffered = true;
        if (whole.contains(QLatin1String("auth=login"), Qt::CaseInsensitive))
            AuthParameter = true;
    } else if (code == "251" || code == "221") {
        CommandAccepted = true;
    } else if (code == "235") {
        LoginAccepted = true;
    } else if (code == "334") {
        // The prompts arrive in base64: "VXNlcm5hbWU6" decodes to "Username:" and is answered with
        // the encoded login name. A challenge that matches neither word, or cannot be decoded and
        // so comes back empty, is answered with "*", which cancels the exchange.
        const QString challenge = MMail::DecodeBase64Text(text);
        if (challenge.contains(QLatin1String("username"), Qt::CaseInsensitive))
            sendLine(MMail::EncodeBase64Text(MMail::Username()));
        else if (challenge.contains(QLatin1String("password"), Qt::CaseInsensitive))
            sendLine(MMail::EncodeBase64Text(MMail::Password()));
        else
            sendLine(QStringLiteral("*"));
    } else if (code == "354") {
        DataReady = true;
    } else if (code == "211" || code == "214") {
        // help and status replies change nothing
    } else {
        // Every code not handled above is kept as an error, the 4xx and 5xx refusals among them.
        m_errors << MMail::PrintableExcerpt(text);
    }
}

void SmtpConnection::onError()
{
    // The server closing after QUIT, or after a reply already parsed, is the
    // close event, not a failure of its own.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        Connected = false;
        return;
    }
    // A wait step that saw nothing is no failure: the dialogue keeps its own time.
    if (m_socket->error() == QAbstractSocket::SocketTimeoutError)
        return;
    m_errors << m_socket->errorString();
}

void SmtpConnection::onBytesWritten(qint64 bytes)
{
    // Counts everything the socket has written, SMTP commands included, so the sum can pass the
    // estimate; hence the cap at 100 below.
    BytesSent += bytes;
    int percent = 0;
    if (BytesEstimated > 0) {
        const float ratio = float(BytesSent) / float(BytesEstimated);
        // 1 byte of 8 is 12.5 percent and gives 12, while 3 of 8 is 37.5 and gives 38.
        percent = int(std::nearbyint(ratio * 100.0f)); // halves to even
        percent = qMin(percent, 100);
    }
    if (percent != LastPercent) {
        // Stored before the callback runs, so that a nested call during it compares with the new
        // value and does not report the same percentage again.
        LastPercent = percent;
        if (onProgress)
            onProgress(percent);
    }
}
