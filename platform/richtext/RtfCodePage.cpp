// Code-page tables and conversions for the RTF reader and writer.
#include "richtext/RtfCodePage.h"

#include <QStringDecoder>

namespace qv::richtext {

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

QChar cp1252Char(uchar b)
{
    // Only these 32 bytes need the table; the rest equal their Unicode value.
    if (b >= 0x80 && b < 0xA0)
        return QChar(kCp1252High[b - 0x80]);
    return QChar(char16_t(b));
}

QString decode1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(cp1252Char(uchar(b)));
    return out;
}

} // namespace

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 2: return 42; // Symbol
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // A caller must replace this 0 with the document's code page before decoding, because
    // decodeCodePage() reads 0 as 1252.
    default: return 0;
    }
}

QString decodeCodePage(const QByteArray &bytes, int codePage)
{
    // Symbol bytes other than the bullet 0xB7 are read as 1252.
    if (codePage == 42) {
        QString out;
        for (char b : bytes)
            out.append(uchar(b) == 0xB7 ? QChar(0x2022) : cp1252Char(uchar(b)));
        return out;
    }
    if (codePage == 1252 || codePage <= 0)
        return decode1252(bytes);
    // The converter is chosen by name. The pages listed go by names of their own; the others
    // follow the "windows-" pattern, 1250 becoming "windows-1250".
    QByteArray name;
    if (codePage == 10000)
        name = "macintosh";
    else if (codePage == 932)
        name = "Shift_JIS";
    else if (codePage == 936)
        name = "GBK";
    else if (codePage == 949)
        name = "EUC-KR";
    else if (codePage == 950)
        name = "Big5";
    else if (codePage == 437 || codePage == 850)
        name = "IBM" + QByteArray::number(codePage);
    else
        name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return decode1252(bytes);
    QString out = decoder.decode(bytes);
    // One invalid sequence makes the whole run be read again as 1252, giving one character per
    // byte in place of a partly decoded text.
    if (decoder.hasError())
        return decode1252(bytes);
    return out;
}

bool awaitsTrailByte(const QByteArray &bytes, int codePage)
{
    if (codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950)
        return false;
    // In 932 the bytes 0xA0 to 0xDF are not lead bytes, as half-width katakana take a single byte
    // there; the other three pages use one unbroken range.
    auto isLead = [codePage](uchar b) {
        if (codePage == 932)
            return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        return b >= 0x81 && b <= 0xFE;
    };
    // The scan runs from the front because a trail byte can have a lead byte's value, so the last
    // byte alone does not tell. In 932, 83 83 is one complete character and gives false, while 83
    // 83 83 leaves a lead byte open and gives true.
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (!isLead(uchar(bytes.at(i)))) {
            ++i;
            continue;
        }
        if (i + 1 == bytes.size())
            return true;
        i += 2;
    }
    return false;
}

int cp1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // The position in the table gives the byte: U+2022 is at index 21, so it becomes 0x95. U+FFFD
    // marks bytes with no character and is excluded, or it would be written as 0x81.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u && u != 0xFFFD)
            return 0x80 + i;
    return -1;
}

} // namespace qv::richtext
