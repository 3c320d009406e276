// Cutting an animated GIF into one-image GIF files: the walk over the
// file's blocks that records, per frame, its rectangle, delay, disposal and
// transparency, the frame file written for each, and the temporary names
// they get. The images themselves are decoded by Qt's GIF reader.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace QvSeguimiento {

struct GifFrame
{
    quint16 left = 0, top = 0, width = 0, height = 0; // pixels
    bool localTable = false;
    int localTableSize = 0;   // M: 2^(M+1) entries
    quint16 delay = 0;        // hundredths of a second
    quint8 transparentIndex = 0;
    int disposal = 0;
    bool transparent = false;
    qint64 sliceStart = 0;    // where the frame's blocks begin
    qint64 sliceEnd = 0;      // where its image data's terminator lies
    QImage picture;
};

struct GifLayout
{
    int screenWidth = 0, screenHeight = 0; // logical screen, pixels
    QByteArray globalTable;                // red, green, blue per entry
    QByteArray localTable;                 // the last local table read
    qint64 headerEnd = 0;                  // the first frame's slice start
    QList<GifFrame> frames;
    QString error;                         // why a walk was refused, when it was
};

// The largest logical screen and frame side taken, in pixels: a picture of
// a few bytes must not ask for gigabytes.
inline constexpr int kMaxGifSide = 4096;

enum class GifWalk { NoSignature, Failed, Complete };

// Walks `bytes` (the whole file). With `changeTransparentColor`, a frame
// whose transparent colour occurs at another entry of its table gets a new
// one, written into the table and into `bytes`. On Failed, `out` keeps what
// was read up to the failure. A screen or frame larger than kMaxGifSide is
// refused with `error` set; a frame reaching past the screen is cut to it.
GifWalk walkGif(QByteArray &bytes, bool changeTransparentColor, GifLayout &out);

// The one-image file of `frame`: header and global table, the frame's slice,
// a block terminator, 0x21 0xF9 and the trailer.
QByteArray frameFile(const QByteArray &bytes, const GifLayout &layout, const GifFrame &frame);

// A new file name in `folder` (empty: the current directory) from at most the
// first three characters of `prefix` (up to a NUL); the file is made to
// reserve the name and removed again. A non-empty `extension` replaces the
// name's last three characters.
QString MakeTempFileName(const QString &folder, const QString &prefix, const QString &extension);

} // namespace QvSeguimiento
