// Requests on the observations selected in the grid: through the system,
// with the notice mail to the employee, and by the desktop mail program
// with a report attached.
#include "consoles/ObservationConsole.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "automation/OutputError.h"
#include "data/SqlQuote.h"
#include "grid/Grid.h"
#include "register/ObservationTrail.h"
#include "register/RegisterDialogs.h"
#include "report/Exporter.h"
#include "report/Layout.h"
#include "report/PageDocument.h"
#include "report/Picture.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/Clock.h"
#include "system/RunOutcome.h"
#include "system/SystemInfo.h"
#include "system/UserNotice.h"
#include "system/WriteFailure.h"
#include "ui/UiServices.h"
#include "widgets/DatePicker.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <new>

namespace QvSeguimiento {

namespace T = ObservationTrail;

namespace {

const QString kTitle = QStringLiteral("Quovant");
// Requests are dated by the suite's one clock, as every write is.
QString Today() { return qv::sys::today().toString(QStringLiteral("yyyy-MM-dd")); }
// The day-first form, used for the request date. Today() gives the year-first form, and
// WriteRequests passes both, so the two are not interchangeable.
QString Day(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// An error of this action, with the text its message carries.
struct RequestError
{
    // May be empty: a throw of RequestError{} still shows the box, with nothing between its
    // brackets. The type does not derive from std::exception, so it needs a handler of its own.
    QString description;
};

} // namespace

// Reads the grid's selection at the moment of the call, in row order. Headings, rows of a type
// other than 0 and rows with a negative id are passed over, so the list can be empty even though
// something is selected.
QStringList ObservationConsole::SelectedObservaciones() const
{
    QStringList ids;
    for (int r = 0; r < GRDetail->rowCount(); ++r) {
        if (!GRDetail->isRowSelected(r) || GRDetail->isHeading(r) || GRDetail->rowType(r) != 0)
            continue;
        const double id = RowObservacionId(r);
        // The cast matters: QString::number on a double keeps six significant digits, so 1234567
        // would turn into 1.23457e+06 and no longer be a usable key.
        if (id >= 0)
            ids << QString::number(qint64(id));
    }
    return ids;
}

// Each id is followed by a separator, the last one included: 12 and 15 give "'12' , '15' , ". A
// caller that puts the list into SQL must first cut the three trailing characters, as PedidoMail
// does.
QString ObservationConsole::RequestListText(const QStringList &ids)
{
    QString list;
    for (const QString &id : ids)
        list += QStringLiteral("'") + id + QStringLiteral("' , ");
    return list;
}

// Adds one request row per observation, all with the same employee and text. The writing is done
// in a function handed to ObservationGuard::Write together with the keys. The outcome tells the
// caller whether it was done and which observations are gone, and the caller does the telling.
ObservationGuard::Outcome ObservationConsole::WriteRequests(const QStringList &ids, const QString &auditadoId,
                                                           const QString &pedido)
{
    QList<double> keys;
    for (const QString &id : ids)
        keys << id.toDouble();
    // Taken once before the loop, so all the rows of one request carry the same request date.
    const QString day = Day(qv::sys::today());
    return ObservationGuard::Write(mProcedure, keys, [&] {
        for (const QString &id : ids) {
            // Requests are numbered within their observation: after 1, 2 and 3 comes 4, and
            // Coalesce makes the first one 1. The id is appended without quotes, which works
            // because SelectedObservaciones yields digits only.
            const qint64 key = T::NextKey(mProcedure, QStringLiteral("Select (Coalesce(Max(PedidoId),0)+1) As PedidoId "
                                                                     "From ObservacionesSeguimientoPedidos Where "
                                                                     "ObservacionSeguimientoId = ")
                                                          + id);
            // The values are positional, so their order must match the procedure's parameters. The
            // first failing row ends the function with false, and the remaining ids are not tried.
            if (!T::RunProcedure(mProcedure, QStringLiteral("ObservacionesSeguimientoPedidos_Add"),
                                 qv::VariantList{id, key, auditadoId, pedido, QString(), day,
                                                 QStringLiteral("01/01/1900"), QvInformes::GetWindowsUserName(),
                                                 Today()}))
                return false;
        }
        return true;
    });
}

// Asks for the employee and the text, writes the rows and then sends the notice. True also covers
// a dialog that was not accepted and an empty selection, where nothing is written; false means
// that the write did not go through or that something threw.
bool ObservationConsole::PedidoQuovant()
{
    try {
        FObservacionesPedidosABM dialog(this);
        QvInformes::MakeLayered(&dialog);
        // The plain and the RTF text start out the same, from the configured wording.
        dialog.mPedido = dialog.mPedidoRTF = Settings().mTexto01;
        dialog.mFechaPedido = qv::sys::today();
        // The date is shown but cannot be edited, in keeping with WriteRequests, which takes the
        // day from the clock and not from the dialog.
        dialog.dtpFechaPedido->setEnabled(false);
        // 4 is the one result that goes on to write; any other ends the action without a message.
        if (dialog.ShowForm() != 4)
            return true;
        const QStringList ids = SelectedObservaciones();
        if (ids.isEmpty())
            return true;
        // The marked text is built once and used for both the stored rows and the mail, so the two
        // agree.
        const QString pedido = QStringLiteral("[ Pedido Realizado via Quovant ]\r\n\r\n") + dialog.mPedido;
        // Every row of the request, or none; none, and no mail, when an
        // observation is gone.
        const ObservationGuard::Outcome outcome = WriteRequests(ids, dialog.mAuditadoId, pedido);
        if (!outcome.done) {
            // One box covers both ways of failing: a write error, with the ids concerned, and
            // observations that are gone. The latter are then dropped, and the return comes before
            // the mail.
            Inform(ObservationGuard::UndoneText(
                outcome,
                QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Pedidos y Respuestas - Observacion [ ")
                    + RequestListText(ids) + QStringLiteral(" ]"),
                ShownNumbers(outcome.gone)));
            DropObservations(outcome.gone);
            return false;
        }
        // A Kill while the mail is out waits for it.
        Work work(*this);
        // Sent only once the rows are written, so no employee is told of a request that was not
        // recorded.
        T::SendRequestNotice(mProcedure, dialog.mAuditadoId, pedido);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "PedidoQuovant" << e.what();
    }
    return false;
}

QString ObservationConsole::MailBody()
{
    // Each entry becomes a paragraph followed by a blank line. Adjacent literals with no comma
    // between them are joined by the compiler, so the commas decide where paragraphs end, and a
    // missing one would merge two. The source texts hold accents, hence fromUtf8 below.
    const char *const lines[] = {
        "Estimado/a : ,",
        "Solicitamos por este medio nos informe el estado de la implementación de las sugerencias vertidas y "
        "consensuadas en la auditoria de referencia. ",
        "De corresponder, adjunte documentación que nos permita corroborar el cumplimiento de los planes de acción "
        "comprometidos, caso contrario los elementos que considere pertinentes para evaluar los motivos por los "
        "cuales se encuentra pendiente, con indicación del grado de avance, responsable y fecha estimada de "
        "regularización.",
        "Desde ya agradecemos su colaboración",
        "Gerencia de Auditoría Interna"};
    QString body;
    for (const char *line : lines)
        body += QString::fromUtf8(line) + QStringLiteral("\r\n\r\n");
    return body;
}

// The left join to the requests gives one row per request, and still one row for an observation
// that has none. The list goes straight into In ( ), so it must hold at least one id and no
// trailing comma. The column names are used by the field bindings in PedidoMail, so rename them in
// both places.
QString ObservationConsole::RequestReportQuery(const QString &idList)
{
    return QStringLiteral(
               "Select A.ObservacionSeguimientoId , A.Descripcion , A.Auditoria , A.AuditoriaFecha , A.CicloId , "
               "B.Ciclo , A.ProcesoId , C.Proceso , A.Consecuencia , A.ComentarioAuditado , A.Usuario , D.PedidoId , "
               "D.Pedido , D.FechaPedido , D.Respuesta , D.FechaRespuesta From ObservacionesSeguimiento A "
               "Left Join Ciclos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId "
               "Left Join Procesos C On A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId "
               "Left Join ObservacionesSeguimientoPedidos D On A.ObservacionSeguimientoId = D.ObservacionSeguimientoId "
               "Where A.ObservacionSeguimientoId In ( ")
        + idList + QStringLiteral(" )");
}

// Produces the attachment in one of two ways, by the configured report or by the built-in layout,
// then opens a mail draft with it and records the request once the user confirms that the mail
// left. Both ways only have to leave a file at the path in "file"; the check after them does not
// care which one ran. Failures are thrown to the handlers at the end, which show a single box,
// except where the user has already been told.
bool ObservationConsole::PedidoMail()
{
    // The report and the mail program take a while: a Kill meanwhile waits.
    Work work(*this);
    try {
        const QStringList ids = SelectedObservaciones();
        if (ids.isEmpty())
            throw RequestError{};
        // No report and no mail about an observation that is gone.
        QList<double> keys;
        // The checks on the observations take numeric keys, while the query and the filter take
        // the ids as text, so both forms are kept.
        for (const QString &id : ids)
            keys << id.toDouble();
        if (!StillListed(keys))
            return false;
        QString idList = RequestListText(ids);
        // Cuts the last " , " that RequestListText leaves: "'12' , '15' , " becomes "'12' , '15'",
        // fit for In ( ).
        idList.chop(3);

        // One fixed name per format under TEMP, left there for the mail
        // program to read and replaced by the next request. The earlier file
        // goes first, so a report that writes nothing is never followed by
        // an earlier request's file.
        const QDir folder(qEnvironmentVariable("TEMP", QDir::tempPath()));
        // TEMP may name a folder that does not exist yet; mkpath does nothing when it is already
        // there.
        QDir().mkpath(folder.path());
        QString file;
        const auto attachmentNamed = [&](const QString &name) {
            const QString path = folder.filePath(name);
            QFile earlier(path);
            // exists() follows a link, so it is false for one whose target is missing; the second
            // test catches that case. remove() deletes the link itself and not its target. If the
            // old file cannot be deleted, the request stops here with the system's reason.
            if ((earlier.exists() || QFileInfo(path).isSymLink()) && !earlier.remove())
                throw RequestError{QStringLiteral("no se pudo borrar el adjunto anterior ") + QDir::toNativeSeparators(path)
                                   + QStringLiteral(": ") + earlier.errorString()};
            return path;
        };

        QString why; // the attachment's failure, when its writer gave one
        // The configured report's code selects the way: with a code the report object builds the
        // file, and with an empty one the layout below does.
        const QString code = AttachmentReport();
        static const int anchor = 0;
        const QString logo = QDir(qv::sys::moduleFolder(&anchor)).filePath(QStringLiteral("Logo.jpg"));
        if (!code.isEmpty()) {
            const QString format = Settings().mInformeAdjuntoFormato;
            // The defaults stand for PDF, so any setting other than DOC or XLS produces one. The
            // number and the file name must change together, since the extension is what the
            // mail's reader sees: DOC gives an .rtf file and XLS an .xlsx.
            int exportFormat = 2;
            QString name = QStringLiteral("RespuestaObservacion.pdf");
            if (format == QLatin1String("DOC")) {
                exportFormat = 3;
                name = QStringLiteral("RespuestaObservacion.rtf");
            } else if (format == QLatin1String("XLS")) {
                exportFormat = 4;
                name = QStringLiteral("RespuestaObservacion.xlsx");
            }
            file = attachmentNamed(name);
            bool numeric = false;
            // The numeric id is the code without "C0" and "R": C04R01 becomes 4R01 and then 401.
            // It works on a copy, as the full code is still needed for ObjectName. A code with
            // other letters left in it fails the conversion and ends the request.
            const int reportId = QString(code).replace(QStringLiteral("C0"), QString())
                                     .replace(QStringLiteral("R"), QString())
                                     .toInt(&numeric);
            if (!numeric)
                throw RequestError{QStringLiteral("Type mismatch: ") + code};
            // The object is driven by property names given as text, so a misspelt one is not
            // caught by the compiler. The properties are set before Build, which is called last.
            qv::ObjectPtr reports = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
            reports->set(QStringLiteral("ApplicationName"), Settings().mApplicationName);
            reports->set(QStringLiteral("ObjectName"), code);
            reports->set(QStringLiteral("Preview"), false);
            reports->set(QStringLiteral("ExportFormat"), exportFormat);
            reports->set(QStringLiteral("FileSource"), file);
            reports->set(QStringLiteral("ReportId"), reportId);
            reports->set(QStringLiteral("PaperOrientation"), 2);
            reports->set(QStringLiteral("PaperSize"), 9);
            if (QFile::exists(logo))
                reports->set(QStringLiteral("PictureReport"),
                             qv::Variant(qv::ObjectPtr(qv::report::Picture::load(logo))));
            // Limits the report to the selected observations, with the same list the built-in
            // layout puts in its query.
            reports->set(QStringLiteral("ReportFilter"),
                         QStringLiteral("ObservacionSeguimientoId In ( ") + idList + QStringLiteral(" )"));
            qv::sys::takeRunFailure(); // what an earlier request left
            reports->call(QStringLiteral("Build"));
            // An output the machine or the disk refused the report told
            // already in its own box, with the cause: not a second box.
            const qv::sys::RunFailure failure = qv::sys::takeRunFailure();
            // Returns quietly only when the failure was of a kind already shown and no file
            // exists. If the file is missing for another reason, control goes on to the common
            // check below, which shows the box.
            if ((failure == qv::sys::RunFailure::Output || failure == qv::sys::RunFailure::Stopped)
                && !QFileInfo(file).isFile())
                return false;
        } else {
            // The built-in layout writes PDF only, so the format setting has no effect on this
            // way.
            file = attachmentNamed(QStringLiteral("RespuestaObservacion.pdf"));
            auto rows = GetData(RequestReportQuery(idList));
            if (!rows || rows->recordCount() == 0)
                throw RequestError{};
            qv::report::LayoutPtr report = qv::report::Layout::create(QStringLiteral("RObservacionPedido"));
            // Pairs each control of the layout with a column of RequestReportQuery. Both sides are
            // plain texts, so a new pair needs the control in the layout and the column in the
            // query.
            const std::pair<const char *, const char *> bindings[] = {
                {"FAuditoriaFecha", "AuditoriaFecha"},  {"FAuditoriaName", "Auditoria"},
                {"FCiclo", "Ciclo"},                    {"FProceso", "Proceso"},
                {"FObservacionBigName", "Descripcion"}, {"FConsecuencia", "Consecuencia"},
                {"FRespuestaOriginal", "ComentarioAuditado"}, {"FFecha", "FechaPedido"},
                {"FObservacionSeguimientoId", "ObservacionSeguimientoId"}, {"FPedido", "Pedido"},
                {"FRespuesta", "Respuesta"}};
            for (const auto &[control, field] : bindings)
                report->control(QString::fromLatin1(control))
                    ->setProperty(QStringLiteral("DataField"), QString::fromLatin1(field));
            report->control(QStringLiteral("FAuditoriaFecha"))->setProperty(QStringLiteral("OutputFormat"), QStringLiteral("dd/mm/yyyy"));
            report->control(QStringLiteral("FFecha"))->setProperty(QStringLiteral("OutputFormat"), QStringLiteral("dd/mm/yyyy"));
            // Binds the group to the observation's id, the value that repeats when one observation
            // has several requests.
            report->section(QStringLiteral("GObservacionH"))
                ->setProperty(QStringLiteral("DataField"), QStringLiteral("ObservacionSeguimientoId"));
            report->control(QStringLiteral("DControl"))->setProperty(QStringLiteral("Recordset"), qv::Variant(qv::ObjectPtr(rows)));
            report->printer().paperSize = 9;
            report->printer().orientation = 1;
            for (const char *margin : {"PageTopMargin", "PageBottomMargin", "PageLeftMargin", "PageRightMargin"})
                report->set(QString::fromLatin1(margin), 720);
            // What the file tells of its failure is said in the request's
            // one box below, with no file written.
            qv::sys::HeldNotices told;
            // Failures inside this block do not leave the method at once. They set the cause, and
            // the file check below turns the missing file into one message that includes it.
            try {
                report->run();
                qv::report::ExporterPtr pdf = qv::report::Exporter::create(QStringLiteral("pdf"));
                pdf->fileName = file;
                pdf->exportPages(*report->pages());
            } catch (const qv::OutputError &e) {
                qCInfo(lcQvSeguimiento) << "RObservacionPedido" << e.what();
                why = e.cause();
            } catch (const std::bad_alloc &) {
                // std::bad_alloc derives from std::exception, so this handler must stay above the
                // general one or it would never be reached.
                qCInfo(lcQvSeguimiento) << "RObservacionPedido: out of memory";
                why = qv::sys::noMemoryCause();
            } catch (const std::exception &e) {
                // No cause is set here, only logged, so the message falls back on a held notice if
                // there is one.
                qCInfo(lcQvSeguimiento) << "RObservacionPedido" << e.what();
            }
            // The held cause is taken in every case, but used only when the handlers above gave
            // none.
            if (const QString held = told.takeFirstCause(); why.isEmpty())
                why = held;
        }
        // A request without its report is not sent: the mail would go out
        // with nothing to answer.
        if (!QFileInfo(file).isFile())
            throw RequestError{QStringLiteral("el informe no generó el archivo adjunto ") + QDir::toNativeSeparators(file)
                               + (why.isEmpty() ? QString() : QStringLiteral(": ") + why)
                               + QStringLiteral("; el correo no se abrió")};

        qv::ui::MailDraft draft;
        draft.body = MailBody();
        // The draft is given the file's path, one of the fixed names under TEMP, so the file has
        // to remain in place after this method ends.
        draft.attachments << file;
        QString failure;
        // Nothing has been written to the database at this point, so a mail program that does not
        // open leaves no trace of a request.
        if (!qv::ui::UiServices::instance().openMailDraft(draft, &failure))
            throw RequestError{failure};

        // The program only opens the draft and cannot see whether it was sent, so it asks. Any
        // answer but 6 ends the action with true and records nothing.
        if (QvInformes::ShowMessage(QStringLiteral("El EMail ha Salido Correctamente?"), 4, kTitle,
                                    QvInformes::ModuleBuild::Seguimiento)
            != 6)
            return true;
        // The selection is read afresh, so the rows are written for what is selected now and not
        // for the ids the attachment was built from.
        const QStringList again = SelectedObservaciones();
        // This way has no dialog to choose an employee, so "0" is passed in place of an id, with a
        // fixed text as the request.
        const ObservationGuard::Outcome outcome =
            WriteRequests(again, QStringLiteral("0"), QStringLiteral("Se Ha Realizado un Pedido Especial Por E.Mail"));
        // Tested before "done", so an observation that vanished meanwhile gets its own message and
        // is dropped from the screen, and is not reported as a database error.
        if (!outcome.gone.isEmpty()) {
            Inform(ObservationGuard::GoneText(outcome.gone, ShownNumbers(outcome.gone)));
            DropObservations(outcome.gone);
            return false;
        }
        // What remains is a failed write; the text comes from the procedure object and is shown by
        // the first handler below.
        if (!outcome.done)
            throw RequestError{T::ErrDescription(mProcedure)};
        return true;
    } catch (const RequestError &e) {
        Inform(QString::fromUtf8("Se produjo un Error en la Generación/Grabación del Pedido Especial. Error [ ")
               + e.description + QStringLiteral(" ]"));
    } catch (const qv::AutomationError &e) {
        // Comes before the general handler so that the automation error's own description is shown
        // in place of what().
        Inform(QString::fromUtf8("Se produjo un Error en la Generación/Grabación del Pedido Especial. Error [ ")
               + e.description() + QStringLiteral(" ]"));
    } catch (const std::exception &e) {
        Inform(QString::fromUtf8("Se produjo un Error en la Generación/Grabación del Pedido Especial. Error [ ")
               + QString::fromUtf8(e.what()) + QStringLiteral(" ]"));
    }
    return false;
}

} // namespace QvSeguimiento
