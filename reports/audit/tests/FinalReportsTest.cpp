// The final audit report and the working papers end to end: requests
// through "QvInformes.CObject" against the demo database and a fixture of
// unfinished and markup-laden audits, the written files read back.
#include "ReportRun.h"

#include "audit/ObjectivePlaceholders.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace QvInformes::audit;
using namespace QvInformes::audit::test;

namespace {

// The tests compare the whole message list with one of these two texts, so a run that adds a
// second message fails as well.
const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");

// NFKC turns ligatures and no-break spaces into plain characters, and simplified() folds each run
// of whitespace, line breaks and form feeds included, into one blank. A phrase wrapped over two
// lines is then still found by contains(). Expected phrases go through it too where they end in a
// blank: "A. " is looked up as "A.".
QString flat(const QString &text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

// A text with a form feed after each page splits into one part more than it has pages:
// "one\ftwo\f" gives "one", "two" and an empty part. Dropping the blank tail makes size() the page
// count; a blank page between others is kept and counted.
QStringList pagesOf(const QString &text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The path is joined from adjacent string literals at compile time, so the macro has to expand to
// a quoted string.
QString fixtureDb() { return QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/final.sqlite"); }

// One value of a query on the database the report reads, by the command line.
QString scalar(const QString &database, const QString &sql)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool gets its database through this variable, set on a copy of the test's own
    // environment; the other settings pass through unchanged and the test process itself is not
    // altered.
    env.insert(QStringLiteral("QUOVANT_DB"), database);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"), {QStringLiteral("sql"), sql});
    p.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line of output is taken for the column heading and the second for the value, so
    // "N\n4\n" gives "4". With fewer than two lines, as when the tool does not start, the result
    // is an empty string, which a caller can tell from "0" by the ok flag of toInt.
    return lines.size() >= 2 ? lines.at(1).trimmed() : QString();
}

// The words of a written RTF file as the word processor's text.
QString rtfWords(const QString &file)
{
    // A file that cannot be opened gives an empty text, so the caller's phrase checks fail instead
    // of the test crashing. Latin-1 maps each byte to the character of the same value, which
    // brings the markup to rtfText without loss.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return flat(rtfText(QString::fromLatin1(f.readAll())));
}

// One report code with what its output must show, in the PDF and in the RTF file alike.
struct CodeCase
{
    const char *code;
    // Base name without extension; the test appends .pdf or .rtf according to the format.
    const char *file;
    // Looked up one by one after flat(), so neither their order nor their place in the report is
    // checked.
    QStringList phrases;
};

const QList<CodeCase> &demoCases()
{
    // Built on the first call and kept for the rest of the program, which is why a reference can
    // be returned. C04R40 is expected to write RC04R39, footer mark included, so its row differs
    // from that of C04R39 in the code alone.
    static const QList<CodeCase> cases{
        {"C04R38", "RC04R38",
         {"INFORME DEFINITIVO", "septiembre, 2010", "Córdoba, miércoles, septiembre 08, 2010", "RESUMEN EJECUTIVO",
          "Encargado de Sucursal", "CONCLUSIÓN", "II. OBSERVACIONES, EFECTOS Y RECOMENDACIONES", "A. ", "1. ", "a) ", "b) ",
          "III. OBSERVACIONES PENDIENTES", "a) NO EXISTEN OBSERVACIONES PENDIENTES", "IV. TAREAS REALIZADAS Y ALCANCE",
          "marzo", "Sucursal Río Cuarto", "[RC04R38] - Estado [ "}},
        {"C04R39", "RC04R39", {"INFORME DEFINITIVO", "Ref.", "III. OBSERVACIONES PENDIENTES", "[RC04R39] - Estado [ "}},
        {"C04R40", "RC04R39", {"INFORME DEFINITIVO", "Ref.", "III. OBSERVACIONES PENDIENTES", "[RC04R39] - Estado [ "}},
        {"C04R51", "RC04R51",
         {"Auditoría Interna - Hoja Indice", "000 - General", "001 Análisis Preliminar", "002 Arqueo de caja",
          "000 - Informes y Respuestas del Auditado", "Informe Analítico", "Respuesta del Auditado",
          "Resumen para la Gerencia", "Informe Sintético", "[RC04R51] - Estado [ "}},
        {"C04R52", "RC04R52", {"Auditoría Interna - Hoja Llave", "Hoja Llave", "Alcance de la Tarea", "[RC04R52] - Estado [ "}},
        {"C04R53", "RC04R53", {"Auditoría Interna - Hoja Llave", "Hoja Llave", "Alcance de la Tarea", "[RC04R53] - Estado [ "}},
        {"C04R55", "RC04R55", {"Auditoría Interna - Detalle de Muestras", "[RC04R55] - Estado [ "}},
    };
    return cases;
}

TEST(FinalReports, DemoAuditPrintsEveryCodeInPdfAndRtf)
{
    // One ReportRun serves the seven codes in two formats, fourteen runs in a row, so a run must
    // not depend on what an earlier one left behind.
    ReportRun run(ReportRun::demoDatabase());
    for (const CodeCase &c : demoCases()) {
        // 2 asks for the PDF and 3 for the RTF file, as the extensions expected below show.
        for (int format : {2, 3}) {
            SCOPED_TRACE(std::string(c.code) + (format == 2 ? " pdf" : " rtf"));
            const Outcome o = run.run({QLatin1String(c.code), auditFilter(QStringLiteral("2009001")), format});
            EXPECT_EQ(o.messages, QStringList{Exported});
            EXPECT_EQ(o.written, QLatin1String(c.file) + (format == 2 ? QStringLiteral(".pdf") : QStringLiteral(".rtf")));
            // The PDF's words come with the outcome, while those of the RTF are read back from the
            // written file; both end up flattened, so one phrase list fits the two formats.
            const QString text = format == 2 ? flat(o.text) : rtfWords(o.file);
            for (const QString &phrase : c.phrases) {
                // The footer line is the PDF's; the word processor's page footer reads the same.
                EXPECT_TRUE(text.contains(flat(phrase))) << phrase.toStdString();
            }
            // The placeholders of the objective texts begin with "@p", as in "@pEntidad"; one left
            // in the output means that its value was not filled in.
            EXPECT_FALSE(text.contains(QLatin1String("@p")));
        }
    }
}

// Word boxes of one PDF line: the left edge of each word, in points.
QList<std::pair<QString, double>> wordsOfLine(const QString &pdf, const QString &firstWord)
{
    QProcess p;
    // With -bbox pdftotext writes a word element with its box for each word instead of plain text,
    // and "-" sends it to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    // Group 1 is the left edge, group 2 the top edge and group 4 the word itself.
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<std::pair<QString, double>> line;
    // A negative y means that the first word has not been met yet. The pattern admits no minus
    // sign, so a captured top edge cannot be mistaken for this mark.
    double y = -1;
    for (auto it = wordRe.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        // The first exact match in the whole document fixes the line, so "I." does not stop at
        // "II.". Words to the left of it on the same line are not collected.
        if (y < 0 && m.captured(4) == firstWord)
            y = m.captured(2).toDouble();
        // Words whose top edge lies less than one point from the anchor's count as the same line:
        // with the anchor at 100.0, a word at 100.6 belongs to it and one at 101.0 does not. The
        // first word outside that band ends the search, so a later page with a line at the same
        // height adds nothing.
        if (y >= 0 && std::abs(m.captured(2).toDouble() - y) < 1)
            line << std::make_pair(m.captured(4), m.captured(1).toDouble());
        else if (y >= 0 && !line.isEmpty())
            break;
    }
    // Empty when the first word does not occur or pdftotext gave no output; callers have to check
    // that before they index into it.
    return line;
}

TEST(FinalReports, ChapterHeadingsAdvanceToTheTabStop)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run({QStringLiteral("C04R38"), auditFilter(QStringLiteral("2009001"))});
    const auto line = wordsOfLine(o.file, QStringLiteral("I."));
    // Stops the test here, since at(0) and at(1) below need the words to exist.
    ASSERT_GE(line.size(), 3);
    EXPECT_EQ(line.at(1).first, QStringLiteral("RESUMEN"));
    // Far more than a blank: the heading starts at the next tab stop (half an inch).
    EXPECT_GE(line.at(1).second - line.at(0).second, 30.0);
}

TEST(FinalReports, KeySheetsOnePerIndexLineEachOnItsOwnPage)
{
    // The expected number of sheets is counted in the database rather than written down here, so
    // the test follows the data. The join takes the five key columns shared with the objectives,
    // which leaves out a task that has no objective.
    const auto tasksOf = [](const QString &database, const QString &audit) {
        bool ok = false;
        const int n = scalar(database, QStringLiteral("Select Count(*) As N From AuditoriasTareas A Inner Join AuditoriasObjetivos B "
                                                      "On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId "
                                                      "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId Where A.AuditoriaId = '%1'")
                                           .arg(audit))
                          .toInt(&ok);
        // -1 keeps a failed query apart from a true count of 0, which audit 7001 is expected to
        // give; the ASSERT_GE below then stops the test.
        return ok ? n : -1;
    };
    const struct
    {
        QString database;
        const char *audit;
    } cases[] = {
        {ReportRun::demoDatabase(), "2009001"},
        // No tasks at all: the five general sheets.
        {fixtureDb(), "7001"},
    };
    for (const auto &c : cases) {
        const int n = tasksOf(c.database, QLatin1String(c.audit));
        ASSERT_GE(n, 0) << c.audit;
        ReportRun run(c.database);
        for (const char *code : {"C04R52", "C04R53"}) {
            SCOPED_TRACE(std::string(code) + " " + c.audit);
            const Outcome o = run.run({QLatin1String(code), auditFilter(QLatin1String(c.audit))});
            const QStringList pages = pagesOf(o.text);
            // One page per task and five general ones: an audit without tasks has 5 pages, one
            // with three tasks has 8.
            ASSERT_EQ(pages.size(), n + 5);
            // The page text is matched as extracted, not flattened, so the pattern allows several
            // blanks between the title and the number.
            static const QRegularExpression sheet(QStringLiteral("Hoja Llave[ ]+(\\d+)"));
            for (int i = 0; i < pages.size(); ++i)
                EXPECT_EQ(sheet.match(pages.at(i)).captured(1), QString::number(i + 1)) << "page " << i + 1;
            // Together with the last page this fixes the order: the preliminary sheet opens the
            // set and the synthetic report closes it. The spelling without accent matters, as
            // flat() keeps accents and the index sheet's "Análisis" would not match.
            EXPECT_TRUE(flat(pages.first()).contains(QLatin1String("Analisis Preliminar")));
            EXPECT_TRUE(flat(pages.last()).contains(QStringLiteral("Informe Sintético")));
        }
    }
}

TEST(FinalReports, NoAuditOrNoFilterEndsInTheNoDataMessage)
{
    ReportRun run(ReportRun::demoDatabase());
    // Three ways to have nothing to print: no filter, an audit number that is not in the database,
    // and a filter without the date the report asks for. Each one has to end in the message and
    // without a file, not in an empty report.
    const struct
    {
        const char *code;
        QString filter;
    } cases[] = {
        {"C04R38", QString()}, {"C04R39", QString()}, {"C04R51", QString()}, {"C04R52", QString()},
        {"C04R53", QString()}, {"C04R55", QString()},
        {"C04R38", auditFilter(QStringLiteral("9999999"))}, {"C04R40", auditFilter(QStringLiteral("9999999"))},
        {"C04R51", auditFilter(QStringLiteral("9999999"))}, {"C04R52", auditFilter(QStringLiteral("9999999"))},
        {"C04R53", auditFilter(QStringLiteral("9999999"))}, {"C04R55", auditFilter(QStringLiteral("9999999"))},
        // The final report needs its report date.
        {"C04R39", QStringLiteral("AuditoriaId = '2009001'")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.filter.toStdString());
        const Outcome o = run.run({QLatin1String(c.code), c.filter});
        EXPECT_EQ(o.messages, QStringList{NoData});
        EXPECT_TRUE(o.file.isEmpty());
    }
}

TEST(FinalReports, UnfinishedAuditStillGetsItsFinalReport)
{
    // Its dates the stored empty date; no conclusion or auditee function yet.
    ReportRun run(fixtureDb());
    for (const char *code : {"C04R38", "C04R39"}) {
        SCOPED_TRACE(code);
        const Outcome o = run.run({QLatin1String(code), auditFilter(QStringLiteral("7003"))});
        EXPECT_EQ(o.messages, QStringList{Exported});
        const QString text = flat(o.text);
        // An auditee without a function must still be printed by name.
        EXPECT_TRUE(text.contains(QStringLiteral("Nora Sinfunción")));
        // The places of both days, the month and the year are filled with nothing, and flat()
        // folds the blanks left around them, which closes the sentence up to "Entre el y el de de
        // en".
        EXPECT_TRUE(text.contains(QStringLiteral("Entre el y el de de en Casa Central."))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("a) NO EXISTEN OBSERVACIONES PENDIENTES")));
        // The search text has to run on to "EFECTOS": "II. OBSERVACIONES" alone would also be
        // found inside "III. OBSERVACIONES PENDIENTES", a chapter this report does print.
        EXPECT_FALSE(text.contains(QLatin1String("II. OBSERVACIONES, EFECTOS")));
        EXPECT_FALSE(text.contains(QLatin1String("IV. TAREAS")));
        EXPECT_FALSE(text.contains(QLatin1String("@p")));
        // The year of the stored empty date 1900-01-01 must not come through as if it were a real
        // one.
        EXPECT_FALSE(text.contains(QLatin1String("1900")));
    }
    // Null dates are no values for the objective's placeholders: the
    // final report alone asks for them.
    for (const char *code : {"C04R38", "C04R39"}) {
        SCOPED_TRACE(code);
        // The same audit does get its five general key sheets from C04R52 and C04R53, so the
        // message here comes from the report code and not from an audit that cannot be found.
        const Outcome o = run.run({QLatin1String(code), auditFilter(QStringLiteral("7001"))});
        EXPECT_EQ(o.messages, QStringList{NoData});
        EXPECT_TRUE(o.file.isEmpty());
    }
}

TEST(FinalReports, MarkupCharactersInNamesAndTextsPrintAsWritten)
{
    ReportRun run(fixtureDb());
    const Outcome o = run.run({QStringLiteral("C04R39"), auditFilter(QStringLiteral("7002"))});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    // Backslash and braces are control characters in RTF. Inserted raw, "\temp" would be read as a
    // control word and the braces around "Norte" as a group, and neither would show on paper.
    EXPECT_TRUE(text.contains(QStringLiteral("Del 5 al 9 de abril de 2010 en Sucursal C:\\temp {Norte} Añelo, Banco")))
        << text.toStdString();
    // Split by markup, the placeholder is not found and stays.
    EXPECT_TRUE(text.contains(QLatin1String("@pAuditoriaAnio partido.")));
    // Two backslash words in a row and a pair of braces, each of which RTF would swallow if the
    // text were not escaped.
    EXPECT_TRUE(text.contains(QLatin1String("Ruta C:\\temp\\new {x} fin")));
}

TEST(FinalReports, KeySheetObservationsByDescriptionShowEveryExistingOne)
{
    ReportRun run(fixtureDb());
    const Outcome o = run.run({QStringLiteral("C04R53"), auditFilter(QStringLiteral("7002"))});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QStringList pages = pagesOf(o.text);
    // Every task of the plan tables has its sheet, the disabled one too.
    ASSERT_EQ(pages.size(), 3 + 5);
    // Index 0 is the preliminary sheet, so the sheet of task n stands at index n and the three
    // tasks fill 1 to 3.
    EXPECT_TRUE(flat(pages.at(3)).contains(QLatin1String("3 - Tarea deshabilitada")));
    const QString task1 = flat(pages.at(1)), task2 = flat(pages.at(2));
    EXPECT_TRUE(task1.contains(QLatin1String("Faltante de efectivo en la caja dos")));
    EXPECT_TRUE(task1.contains(QLatin1String("Comentario de la llave")));
    EXPECT_TRUE(task1.contains(QStringLiteral("Descripción con negrita guardada.")));
    // The filler for a task without observations must not stand beside real ones; task 2 below
    // shows the opposite case.
    EXPECT_FALSE(task1.contains(QLatin1String("Sin Observaciones")));
    // "rtf1" opens an RTF document. Finding it in the page would mean that a description stored
    // with markup was printed as source instead of as its words.
    EXPECT_FALSE(task1.contains(QLatin1String("rtf1")));
    EXPECT_TRUE(task2.contains(QLatin1String("Sin Observaciones")));
}

TEST(FinalReports, SamplesDetailListsEachTaskWithObservationsOnce)
{
    ReportRun run(fixtureDb());
    const Outcome o = run.run({QStringLiteral("C04R55"), auditFilter(QStringLiteral("7002"))});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    // The count has to be exactly one, so a missing heading fails just as one repeated for each
    // observation does.
    EXPECT_EQ(text.count(QLatin1String("1 - Arqueo de caja")), 1);
    // The index sheet of this audit numbers this task as 003, so it is enabled; here it has to be
    // left out all the same.
    EXPECT_FALSE(text.contains(QLatin1String("Arqueo de tesoro")));
    EXPECT_FALSE(text.contains(QLatin1String("Verificar la existencia")));
}

TEST(FinalReports, IndexSheetNumbersEnabledTasksAndKeepsItsPageGroupInPlace)
{
    ReportRun run(fixtureDb());
    const Outcome o = run.run({QStringLiteral("C04R51"), auditFilter(QStringLiteral("7002"))});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QString text = flat(o.text);
    // The preliminary analysis takes 001, the two enabled tasks 002 and 003, and the four closing
    // papers 004 to 007. The disabled task takes no number and leaves no gap, so the index has
    // seven lines where the key sheets of the same audit have eight pages.
    for (const char *line : {"001 Análisis Preliminar", "002 Arqueo de caja", "003 Arqueo de tesoro", "004 Informe Analítico",
                             "005 Respuesta del Auditado", "006 Resumen para la Gerencia", "007 Informe Sintético"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    EXPECT_FALSE(text.contains(QLatin1String("Tarea deshabilitada")));

    // The index leaves "Pagina" where its layout has it (8433 twips); the
    // key sheets right-align the group on the page width less 1000.
    const auto index = wordsOfLine(o.file, QStringLiteral("Pagina"));
    const Outcome keys = run.run({QStringLiteral("C04R52"), auditFilter(QStringLiteral("7002"))});
    const auto keyLine = wordsOfLine(keys.file, QStringLiteral("Pagina"));
    ASSERT_FALSE(index.isEmpty());
    ASSERT_FALSE(keyLine.isEmpty());
    // Gives the left edge in points. The -1 for a missing word lies far from both expected
    // positions, so it fails the comparison.
    const auto left = [](const QList<std::pair<QString, double>> &line) {
        for (const auto &w : line)
            if (w.first == QLatin1String("Pagina"))
                return w.second;
        return -1.0;
    };
    // Positions on paper count from the left margin of 360 twips.
    EXPECT_NEAR(left(index), (360 + 8433) / 20.0, 2.0);
    // Twenty twips make a point: the index expects 8793 / 20 = 439.65 and the key sheets 9494 / 20
    // = 474.7. The 35 points between them are far more than the tolerance of 2, so one layout
    // cannot pass for the other.
    EXPECT_NEAR(left(keyLine), (360 + 11906 - 1000 - 355 - 354 - 354 - 709) / 20.0, 2.0);
}

TEST(FinalReports, WithoutRiskListsTheObservationChapterAndSamplesAreLeftOut)
{
    // Audit 7002 again, but in a database of its own. With the usual fixture the same audit does
    // print its samples, so the differences below come from the data and not from the filter.
    ReportRun run(QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/final-no-risks.sqlite"));
    const Outcome final = run.run({QStringLiteral("C04R39"), auditFilter(QStringLiteral("7002"))});
    ASSERT_EQ(final.messages, QStringList{Exported});
    const QString text = flat(final.text);
    // Chapter II drops out, yet the chapters after it keep their numbers III and IV instead of
    // moving up.
    EXPECT_FALSE(text.contains(QLatin1String("II. OBSERVACIONES, EFECTOS")));
    EXPECT_TRUE(text.contains(QLatin1String("III. OBSERVACIONES PENDIENTES")));
    EXPECT_TRUE(text.contains(QLatin1String("IV. TAREAS REALIZADAS Y ALCANCE")));

    const Outcome samples = run.run({QStringLiteral("C04R55"), auditFilter(QStringLiteral("7002"))});
    EXPECT_EQ(samples.messages, QStringList{NoData});
    EXPECT_TRUE(samples.file.isEmpty());
}

TEST(ObjectivePlaceholders, PlaceholdersTakeTheAuditsValues)
{
    // The two dates lie in different months on purpose: the expected "5/9/abril/2010" takes the
    // first day from the first date, and the second day and the month from the second. Days print
    // without a leading zero.
    const auto values = objectivePlaceholders(qv::Variant(QStringLiteral("2010-03-05")), qv::Variant(QStringLiteral("2010-04-09")),
                                              qv::Variant(QStringLiteral("Casa {Central}")), qv::Variant(QStringLiteral("Banco")));
    // The second row shows that a placeholder is replaced wherever it occurs and that case counts,
    // since "@pentidad" stays. The last row shows that a name interrupted by markup is not put
    // together again.
    const struct
    {
        const char *objective;
        const char *filled;
    } cases[] = {
        {"@pAuditoriaDiaD/@pAuditoriaDiaH/@pAuditoriaMes/@pAuditoriaAnio", "5/9/abril/2010"},
        {"@pEntidad y @pEntidad; @pentidad", "Banco y Banco; @pentidad"},
        {"en @pAuditoriaSucursal", "en Casa {Central}"},
        // In an RTF document the inserted texts are escaped.
        {"{\\rtf1 en @pAuditoriaSucursal \\par }", "{\\rtf1 en Casa \\{Central\\} \\par }"},
        {"{\\rtf1 @pAuditoria{\\b Mes}}", "{\\rtf1 @pAuditoria{\\b Mes}}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fillPlaceholders(QString::fromUtf8(c.objective), values), QString::fromUtf8(c.filled)) << c.objective;

    // Null and the stored empty date 1900-01-01 alike leave empty places.
    const QString all = QStringLiteral("[@pAuditoriaDiaD@pAuditoriaDiaH@pAuditoriaMes@pAuditoriaAnio@pAuditoriaSucursal@pEntidad]");
    const auto missing = objectivePlaceholders(qv::Variant::null(), qv::Variant::null(), qv::Variant::null(), qv::Variant::null());
    EXPECT_EQ(fillPlaceholders(all, missing), QStringLiteral("[]"));
    // The empty date comes once as text and once as a date value, and both forms have to be
    // recognised. The entity still prints, so empty values do not hold back the one that is there.
    const auto empty = objectivePlaceholders(qv::Variant(QStringLiteral("1900-01-01")), qv::Variant(QDate(1900, 1, 1)),
                                             qv::Variant(QString()), qv::Variant(QStringLiteral("Banco")));
    EXPECT_EQ(fillPlaceholders(all, empty), QStringLiteral("[Banco]"));
}

} // namespace
