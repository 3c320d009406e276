// Writes small GIF files byte by byte for the tests: a global colour table
// of four entries, images of palette indexes, optional graphic control,
// comment and application extensions. The image data uses a clear code
// before every pixel, so the LZW codes never grow past three bits.
#pragma once
#include <QByteArray>
#include <QList>
#include <QRgb>

struct GifImage
{
    int left = 0, top = 0, width = 1, height = 1;
    QList<int> pixels; // palette indexes, row by row
    bool control = false;
    int disposal = 0;
    int delay = 0; // hundredths of a second
    bool transparent = false;
    int transparentIndex = 0;
    QList<QRgb> localTable; // four entries when used
    QByteArray before;      // extension blocks written before this image
};

inline void putU16(QByteArray &b, int v)
{
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}

inline QByteArray lzwData(const QList<int> &pixels)
{
    // Code size 2: clear = 4, end = 5, codes of 3 bits, least significant bit first.
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            out += char(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (int p : pixels) {
        put(4);
        put(p);
    }
    put(5);
    if (bits > 0)
        out += char(acc & 0xFF);
    QByteArray blocks;
    blocks += char(2); // the code size
    for (int i = 0; i < out.size(); i += 255) {
        const QByteArray chunk = out.mid(i, 255);
        blocks += char(chunk.size());
        blocks += chunk;
    }
    blocks += char(0);
    return blocks;
}

inline QByteArray commentBlock(const QByteArray &text)
{
    QByteArray b("\x21\xFE", 2);
    b += char(text.size());
    b += text;
    b += char(0);
    return b;
}

inline QByteArray loopBlock()
{
    QByteArray b("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00", 19);
    return b;
}

inline QByteArray makeGif(int width, int height, const QList<QRgb> &globalTable, const QList<GifImage> &images,
                          const char *version = "GIF89a")
{
    QByteArray b(version);
    putU16(b, width);
    putU16(b, height);
    b += char(0x80 | 0x01); // global table of 4 entries
    b += char(0);
    b += char(0);
    for (QRgb c : globalTable) {
        b += char(qRed(c));
        b += char(qGreen(c));
        b += char(qBlue(c));
    }
    for (const GifImage &img : images) {
        b += img.before;
        if (img.control) {
            b += "\x21\xF9\x04";
            b += char((img.disposal << 2) | (img.transparent ? 1 : 0));
            putU16(b, img.delay);
            b += char(img.transparentIndex);
            b += char(0);
        }
        b += char(0x2C);
        putU16(b, img.left);
        putU16(b, img.top);
        putU16(b, img.width);
        putU16(b, img.height);
        b += char(img.localTable.isEmpty() ? 0 : 0x81);
        for (QRgb c : img.localTable) {
            b += char(qRed(c));
            b += char(qGreen(c));
            b += char(qBlue(c));
        }
        b += lzwData(img.pixels);
    }
    b += char(0x3B);
    return b;
}
