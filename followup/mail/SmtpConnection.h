// The connection of one send: a TCP socket, the replies read from it turned
// into flags, and the byte count behind the progress figure. It lives only
// while a send runs.
#pragma once
#include "mail/SmtpReplyReader.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QTcpSocket;

class SmtpConnection : public QObject
{
    Q_OBJECT
public:
    // Socket states in the numbering the dialogue speaks of.
    enum State { Closed = 0, Open = 1, ResolvingHost = 4, Connecting = 6, ConnectedState = 7, Closing = 8 };

    SmtpConnection();
    ~SmtpConnection() override;

    // Reply flags; the dialogue clears one, sends, and waits for it.
    bool Connected = false;
    bool CommandAccepted = false;
    bool DataReady = false;
    bool LoginOffered = false;
    bool AuthParameter = false;
    bool LoginAccepted = false;

    qint64 BytesSent = 0;
    qint64 BytesEstimated = 0;
    int LastPercent = 0;

    // Errors reported by the server or the socket since the last take.
    bool failurePending() const { return !m_errors.isEmpty(); }
    QStringList takeErrors();

    // Raised with each new whole percentage of the estimate.
    std::function<void(int)> onProgress;

    int state() const;
    void connectTo(const QString &host, quint16 port);
    void sendLine(const QString &text);
    void sendBytes(const QByteArray &bytes);
    qint64 bytesToWrite() const;
    // One wait step of at most `ms` milliseconds: ends early when the socket
    // has written or received something.
    void idle(int ms);
    // Closes, waiting for the socket to report closed (bounded).
    void close();

    // Bytes as the socket delivers them: each reply they complete sets its
    // flag, answers a login challenge or is noted as an error. Public so the
    // reply handling can be driven without a server.
    void receive(const QByteArray &bytes);

private:
    void onReadyRead();
    void onError();
    void onBytesWritten(qint64 bytes);
    void handleReply(const QByteArray &code, const QString &text, const QString &whole);

    QTcpSocket *m_socket;
    SmtpReplyReader m_reader;
    QStringList m_errors;
};
