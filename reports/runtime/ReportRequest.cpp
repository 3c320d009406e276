// The request settings as properties of the entry object and the report objects.
#include "runtime/ReportRequest.h"

namespace QvInformes {

// Ties each setting to a property through the caller's `add`, which takes a name, a getter and a
// setter. The calls run in slot order, so a setting moved or inserted here shifts the slots after
// it. The setters capture `this` and write straight into the struct, which therefore has to stay
// at its address for as long as the properties exist.
void ReportRequest::declareProperties(const AddProperty &add)
{
    using qv::Variant;
    add(QStringLiteral("Preview"), {}, [this](const Variant &v) { Preview = v.toBool(); });
    add(QStringLiteral("PrintWithCutGroup"), {}, [this](const Variant &v) { PrintWithCutGroup = v.toBool(); });
    add(QStringLiteral("PrintWithTotal"), {}, [this](const Variant &v) { PrintWithTotal = v.toBool(); });
    add(QStringLiteral("PrintWithLogo"), {}, [this](const Variant &v) { PrintWithLogo = v.toBool(); });
    add(QStringLiteral("ExportFormat"), {}, [this](const Variant &v) { ExportFormat = v.toInt(); });
    add(QStringLiteral("PaperSize"), {}, [this](const Variant &v) { PaperSize = v.toInt(); });
    add(QStringLiteral("PaperOrientation"), {}, [this](const Variant &v) { PaperOrientation = v.toInt(); });
    add(QStringLiteral("FontName"), {}, [this](const Variant &v) { FontName = v.toString(); });
    add(QStringLiteral("FontSize"), {}, [this](const Variant &v) { FontSize = v.toInt(); });
    add(QStringLiteral("FileSource"), [this] { return Variant(FileSource); },
        [this](const Variant &v) { FileSource = v.toString(); });
    // Kept as a Variant both ways, so a picture handed in as an object or as text reads back
    // unconverted.
    add(QStringLiteral("PictureReport"), [this] { return PictureReport; },
        [this](const Variant &v) { PictureReport = v; });
    add(QStringLiteral("ReportParameter"), {}, [this](const Variant &v) { ReportParameter = v.toString(); });
    add(QStringLiteral("ReportFilter"), {}, [this](const Variant &v) { ReportFilter = v.toString(); });
    // These last three are stored as they come, without conversion; their type is left for the
    // reader to examine.
    add(QStringLiteral("ControlCutGroup"), {}, [this](const Variant &v) { ControlCutGroup = v; });
    add(QStringLiteral("ControlCutSum"), {}, [this](const Variant &v) { ControlCutSum = v; });
    add(QStringLiteral("SumaryTotal"), {}, [this](const Variant &v) { SumaryTotal = v; });
}

} // namespace QvInformes
