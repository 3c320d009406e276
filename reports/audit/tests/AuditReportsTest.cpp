// The audit reports end to end: requests through "QvInformes.CObject"
// against the demo database and small fixture databases, unattended, with
// the written files read back (PDF through pdftotext, workbooks through
// openpyxl).
#include "ReportRun.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace QvInformes::audit::test;

namespace {

// The messages are compared as whole texts, so a change of wording in the reports fails these
// tests. NoData also serves as the beginning of the longer C04R16 messages.
const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");

// All runs of blanks and line breaks as one blank, for phrases that the
// page layout splits over columns.
QString flat(const QString &text)
{
    // The PDF's ligatures ("ﬁ") read back as their letters.
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

QStringList pagesOf(const QString &text)
{
    // pdftotext closes each page with a form feed, so the split leaves one empty piece after the
    // last page.
    QStringList pages = text.split(QLatin1Char('\f'));
    // Blank pages are dropped from the end only. One in the middle stays and keeps the index equal
    // to the page number less one.
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString fixture(const char *name)
{
    // "demo" names the shared demo database; any other name is taken as a file in the build
    // directory of these tests, so the fixtures have to be built before the run.
    if (QLatin1String(name) == QLatin1String("demo"))
        return ReportRun::demoDatabase();
    return QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/") + QLatin1String(name);
}

// Per page: the page's width and the right edge of the last word on the
// line of "Pagina" (the number of pages), in points.
QList<std::pair<double, double>> pageGroupRightEdges(const QString &pdf)
{
    QProcess p;
    // With -bbox pdftotext writes each word with its coordinates in points, and the final "-"
    // sends that to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The result is not looked at here. If the tool fails or is missing, the output has no pages,
    // the list comes back empty, and the caller's size check reports it.
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\""));
    // The captures are left, top and right edge, then the word. The bottom edge is matched but not
    // captured, so group 4 is the word itself.
    static const QRegularExpression wordRe(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<std::pair<double, double>> edges;
    const QStringList pages = html.split(QStringLiteral("</page>"));
    for (const QString &page : pages) {
        // The split leaves a piece after the last page end that holds no page tag. It is skipped
        // here, so the result has one entry for each page.
        const QRegularExpressionMatch pm = pageRe.match(page);
        if (!pm.hasMatch())
            continue;
        // Minus one stands for "not found". A page without the word keeps right at -1, which fails
        // the caller's lower bound.
        double lineY = -1, right = -1;
        QList<QRegularExpressionMatch> words;
        for (auto it = wordRe.globalMatch(page); it.hasNext();)
            words << it.next();
        // A later "Pagina" on the same page replaces an earlier one, so the last in the tool's
        // output fixes the line.
        for (const auto &w : words)
            if (w.captured(4) == QLatin1String("Pagina"))
                lineY = w.captured(2).toDouble();
        // Words whose tops differ by less than one point count as one line. The largest right edge
        // among them is taken, which is the number of pages as long as nothing else on that line
        // stands further right.
        for (const auto &w : words)
            if (lineY >= 0 && std::abs(w.captured(2).toDouble() - lineY) < 1)
                right = std::max(right, w.captured(3).toDouble());
        edges << std::make_pair(pm.captured(1).toDouble(), right);
    }
    return edges;
}

struct PdfCase
{
    const char *code;
    int orientation;
    // Phrases are searched in the flattened text, so one phrase may span neighbouring columns or
    // lines in the order pdftotext reads them.
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the code for a failing case
// instead of the bytes of the struct.
void PrintTo(const PdfCase &c, std::ostream *os) { *os << c.code; }

// Adds nothing to the base; TEST_P needs a class of its own to which the list of cases can be
// bound.
class DemoReports : public ::testing::TestWithParam<PdfCase>
{
};

TEST_P(DemoReports, PdfShowsTheAudit)
{
    const PdfCase &c = GetParam();
    ReportRun run(ReportRun::demoDatabase());
    // The orientation comes from the case, since the analytic reports are requested with another
    // value than the rest.
    Request r{QLatin1String(c.code), auditFilter(QStringLiteral("2009001")), 2, 9, c.orientation};
    const Outcome o = run.run(r);
    // The list has to hold the success message and nothing else, so an extra warning fails as
    // well. The later checks read the written file and make sense only after this one.
    ASSERT_EQ(o.messages, QStringList{Exported});
    EXPECT_EQ(o.written, QStringLiteral("R") + QLatin1String(c.code) + QStringLiteral(".pdf"));
    const QString text = flat(o.text);
    for (const QString &phrase : c.expected)
        EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString() << "\n" << o.text.toStdString();
    // Texts stored as RTF documents print as their words.
    EXPECT_FALSE(text.contains(QStringLiteral("\\rtf1")));
    // The tag, the issuer and the page numbers stand on every page.
    const QStringList pages = pagesOf(o.text);
    ASSERT_FALSE(pages.isEmpty());
    // The expected total is the number of pages found in the file, so "Pagina 1 de 3" passes only
    // if three pages were really written.
    for (int p = 0; p < pages.size(); ++p) {
        const QString page = flat(pages.at(p));
        EXPECT_TRUE(page.contains(QStringLiteral("Pagina %1 de %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("[R") + QLatin1String(c.code) + QStringLiteral("] ")))
            << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("[ Emitido por : auditor el día "))) << "page " << p + 1;
    }
    // The page group ends at the right end of the reference line (1000
    // twips from the paper's edge, less the 360 of the margin), the number
    // of pages centred in its 355-twip box.
    const auto edges = pageGroupRightEdges(o.file);
    // Equal sizes make sure that the loop below judges every page. They also catch a failed
    // coordinate run, which gives no entries.
    ASSERT_EQ(edges.size(), pages.size());
    for (const auto &[width, right] : edges) {
        // One point is 20 twips, so 1000 - 360 = 640 twips are 32 points, and the 355-twip box is
        // 17.75 points wide. The centred number has to end inside that box; the extra 0.5 allows
        // for rounding in the coordinates.
        EXPECT_LE(right, width - 32 + 0.5);
        EXPECT_GE(right, width - 32 - 17.75);
    }
}

const QString Auditados = QStringLiteral("Jorge Peña - Silvia Muñoz - Andrés Castaño");
const QString Auditores = QStringLiteral("Ricardo Núñez - Laura Giménez - Tomás Ibáñez");
// Stops before the date because the day of issue changes with each run. C04R15 prints no state, so
// its case spells out its own shorter line.
const QString Estado = QStringLiteral("- Estado [ Informe Emitido ] [ Emitido por : auditor el día ");

// Each case holds phrases that its own report must show for the same audit, from heading to
// footer. The last argument names the tests after their code, and GoogleTest needs such names to
// be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Codes, DemoReports,
    ::testing::Values(
        PdfCase{"C04R01", 1,
                {QStringLiteral("Orden de Trabajo Nro : 001/2009"), QStringLiteral("Fecha 08/09/2010"),
                 QStringLiteral("Sucursal/Sector 2 - Sucursal Río Cuarto"),
                 QStringLiteral("Tipo de Auditoria 1 - Auditoría Integral de Sucursal"), Auditados, Auditores,
                 QStringLiteral("Del dia : 02-03-2009 Al dia :06-03-2009"),
                 QStringLiteral("001 Caja y Tesoro 001 Verificar la existencia del efectivo"),
                 QStringLiteral("[RC04R01] ") + Estado, QStringLiteral("Firma Auditores Intervinientes")}},
        PdfCase{"C04R02", 1,
                {QStringLiteral("Orden de Trabajo Nro : 001/2009"), Auditados, Auditores,
                 QStringLiteral("001 Arqueo de caja 002 Arqueo de tesoro"), QStringLiteral("[RC04R02] ") + Estado}},
        PdfCase{"C04R03", 1,
                {QStringLiteral("Orden de Trabajo Nro : 001/2009"),
                 QStringLiteral("001 Arqueo de caja Cajas de atención al público 002 Arqueo de tesoro"),
                 QStringLiteral("[RC04R03] ") + Estado}},
        PdfCase{"C04R11", 2,
                {QStringLiteral("Informe Analítico Nro.: 001/2009"), QStringLiteral("Auditoría Integral Sucursal Río Cuarto"),
                 QStringLiteral("Alcance de la Tarea Cajas de atención al público"),
                 QStringLiteral("Auditado Silvia Muñoz Gerencia Gerencia de Operaciones"),
                 QStringLiteral("23/03/2009 30/03/2009 ") + Auditores, QStringLiteral("ATENCIÓN FALTA RECOMENDACIÓN"),
                 QStringLiteral("[RC04R11] ") + Estado}},
        PdfCase{"C04R12", 2,
                {QStringLiteral("Informe Analítico Nro.: 001/2009"), QStringLiteral("Respuesta"),
                 QStringLiteral("El cajero repuso el faltante"), QStringLiteral("[RC04R12] ") + Estado}},
        PdfCase{"C04R13", 1,
                {QStringLiteral("Informe de Auditoría Interna"), QStringLiteral("Sucursal 2 - Sucursal Río Cuarto"),
                 QStringLiteral("Gerente Jorge Peña"), QStringLiteral("Ref. 001/2009"),
                 QStringLiteral("Jefe Operativo Silvia Muñoz // Andrés Castaño"),
                 QStringLiteral("Ricardo Núñez // Laura Giménez // Tomás Ibáñez"),
                 QStringLiteral("Fecha de Visita Del dia : 02-03-2009 Al dia :06-03-2009"),
                 QStringLiteral("Custodia, arqueo y movimiento de fondos en caja y tesoro de la sucursal : "
                                "Cajas de atención al público Tesoro de la sucursal"),
                 QStringLiteral("Ricardo Núñez María Inés Fernández Supervisor Gerente de Auditoría Interna"),
                 QStringLiteral("[RC04R13] ") + Estado}},
        PdfCase{"C04R14", 1,
                {QStringLiteral("Informe detallado"), QStringLiteral("Ref. 001/2009 Fecha 08/09/2010"),
                 QStringLiteral("Tema : Auditoría Integral Sucursal Río Cuarto"), QStringLiteral("A-1"),
                 QStringLiteral("Respuesta"), QStringLiteral("Se asignó la"), QStringLiteral("[RC04R14] ") + Estado}},
        PdfCase{"C04R15", 1,
                {QStringLiteral("Tema Auditoría Integral Sucursal Río Cuarto"),
                 QStringLiteral("Responsables Jorge Peña // Silvia Muñoz // Andrés Castaño"), QStringLiteral("Comentarios"),
                 QStringLiteral("Deficiencias observadas"), QStringLiteral("Conclusión"),
                 QStringLiteral("[RC04R15] [ Emitido por : auditor")}},
        PdfCase{"C04R16", 1,
                {QStringLiteral("Sucursal 2 - Sucursal Río Cuarto"), QStringLiteral("Ref. 001/2009"),
                 QStringLiteral("ATENCIÓN FALTA"), QStringLiteral("[RC04R16] ") + Estado}}),
    [](const auto &info) { return std::string(info.param.code); });

TEST(AnalyticReport, EveryManagementUnitBlockEndsItsPage)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run({QStringLiteral("C04R11"), auditFilter(QStringLiteral("2009001")), 2, 9, 2});
    const QStringList pages = pagesOf(o.text);
    // With a single page the loop below would not show that a break follows a block, so more than
    // one is required first.
    ASSERT_GT(pages.size(), 1);
    for (const QString &page : pages) {
        // Exactly one heading on each page means that no two blocks share a page and that a page
        // without a block does not occur.
        EXPECT_EQ(page.count(QStringLiteral("Fecha Entrega")), 1);
        // The dates are those of the audit's delivery event and the answer deadline seven days
        // later, 23 + 7 = 30 March, repeated in every block.
        EXPECT_TRUE(flat(page).contains(QStringLiteral("23/03/2009 30/03/2009")));
    }
}

// ---------------------------------------------------------------- formats

class EveryFormat : public ::testing::TestWithParam<const char *>
{
};

TEST_P(EveryFormat, WritesItsFile)
{
    const QString code = QLatin1String(GetParam());
    ReportRun run(ReportRun::demoDatabase());
    // Pairs each format number with the extension its file gets. Format 1 is left out because it
    // previews or prints, which has its own test below.
    const struct
    {
        int format;
        const char *extension;
    } formats[] = {{0, ".txt"}, {2, ".pdf"}, {3, ".rtf"}, {4, ".xlsx"}, {5, ".doc"}, {6, ".htm"}};
    for (const auto &f : formats) {
        SCOPED_TRACE(f.format);
        // One run object serves the six requests, so this also shows that a request leaves nothing
        // behind that disturbs the next.
        const Outcome o = run.run({code, auditFilter(QStringLiteral("2009001")), f.format, 9, 1});
        EXPECT_EQ(o.messages, QStringList{Exported});
        EXPECT_EQ(o.written, QStringLiteral("R") + code + QLatin1String(f.extension));
        EXPECT_GT(QFileInfo(o.file).size(), 0);
        // The audit number is looked for only in the text and HTML output. For the other formats
        // the name and a size above zero are enough here.
        if (f.format == 0 || f.format == 6) {
            EXPECT_TRUE(o.text.contains(QStringLiteral("001/2009"))) << o.text.left(400).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryFormat,
                         ::testing::Values("C04R01", "C04R02", "C04R03", "C04R11", "C04R12", "C04R13", "C04R14",
                                           "C04R15", "C04R16"),
                         [](const auto &info) { return std::string(info.param); });

QJsonArray workbookRows(const QString &file)
{
    QProcess p;
    // The script reads the workbook and prints it as JSON with a "rows" array. If it fails, the
    // parse gives an empty document and so an empty array, which the caller's check on the number
    // of rows turns into a failure.
    p.start(QStringLiteral(AUDIT_PYTHON3), {ReportRun::sourceFile(QStringLiteral("reports/audit/tests/read_xlsx.py")), file});
    p.waitForFinished(30000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QStringLiteral("rows")].toArray();
}

// Each cell is an object with its value under "v". Going through QVariant turns numbers into text
// too, so a row can be compared as one joined string.
QStringList rowValues(const QJsonArray &rows, int row)
{
    QStringList values;
    for (const QJsonValue &c : rows.at(row).toArray())
        values << c.toObject()[QStringLiteral("v")].toVariant().toString();
    return values;
}

TEST(DetailedWorkbook, HoldsTheDetailRowsInFull)
{
    ReportRun run(ReportRun::demoDatabase());
    struct
    {
        const char *code;
        // The columns in order, joined by bars. Descripcion is the third in both reports, and the
        // checks below rely on that when they read index 2.
        QString heading;
    } cases[] = {
        {"C04R14", QStringLiteral("Auditoria|Proceso|Descripcion|Consecuencia|Riesgo|ComentarioAuditado|Recomendacion")},
        {"C04R16", QStringLiteral("Auditoria|Tarea|Descripcion|Consecuencia|Recomendacion|Riesgo")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const Outcome o = run.run({QLatin1String(c.code), auditFilter(QStringLiteral("2009001")), 4, 9, 1});
        ASSERT_EQ(o.messages, QStringList{Exported});
        const QJsonArray rows = workbookRows(o.file);
        // One heading and at least two data rows are needed, because rows 1 and 2 are compared
        // below.
        ASSERT_GT(rows.size(), 2);
        EXPECT_EQ(rowValues(rows, 0).join(QLatin1Char('|')), c.heading);
        // The layout's blanking of a repeated description does not apply: the
        // two recommendations of the first observation both carry it.
        EXPECT_EQ(rowValues(rows, 1).at(2), rowValues(rows, 2).at(2));
        // Two blanks would also be equal, so the repeated description must hold text as well.
        EXPECT_FALSE(rowValues(rows, 2).at(2).isEmpty());
    }
}

// ---------------------------------------------------------------- no data

TEST(AuditReports, NoDataAndMissingRows)
{
    ReportRun run(ReportRun::demoDatabase());
    // C04R16 adds a reason in brackets to the message. When the rows are simply missing there is
    // no reason, and the brackets stay empty.
    const QString noDataR16 = NoData + QStringLiteral(" : []");
    struct Case
    {
        const char *code;
        QString filter;
        // The one message expected. Anything but the success text also means that no file may
        // exist, so this field decides both checks in the loop.
        QString message;
    } cases[] = {
        // An empty filter selects nothing in every report.
        {"C04R01", QString(), NoData},
        {"C04R02", QString(), NoData},
        {"C04R03", QString(), NoData},
        {"C04R11", QString(), NoData},
        {"C04R12", QString(), NoData},
        {"C04R13", QString(), NoData},
        {"C04R14", QString(), NoData},
        {"C04R15", QString(), NoData},
        {"C04R16", QString(), NoData + QStringLiteral(" : [el filtro del reporte está vacío]")},
        // An audit without observations: the analytic report prints its
        // substitute block, the reports of observations have nothing.
        {"C04R11", auditFilter(QStringLiteral("2009002")), Exported},
        {"C04R12", auditFilter(QStringLiteral("2009002")), NoData},
        {"C04R14", auditFilter(QStringLiteral("2009002")), NoData},
        {"C04R16", auditFilter(QStringLiteral("2009002")), noDataR16},
        // An audit whose branch has no row: only the first work order drops it.
        {"C04R01", auditFilter(QStringLiteral("2009003")), NoData},
        {"C04R02", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R03", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R11", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R12", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R13", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R14", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R15", auditFilter(QStringLiteral("2009003")), Exported},
        {"C04R16", auditFilter(QStringLiteral("2009003")), Exported},
        // Without a report date the work orders and C04R11 date today; the
        // others need it.
        {"C04R01", QStringLiteral("AuditoriaId = '2009001'"), Exported},
        {"C04R11", QStringLiteral("AuditoriaId = '2009001'"), Exported},
        {"C04R12", QStringLiteral("AuditoriaId = '2009001'"), NoData},
        {"C04R13", QStringLiteral("AuditoriaId = '2009001'"), NoData},
        {"C04R14", auditFilter(QStringLiteral("2009001"), QStringLiteral("no es fecha")), NoData},
        {"C04R16", QStringLiteral("AuditoriaId = '2009001'"),
         NoData + QStringLiteral(" : [el filtro del reporte \"AuditoriaId = '2009001'\" no tiene fecha de informe]")},
        // A date that is no date: the conversion's own description, in Spanish.
        {"C04R16", auditFilter(QStringLiteral("2009001"), QStringLiteral("no es fecha")),
         NoData + QStringLiteral(" : [No coinciden los tipos: \"no es fecha\" no es una fecha]")},
    };
    for (const Case &c : cases) {
        // The same code appears with several filters, so the trace needs both to identify the
        // case.
        SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + c.filter).toStdString());
        const Outcome o = run.run({QLatin1String(c.code), c.filter, 2, 9, 1});
        EXPECT_EQ(o.messages, QStringList{c.message});
        // Compares two conditions: a file exists exactly when the export was reported. A file left
        // behind by a run without data fails here.
        EXPECT_EQ(o.file.isEmpty(), c.message != Exported);
    }
}

TEST(AuditReports, SubstituteBlockOfAnAuditWithoutObservations)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run({QStringLiteral("C04R11"), auditFilter(QStringLiteral("2009002")), 2, 9, 2});
    const QString text = flat(o.text);
    // An audit without observations has no cycle or process to show, so the substitute row puts
    // N/A in their place and keeps the block's usual shape.
    EXPECT_TRUE(text.contains(QStringLiteral("Ciclo N/A Proceso N/A")));
    EXPECT_TRUE(text.contains(QStringLiteral("Alcance de la Tarea No se detectaron observaciones en el alcance de esta auditoría")));
    // The substitute row goes through the same numbering as real observations and so prints as
    // number 1.
    EXPECT_TRUE(text.contains(QStringLiteral("1 Sin Observaciones")));
    // No completed delivery event: the report date and a week later.
    EXPECT_TRUE(text.contains(QStringLiteral("08/09/2010 15/09/2010 Ricardo Núñez - Tomás Ibáñez")));
}

// ---------------------------------------------------------------- fixtures

struct FixtureCase
{
    const char *id;
    // A file name among the built fixtures, or "demo" for the demo database; fixture() resolves
    // it.
    const char *database;
    const char *code;
    QString filter;
    // Left empty when the message ends in a database error whose wording is not fixed. The loop
    // then checks only its beginning and the table it names.
    QString message;
    QStringList present;
    QStringList absent;
    // Pairs of a phrase and how often it must occur in the whole report, for cases where presence
    // alone would not show a missing or repeated print.
    QList<std::pair<QString, int>> counts;
};

TEST(AuditReports, EdgeCasesOnFixtureDatabases)
{
    const QString f1 = auditFilter(QStringLiteral("F0001"));
    // Each entry pins one rule on small data. For C04R14, the first observation has two
    // recommendations, so its consequence prints twice but its description once, while "Texto
    // repetido" prints twice because two observations hold it.
    const FixtureCase cases[] = {
        {"one auditee, no auditors, no state", "audits.sqlite", "C04R01", f1, Exported,
         {QStringLiteral("Funcionarios a Cargo Ana Solo Personal Interviniente Lapso Previsto"),
          QStringLiteral("Del dia : 02-08-2010 Al dia :"), QStringLiteral("[RC04R01] - Estado [ ] [ Emitido por")},
         {QStringLiteral("Ana Solo -")}, {}},
        {"equal task numbers of two objectives stay two tasks", "audits.sqlite", "C04R03", f1, Exported,
         {QStringLiteral("001 Tarea A del objetivo uno Alcance A 001 Tarea B del objetivo dos Alcance B")}, {}, {}},
        {"numbering per task, null comment keeps the description", "audits.sqlite", "C04R11", f1, Exported,
         {QStringLiteral("1 Descripción uno Alto Consecuencia uno Recomendación uno A"),
          QStringLiteral("2 Texto repetido Medio Consecuencia dos Recomendación dos Comentario dos"),
          QStringLiteral("3 Descripción uno Alto Consecuencia uno Recomendación uno B"),
          QStringLiteral("1 Texto repetido Medio Consecuencia tres ATENCIÓN FALTA"),
          QStringLiteral("08/09/2010 15/09/2010")},
         {QStringLiteral("Deshabilitada"), QStringLiteral("Corregida en 2005"), QStringLiteral("Informativa"),
          QStringLiteral("Recomendación deshabilitada")},
         {}},
        {"two observations that read alike both print", "audits.sqlite", "C04R14", f1, Exported,
         {QStringLiteral("Corregida en 2005"), QStringLiteral("Informativa sin prioridad")},
         {QStringLiteral("Deshabilitada"), QStringLiteral("deshabilitada")},
         {{QStringLiteral("Texto repetido"), 2}, {QStringLiteral("Descripción uno"), 1},
          {QStringLiteral("Consecuencia uno"), 2}, {QStringLiteral("Respuesta uno"), 2}}},
        {"manager first by function, chiefs after", "audits.sqlite", "C04R13", auditFilter(QStringLiteral("F0002")),
         Exported,
         {QStringLiteral("Gerente Dora Tres"), QStringLiteral("Jefe Operativo Carlos Dos // Berta Uno"),
          QStringLiteral("... María Inés Fernández Supervisor")},
         {}, {}},
        {"a missing action plan prints Sin Comentarios", "audits.sqlite", "C04R15", f1, Exported,
         {QStringLiteral("Sin Comentarios"), QStringLiteral("Comentario final"), QStringLiteral("Responsables Ana Solo")},
         {}, {}},
        {"an empty action plan prints Sin Comentarios", "audits.sqlite", "C04R15", auditFilter(QStringLiteral("F0002")),
         Exported, {QStringLiteral("Sin Comentarios"), QStringLiteral("Sin deficiencias")}, {}, {}},
        {"two audits selected: the first is reported", "audits.sqlite", "C04R01",
         QStringLiteral("AuditoriaId In ('F0001', 'F0002') And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"),
         Exported, {QStringLiteral("Orden de Trabajo Nro : 101/2010")}, {QStringLiteral("102/2010")}, {}},
        {"processes with tasks but no objectives: C04R01", "audits.sqlite", "C04R01",
         auditFilter(QStringLiteral("F0003")), NoData, {}, {}, {}},
        {"processes with tasks but no objectives: C04R02", "audits.sqlite", "C04R02",
         auditFilter(QStringLiteral("F0003")), NoData, {}, {}, {}},
        {"processes with tasks but no objectives: C04R03", "audits.sqlite", "C04R03",
         auditFilter(QStringLiteral("F0003")), Exported, {QStringLiteral("001 Tarea sin objetivo Alcance sin objetivo")},
         {}, {}},
        {"no cycle: the considerations report has no audit", "audits.sqlite", "C04R15",
         auditFilter(QStringLiteral("F0004")), NoData, {}, {}, {}},
        {"no cycle: the internal-audit report still prints", "audits.sqlite", "C04R13",
         auditFilter(QStringLiteral("F0004")), Exported,
         {QStringLiteral("Custodia, arqueo y movimiento de fondos en caja y tesoro de la sucursal : Alcance sin ciclo")}, {}, {}},
        {"a branch without its row shows the code and the separator", "demo", "C04R02",
         auditFilter(QStringLiteral("2009003")), Exported, {QStringLiteral("Sucursal/Sector 9"), QStringLiteral("Tipo de Auditoria 3 - Auditoría de Sistemas")}, {}, {}},
        {"a branch without its row: C04R16", "demo", "C04R16", auditFilter(QStringLiteral("2009003")), Exported,
         {QStringLiteral("Sucursal 9"), QStringLiteral("Fecha 08/09/2010")}, {}, {}},
        {"a description and a comment both stored as RTF: C04R11", "demo", "C04R11", auditFilter(QStringLiteral("2009004")),
         Exported,
         {QStringLiteral("1 La caja fuerte no posee apertura Alto"), QStringLiteral("Incumple la comunicación «A» 3390.")},
         {QStringLiteral("rtf1")}, {}},
        {"a description and a comment both stored as RTF: C04R12", "demo", "C04R12", auditFilter(QStringLiteral("2009004")),
         Exported, {QStringLiteral("Incumple la comunicación «A» 3390.")}, {QStringLiteral("rtf1")}, {}},
        {"no risk chosen: substitute block", "no-risk-list.sqlite", "C04R11", f1, Exported,
         {QStringLiteral("1 Sin Observaciones")}, {QStringLiteral("Descripción uno")}, {}},
        {"no risk chosen: no data", "no-risk-list.sqlite", "C04R12", f1, NoData, {}, {}, {}},
        {"a failing observation query is a failure, not an empty report", "broken-recommendations.sqlite", "C04R11", f1,
         NoData, {}, {}, {}},
        {"C04R16 names the failure", "broken-recommendations.sqlite", "C04R16", f1,
         QString(), {}, {}, {}},
    };
    for (const FixtureCase &c : cases) {
        SCOPED_TRACE(c.id);
        // Each case opens its own run on its own database, so no state passes from one case to the
        // next.
        ReportRun run(fixture(c.database));
        const Outcome o = run.run({QLatin1String(c.code), c.filter, 2, 9, 1});
        if (c.message.isEmpty()) {
            // The size is asserted before first() is called, because QList::first() must not be
            // used on an empty list.
            ASSERT_EQ(o.messages.size(), 1);
            EXPECT_TRUE(o.messages.first().startsWith(NoData + QStringLiteral(" : [")));
            EXPECT_TRUE(o.messages.first().contains(QStringLiteral("AuditoriasRecomendaciones")))
                << o.messages.first().toStdString();
            // A failed query writes no report, so the text checks below do not apply to this kind
            // of case.
            continue;
        }
        // This check does not stop the case. After a wrong message the phrase checks still run and
        // show what the report did contain.
        EXPECT_EQ(o.messages, QStringList{c.message});
        const QString text = flat(o.text);
        for (const QString &p : c.present)
            EXPECT_TRUE(text.contains(p)) << p.toStdString() << "\n" << o.text.toStdString();
        for (const QString &a : c.absent)
            EXPECT_FALSE(text.contains(a)) << a.toStdString();
        // The count is taken on the flattened text, so a phrase that wraps over two lines of a
        // column still counts, provided no other column's words fall between.
        for (const auto &[phrase, n] : c.counts)
            EXPECT_EQ(text.count(phrase), n) << phrase.toStdString();
    }
}

} // namespace

// Format 1 previews when asked to, else prints (to a PDF when unattended
// and no printer is set up); neither tells anything.
TEST(AuditReports, PreviewAndPrint)
{
    ReportRun run(ReportRun::demoDatabase());
    // The last value asks for a preview. The same request is changed step by step below, so each
    // run differs from the one before in a single field.
    Request r{QStringLiteral("C04R11"), auditFilter(QStringLiteral("2009001")), 1, 9, 2, true};
    Outcome o = run.run(r);
    EXPECT_TRUE(o.messages.isEmpty());
    // The entry joins the preview's title and a number, so both have to match, and no second
    // preview may have opened.
    EXPECT_EQ(o.previews, QStringList{QStringLiteral("Reporte Analítico Sin respuesta: 5")});
    r.preview = false;
    o = run.run(r);
    EXPECT_TRUE(o.messages.isEmpty());
    // With the preview off, nothing may be recorded as previewed; the text read back next shows
    // that the report was printed.
    EXPECT_TRUE(o.previews.isEmpty());
    EXPECT_TRUE(flat(o.text).contains(QStringLiteral("Informe Analítico Nro.: 001/2009")));
    // A format outside 0 to 6 produces nothing and tells nothing.
    r.format = 7;
    o = run.run(r);
    EXPECT_TRUE(o.messages.isEmpty());
    // No message alone could also mean a silent export, so the absence of a file is checked too.
    EXPECT_TRUE(o.file.isEmpty());
}

// With the header and footer flags off the reports print neither the entity,
// the issuer line with its tag, nor the page numbers.
TEST(AuditReports, FlagsOffHideEntityFooterAndPages)
{
    ReportRun run(fixture("flags-off.sqlite"));
    for (const char *code : {"C04R01", "C04R11", "C04R13", "C04R14", "C04R15", "C04R16"}) {
        SCOPED_TRACE(code);
        const Outcome o = run.run({QLatin1String(code), auditFilter(QStringLiteral("F0001")), 2, 9, 1});
        // Has to come first and has to stop the test: the checks below look for missing phrases,
        // and an empty text would pass them all.
        ASSERT_EQ(o.messages, QStringList{Exported});
        const QString text = flat(o.text);
        EXPECT_FALSE(text.contains(QStringLiteral("Banco Regional del Centro"))) << o.text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Emitido por")));
        // Only the beginning of the tag is searched, so it is found whatever follows the code.
        EXPECT_FALSE(text.contains(QStringLiteral("[R") + QLatin1String(code)));
        EXPECT_FALSE(text.contains(QStringLiteral("Pagina")));
    }
}

// The same requests as the suite's menu makes them: `quovant report`.
TEST(HostCommand, EveryCodeFromTheDemoDatabase)
{
    // Declared outside the loop, so the reports share one folder that is removed when the test
    // ends. Their names differ by code and do not overwrite each other.
    QTemporaryDir out;
    const QString filter = auditFilter(QStringLiteral("2009001"));
    for (const char *code : {"C04R01", "C04R02", "C04R03", "C04R11", "C04R12", "C04R13", "C04R14", "C04R15", "C04R16"}) {
        SCOPED_TRACE(code);
        QProcess host;
        // Starts from the current environment because setProcessEnvironment replaces the whole
        // set; with the one variable alone the program would lose its path and library settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform lets the program run on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"),
                   {QStringLiteral("report"), QLatin1String(code), QStringLiteral("--filter"), filter,
                    QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--paper"), QStringLiteral("a4"),
                    QStringLiteral("--db"), ReportRun::demoDatabase(), QStringLiteral("--out"), out.path()});
        // Waits up to a minute. ASSERT matters here because the exit code and output below are
        // meaningful only for a finished process.
        ASSERT_TRUE(host.waitForFinished(60000));
        // The command tells its messages on standard error, so the success text is looked for
        // there, and the same text explains a failure.
        const QString said = QString::fromUtf8(host.readAllStandardError());
        EXPECT_EQ(host.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(Exported)) << said.toStdString();
        // The caller gives only the folder; the command names the file itself, by the same rule of
        // R, code and extension as in the tests above.
        const QString pdf = out.filePath(QStringLiteral("R") + QLatin1String(code) + QStringLiteral(".pdf"));
        // Reads the written PDF back, so an exit code of zero with a wrong or empty file does not
        // pass.
        EXPECT_TRUE(flat(ReportRun::pdfText(pdf)).contains(QStringLiteral("001/2009")));
    }
}
