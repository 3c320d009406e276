// Test servers for the mail client: the Debian aiosmtpd server run as a
// child process on a free loopback port, and a scripted QTcpServer for
// replies that a real server would not send on demand.
#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>

class SmtpTestServer
{
public:
    // With a user, the server requires AUTH LOGIN with that user and password.
    explicit SmtpTestServer(const QString &user = {}, const QString &password = {});
    // A server that accepts every message and keeps none (benchmarks).
    static SmtpTestServer *discarding();
    ~SmtpTestServer();

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }
    // Parsed summaries of the messages received so far, in order.
    QList<QJsonObject> messages() const;
    QByteArray rawMessage(int index) const; // 1-based, the bytes as received

private:
    SmtpTestServer(const QString &user, const QString &password, bool discard);
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

// Answers each line it receives from a script; every answer is written as
// the given chunks, so a reply can be split or several joined.
class ScriptedServer : public QObject
{
public:
    // Called with each received line (without CR LF); returns the chunks to send.
    // A chunk equal to kClose closes the connection at that point.
    using Script = std::function<QList<QByteArray>(const QByteArray &line)>;
    static inline const QByteArray kClose = QByteArrayLiteral("\0close");
    ScriptedServer(QList<QByteArray> greeting, Script script);
    quint16 port() const { return m_server.serverPort(); }
    QList<QByteArray> received() const { return m_received; }
    int connections() const { return m_connections; }

private:
    void sendChunks(QTcpSocket *socket, const QList<QByteArray> &chunks);
    QTcpServer m_server;
    QList<QByteArray> m_greeting;
    Script m_script;
    QList<QByteArray> m_received;
    int m_connections = 0;
};
