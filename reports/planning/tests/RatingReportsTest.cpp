// The rating reports end to end: requests through "QvInformes.CObject"
// against the demo database and the rating fixtures, unattended, with the
// written files read back (PDF through pdftotext).
#include "ReportRun.h"
#include "ReportChecks.h"
#include "SqlRun.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using QvInformes::audit::test::Outcome;
using QvInformes::audit::test::ReportRun;
using QvInformes::audit::test::Request;
using namespace QvInformes::planning::test;

namespace {

// The filter is an SQL condition, so the quotes round the id belong to it.
const QString Audit1 = QStringLiteral("AuditoriaId = '2009001'");

// Any name but "demo" is taken as that of a fixture.
QString database(const char *name)
{
    return QLatin1String(name) == QLatin1String("demo") ? demoDatabase() : fixtureDatabase(name);
}

struct PdfCase
{
    const char *what;
    // Picks the report and also names the output: C05R05 is written as RC05R05.pdf.
    const char *code;
    const char *db;
    QString filter;
    QStringList expected;
    QStringList absent;
    QStringList once; // phrases that stand exactly once
};

void PrintTo(const PdfCase &c, std::ostream *os) { *os << c.what; }

// The plain TESTs further down share only the name and do not use this class. The cases here run
// under the suite name Reports/RatingPdf, so a test filter of RatingPdf.* leaves them out.
class RatingPdf : public ::testing::TestWithParam<PdfCase>
{
};

TEST_P(RatingPdf, PrintsTheRating)
{
    const PdfCase &c = GetParam();
    ReportRun run(database(c.db));
    const Outcome o = run.run(Request{QLatin1String(c.code), c.filter});
    // Exactly one message, the export notice. The test stops here otherwise, since the checks
    // below read the text of the exported file.
    ASSERT_EQ(o.messages, QStringList{Exported});
    EXPECT_EQ(o.written, QStringLiteral("R") + QLatin1String(c.code) + QStringLiteral(".pdf"));
    expectPhrases(o.text, c.expected, c.absent);
    // The phrases run across columns and lines of the page, so they are counted in the flattened
    // text.
    const QString text = flat(o.text);
    // A repeated row would still satisfy a plain search; only the count shows that a join has
    // doubled it.
    for (const QString &phrase : c.once)
        EXPECT_EQ(text.count(phrase), 1) << phrase.toStdString() << "\n" << o.text.toStdString();
    // The opening mark of an RTF text: seeing it would mean that the source of a rich text was
    // printed instead of its content.
    EXPECT_FALSE(text.contains(QStringLiteral("\\rtf1")));
    // The short tag, the issuer and the page numbers stand on every page.
    const QStringList pages = pagesOf(o.text);
    // With no pages the loop below would pass without checking a thing.
    ASSERT_FALSE(pages.isEmpty());
    // The index starts at 0 and the printed number at 1, so the first of two pages reads "Pagina 1
    // de 2".
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = flat(pages.at(p));
        EXPECT_TRUE(page.contains(QStringLiteral("[R%1] [ Impresión Emitida por : auditor el día ").arg(QLatin1String(c.code))))
            << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Pagina %1 de %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
    }
}

// Common to the rated audit in C05R05, C05R08 and C05R09. The deviation heading is left out
// because C05R09 must not print it, and the cases without a rating cannot use the list because
// they have no band.
const QStringList Executive{QStringLiteral("Informe de Calificación - ( Ejecutivo )"), QStringLiteral("Ciclo / Proceso Calificado"),
                            QStringLiteral("Calif."), QStringLiteral("Necesita Mejoras")};

// Weight, rating and deviation are matched as one phrase, which ties the figures to their row: 60
// over 40 gives 150,00 and 55 over 50 gives 110,00. In the plain-texts case the next cycle's name
// follows 77,00 directly, so a deviation printed in that row would break the match. The
// preliminary report has the process weight 50,00 and the rating 35,71, which is 250/7, and its
// total of 50 falls in "Necesita Mejoras". A disabled observation has to leave these figures as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Reports, RatingPdf,
    ::testing::Values(
        PdfCase{"C05R03", "C05R03", "demo", QStringLiteral("ModeloId = 1"),
                {QStringLiteral("Ficha de Modelo de Calificación"), QStringLiteral("1 - Modelo de Calificación de Sucursales"),
                 QStringLiteral("Estandar"), QStringLiteral("Formula a Utilizar en la Calificación"),
                 QStringLiteral("Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALCiclos]"), QStringLiteral("Descripcion del Modelo"),
                 QStringLiteral("Pondera cada ciclo según su criticidad"), QStringLiteral("1 - Banco Regional del Centro S.A."),
                 QStringLiteral("1 - Plan Anual de Auditoría de Sucursales"), QStringLiteral("1 - Auditoría Integral de Sucursal")},
                {QStringLiteral("Detalle de Fórmulas")}, {}},
        // A model without task formulas still has its sheet; method 2 reads "Avanzado".
        PdfCase{"C05R03_second_model", "C05R03", "second-model", QStringLiteral("ModeloId = 2"),
                {QStringLiteral("2 - Modelo Alternativo de Sucursales"), QStringLiteral("Avanzado")}, {}, {}},
        PdfCase{"C05R05", "C05R05", "demo", Audit1,
                Executive + QStringList{QStringLiteral("Desvio"), QStringLiteral("Ciclo de Tesorería 40,00 % 60,00 150,00"),
                                        QStringLiteral("Caja y Tesoro 50,00 % 55,00 110,00"),
                                        QStringLiteral("La sucursal necesita mejoras en su control interno.")},
                {}, {QStringLiteral("Caja y Tesoro")}},
        PdfCase{"C05R09", "C05R09", "demo", Audit1,
                Executive + QStringList{QStringLiteral("Ciclo de Tesorería 40,00 % 60,00")}, {QStringLiteral("Desvio"), QStringLiteral("150,00")}, {}},
        PdfCase{"C05R08", "C05R08", "demo", Audit1,
                Executive + QStringList{QStringLiteral("Valor 55,5"), QStringLiteral("Desvio"),
                                        QStringLiteral("Ciclo de Tesorería 40,00 % 60,00 150,00"),
                                        QStringLiteral("Verificar la existencia del efectivo 100,00 % 50,00 50,00"),
                                        QStringLiteral("Arqueo de caja 100,00 % 50,00 50,00"), QStringLiteral("Revisión de usuarios")},
                {}, {}},
        PdfCase{"C05R05_without_rating", "C05R05", "demo", QStringLiteral("AuditoriaId = '2009004'"),
                {QStringLiteral("Calificación 0 N/A")}, {QStringLiteral("Necesita Mejoras")}, {}},
        PdfCase{"C05R09_without_rating", "C05R09", "demo", QStringLiteral("AuditoriaId = '2009004'"), {QStringLiteral("N/A")}, {}, {}},
        PdfCase{"C05R08_without_rating", "C05R08", "demo", QStringLiteral("AuditoriaId = '2009004'"), {QStringLiteral("N/A")}, {}, {}},
        // Another model's bands neither repeat the rows nor name the band.
        PdfCase{"C05R05_second_model", "C05R05", "second-model", Audit1, Executive, {QStringLiteral("Malo"), QStringLiteral("Bueno")},
                {QStringLiteral("Caja y Tesoro"), QStringLiteral("Ciclo de Tesorería")}},
        // Plain texts keep their backslashes, braces and lines; a weight of 0
        // shows no deviation rather than the row before's.
        PdfCase{"C05R05_plain_texts", "C05R05", "plain-texts", Audit1,
                {QStringLiteral("Ver carpeta C:\\Auditoria\\{2009} segunda linea"), QStringLiteral("primera ultima"),
                 QStringLiteral("Conciliaciones Bancarias 0,00 % 77,00 Ciclo de Créditos")},
                {}, {}},
        PdfCase{"C05R07", "C05R07", "demo", Audit1,
                {QStringLiteral("Informe de Calificación - ( Version Preliminar )"),
                 QStringLiteral("La Información del Presente puede Variar al Realizar la Calificación Definitiva de la Auditoría"),
                 QStringLiteral("Calificación Necesita Mejoras Desvio 50,00"), QStringLiteral("1 Ciclo de Tesorería"),
                 QStringLiteral("Caja y Tesoro 50,00 35,71")},
                {}, {}},
        PdfCase{"C05R07_second_model", "C05R07", "second-model", Audit1,
                {QStringLiteral("Calificación Necesita Mejoras Desvio 50,00")}, {QStringLiteral("Malo")},
                {QStringLiteral("Caja y Tesoro"), QStringLiteral("Seguridad Lógica")}},
        PdfCase{"C05R07_disabled_observation", "C05R07", "disabled-observation", Audit1,
                {QStringLiteral("Desvio 50,00"), QStringLiteral("Caja y Tesoro 50,00 35,71")}, {}, {}}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(RatingPdf, FormulaSheetListsEveryTaskOfTheModel)
{
    // The expected names come from a query of the test's own, joined on the whole key from plan to
    // task, so that the sheet is not checked against the program's SQL.
    const auto tasks = runSql(demoDatabase(), QStringLiteral("Select T.Tarea From ModelosCalificacionTareas M Inner Join Tareas T "
                                                             "On M.PlanId = T.PlanId And M.CicloId = T.CicloId And M.ProcesoId = T.ProcesoId "
                                                             "And M.ObjetivoId = T.ObjetivoId And M.TareaId = T.TareaId Where M.ModeloId = 1"));
    ASSERT_TRUE(tasks.has_value());
    // An empty list would let the loop over the tasks pass without looking for a single name.
    ASSERT_FALSE(tasks->rows.isEmpty());
    ReportRun run(demoDatabase());
    const Outcome o = run.run(Request{QStringLiteral("C05R04"), QStringLiteral("ModeloId = 1")});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    // The last phrase holds the cycle's number and name together, so it checks the group heading
    // and not just a mention of the cycle.
    for (const QString &phrase : {QStringLiteral("Ficha de Modelo de Calificación - Detalle de Fórmulas"), QStringLiteral("Fórmula Tarea"),
                                  QStringLiteral("1 - Modelo de Calificación de Sucursales"), QStringLiteral("Ciclo 1 Ciclo de Tesorería")})
        EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString();
    for (const QString &task : tasks->column(QStringLiteral("Tarea")))
        EXPECT_TRUE(text.contains(task)) << task.toStdString();
    // The model block prints once; the title heads every page.
    EXPECT_EQ(text.count(QStringLiteral("Descripcion del Modelo")), 1);
    const QStringList pages = pagesOf(o.text);
    for (const QString &page : pages)
        EXPECT_TRUE(flat(page).contains(QStringLiteral("Detalle de Fórmulas")));
}

TEST(RatingPdf, DetailedRatingRepeatsTheAuditHeaderOnEveryPage)
{
    ReportRun run(demoDatabase());
    // Landscape, so that the demo audit takes two pages.
    const Outcome o = run.run(Request{QStringLiteral("C05R08"), Audit1, 2, 9, 2});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QStringList pages = pagesOf(o.text);
    // On a single page the repetition of the header would go untested.
    ASSERT_GE(pages.size(), 2);
    for (const QString &page : pages) {
        const QString p = flat(page);
        EXPECT_TRUE(p.contains(QStringLiteral("Informe de Calificación - ( Ejecutivo )")));
        EXPECT_TRUE(p.contains(QStringLiteral("Auditoria 001/2009")));
        // Once on each page: the headings may be neither missing on a later page nor printed twice
        // on one.
        EXPECT_EQ(p.count(QStringLiteral("Ciclo / Proceso Calificado Riesgo Calif. Desvio")), 1) << p.toStdString();
    }
    // The rating texts print once, on the first page under the audit's
    // block and above the column headings, as in the executive report.
    // Regression: they printed first, under 6 cm of blank paper, and the
    // logo and title only after them.
    EXPECT_EQ(flat(o.text).count(QStringLiteral("Comentarios Generales")), 1);
    // Only the first page is searched, so a text that slipped to the second counts as missing.
    const QString first = flat(pages.first());
    // Positions of the phrases in the order in which they must print; indexOf gives the first
    // occurrence, or -1.
    QList<qsizetype> order;
    for (const char *phrase : {"Informe de Calificación - ( Ejecutivo )", "Auditoria 001/2009", "Observaciones",
                               "Comentarios Generales", "Conclusión", "Ciclo / Proceso Calificado", "Ciclo de Tesorería"})
        order << first.indexOf(QString::fromUtf8(phrase));
    // Checked apart from the order because a missing title would go unnoticed there: -1, 40, 90 is
    // still sorted.
    EXPECT_FALSE(order.contains(-1)) << first.toStdString();
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << first.toStdString();
}

// The preview window bears the layout's caption, which for C05R08 names its
// detail of processes while its printed title stays the executive one.
TEST(RatingPreview, CaptionOfTheLayout)
{
    // One run serves all four requests, and each outcome is expected to hold only its own preview.
    ReportRun run(demoDatabase());
    struct Case
    {
        const char *code;
        QString filter;
        QString caption;
    };
    for (const Case &c : {Case{"C05R03", QStringLiteral("ModeloId = 1"), QStringLiteral("Ficha de Modelo de Calificación")},
                          Case{"C05R05", Audit1, QStringLiteral("Informe de Calificación - ( Ejecutivo )")},
                          Case{"C05R07", Audit1, QStringLiteral("Informe de Calificación - ( Version Preliminar )")},
                          Case{"C05R08", Audit1, QStringLiteral("Informe de Calificación con Detalle de Procesos - ( Ejecutivo )")}}) {
        // The closing true asks for the preview; the outcome then has a window caption and no
        // export message.
        const Outcome o = run.run(Request{QLatin1String(c.code), c.filter, 1, 9, 1, true});
        EXPECT_TRUE(o.messages.isEmpty()) << c.code;
        // Ends the whole test, not just this round, because at(0) below needs an entry.
        ASSERT_EQ(o.previews.size(), 1) << c.code;
        // The colon marks the end of the caption. Without it "Ficha de Modelo de Calificación"
        // would also accept the longer title that goes on with "Detalle de Fórmulas".
        EXPECT_TRUE(o.previews.at(0).startsWith(c.caption + QStringLiteral(": "))) << o.previews.at(0).toStdString();
    }
}

// Several audits add up, the header names the first; a total with
// decimals still finds its band under a comma-decimal setting, since the
// band query writes it with a period.
TEST(RatingPdf, PreliminaryTotalOfSeveralAuditsFindsItsBand)
{
    ReportRun run(demoDatabase());
    // The filter may be any SQL condition, here a list of two audits.
    const Outcome o = run.run(Request{QStringLiteral("C05R07"), QStringLiteral("AuditoriaId In ('2009001', '2008005')")});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    // Whole part and decimals are captured apart, so that each can be checked below. The decimal
    // comma is the one the regional settings print.
    static const QRegularExpression line(QStringLiteral("Calificación (.*) Desvio (\\d+),(\\d\\d) Observaciones"));
    const QRegularExpressionMatch m = line.match(text);
    ASSERT_TRUE(m.hasMatch()) << o.text.toStdString();
    EXPECT_FALSE(m.captured(1).trimmed().isEmpty()) << "no band for " << m.captured(2).toStdString();
    // A whole total would prove nothing here, as it reads the same with a comma or a period
    // setting.
    EXPECT_NE(m.captured(3), QStringLiteral("00"));
    // The first audit alone totals 50, so anything above it shows that the second was added.
    EXPECT_GT(m.captured(2).toInt(), 50);
    EXPECT_TRUE(text.contains(QStringLiteral("Otorgamiento de Préstamos"))) << o.text.toStdString();
    // Two audits are listed, and the rows of a process are neither merged into one nor repeated
    // beyond that.
    EXPECT_EQ(text.count(QStringLiteral("Otorgamiento de Préstamos")), 2);
}

// Counts the images by the lines that pdfimages lists. Three lines mean one image and the bare
// headings mean 0; no output at all splits into one empty line and gives -1, which the check for
// at least one image then fails.
int imagesIn(const QString &pdf)
{
    QProcess p;
    // The arguments go as a list without a shell, so a path with spaces needs no quoting.
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Waits up to 30 seconds for the tool to end, so that the whole list is there to be read.
    p.waitForFinished(30000);
    // Two heading lines, then one line per image.
    return int(QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')).size()) - 2;
}

// The model sheets show the logo their entity names, and print without it
// when the file is missing; the audit ratings show the module's own.
TEST(RatingLogo, EntityLogoOrNoneAndTheModulesOwn)
{
    struct Case
    {
        const char *code;
        QString filter;
    };
    // One report of each kind: C05R03 takes its logo from the entity, C05R05 from the module.
    for (const Case &c : {Case{"C05R03", QStringLiteral("ModeloId = 1")}, Case{"C05R05", Audit1}}) {
        ReportRun demo(demoDatabase());
        const Outcome withLogo = demo.run(Request{QLatin1String(c.code), c.filter});
        // The same request against a database whose entity names a logo file that is not there.
        ReportRun missing(fixtureDatabase("missing-logo"));
        const Outcome withoutLogo = missing.run(Request{QLatin1String(c.code), c.filter});
        ASSERT_EQ(withLogo.messages, QStringList{Exported}) << c.code;
        // A missing logo file must not stop the export or add a message.
        ASSERT_EQ(withoutLogo.messages, QStringList{Exported}) << c.code;
        // The two counts are compared with each other, so other images on the page do not disturb
        // the check.
        const int shown = imagesIn(withLogo.file), left = imagesIn(withoutLogo.file);
        EXPECT_GE(shown, 1) << c.code;
        // For the model sheet exactly one image goes, the entity's logo; for the audit rating
        // nothing may change. The EXPECT macros guard against a dangling else, so the branches do
        // without braces.
        if (QLatin1String(c.code) == QLatin1String("C05R03"))
            EXPECT_EQ(left, shown - 1);
        else
            EXPECT_EQ(left, shown);
    }
}

struct NoDataCase
{
    const char *what;
    const char *code;
    const char *db;
    QString filter;
};

void PrintTo(const NoDataCase &c, std::ostream *os) { *os << c.what; }

class RatingNoData : public ::testing::TestWithParam<NoDataCase>
{
};

// Whatever the cause, the user gets the same single message and no file is left behind.
TEST_P(RatingNoData, MessageAndNoFile)
{
    const NoDataCase &c = GetParam();
    ReportRun run(database(c.db));
    const Outcome o = run.run(Request{QLatin1String(c.code), c.filter});
    EXPECT_EQ(o.messages, QStringList{NoData});
    EXPECT_TRUE(o.written.isEmpty()) << o.written.toStdString();
}

// Three kinds of request end here: an empty filter, a filter that matches nothing, and data that
// cannot be rated. In the last kind a non-standard formula makes the preliminary query itself
// fail, and without cycle weights there is nothing to share the total by. Model 2 has no task
// formulas, so C05R04 has no data for it, while C05R03 still prints its sheet.
INSTANTIATE_TEST_SUITE_P(
    Requests, RatingNoData,
    ::testing::Values(NoDataCase{"C05R03_empty", "C05R03", "demo", QString()}, NoDataCase{"C05R04_empty", "C05R04", "demo", QString()},
                      NoDataCase{"C05R05_empty", "C05R05", "demo", QString()}, NoDataCase{"C05R07_empty", "C05R07", "demo", QString()},
                      NoDataCase{"C05R08_empty", "C05R08", "demo", QString()}, NoDataCase{"C05R09_empty", "C05R09", "demo", QString()},
                      NoDataCase{"C05R03_no_model", "C05R03", "demo", QStringLiteral("ModeloId = 99")},
                      NoDataCase{"C05R05_no_audit", "C05R05", "demo", QStringLiteral("AuditoriaId = 'nada'")},
                      NoDataCase{"C05R04_no_task_formulas", "C05R04", "second-model", QStringLiteral("ModeloId = 2")},
                      NoDataCase{"C05R07_nonstandard_formula", "C05R07", "nonstandard-formula", Audit1},
                      NoDataCase{"C05R07_no_cycle_weights", "C05R07", "no-cycle-weights", Audit1},
                      NoDataCase{"C05R07_no_audit", "C05R07", "demo", QStringLiteral("AuditoriaId = 'nada'")}),
    [](const auto &info) { return std::string(info.param.what); });

class RatingExport : public ::testing::TestWithParam<FormatCase>
{
};

// The checking is left to expectExport, so a new format needs only another case in the list below.
TEST_P(RatingExport, WritesTheFormat)
{
    expectExport(GetParam());
}

// The number in each case selects the format, and the file name after it must carry the matching
// extension: 3 gives .rtf, and 4 gives .xlsx although the case is called xls. Each format is
// paired with a different report, so five layouts are exported without running every combination.
INSTANTIATE_TEST_SUITE_P(
    Formats, RatingExport,
    ::testing::Values(FormatCase{"txt", "C05R03", QStringLiteral("ModeloId = 1"), 0, "RC05R03.txt", QStringLiteral("Pondera cada ciclo")},
                      FormatCase{"rtf", "C05R05", Audit1, 3, "RC05R05.rtf", QStringLiteral("Necesita Mejoras")},
                      FormatCase{"xls", "C05R09", Audit1, 4, "RC05R09.xlsx", QString()},
                      FormatCase{"doc", "C05R08", Audit1, 5, "RC05R08.doc", QString()},
                      FormatCase{"htm", "C05R07", Audit1, 6, "RC05R07.htm", QStringLiteral("Necesita Mejoras")}),
    [](const auto &info) { return std::string(info.param.what); });

} // namespace
