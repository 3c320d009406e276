// libFuzzer target over the RTF reader: any input is read into plain text
// and into a document; the document written back must read back the same,
// and plain text wrapped into a document must read back as it was.
// Built and run by scripts/fuzz.sh, not by the test command.
#include "richtext/RichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace qv::richtext;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Stored texts arrive as Unicode; Latin-1 keeps every byte a character.
    const QString input = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)rtfToPlainText(input);
    (void)isRtf(input);

    QTextDocument doc;
    readRtf(input, &doc);
    const QString written = writeRtf(doc);
    QTextDocument back;
    readRtf(written, &back);
    if (back.toPlainText() != doc.toPlainText()) {
        fprintf(stderr, "round trip changed the text:\n%s\n---\n%s\n",
                qPrintable(doc.toPlainText()), qPrintable(back.toPlainText()));
        abort();
    }
    if (writeRtf(back) != written) {
        fprintf(stderr, "second write differs:\n%s\n---\n%s\n", qPrintable(written),
                qPrintable(writeRtf(back)));
        abort();
    }
    // Plain text wrapped reads back as it was, line breaks as "\n" and
    // control characters dropped.
    if (!isRtf(input)) {
        QString expected = input;
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        expected.replace(u'\r', u'\n');
        expected.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n'; });
        for (RtfHeader h : {RtfHeader::A, RtfHeader::B}) {
            const QString wrapped = wrapPlainText(input, h);
            if (rtfToPlainText(wrapped) != expected) {
                fprintf(stderr, "wrapped text reads back changed:\n%s\n", qPrintable(wrapped));
                abort();
            }
        }
    }
    return 0;
}
