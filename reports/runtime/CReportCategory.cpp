// Name table, life cycle and the file members of the report category base.
#include "runtime/CReportCategory.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "runtime/QvInformesLog.h"
#include "runtime/ReportFiles.h"
#include "runtime/ReportMembers.h"

namespace QvInformes {

CReportCategory::CReportCategory(QString className, const QStringList &reportMembers)
    : m_className(std::move(className))
{
    using qv::Variant;
    // The request settings, written by the entry object.
    declareProperties([this](const QString &name, Getter get, Setter set) {
        addProperty(name, std::move(get), std::move(set));
    });

    for (const QString &name : reportMembers) {
        if (ReportMember member = FindReportMember(name))
            addMethod(name, [this, member](qv::VariantList &) { return Variant(member(*this)); });
    }

    addMethod(QStringLiteral("ExecuteReport"), [this](qv::VariantList &) { return Variant(ExecuteReport()); });
    addMethod(QStringLiteral("RetrievePDFInBytes"),
              [this](qv::VariantList &) { return ByteArrayValue(RetrievePDFInBytes()); });
    addMethod(QStringLiteral("KillReport"), [this](qv::VariantList &) { return Variant(KillReport()); });
    addMethod(QStringLiteral("GetPapers"), [this](qv::VariantList &) { return GetPapers(); });

    // A missing data-access component is not an error here: the report
    // members fail at their first query instead.
    try {
        mProcedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
    } catch (const qv::AutomationError &e) {
        qCInfo(lcQvInformes) << m_className << "has no data access:" << e.toString();
    }
}

CReportCategory::~CReportCategory()
{
    mReport.reset();
    mProcedure.reset();
}

QByteArray CReportCategory::RetrievePDFInBytes() { return RetrieveFileBytes(FileSource); }

bool CReportCategory::KillReport()
{
    KillFile(FileSource);
    return false;
}

} // namespace QvInformes
