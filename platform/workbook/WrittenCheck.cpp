// The finished workbook read back part by part through the reader's own
// scanner, nothing of it kept but the lengths of its shared texts.
#include "workbook/WrittenCheck_p.h"
#include "workbook/XlsxParts_p.h"

#include <zip.h>

#include <charconv>

namespace qv::workbook::detail {

namespace {

// Reads a finished workbook again and compares what its sheets hold with the tallies the writer
// kept. writtenShortfall walks the shared strings first, keeping their lengths, because cells name
// them by index; then it goes through the archive's entries, and Counter adds up rows, cells and
// text bytes for each expected sheet. The tallies are compared after the last entry, so sheets may
// lie in the archive in any order. The first failure or difference found is returned as English
// text.
const QString kSharedStrings = QStringLiteral("xl/sharedStrings.xml");

// The sheet number of a worksheet part, 0 for any other part.
int sheetNumber(const QString &part)
{
    static const QString prefix = QStringLiteral("xl/worksheets/sheet");
    if (!part.startsWith(prefix) || !part.endsWith(QLatin1String(".xml")))
        return 0;
    bool ok = false;
    // The number is what lies between the prefix and the four characters of ".xml": for
    // xl/worksheets/sheet12.xml that is 25 - 19 - 4 = 2 characters, "12". A name with no digits
    // there, as in sheet.xml, gives 0.
    const int n = QStringView(part).sliced(prefix.size(), part.size() - prefix.size() - 4).toInt(&ok);
    return ok ? n : 0;
}

bool isXml(const QString &part) { return part.endsWith(QLatin1String(".xml")) || part.endsWith(QLatin1String(".rels")); }

// Reads a part that is no XML to its end, for its checksum.
Failure readThrough(ZipArchive &zip, const QString &name, ReadContext &context)
{
    ZipPart part(zip, name, context);
    char buffer[64 * 1024];
    qint64 n = 0;
    // The failure is asked first because the part may already have failed on opening. A read of 0
    // or less ends the loop, and the part's failure tells which it was.
    while (!part.failure().failed() && (n = part.read(buffer, sizeof buffer)) > 0) {
    }
    return part.failure();
}

struct Counter
{
    // Lengths by shared index, complete before the first sheet is read; a reference, so the vector
    // must outlive the counter.
    const std::vector<qint64> &shared;
    std::string text;

    // A cell's text, read on to the cell's end tag.
    Failure cell(Part &part, SheetTally *found)
    {
        const QByteArrayView type = part.xml.attribute("t");
        // Settled before readCellValue moves the scanner off the start tag that carries the
        // attribute.
        const bool sharedText = type == "s", inlineText = type == "inlineStr";
        switch (readCellValue(part.xml, &text)) {
        case CellRead::Empty:
            return {};
        case CellRead::TooLong:
        case CellRead::Failed:
            return part.failure();
        case CellRead::Value:
            break;
        }
        if (inlineText)
            found->textBytes += qint64(text.size());
        // Other kinds of cell are already counted by sheet() and add no text bytes.
        if (!sharedText)
            return {};
        size_t index = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
        // The whole text must be an index: with 3 shared texts "2" passes, while "3", "2x" and an
        // empty text are refused.
        if (ec != std::errc() || end != text.data() + text.size() || index >= shared.size())
            return part.cellFailure(
                QStringLiteral("a cell names shared text %1 of %2").arg(QString::fromStdString(text)).arg(shared.size()), {});
        found->textBytes += shared[index];
        return {};
    }

    Failure sheet(ZipArchive &zip, const QString &name, ReadContext &context, SheetTally *found)
    {
        // Set back at each row and raised by its first cell, so a row without cells adds nothing
        // to rows.
        bool rowCounted = false;
        return walkSheetData(
            zip, name, context,
            [&](Part &) {
                rowCounted = false;
                return Failure{};
            },
            [&](Part &part) {
                if (!rowCounted) {
                    ++found->rows;
                    rowCounted = true;
                }
                ++found->cells;
                return cell(part, found);
            });
    }
};

QString describe(const SheetTally &t)
{
    return QStringLiteral("%1 rows, %2 cells, %3 bytes of text").arg(t.rows).arg(t.cells).arg(t.textBytes);
}

} // namespace

qint64 storedTextBytes(const char *utf8, qsizetype size)
{
    qint64 bytes = size;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The byte itself is in size already, so 6 more make the 7 of its code: a text of 3 bytes
        // with one such character counts 9.
        if (c < 0x20 && c != '\t' && c != '\n')
            bytes += 6;
    }
    return bytes;
}

QString writtenShortfall(const QString &path, const std::vector<SheetTally> &sheets)
{
    ZipArchive zip(path);
    if (zip.failure().failed())
        return zip.failure().en;
    const ReadOptions options;
    ReadContext context(options);

    std::vector<qint64> shared;
    if (zip.has(kSharedStrings)) {
        std::string text;
        const Failure f = walk(zip, kSharedStrings, context, [&](Part &part, bool start) -> Failure {
            if (!start || part.xml.name() != "si")
                return {};
            if (!readRichText(part.xml, &text))
                return part.failure();
            // The position here is the index cells use, so each si must add one entry, an empty
            // one too.
            shared.push_back(qint64(text.size()));
            return {};
        });
        if (f.failed())
            return f.en;
    }

    Counter counter{shared, {}};
    std::vector<SheetTally> found(sheets.size());
    std::vector<bool> seen(sheets.size(), false);
    const zip_int64_t entries = zip_get_num_entries(zip.handle(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char *entry = zip_get_name(zip.handle(), zip_uint64_t(i), 0);
        if (!entry)
            return QStringLiteral("archive entry %1 has no name").arg(i);
        const QString name = QString::fromUtf8(entry);
        if (name == kSharedStrings)
            continue;
        const int sheet = sheetNumber(name);
        Failure f;
        if (sheet >= 1 && size_t(sheet) <= sheets.size()) {
            seen[size_t(sheet - 1)] = true;
            f = counter.sheet(zip, name, context, &found[size_t(sheet - 1)]);
        } else if (isXml(name)) {
            f = walk(zip, name, context, [](Part &, bool) { return Failure{}; });
        } else {
            f = readThrough(zip, name, context);
        }
        if (f.failed())
            return f.en;
    }
    for (size_t s = 0; s < sheets.size(); ++s) {
        if (!seen[s])
            return QStringLiteral("sheet %1 is missing").arg(s + 1);
        if (found[s] != sheets[s])
            return QStringLiteral("sheet %1 holds %2 of the %3 written")
                .arg(s + 1)
                .arg(describe(found[s]), describe(sheets[s]));
    }
    return {};
}

} // namespace qv::workbook::detail
