// The GIF block walk, the transparent colour check and the frame files.
#include "controls/GifFrames.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <optional>

namespace QvSeguimiento {

namespace {
// Bounds-checked reading; a read past the end ends the walk.
struct Reader
{
    // A reference rather than a copy, so the walk reads the same array that checkTransparentColor
    // rewrites.
    const QByteArray &b;
    // Once false it stays false, so a single check after several reads covers them all.
    bool ok = true;
    int u8(qint64 p)
    {
        if (p < 0 || p >= b.size()) {
            ok = false;
            return 0;
        }
        return quint8(b.at(p));
    }
    // Low byte first: the bytes 0x2C 0x01 give 0x012C, 300.
    int u16(qint64 p) { return u8(p) | u8(p + 1) << 8; }
    // From the first size byte of a run of data sub-blocks to its 0 terminator.
    qint64 skipSubBlocks(qint64 p)
    {
        // The result is the terminator's own position, not the one after it. With size 3 at p, the
        // next size byte is at p + 4. A read past the end clears ok, so callers must test it
        // before using the result.
        while (ok) {
            const int n = u8(p);
            if (!ok || n == 0)
                return p;
            p += n + 1;
        }
        return p;
    }
};

quint32 entryValue(const QByteArray &table, int i)
{
    return quint8(table.at(3 * i)) | quint32(quint8(table.at(3 * i + 1))) << 8 | quint32(quint8(table.at(3 * i + 2))) << 16;
}

// Makes the colour at `index` unique in `table`; the file's copy of the table
// starts at `fileOffset`.
void checkTransparentColor(QByteArray &table, int entries, int index, QByteArray &bytes, qint64 fileOffset)
{
    // A file without a global table passes an empty one here, which makes entries 0 and leads to
    // the return below.
    entries = std::min<int>(entries, int(table.size() / 3));
    if (index >= entries)
        return;
    const quint32 marked = entryValue(table, index);
    QSet<quint32> others;
    quint32 largest = 0, second = 0;
    bool clash = false;
    for (int i = 0; i < entries; ++i) {
        const quint32 v = entryValue(table, i);
        // With >= a repeated largest value also becomes the second, and the midpoint is then that
        // value itself, which the stepping below moves on from.
        if (v >= largest) {
            second = largest;
            largest = v;
        } else if (v > second) {
            second = v;
        }
        if (i == index)
            continue;
        // The marked entry is left out, so on a clash its old colour is in the set through its
        // twin and cannot be chosen again.
        others.insert(v);
        clash = clash || v == marked;
    }
    if (!clash)
        return;
    // Between the two largest values, stepping on until no other entry has it.
    quint32 candidate = quint32((quint64(largest) + second) / 2);
    // Values 0, 255, 0, 0xFFFFFF with index 0 clash at entry 2; (0xFFFFFF + 255) / 2 gives
    // 0x80007F, which is free. The loop ends because a table has at most 256 entries against 2^24
    // colours.
    while (others.contains(candidate))
        candidate = (candidate + 1) & 0xFFFFFF;
    for (int c = 0; c < 3; ++c) {
        const char byte = char((candidate >> (8 * c)) & 0xFF);
        table[3 * index + c] = byte;
        // The file's copy must change too, since frameFile cuts its output from the bytes and not
        // from the table.
        if (fileOffset + 3 * index + c < bytes.size())
            bytes[fileOffset + 3 * index + c] = byte;
    }
}
} // namespace

GifWalk walkGif(QByteArray &bytes, bool changeTransparentColor, GifLayout &out)
{
    out = GifLayout();
    if (!bytes.startsWith("GIF8"))
        return GifWalk::NoSignature;
    Reader r{bytes};
    out.screenWidth = r.u16(6);
    out.screenHeight = r.u16(8);
    const int packed = r.u8(10);
    if (!r.ok)
        return GifWalk::Failed;
    if (out.screenWidth < 1 || out.screenHeight < 1 || out.screenWidth > kMaxGifSide || out.screenHeight > kMaxGifSide) {
        out.error = QStringLiteral("the GIF's logical screen of %1 x %2 pixels is refused (at most %3 x %3)")
                        .arg(out.screenWidth).arg(out.screenHeight).arg(kMaxGifSide);
        return GifWalk::Failed;
    }
    qint64 p = 13;
    if (packed & 0x80) {
        // The low three bits give the size: 1 means 4 entries, 12 bytes, so the first block starts
        // at 25.
        const int size = 3 * (1 << ((packed & 7) + 1));
        out.globalTable = bytes.mid(13, size);
        if (out.globalTable.size() < size)
            return GifWalk::Failed;
        p += size;
    }
    out.headerEnd = p;
    qint64 sliceStart = p;
    GifFrame current;
    while (p < bytes.size()) {
        // Scan to the image descriptor, taking in the graphic control extension.
        bool end = false;
        while (true) {
            const int b = r.u8(p);
            if (!r.ok)
                return GifWalk::Failed;
            if (b == 0x2C)
                break;
            // Each known extension leaves p on its terminator, and the ++p below steps over it. An
            // unknown label or stray byte is passed one byte at a time.
            if (b == 0x21) {
                const int label = r.u8(p + 1);
                if (label == 0xF9) {
                    const int gce = r.u8(p + 3);
                    // These values wait in current until the image descriptor that follows
                    // completes the frame.
                    current.disposal = (gce >> 2) & 7;
                    current.transparent = gce & 1;
                    current.delay = quint16(r.u16(p + 4));
                    current.transparentIndex = quint8(r.u8(p + 6));
                    p += 7;
                } else if (label == 0xFF || label == 0x01) {
                    // Skips introducer, label, size byte and the fixed block of 11 or 12 bytes, to
                    // reach the first sub-block.
                    p = r.skipSubBlocks(p + 3 + (label == 0xFF ? 11 : 12));
                } else if (label == 0xFE) {
                    p = r.skipSubBlocks(p + 2);
                }
                if (!r.ok)
                    return GifWalk::Failed;
            }
            ++p;
            if (p >= bytes.size() - 1 || r.u8(p) == 0x3B) {
                end = true;
                break;
            }
        }
        if (end)
            break;

        // Kept because p moves on past the local table and the image data, while the table's file
        // offset is still needed afterwards.
        const qint64 descriptor = p;
        current.left = quint16(r.u16(p + 1));
        current.top = quint16(r.u16(p + 3));
        current.width = quint16(r.u16(p + 5));
        current.height = quint16(r.u16(p + 7));
        const int imagePacked = r.u8(p + 9);
        if (!r.ok)
            return GifWalk::Failed;
        if (current.width > kMaxGifSide || current.height > kMaxGifSide || current.left >= out.screenWidth
            || current.top >= out.screenHeight) {
            out.error = QStringLiteral("frame %1 of %2 x %3 pixels at (%4, %5) is refused: the logical screen is %6 x %7")
                            .arg(out.frames.size() + 1)
                            .arg(current.width).arg(current.height).arg(current.left).arg(current.top)
                            .arg(out.screenWidth).arg(out.screenHeight);
            return GifWalk::Failed;
        }
        // The check above guarantees left < screenWidth, so the difference is at least 1: on a 100
        // pixel screen, left 90 and width 20 give 10. Only the record is cut; the descriptor in
        // the bytes keeps its size.
        current.width = quint16(std::min<int>(current.width, out.screenWidth - current.left));
        current.height = quint16(std::min<int>(current.height, out.screenHeight - current.top));
        current.localTable = imagePacked & 0x80;
        current.localTableSize = imagePacked & 7;
        if (current.localTable) {
            const int size = 3 * (1 << (current.localTableSize + 1));
            out.localTable = bytes.mid(p + 10, size);
            if (out.localTable.size() < size)
                return GifWalk::Failed;
            // Moving p by the table's size lets the fixed offsets 10 and 11 below serve frames
            // with and without a local table.
            p += size;
        }
        // Read only so that a file ending here clears ok.
        r.u8(p + 10); // the image's code size
        p = r.skipSubBlocks(p + 11);
        if (!r.ok)
            return GifWalk::Failed;
        // The replacement keeps the length of bytes, so recorded offsets stay valid. A global
        // table change reaches the file of every frame, as they share the header.
        if (changeTransparentColor && current.transparent) {
            if (current.localTable)
                checkTransparentColor(out.localTable, 1 << (current.localTableSize + 1), current.transparentIndex, bytes,
                                      descriptor + 10);
            else
                checkTransparentColor(out.globalTable, 1 << ((packed & 7) + 1), current.transparentIndex, bytes, 13);
        }
        current.sliceStart = sliceStart;
        // p is on the terminator, which the slice excludes; frameFile adds one back.
        current.sliceEnd = p;
        out.frames << current;
        // Without this reset a frame lacking its own graphic control extension would inherit the
        // previous frame's delay and transparency.
        current = GifFrame();
        ++p;
        sliceStart = p;
        if (p >= bytes.size() || quint8(bytes.at(p)) == 0x3B)
            break;
    }
    return out.frames.isEmpty() ? GifWalk::Failed : GifWalk::Complete;
}

QByteArray frameFile(const QByteArray &bytes, const GifLayout &layout, const GifFrame &frame)
{
    QByteArray file = bytes.left(layout.headerEnd);
    file += bytes.mid(frame.sliceStart, frame.sliceEnd - frame.sliceStart);
    // The length is given because the literal begins with a NUL, where a plain string would end.
    file += QByteArray("\x00\x21\xF9\x3B", 4);
    return file;
}

QString MakeTempFileName(const QString &folder, const QString &prefix, const QString &extension)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QString stem = prefix.left(prefix.indexOf(QChar(0)) < 0 ? prefix.size() : prefix.indexOf(QChar(0))).left(3);
    QString name;
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        const quint32 unique = QRandomGenerator::global()->bounded(0x10000u);
        name = dir.filePath(stem + QStringLiteral("%1.TMP").arg(unique, 4, 16, QLatin1Char('0')).toUpper());
        QFile f(name);
        // NewOnly fails on an existing file, so testing and reserving the name are one step.
        if (f.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            break;
        // An empty name after the loop means that no attempt succeeded, for instance because the
        // folder does not exist.
        name.clear();
    }
    if (name.isEmpty())
        return {};
    QFile::remove(name);
    if (!extension.isEmpty())
        name = name.left(name.size() - 3) + extension;
    return name;
}

} // namespace QvSeguimiento
