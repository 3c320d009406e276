// The list report class: its members by name, the query, the run and the
// output by export format, and the spreadsheet of the rows.
#include "runtime/CReport.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "automation/OutputError.h"
#include "data/SqlQuote.h"
#include "runtime/FPrintReport.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "runtime/ReportFiles.h"
#include "system/SystemInfo.h"
#include "system/UserNotice.h"
#include "system/WriteFailure.h"
#include "ui/BusyPointer.h"
#include "workbook/WorkbookWriter.h"

#include <QFile>
#include <QFileInfo>

#include <new>

namespace QvSeguimiento {
namespace {

// Joined straight onto the chosen folder, so it carries its own leading separator; the extension
// comes from kOutputs.
const QString kStem = QStringLiteral("\\RC06R99");
const QString kNoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");
const QString kExported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString kNotExported = QStringLiteral("La Exportación No se Pudo Realizar");
const QString kPreviewFailed = QStringLiteral("La Vista Previa No se Pudo Realizar");

struct Output
{
    const char *exporterClass; // null: page document (1) or spreadsheet (4)
    const char *extension;
};
// Export format 0 to 6.
const Output kOutputs[] = {
    {"QvReport.TextExport", ".txt"}, {nullptr, ""},       {"QvReport.PdfExport", ".pdf"},
    {"QvReport.RtfExport", ".rtf"},  {nullptr, ".xlsx"},  {"QvReport.RtfExport", ".doc"},
    {"QvReport.HtmlExport", ".htm"},
};

QString withCause(const QString &message, const QString &cause)
{
    return cause.isEmpty() ? message : message + QStringLiteral(": ") + cause;
}

void tell(const QString &text)
{
    QvInformes::ShowMessage(text, 64, QStringLiteral("Quovant"), QvInformes::ModuleBuild::Seguimiento);
}

void resetPointer() { qv::ui::BusyPointer::setBusy(false); }

} // namespace

// A data access that cannot be created is only logged: the object still comes up with mProcedure
// null, and LoadReport then skips the query and leaves mData null. The layout is made before the
// members are registered because the paper setters write to its printer.
CReport::CReport()
{
    try {
        mProcedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "CReport data access:" << e.what();
    }
    mReport = std::make_shared<qv::report::Layout>(QStringLiteral("ARReport"));
    mReport->printer().paperSize = 1;
    mReport->printer().orientation = 1;

    addProperty(QStringLiteral("RecordSource"), [this] { return qv::Variant(RecordSource); },
                [this](const qv::Variant &v) { RecordSource = v.toText(); });
    addProperty(QStringLiteral("RFields"), {}, [this](const qv::Variant &v) {
        auto rs = std::dynamic_pointer_cast<qv::data::Recordset>(v.toObject());
        // The cast is tested before the assignment, so an object of another kind raises
        // TypeMismatch and the RFields given earlier stays in place.
        if (!rs)
            throw qv::AutomationError::standard(qv::AutomationError::TypeMismatch, QStringLiteral("RFields"));
        RFields = rs;
    });
    addProperty(QStringLiteral("ReportTitle"), {}, [this](const qv::Variant &v) { ReportTitle = v.toText(); });
    addProperty(QStringLiteral("ExportFormat"), {}, [this](const qv::Variant &v) { ExportFormat = int(v.toInt()); });
    addProperty(QStringLiteral("PaperSize"), {}, [this](const qv::Variant &v) { setPaperSize(int(v.toInt())); });
    addProperty(QStringLiteral("PaperOrientation"), {},
                [this](const qv::Variant &v) { setPaperOrientation(int(v.toInt())); });
    addProperty(QStringLiteral("FontName"), {}, [this](const qv::Variant &v) { FontName = v.toText(); });
    addProperty(QStringLiteral("FontSize"), {}, [this](const qv::Variant &v) { FontSize = int(v.toInt()); });
    addProperty(QStringLiteral("FileSource"), [this] { return qv::Variant(FileSource); },
                [this](const qv::Variant &v) { FileSource = v.toText(); });
    addProperty(QStringLiteral("PictureReport"), [this] { return PictureReport; },
                [this](const qv::Variant &v) { PictureReport = v; });
    addMethod(QStringLiteral("LoadReport"), [this](qv::VariantList &) { return qv::Variant(LoadReport()); });
    addMethod(QStringLiteral("ExecuteReport"), [this](qv::VariantList &) { return qv::Variant(ExecuteReport()); });
    // Reads the file FileSource names at the moment of the call, whatever the export format, so it
    // belongs after a run that wrote that file.
    addMethod(QStringLiteral("RetrievePDFInBytes"),
              [this](qv::VariantList &) { return QvInformes::ByteArrayValue(QvInformes::RetrieveFileBytes(FileSource)); });
    addMethod(QStringLiteral("KillReport"), [this](qv::VariantList &) {
        QvInformes::KillFile(FileSource);
        return qv::Variant(true);
    });
    addMethod(QStringLiteral("GetPapers"), [](qv::VariantList &) {
        return QvInformes::PaperList(QvInformes::DefaultPrinterPapers(), QvInformes::PaperNames());
    });
}

CReport::~CReport() = default;

void CReport::setPaperSize(int size)
{
    // The size is held twice, in the layout's printer and in the field. Writing the public
    // PaperSize field directly would leave the printer as it was, so changes go through this
    // setter; the orientation works the same way.
    mReport->printer().paperSize = qint16(size);
    PaperSize = size;
}

void CReport::setPaperOrientation(int orientation)
{
    mReport->printer().orientation = orientation;
    PaperOrientation = orientation;
}

bool CReport::hasPicture() const { return !PictureReport.isBlank(); }

// Takes the report from column descriptions to output: columns, query, run, and the viewer for
// format 1. Standard exceptions do not reach the caller; they are logged and end in false.
bool CReport::LoadReport()
{
    try {
        // Replaces any ReportTitle the caller wrote before this call.
        ReportTitle = QStringLiteral("Informe de Observaciones en Seguimiento");
        if (!LoadColumns()) {
            resetPointer();
            return false;
        }
        QString list;
        // A caption is the column's alias, quoted like any text the database
        // holds: an apostrophe in it must not end the alias and the query.
        for (RFields->moveFirst(); !RFields->isEOF(); RFields->moveNext())
            list += RFields->value(QStringLiteral("FieldName")).toText() + QStringLiteral(" As ") +
                    qv::data::quoted(RFields->value(QStringLiteral("Caption")).toText()) + QStringLiteral(" , ");
        // Each column adds a separator of three characters, a comma between two spaces, so the
        // chop removes the one after the last column. Fields F1 and F2 give "F1 As ... , F2 As
        // ...".
        list.chop(3);
        // RecordSource and the field names go in as SQL text, exactly as written. RecordSource
        // must therefore be able to stand as a subquery, and each FieldName must be something that
        // can be selected from it.
        const QString query = QStringLiteral("Select ") + list + QStringLiteral(" From ( ") + RecordSource +
                              QStringLiteral(" ) A ");
        // Dropped before the query, so that a query that gives nothing leaves mData null instead
        // of the rows of an earlier run.
        mData.reset();
        if (mProcedure) {
            qv::VariantList args{Settings().mApplicationName, query, qv::Variant::null(), true, 0, 1, 0};
            const qv::Variant rows = mProcedure->callRef(QStringLiteral("GetData"), args);
            if (rows.isObject() && !rows.isBlank())
                mData = std::dynamic_pointer_cast<qv::data::Recordset>(rows.toObject());
            // A query the machine stopped (no memory, a disk that failed, a
            // file busy past the wait) is no empty list: the grid on screen
            // says otherwise. A refused query or a damaged file stays "no
            // data", as in the fixed reports.
            if (!mData && mProcedure->hasProperty(QStringLiteral("LastCallStopped"))
                && mProcedure->get(QStringLiteral("LastCallStopped")).toBool()) {
                qCWarning(lcQvSeguimiento).noquote()
                    << "CReport.LoadReport: query stopped:" << mProcedure->get(QStringLiteral("ErrDescription")).toText();
                tellFailed(mProcedure->get(QStringLiteral("FailureCause")).toText());
                return false;
            }
        }
        // ExecuteReport has already shown whatever message was due, so nothing is told here.
        if (!ExecuteReport()) {
            resetPointer();
            return false;
        }
        // The viewer opens the file that produce saved, by its name; if FileSource came in empty,
        // produce has filled it by now. The owner is a QPointer, so a console closed in the
        // meantime arrives here as null.
        if (ExportFormat == 1) {
            QvInformes::FPrintReport preview(QvInformes::ModuleBuild::Seguimiento, mOwner.data());
            preview.ReportPrint(ReportTitle, FileSource);
        }
        return true;
    } catch (const std::bad_alloc &) {
        // This handler has to stand before the std::exception one, because bad_alloc derives from
        // it. Running out of memory is told to the user, while the failures below are only logged.
        qCWarning(lcQvSeguimiento) << "CReport.LoadReport: out of memory";
        tellFailed(qv::sys::noMemoryCause());
        return false;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "CReport.LoadReport:" << e.what();
    }
    resetPointer();
    return false;
}

// The wording follows the format: 1 speaks of the preview, any other value of the export.
void CReport::tellFailed(const QString &cause) const
{
    resetPointer();
    tell(withCause(ExportFormat == 1 ? kPreviewFailed : kNotExported, cause));
}

// The columns are fitted before the layout is built, and the layout is built before it runs. A
// failure in either of the first two is thrown as an AutomationError, which ExecuteReport ends as
// "no data" unless a notice was held meanwhile.
CReport::Outcome CReport::produce()
{
    if (!FitColumnsToPage() || !BuildLayout())
        throw qv::AutomationError(5, QStringLiteral("CReport.ExecuteReport"), QStringLiteral("no layout"));
    mReport->run();
    // A format outside 0 to 6 still runs the report but writes no file. The test also keeps the
    // index into kOutputs within its seven rows.
    if (ExportFormat < 0 || ExportFormat > 6)
        return Outcome::Ran;
    const Output &out = kOutputs[ExportFormat];
    if (ExportFormat == 1) {
        // True when the name is picked here and not by the caller. Only then may the handler below
        // remove the file, and only while it is still empty; a file the caller named is left
        // alone.
        const bool named = FileSource.isEmpty();
        if (named)
            FileSource = QvInformes::TempFileName(qEnvironmentVariable("TEMP", qv::sys::tempFolder()),
                                                  QStringLiteral("RDF"));
        const QString file = qv::sys::nativePath(FileSource);
        try {
            mReport->pages()->save(file);
        } catch (...) {
            // The empty file that reserved the name goes with the failure.
            if (named && QFileInfo(file).size() == 0)
                QFile::remove(file);
            throw;
        }
        return Outcome::Ran;
    }
    // The user is asked only when no name was given. Folder C:\Out with format 2 gives
    // C:\Out\RC06R99.pdf, and FileSource keeps that name, so the next run of this object does not
    // ask again. Closing the folder box ends the run with no message.
    if (FileSource.isEmpty()) {
        const QString folder = QvInformes::BrowseForFolder(nullptr, QStringLiteral("Open Folder"));
        if (folder.isEmpty())
            return Outcome::Cancelled;
        FileSource = folder + kStem + QString::fromLatin1(out.extension);
    }
    // Format 4 has a null exporter class, so it must leave here before the class is looked up by
    // name below.
    if (ExportFormat == 4)
        return ExportToExcel() ? Outcome::Exported : Outcome::NotExported;
    const qv::ObjectPtr exporter = qv::ClassRegistry::createObject(QString::fromLatin1(out.exporterClass));
    exporter->set(QStringLiteral("FileName"), qv::sys::nativePath(FileSource));
    exporter->call(QStringLiteral("Export"), {qv::Variant(qv::ObjectPtr(mReport->pages()))});
    return Outcome::Exported;
}

// Turns the way produce ended into one message and an answer. True stands for Ran, Exported and
// also NotExported; false for Cancelled, NoData and OutputFailed. The outcome starts as NoData, so
// an exception without a known cause stays there.
bool CReport::ExecuteReport()
{
    Outcome outcome = Outcome::NoData;
    QString cause;
    {
        // A file of the output that fails tells why; that is held and told
        // below, once, in the report's own box: an output that failed is
        // not "no data".
        qv::sys::HeldNotices told;
        try {
            outcome = produce();
        } catch (const qv::OutputError &e) {
            qCWarning(lcQvSeguimiento) << "CReport.ExecuteReport:" << e.what();
            outcome = Outcome::OutputFailed;
            cause = e.cause();
        } catch (const std::bad_alloc &) {
            qCWarning(lcQvSeguimiento) << "CReport.ExecuteReport: out of memory";
            outcome = Outcome::OutputFailed;
            cause = qv::sys::noMemoryCause();
        } catch (const std::exception &e) {
            qCWarning(lcQvSeguimiento) << "CReport.ExecuteReport:" << e.what();
        }
        // Only OutputFailed has set a cause by now, so for NoData it is still empty and any text
        // that comes back is a notice held during the run. That turns "no data" into a failed
        // output. The scope ends before the switch, so the holder is gone when the report's own
        // box is shown.
        if (outcome == Outcome::NoData || outcome == Outcome::OutputFailed || outcome == Outcome::NotExported) {
            const QString all = told.takeWith(cause);
            if (all != cause && outcome == Outcome::NoData)
                outcome = Outcome::OutputFailed;
            cause = all;
        }
    }
    switch (outcome) {
    case Outcome::Ran:
        return true;
    case Outcome::Cancelled:
        return false;
    case Outcome::Exported:
        tell(kExported);
        return true;
    case Outcome::NotExported:
        // The report itself ran.
        tell(withCause(kNotExported, cause));
        return true;
    case Outcome::OutputFailed:
        tellFailed(cause);
        return false;
    case Outcome::NoData:
        break;
    }
    resetPointer();
    tell(kNoData);
    return false;
}

// Works from mData, not from the pages the run made. False means no rows, a file that could not be
// opened or a write that failed; running out of memory while the rows are walked is thrown on
// instead.
bool CReport::ExportToExcel()
{
    // The spreadsheet of the rows themselves: captions in bold on the first
    // row, one row per record, every row written however many there are.
    // Written whole or not at all: an earlier file of that name stays until
    // the new one is complete (and the database's own name is refused).
    const QString file = qv::sys::nativePath(FileSource);
    // Tested before the writer is created, so a list without rows does not touch the target file
    // at all.
    if (!mData || mData->recordCount() == 0)
        return false;
    // The rows go out as they are walked; the widths are set at the end.
    qv::workbook::WorkbookWriter book(file, qv::workbook::WorkbookWriter::Rows::InOrder);
    if (!book.isOpen())
        return false;
    // Results are gathered with &=, so one failed write does not stop the walk, but the answer
    // stays false whatever succeeds afterwards.
    bool ok = book.addSheet();
    qv::workbook::CellFormat headerFormat;
    headerFormat.fontName = QStringLiteral("Verdana");
    headerFormat.fontSize = 10;
    headerFormat.bold = true;
    const int header = book.addFormat(headerFormat);
    const int columns = mData->fieldCount();
    QList<int> widths(columns, 0);
    for (int c = 0; c < columns; ++c) {
        // The query gave each column its caption as alias, so the record set's field names are the
        // captions.
        ok &= book.writeText(0, c, mData->fieldName(c), header);
        widths[c] = int(mData->fieldName(c).size());
    }
    int row = 1;
    try {
        for (mData->moveFirst(); !mData->isEOF(); mData->moveNext(), ++row) {
            for (int c = 0; c < columns; ++c) {
                const qv::Variant v = mData->value(c);
                // The cell is left unwritten and does not count towards the column's width.
                if (v.isNull() || v.isEmpty())
                    continue;
                if (v.type() == qv::Variant::Type::Int || v.type() == qv::Variant::Type::Double) {
                    ok &= book.writeNumber(row, c, v.toDouble());
                    widths[c] = std::max<int>(widths[c], int(v.toText().size()));
                } else if (v.type() == qv::Variant::Type::Date && v.toDateTime().isValid()) {
                    // A date the spreadsheet can sort and sum by, shown as a day
                    // unless it carries a time.
                    const QDateTime at = v.toDateTime();
                    const bool whole = at.time() == QTime(0, 0);
                    ok &= book.writeShownDate(row, c, at, whole);
                    widths[c] = std::max(widths[c], whole ? 10 : 19);
                } else {
                    const QString text = v.toText();
                    ok &= book.writeText(row, c, text);
                    widths[c] = std::max<int>(widths[c], int(text.size()));
                }
            }
        }
    } catch (const std::bad_alloc &) {
        // Told as what it is; the rows so far are no workbook to keep.
        book.discard();
        // Goes up through produce to ExecuteReport, whose bad_alloc handler supplies the
        // out-of-memory cause.
        throw;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "CReport spreadsheet:" << e.what();
        book.discard();
        return false;
    }
    // Widths follow the longest text seen, capped at 80, plus 2: a longest text of 5 characters
    // gives 7, one of 120 gives 82. They must be set before the book is closed.
    for (int c = 0; c < columns; ++c)
        book.setColumnWidth(c, c, std::min(widths[c], 80) + 2.0);
    ok &= book.close();
    return ok;
}

QV_REGISTER_CLASS("QvSeguimiento.CReport", CReport)

} // namespace QvSeguimiento
