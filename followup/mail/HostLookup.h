// Host checks of the mail client: dotted-address tests, name lookup of the
// SMTP host and an ICMP echo to it. All of it is synchronous.
#pragma once
#include <QByteArray>
#include <QString>

namespace MMail {

bool IsDottedIPv4(const QString &text);
// Network byte order: the first part in the lowest byte.
quint32 AddressFromDotted(const QString &dotted);

// The local computer's name, or "" when it cannot be read.
QString GetIPHost();
// First IPv4 address of the host as dotted text, or "". `hostName` comes
// back trimmed, or as the local computer's name when it was empty.
QString GetIPAddress(QString &hostName);

// Outputs of one echo, as the reply record holds them (zeros when nothing
// came back).
struct EchoReply
{
    quint32 address = 0; // network byte order
    quint32 roundTripMs = 0;
    quint32 dataSize = 0;
    QByteArray data;     // the reply's data area, at most 250 bytes
};

enum class EchoResult { Replied, NoReply, NoSocket };
// One ICMP echo with a 255 ms time-out, through an unprivileged ICMP
// datagram socket, else a raw socket. NoSocket when neither may be opened.
EchoResult SendEcho(const QString &dotted, const QByteArray &requestData, EchoReply &reply);

// `address` is rewritten to the replying host; optional outputs may be null.
bool Ping(QString &address, QString *roundTripTime = nullptr, QString *dataSize = nullptr,
          bool *dataMatch = nullptr);

} // namespace MMail
