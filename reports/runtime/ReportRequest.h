// ReportRequest: the sixteen request settings that the entry object takes
// from its host and forwards to the report object, which both expose as
// properties in the same slot order.
#pragma once
#include "automation/Object.h"

#include <functional>

namespace QvInformes {

struct ReportRequest
{
    bool Preview = false;
    bool PrintWithCutGroup = false;
    bool PrintWithTotal = false;
    bool PrintWithLogo = false;
    qint64 ExportFormat = 0;
    qint64 PaperSize = 0;
    qint64 PaperOrientation = 0;
    QString FontName;
    qint64 FontSize = 0;
    QString FileSource;
    qv::Variant PictureReport;
    QString ReportParameter;
    QString ReportFilter;
    qv::Variant ControlCutGroup;
    qv::Variant ControlCutSum;
    qv::Variant SumaryTotal;

    using AddProperty = std::function<void(const QString &, qv::Object::Getter, qv::Object::Setter)>;
    // Declares the settings as properties, in slot order: every one can be
    // written; FileSource and PictureReport also read back.
    void declareProperties(const AddProperty &add);
};

} // namespace QvInformes
