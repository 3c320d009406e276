// The analytic report variants end to end against the demo database and the
// audit fixtures: requests through "QvInformes.CObject", unattended, every
// file written read back with pdftotext. Row counts are checked against
// queries of the test's own on the same database.
#include "PdfPageCheck.h"
#include "ReportRun.h"

#include "automation/ClassRegistry.h"
#include "runtime/ReportFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes::audit::test;

namespace {

const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");
const QString Notice = QStringLiteral(
    "El informe definitivo será remitido, una vez finalizado el análisis de los temas incluidos en la orden de trabajo");

QString flat(const QString &text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

QStringList pagesOf(const QString &text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString fixture(const char *name)
{
    return QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/") + QLatin1String(name);
}

// Every file a request wrote, by name, read back as text.
struct Files
{
    QStringList messages;
    QMap<QString, QString> text;
    QMap<QString, QStringList> faults; // what a reader would notice, when asked
};

Files runAll(const QString &database, const Request &request, bool checkPages = false)
{
    ReportRun run(database);
    const Outcome o = run.run(request);
    Files files;
    files.messages = o.messages;
    QMap<QString, QString> paths;
    if (!o.written.isEmpty())
        paths.insert(o.written, o.file);
    // The runner keeps the last file aside; the others stay where written.
    const QDir out(run.outputFolder());
    for (const QString &name : out.entryList(QDir::Files))
        paths.insert(name, out.filePath(name));
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        files.text.insert(it.key(), ReportRun::pdfText(it.value()));
        if (checkPages)
            files.faults.insert(it.key(), qv::report::testing::pageFaults(it.value()));
    }
    return files;
}

// The number column of the detail rows, in print order.
QList<int> rowNumbers(const QString &text)
{
    static const QRegularExpression row(QStringLiteral("^\\s{0,2}(\\d{1,3})\\s{2,}\\S"),
                                        QRegularExpression::MultilineOption);
    QList<int> numbers;
    for (auto it = row.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// Queries of the test's own on the demo database, through the module's
// data-access object.
qv::data::RecordsetPtr rows(const QString &sql)
{
    qputenv("QUOVANT_DB", QFile::encodeName(ReportRun::demoDatabase()));
    const qv::ObjectPtr procedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
    qv::VariantList args{QStringLiteral("QVI"), sql, qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
    EXPECT_FALSE(procedure->get(QStringLiteral("LastCallFailed")).toBool()) << sql.toStdString();
    if (!result.isObject())
        return nullptr;
    return std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject());
}

QList<qv::Variant> column(const QString &sql, const QString &name)
{
    QList<qv::Variant> values;
    if (qv::data::RecordsetPtr rs = rows(sql))
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
            values << rs->value(name);
    return values;
}

QString riskList(const char *key)
{
    const QList<qv::Variant> v = column(
        QStringLiteral("Select ParameterValue From AplicationParameters Where ParameterId = '%1'").arg(QLatin1String(key)),
        QStringLiteral("ParameterValue"));
    return QLatin1Char('(') + (v.isEmpty() ? QString() : v.first().toText().replace(QLatin1Char('|'), QLatin1Char(','))) +
           QLatin1Char(')');
}

// Open findings of the analytic risks, one per enabled recommendation (or one
// without any), restricted by `where`; in task order, with the task's key.
QList<qv::Variant> openFindings(const QString &auditoriaId, const QString &where = {})
{
    return column(QStringLiteral("Select Convert(VarChar,E.CicloId)+'-'+Convert(VarChar,E.ProcesoId)+'-'+Convert(VarChar,E.ObjetivoId)"
                                 "+'-'+Convert(VarChar,E.TareaId) As Tarea "
                                 "From AuditoriasObservaciones E Left Join ( Select * From AuditoriasRecomendaciones "
                                 "Where IsEnabled = 1 ) F On E.AuditoriaId = F.AuditoriaId And E.PlanId = F.PlanId "
                                 "And E.CicloId = F.CicloId And E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId "
                                 "And E.TareaId = F.TareaId And E.ObservacionId = F.ObservacionId "
                                 "Where E.AuditoriaId = '%1' And E.IsEnabled = 1 And E.IsActive = 1 "
                                 "And Year(E.CorreccionReal) < 2000 And E.RiesgoId In %2 %3 "
                                 "Order By E.PlanId , E.CicloId , E.ProcesoId , E.ObjetivoId , E.TareaId")
                      .arg(auditoriaId, riskList("HKEY_REPORTES_RIESGO_ANALITICO"), where),
                  QStringLiteral("Tarea"));
}

// 1, 2, ... within each task.
QList<int> numberedByTask(const QList<qv::Variant> &tasks)
{
    QList<int> numbers;
    QString task;
    int n = 0;
    for (const qv::Variant &t : tasks) {
        n = t.toText() == task ? n + 1 : 1;
        task = t.toText();
        numbers << n;
    }
    return numbers;
}

QString fileName(const QString &code, int pass)
{
    return QStringLiteral("R%1_%2.pdf").arg(code).arg(pass, 2, 10, QLatin1Char('0'));
}

// ------------------------------------------------------------- split reports

struct SplitCase
{
    const char *code;
    const char *column;   // GerenciaId or AuditadoId
    const char *extra;    // a text only this layout prints
};

void PrintTo(const SplitCase &c, std::ostream *os) { *os << c.code; }

class SplitReports : public ::testing::TestWithParam<SplitCase>
{
};

// One file per unit or auditee that has findings, numbered by its place in
// the list, each holding that one's rows numbered from 1 in every task.
TEST_P(SplitReports, OneFilePerProductiveElement)
{
    const SplitCase &c = GetParam();
    const QString code = QLatin1String(c.code);
    const bool byUnit = QLatin1String(c.column) == QLatin1String("GerenciaId");
    for (const char *audit : {"2009001", "2010001"}) {
        SCOPED_TRACE(audit);
        const QString id = QLatin1String(audit);
        const Files files = runAll(ReportRun::demoDatabase(), {code, auditFilter(id, QStringLiteral("2009-03-20"))});

        const QString listSql = byUnit ? QStringLiteral("Select Distinct GerenciaId From AuditoriasRecomendaciones "
                                                        "Where AuditoriaId = '%1'")
                                       : QStringLiteral("Select * From AuditoriasAuditados Where AuditoriaId = '%1'");
        const QList<qv::Variant> elements = column(listSql.arg(id), QLatin1String(c.column));
        ASSERT_GE(elements.size(), 2);
        QStringList expectedFiles;
        for (int i = 0; i < elements.size(); ++i) {
            const QString restriction =
                byUnit ? QStringLiteral("And F.GerenciaId = %1").arg(elements.at(i).toText())
                       : QStringLiteral("And E.AuditadoId = '%1'").arg(elements.at(i).toText());
            const QList<qv::Variant> tasks = openFindings(id, restriction);
            const QString name = fileName(code, i + 1);
            if (tasks.isEmpty()) {
                EXPECT_FALSE(files.text.contains(name)) << name.toStdString();
                continue;
            }
            expectedFiles << name;
            ASSERT_TRUE(files.text.contains(name)) << name.toStdString();
            const QString &text = files.text.value(name);
            EXPECT_EQ(rowNumbers(text), numberedByTask(tasks)) << name.toStdString() << "\n" << text.toStdString();
            EXPECT_TRUE(flat(text).contains(QStringLiteral("Informe Analítico Nro.: ")));
            EXPECT_TRUE(flat(text).contains(QLatin1String(c.extra)));
            // On a portrait page a heading too long for its column takes a
            // second line rather than losing its words.
            static const QRegularExpression wrapped(QStringLiteral("Consecuencias /[^\\n]*\\n\\s+Riesgos"));
            EXPECT_TRUE(wrapped.match(text).hasMatch() || text.contains(QStringLiteral("Consecuencias / Riesgos")))
                << text.toStdString();
            for (const QString &page : pagesOf(text)) {
                EXPECT_TRUE(flat(page).contains(QStringLiteral("[R") + code + QStringLiteral("] - Estado [ ")));
                EXPECT_TRUE(flat(page).contains(QStringLiteral("Fecha Entrega Venc. de Contestación")) ||
                            !page.contains(QStringLiteral("Auditado")));
            }
        }
        EXPECT_EQ(files.text.keys(), expectedFiles);
        EXPECT_EQ(files.messages, QStringList(QList<QString>(expectedFiles.size(), Exported)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SplitReports,
    ::testing::Values(SplitCase{"C04R17", "GerenciaId", "Recomendaciones"},
                      SplitCase{"C04R18", "GerenciaId", "Respuesta"},
                      SplitCase{"C04R19", "AuditadoId", "Recomendaciones"},
                      SplitCase{"C04R20", "AuditadoId", "Respuesta"}),
    [](const auto &info) { return std::string(info.param.code); });

TEST(SplitReports, DemoAuditGivesTheFilesOfItsUnitsAndAuditees)
{
    struct Case
    {
        const char *code;
        const char *audit;
        QStringList files;
    } cases[] = {
        // Unit 3 has only a corrected finding: passed over, no file 04.
        {"C04R17", "2009001", {"RC04R17_01.pdf", "RC04R17_02.pdf", "RC04R17_03.pdf"}},
        {"C04R19", "2009001", {"RC04R19_01.pdf", "RC04R19_02.pdf", "RC04R19_03.pdf"}},
        // The second auditee has only corrected findings.
        {"C04R19", "2010001", {"RC04R19_01.pdf", "RC04R19_03.pdf"}},
        {"C04R20", "2010001", {"RC04R20_01.pdf", "RC04R20_03.pdf"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + QLatin1String(c.audit)).toStdString());
        const Files files = runAll(ReportRun::demoDatabase(), {QLatin1String(c.code), auditFilter(QLatin1String(c.audit))});
        EXPECT_EQ(files.text.keys(), c.files);
    }
}

TEST(SplitReports, DateClauseNoDataAndOneElement)
{
    struct Case
    {
        const char *database;
        const char *code;
        QString filter;
        QString message;
        QStringList files;
    } cases[] = {
        // Without the date clause C04R19 dates the delivery box today; C04R20
        // needs it.
        {"demo", "C04R19", QStringLiteral("AuditoriaId = '2009001'"), Exported,
         {"RC04R19_01.pdf", "RC04R19_02.pdf", "RC04R19_03.pdf"}},
        {"demo", "C04R20", QStringLiteral("AuditoriaId = '2009001'"), NoData, {}},
        {"demo", "C04R17", QStringLiteral("AuditoriaId = '2009001'"), NoData, {}},
        // One unit, or one auditee: one report of the whole audit, numbered 01.
        {"demo", "C04R17", auditFilter(QStringLiteral("2008005")), Exported, {"RC04R17_01.pdf"}},
        {"audits.sqlite", "C04R19", auditFilter(QStringLiteral("F0001")), Exported, {"RC04R19_01.pdf"}},
        // Three units, the third with only a disabled recommendation.
        {"audits.sqlite", "C04R18", auditFilter(QStringLiteral("F0001")), Exported,
         {"RC04R18_01.pdf", "RC04R18_02.pdf"}},
        // No risk chosen: every pass is empty, which is a report without data.
        {"no-risk-list.sqlite", "C04R17", auditFilter(QStringLiteral("F0001")), NoData, {}},
        {"no-risk-list.sqlite", "C04R20", auditFilter(QStringLiteral("F0002")), NoData, {}},
        {"no-risk-list.sqlite", "C04R19", auditFilter(QStringLiteral("F0001")), NoData, {}},
        // A recommendation without unit: its element is passed over.
        {"null-unit.sqlite", "C04R17", auditFilter(QStringLiteral("F0001")), Exported,
         {"RC04R17_01.pdf", "RC04R17_02.pdf"}},
        // An audit that does not exist.
        {"demo", "C04R18", auditFilter(QStringLiteral("1999999")), NoData, {}},
        // A list the database refuses (the filter names a column of the audit
        // that the list's table lacks): one report of the whole audit.
        {"demo", "C04R17",
         QStringLiteral("AuditoriaNumero = '001/2009' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"),
         Exported, {"RC04R17_01.pdf"}},
        {"demo", "C04R20",
         QStringLiteral("AuditoriaNumero = '001/2009' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"),
         Exported, {"RC04R20_01.pdf"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + QLatin1String(c.database) + QLatin1Char(' ') + c.filter)
                         .toStdString());
        const QString db = QLatin1String(c.database) == QLatin1String("demo") ? ReportRun::demoDatabase() : fixture(c.database);
        const Files files = runAll(db, {QLatin1String(c.code), c.filter});
        EXPECT_EQ(files.text.keys(), c.files);
        if (c.message == NoData)
            EXPECT_EQ(files.messages, QStringList{NoData});
        else
            EXPECT_EQ(files.messages, QStringList(QList<QString>(c.files.size(), Exported)));
    }
}

// Without the date clause and without a delivered report, C04R19 dates every
// employee's delivery box today and the answer a week later.
TEST(SplitReports, WithoutDateClauseTheDeliveryBoxDatesToday)
{
    qputenv("QUOVANT_NOW", "2010-02-10T09:30:00");
    const Files files = runAll(ReportRun::demoDatabase(), {QStringLiteral("C04R19"), QStringLiteral("AuditoriaId = '2010001'")});
    qunsetenv("QUOVANT_NOW");
    ASSERT_EQ(files.text.keys(), (QStringList{QStringLiteral("RC04R19_01.pdf"), QStringLiteral("RC04R19_03.pdf")}));
    for (const QString &text : files.text)
        EXPECT_TRUE(flat(text).contains(QStringLiteral("10/02/2010 17/02/2010 Laura Giménez"))) << text.toStdString();
}

// One report of the whole audit also lists the findings without a
// recommendation. Preview shows each unit's report in turn; a format that
// writes nothing builds the passes and tells nothing.
TEST(SplitReports, UnsplitPreviewAndNoOutput)
{
    Files files = runAll(ReportRun::demoDatabase(), {QStringLiteral("C04R17"), auditFilter(QStringLiteral("2008005"))});
    EXPECT_TRUE(flat(files.text.value(QStringLiteral("RC04R17_01.pdf"))).contains(QStringLiteral("ATENCIÓN FALTA")));

    ReportRun run(ReportRun::demoDatabase());
    Request preview{QStringLiteral("C04R17"), auditFilter(QStringLiteral("2009001")), 1, 9, 1, true};
    Outcome o = run.run(preview);
    EXPECT_TRUE(o.messages.isEmpty());
    ASSERT_EQ(o.previews.size(), 3);
    for (const QString &p : o.previews)
        EXPECT_TRUE(p.startsWith(QStringLiteral("Reporte Analítico por Gerencia: "))) << p.toStdString();
    preview.format = 7;
    o = run.run(preview);
    EXPECT_TRUE(o.messages.isEmpty());
    EXPECT_TRUE(o.previews.isEmpty());
    EXPECT_TRUE(o.file.isEmpty());
}

// The request as the suite's menu makes it: one success line per file.
TEST(SplitReports, HostCommandTellsEveryFile)
{
    QTemporaryDir out;
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"),
               {QStringLiteral("report"), QStringLiteral("C04R17"), QStringLiteral("--filter"),
                auditFilter(QStringLiteral("2009001"), QStringLiteral("2009-03-20")), QStringLiteral("--format"),
                QStringLiteral("pdf"), QStringLiteral("--db"), ReportRun::demoDatabase(), QStringLiteral("--out"),
                out.path()});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString said = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << said.toStdString();
    EXPECT_EQ(said.count(Exported), 3) << said.toStdString();
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("RC04R17_01.pdf"), QStringLiteral("RC04R17_02.pdf"), QStringLiteral("RC04R17_03.pdf")}));
}

// Printing unattended, each unit's report leaves a print file of its own,
// holding that unit's rows.
TEST(SplitReports, PrintLeavesOneFilePerPass)
{
    QTemporaryDir out;
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"),
               {QStringLiteral("report"), QStringLiteral("C04R17"), QStringLiteral("--filter"),
                auditFilter(QStringLiteral("2009001"), QStringLiteral("2009-03-20")), QStringLiteral("--format"),
                QStringLiteral("print"), QStringLiteral("--db"), ReportRun::demoDatabase(), QStringLiteral("--out"),
                out.path()});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    const QStringList pdfs = QDir(out.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
    ASSERT_EQ(pdfs.size(), 3) << pdfs.join(QLatin1Char(' ')).toStdString();
    int rows = 0;
    for (const QString &pdf : pdfs)
        rows += rowNumbers(ReportRun::pdfText(QDir(out.path()).filePath(pdf))).size();
    EXPECT_EQ(rows, openFindings(QStringLiteral("2009001"), QStringLiteral("And F.GerenciaId Is Not Null")).size());
}

// -------------------------------------------------------- one-report variants

TEST(AnalyticVariants, PreliminaryAndPlainReportPrintTheSameRows)
{
    const QList<int> expected = numberedByTask(openFindings(QStringLiteral("2009001")));
    ASSERT_FALSE(expected.isEmpty());
    QMap<QString, QString> texts;
    for (const char *code : {"C04R21", "C04R22"}) {
        SCOPED_TRACE(code);
        const Files files = runAll(ReportRun::demoDatabase(), {QLatin1String(code), auditFilter(QStringLiteral("2009001"), QStringLiteral("2009-03-20"))});
        ASSERT_EQ(files.messages, QStringList{Exported});
        const QString name = QStringLiteral("R") + QLatin1String(code) + QStringLiteral(".pdf");
        ASSERT_EQ(files.text.keys(), QStringList{name});
        texts.insert(QLatin1String(code), files.text.value(name));
        EXPECT_EQ(rowNumbers(files.text.value(name)), expected) << files.text.value(name).toStdString();
        // The finding without a recommendation, its text wrapped in the column.
        EXPECT_TRUE(flat(files.text.value(name)).contains(QStringLiteral("ATENCIÓN FALTA")));
        EXPECT_FALSE(flat(files.text.value(name)).contains(QStringLiteral("Fecha Entrega")));
    }
    const QString preliminary = flat(texts.value(QStringLiteral("C04R21")));
    const QString plain = flat(texts.value(QStringLiteral("C04R22")));
    EXPECT_TRUE(preliminary.contains(QStringLiteral("Informe Analítico Preliminar Nro.: 001/2009")));
    EXPECT_TRUE(plain.contains(QStringLiteral("Informe Analítico Nro.: 001/2009")));
    EXPECT_FALSE(plain.contains(QStringLiteral("Preliminar")));
    EXPECT_FALSE(plain.contains(Notice));
    for (const QString &page : pagesOf(texts.value(QStringLiteral("C04R21")))) {
        EXPECT_TRUE(flat(page).contains(Notice));
        EXPECT_TRUE(flat(page).contains(QStringLiteral("[RC04R21] - Estado [ Informe Emitido ]")));
    }
    for (const QString &page : pagesOf(texts.value(QStringLiteral("C04R22"))))
        EXPECT_TRUE(flat(page).contains(QStringLiteral("[RC04R22] - Estado [ Informe Emitido ]")));
}

// Inside a task the unit is no sort key: units 1, 2, 1 print three blocks,
// each on its page, and the numbers run on across them. A missing
// description or auditor comment leaves the other part in place.
TEST(AnalyticVariants, UnitBlockRepeatsAndMissingTextsKeepTheOther)
{
    const Files files = runAll(ReportRun::demoDatabase(), {QStringLiteral("C04R21"), auditFilter(QStringLiteral("2010001"))});
    const QString text = files.text.value(QStringLiteral("RC04R21.pdf"));
    const QStringList pages = pagesOf(text);
    ASSERT_GE(pages.size(), 3);
    const QStringList units{QStringLiteral("Gerencia de Operaciones"), QStringLiteral("Gerencia de Créditos"),
                            QStringLiteral("Gerencia de Operaciones")};
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(flat(pages.at(p)).contains(QStringLiteral("Auditado Mariana Quiroga Gerencia ") + units.at(p))) << p;
        EXPECT_EQ(rowNumbers(pages.at(p)), QList<int>{p + 1}) << p;
    }
    const QString all = flat(text);
    EXPECT_TRUE(all.contains(QStringLiteral("operó con un fondo")));
    EXPECT_TRUE(all.contains(QStringLiteral("Cinco actas de arqueo de enero carecen de la firma del supervisor")));
}

TEST(AnalyticVariants, MemoAndRegularised)
{
    struct Case
    {
        const char *code;
        const char *audit;
        QStringList shown;
        QStringList notShown;
    } cases[] = {
        {"C04R23", "2009001",
         {QStringLiteral("Informe Analítico Memo Nro.: 001/2009"), QStringLiteral("[RC04R23] - Estado [ "),
          QStringLiteral("Fecha Entrega Venc. de Contestación Auditores Intervinientes"),
          QStringLiteral("23/03/2009 30/03/2009 Ricardo Núñez - Laura Giménez - Tomás Ibáñez"),
          // corrected, risk 1 and 2
          QStringLiteral("El tesoro se abre con una"), QStringLiteral("Se detectaron 2 usuarios"),
          QStringLiteral("En el arqueo sorpresivo del")},
         // risk 3 and 4 are not memo risks; the memo shows no answer
         {QStringLiteral("Tres solicitudes carecen"), QStringLiteral("Las contraseñas vencen"),
          QStringLiteral("Respuesta")}},
        // Corrected in 2000: listed by the memo alone.
        {"C04R23", "2010001", {QStringLiteral("La combinación del tesoro")}, {}},
        {"C04R24", "2009001",
         {QStringLiteral("Informe Analítico de Obs. Regularizadas Nro.: 001/2009"), QStringLiteral("Respuesta"),
          QStringLiteral("[RC04R24] - Estado [ "),
          QStringLiteral("Fecha Entrega Venc. de Contestación Auditores Intervinientes"),
          QStringLiteral("23/03/2009 30/03/2009"), QStringLiteral("El tesoro se abre con una"),
          QStringLiteral("Se detectaron 2 usuarios"), QStringLiteral("Se asignó la segunda"),
          QStringLiteral("Los usuarios fueron")},
         {QStringLiteral("En el arqueo sorpresivo"), QStringLiteral("Existen 14 partidas")}},
        {"C04R24", "2010001",
         {QStringLiteral("La entrega de la llave"), QStringLiteral("Se habilitó el libro")},
         {QStringLiteral("La combinación del tesoro")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + QLatin1String(c.audit)).toStdString());
        const Files files =
            runAll(ReportRun::demoDatabase(), {QLatin1String(c.code), auditFilter(QLatin1String(c.audit), QStringLiteral("2009-03-20"))});
        ASSERT_EQ(files.messages, QStringList{Exported});
        const QString text = flat(files.text.value(QStringLiteral("R") + QLatin1String(c.code) + QStringLiteral(".pdf")));
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.notShown)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
}

// With the footer switches off only the rule stays, and in the preliminary
// report its notice.
TEST(AnalyticVariants, FooterSwitchesOffLeaveTheNotice)
{
    for (const char *code : {"C04R21", "C04R22", "C04R17"}) {
        SCOPED_TRACE(code);
        const Files files = runAll(fixture("flags-off.sqlite"), {QLatin1String(code), auditFilter(QStringLiteral("F0001"))});
        ASSERT_FALSE(files.text.isEmpty());
        for (const QString &text : files.text) {
            const QString all = flat(text);
            EXPECT_FALSE(all.contains(QStringLiteral("Emitido por")));
            EXPECT_FALSE(all.contains(QStringLiteral("Pagina")));
            EXPECT_FALSE(all.contains(QStringLiteral("Banco Regional del Centro")));
            EXPECT_EQ(all.count(Notice), QLatin1String(code) == QLatin1String("C04R21") ? pagesOf(text).size() : 0);
        }
    }
}

// On the audit of long names, in portrait and landscape, every page of every
// file reads: no word over another, no rule through a word, no frame short
// of its text.
TEST(AnalyticVariants, LongNamesPagesRead)
{
    for (const char *code : {"C04R17", "C04R18", "C04R19", "C04R20", "C04R21", "C04R22", "C04R23", "C04R24"}) {
        for (int orientation : {1, 2}) {
            SCOPED_TRACE(std::string(code) + (orientation == 1 ? " portrait" : " landscape"));
            const Files files = runAll(fixture("long-names.sqlite"),
                                       {QLatin1String(code), auditFilter(QStringLiteral("L0001")), 2, 9, orientation}, true);
            ASSERT_FALSE(files.messages.isEmpty());
            if (files.messages == QStringList{NoData})
                continue; // nothing of this kind on that audit
            ASSERT_FALSE(files.text.isEmpty());
            for (auto it = files.faults.cbegin(); it != files.faults.cend(); ++it)
                EXPECT_EQ(it.value(), QStringList()) << it.key().toStdString();
            for (auto it = files.text.cbegin(); it != files.text.cend(); ++it)
                EXPECT_FALSE(it.value().contains(QStringLiteral("rtf1"))) << it.key().toStdString();
        }
    }
}

TEST(AnalyticVariants, EmptyFilterShowsNoDataAndWritesNothing)
{
    for (const char *code : {"C04R17", "C04R18", "C04R19", "C04R20", "C04R21", "C04R22", "C04R23", "C04R24"}) {
        SCOPED_TRACE(code);
        const Files files = runAll(ReportRun::demoDatabase(), {QLatin1String(code), QString()});
        EXPECT_EQ(files.messages, QStringList{NoData});
        EXPECT_TRUE(files.text.isEmpty());
    }
}

// Without the analytic risk list no query is sent and the report has no
// data; the regularised report takes no list.
TEST(AnalyticVariants, RiskListsAndAnAuditWithoutFindings)
{
    struct Case
    {
        const char *database;
        const char *code;
        const char *audit;
        QString message;
    } cases[] = {
        {"no-risk-list.sqlite", "C04R21", "F0001", NoData},
        {"no-risk-list.sqlite", "C04R22", "F0001", NoData},
        {"no-risk-list.sqlite", "C04R24", "F0001", Exported},
        {"demo", "C04R22", "2009002", NoData},
        {"demo", "C04R23", "2009002", NoData},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((QLatin1String(c.code) + QLatin1Char(' ') + QLatin1String(c.audit)).toStdString());
        const QString db = QLatin1String(c.database) == QLatin1String("demo") ? ReportRun::demoDatabase() : fixture(c.database);
        const Files files = runAll(db, {QLatin1String(c.code), auditFilter(QLatin1String(c.audit))});
        EXPECT_EQ(files.messages, QStringList{c.message});
        EXPECT_EQ(files.text.isEmpty(), c.message == NoData);
    }
}

} // namespace
