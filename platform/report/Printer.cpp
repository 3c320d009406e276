// Paper codes of the old printer interface mapped to page sizes.
#include "report/Printer.h"

#include <QPrinterInfo>
#include <QSizeF>
#include <cmath>

namespace qv::report {

// Each property works on the fields through `this`, so a change made by name is seen at once by
// C++ code and the other way round. PaperWidth and PaperHeight have no setter: they are worked out
// on each read from the code and the orientation.
Printer::Printer()
{
    addProperty(QStringLiteral("PaperSize"), [this] { return Variant(paperSize); },
                [this](const Variant &v) { paperSize = int(v.toInt()); });
    addProperty(QStringLiteral("Orientation"), [this] { return Variant(orientation); },
                [this](const Variant &v) { orientation = int(v.toInt()); });
    addProperty(QStringLiteral("Copies"), [this] { return Variant(copies); },
                [this](const Variant &v) { copies = int(v.toInt()); });
    addProperty(QStringLiteral("PaperWidth"), [this] { return Variant(paperWidth()); });
    addProperty(QStringLiteral("PaperHeight"), [this] { return Variant(paperHeight()); });
    addProperty(QStringLiteral("PaperSizes"), [] {
        VariantList codes;
        for (int c : availablePaperSizes())
            codes << Variant(c);
        return Variant(codes);
    });
}

QPageSize Printer::pageSizeForCode(int code)
{
    // Qt answers Custom for a code it does not know. Only the size falls back to A4; the code
    // stored in the printer stays as it was set.
    const QPageSize::PageSizeId id = QPageSize::id(code);
    return QPageSize(id == QPageSize::Custom ? QPageSize::A4 : id);
}

QList<int> Printer::availablePaperSizes()
{
    QList<int> codes;
    for (const QPageSize &size : QPrinterInfo::defaultPrinter().supportedPageSizes())
        if (size.windowsId() > 0)
            codes << size.windowsId();
    return codes;
}

// Twips from the size as the paper is defined (millimetres or inches), so
// that A4 reads 11906 x 16838 without the rounding of a converted size.
static QSizeF twipsOf(const QPageSize &size)
{
    const QSizeF d = size.definitionSize();
    switch (size.definitionUnits()) {
    // A4 is 210 x 297 mm, which gives 11905.5 x 16837.8 and is rounded by the callers to 11906 x
    // 16838.
    case QPageSize::Millimeter: return d * (1440 / 25.4);
    case QPageSize::Inch: return d * 1440;
    case QPageSize::Point: return d * 20;
    default: return size.size(QPageSize::Point) * 20;
    }
}

int Printer::paperWidth() const
{
    // The page size is upright whatever the orientation, so the sides are swapped here: A4 in
    // landscape is 16838 wide.
    const QSizeF t = twipsOf(pageSize());
    return int(std::lround(landscape() ? t.height() : t.width()));
}

int Printer::paperHeight() const
{
    const QSizeF t = twipsOf(pageSize());
    return int(std::lround(landscape() ? t.width() : t.height()));
}

} // namespace qv::report
