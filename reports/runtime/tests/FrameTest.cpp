// The report method frame on an audit-document report of its own: filter,
// header query, layout, header texts, footer, paper and fitting, flags,
// output by format, and the failure path.
#include "FakeData.h"
#include "FakeEngine.h"

#include "automation/OutputError.h"
#include "runtime/CReportC04.h"
#include "runtime/MFunctions.h"
#include "runtime/ReportEngine.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportSettings.h"
#include "system/RunOutcome.h"
#include "ui/BusyPointer.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

// Two conditions joined by " And ". The first goes on to the header query as it stands; the second
// carries the report date between quotes inside Convert.
const QString kFilter = QStringLiteral("AuditoriaId = '7' And DateDiff(dd, Convert(DateTime, '2010-03-31'), FechaInforme) = 0");
const QString kHeader = QString::fromUtf8(kAuditHeaderQuery);
// The exact text auditDetailQuery has to build, since the fake database matches whole strings. The
// id comes from the header row, not from the '7' of the filter, and its apostrophe is doubled.
const QString kDetail = QStringLiteral("Select * From ( Select * From AuditoriasObservaciones ) A Where AuditoriaId = "
                                       "'O''Brien-7' Order By ObservacionId");

// Controls for the complete set of frame steps plus the two columns of row.fit. Taking one out
// makes a guarded step that needs it fail, which later tests use.
const QStringList kControls = {"ILogo", "lblTitulo", "FEntidad", "FAuditoria", "Line01", "Line02", "LPie2",
                               "lblHoja", "FPagina", "lblDe", "FPaginas", "DQVT", "lblCol1", "FCol1", "lblCol2", "FCol2"};

// The single header row. Only the state varies, so a test can pass a null there and see how the
// footer copes.
fake::Row headerRow(const qv::Variant &estado = QStringLiteral("Abierta"))
{
    return {{QStringLiteral("AuditoriaId"), QStringLiteral("O'Brien-7")},
            {QStringLiteral("AuditoriaNumero"), QStringLiteral("2010-07")},
            {QStringLiteral("EntidadId"), 1},
            {QStringLiteral("Entidad"), QStringLiteral("Banco Ejemplo")},
            {QStringLiteral("Auditoria"), QStringLiteral("Sucursal Centro")},
            {QStringLiteral("Estado"), estado}};
}

class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        // The fake database and the exporters' failure list are static, so what one test put there
        // would reach the next without these resets.
        fake::Database::instance().reset();
        fakeengine::installExporters();
        fakeengine::Exporter::failing().clear();
        ResetSettings();
        ui = qv::ui::UnattendedUi::install();
        ui->folder = out.path();
        // Keeps a second share of each layout, so a test can still examine it after the frame has
        // released its own. The member holds the latest one, while layoutsAsked gathers the names
        // of all.
        SetLayoutFactory([this](const QString &name) {
            layoutsAsked << name;
            layout = std::make_shared<fakeengine::Layout>(name, kControls);
            return layout;
        });
        // Every picture asked for fails to load, so no test depends on an image file being there.
        SetPictureLoader([](const QString &file) -> qv::Variant {
            throw qv::AutomationError(481, {}, QStringLiteral("invalid picture: ") + file);
        });
        // Only these two queries have answers. Any other text gives no rows, which the tests use
        // to provoke the no-data path.
        fake::Database::instance().answers[kHeader + QStringLiteral("AuditoriaId = '7'")] = {headerRow()};
        fake::Database::instance().answers[kDetail] = {{{QStringLiteral("ObservacionId"), 1}}};

        row.code = QStringLiteral("C04R99");
        row.title = QStringLiteral("Informe Analítico Nro.: ");
        row.fullWidthLines = {QStringLiteral("Line02")};
        row.body = [](ReportFrame &f) {
            f.bindDetail(f.auditDetailQuery(QStringLiteral("Select * From AuditoriasObservaciones"),
                                            QStringLiteral("ObservacionId")));
        };
        // Column shares in percent. On A4 portrait the expected results fit a span of 11906 - 500
        // - 1000 = 10406: a quarter is 2601 and three quarters 7804, fractions dropped, with the
        // second column at 500 + 2601 = 3101.
        row.fit = [](ReportFrame &f) {
            f.cutColumns({{QStringLiteral("lblCol1"), {QStringLiteral("FCol1")}, 25},
                          {QStringLiteral("lblCol2"), {QStringLiteral("FCol2")}, 75}});
        };
        report = std::make_shared<CReportC04>();
        report->ReportFilter = kFilter;
        // Format 2 gives the pdf file, so a test that wants preview or print has to change it.
        report->ExportFormat = 2;
    }
    void TearDown() override
    {
        // The factory captures this, so it must be gone before the fixture is destroyed.
        SetLayoutFactory(nullptr);
        SetPictureLoader(nullptr);
        qv::ui::UiServices::install(nullptr);
    }
    // A new frame for each run over the same report and row. Changes to row between runs take
    // effect, while what a run leaves in the report stays for the next.
    bool run() { return ReportFrame(*report, row).run(); }
    // Only entries of the kind "message"; folder requests and the like are left out and must be
    // checked through ui->shown().
    QStringList messages() const { return ui->shownTexts(QStringLiteral("message")); }
    // Query texts in the order asked, taken from the second argument of each logged call.
    QStringList queries() const
    {
        QStringList q;
        for (const auto &c : fake::Database::instance().calls)
            q << c.value(1).toString();
        return q;
    }

    QTemporaryDir out;
    qv::ui::UnattendedUi *ui = nullptr;
    ReportRow row;
    std::shared_ptr<CReportC04> report;
    std::shared_ptr<fakeengine::Layout> layout;
    QStringList layoutsAsked;
};

TEST_F(FrameTest, ExportRunsEveryStepAndTellsTheUser)
{
    Settings().mApplicationName = QStringLiteral("QVA");
    EXPECT_TRUE(run());
    EXPECT_EQ(queries(), (QStringList{kHeader + QStringLiteral("AuditoriaId = '7'"), kDetail}));
    // The application name set above has to arrive as the first argument of the database call.
    EXPECT_EQ(fake::Database::instance().calls[0].value(0), qv::Variant(QStringLiteral("QVA")));
    // The layout name is the report code with an R in front: C04R99 asks for RC04R99.
    EXPECT_EQ(layoutsAsked, QStringList{QStringLiteral("RC04R99")});
    // Header texts.
    EXPECT_EQ(layout->prop("lblTitulo", "Caption"), qv::Variant(QStringLiteral("Informe Analítico Nro.: 2010-07")));
    EXPECT_EQ(layout->prop("FEntidad", "Text"), qv::Variant(QStringLiteral("1 - Banco Ejemplo")));
    EXPECT_EQ(layout->prop("FAuditoria", "Text"), qv::Variant(QStringLiteral("Sucursal Centro")));
    // Compares the object itself, not its content: the layout must be bound to the very record set
    // the report keeps.
    EXPECT_EQ(layout->prop("DQVT", "Recordset").toObject(), report->mRecordset2);
    // Footer: issuer, date with the system's separator, time.
    const QRegularExpression footer(QStringLiteral("^\\[ Emitido por : \\S+ el día \\d\\d/\\d\\d/\\d{4} a las [\\d:]+ \\]$"));
    // The user name is matched by \S+ and the time by digits and colons, so the check holds for
    // any account and at any hour.
    EXPECT_TRUE(footer.match(layout->prop("LPie2", "Caption").toString()).hasMatch())
        << qPrintable(layout->prop("LPie2", "Caption").toString());
    // Paper and geometry: A4 portrait for size and orientation 0.
    EXPECT_EQ(layout->props.value("Width"), qv::Variant(11906));
    EXPECT_EQ(layout->props.value("PrintWidth"), qv::Variant(11906 - 720));
    EXPECT_EQ(layout->props.value("PageTopMargin"), qv::Variant(360));
    EXPECT_EQ(layout->prop("Line01", "X1"), qv::Variant(500));
    // The right edge is the paper width less 1000: 11906 - 1000 = 10906.
    EXPECT_EQ(layout->prop("Line01", "X2"), qv::Variant(10906));
    // Line02 reaches the same edge because row.fullWidthLines names it.
    EXPECT_EQ(layout->prop("Line02", "X2"), qv::Variant(10906));
    // From the right edge back to the logo's left, which the fake layout starts at 600: 10906 -
    // 600 = 10306.
    EXPECT_EQ(layout->prop("ILogo", "Width").toInt(), 11906 - 1000 - 600);
    EXPECT_EQ(layout->prop("lblCol1", "Left").toInt(), 500);
    EXPECT_EQ(layout->prop("lblCol1", "Width").toInt(), 2601);
    EXPECT_EQ(layout->prop("FCol2", "Left").toInt(), 3101);
    EXPECT_EQ(layout->prop("FCol2", "Width").toInt(), 7804);
    // Set flush against the right edge by its own starting width of 400: 10906 - 400 = 10506.
    EXPECT_EQ(layout->prop("FPaginas", "Left").toInt(), 11906 - 1000 - 400);
    // The page group has four controls, each 400 wide in the fake layout, so its first one starts
    // 1600 before the right edge, at 9306.
    EXPECT_EQ(layout->prop("lblHoja", "Left").toInt(), 11906 - 1000 - 1600);
    // Output.
    EXPECT_EQ(report->FileSource, QDir(out.path()).filePath(QStringLiteral("RC04R99.pdf")));
    EXPECT_TRUE(QFile::exists(report->FileSource));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación Finalizó con Éxito")});
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("Quovant - Módulo de Informes y Reportes"));
    EXPECT_FALSE(report->mReport); // released after the output
}

// ReportFilter, date rule -> result, queries asked.
struct FilterCase
{
    const char *filter;
    DateClause date;
    bool result;
    // Tells how far the run came: 0 means it ended on the filter, 1 that the header query found
    // nothing, 2 that the detail query was asked too.
    int queries;
    const char *reportDate;
};

TEST_F(FrameTest, FilterConditions)
{
    // The guarded date rule ends the run when the filter has no date part, and the tolerant one
    // goes on. Spaces inside the date's quotes are trimmed. In the last case the whole text stays
    // one condition, for which the table holds no header row, hence one query.
    const FilterCase cases[] = {
        {"", DateClause::Tolerant, false, 0, ""},
        {"AuditoriaId = '7'", DateClause::Guarded, false, 0, ""},
        {"AuditoriaId = '7'", DateClause::Tolerant, true, 2, ""},
        {"AuditoriaId = '7' And DateDiff(dd, Convert(DateTime, ' 31/03/2010 '), FechaInforme) = 0",
         DateClause::Guarded, true, 2, "31/03/2010"},
        {"AuditoriaId = '7' and X = 1", DateClause::Tolerant, false, 1, ""}, // lower case does not split
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.filter);
        // Both logs are emptied for each case, because the counts below are for one run only.
        fake::Database::instance().calls.clear();
        ui->clear();
        row.dateClause = c.date;
        report->ReportFilter = QString::fromLatin1(c.filter);
        // Built here rather than through run(), since reportDate has to be read from the frame
        // after the run.
        ReportFrame frame(*report, row);
        EXPECT_EQ(frame.run(), c.result);
        EXPECT_EQ(queries().size(), c.queries);
        EXPECT_EQ(frame.reportDate, QString::fromLatin1(c.reportDate));
        // Exactly one message whatever the outcome: success and failure must not both speak, nor
        // stay silent.
        EXPECT_EQ(messages().size(), 1);
        EXPECT_EQ(messages().value(0), QString::fromUtf8(c.result ? kExportDoneMessage : kNoDataMessage));
    }
}

TEST_F(FrameTest, NoHeaderRowEndsBeforeAnyLayout)
{
    fake::Database::instance().answers.clear();
    // Switched on beforehand, so the last check shows that the failure path itself turns the busy
    // pointer off.
    qv::ui::BusyPointer::setBusy(true);
    EXPECT_FALSE(run());
    EXPECT_TRUE(layoutsAsked.isEmpty());
    EXPECT_FALSE(report->mReport);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kNoDataMessage)});
    EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
}

TEST_F(FrameTest, FailureAfterTheLayoutKeepsItAndShowsTheNoDataMessage)
{
    // The header query still answers, so the layout has been created by the time bindDetail finds
    // no rows.
    fake::Database::instance().answers.remove(kDetail);
    EXPECT_FALSE(run());
    // Unlike a finished export, which releases the layout, a failure leaves it in the report.
    EXPECT_TRUE(report->mReport);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kNoDataMessage)});
    // A member with its own failure text gets the error described.
    row.failureText = [](const ReportFrame &f) {
        return QString::fromUtf8(kNoDataMessage) + QStringLiteral(" : [") + f.lastError + QLatin1Char(']');
    };
    // The header row lacks this column, and the error naming it has to travel through lastError
    // into the member's own message.
    row.body = [](ReportFrame &f) { f.header(QStringLiteral("NoSuchColumn")); };
    ui->clear();
    EXPECT_FALSE(run());
    EXPECT_TRUE(messages().value(0).contains(QStringLiteral("NoSuchColumn"))) << qPrintable(messages().value(0));
}

// Regression: a cancelled folder choice used to export to the drive root
// and announce success.
TEST_F(FrameTest, CancelledFolderWritesNothingAndSaysNothing)
{
    // With no folder set, the unattended services act as a user who cancels the choice.
    ui->folder.clear();
    // Cancelling is not a failure: the run returns true, and only the missing file and the silence
    // show that nothing was exported.
    EXPECT_TRUE(run());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(report->FileSource.isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("/RC04R99.pdf")));
    // The layout is not even run, so the cancel takes effect before any pages are made.
    EXPECT_FALSE(layout->calls.contains(QStringLiteral("Run")));
}

// Regression: a failed export used to be announced as a success.
TEST_F(FrameTest, FailedExportSaysSo)
{
    fakeengine::Exporter::failing() << QStringLiteral("pdf");
    // The result stays true although the export failed; the outcome of the output is told by the
    // message, not by the return value.
    EXPECT_TRUE(run());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación No se Pudo Realizar")});
    EXPECT_EQ(ui->shown().last().buttons, QStringList{QStringLiteral("OK")});
}

// An output the engine could not complete (the page file, a printer, a
// file) is told with its own message and cause, and noted for the host's
// exit status; it is never taken for a report without data. So is a query
// the machine stopped in a layout's handler while the pages are made. A
// cause the person was told already is not repeated; any other error is
// still the no-data path.
TEST_F(FrameTest, AnOutputThatCannotBeCompletedSaysWhyAndIsNoted)
{
    const QString full = QStringLiteral("el disco de la carpeta temporal \"/tmp\" está lleno");
    // Selects what the layout throws: the engine's own output error, a query stopped in a handler,
    // or a plain automation error that says nothing about output or the machine.
    enum class Thrown { OutputError, QueryStopped, Other };
    const struct
    {
        const char *what;
        int format;
        bool preview;
        Thrown thrown;
        // Goes into the thrown error. Left empty it means the person already knows the cause, and
        // the expected message then ends without a colon and a reason.
        QString cause;
        QString said;
        // What the run must leave for the host's exit status; None for an ordinary error, which
        // counts as a report without data.
        qv::sys::RunFailure noted;
    } cases[] = {
        {"preview", 1, true, Thrown::OutputError, full, QStringLiteral("La Vista Previa No se Pudo Realizar: ") + full,
         qv::sys::RunFailure::Output},
        {"print", 1, false, Thrown::OutputError, full, QStringLiteral("La Impresión No se Pudo Realizar: ") + full,
         qv::sys::RunFailure::Output},
        {"print, cause told already", 1, false, Thrown::OutputError, {},
         QStringLiteral("La Impresión No se Pudo Realizar"), qv::sys::RunFailure::Output},
        {"export", 2, false, Thrown::OutputError, full, QStringLiteral("La Exportación No se Pudo Realizar: ") + full,
         qv::sys::RunFailure::Output},
        {"preview, a handler's query stopped", 1, true, Thrown::QueryStopped, full,
         QStringLiteral("La Vista Previa No se Pudo Realizar: ") + full, qv::sys::RunFailure::Stopped},
        {"export, a handler's query stopped", 2, false, Thrown::QueryStopped, full,
         QStringLiteral("La Exportación No se Pudo Realizar: ") + full, qv::sys::RunFailure::Stopped},
        {"preview, a handler's error", 1, true, Thrown::Other, {}, QString::fromUtf8(kNoDataMessage),
         qv::sys::RunFailure::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        // Taking the note also discards it, so one left by earlier work cannot pass for the result
        // of this case.
        qv::sys::takeRunFailure();
        report->ExportFormat = c.format;
        report->Preview = c.preview;
        // Replaces the fixture's factory for this case. It refers to c and so is only good for
        // this pass of the loop; the next pass sets a new one, and TearDown removes the last.
        SetLayoutFactory([&](const QString &name) {
            layout = std::make_shared<fakeengine::Layout>(name, kControls);
            // The hook runs in Show, PrintReport and Run alike, so one function serves the
            // preview, print and export rows of the table.
            layout->failure = [&c] {
                switch (c.thrown) {
                case Thrown::OutputError:
                    throw qv::OutputError(qv::OutputError::FileAccess, QStringLiteral("QvReport"),
                                          QStringLiteral("Cannot write the temporary page file"), c.cause);
                case Thrown::QueryStopped: {
                    // As a handler notes it before its error ends the run.
                    const QueryStopped stopped(QStringLiteral("database or disk is full [Select 1]"), c.cause);
                    ReportFrame::noteQueryFailure(stopped);
                    throw stopped;
                }
                // Leaves the switch for the plain type mismatch thrown below it.
                case Thrown::Other:
                    break;
                }
                throw qv::AutomationError(13, QStringLiteral("QvReport"), QStringLiteral("Type mismatch"));
            };
            return layout;
        });
        // The result is not checked here; the table fixes the message and the note only.
        run();
        EXPECT_EQ(messages(), QStringList{c.said});
        EXPECT_EQ(qv::sys::takeRunFailure(), c.noted);
    }
}

// A query the machine stopped (a full disk, an I/O error, no memory, a busy
// file) is a failed run, told with its cause: never the no-data message,
// never passed over where the report prints on without a query it could
// not run for what it asked.
TEST_F(FrameTest, AQueryTheMachineStoppedEndsTheRunWithItsCause)
{
    const QString full = QStringLiteral("el disco de la carpeta temporal \"/tmp\" está lleno");
    const QString extra = QStringLiteral("Select * From AuditoriasEventos");
    // Asks a tolerated query ahead of the detail. In the rows that stop another query, this one
    // has no answer in the table and must not disturb the run.
    row.body = [extra](ReportFrame &f) {
        // Printed on without, as a delivery event is.
        f.tolerant([&] { f.tolerantQuery(extra); }, "extra");
        f.bindDetail(f.auditDetailQuery(QStringLiteral("Select * From AuditoriasObservaciones"),
                                        QStringLiteral("ObservacionId")));
    };
    const struct
    {
        const char *what;
        QString stopped; // the query the machine stops
        int format;
        bool preview;
        QString said;
    } cases[] = {
        {"the header query, preview", kHeader + QStringLiteral("AuditoriaId = '7'"), 1, true,
         QStringLiteral("La Vista Previa No se Pudo Realizar: ") + full},
        {"the detail query, print", kDetail, 1, false, QStringLiteral("La Impresión No se Pudo Realizar: ") + full},
        {"a query printed on without, export", extra, 2, false,
         QStringLiteral("La Exportación No se Pudo Realizar: ") + full},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        qv::sys::takeRunFailure();
        // Replaces the whole table, so just one query is stopped in each case.
        fake::Database::instance().stopped = {{c.stopped, full}};
        report->ExportFormat = c.format;
        report->Preview = c.preview;
        // When the header query is stopped no layout is made, and the pointer would still show the
        // one from an earlier case to the check on calls below.
        layout.reset();
        EXPECT_FALSE(run());
        EXPECT_EQ(messages(), QStringList{c.said});
        EXPECT_EQ(qv::sys::takeRunFailure(), qv::sys::RunFailure::Stopped);
        // Either no layout was made, or it was made but never shown, printed or run.
        EXPECT_TRUE(!layout || layout->calls.filter(QRegularExpression(QStringLiteral("^(Show|PrintReport|Run)"))).isEmpty());
        // The folder must still be empty, which is why the run that does export comes after this
        // loop.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList());
    }
    // The same query failing for what it asks is passed over.
    ui->clear();
    // Now the extra query merely finds nothing. The tolerant step lets that pass, and the export
    // ends with its usual message.
    fake::Database::instance().stopped.clear();
    report->ExportFormat = 2;
    EXPECT_TRUE(run());
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kExportDoneMessage)});
}

TEST_F(FrameTest, FolderIsAskedAtEveryExportUnlessTheMemberKeepsTheCallersFile)
{
    // A file name already in the report does not count by default: the export replaces it with the
    // folder chosen and the layout's name.
    report->FileSource = out.filePath(QStringLiteral("host.pdf"));
    EXPECT_TRUE(run());
    EXPECT_EQ(report->FileSource, QDir(out.path()).filePath(QStringLiteral("RC04R99.pdf")));
    ui->clear();
    // With this set, the caller's file is written as named, and the loop at the end makes sure
    // that no folder was asked for.
    row.keepCallerFile = true;
    report->FileSource = out.filePath(QStringLiteral("host.pdf"));
    EXPECT_TRUE(run());
    EXPECT_EQ(report->FileSource, out.filePath(QStringLiteral("host.pdf")));
    EXPECT_TRUE(QFile::exists(report->FileSource));
    for (const auto &s : ui->shown())
        EXPECT_NE(s.kind, QStringLiteral("folder"));
}

TEST_F(FrameTest, PreviewPrintAndFormatsThatProduceNothing)
{
    // Format 1 writes no file; Preview then decides between Show on screen and PrintReport on
    // paper.
    report->ExportFormat = 1;
    report->Preview = true;
    EXPECT_TRUE(run());
    EXPECT_EQ(layout->calls, QStringList{QStringLiteral("Show")});
    report->Preview = false;
    EXPECT_TRUE(run());
    EXPECT_EQ(layout->calls, QStringList{QStringLiteral("PrintReport(True)")});
    EXPECT_EQ(layout->printer->value(QStringLiteral("Copies")), qv::Variant(1));
    // Neither number has an output of its own. The report is still built and the run succeeds, but
    // nothing is shown, printed or written.
    for (int format : {7, -1}) {
        report->ExportFormat = format;
        EXPECT_TRUE(run());
        // Each run gets a new layout from the factory, so the calls of the earlier preview and
        // print are not in this list.
        EXPECT_TRUE(layout->calls.isEmpty());
    }
    // Covers all four runs: preview and print are not announced the way an export is.
    EXPECT_TRUE(ui->shown().isEmpty());
    EXPECT_TRUE(report->FileSource.isEmpty());
}

TEST_F(FrameTest, SettingsDecideWhatIsShownAndTheTag)
{
    // A null state must come out as empty brackets in the footer rather than end the run.
    fake::Database::instance().answers[kHeader + QStringLiteral("AuditoriaId = '7'")] = {headerRow(qv::Variant::null())};
    Settings().mPieImprimeNombre = true;
    Settings().mPieImprimeUsuario = false;
    Settings().mPieImprimePagina = true;
    Settings().mCabeceraImprimeEntidad = false;
    // The alignment letter counts only in upper case: "c" leaves PictureAlignment unwritten, while
    // "C" in the second half gives 2.
    Settings().mLogoAlineacion = QStringLiteral("c");
    report->PaperSize = 1;
    report->PaperOrientation = 2;
    EXPECT_TRUE(run());
    EXPECT_TRUE(layout->prop("LPie2", "Caption").toString().startsWith(QStringLiteral("[RC04R99] - Estado [  ] [ Emitido por : ")));
    // The footer text is written in full even when the setting hides it, so text and visibility
    // are checked apart.
    EXPECT_EQ(layout->prop("LPie2", "Visible"), qv::Variant(false));
    EXPECT_EQ(layout->prop("FPaginas", "Visible"), qv::Variant(true));
    EXPECT_EQ(layout->prop("FEntidad", "Visible"), qv::Variant(false));
    EXPECT_TRUE(layout->prop("ILogo", "PictureAlignment").isEmpty());
    EXPECT_EQ(layout->props.value("Width"), qv::Variant(15840)); // letter, landscape

    Settings().mLogoAlineacion = QStringLiteral("C");
    row.tag = FooterTag::Dash;
    // Wins over the landscape the report still asks for, so letter paper comes out at 12240
    // instead of 15840.
    row.fixedOrientation = 1;
    // The page group's visibility is then not written at all: the value stays empty although the
    // setting for page numbers is on.
    row.setsPageGroup = false;
    EXPECT_TRUE(run());
    EXPECT_EQ(layout->prop("ILogo", "PictureAlignment"), qv::Variant(2));
    EXPECT_TRUE(layout->prop("LPie2", "Caption").toString().startsWith(QStringLiteral("[RC04R99] - [ Emitido por : ")));
    EXPECT_TRUE(layout->prop("FPaginas", "Visible").isEmpty());
    EXPECT_EQ(layout->props.value("Width"), qv::Variant(12240)); // letter, portrait whatever the request
}

// A report that runs on another report's layout still signs with its own
// code; one without page numbers leaves the page group alone, and its layout
// need not have one.
TEST_F(FrameTest, TheTagIsTheReportsOwnCodeAndPageNumbersMayBeLeftOut)
{
    Settings().mPieImprimeNombre = true;
    Settings().mPieImprimePagina = true;
    row.code = QStringLiteral("C04R19");
    // Names the layout to load in place of the one derived from the code, so the layout asked for
    // and the footer's tag differ from here on.
    row.layoutName = QStringLiteral("RC04R16");
    row.tag = FooterTag::Short;
    EXPECT_TRUE(run());
    EXPECT_EQ(layoutsAsked.value(0), QStringLiteral("RC04R16"));
    EXPECT_TRUE(layout->prop("LPie2", "Caption").toString().startsWith(QStringLiteral("[RC04R19] [ Emitido por : ")));
    EXPECT_EQ(layout->prop("FPaginas", "Visible"), qv::Variant(true));

    // A layout without the four page number controls, otherwise the same.
    SetLayoutFactory([this](const QString &name) {
        QStringList controls = kControls;
        for (const char *page : {"lblHoja", "FPagina", "lblDe", "FPaginas"})
            controls.removeAll(QLatin1String(page));
        layout = std::make_shared<fakeengine::Layout>(name, controls);
        return layout;
    });
    EXPECT_FALSE(run()); // the page group step needs its controls
    // Switches the page group step off, after which the same layout is enough.
    row.pageNumbers = false;
    ui->clear();
    EXPECT_TRUE(run());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación Finalizó con Éxito")});
}

TEST_F(FrameTest, TolerantLayoutStepsPassOverMissingControls)
{
    SetLayoutFactory([this](const QString &name) {
        // Leaves out the lines, the footer, the page group and the columns, and keeps only what
        // the header texts and the detail binding need.
        layout = std::make_shared<fakeengine::Layout>(name, QStringList{"ILogo", "lblTitulo", "FEntidad", "FAuditoria", "DQVT"});
        return layout;
    });
    // The column cut names controls this layout does not have, so it is taken out to leave only
    // the frame's own steps under test.
    row.fit = nullptr;
    EXPECT_FALSE(run()); // a guarded step needs Line01
    row.tolerantLayoutSteps = true;
    ui->clear();
    EXPECT_TRUE(run());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación Finalizó con Éxito")});
}

TEST_F(FrameTest, WithoutAnEngineTheReportEndsInTheNoDataMessage)
{
    // Takes the fixture's factory away. The outcome is checked only in builds without
    // QV_HAVE_REPORT, where no engine is compiled in to take its place.
    SetLayoutFactory(nullptr);
#ifndef QV_HAVE_REPORT
    EXPECT_FALSE(run());
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kNoDataMessage)});
#endif
}

} // namespace

namespace {

TEST_F(FrameTest, SplitReportRunsItsOwnPassesWithTheSharedSteps)
{
    // A member that prints the report once per pass, each in its own file.
    ReportFrame frame(*report, row);
    QStringList files;
    // The whole sequence runs inside one guard, so an error in any step ends both passes and comes
    // back as false.
    const bool ok = frame.guarded([&] {
        // Filter and header query run once, in this order, because the query is built from the
        // condition the filter yields. The passes then share their result.
        frame.takeFilter();
        frame.firstQuery();
        for (int pass = 1; pass <= 2; ++pass) {
            QString fill = QStringLiteral("0");
            // Pads the pass number to two places with the fill, so pass 1 exports to
            // RC04R99_01.pdf.
            frame.exportName = QStringLiteral("RC04R99_") + PadText(QString::number(pass), 2, fill);
            // Every pass needs a layout of its own: it is created, filled, sized, sent out and
            // released before the next begins.
            frame.createLayout();
            frame.headerControls();
            frame.footerText();
            frame.paper();
            frame.flags();
            frame.output();
            // Read inside the loop, since the next pass overwrites FileSource with its own name.
            files << report->FileSource;
            frame.releaseLayout();
        }
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(files, (QStringList{QDir(out.path()).filePath(QStringLiteral("RC04R99_01.pdf")),
                                  QDir(out.path()).filePath(QStringLiteral("RC04R99_02.pdf"))}));
    EXPECT_EQ(layoutsAsked.size(), 2);
    // A failure in a later pass abandons the rest in the failure path.
    ui->clear();
    // The frame has already finished one guarded run. A second one on it, with a query that finds
    // nothing, must still give the failure message and false.
    EXPECT_FALSE(frame.guarded([&] { frame.requireRows(QStringLiteral("Select 1 Where 0 = 1")); }));
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8(kNoDataMessage)});
}

TEST_F(FrameTest, ReportDateToleratedOrGuarded)
{
    ReportFrame frame(*report, row);
    // The date step is called directly, without a run, so only the layout has to exist.
    frame.createLayout();
    const QString today = ReportFrame::formatDate(QDate::currentDate());
    // Report date text -> shown when tolerated (null: left as it was) / guarded passes.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"", nullptr, false},
        {"2010-03-31", "31/03/2010", true},
        {"31/03/2010", "31/03/2010", true},
        {"no date", "", false},
    };
    for (const auto &[date, shown, guardedPasses] : cases) {
        SCOPED_TRACE(date);
        // Clears the text of the case before, so an unwritten control cannot pass with an old
        // value. The key is lower case because this goes straight to the table.
        layout->control(QStringLiteral("FAuditoria"))->values.remove(QStringLiteral("text"));
        frame.reportDate = QString::fromLatin1(date);
        frame.setReportDate(QStringLiteral("FAuditoria"), false);
        const qv::Variant text = layout->prop("FAuditoria", "Text");
        // A null pointer in the table expects today's date, so it is tested before *shown is read.
        // An empty string there expects a control without text.
        if (!shown)
            EXPECT_EQ(text, qv::Variant(today));
        else if (!*shown)
            EXPECT_TRUE(text.isEmpty());
        else
            EXPECT_EQ(text, qv::Variant(QString::fromLatin1(shown)));
        bool passed = true;
        try {
            // The same step in its guarded form: the empty date and the unreadable one must throw,
            // and both date notations must pass.
            frame.setReportDate(QStringLiteral("FAuditoria"), true);
        } catch (const std::exception &) {
            passed = false;
        }
        EXPECT_EQ(passed, guardedPasses);
    }
}

TEST(FrameHelpersTest, JoinColumnAndQuoting)
{
    auto rows = std::make_shared<fake::MemoryRecordset>(QList<fake::Row>{
        {{QStringLiteral("Auditor"), QStringLiteral("Ana")}}, {{QStringLiteral("Auditor"), QStringLiteral("Luis")}}});
    // The same record set is joined twice, so the second call can only succeed if joinColumn goes
    // back to the first row.
    EXPECT_EQ(ReportFrame::joinColumn(rows, QStringLiteral("Auditor"), QStringLiteral(" - ")), QStringLiteral("Ana - Luis"));
    EXPECT_EQ(ReportFrame::joinColumn(rows, QStringLiteral("Auditor"), QStringLiteral(" // ")), QStringLiteral("Ana // Luis"));
    // A null record set counts as no rows and gives an empty text instead of failing.
    EXPECT_EQ(ReportFrame::joinColumn(nullptr, QStringLiteral("Auditor"), QStringLiteral(" - ")), QString());
    EXPECT_EQ(ReportFrame::quoted(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
}

TEST(FrameHelpersTest, RichTextWrapping)
{
    // The sample holds what needs care in RTF: an accented letter, a line break, a backslash and
    // braces.
    const QString a = ReportFrame::wrapRichText(QStringLiteral("Línea 1\r\nC:\\dir {x}"), ReportFrame::RtfHeader::A);
    EXPECT_TRUE(a.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}"
                                            "\\viewkind4\\uc1\\pard\\lang11274\\f0\\fs18")));
    EXPECT_TRUE(a.endsWith(QStringLiteral("\\par }")));
    // Backslash and braces are control characters in RTF, so each gets a backslash in front: \dir
    // {x} becomes \\dir \{x\}.
    EXPECT_TRUE(a.contains(QStringLiteral("\\\\dir \\{x\\}"))) << qPrintable(a);
    // The accented letter must not stand in the output as it is.
    EXPECT_FALSE(a.contains(QStringLiteral("í")));
    const QString b = ReportFrame::wrapRichText(QStringLiteral("x"), ReportFrame::RtfHeader::B);
    // Header B differs from A in its language and font entries and in size: RTF counts in half
    // points, so fs20 is 10 points against the 9 of fs18.
    EXPECT_TRUE(b.startsWith(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}}"
                                            "\\viewkind4\\uc1\\pard\\f0\\fs20")));
    const QString rtf = QStringLiteral("{\\rtf1\\ansi hola\\par }");
    // Text that is already RTF comes back unchanged; wrapping it again would turn its control
    // words into visible text.
    EXPECT_EQ(ReportFrame::wrapRichText(rtf, ReportFrame::RtfHeader::A), rtf);
}

} // namespace
