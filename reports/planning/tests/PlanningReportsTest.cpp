// The work plan, procedures manual, audit events and the reports across
// audits end to end: requests through "QvInformes.CObject" against the demo
// database, unattended, with the written files read back (PDF through
// pdftotext, and its page model for the geometry).
#include "PdfPageCheck.h"
#include "ReportRun.h"
#include "ReportChecks.h"
#include "SqlRun.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using QvInformes::audit::test::Outcome;
using QvInformes::audit::test::ReportRun;
using QvInformes::audit::test::Request;
using namespace QvInformes::planning::test;
using qv::report::testing::PdfPage;
using qv::report::testing::PdfWord;

namespace {

const QString Entity1 = QStringLiteral("EntidadId = 1");
const QString Plan1 = QStringLiteral("PlanId = 1");

// `run` keeps the written file until it goes.
Outcome runReport(ReportRun &run, const QString &code, const QString &filter, const QString &parameter = QString(),
                  int orientation = 1, int paper = 9)
{
    // The defaults, orientation 1 and paper 9, are upright A4, as the cases of PlanningPaper name
    // them; 2 is landscape and paper 1 is Letter.
    Request r{code, filter};
    r.parameter = parameter;
    r.orientation = orientation;
    r.paperSize = paper;
    return run.run(r);
}

// One report request and what its PDF must and must not show. The code serves twice, for the
// request and for the expected file name.
struct PdfCase
{
    const char *what;
    const char *code;
    QString filter;
    QString parameter;
    QString tag; // stands at the start of the footer on every page
    QStringList expected;
    QStringList absent;
};

void PrintTo(const PdfCase &c, std::ostream *os) { *os << c.what; }

class PlanningPdf : public ::testing::TestWithParam<PdfCase>
{
};

TEST_P(PlanningPdf, PrintsTheReport)
{
    const PdfCase &c = GetParam();
    // Has to live to the end of the test, because the page check further down opens the written
    // file again.
    ReportRun run(demoDatabase());
    const Outcome o = runReport(run, QLatin1String(c.code), c.filter, c.parameter);
    // The whole list is compared, so a second message beside the export notice fails as well.
    // Nothing after this makes sense without a file, hence the ASSERT.
    ASSERT_EQ(o.messages, QStringList{Exported});
    // The name is R, the code and the extension: C01R06 is written as RC01R06.pdf.
    EXPECT_EQ(o.written, QStringLiteral("R") + QLatin1String(c.code) + QStringLiteral(".pdf"));
    expectPhrases(o.text, c.expected, c.absent);
    const QString text = flat(o.text);
    // This is the opening mark of stored rich text. Finding it in print would mean that a field
    // was put out as source and not as words.
    EXPECT_FALSE(text.contains(QStringLiteral("\\rtf1")));
    // As a reader sees it: no word over another, no rule through a word.
    EXPECT_EQ(qv::report::testing::pageFaults(o.file), QStringList{});
    const QStringList pages = pagesOf(o.text);
    ASSERT_FALSE(pages.isEmpty());
    // p counts from 0 and the printed number from 1, so the third of four pages must read "Pagina
    // 3 de 4".
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = flat(pages.at(p));
        // The tag must stand directly before the issuer. Where it ends in a state, as in "Estado [
        // Cerrada ] ", that state is thereby checked on each page too.
        EXPECT_TRUE(page.contains(c.tag + QStringLiteral("[ Emitido por : auditor el día "))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Pagina %1 de %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
    }
}

// Turns the literals into strings as UTF-8. Reading them as Latin-1 would break the accented
// phrases, and these would then never match.
QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// In C09R01 the parameter "Entidad 1" is passed in and looked for on the page again. C09R02 shows
// the delivery 23/03/2009 with its reply date seven days later, 30/03/2009. C09R04 has an empty
// filter and so takes every closed audit, while 001/2009, which is not closed, must be absent.
INSTANTIATE_TEST_SUITE_P(
    Reports, PlanningPdf,
    ::testing::Values(
        // Active and inactive tasks, papers with and without a file, a task
        // without papers; the suite's empty date prints nothing.
        PdfCase{"C01R06", "C01R06", Plan1, QString(), QStringLiteral("[RC01R06] - "),
                list({"Plan de Trabajo - Manual de Procedimientos", "Papeles de Trabajo",
                      "Acta de arqueo de caja - Archivo : PT-CAJA-01.doc",
                      "Planilla de recuento de billetes - Archivo : N/A", "Papel - Archivo : N/A", "Activa", "No Activa",
                      "Fecha de Alta 15/12/2008", "Fecha de Alta 12/01/2009", "Fecha de Modificación 30/06/2009",
                      "Cajas de atención al público", "Planilla de remesas"}),
                list({"01/01/1900", "1900", "Plan Anual"})},
        PdfCase{"C01R08", "C01R08", Plan1, QString(), QStringLiteral("[RC01R08] - "),
                list({"Manual de Procedimientos - Temario", "Descripción", "Código", "Arqueo de caja ( Activa )",
                      "Recuento de valores en tránsito ( No Activa )", "Ciclo de Tesorería", "Caja y Tesoro",
                      "Verificar la existencia del efectivo"}),
                list({"Papeles de Trabajo", "Fecha de Alta", "Plan Anual"})},
        // Enabled events of enabled audits only; the audit keys under the
        // heading do not print; the closing block once, at the end.
        PdfCase{"C08R05", "C08R05", Entity1, QString(), QStringLiteral("[RC08R05] - Estado [ Informe Emitido ] "),
                list({"Informe de Eventos de Auditorías", "Región : Región Centro",
                      "Auditoría : 001/2009 - Auditoría Integral Sucursal Río Cuarto", "Fecha / Usuario", "001",
                      "02-03-2009 Si rnunez", "Presentación al Comité", "No lgimenez", "Plazo efectivo de Duracion",
                      "Firma Auditores Intervinientes", "Desde el", "Hasta el", "Observaciones"}),
                list({"004/2009", "Seguimiento anulado", "01-01-1900", "2009001", "00001"})},
        PdfCase{"C09R01", "C09R01", Entity1, QStringLiteral("Entidad 1"), QStringLiteral("[RC09R01] - "),
                list({"Detalle de Auditorias Realizadas Con Alcance de Tareas", "Entidad 1", "Detalle del Trabajo Realizado",
                      "Caja y Tesoro : Arqueo de caja; Arqueo de tesoro;", "001/2009", "005/2008"}),
                list({"Conciliación de partidas transitorias", "Informe Auditoría"})},
        // Every audit with pending analytic observations, stored rich text
        // as its words, the observation without the auditor's comment.
        PdfCase{"C09R02", "C09R02", Entity1, QString(), QStringLiteral("[RC09R02] - "),
                list({"Informe Analítico Nro.: 001/2009", "Informe Analítico Nro.: 003/2009", "Informe Analítico Nro.: 004/2009",
                      "Informe Analítico Nro.: 005/2008", "ATENCIÓN FALTA", "23/03/2009", "30/03/2009",
                      "Ricardo Núñez - Laura Giménez - Tomás Ibáñez", "La caja fuerte no posee apertura",
                      "Cuatro usuarios tienen perfil de", "Completar los legajos y", "Banco Regional del Centro S.A."}),
                list({"Informe Analítico Nro.: 002/2009", "ansicpg1252", "01/01/1900"})},
        PdfCase{"C09R04", "C09R04", QString(), QString(), QStringLiteral("[RC09R04] - Estado [ Cerrada ] "),
                list({"Resumen para la Gerencia - Informe Nro.: 003/2009", "Resumen para la Gerencia - Informe Nro.: 005/2008",
                      "1 - Banco Regional del Centro S.A.", "Gerencia Auditoria Interna", "File Permanente de la Sucursal",
                      "Auditoría Realizada del Tipo - Auditoría de Sistemas", "22/05/2009", "Usuarios genéricos en uso.",
                      "Papeles en \\\\srv\\auditoria\\2009 {borrador}.", "De Casa Central"}),
                list({"Informe de Auditoría Interna", "001/2009", "01/01/1900"})}),
    [](const auto &info) { return std::string(info.param.what); });

// One page per closed audit, in number order. This relies on each summary of the demo data fitting
// on a single page: an audit that grew to two would shift all pages after it and fail the test.
TEST(PlanningPdf, SummaryStartsEveryAuditOnItsOwnPageAndKeepsTheObservationLines)
{
    ReportRun run(demoDatabase());
    const Outcome o = runReport(run, QStringLiteral("C09R04"), QString());
    ASSERT_EQ(o.messages, QStringList{Exported});
    // The expected numbers come from the table itself, so closing another audit in the demo data
    // needs no change here.
    const QStringList closed = runSql(demoDatabase(), QStringLiteral("Select AuditoriaNumero From AuditoriasHeader Where "
                                                                     "EstadoId = 5 Order By AuditoriaNumero"))
                                   ->column(QStringLiteral("AuditoriaNumero"));
    const QStringList pages = pagesOf(o.text);
    // Fatal because closed.at(p) below is indexed by page.
    ASSERT_EQ(pages.size(), closed.size());
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = flat(pages.at(p));
        EXPECT_TRUE(page.contains(QStringLiteral("Informe Nro.: ") + closed.at(p))) << p;
        // The entity of the first audit heads every page.
        EXPECT_TRUE(page.startsWith(QStringLiteral("1 - Banco Regional del Centro S.A."))) << p;
    }
    // The stored line break stays a line break.
    EXPECT_TRUE(o.text.contains(QRegularExpression(QStringLiteral("uso\\.\\s*\n\\s*Papeles en")))) << o.text.toStdString();
}

TEST(PlanningPdf, SummaryOfOneRegionTakesTheBranchRegion)
{
    ReportRun run(demoDatabase());
    // The filter names a column that the report's query takes from the branch of the audit, as the
    // query tests show.
    const Outcome o = runReport(run, QStringLiteral("C09R04"), QStringLiteral("RegionId = 1"));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    // 005/2008 belongs to the region asked for. 003/2009 is closed as well and appears in the
    // unfiltered summary, so its absence proves that the filter worked.
    EXPECT_TRUE(text.contains(QStringLiteral("Informe Nro.: 005/2008")));
    for (const char *other : {"003/2009", "007/2009"})
        EXPECT_FALSE(text.contains(QLatin1String(other))) << other;
}

TEST(PlanningPdf, EventsRepeatTheRegionHeadingAtEveryChangeInNumberOrder)
{
    ReportRun run(demoDatabase());
    const Outcome o = runReport(run, QStringLiteral("C08R05"), Entity1);
    ASSERT_EQ(o.messages, QStringList{Exported});
    // Distinct reduces the events to one row per audit and region. The left joins keep an audit
    // without a branch or region, which matters because such an audit also ends a run of equal
    // regions.
    const auto regions = runSql(demoDatabase(), QStringLiteral(
        "Select Distinct A.AuditoriaNumero , R.Region From AuditoriasHeader A Inner Join AuditoriasEventos E On "
        "A.AuditoriaId = E.AuditoriaId And E.IsEnabled = 1 Left Join EntidadesSucursales S On A.EntidadId = S.EntidadId "
        "And A.SucursalId = S.SucursalId Left Join EntidadesRegiones R On S.EntidadId = R.EntidadId And S.RegionId = "
        "R.RegionId Where A.IsEnabled = 1 And A.EntidadId = 1 Order By A.AuditoriaNumero"));
    ASSERT_TRUE(regions);
    int centro = 0;
    // No region has this name, so a first audit in Región Centro already counts as a change.
    QString previous = QStringLiteral("-");
    for (const QString &region : regions->column(QStringLiteral("Region"))) {
        // Counts the runs of Región Centro, not its audits: Centro, Centro, another, Centro gives
        // 2.
        if (region != previous && region == QStringLiteral("Región Centro"))
            ++centro;
        previous = region;
    }
    // With a single run, a report that printed each region once would pass too. The demo data must
    // therefore return to Región Centro at least once after another region.
    EXPECT_GE(centro, 2);
    EXPECT_EQ(flat(o.text).count(QStringLiteral("Región : Región Centro")), centro);
}

TEST(PlanningPdf, AnalyticNumbersStartAtOneInEveryTask)
{
    ReportRun run(demoDatabase());
    const Outcome o = runReport(run, QStringLiteral("C09R02"), Entity1);
    ASSERT_EQ(o.messages, QStringList{Exported});
    QList<int> numbers;
    int tasks = 0;
    // Works on word positions, since the plain text cannot tell an observation number from other
    // digits. Pages and words are taken in the order the reader delivers them, and the sequence
    // check below depends on it.
    for (const PdfPage &page : qv::report::testing::readPdfPages(o.file))
        for (const PdfWord &w : page.words) {
            // The label Alcance at the left edge stands once in each task, so counting it gives
            // the number of tasks. The same word further right is running text.
            if (w.text == QLatin1String("Alcance") && w.box.left() < 60)
                ++tasks;
            // The number column runs from 500 twips to 5 % of the line.
            bool isNumber = false;
            // toInt accepts a word only if all of it is a number, so "001/2009" or "23/03/2009" is
            // passed over.
            const int n = w.text.toInt(&isNumber);
            // Positions are in points, 20 twips each, so the column's start at 500 twips is 25
            // points into the layout, well below the limit of 60. The limits at the top and bottom
            // keep out digits in the page heading and the footer.
            if (isNumber && w.box.left() < 60 && w.box.top() > 60 && w.box.bottom() < page.size.height() - 40)
                numbers << n;
        }
    // first() below must not be called on an empty list.
    ASSERT_FALSE(numbers.isEmpty());
    // As many ones as tasks means that the numbering restarts in each of them. The step check
    // alone would also accept one long sequence through the whole report.
    EXPECT_EQ(numbers.count(1), tasks);
    EXPECT_EQ(numbers.first(), 1);
    // Each number either restarts at 1 or follows the one before: 1, 2, 3, 1, 2 passes, and 1, 3
    // does not.
    for (qsizetype i = 1; i < numbers.size(); ++i)
        EXPECT_TRUE(numbers[i] == 1 || numbers[i] == numbers[i - 1] + 1) << i;
}

// A layout on one paper size and orientation, so that the right margin is checked against
// different page widths.
struct PaperCase
{
    const char *what;
    const char *code;
    int paper;
    int orientation;
};

void PrintTo(const PaperCase &c, std::ostream *os) { *os << c.what; }

class PlanningPaper : public ::testing::TestWithParam<PaperCase>
{
};

// Long names wrap inside their own box: no name runs under a code or under
// the state word, and the codes stand right-aligned on the right margin.
TEST_P(PlanningPaper, NamesStayClearOfCodesAndStates)
{
    const PaperCase &c = GetParam();
    // Uses a database of its own with names long enough to wrap; the short ones of the demo data
    // would not put the boxes to the test.
    ReportRun run(fixtureDatabase("long-names"));
    const Outcome o = runReport(run, QLatin1String(c.code), Plan1, QString(), c.orientation, c.paper);
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QList<PdfPage> pages = qv::report::testing::readPdfPages(o.file);
    ASSERT_FALSE(pages.isEmpty());
    // Takes the pages already read, so the file is not parsed a second time.
    EXPECT_EQ(qv::report::testing::pageFaults(pages), QStringList{});
    // W - 1000 twips on the layout, which starts at the 360-twip margin; in points.
    const double margin = pages.first().size.width() - (1000 - 360) / 20.0;
    // The two layouts differ in what stands on the right margin: the codes in the manual, the
    // state word in the work plan.
    const bool manual = QLatin1String(c.code) == QLatin1String("C01R08");
    int checked = 0;
    for (const PdfWord &w : pages.first().words) {
        // A code is a word of digits alone in the body of the page. The limits of 80 points at the
        // top and 40 at the bottom leave out the heading and the page numbers, which are not set
        // on this margin.
        const bool code = manual && QRegularExpression(QStringLiteral("^\\d+$")).match(w.text).hasMatch() && w.box.top() > 80
                          && w.box.bottom() < pages.first().size.height() - 40;
        // The state is looked for in the work plan alone, because the manual prints it in brackets
        // right after the task name, as in "Arqueo de caja ( Activa )", and not at the margin.
        if (code || w.text == QLatin1String("Código") || (!manual && w.text == QLatin1String("Activa"))) {
            // The margin lies 640 twips, or 32 points, inside the page edge. Upright A4 is about
            // 595 points wide, which puts it near 563, and a right edge from 560 to 566 passes.
            EXPECT_NEAR(w.box.right(), margin, 3) << w.text.toStdString();
            ++checked;
        }
    }
    // Without a minimum, a page on which none of these words was found would pass with nothing
    // compared.
    EXPECT_GE(checked, 2);
}

INSTANTIATE_TEST_SUITE_P(Papers, PlanningPaper,
                         ::testing::Values(PaperCase{"C01R08_A4", "C01R08", 9, 1}, PaperCase{"C01R08_A4_landscape", "C01R08", 9, 2},
                                           PaperCase{"C01R08_Letter", "C01R08", 1, 1}, PaperCase{"C01R06_A4", "C01R06", 9, 1},
                                           PaperCase{"C01R06_A4_landscape", "C01R06", 9, 2}),
                         [](const auto &info) { return std::string(info.param.what); });

// A request that must end without a report, whatever the reason.
struct NoDataCase
{
    const char *what;
    const char *code;
    QString filter;
};

void PrintTo(const NoDataCase &c, std::ostream *os) { *os << c.what; }

class PlanningNoData : public ::testing::TestWithParam<NoDataCase>
{
};

// The message must be the only one, and no file may be left behind, not even an empty one.
TEST_P(PlanningNoData, MessageAndNoFile)
{
    const NoDataCase &c = GetParam();
    ReportRun run(demoDatabase());
    const Outcome o = runReport(run, QLatin1String(c.code), c.filter);
    EXPECT_EQ(o.messages, QStringList{NoData});
    EXPECT_TRUE(o.written.isEmpty()) << o.written.toStdString();
}

// Three ways lead to the same message: an empty filter, which leaves the query incomplete; a valid
// filter that matches nothing; and one on an unknown column, which makes the query fail. C09R04
// has no empty case, because without a filter it prints all closed audits.
INSTANTIATE_TEST_SUITE_P(
    Requests, PlanningNoData,
    ::testing::Values(NoDataCase{"C01R06_empty", "C01R06", QString()}, NoDataCase{"C01R08_empty", "C01R08", QString()},
                      NoDataCase{"C08R05_empty", "C08R05", QString()}, NoDataCase{"C09R01_empty", "C09R01", QString()},
                      NoDataCase{"C09R02_empty", "C09R02", QString()},
                      NoDataCase{"C01R06_no_plan", "C01R06", QStringLiteral("PlanId = 99")},
                      NoDataCase{"C01R08_no_plan", "C01R08", QStringLiteral("PlanId = 99")},
                      NoDataCase{"C08R05_no_events", "C08R05", QStringLiteral("AuditoriaId = '2009004'")},
                      NoDataCase{"C09R01_no_entity", "C09R01", QStringLiteral("EntidadId = 99")},
                      NoDataCase{"C09R02_nothing_pending", "C09R02", QStringLiteral("AuditoriaId = '2009002'")},
                      NoDataCase{"C09R04_not_closed", "C09R04", QStringLiteral("AuditoriaId = '2009001'")},
                      NoDataCase{"C09R04_invalid", "C09R04", QStringLiteral("NoSuchColumn = 1")}),
    [](const auto &info) { return std::string(info.param.what); });

class PlanningExport : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(PlanningExport, WritesTheFormat)
{
    expectExport(GetParam());
}

// Each format is tried on a different report, so the five layouts are exported once each. The
// number is the format requested: 4 is named xls here but writes an .xlsx file, whereas 5 keeps
// .doc.
INSTANTIATE_TEST_SUITE_P(
    Formats, PlanningExport,
    ::testing::Values(FormatCase{"txt", "C09R01", Entity1, 0, "RC09R01.txt", QStringLiteral("Arqueo de tesoro;")},
                      FormatCase{"rtf", "C08R05", Entity1, 3, "RC08R05.rtf", QStringLiteral("Plazo efectivo de Duracion")},
                      FormatCase{"xls", "C01R06", Plan1, 4, "RC01R06.xlsx", QString()},
                      FormatCase{"doc", "C09R02", Entity1, 5, "RC09R02.doc", QString()},
                      FormatCase{"htm", "C09R04", QString(), 6, "RC09R04.htm", QStringLiteral("Gerencia Auditoria Interna")}),
    [](const auto &info) { return std::string(info.param.what); });

} // namespace
