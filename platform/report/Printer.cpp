// Paper codes of the old printer interface mapped to page sizes.
#include "report/Printer.h"

#include <QSizeF>
#include <cmath>

namespace qv::report {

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
}

QPageSize Printer::pageSizeForCode(int code)
{
    switch (code) {
    case 1: case 2: return QPageSize(QPageSize::Letter);
    case 3: return QPageSize(QPageSize::Tabloid);
    case 4: return QPageSize(QPageSize::Ledger);
    case 5: return QPageSize(QPageSize::Legal);
    case 6: return QPageSize(QPageSize::Statement);
    case 7: return QPageSize(QPageSize::Executive);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::B4);
    case 13: return QPageSize(QPageSize::B5);
    case 14: return QPageSize(QPageSize::Folio);
    case 20: return QPageSize(QPageSize::Comm10E);
    case 27: return QPageSize(QPageSize::DLE);
    case 28: return QPageSize(QPageSize::C5E);
    default: return QPageSize(QPageSize::A4);
    }
}

// Twips from the size as the paper is defined (millimetres or inches), so
// that A4 reads 11906 x 16838 without the rounding of a converted size.
static QSizeF twipsOf(const QPageSize &size)
{
    const QSizeF d = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter: return d * (1440 / 25.4);
    case QPageSize::Inch: return d * 1440;
    case QPageSize::Point: return d * 20;
    default: return size.size(QPageSize::Point) * 20;
    }
}

int Printer::paperWidth() const
{
    const QSizeF t = twipsOf(pageSize());
    return int(std::lround(landscape() ? t.height() : t.width()));
}

int Printer::paperHeight() const
{
    const QSizeF t = twipsOf(pageSize());
    return int(std::lround(landscape() ? t.width() : t.height()));
}

} // namespace qv::report
