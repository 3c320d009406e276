// The synthetic, executive-summary, scope and internal-audit reports end to
// end on the demo database: what each prints, the rich-text and document
// outputs, and when each ends in the no-data message.
#include "ReportRun.h"

#include "PdfPageCheck.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace QvInformes::audit::test;

namespace {

const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");

QString flat(const QString &text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

// The PDF's text in the order it was drawn, so that a field wrapped beside
// another column still reads as one phrase.
QString drawnText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QString Audit = auditFilter(QStringLiteral("2009001"));
const QString PredicateOnly = QStringLiteral("AuditoriaId = '2009001'");

struct Expected
{
    const char *code;
    QStringList shown;
    QStringList absent;
};

const QList<Expected> &expectations()
{
    static const QList<Expected> cases = {
        {"C04R31",
         {"Informe Sintético Nro.: 001/2009", "Fecha de Estudio : 02/03/2009 al 09/03/2009", "Consideraciones Generales",
          "Principales Observaciones", "Sin Respuesta por Parte del Auditado", "Recomendaciones",
          "Realizar arqueos sorpresivos semanales", "ATENCIÓN FALTA RECOMENDACIÓN", "[RC04R31] - Estado [ ",
          // The stored RTF answer of observation 1-1-1-2-1 prints its words.
          "Se asignó la segunda llave al Jefe de Operaciones."},
         {"Recomendación reemplazada."}},
        {"C04R32",
         {"Resumen Ejecutivo", "Riesgo Alto", "Efecto :", "Causa :", "Conclusión", "Ricardo Núñez", "Supervisor",
          "María Inés Fernández", "Gerente de Auditoría Interna", "[RC04R32] [ Emitido por : ", "2 - Sucursal Río Cuarto",
          "08/09/2010"},
         // Laid out below the bands' stored heights.
         {"Alcances del Control :"}},
        {"C04R33",
         {"Jorge Peña // Silvia Muñoz // Andrés Castaño", "Del dia : 02-03-2009 Al dia :06-03-2009",
          "Deficiencias observadas", "Detalle de Objetivos de Control y Alcances", "[RC04R33] [ Emitido por : "},
         {}},
        {"C04R34", {"Informe Sintético Nro.: 001/2009", "[RC04R34] - Estado [ "}, {}},
        {"C04R35", {"Informe Sintético Nro.: 001/2009", "Conclusión de la Auditoría", "[RC04R35] - Estado [ "},
         {"Principales observaciones"}},
        {"C04R36",
         {"Informe de Auditoría Interna Nro.: 001/2009", "Copia de Este Informe : ", " - Gerencia de Operaciones",
          "Riesgo : ", "Fecha de Regularización", "10-04-2009", "Fecha Estimada de Regularización",
          "Sin Respuesta por Parte del Auditado", "Sin Recomendación", "[RC04R36] - Estado [ "},
         {"Recomendación reemplazada.", "No hay observaciones que formular."}},
        {"C04R37",
         {"Informe de Auditoría Interna Nro.: 001/2009", "No hay observaciones que formular.", "Copia de Este Informe : "},
         {"Riesgo : "}},
    };
    return cases;
}

TEST(SyntheticReports, PdfOfTheDemoAudit)
{
    ReportRun run(ReportRun::demoDatabase());
    for (const Expected &c : expectations()) {
        SCOPED_TRACE(c.code);
        const Outcome o = run.run({QLatin1String(c.code), Audit});
        EXPECT_EQ(o.messages, QStringList{Exported});
        EXPECT_EQ(o.written, QStringLiteral("R%1.pdf").arg(QLatin1String(c.code)));
        const QString text = flat(drawnText(o.file));
        ASSERT_FALSE(text.isEmpty());
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(flat(s))) << s.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(flat(s))) << s.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("{\\rtf1")));
        EXPECT_FALSE(text.contains(QStringLiteral("\\par")));
    }
}

TEST(SyntheticReports, InternalAuditCopyListAndNumbers)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run({QStringLiteral("C04R36"), Audit});
    // The copy list grows over the page break's place: the break moves
    // down with it, so the whole list stays on the first page.
    const QString first = o.text.section(QLatin1Char('\f'), 0, 0);
    EXPECT_EQ(first.count(QStringLiteral(" - Gerencia")), 3);
    EXPECT_FALSE(first.contains(QStringLiteral("Riesgo : ")));
    const int blocks = int(o.text.count(QStringLiteral("Riesgo : ")));
    ASSERT_GT(blocks, 3);
    // Each number once, from 1 to the last block, across cycles and pages.
    for (int n = 1; n <= blocks + 1; ++n) {
        const QRegularExpression number(QStringLiteral("^[ \\t]+%1[ \\t]{2,}\\S.*Riesgo : ").arg(n),
                                        QRegularExpression::MultilineOption);
        EXPECT_EQ(int(o.text.count(number)), n <= blocks ? 1 : 0) << n;
    }
}

TEST(SyntheticReports, ReportBodyFollowsTheHeaderOnANewPage)
{
    ReportRun run(ReportRun::demoDatabase());
    for (const QString &filter : {Audit, PredicateOnly}) {
        SCOPED_TRACE(filter.toStdString());
        const Outcome o = run.run({QStringLiteral("C04R34"), filter});
        EXPECT_EQ(o.messages, QStringList{Exported});
        const QStringList pages = o.text.split(QLatin1Char('\f'));
        ASSERT_GE(pages.size(), 2);
        EXPECT_TRUE(flat(pages.at(0)).contains(QStringLiteral("Conclusión de la Auditoría")));
        EXPECT_FALSE(flat(pages.at(0)).contains(QStringLiteral("Principales observaciones")));
        EXPECT_TRUE(flat(pages.at(1)).contains(QStringLiteral("Principales observaciones: diferencias de arqueo")));
    }
}

TEST(SyntheticReports, RichTextAndDocumentFiles)
{
    ReportRun run(ReportRun::demoDatabase());
    for (const Expected &c : expectations()) {
        SCOPED_TRACE(c.code);
        const Outcome o = run.run({QLatin1String(c.code), Audit, 3});
        EXPECT_EQ(o.messages, QStringList{Exported});
        ASSERT_EQ(o.written, QStringLiteral("R%1.rtf").arg(QLatin1String(c.code)));
        const QString words = flat(rtfText(o.text));
        for (const QString &s : c.shown)
            EXPECT_TRUE(words.contains(flat(s))) << s.toStdString();
    }
    const Outcome doc = run.run({QStringLiteral("C04R31"), Audit, 5});
    EXPECT_EQ(doc.messages, QStringList{Exported});
    EXPECT_EQ(doc.written, QStringLiteral("RC04R31.doc"));
    EXPECT_GT(QFileInfo(doc.file).size(), 0);
}

TEST(SyntheticReports, WhenEachEndsWithoutData)
{
    ReportRun run(ReportRun::demoDatabase());
    const QString branchless = auditFilter(QStringLiteral("2009003"));
    struct Case
    {
        const char *codes;
        QString filter;
        QString message;
    } cases[] = {
        {"C04R31 C04R32 C04R33 C04R34 C04R35 C04R36 C04R37", QString(), NoData},
        // Without the date clause only the header-only synthetic reports print.
        {"C04R31 C04R32 C04R33 C04R36 C04R37", PredicateOnly, NoData},
        {"C04R34 C04R35", PredicateOnly, Exported},
        // An audit whose branch has no row has no header for the inner join.
        {"C04R31 C04R36 C04R37", branchless, NoData},
        {"C04R34 C04R35", branchless, Exported},
    };
    for (const Case &c : cases)
        for (const QString &code : QString::fromLatin1(c.codes).split(QLatin1Char(' '))) {
            SCOPED_TRACE((code + QLatin1Char(' ') + c.filter).toStdString());
            const Outcome o = run.run({code, c.filter});
            EXPECT_EQ(o.messages, QStringList{c.message});
            EXPECT_EQ(o.written.isEmpty(), c.message == NoData);
        }
}

} // namespace

namespace {

// Pages a reader can read: on the demo audit and on the audit of long names,
// no word over another, no rule through a word, no frame short of its text.
TEST(SyntheticReports, PagesKeepWordsApart)
{
    for (const QString &db : {ReportRun::demoDatabase(), QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/long-names.sqlite")}) {
        ReportRun run(db);
        const QString filter = db.endsWith(QLatin1String("long-names.sqlite")) ? auditFilter(QStringLiteral("L0001")) : Audit;
        for (const Expected &c : expectations()) {
            SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + filter).toStdString());
            const Outcome o = run.run({QLatin1String(c.code), filter});
            ASSERT_EQ(o.messages, QStringList{Exported});
            EXPECT_EQ(qv::report::testing::pageFaults(o.file), QStringList());
            EXPECT_FALSE(o.text.contains(QStringLiteral("rtf1")));
        }
    }
}

} // namespace

namespace {

// Lines of the page text, each trimmed.
QStringList linesOf(const QString &text)
{
    QStringList lines;
    for (const QString &l : text.split(QLatin1Char('\n')))
        lines << flat(l);
    return lines;
}

TEST(SyntheticReports, EdgeCasesOnTheFixtureAudits)
{
    ReportRun run(QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/synthetic.sqlite"));
    const QString s1 = auditFilter(QStringLiteral("S0001")), s2 = auditFilter(QStringLiteral("S0002"));
    const QString s3 = auditFilter(QStringLiteral("S0003"));
    const QString objective = QStringLiteral("Ruta C:\\temp\\new {x} fin");
    struct Case
    {
        const char *code;
        QString filter;
        QStringList lines;  // whole lines of the page text
        QStringList shown;  // phrases
        QStringList absent;
    } cases[] = {
        // A plain objective: backslash and braces as text, each line a paragraph;
        // considerations of 3 characters hidden, of 4 shown; answers of 4 replaced, of 5 kept.
        {"C04R31", s1, {objective, QStringLiteral("segunda linea"), QStringLiteral("Sin Respuesta por Parte del Auditado"),
                        QStringLiteral("abcde")},
         {QStringLiteral("Rec1")}, {QStringLiteral("Consideraciones Generales"), QStringLiteral("abc ")}},
        {"C04R31", s2, {QStringLiteral("abcd")}, {QStringLiteral("Consideraciones Generales")}, {}},
        {"C04R35", s1, {objective, QStringLiteral("segunda linea")}, {}, {QStringLiteral("Consideraciones Generales")}},
        {"C04R34", s2, {QStringLiteral("abcd")}, {QStringLiteral("Consideraciones Generales")}, {}},
        // Real dates in 2000, Null or empty: the estimate stands (N/A before 2000).
        {"C04R36", s1,
         {QStringLiteral("Fecha Estimada de Regularización 15-03-2010"), QStringLiteral("Fecha Estimada de Regularización 20-04-2010"),
          QStringLiteral("Fecha Estimada de Regularización N/A"), QStringLiteral("Sin Respuesta por Parte del Auditado"),
          QStringLiteral("abcde"), QStringLiteral("Sin Recomendación"), QStringLiteral("Recomendación de prueba")},
         {}, {QStringLiteral("Fecha de Regularización"), QStringLiteral("Consideraciones Generales")}},
        {"C04R36", s2, {QStringLiteral("Fecha de Regularización 03-02-2009")}, {QStringLiteral("Consideraciones Generales")}, {}},
        {"C04R37", s1, {}, {QStringLiteral("No hay observaciones que formular.")}, {QStringLiteral("Consideraciones Generales")}},
        // A description, effect and cause of many lines each print whole.
        {"C04R32", s3, {},
         {QStringLiteral("fin de la descripción"), QStringLiteral("fin del efecto"), QStringLiteral("fin de la causa")}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + c.filter).toStdString());
        const Outcome o = run.run({QLatin1String(c.code), c.filter});
        ASSERT_EQ(o.messages, QStringList{Exported});
        const QStringList lines = linesOf(o.text);
        const QString text = flat(o.text);
        for (const QString &l : c.lines)
            EXPECT_TRUE(lines.contains(l)) << l.toStdString() << "\n" << o.text.toStdString();
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
}

} // namespace

namespace {

TEST(SyntheticReports, RiskListBrokenRecommendationsAndFlags)
{
    const QString f1 = auditFilter(QStringLiteral("F0001"));
    const QString base = QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/");
    struct Case
    {
        const char *database;
        const char *codes;
        QString message;
        QStringList shown, absent;
    } cases[] = {
        {"audits.sqlite", "C04R31 C04R36", Exported, {QStringLiteral("Caja y Tesoro")}, {}},
        // No synthetic risk list: the reports of observations have nothing;
        // the others do not look at it.
        {"no-risk-list.sqlite", "C04R31 C04R36", NoData, {}, {}},
        {"no-risk-list.sqlite", "C04R34 C04R35 C04R37", Exported, {}, {}},
        // The recommendations cannot be read: a failed query, not an audit
        // without recommendations, so the synthetic report ends in its
        // failure path as the internal audit report, which joins them to
        // every observation, does.
        {"broken-recommendations.sqlite", "C04R31", NoData, {}, {}},
        {"broken-recommendations.sqlite", "C04R36", NoData, {}, {}},
        // Flags off: no entity line, no footer line, no page numbers.
        {"flags-off.sqlite", "C04R31 C04R32 C04R33 C04R34 C04R35 C04R36 C04R37", Exported, {},
         {QStringLiteral("Emitido por"), QStringLiteral("Pagina"), QStringLiteral("Banco Regional")}},
    };
    for (const Case &c : cases) {
        ReportRun run(base + QLatin1String(c.database));
        for (const QString &code : QString::fromLatin1(c.codes).split(QLatin1Char(' '))) {
            SCOPED_TRACE((QLatin1String(c.database) + QLatin1Char(' ') + code).toStdString());
            const Outcome o = run.run({code, f1});
            EXPECT_EQ(o.messages, QStringList{c.message});
            const QString text = flat(o.text);
            for (const QString &s : c.shown)
                EXPECT_TRUE(text.contains(s)) << s.toStdString();
            for (const QString &s : c.absent)
                EXPECT_FALSE(text.contains(s)) << s.toStdString();
        }
    }
}

// Every report that prints the audit's objective fills its placeholders
// alike: with the audit's dates, branch and entity, or with nothing where a
// date is missing (Null or the stored 1900-01-01); a missing date never
// prints as a date and never keeps a report from printing. The final
// report alone needs the dates not to be Null.
TEST(SyntheticReports, ObjectivePlaceholdersFilledWhereverTheObjectivePrints)
{
    ReportRun run(QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/placeholders.sqlite"));
    const QString where = QStringLiteral("la Casa Central de Banco Regional del Centro S.A.");
    const struct
    {
        const char *audit;
        QString objective;  // as printed, blanks simplified
        QStringList noData; // codes that end in the no-data message
    } audits[] = {
        {"P0001", QStringLiteral("Evaluar, entre el 5 y el 9 de abril de 2010, ") + where, {}},
        {"P0002", QStringLiteral("Evaluar, entre el y el de de , ") + where, {}},
        {"P0003", QStringLiteral("Evaluar, entre el y el , ") + where, {QStringLiteral("C04R38"), QStringLiteral("C04R39")}},
    };
    for (const auto &a : audits) {
        for (const char *code : {"C04R13", "C04R15", "C04R31", "C04R33", "C04R34", "C04R35", "C04R36", "C04R37",
                                 "C04R38", "C04R39"}) {
            SCOPED_TRACE(std::string(code) + " " + a.audit);
            const Outcome o = run.run({QLatin1String(code), auditFilter(QLatin1String(a.audit))});
            if (a.noData.contains(QLatin1String(code))) {
                EXPECT_EQ(o.messages, QStringList{NoData});
                continue;
            }
            ASSERT_EQ(o.messages, QStringList{Exported});
            const QString text = flat(drawnText(o.file));
            EXPECT_TRUE(text.contains(a.objective)) << text.toStdString();
            for (const char *leak : {"@p", "1900", "rtf1"})
                EXPECT_FALSE(text.contains(QLatin1String(leak))) << leak << "\n" << text.toStdString();
        }
    }
}

} // namespace
