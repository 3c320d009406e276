// Sends a 10 MB attachment through CMail to a local aiosmtpd server, and the
// same bytes as base64 over a plain blocking socket in a minimal dialogue;
// prints how many times slower the client is than that floor.
#include "SmtpTestServer.h"
#include "automation/ClassRegistry.h"
#include "mail/CMail.h"
#include "system/SettingsStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Times two ways of sending the same bytes and prints their ratio. main prepares what the
// benchmarks share before running them: a temporary settings folder, the bytes in memory and in a
// file, and a running server. Each benchmark then leaves its mean seconds per send in a global,
// and main divides the two at the end. Both read g_server, so neither can run before main has set
// it.
constexpr qsizetype kAttachmentBytes = 10 * 1024 * 1024;

SmtpTestServer *g_server = nullptr;
QString g_attachment;
QByteArray g_bytes;
// Both means stay zero until their benchmark has run; main tests that before dividing.
double g_mailSeconds = 0;
double g_floorSeconds = 0;

void BM_CMailSend(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        auto mail = std::dynamic_pointer_cast<CMail>(
            qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CMail")));
        bool ok = false;
        mail->connectEvents([&ok](const QString &name, qv::VariantList &) {
            if (name == QStringLiteral("SendSuccesful"))
                ok = true;
        });
        mail->set(QStringLiteral("SMTPHostValidation"), 0);
        mail->set(QStringLiteral("SMTPHost"), QStringLiteral("127.0.0.1"));
        mail->set(QStringLiteral("SMTPPort"), int(g_server->port()));
        mail->set(QStringLiteral("From"), QStringLiteral("auditor@banco.com"));
        mail->set(QStringLiteral("Recipient"), QStringLiteral("jefe@banco.com"));
        mail->set(QStringLiteral("Subject"), QStringLiteral("Informe"));
        mail->set(QStringLiteral("Message"), QStringLiteral("Se adjunta el informe."));
        mail->set(QStringLiteral("Attachment"), g_attachment);
        QElapsedTimer timer;
        timer.start();
        mail->call(QStringLiteral("Send"));
        // Only Send is counted in this total; creating the object and setting its properties fall
        // outside it.
        total += timer.nsecsElapsed() / 1e9;
        if (!ok)
            state.SkipWithError("the send failed");
    }
    g_mailSeconds = total / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * kAttachmentBytes);
}

bool expect(QTcpSocket &s, const char *code)
{
    QByteArray reply;
    // Reads on until the text ends in LF and its last line has no '-' as fourth character. In
    // "250-a\r\n250 b\r\n" the search back from the next-to-last byte finds the LF at 6, so index
    // 10 is looked at, a blank, and the reply is complete. With a single line the search gives -1
    // and index 3 is looked at.
    while (!reply.endsWith('\n') || (reply.size() > 3 && reply.at(reply.lastIndexOf('\n', reply.size() - 2) + 4) == '-')) {
        if (!s.waitForReadyRead(30000))
            return false;
        reply += s.readAll();
    }
    return reply.startsWith(code) || reply.contains("\n" + QByteArray(code) + " ");
}

// The floor: base64 with line breaks and one blocking write per step.
void BM_Base64AndSocketCopy(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray b64 = g_bytes.toBase64();
        QByteArray body;
        // Each 76 characters gain two for CR LF, one in 38; the 256 covers the header, the closing
        // dot and a short last line.
        body.reserve(b64.size() + b64.size() / 38 + 256);
        body += "Subject: Informe\r\n\r\n";
        for (qsizetype i = 0; i < b64.size(); i += 76) {
            body.append(b64.constData() + i, qMin<qsizetype>(76, b64.size() - i));
            body += "\r\n";
        }
        // Base64 has no dot in its alphabet, so no body line needs its first dot doubled to differ
        // from this end mark.
        body += ".\r\n";
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), g_server->port());
        bool ok = s.waitForConnected(5000) && expect(s, "220");
        const QByteArray steps[] = {"HELO banco.com\r\n", "MAIL FROM: <auditor@banco.com>\r\n",
                                    "RCPT TO: <jefe@banco.com>\r\n", "DATA\r\n"};
        const char *codes[] = {"250", "250", "250", "354"};
        for (int i = 0; ok && i < 4; ++i) {
            s.write(steps[i]);
            ok = expect(s, codes[i]);
        }
        if (ok) {
            s.write(body);
            // waitForBytesWritten may return after a part of the body, so it is repeated until the
            // buffer is empty.
            while (ok && s.bytesToWrite() > 0)
                ok = s.waitForBytesWritten(30000);
            ok = ok && expect(s, "250");
        }
        s.write("QUIT\r\n");
        expect(s, "221");
        total += timer.nsecsElapsed() / 1e9;
        if (!ok)
            state.SkipWithError("the plain dialogue failed");
    }
    g_floorSeconds = total / double(state.iterations());
    state.SetBytesProcessed(state.iterations() * kAttachmentBytes);
}

BENCHMARK(BM_CMailSend)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Base64AndSocketCopy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qv::sys::SettingsStore::setFolder(dir.path());
    g_attachment = dir.filePath(QStringLiteral("informe.bin"));
    g_bytes.resize(kAttachmentBytes);
    // The same bytes on each run: index 1 gives 2654435761 >> 13 = 324027, whose low eight bits
    // are 187.
    for (qsizetype i = 0; i < g_bytes.size(); ++i)
        g_bytes[i] = char((i * 2654435761u) >> 13);
    {
        // The inner scope closes the file, so its bytes are flushed before a benchmark attaches
        // it.
        QFile f(g_attachment);
        if (!f.open(QIODevice::WriteOnly) || f.write(g_bytes) != g_bytes.size())
            return 1;
    }
    std::unique_ptr<SmtpTestServer> server(SmtpTestServer::discarding());
    if (!server->isRunning()) {
        std::fprintf(stderr, "no local SMTP server: %s\n", qPrintable(server->error()));
        return 1;
    }
    g_server = server.get();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_mailSeconds > 0 && g_floorSeconds > 0)
        std::printf("CMail / base64 + plain socket: %.2f (%.3f s against %.3f s)\n",
                    g_mailSeconds / g_floorSeconds, g_mailSeconds, g_floorSeconds);
    return 0;
}
