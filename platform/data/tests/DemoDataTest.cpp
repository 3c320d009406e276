// The demo database holds every kind of follow-up row the screens and
// reports show, and the audit with long names that the layouts are checked
// on: each kind counted by an independent query.
#include "DataTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace qv::data::test {
namespace {

// Checks that the demo data covers what the screens and reports need, and that reports print from
// it. A table pairs count queries with floors, and one test runs each pair through the fixture's
// scalar; a second test expects zero from queries that look for rows without their parent. The
// last two tests leave the fixture aside: they start the built quovant program with a prepared
// environment, let it write a PDF into a temporary folder, and inspect that file with pdfimages or
// pdftotext, which must be on the PATH.
struct Kind
{
    const char *name;
    const char *count; // Select Count(*) ...
    // A floor, not an exact count: rows added to the demo keep the test passing, while dropping
    // below the floor fails it.
    int atLeast;
};

// The imported and by-hand entries test the same six-column key with Exists and Not Exists, so a
// follow-up row counts in exactly one of them; a null in the key matches nothing and lands in
// by-hand. Answers are counted from the year 2000 on, which leaves the one dated 1900-01-01 to its
// own entry.
const Kind kKinds[] = {
    {"pending", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 1", 1},
    {"in progress", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 2", 1},
    {"extended", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 3", 1},
    {"answered", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 4", 1},
    {"under review", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 5", 1},
    {"regularised", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 6", 1},
    {"risk assumed", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 7", 1},
    {"cancelled", "Select Count(*) From ObservacionesSeguimiento Where EstadoId = 8", 1},
    {"imported from an audit",
     "Select Count(*) From ObservacionesSeguimiento S Where Exists ( Select * From AuditoriasObservaciones O Where O.AuditoriaId = S.AuditoriaId "
     "And O.CicloId = S.CicloId And O.ProcesoId = S.ProcesoId And O.ObjetivoId = S.ObjetivoId And O.TareaId = S.TareaId And O.ObservacionId = S.ObservacionId )", 4},
    {"entered by hand",
     "Select Count(*) From ObservacionesSeguimiento S Where Not Exists ( Select * From AuditoriasObservaciones O Where O.AuditoriaId = S.AuditoriaId "
     "And O.CicloId = S.CicloId And O.ProcesoId = S.ProcesoId And O.ObjetivoId = S.ObjetivoId And O.TareaId = S.TareaId And O.ObservacionId = S.ObservacionId )", 4},
    {"recommendations", "Select Count(*) From ObservacionesSeguimientoRecomendaciones", 5},
    {"recommendations with rich text", "Select Count(*) From ObservacionesSeguimientoRecomendaciones Where RecomendacionRTF Like '{\\rtf1%'", 1},
    {"risks", "Select Count(*) From ObservacionesSeguimientoRiesgos", 5},
    {"requests", "Select Count(*) From ObservacionesSeguimientoPedidos", 5},
    {"answers", "Select Count(*) From ObservacionesSeguimientoPedidos Where Year(FechaRespuesta) >= 2000", 3},
    {"answer dated 1900-01-01", "Select Count(*) From ObservacionesSeguimientoPedidos Where FechaRespuesta = '1900-01-01'", 1},
    {"extensions", "Select Count(*) From ObservacionesSeguimientoAcciones Where Accion Like 'Solicitud de Prorroga [%'", 1},
    {"related observations", "Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId <> 0", 3},
    {"main observations with related ones", "Select Count(Distinct ObservacionRelacionId) From ObservacionesSeguimiento Where ObservacionRelacionId <> 0", 2},
    {"attribute rows", "Select Count(*) From ObservacionesSeguimientoAtributos", 3},
    {"observations with two or more snapshots",
     "Select Count(*) From ( Select ObservacionSeguimientoId From ObservacionesSeguimientoHistorico Group By ObservacionSeguimientoId Having Count(*) >= 2 ) A", 3},
    {"action-log entries", "Select Count(*) From ObservacionesSeguimientoAcciones", 10},
    {"employees followed up", "Select Count(Distinct AuditadoId) From ObservacionesSeguimiento", 5},
    {"management units followed up", "Select Count(Distinct GerenciaId) From ObservacionesSeguimiento", 4},
    {"long audit's auditees", "Select Count(*) From AuditoriasAuditados Where AuditoriaId = '2009007'", 10},
    {"long audit's auditors", "Select Count(*) From AuditoriasAuditores Where AuditoriaId = '2009007'", 10},
    {"long audit's rich texts",
     "Select Count(*) From AuditoriasHeader Where AuditoriaId = '2009007' And ObjetivoAuditoria Like '{\\rtf1%' And ComentarioAuditoria Like '{\\rtf1%' And Len(Auditoria) > 120", 1},
    {"long audit's wrapped titles", "Select Count(*) From AuditoriasObservaciones Where AuditoriaId = '2009007' And Len(Observacion) > 120 And Descripcion Like '{\\rtf1%'", 4},
    {"long audit's follow-up", "Select Count(*) From ObservacionesSeguimiento Where AuditoriaId = '2009007'", 4},
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DemoData : public DemoDatabase {};

TEST_F(DemoData, HoldsEveryKindOfFollowUpRow)
{
    for (const Kind &k : kKinds) {
        const Variant n = scalar(QString::fromUtf8(k.count));
        // A kind that falls short does not stop the loop, so one run names them all.
        EXPECT_GE(n.toInt(), k.atLeast) << k.name;
    }
}

// Every snapshot and every detail row belongs to an observation, and every
// observation under follow-up names an existing state, risk and unit.
TEST_F(DemoData, RowsHangOnWhatTheyName)
{
    // Each query counts rows whose reference finds no match; a null state, unit or employee
    // matches nothing and so counts too. The fourth also requires the main observation to be
    // unrelated itself, which keeps relations one level deep: if 12 points to 11 and 11 points to
    // 10, row 12 is counted and the test fails.
    const char *const orphans[] = {
        "Select Count(*) From ObservacionesSeguimientoHistorico H Where Not Exists ( Select * From ObservacionesSeguimiento S Where S.ObservacionSeguimientoId = H.ObservacionSeguimientoId )",
        "Select Count(*) From ObservacionesSeguimientoPedidos H Where Not Exists ( Select * From ObservacionesSeguimiento S Where S.ObservacionSeguimientoId = H.ObservacionSeguimientoId )",
        "Select Count(*) From ObservacionesSeguimientoAcciones H Where Not Exists ( Select * From ObservacionesSeguimiento S Where S.ObservacionSeguimientoId = H.ObservacionSeguimientoId )",
        "Select Count(*) From ObservacionesSeguimiento S Where ObservacionRelacionId <> 0 And Not Exists ( Select * From ObservacionesSeguimiento M Where M.ObservacionSeguimientoId = S.ObservacionRelacionId And M.ObservacionRelacionId = 0 )",
        "Select Count(*) From ObservacionesSeguimiento S Where Not Exists ( Select * From TipoEstadosSeguimiento E Where E.EstadoId = S.EstadoId )",
        "Select Count(*) From ObservacionesSeguimiento S Where Not Exists ( Select * From Gerencias G Where G.GerenciaId = S.GerenciaId )",
        "Select Count(*) From ObservacionesSeguimiento S Where Not Exists ( Select * From Empleados E Where E.EmpleadoId = S.AuditadoId )",
    };
    for (const char *q : orphans)
        EXPECT_EQ(scalar(QString::fromUtf8(q)).toInt(), 0) << q;
}

} // namespace
} // namespace qv::data::test

namespace qv::data::test {
namespace {

// The entity's logo is "Logo.jpg", relative: the report program started
// from any folder finds the demo's own drawing beside the modules.
TEST(DemoReports, FindTheLogoFromAnyFolder)
{
    const QString bin = QStringLiteral(QUOVANT_BINARY_DIR "/bin");
    QFile logo(bin + QStringLiteral("/Logo.jpg"));
    ASSERT_TRUE(logo.open(QIODevice::ReadOnly)) << logo.fileName().toStdString();
    // JPEG data begins with these three bytes, so a file that merely bears the extension is
    // reported here.
    EXPECT_TRUE(logo.read(3) == QByteArray("\xFF\xD8\xFF", 3)) << "not a JPEG";

    QTemporaryDir elsewhere;
    QProcess quovant;
    // The working folder is new and holds no Logo.jpg, so a lookup relative to it finds nothing.
    // The same folder receives the PDF.
    quovant.setWorkingDirectory(elsewhere.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without this, a value inherited from the shell could point the report at some other
    // database. The environment has to be complete before start, which hands it to the new
    // process.
    env.remove(QStringLiteral("QUOVANT_DB"));
    quovant.setProcessEnvironment(env);
    // The filter narrows the report to one audit issued on one day. DateDiff with dd, as T-SQL
    // defines it, counts the midnights crossed, so a FechaInforme at any time on 2010-09-08 gives
    // 0 and passes, while 2010-09-09 00:00 gives 1.
    quovant.start(bin + QStringLiteral("/quovant"),
                  {QStringLiteral("report"), QStringLiteral("C04R11"), QStringLiteral("--filter"),
                   QStringLiteral("AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"),
                   QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--out"), elsewhere.path()});
    ASSERT_TRUE(quovant.waitForFinished(60000));
    ASSERT_EQ(quovant.exitCode(), 0) << quovant.readAllStandardError().toStdString();
    QProcess images;
    // With -list, pdfimages extracts nothing and prints a table with one row per embedded image.
    // If the tool is not installed, the wait below returns false and the test fails.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), elsewhere.filePath(QStringLiteral("RC04R11.pdf"))});
    ASSERT_TRUE(images.waitForFinished(30000));
    // Type, width and height are adjacent columns padded with spaces, hence the \s+. Only an image
    // 360 pixels wide and 120 high satisfies it; a picture of another size in the report does not.
    EXPECT_TRUE(QString::fromUtf8(images.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("image\\s+360\\s+120"))));
}

// A report printed with the clock fixed carries that day and time, from
// GetDate() in its queries to the "today" of its footer.
TEST(DemoReports, CarryTheFixedClock)
{
    QTemporaryDir out;
    QProcess quovant;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Set only in the child's environment, so this process and the tests after it keep the real
    // clock.
    env.insert(QStringLiteral("QUOVANT_NOW"), QStringLiteral("2011-12-28T10:00:00"));
    env.remove(QStringLiteral("QUOVANT_DB"));
    quovant.setProcessEnvironment(env);
    quovant.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"),
                  {QStringLiteral("report"), QStringLiteral("C06R01"), QStringLiteral("--filter"), QStringLiteral("AuditoriaId = '2009001'"),
                   QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--out"), out.path()});
    ASSERT_TRUE(quovant.waitForFinished(60000));
    ASSERT_EQ(quovant.exitCode(), 0) << quovant.readAllStandardError().toStdString();
    QProcess text;
    // The dash sends the extracted text to standard output, where the test reads it without a
    // second file.
    text.start(QStringLiteral("pdftotext"), {out.filePath(QStringLiteral("RC06R01.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // The fixed 2011-12-28T10:00:00 has to come out day first and to the second, as 28/12/2011 and
    // 10:00:00; a footer that took the real clock would not match.
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("el día 28/12/2011 a las 10:00:00")));
}

} // namespace
} // namespace qv::data::test
