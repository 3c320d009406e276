// The entry object's name table, Build and its dispatch, and the forwarding
// of the request into the report object.
#include "runtime/CObject.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "runtime/DispatchTable.h"
#include "runtime/QvInformesLog.h"
#include "runtime/ReportSettings.h"
#include "system/RunOutcome.h"
#include "system/WriteFailure.h"
#include "ui/BusyPointer.h"

#include <new>

namespace QvInformes {
namespace {

const QString kBuildSource = QStringLiteral("[QvInformes.Build]");
const QString kKillSource = QStringLiteral("[QvInformes.Kill]");

} // namespace

CObject::CObject()
{
    using qv::Variant;
    // Slot order of the host interface: the writes, the two reads, the methods.
    addProperty(QStringLiteral("ApplicationName"), {}, [this](const Variant &v) { ApplicationName = v.toString(); });
    addProperty(QStringLiteral("ObjectName"), {}, [this](const Variant &v) { ObjectName = v.toString(); });
    addProperty(QStringLiteral("ReportId"), {}, [this](const Variant &v) { ReportId = v.toInt(); });
    declareProperties([this](const QString &name, Getter get, Setter set) {
        addProperty(name, std::move(get), std::move(set));
    });
    addMethod(QStringLiteral("Build"), [this](qv::VariantList &) { return Variant(Build()); });
    addMethod(QStringLiteral("SendCommonValues"), [this](qv::VariantList &) { return Variant(SendCommonValues()); });
    addMethod(QStringLiteral("Kill"), [this](qv::VariantList &) { return Variant(Kill()); });
    addMethod(QStringLiteral("FormResize"), [this](qv::VariantList &) { return Variant(FormResize()); });
}

CObject::~CObject()
{
    // Releasing the report object never reports anything at the end.
    mCategoryObject.reset();
}

bool CObject::Build()
{
    qv::ui::BusyPointer::setBusy(true);
    // Set before anything can fail: a failed Build still leaves the new key.
    Settings().mApplicationName = ApplicationName;
    try {
        QString reason;
        bool stopped = false;
        if (!LoadApplicationParameters(&reason, &stopped)) {
            // Noted for the host's exit status: the machine's reason, not the request's.
            if (stopped)
                qv::sys::noteRunFailure(qv::sys::RunFailure::Stopped);
            throw qv::AutomationError::standard(
                qv::AutomationError::InvalidProcedureCall,
                QStringLiteral("no se pudo leer la configuración de los informes (AplicationParameters, "
                               "aplicación '%1')%2")
                    .arg(ApplicationName, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        }
        if (const auto row = FindReportCode(ObjectName.toUpper())) {
            // The local reference keeps the running report alive even if a
            // second Build, arriving from a modal window of this one,
            // replaces mCategoryObject meanwhile.
            const qv::ObjectPtr report = qv::ClassRegistry::createObject(row->className);
            mCategoryObject = report;
            SendCommonValues();
            report->call(row->member);
        }
    } catch (const qv::AutomationError &e) {
        qv::ui::BusyPointer::setBusy(false);
        qCInfo(lcQvInformes) << "Build of" << ObjectName << "failed:" << e.toString();
        throw qv::AutomationError(e.number(), kBuildSource, e.description());
    } catch (const std::bad_alloc &) {
        // The machine's reason, as a full disk is: noted for the host.
        qv::ui::BusyPointer::setBusy(false);
        qv::sys::noteRunFailure(qv::sys::RunFailure::Stopped);
        throw qv::AutomationError(qv::AutomationError::InvalidProcedureCall, kBuildSource, qv::sys::noMemoryCause());
    } catch (const std::exception &e) {
        qv::ui::BusyPointer::setBusy(false);
        throw qv::AutomationError(qv::AutomationError::InvalidProcedureCall, kBuildSource,
                                  QString::fromLocal8Bit(e.what()));
    }
    qv::ui::BusyPointer::setBusy(false);
    return false;
}

bool CObject::SendCommonValues()
{
    const qv::ObjectPtr report = mCategoryObject;
    if (!report)
        return false;
    const std::pair<const char *, qv::Variant> values[] = {
        {"Preview", Preview},
        {"ExportFormat", ExportFormat},
        {"PaperSize", PaperSize},
        {"PaperOrientation", PaperOrientation},
        {"PrintWithCutGroup", PrintWithCutGroup},
        {"PrintWithTotal", PrintWithTotal},
        {"PrintWithLogo", PrintWithLogo},
        {"FontName", FontName},
        {"FontSize", FontSize},
        {"FileSource", FileSource},
        {"PictureReport", PictureReport},
        {"ReportParameter", ReportParameter},
        {"ReportFilter", ReportFilter},
        {"ControlCutGroup", ControlCutGroup},
        {"ControlCutSum", ControlCutSum},
        {"SumaryTotal", SumaryTotal},
    };
    try {
        for (const auto &[name, value] : values)
            report->set(QString::fromLatin1(name), value);
    } catch (const std::exception &e) {
        // The report then runs with its own start values for the rest.
        qCWarning(lcQvInformes) << "SendCommonValues stopped:" << e.what();
    }
    return false;
}

bool CObject::Kill()
{
    try {
        mCategoryObject.reset();
    } catch (const std::exception &e) {
        qv::ui::BusyPointer::setBusy(false);
        throw qv::AutomationError(qv::AutomationError::InvalidProcedureCall, kKillSource,
                                  QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace QvInformes
