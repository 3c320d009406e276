// CObject ("QvInformes.CObject"): the reports module's entry object. The host
// writes a request into its properties and calls Build, which reloads the
// report settings, creates the report category object of the code and calls
// its member "PrintReport_" + code by name.
#pragma once
#include "automation/Object.h"

namespace QvInformes {

class CObject : public qv::Object
{
public:
    CObject();
    ~CObject() override;
    QString className() const override { return QStringLiteral("QvInformes.CObject"); }

    // The four methods always give False; failures of Build and Kill are
    // raised as qv::AutomationError with the sources "[QvInformes.Build]"
    // and "[QvInformes.Kill]".
    bool Build();
    bool SendCommonValues();
    bool Kill();
    bool FormResize() { return false; }

    // The report object of the last dispatched request (none before).
    qv::ObjectPtr categoryObject() const { return mCategoryObject; }

    // Request values, as the host wrote them.
    QString ApplicationName;
    QString ObjectName;
    qint64 ReportId = 0;
    bool Preview = false;
    qint64 ExportFormat = 0;
    qint64 PaperSize = 0;
    qint64 PaperOrientation = 0;
    bool PrintWithCutGroup = false;
    bool PrintWithTotal = false;
    bool PrintWithLogo = false;
    QString FontName;
    qint64 FontSize = 0;
    QString FileSource;
    qv::Variant PictureReport;
    QString ReportParameter;
    QString ReportFilter;
    qv::Variant ControlCutGroup;
    qv::Variant ControlCutSum;
    qv::Variant SumaryTotal;

private:
    qv::ObjectPtr mCategoryObject;
};

} // namespace QvInformes
