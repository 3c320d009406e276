// libFuzzer target over the mail composer: message fields taken from the
// input (NUL between them), composed as the mail client sends them. What
// goes out must be lines of at most 998 characters, each ended by CR LF,
// and an attachment name must read back from its RFC 2231 parameter.
#include "mail/MailText.h"
#include "mail/MimeComposer.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class BufferSink : public MailSink
{
public:
    bool write(const QByteArray &bytes) override
    {
        data += bytes;
        return true;
    }
    QByteArray data;
};

[[noreturn]] void failed(const char *what, const QByteArray &text)
{
    fprintf(stderr, "%s:\n%s\n", what, text.left(4000).constData());
    abort();
}

void checkLines(const QByteArray &text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype lf = text.indexOf('\n', start);
        if (lf < 0)
            failed("text not ended by CR LF", text);
        if (lf == start || text.at(lf - 1) != '\r')
            failed("a line feed without its carriage return", text);
        const QByteArray line = text.mid(start, lf - 1 - start);
        if (line.contains('\r'))
            failed("a bare carriage return", text);
        if (line.size() > 998)
            failed("a line over 998 characters", line);
        start = lf + 1;
    }
}

// The value of an RFC 2231 parameter, its continuations joined.
QString decoded2231(const QString &parameterLines, const QString &parameter)
{
    if (parameterLines.startsWith(QStringLiteral("\t%1=\"").arg(parameter)))
        return parameterLines.mid(parameter.size() + 3).chopped(1);
    QByteArray bytes;
    for (QString line : parameterLines.split(QStringLiteral(";\r\n"))) {
        line = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        if (line.startsWith(QStringLiteral("utf-8''")))
            line = line.mid(7);
        bytes += QByteArray::fromPercentEncoding(line.toLatin1());
    }
    return QString::fromUtf8(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> fields = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\0');
    const auto field = [&fields](int i) { return QString::fromUtf8(fields.value(i)); };
    MailMessage m;
    m.subject = field(0);
    m.fromDisplayName = field(1);
    m.recipient = field(2);
    m.recipientDisplayName = field(3);
    m.message = field(4);
    m.from = QStringLiteral("auditor@banco.com");
    m.asHTML = size % 2;
    // The mail client refuses control characters in these, and addresses
    // that are no SMTP path (too long, not ASCII), before composing.
    for (const QString *text : {&m.subject, &m.fromDisplayName, &m.recipient, &m.recipientDisplayName})
        if (MMail::HasControlCharacters(*text))
            return 0;
    for (const QString &a : MMail::SplitList(m.recipient)) {
        if (a.size() > 254 || std::any_of(a.begin(), a.end(), [](QChar c) { return c.unicode() >= 0x7F; }))
            return 0;
    }

    BufferSink sink;
    QString error;
    if (!MimeComposer(m).compose(sink, &error))
        failed("composing failed", error.toUtf8());
    checkLines(sink.data);

    const QString name = MimeComposer::AttachmentFileName(field(5));
    if (!MMail::HasControlCharacters(name)) {
        for (const QString parameter : {QStringLiteral("name"), QStringLiteral("filename")}) {
            const QString lines = MimeComposer::FileNameParameter(parameter, name);
            checkLines(lines.toUtf8() + "\r\n");
            if (decoded2231(lines, parameter) != name)
                failed("the file name does not read back", lines.toUtf8());
        }
    }
    return 0;
}
