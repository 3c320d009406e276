// CObject ("QvInformes.CObject"): the reports module's entry object. The host
// writes a request into its properties and calls Build, which reloads the
// report settings, creates the report category object of the code and calls
// its member "PrintReport_" + code by name.
#pragma once
#include "automation/Object.h"
#include "runtime/ReportRequest.h"

namespace QvInformes {

class CObject : public qv::Object, public ReportRequest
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

    // Request values, as the host wrote them (the rest in ReportRequest).
    QString ApplicationName;
    QString ObjectName;
    qint64 ReportId = 0;

private:
    qv::ObjectPtr mCategoryObject;
};

} // namespace QvInformes
