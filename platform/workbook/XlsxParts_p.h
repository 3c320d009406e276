// The parts of an .xlsx read through the scanner, shared by the reader and
// the writer's check of what it wrote: a part with its failure, a walk of
// a part to its end and the text of a shared or inline string.
#pragma once
#include "workbook/WorkbookReading_p.h"
#include "workbook/XmlScanner_p.h"
#include "workbook/ZipArchive_p.h"

#include <string>

namespace qv::workbook::detail {

// One part under the scanner; its failure is the part's own (archive,
// checksum) or else the XML's.
class Part
{
public:
    Part(ZipArchive &zip, const QString &name, ReadContext &context) : name(name), source(zip, name, context), xml(source) {}
    Failure failure() const
    {
        if (source.failure().failed())
            return source.failure();
        return damaged(QStringLiteral("part %1, line %2: XML error: %3").arg(name).arg(xml.line()).arg(xml.error()),
                       QStringLiteral("el XML de la parte %1 no se lee (línea %2)").arg(name).arg(xml.line()));
    }
    Failure cellFailure(const QString &en, const QString &es) const
    {
        return damaged(QStringLiteral("part %1, line %2: %3").arg(name).arg(xml.line()).arg(en), es);
    }

    QString name;
    ZipPart source;
    XmlScanner xml;
};

// The text of an <si> or <is> the scanner stands on: its <t> runs, phonetic
// runs left out. False when it does not read or passes kMaxToken.
bool readRichText(XmlScanner &xml, std::string *out);

// Reads the <c> the scanner stands on to its end tag, its value into
// `text`: the text of its <v>, or of its <is> (a text kept in the cell).
enum class CellRead { Empty, Value, TooLong, Failed };
CellRead readCellValue(XmlScanner &xml, std::string *text);

// Reads the part to its end, handing every start and end tag to `onTag`
// (which may read on through the scanner; a failure it returns stops the
// reading); the part's own failure when it does not read.
template <class OnTag>
Failure walk(ZipArchive &zip, const QString &name, ReadContext &context, OnTag onTag)
{
    Part part(zip, name, context);
    if (part.source.failure().failed())
        return part.source.failure();
    for (;;) {
        const XmlScanner::Token t = part.xml.next();
        if (t == XmlScanner::EndOfDocument)
            return {};
        if (t == XmlScanner::Invalid)
            return part.failure();
        if (t == XmlScanner::Text)
            continue;
        if (Failure f = onTag(part, t == XmlScanner::StartElement); f.failed())
            return f;
    }
}

// Reads a worksheet part to its end, handing each <row> of its sheetData and
// each <c> of a row (the scanner on its start tag; `onCell` may read on to
// the cell's end) to `onRow` and `onCell`.
template <class OnRow, class OnCell>
Failure walkSheetData(ZipArchive &zip, const QString &name, ReadContext &context, OnRow onRow, OnCell onCell)
{
    int sheetData = 0;
    return walk(zip, name, context, [&](Part &part, bool start) -> Failure {
        XmlScanner &xml = part.xml;
        if (!start) {
            if (sheetData && xml.depth() < sheetData)
                sheetData = 0;
            return {};
        }
        if (!sheetData) {
            if (xml.name() == "sheetData")
                sheetData = xml.depth();
            return {};
        }
        if (xml.depth() == sheetData + 2 && xml.name() == "c")
            return onCell(part);
        if (xml.depth() == sheetData + 1 && xml.name() == "row")
            return onRow(part);
        return {};
    });
}

} // namespace qv::workbook::detail
