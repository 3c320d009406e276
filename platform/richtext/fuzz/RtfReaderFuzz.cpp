// libFuzzer target over the RTF reader: any input is read into plain text
// and into a document; the document written back must read back the same.
// Built and run by scripts/fuzz-rtf.sh, not by the test command.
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
    (void)wrapPlainText(input, RtfHeader::A);
    return 0;
}
