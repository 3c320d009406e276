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
    // The eighteen property procedures: every setting can be set, FileSource
    // and PictureReport also read back.
    addProperty(QStringLiteral("Preview"), {}, [this](const Variant &v) { Preview = v.toBool(); });
    addProperty(QStringLiteral("PrintWithCutGroup"), {}, [this](const Variant &v) { PrintWithCutGroup = v.toBool(); });
    addProperty(QStringLiteral("PrintWithTotal"), {}, [this](const Variant &v) { PrintWithTotal = v.toBool(); });
    addProperty(QStringLiteral("PrintWithLogo"), {}, [this](const Variant &v) { PrintWithLogo = v.toBool(); });
    addProperty(QStringLiteral("ExportFormat"), {}, [this](const Variant &v) { ExportFormat = v.toInt(); });
    addProperty(QStringLiteral("PaperSize"), {}, [this](const Variant &v) { PaperSize = v.toInt(); });
    addProperty(QStringLiteral("PaperOrientation"), {}, [this](const Variant &v) { PaperOrientation = v.toInt(); });
    addProperty(QStringLiteral("FontName"), {}, [this](const Variant &v) { FontName = v.toString(); });
    addProperty(QStringLiteral("FontSize"), {}, [this](const Variant &v) { FontSize = v.toInt(); });
    addProperty(QStringLiteral("FileSource"), [this] { return Variant(FileSource); },
                [this](const Variant &v) { FileSource = v.toString(); });
    addProperty(QStringLiteral("PictureReport"), [this] { return PictureReport; },
                [this](const Variant &v) { PictureReport = v; });
    addProperty(QStringLiteral("ReportParameter"), {}, [this](const Variant &v) { ReportParameter = v.toString(); });
    addProperty(QStringLiteral("ReportFilter"), {}, [this](const Variant &v) { ReportFilter = v.toString(); });
    addProperty(QStringLiteral("ControlCutGroup"), {}, [this](const Variant &v) { ControlCutGroup = v; });
    addProperty(QStringLiteral("ControlCutSum"), {}, [this](const Variant &v) { ControlCutSum = v; });
    addProperty(QStringLiteral("SumaryTotal"), {}, [this](const Variant &v) { SumaryTotal = v; });

    for (const QString &name : reportMembers) {
        if (ReportMember member = FindReportMember(name))
            addMethod(name, [this, member](qv::VariantList &) { return Variant(member(*this)); });
    }

    addMethod(QStringLiteral("ExecuteReport"), [this](qv::VariantList &) { return Variant(ExecuteReport()); });
    addMethod(QStringLiteral("RetrievePDFInBytes"), [this](qv::VariantList &) {
        const QByteArray bytes = RetrievePDFInBytes();
        qv::VariantList list;
        list.reserve(bytes.size());
        for (char c : bytes)
            list.append(qint64(uchar(c)));
        return Variant(list);
    });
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
