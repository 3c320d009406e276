// Titles are those the reports print in their title label (without the audit
// number that follows some); a qualifier tells apart reports of one title.
#include "ReportCatalog.h"

#include "Modules.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"

#include <QHash>

namespace qv::host {
namespace {

// Builds one table of reports and answers from it: the lookup by code, the menu text of an entry
// and whether the module has the member an entry names. The table is filled on first use and is
// constant from then on, so pointers into it stay valid. The family names are namespace-level
// objects that the table copies, so the catalogue must not be asked for from another file's static
// initialiser, which could run before they exist.
const QString WorkOrders = QStringLiteral("Órdenes de trabajo e informes analíticos");
const QString FollowUp = QStringLiteral("Informes de seguimiento y estadísticas");
const QString Synthetic = QStringLiteral("Informes sintéticos y definitivos");
const QString Papers = QStringLiteral("Papeles de trabajo");
const QString Planning = QStringLiteral("Planificación y calificación");
const QString Events = QStringLiteral("Eventos y resúmenes");

// The order of the add calls is the order of the catalogue and of reportCodes(), so a new report
// goes at its dispatch position and not beside others of its family. Nothing here rejects a code
// entered twice; findReport would then return the first one.
QList<ReportEntry> buildCatalog()
{
    QList<ReportEntry> list;
    // Fills in the two names an entry derives from its code: "C04R11" gives the member
    // "PrintReport_C04R11" and the layout "RC04R11". A memberCode replaces the code in both names
    // but leaves the entry's own code alone. Titles and qualifiers are decoded as UTF-8 because
    // they hold accented letters, while codes are plain ASCII.
    const auto add = [&list](const char *code, const char *title, const char *qualifier, const QString &family,
                             FilterStyle style, const char *memberCode = nullptr) {
        const QString c = QString::fromLatin1(code);
        const QString m = memberCode ? QString::fromLatin1(memberCode) : c;
        list.append({c, QString::fromUtf8(title), QString::fromUtf8(qualifier), family, style,
                     QStringLiteral("PrintReport_") + m, QStringLiteral("R") + m});
    };
    using S = FilterStyle;
    add("C01R06", "Plan de Trabajo - Manual de Procedimientos", "", Planning, S::WorkPlan);
    add("C01R08", "Manual de Procedimientos - Temario", "", Planning, S::WorkPlan);
    add("C04R01", "Orden de Trabajo", "", WorkOrders, S::AuditAndDate);
    add("C04R02", "Orden de Trabajo", "con tareas", WorkOrders, S::AuditAndDate);
    add("C04R03", "Orden de Trabajo", "con alcance de tareas", WorkOrders, S::AuditAndDate);
    add("C04R11", "Informe Analítico", "", WorkOrders, S::AuditAndDate);
    add("C04R12", "Informe Analítico", "con respuesta", WorkOrders, S::AuditAndDate);
    add("C04R13", "Informe de Auditoría Interna", "", WorkOrders, S::AuditAndDate);
    add("C04R14", "Informe de Auditoría Interna - Informe detallado", "", WorkOrders, S::AuditAndDate);
    add("C04R15", "Informe de Auditoría Interna", "consideraciones", WorkOrders, S::AuditAndDate);
    add("C04R16", "Informe de Auditoría Interna - Informe detallado", "con recomendaciones", WorkOrders,
        S::AuditAndDate);
    add("C04R17", "Informe Analítico", "por gerencia", WorkOrders, S::AuditAndDate);
    add("C04R18", "Informe Analítico", "con respuesta, por gerencia", WorkOrders, S::AuditAndDate);
    add("C04R19", "Informe Analítico", "por auditado", WorkOrders, S::AuditAndDate);
    add("C04R20", "Informe Analítico", "con respuesta, por auditado", WorkOrders, S::AuditAndDate);
    add("C04R21", "Informe Analítico Preliminar", "", WorkOrders, S::AuditAndDate);
    add("C04R22", "Informe Analítico", "para la respuesta del auditado", WorkOrders, S::AuditAndDate);
    add("C04R23", "Informe Analítico Memo", "", WorkOrders, S::AuditAndDate);
    add("C04R24", "Informe Analítico de Obs. Regularizadas", "", WorkOrders, S::AuditAndDate);
    add("C04R31", "Informe Sintético", "", Synthetic, S::AuditAndDate);
    add("C04R32", "Resumen Ejecutivo", "", Synthetic, S::AuditAndDate);
    add("C04R33", "Detalle de Objetivos de Control y Alcances", "", Synthetic, S::AuditAndDate);
    add("C04R34", "Informe Sintético", "segundo formato", Synthetic, S::AuditAndDate);
    add("C04R35", "Informe Sintético", "tercer formato", Synthetic, S::AuditAndDate);
    add("C04R36", "Informe de Auditoría Interna", "sintético", Synthetic, S::AuditAndDate);
    add("C04R37", "Informe de Auditoría Interna", "sintético, segundo formato", Synthetic, S::AuditAndDate);
    add("C04R38", "INFORME DEFINITIVO", "", Synthetic, S::AuditAndDate);
    add("C04R39", "INFORME DEFINITIVO", "segundo formato", Synthetic, S::AuditAndDate);
    // Listed as C04R40 but served by the report before it: the member becomes "PrintReport_C04R39"
    // and the layout "RC04R39". The probe therefore finds this entry whenever it finds C04R39.
    add("C04R40", "INFORME DEFINITIVO", "segundo formato", Synthetic, S::AuditAndDate, "C04R39");
    add("C04R51", "Auditoría Interna - Hoja Indice", "", Papers, S::AuditAndDate);
    add("C04R52", "Auditoría Interna - Hoja Llave", "", Papers, S::AuditAndDate);
    add("C04R53", "Auditoría Interna - Hoja Llave", "con apertura y cierre", Papers, S::AuditAndDate);
    add("C04R55", "Auditoría Interna - Detalle de Muestras", "", Papers, S::AuditAndDate);
    // The family is chosen per entry and does not follow from the code: the C05 reports share
    // Planning with the C01 ones, while the C04 codes are spread over three families.
    add("C05R03", "Ficha de Modelo de Calificación", "", Planning, S::RatingModel);
    add("C05R04", "Ficha de Modelo de Calificación - Detalle de Fórmulas", "", Planning, S::RatingModel);
    add("C05R05", "Informe de Calificación - ( Ejecutivo )", "", Planning, S::Audit);
    add("C05R07", "Informe de Calificación - ( Version Preliminar )", "", Planning, S::Audit);
    add("C05R08", "Informe de Calificación - ( Ejecutivo )", "con detalle de procesos", Planning, S::Audit);
    add("C05R09", "Informe de Calificación - ( Ejecutivo )", "segundo formato", Planning, S::Audit);
    add("C06R01", "Auditoría Interna - Informe de Seguimiento", "", FollowUp, S::FollowUpKeyword);
    // Dispatched, but no report of this code exists in the module.
    add("C06R02", "", "", FollowUp, S::Pending);
    add("C06R28", "Informe de Seguimiento - Detalle de Stock a una Fecha", "", FollowUp, S::FollowUpPeriod);
    add("C06R29", "Informe de Seguimiento - Detalle de Altas", "", FollowUp, S::FollowUpPeriod);
    add("C06R30", "Informe de Seguimiento - Detalle de Bajas", "", FollowUp, S::FollowUpPeriod);
    add("C06R31", "Informe de Seguimiento (Detalle de Observaciones Críticas)", "", FollowUp, S::FollowUpPeriod);
    add("C06R32", "Informe de Seguimiento - Detalle de Stock a una Fecha", "segundo formato", FollowUp,
        S::FollowUpPeriod);
    add("C06R61", "Estadística de Seguimiento - Observaciones en Seguimiento por Estados", "", FollowUp,
        S::FollowUpWhole);
    add("C06R62", "Estadística de Seguimiento - Detalle de Stock, Altas y Bajas", "", FollowUp, S::FollowUpPeriod);
    add("C06R63", "Estadística de Seguimiento - Antigüedad de Observaciones Vencidas", "", FollowUp,
        S::FollowUpDate);
    add("C06R64", "Estadística de Seguimiento - Observaciones No Críticas por Origen y Ciclo", "", FollowUp,
        S::FollowUpPeriod);
    add("C06R65", "Estadística de Seguimiento - Observaciones en Seguimiento por Estados", "por ejercicio",
        FollowUp, S::FollowUpWhole);
    add("C06R66", "Estadística de Seguimiento - Observaciones en Seguimiento por Estados",
        "por ejercicio, segundo formato", FollowUp, S::FollowUpWhole);
    // With no title or qualifier, the menu text falls back to the bare code, plus the pending mark
    // when the entry is unavailable.
    add("C07R51", "", "", Events, S::Pending);
    add("C08R05", "Informe de Eventos de Auditorías", "", Events, S::EntityAudits);
    add("C09R01", "Detalle de Auditorias Realizadas Con Alcance de Tareas", "", Events, S::EntityAudits);
    add("C09R02", "Informe Analítico", "varias auditorías", Events, S::EntityAudits);
    add("C09R04", "Informe de Auditoría Interna", "auditorías finalizadas", Events, S::ClosedAudits);
    return list;
}

} // namespace

const QList<ReportEntry> &reportCatalog()
{
    static const QList<ReportEntry> catalog = buildCatalog();
    return catalog;
}

// Compares the code as given, so "c04r11" finds nothing; a caller with typed input must convert it
// to upper case first. The result points into the static catalogue and is not the caller's to
// delete.
const ReportEntry *findReport(const QString &code)
{
    for (const ReportEntry &e : reportCatalog())
        if (e.code == code)
            return &e;
    return nullptr;
}

// This order is set by hand and differs from the table's, where Planning comes first. A family
// newly used in the table has to be added here too, since this list is not derived from the
// entries.
const QStringList &reportFamilies()
{
    static const QStringList families{WorkOrders, FollowUp, Synthetic, Papers, Planning, Events};
    return families;
}

// Appends only the parts that exist: C04R12 gives "C04R12 - Informe Analítico (con respuesta)",
// and an unavailable C06R02 gives "C06R02 (pendiente)". Availability is the caller's answer; the
// entry's filter style is not looked at here.
QString menuText(const ReportEntry &entry, bool available)
{
    QString text = entry.code;
    if (!entry.title.isEmpty())
        text += QStringLiteral(" - ") + entry.title;
    if (!entry.qualifier.isEmpty())
        text += QStringLiteral(" (%1)").arg(entry.qualifier);
    if (!available)
        text += QStringLiteral(" (pendiente)");
    return text;
}

// The cache is held through a shared pointer captured by value, so copies of the returned probe
// share it and the category objects live until the last copy is gone. Each call of this function
// starts a new, empty cache.
MemberProbe moduleMemberProbe()
{
    // One category object per class answers for all of its reports.
    auto objects = std::make_shared<QHash<QString, ObjectPtr>>();
    return [objects](const ReportEntry &entry) {
        // The class name comes from the code's category: "C04R11" and "C04R55" both lead to
        // "QvInformes.CReportC04", so one object serves both.
        const QString cls = QStringLiteral("QvInformes.CReport") + entry.code.left(3);
        // Tests for the key and not for a usable object, because a failed creation is cached as
        // well.
        if (!objects->contains(cls)) {
            ObjectPtr object;
            try {
                // An AutomationError leaves the object null, which makes the category's reports
                // unavailable instead of ending the probe. Other exceptions still reach the
                // caller.
                object = ClassRegistry::createObject(cls);
            } catch (const AutomationError &) {
            }
            // Stored even when null, so a category that could not be created is tried once and not
            // again for each of its reports. A module that becomes available later is noticed only
            // by a new probe.
            objects->insert(cls, object);
        }
        const ObjectPtr object = objects->value(cls);
        // The null test must come first, as a failed category has no object to ask. The question
        // is put for the entry's member, not its code, which is what lets C04R40 be answered by
        // the member of C04R39.
        return object && object->hasMethod(entry.member);
    };
}

} // namespace qv::host
