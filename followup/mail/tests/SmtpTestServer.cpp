// Starts and stops the local aiosmtpd server, reads back what it received,
// and serves scripted replies over a QTcpServer.
#include "SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

SmtpTestServer::SmtpTestServer(const QString &user, const QString &password)
    : SmtpTestServer(user, password, false)
{
}

// The caller owns the returned object; deleting it is what stops the child process.
SmtpTestServer *SmtpTestServer::discarding() { return new SmtpTestServer({}, {}, true); }

// Blocks until the child prints its port line, fails to start, or the 15 second deadline passes.
// On failure m_port stays 0, so isRunning() is false and error() holds the reason.
SmtpTestServer::SmtpTestServer(const QString &user, const QString &password, bool discard)
{
    QStringList args{QStringLiteral(MAIL_TEST_DIR "/smtp_server.py"), QStringLiteral("--folder"),
                     m_folder.path()};
    if (!user.isEmpty())
        args << QStringLiteral("--user") << user << QStringLiteral("--password") << password;
    if (discard)
        args << QStringLiteral("--discard");
    // Keeps error output out of the stream that is parsed for the port line.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    QByteArray out;
    QDeadlineTimer deadline(15000);
    // A read may end in the middle of the line, so output gathers until a newline. One deadline
    // covers all the reads, instead of a fresh 15 seconds for each.
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        out += m_process.readAllStandardOutput();
    }
    // "PORT 40123\n" loses its first five characters and the newline, leaving 40123.
    if (out.startsWith("PORT "))
        m_port = quint16(out.mid(5).trimmed().toUInt());
    else
        m_error = QString::fromUtf8(out + m_process.readAllStandardError());
}

SmtpTestServer::~SmtpTestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server stops at the end of its input
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QList<QJsonObject> SmtpTestServer::messages() const
{
    QList<QJsonObject> out;
    // Files are numbered from 1 and the first one that can't be opened ends the list, so no
    // messages gives an empty list.
    for (int i = 1;; ++i) {
        QFile f(QDir(m_folder.path()).filePath(QStringLiteral("msg-%1.json").arg(i)));
        if (!f.open(QIODevice::ReadOnly))
            break;
        out << QJsonDocument::fromJson(f.readAll()).object();
    }
    return out;
}

QByteArray SmtpTestServer::rawMessage(int index) const
{
    QFile f(QDir(m_folder.path()).filePath(QStringLiteral("msg-%1.eml").arg(index)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

ScriptedServer::ScriptedServer(QList<QByteArray> greeting, Script script)
    : m_greeting(std::move(greeting)), m_script(std::move(script))
{
    // Port 0 lets the system pick a free one, which port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            ++m_connections;
            s->setParent(this);
            sendChunks(s, m_greeting);
            // Each connection has its own buffer, kept alive by the lambda, to hold an unfinished
            // line between reads.
            auto buffer = std::make_shared<QByteArray>();
            connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
                *buffer += s->readAll();
                qsizetype nl;
                // One read can carry several lines or part of one: "NOOP\r\nQU" answers NOOP and
                // leaves "QU" waiting.
                while ((nl = buffer->indexOf("\r\n")) >= 0) {
                    const QByteArray line = buffer->left(nl);
                    buffer->remove(0, nl + 2);
                    m_received << line;
                    sendChunks(s, m_script(line));
                }
            });
        }
    });
}

void ScriptedServer::sendChunks(QTcpSocket *socket, const QList<QByteArray> &chunks)
{
    // Chunks after the first leave 60 ms apart, so that the client reads
    // each one on its own.
    QPointer<QTcpSocket> s(socket);
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        const QByteArray chunk = chunks.at(i);
        // The guarded pointer turns null if the socket is deleted before a delayed chunk is due,
        // and the chunk is then skipped.
        auto send = [s, chunk] {
            if (s && chunk == kClose)
                s->disconnectFromHost();
            else if (s)
                s->write(chunk), s->flush();
        };
        if (i == 0)
            send();
        else
            QTimer::singleShot(int(i) * 60, this, send);
    }
}
