// ReportRow: one row of the report method frame, the settings by which a
// report member departs from the shared steps, and the hooks where it adds
// its own steps (queries, texts, columns). Report families declare one per
// member and hand it to ReportFrame.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace QvInformes {

class ReportFrame;

// How ReportFilter is taken apart before the first query.
enum class FilterStyle {
    AuditDocument, // split at " And ": audit predicate, then the report date
    Whole,         // used whole by the member's own query
    Own,           // the member's `prepare` step takes it apart
};

// A filter without the report-date condition: failure, or an empty date.
enum class DateClause { Guarded, Tolerant };

// Prefix of the footer line when mPieImprimeNombre is set.
enum class FooterTag {
    State, // "[RC04R11] - Estado [ " state " ] "
    Dash,  // "[RC09R01] - "
    Short, // "[RC05R03] "
};

// Header query of the audit documents; the audit predicate follows it.
inline constexpr const char *kAuditHeaderQuery =
    "Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A "
    "Inner Join Entidades B On A.EntidadId = B.EntidadId Left Join EntidadesSucursales C On A.EntidadId = "
    "C.EntidadId And A.SucursalId = C.SucursalId Inner Join TipoAuditorias D On A.TipoAuditoriaId = "
    "D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId Where ";

struct ReportRow
{
    QString code;       // "C04R11"
    QString layoutName; // empty: "R" + code
    QString fileName;   // export file name before the extension; empty: the layout name

    FilterStyle filter = FilterStyle::AuditDocument;
    DateClause dateClause = DateClause::Guarded;
    // AuditDocument: the text the audit predicate is appended to.
    QString headerQuery = QString::fromUtf8(kAuditHeaderQuery);
    // Whole and Own: the member's first query (none: the body runs its own).
    std::function<QString(ReportFrame &)> firstQuery;
    bool layoutBeforeQuery = false; // the layout is created before the first query

    QString title;           // lblTitulo := title & AuditoriaNumero; empty leaves the layout's
    bool entityField = true;  // FEntidad := EntidadId & " - " & Entidad of the header row
    bool auditField = true;   // FAuditoria := Auditoria of the header row
    QString logoColumn;      // the logo file named by this column of the first row, not Logo.jpg

    QString footerLabel = QStringLiteral("LPie2");
    QString footerStart = QStringLiteral("[ Emitido por : ");
    FooterTag tag = FooterTag::State;
    bool setsEntityVisibility = true; // FEntidad shown by mCabeceraImprimeEntidad
    bool setsPageGroup = true;        // page numbers shown by mPieImprimePagina
    bool pageNumbers = true;          // false: the layout has no page group; its steps are skipped

    bool hasLine01 = true;
    QStringList stretched{QStringLiteral("ILogo"), QStringLiteral("lblTitulo")}; // run to the right edge
    QStringList fullWidthLines;  // lines that copy Line01
    int fixedOrientation = 0;    // 1 or 2 whatever the request says; 0 takes the request's
    bool tolerantLayoutSteps = false; // body, footer, paper and fitting skip failing statements
    bool keepCallerFile = false; // formats 2 to 6 write to a FileSource the caller gave

    std::function<void(ReportFrame &)> prepare; // Own filter style
    std::function<void(ReportFrame &)> body;    // the report's queries, binding and texts
    std::function<void(ReportFrame &)> fit;     // the report's own geometry, after the shared one
    // Takes over the export of a format (true when it did), e.g. a workbook.
    std::function<bool(ReportFrame &)> output;
    // Text of the failure message; empty function: the no-data text.
    std::function<QString(const ReportFrame &)> failureText;
};

} // namespace QvInformes
