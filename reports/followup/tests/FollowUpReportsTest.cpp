// The follow-up report of observations end to end: requests through
// "QvInformes.CObject" against the demo database and a small fixture,
// unattended, the written files read back (PDF through pdftotext).
#include "ReportRun.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "system/RunOutcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace QvInformes::audit::test;

namespace {

const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");

QString flat(const QString &text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

QString fixture() { return QStringLiteral(QUOVANT_BINARY_DIR "/reports/followup/tests/observations.sqlite"); }
QString snapshots() { return QStringLiteral(QUOVANT_BINARY_DIR "/reports/followup/tests/snapshots.sqlite"); }

Request c06r01(const QString &filter, int format = 2)
{
    Request r;
    r.code = QStringLiteral("C06R01");
    r.filter = filter;
    r.format = format;
    return r;
}

// Whether the PDF's pages are wider than high.
bool landscape(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(30000);
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"));
    const QRegularExpressionMatch m = size.match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() && m.captured(1).toDouble() > m.captured(2).toDouble();
}

// The words of the block of one observation: from its title line to the
// next observation's "Fecha Informe", or the end.
QString blockOf(const QString &text, const QString &title)
{
    const qsizetype at = text.indexOf(title);
    if (at < 0)
        return {};
    const qsizetype start = text.lastIndexOf(QStringLiteral("Fecha Informe"), at);
    const qsizetype end = text.indexOf(QStringLiteral("Fecha Informe"), at);
    return text.mid(start, end < 0 ? -1 : end - start);
}

TEST(ObservationReport, DemoDatabaseToPdf)
{
    ReportRun run(ReportRun::demoDatabase());
    // Paper orientation portrait in the request: the report stays landscape.
    const Outcome o = run.run(c06r01(QString()));
    ASSERT_EQ(o.messages, QStringList{Exported});
    EXPECT_EQ(o.written, QStringLiteral("RC06R01.pdf"));
    const QString text = flat(o.text);
    for (const char *phrase : {"Auditoría Interna - Informe de Seguimiento", "Fecha Informe", "Significatividad",
                               "F.Regularizado", "Detalle Efecto Recomendación Respuesta",
                               "F.Seguimiento Nueva Fecha Responsable Estado Comentario",
                               // 3's answered request: the months of its request and answer.
                               "abr-2009 may-2009 Gerencia de Operaciones Respondida Solicitamos informar",
                               // 4's request has no answer date: "N/A" stands for it.
                               "abr-2009 N/A Gerencia de Operaciones Con Prórroga",
                               "Observaciones Relacionadas", "Observación : [ 5 ] - ", "Observación : [ 6 ] - ",
                               "Informe de Auditoria : [ 001/2009 ] - Auditoría Integral Sucursal Río Cuarto",
                               "[RC06R01] - [ Emitido por : auditor el día ", "Pagina 1 de"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << o.text.toStdString();
    // Related observations print only in their main one's footer.
    const QByteArray oldDb = qgetenv("QUOVANT_DB");
    qputenv("QUOVANT_DB", ReportRun::demoDatabase().toUtf8());
    qv::data::KDProcedure db;
    const auto mains = db.getData(QStringLiteral("QVI"),
                                  QStringLiteral("Select Count(Distinct ObservacionRelacionId) From ObservacionesSeguimiento Where ObservacionRelacionId <> 0"),
                                  {}, 1);
    qputenv("QUOVANT_DB", oldDb);
    ASSERT_TRUE(mains) << db.errDescription().toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Observaciones Relacionadas")), mains->value(0).toInt());
    EXPECT_FALSE(text.contains(QStringLiteral("\\rtf1")));
    EXPECT_TRUE(landscape(o.file));
}

TEST(ObservationReport, FixtureEdgeCases)
{
    ReportRun run(fixture());
    const Outcome o = run.run(c06r01(QString()));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    struct Case
    {
        const char *title;
        QStringList shows;
        QStringList hides;
    };
    const QList<Case> cases = {
        // No requests, no dates: one request line of "N/A"s with its state.
        {"Arqueos sin firma",
         {"F.Estimada N/A F.Regularizado N/A", "N/A N/A N/A Pendiente N/A", "14/02/2005"},
         {"Observaciones Relacionadas", "ene-1900"}},
        // Rich text prints its words; a request without an answer has "N/A" as
        // its comment, the request's own text not shown either.
        {"Claves compartidas",
         {"Texto con formato propio", "Respuesta en texto llano", "jun-2005", "mar-2005 N/A Gerencia de Sistemas En Proceso N/A"},
         {"Pedido sin respuesta", "rtf1", "ene-1900"}},
        // Corrected in 2005, two requests, two related observations.
        {"Conciliaciones atrasadas",
         {"abr-2005", "may-2005", "Primer pedido Primera respuesta", "Segundo pedido Segunda respuesta",
          "Observaciones Relacionadas",
          "Observación : [ 104 ] - Primera relacionada - Informe de Auditoria : [ 201/2005 ] - Relacionada uno",
          "Observación : [ 105 ] - Segunda relacionada - Informe de Auditoria : [ 201/2005 ] - Relacionada dos",
          // The greatest of its recommendations.
          "Conciliar mensualmente"},
         {"Asignar un responsable"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const QString block = blockOf(text, QLatin1String(c.title));
        ASSERT_FALSE(block.isEmpty()) << o.text.toStdString();
        for (const QString &s : c.shows)
            EXPECT_TRUE(block.contains(s)) << s.toStdString() << "\n" << block.toStdString();
        for (const QString &s : c.hides)
            EXPECT_FALSE(block.contains(s)) << s.toStdString() << "\n" << block.toStdString();
    }
    // Related observations are no blocks of their own.
    EXPECT_EQ(text.count(QStringLiteral("Fecha Informe")), 4);
}

// A detail that runs far below its box pushes the request captions down
// instead of running into them.
TEST(ObservationReport, LongTextPushesTheRequestCaptions)
{
    ReportRun run(fixture());
    const Outcome o = run.run(c06r01(QStringLiteral("ObservacionSeguimientoId In ( '106' )")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), o.file, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    auto top = [&](const QString &word, bool bottom) {
        const QRegularExpression re(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                                                   "yMax=\"([\\d.]+)\">%1</word>").arg(word));
        const QRegularExpressionMatch m = re.match(html);
        return m.hasMatch() ? m.captured(bottom ? 2 : 1).toDouble() : -1.0;
    };
    const double lastWord = top(QStringLiteral("Cierre"), true);
    const double caption = top(QStringLiteral("F.Seguimiento"), false);
    ASSERT_GT(lastWord, 0) << html.toStdString();
    ASSERT_GT(caption, 0);
    EXPECT_LT(lastWord, caption);
}

// Which observations a filter selects, and the no-data outcome.
TEST(ObservationReport, Filters)
{
    ReportRun run(fixture());
    struct Case
    {
        const char *filter;
        QStringList titles; // printed, in order; none: the no-data message
    };
    const QList<Case> cases = {
        {"ObservacionSeguimientoId In ( '103' , '101' )", {"Arqueos sin firma", "Conciliaciones atrasadas"}},
        {"EntidadId = '2'", {"Otra entidad"}},
        {"EntidadId = '1' And EjercicioId = '2010'", {"Conciliaciones atrasadas"}},
        {"EstadoId = '2' And RiesgoId = '2'", {"Claves compartidas"}},
        // Follow-up date on or before 31 March 2005: the later of the last
        // answer and the estimated correction.
        {"DateDiff(dd, Convert(DateTime, '2005-03-31'), FechaX) = 0", {"Arqueos sin firma", "Otra entidad"}},
        // A related observation is not a main one: nothing to print.
        {"ObservacionSeguimientoId In ( '104' )", {}},
        {"EntidadId = '9'", {}},
    };
    const QStringList all = {"Arqueos sin firma", "Claves compartidas", "Conciliaciones atrasadas", "Otra entidad"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        const Outcome o = run.run(c06r01(QString::fromUtf8(c.filter)));
        if (c.titles.isEmpty()) {
            EXPECT_EQ(o.messages, QStringList{NoData});
            EXPECT_TRUE(o.file.isEmpty());
            continue;
        }
        ASSERT_EQ(o.messages, QStringList{Exported});
        const QString text = flat(o.text);
        QStringList printed;
        for (const QString &t : all)
            if (text.contains(QStringLiteral("Titulo ")) && text.contains(t))
                printed << t;
        EXPECT_EQ(printed, c.titles);
    }
}

// The consoles' request: the report goes to the file they name, without a
// folder; text always goes to the folder the user picks.
TEST(ObservationReport, CallersFile)
{
    ReportRun run(fixture());
    QTemporaryDir callers;
    struct Case
    {
        int format;
        const char *file;        // FileSource given by the caller
        const char *written;     // what stands afterwards
        bool inCallersFolder;
    };
    const QList<Case> cases = {
        {2, "attach.pdf", "attach.pdf", true},
        {3, "attach.rtf", "attach.rtf", true},
        {0, "attach.txt", "RC06R01.txt", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Request r = c06r01(QStringLiteral("ObservacionSeguimientoId In ( '103' )"), c.format);
        r.fileSource = callers.filePath(QLatin1String(c.file));
        const Outcome o = run.run(r);
        EXPECT_EQ(o.messages, QStringList{Exported});
        if (c.inCallersFolder) {
            EXPECT_TRUE(o.file.isEmpty()) << "nothing in the chosen folder";
            ASSERT_TRUE(QFileInfo::exists(r.fileSource));
            QFile f(r.fileSource);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(5);
            EXPECT_EQ(head, c.format == 2 ? QByteArray("%PDF-") : QByteArray("{\\rtf"));
            if (c.format == 2) {
                EXPECT_TRUE(flat(ReportRun::pdfText(r.fileSource)).contains(QStringLiteral("Conciliaciones atrasadas")));
            }
        } else {
            EXPECT_FALSE(QFileInfo::exists(r.fileSource));
            EXPECT_EQ(o.written, QLatin1String(c.written));
            EXPECT_TRUE(o.text.contains(QStringLiteral("Conciliaciones atrasadas")));
        }
    }
}

// The related observations are read as each footer prints; their query
// failing (here the audits' table is gone) ends the run rather than printing
// the report without them, and the run is noted as a failed query.
TEST(ObservationReport, AFailingRelatedObservationsQueryEndsTheRun)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("observations.sqlite"));
    ASSERT_TRUE(QFile::copy(fixture(), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    {
        qv::data::SqliteConnection db;
        ASSERT_TRUE(db.open(copy)) << db.lastError().toStdString();
        ASSERT_TRUE(db.exec(QStringLiteral("PRAGMA legacy_alter_table = ON; "
                                           "Alter Table AuditoriasHeader Rename To AuditoriasHeaderGone")))
            << db.lastError().toStdString();
    }
    ReportRun run(copy);
    qv::sys::takeRunFailure();
    const Outcome o = run.run(c06r01(QString()));
    EXPECT_EQ(o.messages, QStringList{QStringLiteral("La Exportación No se Pudo Realizar")});
    EXPECT_TRUE(o.written.isEmpty()) << o.written.toStdString();
    EXPECT_EQ(qv::sys::takeRunFailure(), qv::sys::RunFailure::Query);
}

// The same request from the command line: `quovant report ... --file`.
TEST(ObservationReport, HostCommandWritesTheNamedFile)
{
    QTemporaryDir out;
    const QString file = out.filePath(QStringLiteral("adjunto.pdf"));
    const ReportRun::HostOutcome o = ReportRun::host(
        {QStringLiteral("C06R01"), QStringLiteral("--filter"), QStringLiteral("ObservacionSeguimientoId In ( '3' , '4' )"),
         QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--db"), ReportRun::demoDatabase(),
         QStringLiteral("--out"), out.filePath(QStringLiteral("folder")), QStringLiteral("--file"), file});
    EXPECT_EQ(o.exitCode, 0) << o.said.toStdString();
    EXPECT_TRUE(o.said.contains(Exported)) << o.said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("folder/RC06R01.pdf"))));
    const QString text = flat(ReportRun::pdfText(file));
    EXPECT_TRUE(text.contains(QStringLiteral("Auditoría Interna - Informe de Seguimiento"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Fecha Informe")), 2);
}

// A name up to the system's limit (255 bytes) is the user's to choose: the
// file is written under exactly that name, and nothing else is left beside it.
TEST(ObservationReport, HostCommandWritesANameAsLongAsTheSystemAllows)
{
    const QString accented = QStringLiteral("Regularización ñandú ");
    const struct
    {
        const char *what;
        QString name;
    } cases[] = {
        {"plain", QString(251, QLatin1Char('a')) + QStringLiteral(".pdf")},
        {"accented", [&] {
             QString name;
             while (QFile::encodeName(name + accented).size() + 4 <= 255)
                 name += accented;
             while (QFile::encodeName(name).size() + 4 < 255)
                 name += QLatin1Char('x');
             return name + QStringLiteral(".pdf");
         }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(QFile::encodeName(c.name).size(), 255);
        QTemporaryDir out;
        const QString file = out.filePath(c.name);
        const ReportRun::HostOutcome o = ReportRun::host(
            {QStringLiteral("C06R01"), QStringLiteral("--filter"), QStringLiteral("ObservacionSeguimientoId In ( '3' , '4' )"),
             QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--db"), ReportRun::demoDatabase(),
             QStringLiteral("--out"), out.path(), QStringLiteral("--file"), file});
        EXPECT_EQ(o.exitCode, 0) << o.said.toStdString();
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
        EXPECT_TRUE(flat(ReportRun::pdfText(file)).contains(QStringLiteral("Auditoría Interna - Informe de Seguimiento")));
    }
}

// The stock-at-a-date reports: filters written as the host writes them.
// A report of about 590 pages as a word-processor file: the RTF grows with
// its text, not its pages (the logo stored once), and the .doc is made
// within the conversion's time limit. Regression: the logo once per page
// gave 37 MB of RTF, and thousands of positioned frames a conversion that
// never finished in time.
TEST(ObservationReport, FiveHundredPagesAsWordProcessorFiles)
{
    QTemporaryDir out;
    const auto report = [&](const char *format) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"),
                   {QStringLiteral("report"), QStringLiteral("C06R01"), QStringLiteral("--entity"), QStringLiteral("1"),
                    QStringLiteral("--format"), QLatin1String(format), QStringLiteral("--db"),
                    QStringLiteral(QUOVANT_BINARY_DIR "/reports/followup/tests/generated.sqlite"), QStringLiteral("--out"),
                    out.path()});
        EXPECT_TRUE(host.waitForFinished(600000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    };
    report("rtf");
    QFile rtf(out.filePath(QStringLiteral("RC06R01.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray bytes = rtf.readAll();
    EXPECT_GT(bytes.count("\\pagebb"), 500);
    EXPECT_LT(bytes.size(), 5 * 1024 * 1024);
    EXPECT_EQ(bytes.count("\\pngblip"), 1);
    report("doc");
    QFile doc(out.filePath(QStringLiteral("RC06R01.doc")));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    EXPECT_TRUE(doc.read(8).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
}

QString stockFilter(const char *entity, const char *from, const char *to, const QString &extra = QString())
{
    QString f = QStringLiteral("EntidadId = '%1' And DateDiff(dd, Convert(DateTime, '%2',101), FechaDH) >= 0 And "
                               "DateDiff(dd, Convert(DateTime, '%3',101), FechaDH) <= 0")
                    .arg(QLatin1String(entity), QLatin1String(from), QLatin1String(to));
    if (!extra.isEmpty())
        f += QStringLiteral(" And ") + extra;
    return f;
}

Request stockRequest(const char *code, const QString &filter)
{
    Request r;
    r.code = QLatin1String(code);
    r.filter = filter;
    return r;
}

TEST(StockReport, DemoDatabaseToPdf)
{
    ReportRun run(ReportRun::demoDatabase());
    for (const char *code : {"C06R28", "C06R32"}) {
        SCOPED_TRACE(code);
        // On 30 April 2009 the demo's 3 and 4 were in process (their
        // snapshot of 2 May); the rest have no snapshot after that day.
        const Outcome o = run.run(stockRequest(code, stockFilter("1", "2009-01-01", "2009-04-30")));
        ASSERT_EQ(o.messages, QStringList{Exported});
        EXPECT_EQ(o.written, QStringLiteral("R%1.pdf").arg(QLatin1String(code)));
        const QString text = flat(o.text);
        for (const QString &phrase :
             {QStringLiteral("Informe de Seguimiento - Detalle de Stock a una Fecha"),
              QStringLiteral("Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones Desde = "
                             "20090101 - Hasta = 20090430 ]"),
              QStringLiteral("Obs Auditoria Ciclo Proceso Objetivo Tarea Observacion P.Acción Sector/Sucursal CR FR"),
              QStringLiteral("OS-3 "), QStringLiteral("OS-4 "), QStringLiteral("Total 2"),
              QStringLiteral("[R%1] - [ Emitido por : auditor el día ").arg(QLatin1String(code)),
              QStringLiteral("Pagina 1 de")})
            EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString() << "\n" << o.text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("OS-1 ")));
        EXPECT_FALSE(text.contains(QStringLiteral("9999")));
        EXPECT_TRUE(landscape(o.file));
    }
}

// Which observations a request lists on the fixture's snapshots, and the
// requests that end with the no-data message.
TEST(StockReport, Filters)
{
    ReportRun run(snapshots());
    const QStringList all = {"Creada el día del stock", "Creada al día siguiente", "Respondida antes del stock",
                             "Abierta entonces y cerrada después", "Sin foto posterior", "Relacionada con otra",
                             "Dos fotos el mismo día", "De otra entidad", "De otro plan"};
    struct Case
    {
        const char *code;
        QString filter;
        QStringList listed; // none: the no-data message
        int total;
    };
    const QList<Case> cases = {
        {"C06R28", stockFilter("1", "2010-01-01", "2010-06-30"),
         {"Creada el día del stock", "Abierta entonces y cerrada después", "Dos fotos el mismo día", "De otro plan"}, 5},
        {"C06R28", stockFilter("1", "2010-01-01", "2010-06-30", QStringLiteral("PlanId = '1'")),
         {"Creada el día del stock", "Abierta entonces y cerrada después", "Dos fotos el mismo día"}, 4},
        {"C06R28", stockFilter("1", "2010-01-01", "2010-06-30", QStringLiteral("PlanId = ''")),
         {"Creada el día del stock", "Abierta entonces y cerrada después", "Dos fotos el mismo día", "De otro plan"}, 5},
        // C06R32 takes a bare plan id; the quoted form fails its query.
        {"C06R32", stockFilter("1", "2010-01-01", "2010-06-30", QStringLiteral("2")), {"De otro plan"}, 1},
        {"C06R32", stockFilter("1", "2010-01-01", "2010-06-30", QStringLiteral("PlanId = '2'")), {}, 0},
        {"C06R28", stockFilter("2", "2010-01-01", "2010-06-30"), {"De otra entidad"}, 1},
        {"C06R28", stockFilter("1", "2010-01-01", "2010-08-01"), {}, 0},
        {"C06R28", QString(), {}, 0},
        {"C06R32", QStringLiteral("EntidadId = '1'"), {}, 0},
        {"C06R28", QStringLiteral("EntidadId In (1) And x And DateDiff(dd, Convert(DateTime, '2010-06-30',101), FechaDH) <= 0"), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.code), c.filter).toStdString());
        const Outcome o = run.run(stockRequest(c.code, c.filter));
        if (c.listed.isEmpty()) {
            EXPECT_EQ(o.messages, QStringList{NoData});
            EXPECT_TRUE(o.file.isEmpty());
            continue;
        }
        ASSERT_EQ(o.messages, QStringList{Exported});
        const QString text = flat(o.text);
        QStringList listed;
        for (const QString &t : all)
            if (text.contains(t))
                listed << t;
        EXPECT_EQ(listed, c.listed) << o.text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Total %1").arg(c.total))) << o.text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Dos fotos el mismo día")), c.listed.contains(QStringLiteral("Dos fotos el mismo día")) ? 2 : 0);
    }
}

// The new, the closed and the critical observations of a period, from the
// demo database and from the fixture: how many lines each observation gives,
// texts cut to 30 characters, the total, and the no-data outcome.
TEST(PeriodDetailReports, DemoAndFixture)
{
    struct Lines
    {
        const char *title;
        int lines;
    };
    struct Case
    {
        const char *code;
        QString demoFilter;
        QStringList demoShows, demoHides;
        QString fixtureFilter;
        QList<Lines> lines;
        int total;
    };
    const QList<Case> cases = {
        // The demo's observations all came into follow-up on 25 March 2009.
        {"C06R29", stockFilter("1", "2009-03-01", "2009-03-31"),
         {"Informe de Seguimiento - Detalle de Altas",
          "Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones Desde = 20090301 - Hasta = "
          "20090331 ]",
          "OS-1 ", "[RC06R29] - [ Emitido por : "},
         {},
         stockFilter("1", "2010-04-01", "2010-04-30"),
         {{"Alta el primer día", 1}, {"Alta el último día", 1}, {"Alta sin foto del día", 0}, {"Alta anterior", 0},
          {"Alta abierta y cerrada", 2}, {"Principal y luego relacionada", 1}, {"En stock al inicio", 0},
          {"Alta relacionada", 1}, {"Alta y relacionada a la vez", 1}, {"Alta de otra entidad", 0},
          {"Una observación con un texto m", 1}, {"más largo que treinta", 0}, {"largo de más", 0}},
         8},
        // The demo's 3 was in process on 2 May 2009 and answered on 10 May.
        {"C06R30", stockFilter("1", "2009-04-30", "2009-05-05"),
         {"Informe de Seguimiento - Detalle de Bajas",
          "Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones Desde = 20090430 - Hasta = "
          "20090505 ]",
          "OS-3 ", "Total 1", "[RC06R30] - [ Emitido por : "},
         {"OS-4 "},
         stockFilter("3", "2010-09-01", "2010-09-30"),
         {{"Abierta y luego respondida", 1}, {"Cerrada sin foto posterior", 0}, {"Relacionada en ambas fechas", 0},
          {"Regularizada después", 0}, {"Pasó a relacionada", 2}, {"Dos fotos al cerrar", 1},
          {"Sin foto tras el inicio", 0}, {"Cerrada de otra entidad", 0}},
         4},
        // Critical and open on 30 June 2009 in the demo: 1, 10 and 13. The
        // dates keep their dashes.
        {"C06R31", stockFilter("1", "2009-01-01", "2009-06-30"),
         {"Informe de Seguimiento (Detalle de Observaciones Críticas)",
          "Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones Desde = 2009-01-01 - Hasta = "
          "2009-06-30 ]",
          "OS-1 ", "OS-10 ", "OS-13 ", "Total 3", "[RC06R31] - [ Emitido por : "},
         {"OS-2 "},
         stockFilter("5", "2010-06-30", "2010-06-30"),
         {{"Abierta crítica", 1}, {"Registrada después", 0}, {"Levantada después", 1}, {"Levantada antes", 0},
          {"Sin acciones ni fecha", 0}, {"Corregida ese día", 0}, {"Corregida después", 1}, {"Ya regularizada", 0},
          {"Relacionada crítica", 0}, {"Riesgo alto fácil", 0}, {"Riesgo medio de dificultad media", 0},
          {"Sin dificultad", 0}, {"Acción que no regulariza", 0}},
         3},
    };
    // One runner at a time: each installs the unattended screens.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto run = std::make_unique<ReportRun>(ReportRun::demoDatabase());
        Outcome o = run->run(stockRequest(c.code, c.demoFilter));
        ASSERT_EQ(o.messages, QStringList{Exported});
        EXPECT_EQ(o.written, QStringLiteral("R%1.pdf").arg(QLatin1String(c.code)));
        QString text = flat(o.text);
        for (const QString &phrase : c.demoShows)
            EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString() << "\n" << o.text.toStdString();
        for (const QString &phrase : c.demoHides)
            EXPECT_FALSE(text.contains(phrase)) << phrase.toStdString();

        run.reset();
        run = std::make_unique<ReportRun>(snapshots());
        o = run->run(stockRequest(c.code, c.fixtureFilter));
        ASSERT_EQ(o.messages, QStringList{Exported});
        text = flat(o.text);
        for (const Lines &l : c.lines)
            EXPECT_EQ(text.count(QString::fromUtf8(l.title)), l.lines) << l.title << "\n" << o.text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Total %1").arg(c.total))) << o.text.toStdString();
        // Without a filter, or without its dates (a query the database rejects).
        for (const QString &filter : {QString(), QStringLiteral("EntidadId = '1'")})
            EXPECT_EQ(run->run(stockRequest(c.code, filter)).messages, QStringList{NoData}) << filter.toStdString();
    }
}

// The non-critical observations by origin and cycle: portrait, each origin
// on its group's first line, sub totals and the grand total.
TEST(OriginStatistics, DemoAndFixture)
{
    {
        // The demo has no non-critical observation open at any date: its 3
        // (risk 2, resolution 2) is answered and has no correction date.
        ReportRun run(ReportRun::demoDatabase());
        EXPECT_EQ(run.run(stockRequest("C06R64", stockFilter("1", "2009-01-01", "2009-04-30"))).messages,
                  QStringList{NoData});
    }
    ReportRun run(snapshots());
    const Outcome o = run.run(stockRequest("C06R64", stockFilter("1", "2010-01-01", "2010-06-30")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    EXPECT_EQ(o.written, QStringLiteral("RC06R64.pdf"));
    EXPECT_FALSE(landscape(o.file)) << "portrait";
    const QString text = flat(o.text);
    for (const QString &phrase :
         {QStringLiteral("Estadística de Seguimiento - Observaciones No Críticas por Origen y Ciclo"),
          QStringLiteral("Parámetros Utilizados [ Entidad = 1 | F. de Observaciones Desde = 2010-01-01 - Hasta = "
                         "2010-06-30 ]"),
          QStringLiteral("Origen Ciclo Total"), QStringLiteral("[RC06R64] - [ Emitido por : "),
          QStringLiteral("Hoja 1 de 1")})
        EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString() << "\n" << o.text.toStdString();
    // No origin first, then the centrals (811, 900, 812) and the branches
    // (810 and below); a cycle outside the entity's plan has no name.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Ciclo de Tecnología 1 Sub Total 1 Areas Centrales Ciclo de Tesorería 1 Ciclo de Créditos 2 Sub Total 3 "
        "Sucursales Ciclo de Tesorería 2 1 Sub Total 3 Total 7")))
        << o.text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Areas Centrales")), 1);
    // The from date changes only the parameter line.
    const Outcome other = run.run(stockRequest("C06R64", stockFilter("1", "2009-01-01", "2010-06-30")));
    EXPECT_TRUE(flat(other.text).contains(QStringLiteral("Sub Total 3 Total 7"))) << other.text.toStdString();
    EXPECT_EQ(run.run(stockRequest("C06R64", QString())).messages, QStringList{NoData});
}

} // namespace
