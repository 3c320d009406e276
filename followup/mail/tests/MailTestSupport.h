// Shared helpers of the mail client's tests: a fresh per-user store for
// each test, CMail objects made by class name, and an event recorder.
#pragma once
#include "TestPrinters.h"
#include "automation/ClassRegistry.h"
#include "mail/CMail.h"
#include "mail/HostLookup.h"
#include "mail/MMail.h"
#include "system/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// True when this system lets the tests send an ICMP echo.
inline bool echoAvailable()
{
    MMail::EchoReply probe;
    return MMail::SendEcho(QStringLiteral("127.0.0.1"), QByteArray("probe"), probe)
           != MMail::EchoResult::NoSocket;
}

// An address that no host answers here, or "" when every candidate does.
// The documentation ranges are tried in turn: one of them may be the local
// network itself, whose first host is then often the answering gateway.
inline QString unansweredAddress()
{
    for (const char *candidate : {"198.51.100.1", "203.0.113.1", "192.0.2.1"}) {
        MMail::EchoReply probe;
        const QString address = QString::fromLatin1(candidate);
        if (MMail::SendEcho(address, QByteArray("probe"), probe) == MMail::EchoResult::NoReply)
            return address;
    }
    return {};
}

struct MailEvent
{
    QString name;
    qv::VariantList args;
};

class MailTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qv::sys::SettingsStore::setFolder(m_store.path());
        MMail::Username().clear();
        MMail::Password().clear();
    }

    static std::shared_ptr<CMail> newMail()
    {
        return std::dynamic_pointer_cast<CMail>(
            qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CMail")));
    }

    // Records every event of `mail` into `events`.
    static void record(const std::shared_ptr<CMail> &mail, QList<MailEvent> &events)
    {
        mail->connectEvents([&events](const QString &name, qv::VariantList &args) {
            events << MailEvent{name, args};
        });
    }

    static QStringList named(const QList<MailEvent> &events, const QString &name)
    {
        QStringList out;
        for (const MailEvent &e : events) {
            if (e.name == name)
                out << (e.args.isEmpty() ? QString() : e.args.first().toText());
        }
        return out;
    }

    static QString stored(const QString &key)
    {
        return qv::sys::SettingsStore::value(CMail::settingsSection(), key).toString();
    }

    QTemporaryDir m_store;
};
