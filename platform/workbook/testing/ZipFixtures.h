// Zip archives written by zlib for tests of hostile workbooks: a part may be
// a head, a body repeated many times and a tail, compressed once and copied,
// so a part of hundreds of megabytes is written in a moment and takes
// kilobytes on disk. A part may also say a size other than its real one.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

#include <zlib.h>

namespace qv::workbook::testing {

struct ZipPiece
{
    QString name;
    QByteArray head;
    QByteArray body;  // repeated `times` times after the head
    qint64 times = 0;
    QByteArray tail;
    // When set, the size the archive's directory gives for the part, in place of the real one.
    qint64 claimedSize = -1;
    // A checksum that does not match the part's bytes.
    bool wrongChecksum = false;
};

namespace zipdetail {

inline QByteArray deflated(z_stream &z, const QByteArray &in, int flush)
{
    QByteArray out;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
    z.avail_in = uInt(in.size());
    do {
        char buffer[65536];
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
    } while (z.avail_out == 0 || z.avail_in > 0);
    return out;
}

inline void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

inline void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace zipdetail

// Writes the archive; false when the file cannot be written. Sizes stay
// under 4 GB (no zip64).
inline bool writeZip(const QString &path, const std::vector<ZipPiece> &pieces)
{
    using namespace zipdetail;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray directory;
    for (const ZipPiece &p : pieces) {
        z_stream z{};
        if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        // A full flush after the head and after the body leaves the body's
        // compressed bytes free of what came before, so they can be copied.
        const QByteArray head = deflated(z, p.head, Z_FULL_FLUSH);
        const QByteArray body = p.times > 0 ? deflated(z, p.body, Z_FULL_FLUSH) : QByteArray();
        const QByteArray tail = deflated(z, p.tail, Z_FINISH);
        deflateEnd(&z);
        uLong crc = crc32(0, reinterpret_cast<const Bytef *>(p.head.constData()), uInt(p.head.size()));
        const uLong bodyCrc = crc32(0, reinterpret_cast<const Bytef *>(p.body.constData()), uInt(p.body.size()));
        for (qint64 i = 0; i < p.times; ++i)
            crc = crc32_combine(crc, bodyCrc, z_off_t(p.body.size()));
        crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef *>(p.tail.constData()), uInt(p.tail.size())), z_off_t(p.tail.size()));
        if (p.wrongChecksum)
            crc ^= 1;
        const qint64 size = p.claimedSize >= 0 ? p.claimedSize : p.head.size() + p.body.size() * p.times + p.tail.size();
        const qint64 packed = head.size() + body.size() * p.times + tail.size();
        const QByteArray name = p.name.toUtf8();
        const quint32 offset = quint32(file.pos());
        // What the local header and the directory entry both say of the part.
        auto entry = [&](QByteArray &out) {
            put16(out, 20);  // version needed
            put16(out, 0);   // flags
            put16(out, 8);   // deflated
            put16(out, 0);   // time
            put16(out, 0x21);  // 1 January 1980
            put32(out, quint32(crc));
            put32(out, quint32(packed));
            put32(out, quint32(size));
            put16(out, quint16(name.size()));
            put16(out, 0);   // extra field
        };
        QByteArray local;
        put32(local, 0x04034b50);
        entry(local);
        local += name;
        if (file.write(local) != local.size() || file.write(head) != head.size())
            return false;
        for (qint64 i = 0; i < p.times; ++i)
            if (file.write(body) != body.size())
                return false;
        if (file.write(tail) != tail.size())
            return false;
        put32(directory, 0x02014b50);
        put16(directory, 20);  // version made by
        entry(directory);
        put16(directory, 0);   // comment
        put16(directory, 0);   // disk
        put16(directory, 0);   // internal attributes
        put32(directory, 0);   // external attributes
        put32(directory, offset);
        directory += name;
    }
    const quint32 start = quint32(file.pos());
    QByteArray end = directory;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, quint16(std::min<size_t>(pieces.size(), 0xFFFF)));
    put16(end, quint16(std::min<size_t>(pieces.size(), 0xFFFF)));
    put32(end, quint32(directory.size()));
    put32(end, start);
    put16(end, 0);
    return file.write(end) == end.size() && file.flush();
}

// The parts of a workbook around `sheet` (and its shared strings when given).
inline std::vector<ZipPiece> workbookPieces(ZipPiece sheet, std::optional<ZipPiece> sharedStrings = {})
{
    std::vector<ZipPiece> pieces;
    pieces.push_back({QStringLiteral("xl/workbook.xml"),
                      "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                      "<sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
                      {}, 0, {}});
    pieces.push_back({QStringLiteral("xl/_rels/workbook.xml.rels"),
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>",
                      {}, 0, {}});
    if (sharedStrings) {
        sharedStrings->name = QStringLiteral("xl/sharedStrings.xml");
        pieces.push_back(std::move(*sharedStrings));
    }
    sheet.name = QStringLiteral("xl/worksheets/sheet1.xml");
    pieces.push_back(std::move(sheet));
    return pieces;
}

// A sheet of rows of `cells` numbers without references, repeated to about
// `bytes` once inflated (R2: 500 MB of sheet in a file of a few hundred KB).
inline ZipPiece denseSheet(qint64 bytes, int cells = 20)
{
    QByteArray row = "<row>";
    for (int c = 0; c < cells; ++c)
        row += "<c><v>1</v></c>";
    row += "</row>";
    QByteArray body;
    while (body.size() < 64 * 1024)
        body += row;
    return {{}, "<worksheet><sheetData>", body, bytes / body.size(), "</sheetData></worksheet>"};
}

// A sheet of a heading row and `times` copies of one row, each written
// without references (a row follows the last): a sheet of a million rows in
// a moment and a few MB. `heading` and `row` are <row> elements.
inline ZipPiece repeatedRowSheet(const QByteArray &heading, const QByteArray &row, qint64 times)
{
    // About 64 KB of rows compressed once and copied; the rest in the tail.
    const qint64 each = std::max<qint64>(1, std::min<qint64>(times, 64 * 1024 / std::max<qsizetype>(row.size(), 1)));
    QByteArray body;
    for (qint64 i = 0; i < each; ++i)
        body += row;
    QByteArray tail;
    for (qint64 i = 0; i < times % each; ++i)
        tail += row;
    return {{}, "<worksheet><sheetData>" + heading, body, times / each, tail + "</sheetData></worksheet>"};
}

} // namespace qv::workbook::testing
