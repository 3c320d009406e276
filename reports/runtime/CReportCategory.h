// CReportCategory: what the report category classes CReportC00 to CReportC09
// share: the sixteen request settings, the per-object state the report
// members work with, the output members and the paper list.
#pragma once
#include "automation/Object.h"
#include "data/Recordset.h"
#include "runtime/ReportRequest.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <functional>

namespace QvInformes {

class CReportCategory : public qv::Object, public ReportRequest
{
public:
    // `reportMembers`: the class's report member names in slot order; those
    // a part of the module has registered (ReportMembers.h) are offered.
    CReportCategory(QString className, const QStringList &reportMembers);
    ~CReportCategory() override;
    QString className() const override { return m_className; }

    // Output (ExecuteReport.cpp): runs mReport and writes FileSource in
    // ExportFormat; a temporary file when FileSource is empty.
    bool ExecuteReport();
    // Why the last ExecuteReport failed, for the person (Spanish); empty
    // after a success, when the cause is unknown, or when the layer that
    // failed has told the person already (a file the disk did not take).
    QString outputFailureCause;
    // What the person is told beside the success of the last ExecuteReport
    // (Spanish): a .doc too long for a word processor to keep its pages;
    // empty otherwise.
    QString outputWarning;
    // The bytes of the file FileSource names; empty when it cannot be read.
    QByteArray RetrievePDFInBytes();
    // Deletes the file FileSource names; always False.
    bool KillReport();
    // Papers of the default printer: {codes, names}, codes 1 to 41 only.
    qv::Variant GetPapers();
    void LoadPaperNames();

    // Where GetPapers takes the printer's paper codes from (tests).
    using PaperSource = std::function<QList<int>()>;
    static void setPaperSource(PaperSource source);

    // Per-object state of the report members.
    qv::ObjectPtr mProcedure; // "KDPoolConnection.KDProcedure"; none when it cannot be created
    qv::data::RecordsetPtr mRecordset1;
    qv::data::RecordsetPtr mRecordset2;
    qv::data::RecordsetPtr mRecordset3;
    qv::ObjectPtr mReport; // the layout of the running report
    QStringList mPaperNames; // 42 names, index = Windows paper code

private:
    QString m_className;
};

} // namespace QvInformes
