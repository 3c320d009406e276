// The SMTP reply reader on byte streams cut every way: the replies read, and
// the limit that keeps a server from filling the memory with one reply.
#include "mail/SmtpReplyReader.h"

#include <gtest/gtest.h>

namespace {

// "code|text" of each reply, then "errors: N".
QStringList readAll(const QList<QByteArray> &chunks, qsizetype limit)
{
    SmtpReplyReader reader(limit);
    QStringList seen, errors;
    for (const QByteArray &chunk : chunks)
        for (const SmtpReply &r : reader.read(chunk, &errors))
            seen << QString::fromLatin1(r.code) + QLatin1Char('|') + r.text;
    return seen << QStringLiteral("errors: %1").arg(errors.size());
}

} // namespace

TEST(SmtpReplyReader, ReadsTheSameRepliesHoweverTheBytesArrive)
{
    const struct
    {
        const char *what;
        QByteArray stream;
        qsizetype limit;
        QStringList expected; // the replies, then the count of errors
    } cases[] = {
        {"one reply", "220 listo\r\n", 100, {QStringLiteral("220|listo"), QStringLiteral("errors: 0")}},
        {"several in one read", "220 listo\r\n421 4.3.2 no\r\n", 100,
         {QStringLiteral("220|listo"), QStringLiteral("421|4.3.2 no"), QStringLiteral("errors: 0")}},
        {"continued lines join", "250-hola\r\n250-8BITMIME\r\n250 HELP\r\n", 100,
         {QStringLiteral("250|hola 8BITMIME HELP"), QStringLiteral("errors: 0")}},
        {"bare code, LF alone", "354\n221 chau\n", 100, {QStringLiteral("354|"), QStringLiteral("221|chau"), QStringLiteral("errors: 0")}},
        {"a line too short for a code is passed over", "2\r\n\r\n250 ok\r\n", 100, {QStringLiteral("250|ok"), QStringLiteral("errors: 0")}},
        {"a line over the limit is dropped, the next read",
         "250 " + QByteArray(60, 'x') + "\r\n221 chau\r\n", 32,
         {QStringLiteral("221|chau"), QStringLiteral("errors: 1")}},
        {"continued lines over the limit are dropped together",
         "250-" + QByteArray(20, 'a') + "\r\n250-" + QByteArray(20, 'b') + "\r\n250 fin\r\n221 chau\r\n", 32,
         {QStringLiteral("221|chau"), QStringLiteral("errors: 1")}},
        {"an unended line over the limit", "250 " + QByteArray(60, 'x'), 32, {QStringLiteral("errors: 1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readAll({c.stream}, c.limit), c.expected);
        // Every cut of the stream in two, and byte by byte.
        for (qsizetype cut = 1; cut < c.stream.size(); ++cut) {
            SCOPED_TRACE(cut);
            EXPECT_EQ(readAll({c.stream.left(cut), c.stream.mid(cut)}, c.limit), c.expected);
        }
        QList<QByteArray> bytes;
        for (const char b : c.stream)
            bytes << QByteArray(1, b);
        EXPECT_EQ(readAll(bytes, c.limit), c.expected);
    }
}
