// libFuzzer target over the SMTP reply reader: the input is what a server
// sends. Cut into reads at points the input's first bytes choose, it must
// give the same replies and errors as read whole, under a limit small
// enough for the fuzzer to pass; then the whole is handed to a connection
// (no socket) whose reply handling sets flags and answers login challenges.
#include "mail/SmtpConnection.h"
#include "mail/SmtpReplyReader.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Reading
{
    QList<SmtpReply> replies;
    qsizetype errors = 0;
};

Reading readInPieces(const QByteArray &stream, qsizetype limit, const QList<qsizetype> &cuts)
{
    SmtpReplyReader reader(limit);
    Reading r;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        QStringList errors;
        r.replies += reader.read(stream.mid(from, cut - from), &errors);
        r.errors += errors.size();
        from = cut;
    }
    QStringList errors;
    r.replies += reader.read(stream.mid(from), &errors);
    r.errors += errors.size();
    return r;
}

[[noreturn]] void failed(const char *what, const QByteArray &stream)
{
    fprintf(stderr, "%s:\n%s\n", what, stream.left(2000).toHex(' ').constData());
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_smtp";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size < 2)
        return 0;
    const qsizetype limit = 8 + data[0];
    const QByteArray stream(reinterpret_cast<const char *>(data) + 2, qsizetype(size) - 2);
    QList<qsizetype> cuts;
    for (qsizetype at = 1 + data[1] % 7; at < stream.size(); at += 1 + (at * 31 + data[1]) % 13)
        cuts << at;

    const Reading whole = readInPieces(stream, limit, {});
    const Reading pieces = readInPieces(stream, limit, cuts);
    if (whole.errors != pieces.errors || whole.replies.size() != pieces.replies.size())
        failed("replies read differently in pieces", stream);
    for (qsizetype i = 0; i < whole.replies.size(); ++i) {
        const SmtpReply &a = whole.replies.at(i), &b = pieces.replies.at(i);
        if (a.code != b.code || a.text != b.text || a.whole != b.whole)
            failed("a reply read differently in pieces", stream);
        if (a.code.size() != 3 || a.text.contains(QLatin1Char('\n')) || a.whole.size() > limit * 2)
            failed("a reply out of shape", stream);
    }

    SmtpConnection connection;
    connection.receive(stream);
    connection.takeErrors();
    return 0;
}
