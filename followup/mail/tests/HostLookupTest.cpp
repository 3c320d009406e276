// Host checks: the dotted-address test, name lookup with its trimming, and
// an ICMP echo to the loopback address when the system allows one.
#include "MailTestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(HostLookup, DottedAddressTable)
{
    struct Case
    {
        const char *text;
        bool dotted;
    };
    const Case cases[] = {
        {"239.255.255.255", true}, {"240.0.0.1", false}, {"10.1.2", false},
        {"10.1.2.3.4", false},     {"10.a.2.3", false},  {" 10. 1.2.3", true},
        {"-1.2.3.4", true},        {"10.1.2.256", false}, {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MMail::IsDottedIPv4(QString::fromUtf8(c.text)), c.dotted) << c.text;

    const quint32 a = MMail::AddressFromDotted(QStringLiteral("10.20.30.200"));
    const auto *b = reinterpret_cast<const unsigned char *>(&a);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[3], 200);
    EXPECT_EQ(MMail::AddressFromDotted(QStringLiteral("1.2.3")), 0u);
}

TEST(HostLookup, LookupTrimsTheNameAndDefaultsToThisComputer)
{
    QString name = QStringLiteral("  localhost ");
    EXPECT_EQ(MMail::GetIPAddress(name), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(name, QStringLiteral("localhost"));

    QString empty;
    MMail::GetIPAddress(empty);
    EXPECT_FALSE(MMail::GetIPHost().isEmpty());
    EXPECT_EQ(empty, MMail::GetIPHost());

    QString unknown = QStringLiteral("smtp.quovant-pruebas.invalid");
    EXPECT_EQ(MMail::GetIPAddress(unknown), QString());
    EXPECT_FALSE(MMail::Ping(unknown));
}

TEST(HostLookup, PingLoopback)
{
    if (!echoAvailable())
        GTEST_SKIP() << "no ICMP socket may be opened here";
    // A last byte of 128 or more comes back as it went.
    for (const QString &target : {QStringLiteral("127.0.0.1"), QStringLiteral("127.1.2.200")}) {
        QString address = target;
        QString rtt, size;
        bool match = false;
        EXPECT_TRUE(MMail::Ping(address, &rtt, &size, &match)) << qPrintable(target);
        EXPECT_EQ(address, target);
        EXPECT_EQ(size, QStringLiteral("32 bytes"));
        EXPECT_TRUE(match);
        bool ok = false;
        rtt.toUInt(&ok);
        EXPECT_TRUE(ok) << qPrintable(rtt);
    }
    // A name is looked up first, and the answering address replaces it.
    QString name = QStringLiteral(" localhost ");
    EXPECT_TRUE(MMail::Ping(name));
    EXPECT_EQ(name, QStringLiteral("127.0.0.1"));
}

TEST(HostLookup, PingWithoutAnswerStillFillsTheOutputs)
{
    if (!echoAvailable())
        GTEST_SKIP() << "no ICMP socket may be opened here";
    const QString silent = unansweredAddress();
    if (silent.isEmpty())
        GTEST_SKIP() << "every documentation address answers on this network";
    QString address = silent;
    QString rtt = QStringLiteral("x"), size = QStringLiteral("x");
    bool match = true; // kept: no data came back
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(MMail::Ping(address, &rtt, &size, &match));
    EXPECT_LT(timer.elapsed(), 10000); // the echo's short wait, not a hang
    // The outputs come from the zeroed reply record.
    EXPECT_EQ(address, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(rtt, QStringLiteral("0"));
    EXPECT_EQ(size, QStringLiteral("0 bytes"));
    EXPECT_TRUE(match);
}

// Without any ICMP socket the host cannot be checked and counts as
// answering; only a name that does not resolve is refused. Capabilities
// belong to a thread, so one thread without CAP_NET_RAW stands for a system
// that allows neither kind of ICMP socket.
TEST(HostLookup, PingWithoutAnyIcmpSocketTakesTheHostAsReachable)
{
    struct Outcome
    {
        bool icmp = true;
        bool dotted = false, silent = false, named = false, unknown = true;
        QString dottedAddress, rtt, namedAddress;
    } out;
    const QString silentTarget = QStringLiteral("198.51.100.1");
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        if (syscall(SYS_capget, &header, caps) == 0) {
            caps[CAP_NET_RAW / 32].effective &= ~(1u << (CAP_NET_RAW % 32));
            syscall(SYS_capset, &header, caps);
        }
        out.icmp = echoAvailable();
        if (out.icmp)
            return;
        out.dottedAddress = QStringLiteral("127.0.0.1");
        out.rtt = QStringLiteral("untouched");
        out.dotted = MMail::Ping(out.dottedAddress, &out.rtt);
        QString silent = silentTarget;
        out.silent = MMail::Ping(silent);
        out.namedAddress = QStringLiteral(" localhost ");
        out.named = MMail::Ping(out.namedAddress);
        QString unknown = QStringLiteral("smtp.quovant-pruebas.invalid");
        out.unknown = MMail::Ping(unknown);
    });
    worker.join();
    if (out.icmp)
        GTEST_SKIP() << "this system lets every user open an ICMP datagram socket";
    EXPECT_TRUE(out.dotted);
    EXPECT_EQ(out.dottedAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(out.rtt, QStringLiteral("untouched"));
    EXPECT_TRUE(out.silent);
    EXPECT_TRUE(out.named);
    EXPECT_EQ(out.namedAddress, QStringLiteral("localhost"));
    EXPECT_FALSE(out.unknown);
}

} // namespace
