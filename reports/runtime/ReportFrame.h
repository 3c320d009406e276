// ReportFrame: the steps every report member shares (filter, first query,
// layout and logo, header, footer, paper and fitting, flags and tag, output,
// failure path), driven by the member's ReportRow. `run()` is the usual
// order; a family whose reports depart from it (split reports, several
// passes) calls the steps itself.
#pragma once
#include "automation/Variant.h"
#include "data/Recordset.h"
#include "runtime/ReportRow.h"

#include <QDate>
#include <functional>
#include <new>
#include <stdexcept>

namespace qv {
class OutputError;
}

namespace QvInformes {

class CReportCategory;

// Texts of the frame.
inline constexpr const char *kNoDataMessage = "No Hay Información para el Reporte Seleccionado";
inline constexpr const char *kExportDoneMessage = "La Exportación Finalizó con Éxito";
inline constexpr const char *kExportFailedMessage = "La Exportación No se Pudo Realizar";
inline constexpr const char *kPreviewFailedMessage = "La Vista Previa No se Pudo Realizar";
inline constexpr const char *kPrintFailedMessage = "La Impresión No se Pudo Realizar";
inline constexpr const char *kFolderTitle = "Open Folder";

// Thrown by a step when a query the report needs gives nothing.
class NoData : public std::runtime_error
{
public:
    explicit NoData(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// Thrown when a query the report needs found no rows (rather than failing).
class NoRows : public NoData
{
public:
    using NoData::NoData;
};

// Thrown when the data layer failed a query the report needs (a broken
// filter, a damaged database), as against finding no rows.
class QueryFailed : public std::runtime_error
{
public:
    explicit QueryFailed(const QString &what) : std::runtime_error(what.toStdString()) {}
};

// A query the machine stopped (a full disk, an I/O error, no memory, a
// database still busy after its wait): the report could not be made, which
// is neither a report without data nor a query the database refused.
class QueryStopped : public QueryFailed
{
public:
    QueryStopped(const QString &what, const QString &cause) : QueryFailed(what), m_cause(cause) {}
    // Why, in Spanish, for the person.
    QString cause() const { return m_cause; }

private:
    QString m_cause;
};

class ReportFrame
{
public:
    ReportFrame(CReportCategory &report, const ReportRow &row);

    // Steps 1 to 12: True once the report reached its output, False after
    // the failure path or a failed output (message shown, pointer normal).
    // Never throws.
    bool run();
    // Runs steps of the member's own order (several passes, a split report)
    // under the failure path: True when they ran through, False after it.
    bool guarded(const std::function<void()> &steps);

    // The steps. Guarded ones throw; the frame's failure path catches.
    void takeFilter();
    void firstQuery();
    void createLayout();
    void logo();            // failures skipped
    void headerControls();
    void footerText();
    void paper();           // printer, margins, width, Line01, stretched controls, page group
    void flags();           // visibility and tag; failures skipped
    void output();          // by ExportFormat
    // The export's outcome told to the person, and a failure noted for the
    // host's exit status. A failure's `cause` (Spanish) follows the message;
    // a success's `warning` (Spanish) follows it in the same box.
    void tellExport(bool written, const QString &cause = {}, const QString &warning = {});
    // Runs `write`, which answers whether the file was written whole and
    // may set its own Spanish cause, or a warning for a file written whole,
    // holding what the files tell meanwhile (qv::sys::HeldNotices), and
    // tells the export's outcome in one box with all of it as the cause;
    // for output() and a report that writes its file itself.
    void writeAndTell(const std::function<bool(QString *cause, QString *warning)> &write);
    void releaseLayout();
    // Ends the run with the no-data message (or the row's own).
    bool failurePath(const QString &error);
    // Ends the run with the failed output's message (preview, print or
    // export, as asked) and `cause` after it.
    bool runFailed(const QString &cause);
    // Ends the run of a preview, print or export that could not be
    // completed (the page file, the printer, the file): its own message
    // with the cause, and the failure noted for the host's exit status.
    bool outputFailed(const qv::OutputError &error);
    // Ends the run of a report whose query the machine stopped: the message
    // of the output asked for with the cause, the failure noted.
    bool queryStopped(const QueryStopped &error);
    // Notes a query's failure for the host's exit status (a layout's handler
    // notes it before its error ends the run).
    static void noteQueryFailure(const QueryFailed &error);

    // Services for the report's own steps.
    CReportCategory &report;
    const ReportRow &row;
    QString layoutName() const;
    QStringList conditions;  // ReportFilter split at " And "
    QString auditPredicate;  // the first condition
    QString reportDate;      // the second condition less its fixed texts, trimmed
    QString lastError;       // what ended the run in the failure path
    bool endedForNoRows = false; // the failure path was taken because a query found no rows
    QString exportName;      // export file name before the extension; a pass may change it

    // Every query a report runs after its first is one of these two.
    // The rows, or null when the query found nothing; a failed call throws
    // with the database's own text, which a guarded step turns into the
    // failure path (and the host's exit status for a failed query), or
    // QueryStopped when the machine stopped it.
    qv::data::RecordsetPtr rowsOrFailure(const QString &sql) const;
    // GetData of a query under mApplicationName: the rows, or null whether
    // the query found nothing or failed; QueryStopped when the machine
    // stopped it. Only for a query the report prints on without, which its
    // caller says beside it.
    qv::data::RecordsetPtr tolerantQuery(const QString &sql) const;
    // The same through any data-access object (a layout's own, in a handler).
    static qv::data::RecordsetPtr getData(const qv::ObjectPtr &procedure, const QString &sql);
    static qv::data::RecordsetPtr rowsOrFailure(const qv::ObjectPtr &procedure, const QString &sql);
    // The same, but no rows throws NoRows naming the query.
    qv::data::RecordsetPtr requireRows(const QString &sql) const;
    // A stored procedure (command type 4) with its arguments in order: the
    // rows, or null when it found nothing; a failed call throws with the
    // database's own text.
    qv::data::RecordsetPtr procedureRows(const QString &procedure, const qv::VariantList &arguments) const;
    // The tag the footer line starts with: the report's own code
    // ("[RC04R19] ..."), whatever layout it runs on.
    QString footerTag() const;
    // "Select * From ( query ) A Where AuditoriaId = '<id>' Order By ordering"
    QString auditDetailQuery(const QString &sql, const QString &ordering) const;
    // Runs the detail query into mRecordset2 and binds it to the data control.
    void bindDetail(const QString &sql, const QString &dataControl = QStringLiteral("DQVT"));
    // DataField of each named control or section.
    void bindColumns(const QList<std::pair<const char *, const char *>> &bindings);
    // A column of the header row (mRecordset1's current row).
    qv::Variant header(const QString &column) const;

    qv::ObjectPtr control(const QString &name) const;
    void setProperty(const QString &control, const QString &property, const qv::Variant &value);
    qv::Variant property(const QString &control, const QString &property) const;
    int layoutWidth() const;
    // Columns cut from Line01: each label gets p percent of the line, side by
    // side from Line01.X1; each field takes its label's Left and Width.
    struct Column
    {
        QString label;
        QStringList fields;
        double percent;
    };
    void cutColumns(const QList<Column> &columns);

    // The report date, or today when it is empty (as text the date
    // conversion reads back).
    QString reportDateOrToday() const;
    // Shows the report date in `control` as "dd/mm/yyyy". Tolerant: an empty
    // date shows today and one that is no date leaves the control. Guarded:
    // either ends in the failure path.
    void setReportDate(const QString &control, bool guardedStep);
    // The values of `column` over all rows, joined by `separator` (no
    // trailing separator); "" for no rows.
    static QString joinColumn(const qv::data::RecordsetPtr &rows, const QString &column, const QString &separator);
    // Plain text as a rich-text document with header A or B; text that is
    // rich text already passes unchanged.
    enum class RtfHeader { A, B };
    static QString wrapRichText(const QString &text, RtfHeader header);
    // "dd/mm/yyyy" with the system's date separator.
    static QString formatDate(const QDate &date);
    // Text quoted for SQL, every ' doubled.
    static QString quoted(const QString &text);

    // Runs `step`, passing over a failure (tolerant statements); a query
    // the machine stopped, or no memory left, still ends the run.
    template<class Step>
    void tolerant(Step &&step, const char *what = "")
    {
        try {
            step();
        } catch (const QueryStopped &) {
            throw;
        } catch (const std::bad_alloc &) {
            throw;
        } catch (const std::exception &e) {
            skipped(what, e);
        }
    }

private:
    // The message shown, the pointer normal again; False.
    bool endRun(const QString &text);
    void skipped(const char *what, const std::exception &e) const;
    template<class Step>
    void layoutStep(Step &&step, const char *what)
    {
        if (row.tolerantLayoutSteps)
            tolerant(step, what);
        else
            step();
    }
};

} // namespace QvInformes
