// libFuzzer target over the animated picture's GIF handling: the block walk,
// the one-image frame files and their decoding, as QVAnimatedGif loads them.
// A walk that completes gives frames inside the logical screen.
#include "controls/GifFrames.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace QvSeguimiento;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    GifLayout layout;
    if (walkGif(bytes, true, layout) != GifWalk::Complete)
        return 0;
    for (const GifFrame &frame : layout.frames) {
        if (frame.left + frame.width > layout.screenWidth || frame.top + frame.height > layout.screenHeight) {
            fprintf(stderr, "frame %dx%d at %d,%d outside the screen %dx%d\n", frame.width, frame.height, frame.left,
                    frame.top, layout.screenWidth, layout.screenHeight);
            abort();
        }
        QByteArray file = frameFile(bytes, layout, frame);
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        QImage image = reader.read();
        if (image.isNull())
            continue;
        if (image.size() != QSize(frame.width, frame.height))
            image = image.copy(frame.left, frame.top, frame.width, frame.height);
        (void)image.convertToFormat(QImage::Format_ARGB32);
    }
    return 0;
}
