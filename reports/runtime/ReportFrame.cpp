// The shared steps of the report members and the usual order they run in.
#include "runtime/ReportFrame.h"

#include "automation/AutomationError.h"
#include "automation/OutputError.h"
#include "runtime/CEnums.h"
#include "runtime/CReportCategory.h"
#include "runtime/MFunctions.h"
#include "runtime/QvInformesLog.h"
#include "runtime/ReportEngine.h"
#include "runtime/ReportSettings.h"
#include "system/RegionalSettings.h"
#include "system/Clock.h"
#include "system/RunOutcome.h"
#include "system/SystemInfo.h"
#include "system/UserNotice.h"
#include "system/WriteFailure.h"
#include "ui/BusyPointer.h"

#include <QDir>

#include <new>

#ifdef QV_HAVE_DATA
#include "data/SqlQuote.h"
#endif
#ifdef QV_HAVE_RICHTEXT
#include "richtext/RichText.h"
#endif

namespace QvInformes {
namespace {

// Produces one report as its ReportRow describes it: takes the filter apart, runs the header
// query, creates and fills a layout, sizes it, and then previews, prints or exports it. run chains
// the steps inside guarded, which turns what they throw into one message and a false return. The
// steps share the CReportCategory object: header needs mRecordset1 and control needs mReport, so
// the query and the layout come before the steps that read them. Queries pass through getData, and
// its callers differ in whether an empty or failed result is accepted.
const int kModuleAnchor = 0; // its address names the module's own file

QString moduleTitle() { return QString::fromUtf8(kModuleTitle); }

// The description of an error our own code raised, as the user reads it:
// the standard texts and the conversions' details in Spanish.
QString spanishDescription(const qv::AutomationError &e)
{
    static const QList<std::pair<int, const char *>> standard = {
        {qv::AutomationError::InvalidProcedureCall, "Llamada a procedimiento o argumento no válido"},
        {qv::AutomationError::Overflow, "Desbordamiento"},
        {qv::AutomationError::SubscriptOutOfRange, "Subíndice fuera del intervalo"},
        {qv::AutomationError::TypeMismatch, "No coinciden los tipos"},
        {qv::AutomationError::ObjectNotSet, "Variable de objeto o bloque With no establecida"},
        {qv::AutomationError::InvalidUseOfNull, "Uso no válido de Null"},
        {qv::AutomationError::CannotCreateObject, "El componente ActiveX no puede crear el objeto"},
        {qv::AutomationError::MemberNotSupported, "El objeto no admite esta propiedad o método"},
    };
    static const QList<std::pair<const char *, const char *>> details = {
        {" is not a date", " no es una fecha"},
        {" is not a number", " no es un número"},
        {" is not a Boolean", " no es un valor lógico"},
        {"no data-access object for ", "no hay objeto de acceso a datos para "},
    };
    QString text = e.description();
    // The number and the start of the text must both match. Only that start is exchanged, so a
    // detail behind the standard sentence is kept for the second table.
    for (const auto &[number, spanish] : standard) {
        const QString english = qv::AutomationError::standardDescription(number);
        if (e.number() == number && text.startsWith(english)) {
            text = QString::fromUtf8(spanish) + text.mid(english.size());
            break;
        }
    }
    // These fragments are replaced wherever they occur, and their blanks are part of the match.
    for (const auto &[english, spanish] : details)
        text.replace(QString::fromUtf8(english), QString::fromUtf8(spanish));
    return text;
}

// A failure's message with its cause after it, when there is one to add.
QString withCause(const char *message, const QString &cause)
{
    const QString text = QString::fromUtf8(message);
    return cause.isEmpty() ? text : text + QStringLiteral(": ") + cause;
}

// The failed call of `procedure` as the exception a guarded step ends in:
// QueryStopped when the machine stopped it, else QueryFailed.
[[noreturn]] void throwQueryFailure(qv::Object &procedure, const QString &fallback)
{
    // The data-access object tells why its last call failed; the caller's fallback is used only
    // when it says nothing.
    QString error = procedure.get(QStringLiteral("ErrDescription")).toText();
    if (error.isEmpty())
        error = fallback;
    // hasProperty is asked first, so an object without LastCallStopped counts as plainly failed
    // instead of being asked for a property it lacks.
    if (procedure.hasProperty(QStringLiteral("LastCallStopped"))
        && procedure.get(QStringLiteral("LastCallStopped")).toBool())
        throw QueryStopped(error, procedure.get(QStringLiteral("FailureCause")).toText());
    throw QueryFailed(error);
}

// Blanks only, as the old Trim.
QString trimBlanks(QString text)
{
    // QString::trimmed would also take tabs and line breaks, so the space character is removed by
    // hand.
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

ReportFrame::ReportFrame(CReportCategory &r, const ReportRow &s) : report(r), row(s)
{
    // output puts the extension behind this name, so it is kept here without one from the layout's
    // side.
    exportName = row.fileName.isEmpty() ? layoutName() : row.fileName;
}

QString ReportFrame::layoutName() const
{
    // With no layout name in the row, code 105 gives R105.
    return row.layoutName.isEmpty() ? QStringLiteral("R") + row.code : row.layoutName;
}

bool ReportFrame::guarded(const std::function<void()> &steps)
{
    // The more specific handlers stand first. QueryStopped is a kind of QueryFailed, so behind
    // that handler it would never be reached, and std::exception at the end takes what is left.
    try {
        steps();
        return true;
    } catch (const NoRows &e) {
        // Set before failurePath, so that the row's failureText, which is given this frame, can
        // tell an empty result from another failure.
        endedForNoRows = true;
        return failurePath(QString::fromUtf8(e.what()));
    } catch (const QueryStopped &e) {
        return queryStopped(e);
    } catch (const QueryFailed &e) {
        // The person sees the no-data message; a script and the log see the
        // data layer's reason and can tell a broken filter from an empty one.
        qCWarning(lcQvInformes).noquote() << "report" << row.code << "query failed:" << QString::fromUtf8(e.what());
        qv::sys::noteRunFailure(qv::sys::RunFailure::Query);
        return failurePath(QString::fromUtf8(e.what()));
    } catch (const qv::OutputError &e) {
        return outputFailed(e);
    } catch (const std::bad_alloc &) {
        // What was drawn or read so far is gone again: the same request
        // may well be made later, or with less.
        qCWarning(lcQvInformes) << "report" << row.code << "ran out of memory";
        qv::sys::noteRunFailure(qv::sys::RunFailure::Stopped);
        lastError = qv::sys::noMemoryCause();
        return runFailed(lastError);
    } catch (const qv::AutomationError &e) {
        // Translated because a row's failureText may show lastError to the person; without one
        // this text only reaches the log.
        return failurePath(spanishDescription(e));
    } catch (const std::exception &e) {
        return failurePath(QString::fromUtf8(e.what()));
    }
}

// takeFilter goes first because firstQuery builds its SQL from auditPredicate. headerControls
// needs both the header row and the layout, so it follows whichever order the row chose for them.
// flags comes after footerText because it puts a tag in front of the caption written there.
// releaseLayout is last, as output still works on mReport.
bool ReportFrame::run()
{
    return guarded([this] {
        takeFilter();
        if (row.layoutBeforeQuery) {
            createLayout();
            logo();
            firstQuery();
        } else {
            firstQuery();
            createLayout();
            logo();
        }
        headerControls();
        if (row.body)
            layoutStep([this] { row.body(*this); }, "report body");
        footerText();
        paper();
        flags();
        output();
        releaseLayout();
    });
}

void ReportFrame::takeFilter()
{
    const QString &filter = report.ReportFilter;
    switch (row.filter) {
    case FilterStyle::AuditDocument: {
        if (filter.isEmpty())
            throw NoData(QStringLiteral("el filtro del reporte está vacío"));
        // The first condition goes unchanged behind the header query. From a second one of the
        // form DateDiff(dd, Convert(DateTime, 'D'), FechaInforme) = 0 the two removals leave just
        // D, which becomes reportDate.
        conditions = filter.split(QStringLiteral(" And "));
        auditPredicate = conditions.at(0);
        if (conditions.size() >= 2) {
            QString date = conditions.at(1);
            date.remove(QStringLiteral("DateDiff(dd, Convert(DateTime, '"));
            date.remove(QStringLiteral("'), FechaInforme) = 0"));
            reportDate = trimBlanks(date);
        } else if (row.dateClause == DateClause::Guarded) {
            // Only a Guarded row insists on the date. For the others reportDate stays empty, and
            // reportDateOrToday then gives today.
            throw NoData(QStringLiteral("el filtro del reporte \"%1\" no tiene fecha de informe").arg(filter));
        }
        break;
    }
    case FilterStyle::Whole:
        break;
    case FilterStyle::Own:
        if (row.prepare)
            row.prepare(*this);
        break;
    }
}

void ReportFrame::firstQuery()
{
    QString sql;
    // The predicate is joined on without a blank, so headerQuery has to end in a way that lets a
    // condition follow directly.
    if (row.filter == FilterStyle::AuditDocument)
        sql = row.headerQuery + auditPredicate;
    else if (row.firstQuery)
        sql = row.firstQuery(*this);
    else
        return;
    // requireRows throws rather than return null, so moveFirst has a recordset with at least one
    // row to work on.
    report.mRecordset1 = requireRows(sql);
    report.mRecordset1->moveFirst();
}

// CreateLayout throws when no layout can be made, so the steps after this one find mReport filled.
void ReportFrame::createLayout() { report.mReport = CreateLayout(layoutName()); }

void ReportFrame::logo()
{
    tolerant(
        [this] {
            // Without a logoColumn the picture is Logo.jpg in the module's folder. A path from the
            // header row is resolved against that same folder, and reading it needs firstQuery to
            // have run.
            const QString file = row.logoColumn.isEmpty()
                                     ? QDir(qv::sys::moduleFolder(&kModuleAnchor)).filePath(QStringLiteral("Logo.jpg"))
                                     : qv::sys::resolvedPath(header(row.logoColumn).toText(),
                                                             qv::sys::moduleFolder(&kModuleAnchor));
            setProperty(QStringLiteral("ILogo"), QStringLiteral("Picture"), LoadPicture(file));
        },
        "logo picture");
    tolerant(
        [this] {
            const QString &a = Settings().mLogoAlineacion;
            // L, R and C become 0, 1 and 2. Other text gives -1, which leaves the alignment that
            // the layout came with.
            const int alignment = a == QLatin1String("L") ? 0 : a == QLatin1String("R") ? 1 : a == QLatin1String("C") ? 2 : -1;
            if (alignment >= 0)
                setProperty(QStringLiteral("ILogo"), QStringLiteral("PictureAlignment"), alignment);
        },
        "logo alignment");
}

void ReportFrame::headerControls()
{
    // An empty title leaves the layout's caption alone and also avoids reading AuditoriaNumero, so
    // such a row's query need not return that column.
    if (!row.title.isEmpty())
        setProperty(QStringLiteral("lblTitulo"), QStringLiteral("Caption"),
                    row.title + header(QStringLiteral("AuditoriaNumero")).toText());
    if (row.entityField)
        setProperty(QStringLiteral("FEntidad"), QStringLiteral("Text"),
                    header(QStringLiteral("EntidadId")).toText() + QStringLiteral(" - ") +
                        header(QStringLiteral("Entidad")).toText());
    if (row.auditField)
        setProperty(QStringLiteral("FAuditoria"), QStringLiteral("Text"), header(QStringLiteral("Auditoria")).toText());
}

void ReportFrame::footerText()
{
    layoutStep(
        [this] {
            const auto &rs = qv::sys::RegionalSettings::current();
            // formatDate fixes the order as day, month, year and takes only the separator from the
            // regional settings, while the time follows the regional pattern completely.
            setProperty(row.footerLabel, QStringLiteral("Caption"),
                        row.footerStart + GetWindowsUserName() + QStringLiteral(" el día ") +
                            formatDate(qv::sys::today()) + QStringLiteral(" a las ") +
                            qv::sys::now().time().toString(rs.timePattern) + QStringLiteral(" ]"));
        },
        "footer text");
}

// Sets the paper first and the geometry after it, because the layout's width is read from the
// printer and nearly all positions derive from that width. With a PaperWidth of 12000, Width is
// 12000, PrintWidth 11280, and Line01 runs from 500 to 11000. The steps are wrapped one by one,
// each with its own name.
void ReportFrame::paper()
{
    qv::ObjectPtr printer;
    layoutStep([&] { printer = report.mReport->get(QStringLiteral("Printer")).toObject(); }, "printer");
    // Without a printer object the size and orientation are left out, but the margins below are
    // still set.
    if (printer) {
        layoutStep([&] { printer->set(QStringLiteral("PaperSize"), report.PaperSize); }, "paper size");
        layoutStep(
            [&] {
                // An orientation fixed by the row, anything but 0, wins over the one asked for in
                // the report.
                printer->set(QStringLiteral("Orientation"),
                             row.fixedOrientation ? qint64(row.fixedOrientation) : report.PaperOrientation);
            },
            "orientation");
    }
    for (const char *margin : {"PageTopMargin", "PageLeftMargin", "PageRightMargin", "PageBottomMargin"})
        layoutStep([&] { report.mReport->set(QString::fromLatin1(margin), 360); }, margin);
    layoutStep(
        [&] {
            // PaperWidth is read only after size and orientation are set. The 720 taken off for
            // PrintWidth is the left and right margin of 360 each.
            const qint64 paperWidth = printer ? printer->get(QStringLiteral("PaperWidth")).toInt() : 0;
            report.mReport->set(QStringLiteral("Width"), paperWidth);
            report.mReport->set(QStringLiteral("PrintWidth"), paperWidth - 720);
        },
        "layout width");
    // Read back from the layout instead of reusing paperWidth, so the positions below follow the
    // width that the layout holds.
    const int w = layoutWidth();
    if (row.hasLine01) {
        layoutStep(
            [&] {
                setProperty(QStringLiteral("Line01"), QStringLiteral("X1"), 500);
                setProperty(QStringLiteral("Line01"), QStringLiteral("X2"), w - 1000);
            },
            "Line01");
        // These lines copy X2 from Line01, so they must come after it, and a row without Line01
        // does not get them placed.
        for (const QString &line : row.fullWidthLines)
            layoutStep(
                [&] {
                    setProperty(line, QStringLiteral("X1"), 500);
                    setProperty(line, QStringLiteral("X2"), property(QStringLiteral("Line01"), QStringLiteral("X2")));
                },
                "full-width line");
    }
    // The right edge lands on w - 1000 wherever the control starts: with w 12000 and Left 3000 the
    // width becomes 8000.
    for (const QString &name : row.stretched)
        layoutStep(
            [&] {
                setProperty(name, QStringLiteral("Width"),
                            w - 1000 - property(name, QStringLiteral("Left")).toInt());
            },
            "stretched control");
    // The row's own geometry runs after the common steps and so can override them. The page group
    // follows it and uses the control widths that fit leaves behind.
    if (row.fit)
        layoutStep([this] { row.fit(*this); }, "report geometry");
    if (!row.pageNumbers)
        return;
    // Page group, right-aligned on W - 1000: "Pagina" n "de" m.
    layoutStep(
        [&] {
            // Goes from right to left, taking each width off before setting Left, so the controls
            // touch without gaps. With w 12000 and widths 400 and 300, FPaginas starts at 10600
            // and lblDe at 10300.
            qint64 left = w - 1000;
            for (const char *name : {"FPaginas", "lblDe", "FPagina", "lblHoja"}) {
                const QString n = QString::fromLatin1(name);
                left -= property(n, QStringLiteral("Width")).toInt();
                setProperty(n, QStringLiteral("Left"), left);
            }
        },
        "page group");
}

void ReportFrame::flags()
{
    const ReportSettings &s = Settings();
    if (row.setsEntityVisibility)
        tolerant([&] { setProperty(QStringLiteral("FEntidad"), QStringLiteral("Visible"), s.mCabeceraImprimeEntidad); },
                 "entity visibility");
    if (s.mPieImprimeNombre)
        tolerant(
            [&] {
                // Adds to the caption that is already there, so running this step twice would put
                // the tag in twice.
                setProperty(row.footerLabel, QStringLiteral("Caption"),
                            footerTag() + property(row.footerLabel, QStringLiteral("Caption")).toText());
            },
            "footer tag");
    // This hides or shows the whole label, including a tag that was just put in front of it.
    tolerant([&] { setProperty(row.footerLabel, QStringLiteral("Visible"), s.mPieImprimeUsuario); }, "footer visibility");
    // Both switches are needed: pageNumbers says that the row has the group, setsPageGroup that
    // the settings decide on its visibility. Otherwise the layout's own state stays.
    if (row.setsPageGroup && row.pageNumbers)
        for (const char *name : {"FPaginas", "lblDe", "FPagina", "lblHoja"})
            tolerant([&] { setProperty(QString::fromLatin1(name), QStringLiteral("Visible"), s.mPieImprimePagina); },
                     "page group visibility");
}

void ReportFrame::output()
{
    const qint64 format = report.ExportFormat;
    // XDF is the one format that goes to the screen or the printer; it returns here, before a
    // folder is asked for or a file written.
    if (format == XDF) {
        if (report.Preview) {
            report.mReport->call(QStringLiteral("Show"));
        } else {
            report.mReport->get(QStringLiteral("Printer")).toObject()->set(QStringLiteral("Copies"), 1);
            report.mReport->call(QStringLiteral("PrintReport"), {true});
        }
        return;
    }
    if (format < 0 || format > 6)
        return; // a format that produces nothing
    // A row's own output that returns true has done the whole job; false goes on to the common
    // export below.
    if (row.output && row.output(*this))
        return;
    // Indexed directly by format, which the check above keeps within 0 to 6. A further format
    // needs an entry here as well as a wider check.
    static const char *const extensions[] = {".txt", "", ".pdf", ".rtf", ".xlsx", ".rtf", ".htm"};
    // The caller's path is kept only if the row allows it, the format is PDF or higher and the
    // path is not empty. In the other cases FileSource is overwritten with a name in the chosen
    // folder.
    const bool callersFile = row.keepCallerFile && format >= PDF && !report.FileSource.isEmpty();
    if (!callersFile) {
        const QString folder = BrowseForFolder(nullptr, QString::fromLatin1(kFolderTitle));
        // A cancelled folder choice writes nothing and tells nothing.
        if (folder.isEmpty())
            return;
        const QString name = exportName + QString::fromLatin1(extensions[format]);
        // Format 2 with the export name R105 gives R105.pdf in that folder.
        report.FileSource = QDir(folder).filePath(name);
    }
    writeAndTell([this](QString *cause, QString *warning) {
        // The cause and the warning are copied after the call, since ExecuteReport is what may
        // fill them.
        const bool written = report.ExecuteReport();
        *cause = report.outputFailureCause;
        *warning = report.outputWarning;
        return written;
    });
}

void ReportFrame::writeAndTell(const std::function<bool(QString *cause, QString *warning)> &write)
{
    bool written = false;
    QString cause, warning;
    {
        // What a file tells of its own failure is the cause in the export's
        // one box, not a box before it.
        qv::sys::HeldNotices told;
        written = write(&cause, &warning);
        if (!written)
            cause = told.takeWith(cause);
    }
    // The block has closed, so told is gone before the export shows its own box. A cause left over
    // from a successful write is dropped here.
    tellExport(written, written ? QString() : cause, warning);
}

void ReportFrame::tellExport(bool written, const QString &cause, const QString &warning)
{
    if (!written)
        qv::sys::noteRunFailure(qv::sys::RunFailure::Output);
    // A file written whole with a warning is still a success (the host
    // exits 0), told with the warning in the one box.
    QString text = written ? QString::fromUtf8(kExportDoneMessage) : withCause(kExportFailedMessage, cause);
    // Only a success carries the warning; a failure already has its cause in the text.
    if (written && !warning.isEmpty())
        text += QStringLiteral(". ") + warning;
    ShowMessage(text, 64, moduleTitle());
}

// Gives up the category's reference only; the layout lives on for as long as something else holds
// it.
void ReportFrame::releaseLayout() { report.mReport.reset(); }

// The common end for empty results, failed queries and general errors. The exact reason goes to
// the log and to lastError, while the person sees the row's own text or the no-data message.
bool ReportFrame::failurePath(const QString &error)
{
    qCInfo(lcQvInformes) << "report" << row.code << "ended without output:" << error;
    lastError = error; // a row's own failure text may tell it
    return endRun(row.failureText ? row.failureText(*this) : QString::fromUtf8(kNoDataMessage));
}

bool ReportFrame::outputFailed(const qv::OutputError &e)
{
    // Not "no data": the status and the message say the output failed.
    qCWarning(lcQvInformes).noquote() << "report" << row.code << "output failed:" << e.description();
    qv::sys::noteRunFailure(qv::sys::RunFailure::Output);
    // lastError keeps the full description, while the box shows only the cause behind the fixed
    // message.
    lastError = e.description();
    return runFailed(e.cause());
}

bool ReportFrame::queryStopped(const QueryStopped &e)
{
    // The query and the machine's reason for the log and a script; the
    // person is told that what was asked could not be done, and why.
    qCWarning(lcQvInformes).noquote() << "report" << row.code << "query stopped:" << QString::fromUtf8(e.what());
    noteQueryFailure(e);
    lastError = QString::fromUtf8(e.what());
    return runFailed(e.cause());
}

void ReportFrame::noteQueryFailure(const QueryFailed &e)
{
    // The object's real type decides, so a QueryStopped handed over as its base class is still
    // noted as Stopped.
    qv::sys::noteRunFailure(dynamic_cast<const QueryStopped *>(&e) ? qv::sys::RunFailure::Stopped
                                                                   : qv::sys::RunFailure::Query);
}

bool ReportFrame::runFailed(const QString &cause)
{
    // The message names what was asked for: a file for a format other than XDF, and otherwise a
    // preview or a print, depending on Preview.
    const char *message = report.ExportFormat != XDF ? kExportFailedMessage
                          : report.Preview           ? kPreviewFailedMessage
                                                     : kPrintFailedMessage;
    return endRun(withCause(message, cause));
}

bool ReportFrame::endRun(const QString &text)
{
    // An error while showing the message is passed over, so the busy pointer is still switched off
    // and the caller still gets false, which guarded returns as the result of the run.
    try {
        ShowMessage(text, 64, moduleTitle());
    } catch (const std::exception &e) {
        skipped("failure message", e);
    }
    qv::ui::BusyPointer::setBusy(false);
    return false;
}

qv::data::RecordsetPtr ReportFrame::tolerantQuery(const QString &sql) const
{
    // Null stands for no rows and for a plain failure alike; only a stopped call throws. Callers
    // that must tell the two apart use rowsOrFailure.
    return getData(report.mProcedure, sql);
}

qv::data::RecordsetPtr ReportFrame::getData(const qv::ObjectPtr &procedure, const QString &sql)
{
    if (!procedure)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet,
                                            QStringLiteral("no data-access object for \"%1\"").arg(sql));
    // The same argument order as in procedureRows, with null where that one passes its arguments
    // and 1 where it passes 4.
    qv::VariantList args{Settings().mApplicationName, sql, qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
    if (!result.isObject()) {
        // Even a query the report prints on without: a part the machine
        // kept out would leave a report told as made but incomplete.
        if (procedure->hasProperty(QStringLiteral("LastCallStopped"))
            && procedure->get(QStringLiteral("LastCallStopped")).toBool())
            throwQueryFailure(*procedure, QStringLiteral("falló la consulta: ") + sql);
        return nullptr;
    }
    auto rs = std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject());
    // An object of another type and a recordset without rows both become null, so a recordset that
    // is returned has at least one row.
    if (!rs || rs->recordCount() == 0)
        return nullptr;
    return rs;
}

qv::data::RecordsetPtr ReportFrame::rowsOrFailure(const QString &sql) const
{
    return rowsOrFailure(report.mProcedure, sql);
}

qv::data::RecordsetPtr ReportFrame::rowsOrFailure(const qv::ObjectPtr &procedure, const QString &sql)
{
    qv::data::RecordsetPtr rs = getData(procedure, sql);
    // Null alone does not tell an empty result from a failed call, so the object is asked.
    // procedure needs no null check here, as getData has already thrown for that.
    if (!rs && procedure->hasProperty(QStringLiteral("LastCallFailed"))
        && procedure->get(QStringLiteral("LastCallFailed")).toBool())
        throwQueryFailure(*procedure, QStringLiteral("falló la consulta: ") + sql);
    return rs;
}

QString ReportFrame::footerTag() const
{
    const QString name = QStringLiteral("R") + row.code;
    // For code 105 and state X the results are "[R105] - Estado [ X ] " for State, "[R105] - " for
    // Dash and "[R105] " for Short. State reads the header row, so it needs the first query to
    // have run.
    switch (row.tag) {
    case FooterTag::State:
        return QLatin1Char('[') + name + QStringLiteral("] - Estado [ ") +
               ValueOrEmpty(header(QStringLiteral("Estado"))).toText() + QStringLiteral(" ] ");
    case FooterTag::Dash: return QLatin1Char('[') + name + QStringLiteral("] - ");
    case FooterTag::Short: break;
    }
    return QLatin1Char('[') + name + QStringLiteral("] ");
}

qv::data::RecordsetPtr ReportFrame::procedureRows(const QString &procedure, const qv::VariantList &arguments) const
{
    if (!report.mProcedure)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet,
                                            QStringLiteral("no data-access object for \"%1\"").arg(procedure));
    // GetData(app, name, arguments, True, 0, 4 = stored procedure, 0)
    qv::VariantList args{Settings().mApplicationName, procedure, qv::Variant(arguments), true, 0, 4, 0};
    const qv::Variant result = report.mProcedure->callRef(QStringLiteral("GetData"), args);
    auto rs = result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
    // Rows settle the matter; the failure flag is read only when none came back. throwQueryFailure
    // then chooses between QueryStopped and QueryFailed, and null is left to mean an empty result.
    if (rs && rs->recordCount() > 0)
        return rs;
    if (report.mProcedure->hasProperty(QStringLiteral("LastCallFailed"))
        && report.mProcedure->get(QStringLiteral("LastCallFailed")).toBool())
        throwQueryFailure(*report.mProcedure, QStringLiteral("falló el procedimiento ") + procedure);
    return nullptr;
}

qv::data::RecordsetPtr ReportFrame::requireRows(const QString &sql) const
{
    // A failed query has already thrown inside rowsOrFailure, so null here means that it ran and
    // found nothing.
    qv::data::RecordsetPtr rs = rowsOrFailure(sql);
    if (!rs)
        throw NoRows(QStringLiteral("la consulta \"%1\" no devolvió filas").arg(sql));
    return rs;
}

QString ReportFrame::auditDetailQuery(const QString &sql, const QString &ordering) const
{
    // The given statement becomes a subquery, so it must return an AuditoriaId column, and
    // ordering may name only columns of its result. The id is quoted, but sql and ordering go in
    // as they stand.
    return QStringLiteral("Select * From ( ") + sql + QStringLiteral(" ) A Where AuditoriaId = ") +
           quoted(header(QStringLiteral("AuditoriaId")).toText()) + QStringLiteral(" Order By ") + ordering;
}

void ReportFrame::bindDetail(const QString &sql, const QString &dataControl)
{
    // requireRows throws before anything is bound, so an empty detail never reaches the data
    // control.
    report.mRecordset2 = requireRows(sql);
    setProperty(dataControl, QStringLiteral("Recordset"), qv::ObjectPtr(report.mRecordset2));
}

void ReportFrame::bindColumns(const QList<std::pair<const char *, const char *>> &bindings)
{
    // Each pair is the control's name and then its column. Only the names are set here; the rows
    // arrive through the Recordset that bindDetail sets.
    for (const auto &[name, column] : bindings)
        setProperty(QLatin1String(name), QStringLiteral("DataField"), QString(QLatin1String(column)));
}

qv::Variant ReportFrame::header(const QString &column) const
{
    // Catches a read before firstQuery, or in a row that has none. The value comes from the
    // current record, so moving mRecordset1 changes what later steps read.
    if (!report.mRecordset1)
        throw NoData(QStringLiteral("no hay fila de encabezado para la columna %1").arg(column));
    return report.mRecordset1->value(column);
}

qv::ObjectPtr ReportFrame::control(const QString &name) const
{
    if (!report.mReport)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet,
                                            QStringLiteral("no layout for control %1").arg(name));
    return report.mReport->get(name).toObject();
}

void ReportFrame::setProperty(const QString &name, const QString &prop, const qv::Variant &value)
{
    control(name)->set(prop, value);
}

qv::Variant ReportFrame::property(const QString &name, const QString &prop) const
{
    return control(name)->get(prop);
}

int ReportFrame::layoutWidth() const { return int(report.mReport->get(QStringLiteral("Width")).toInt()); }

void ReportFrame::cutColumns(const QList<Column> &columns)
{
    // Line01 gives the span to divide, so paper must have placed it before. With X1 500 and X2
    // 11000, a column of 10 percent starts at 500 and is 1050 wide; the next, of 25 percent,
    // starts at 1550 and is 2625 wide.
    const qint64 x1 = property(QStringLiteral("Line01"), QStringLiteral("X1")).toInt();
    const qint64 x2 = property(QStringLiteral("Line01"), QStringLiteral("X2")).toInt();
    qint64 left = x1;
    for (const Column &c : columns) {
        // Fractions are cut off, and left adds up the cut widths, so neighbours still touch but
        // the last column may end slightly short of X2.
        const qint64 width = qint64((x2 - x1) * c.percent / 100.0);
        setProperty(c.label, QStringLiteral("Left"), left);
        setProperty(c.label, QStringLiteral("Width"), width);
        for (const QString &field : c.fields) {
            setProperty(field, QStringLiteral("Left"), left);
            setProperty(field, QStringLiteral("Width"), width);
        }
        left += width;
    }
}

QString ReportFrame::reportDateOrToday() const
{
    // Today is turned into text through Variant, so setReportDate can convert both cases back to a
    // date in the same way.
    return reportDate.isEmpty() ? qv::Variant(qv::sys::today()).toString() : reportDate;
}

void ReportFrame::setReportDate(const QString &name, bool guardedStep)
{
    // In the guarded form a missing date throws, and so does a failed conversion, straight to the
    // caller. The other form falls back to today.
    if (guardedStep) {
        if (reportDate.isEmpty())
            throw NoData(QStringLiteral("el filtro del reporte no da la fecha de informe"));
        setProperty(name, QStringLiteral("Text"), formatDate(qv::Variant(reportDate).toDateTime().date()));
        return;
    }
    tolerant(
        [&] {
            setProperty(name, QStringLiteral("Text"),
                        formatDate(qv::Variant(reportDateOrToday()).toDateTime().date()));
        },
        "report date");
}

QString ReportFrame::joinColumn(const qv::data::RecordsetPtr &rows, const QString &column, const QString &separator)
{
    QString joined;
    if (!rows)
        return joined;
    // Starts from the first row wherever the recordset stood, and leaves it at the end, so a
    // caller that goes on reading must move it back.
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        joined += rows->value(column).toText() + separator;
    // Each value is followed by the separator, so one is surplus: A and B with a comma give "A,B,"
    // and then "A,B". Without rows, chop on the empty string does nothing.
    joined.chop(separator.size());
    return joined;
}

QString ReportFrame::wrapRichText(const QString &text, RtfHeader header)
{
#ifdef QV_HAVE_RICHTEXT
    return qv::richtext::wrapPlainText(text, header == RtfHeader::A ? qv::richtext::RtfHeader::A
                                                                   : qv::richtext::RtfHeader::B);
#else
    // Text that already contains an RTF document is returned unchanged; escaping it would turn its
    // control words into visible text.
    if (text.contains(QLatin1String("{\\rtf1")))
        return text;
    // Escaped so that a backslash or a brace in the text cannot break the document.
    QString body;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A carriage return with a line feed behind it counts as one break. Characters above 127
        // are written as a signed 16-bit number, as RTF expects: 233 stays 233, but 65281 becomes
        // -255. The question mark is the one fallback character that uc1 in both heads announces.
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            body += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            body += QStringLiteral("\\par ");
        } else if (c.unicode() > 127)
            body += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        else
            body += c;
    }
    const char *head = header == RtfHeader::A
                           ? "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}\\viewkind4\\uc1\\pard\\lang11274\\f0\\fs18"
                           : "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}}\\viewkind4\\uc1\\pard\\f0\\fs20";
    // The blank ends the last control word of the head. Without it, a text starting with 5 would
    // turn fs18 into fs185.
    return QString::fromLatin1(head) + QLatin1Char(' ') + body + QStringLiteral("\\par }");
#endif
}

QString ReportFrame::formatDate(const QDate &date)
{
    // With a slash as separator the pattern is dd/MM/yyyy; an invalid date gives an empty string.
    const QString sep(qv::sys::RegionalSettings::current().dateSeparator);
    return date.toString(QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy"));
}

QString ReportFrame::quoted(const QString &text)
{
#ifdef QV_HAVE_DATA
    return qv::data::quoted(text);
#else
    QString q = text;
    // Doubling the quote keeps it inside the SQL literal: D'Or becomes 'D''Or'.
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
#endif
}

void ReportFrame::skipped(const char *what, const std::exception &e) const
{
    // The category starts at warning level, so these debug lines appear only when it is turned up.
    qCDebug(lcQvInformes) << row.code << "passed over" << what << ":" << e.what();
}

} // namespace QvInformes
