// Name lookup with getaddrinfo and ICMP echo over POSIX sockets for the mail
// client's host checks.
#include "mail/HostLookup.h"

#include "mail/MailText.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace MMail {
namespace {

// Limits the whole wait for an echo, including the time spent on packets that are skipped.
constexpr int kEchoTimeoutMs = 255;
constexpr int kReplyDataArea = 250;

// A part of a dotted address reads as a number the way the old number test
// did: blanks around it and a sign are fine.
bool readPart(const QString &part, double *value)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(part).hasMatch())
        return false;
    bool ok = false;
    *value = part.trimmed().toDouble(&ok);
    return ok;
}

QString dotted(quint32 networkOrder)
{
    // The bytes are read in memory order, which is the written order for an address in network
    // order, whatever the processor's byte order.
    const auto *b = reinterpret_cast<const unsigned char *>(&networkOrder);
    return QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
}

quint16 checksum(const unsigned char *data, size_t len)
{
    // The Internet checksum: the complement of the sum of 16-bit words, high byte first. The
    // caller must leave the checksum field zero.
    quint32 sum = 0;
    for (size_t i = 0; i + 1 < len; i += 2)
        sum += quint32(data[i]) << 8 | data[i + 1];
    // An odd last byte counts as the high half of a word padded with zero.
    if (len & 1)
        sum += quint32(data[len - 1]) << 8;
    // Carries are added back into the low 16 bits until none is left: 0x1FFFE becomes 0xFFFF.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

} // namespace

// Accepts exactly four numeric parts. Ping uses it to decide whether a lookup is needed.
bool IsDottedIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        if (!readPart(parts.at(i), &v))
            return false;
        // The first part ends at 239, which leaves out the reserved range from 240 up. There is no
        // lower limit, so -1 passes and AddressFromDotted wraps it.
        if (v > (i == 0 ? 239 : 255))
            return false;
    }
    return true;
}

// Returns the address in network order. Zero stands for a wrong number of parts, and an unreadable
// part becomes 0, so callers test the text first.
quint32 AddressFromDotted(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return 0;
    quint32 out = 0;
    auto *b = reinterpret_cast<unsigned char *>(&out);
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        readPart(parts.at(i), &v);
        const qint64 n = qint64(v);
        // Wraps into 0 to 255 for negative numbers too: -1 % 256 is -1, and adding 256 gives 255.
        b[i] = static_cast<unsigned char>(((n % 256) + 256) % 256);
    }
    return out;
}

QString GetIPHost()
{
    // One byte less is passed to gethostname, so the zeroed buffer stays terminated even if the
    // name is cut.
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return {};
    return QString::fromLocal8Bit(buffer);
}

// The argument is also an output: an empty name is replaced by this machine's name, and blanks are
// trimmed. An empty result means that the lookup failed.
QString GetIPAddress(QString &hostName)
{
    if (hostName.isEmpty())
        hostName = GetIPHost();
    hostName = TrimBlanks(hostName);
    if (hostName.isEmpty())
        return {};
    addrinfo hints{};
    // Restricted to IPv4, so the first result can be read as a sockaddr_in below.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(hostName.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return {};
    const auto *in = reinterpret_cast<const sockaddr_in *>(found->ai_addr);
    const QString result = dotted(in->sin_addr.s_addr);
    freeaddrinfo(found);
    return result;
}

// Sends one echo request and waits for its reply. NoSocket is kept apart from NoReply because Ping
// treats the two differently.
EchoResult SendEcho(const QString &dottedAddress, const QByteArray &requestData, EchoReply &reply)
{
    reply = EchoReply{};
    bool raw = false;
    // A datagram ICMP socket can work without special privileges. The raw socket, which usually
    // needs them, is only the second choice.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) {
        fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        raw = true;
    }
    if (fd < 0)
        return EchoResult::NoSocket;

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = AddressFromDotted(dottedAddress);

    const quint16 id = quint16(QRandomGenerator::global()->generate() & 0xFFFF);
    const quint16 seq = 1;
    // The 8 header bytes start as zero, so the code and the checksum field are right for the sum
    // computed below.
    QByteArray packet(8, '\0');
    packet[0] = char(ICMP_ECHO);
    packet[4] = char(id >> 8);
    packet[5] = char(id & 0xFF);
    packet[6] = char(seq >> 8);
    packet[7] = char(seq & 0xFF);
    packet += requestData;
    const quint16 sum = checksum(reinterpret_cast<const unsigned char *>(packet.constData()),
                                 size_t(packet.size()));
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xFF);

    QDeadlineTimer deadline(kEchoTimeoutMs);
    QDeadlineTimer started = QDeadlineTimer::current();
    EchoResult result = EchoResult::NoReply;
    if (::sendto(fd, packet.constData(), size_t(packet.size()), 0,
                 reinterpret_cast<const sockaddr *>(&target), sizeof target) >= 0) {
        // Skipped packets lead back here. Each poll gets only the time that remains, so foreign
        // traffic cannot prolong the wait.
        while (!deadline.hasExpired()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(deadline.remainingTime())) <= 0)
                break;
            unsigned char buffer[1500];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            const ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0,
                                         reinterpret_cast<sockaddr *>(&from), &fromLen);
            if (n <= 0)
                continue;
            size_t offset = 0;
            if (raw) {
                // A raw socket delivers the IP header too. Its length field counts 32-bit words: 5
                // means that the ICMP part starts at byte 20.
                offset = size_t(buffer[0] & 0x0F) * 4; // IP header length, in 32-bit words
                if (size_t(n) < offset + 8)
                    continue;
            }
            const unsigned char *icmp = buffer + offset;
            const size_t icmpLen = size_t(n) - offset;
            if (icmpLen < 8 || icmp[0] != ICMP_ECHOREPLY)
                continue;
            // The kernel chooses the id of a datagram socket; raw replies must match ours.
            if (raw && (icmp[4] != (id >> 8) || icmp[5] != (id & 0xFF)))
                continue;
            reply.address = from.sin_addr.s_addr;
            reply.roundTripMs = quint32(QDeadlineTimer::current().deadline() - started.deadline());
            // The full size is reported even when the copy below is cut: 300 data bytes give
            // dataSize 300 and 250 bytes in data.
            reply.dataSize = quint32(icmpLen - 8);
            reply.data = QByteArray(reinterpret_cast<const char *>(icmp + 8),
                                    qsizetype(qMin<size_t>(icmpLen - 8, kReplyDataArea)));
            result = EchoResult::Replied;
            break;
        }
    }
    ::close(fd);
    return result;
}

// Resolves the address if needed, sends 32 random bytes and passes the findings on. The address
// argument is overwritten with that of the replying host, and the other outputs may be null.
bool Ping(QString &address, QString *roundTripTime, QString *dataSize, bool *dataMatch)
{
    QString target;
    if (IsDottedIPv4(address))
        target = address;
    else
        target = GetIPAddress(address);
    if (target.isEmpty())
        return false;

    // 32 characters of codes 1 to 255.
    QByteArray request;
    // generateDouble stays below 1, so rounding gives 1 to 255. Zero must not occur, because the
    // echoed data is cut at the first zero byte.
    for (int i = 0; i < 32; ++i)
        request.append(char(qRound(QRandomGenerator::global()->generateDouble() * 254 + 1)));

    EchoReply reply;
    const EchoResult result = SendEcho(target, request, reply);
    // Without an ICMP socket the host cannot be checked: it is taken as
    // reachable, as when the socket library does not start.
    if (result == EchoResult::NoSocket)
        return true;

    // These outputs are filled without a reply as well, from the fresh EchoReply, so only the
    // return value tells whether the host answered.
    if (roundTripTime)
        *roundTripTime = QString::number(reply.roundTripMs);
    address = dotted(reply.address);
    if (dataSize)
        *dataSize = QString::number(reply.dataSize) + QStringLiteral(" bytes");
    // The echo ends before the first zero byte. Data that starts with zero, or fills the 250 bytes
    // without one, counts as empty.
    const qsizetype zero = reply.data.indexOf('\0');
    const QByteArray echoed = zero > 0 ? reply.data.left(zero)
                              : (zero < 0 && reply.data.size() < kReplyDataArea && !reply.data.isEmpty()
                                     ? reply.data
                                     : QByteArray());
    // With no usable echo dataMatch keeps the caller's value. The comparison ignores the case of
    // ASCII letters, and a mismatch does not change the return value.
    if (dataMatch && !echoed.isEmpty())
        *dataMatch = echoed.compare(request, Qt::CaseInsensitive) == 0;
    return result == EchoResult::Replied;
}

} // namespace MMail
