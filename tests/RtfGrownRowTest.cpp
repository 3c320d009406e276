// Rows an auditor grows past a sheet's foot: one row of each kind (a
// report's long text, an observation's cell, a cell of the consoles' list,
// a box's text, a title, a box's value or caption, a heading) grown a step
// at a time, each step a paragraph of 300 characters or one more typing of
// the sentence, from under one sheet of height to past two. Each size is
// written into the file (as a reload of the auditor's save reads it) and
// printed by LibreOffice; at the sizes that lost words when rows were kept
// together, or stranded a heading when a box's rows kept with the next,
// and at one size of each stretch of sizes, the file is also saved again by
// LibreOffice as .rtf and as .doc, and those printed too. Every print shows
// every word of ours and every word typed, in order in its column, none
// over the footer or crossed by its rule, each sheet its page's header and
// footer ("Pagina K de N" of the print), a row that breaks across sheets
// starts whole on one sheet (its number where its text starts), the sheet
// it leaves is at least half full where ours is (a heading grown goes whole
// while it fits), no sheet holds nothing to read or captions alone, and
// every caption prints on the sheet where what it heads starts.
// Each row is a test of its own, the longest series in two halves, so that
// a busy machine lengthens a test by a part of a series. Rows that sit in or
// beside a box print only those sizes in the test command; every size
// with QUOVANT_RTF_CHECK_ALL=1.
#include "RtfEditing.h"
#include "TestAudits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>

using qv::demo::Audit;
using namespace rtfedit;

namespace {

// One row grown: where the words are typed, how (each step a paragraph of
// its own, or the sentence typed again after a blank), the steps printed
// and those also saved again; and whether the row flows on from where it
// stands (a heading keeps with the line under it, and goes whole while it
// fits). With `quick` sizes, only those are printed, and saved again, but
// in the full check, which prints every size.
struct Growth
{
    Typing typing;
    bool paragraphs;
    int from, to;
    QList<int> saved;
    bool flows = true;
    QList<int> quick = {};
};

// A kind of row on its report and audit.
struct GrownCase
{
    const char *label;
    Audit audit;
    const char *code;
    Growth growth;
};

void PrintTo(const GrownCase &c, std::ostream *os)
{
    *os << qv::demo::auditName(c.audit) << " " << c.code << " " << c.label;
}

std::string caseName(const ::testing::TestParamInfo<GrownCase> &info)
{
    return std::string(qv::demo::auditName(info.param.audit)) + "_" + info.param.code + "_" + info.param.label;
}

// The faults of a print of a grown row. A row that flows leaves no sheet
// less than half full that ours fills.
QStringList grownFaults(OurDocument ours, const PrintedSheets &print, const Edit &edit, bool flows)
{
    QStringList faults = editFaults(ours.texts, ours.pages, print.sheets, {edit}, furnitureBoxes(ours));
    ours.typed = {edit.typed};
    if (flows)
        faults << halfEmptyFaults(ours, print);
    return faults << sheetFaults(ours, print) << rowStartFaults(ours, print) << strandedFaults(ours, print, {edit});
}

// The words typed at `steps` steps, each numbered: "[1] Según consta…".
QString grown(const Growth &g, int steps)
{
    QString out;
    for (int i = 1; i <= steps; ++i)
        out += (g.paragraphs ? QStringLiteral("\n") : i > 1 ? QStringLiteral(" ") : QString())
               + QStringLiteral("[%1] ").arg(i) + Typed;
    return out;
}

// A file of a case to print: words typed into a copy of the case's file,
// after the words `edit.after` (or into the empty cell under them), printed
// as typed and, with `saveAgain`, once LibreOffice saved it as .rtf and as
// .doc; `flows`, as for grownFaults.
struct Typed
{
    const Made *made;
    Edit edit;
    QString file;
    QString what;
    bool flows = true;
    bool saveAgain = false;
    bool intoCell = false;
};

// The files of `typed` made, saved again and printed, all in three starts
// of LibreOffice (two side by side for the prints); the faults of each
// print.
void printTyped(const QList<Typed> &typed, const QDir &work)
{
    struct Print
    {
        const Typed *typed;
        QString file, what;
    };
    QList<Print> prints;
    QStringList saving;
    for (const Typed &t : typed) {
        ASSERT_TRUE(QFile::copy(t.made->edited, t.file));
        if (t.intoCell)
            ASSERT_TRUE(typeIntoCellUnder(t.file, t.edit.after, t.edit.typed.trimmed()))
                << t.file.toStdString() << ": no empty cell under \"" << t.edit.after.toStdString() << "\"";
        else
            ASSERT_TRUE(typeInto(t.file, t.edit.after, t.edit.typed))
                << t.file.toStdString() << ": the file does not read \"" << t.edit.after.toStdString()
                << "\" in one paragraph";
        prints << Print{&t, t.file, QStringLiteral("the file as typed into")};
        if (t.saveAgain)
            saving << t.file;
    }
    QString said;
    const QList<std::pair<QString, QString>> saves = savedAgain(saving, work.filePath(QStringLiteral("saved")), &said);
    qsizetype i = 0;
    for (const Typed &t : typed) {
        if (!t.saveAgain)
            continue;
        for (const auto &[to, format] : {std::pair{saves[i].first, "rtf"}, std::pair{saves[i].second, "doc"}}) {
            ASSERT_FALSE(to.isEmpty()) << "LibreOffice did not save " << t.file.toStdString() << " as ." << format << ":\n"
                                       << said.toStdString();
            prints << Print{&t, to, QStringLiteral("saved again by LibreOffice as .") + QLatin1String(format)};
        }
        ++i;
    }
    QStringList files;
    for (const Print &p : std::as_const(prints))
        files << p.file;
    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString saidPrinting = printWithWordProcessor(files, printed);
    for (const Print &p : std::as_const(prints)) {
        const QString base = QFileInfo(p.file).completeBaseName();
        const QString pdf = QDir(printed).filePath(base + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice printed no " << pdf.toStdString() << ":\n"
                                        << saidPrinting.toStdString();
        keepPrint(pdf);
        expectNoFaults(p.typed->made->name, p.typed->what, p.what,
                       grownFaults(p.typed->made->ours, readPrint(pdf), p.typed->edit, p.typed->flows));
    }
}

// The row of `m` (its first edit) grown step by step, each size printed,
// the sizes of `g.saved` saved again as .rtf and .doc and printed too, all
// in three starts of LibreOffice; the faults of each print.
void growAndPrint(const Made &m, const Growth &g, const QDir &work)
{
    const bool every = g.quick.isEmpty() || qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL");
    QList<Typed> typed;
    for (int n = g.from; n <= g.to; ++n) {
        if (!every && !g.quick.contains(n))
            continue;
        Edit e = m.edits.first();
        e.typed = grown(g, n);
        typed << Typed{&m, e, work.filePath(QStringLiteral("%1-%2.rtf").arg(m.name).arg(n, 2, 10, QLatin1Char('0'))),
                       QStringLiteral("%1 %2 %3")
                           .arg(n)
                           .arg(QLatin1String(g.paragraphs ? "paragraphs" : "typings"))
                           .arg(m.what),
                       g.flows, g.saved.contains(n) || g.quick.contains(n)};
    }
    printTyped(typed, work);
}

class RowsGrownPastASheet : public ::testing::TestWithParam<GrownCase>
{
};

TEST_P(RowsGrownPastASheet, PrintEveryWord)
{
    const GrownCase &c = GetParam();
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    QTemporaryDir work, database;
    ASSERT_TRUE(work.isValid());
    Made m;
    m.format = QStringLiteral("rtf");
    m.name = QStringLiteral("%1-%2-%3").arg(QLatin1String(qv::demo::auditName(c.audit)), QLatin1String(c.code),
                                            QLatin1String(c.label));
    m.what = QStringLiteral("into %1").arg(QLatin1String(c.growth.typing.control));
    produceReport(m, c.audit, c.code, database, QDir(work.path()));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(chooseEdit(m, c.growth.typing)) << m.name.toStdString() << ": no paragraph to type into in "
                                                << c.growth.typing.control;
    growAndPrint(m, c.growth, QDir(work.path()));
}

INSTANTIATE_TEST_SUITE_P(
    RtfEdit, RowsGrownPastASheet,
    ::testing::Values(
        // The rating's observations, a paragraph across the page.
        GrownCase{"Observations10to25", Audit::Demo, "C05R08",
                  {{"FObservacionesTXT", "Debilidades en tesorería y créditos."}, true, 10, 25, {16, 20, 24}}},
        GrownCase{"Observations26to40", Audit::Demo, "C05R08",
                  {{"FObservacionesTXT", "Debilidades en tesorería y créditos."}, true, 26, 40, {37}}},
        // The letter's objective, which runs over its first page.
        GrownCase{"Objective4to19", Audit::GeneratedLongTexts, "C04R38", {{"FObjetivoAuditoriaRTF"}, true, 4, 19, {5, 7}}},
        GrownCase{"Objective20to34", Audit::GeneratedLongTexts, "C04R38", {{"FObjetivoAuditoriaRTF"}, true, 20, 34, {28}}},
        // An observation's text, in its cell beside the observation's number.
        GrownCase{"Observation", Audit::Demo, "C04R11",
                  {{"FObservacionDescripcion", "El faltante no fue registrado en la cuenta"}, false, 3, 14, {6, 11}}},
        // An answer's text in the first row of the follow-up table.
        GrownCase{"Answer", Audit::Demo, "C04R14", {{"FComentarioAuditado", nullptr, 3, 2}, false, 3, 14, {4, 5, 7, 11}}},
        // The delivery box's text: it flows on from the box's heading.
        GrownCase{"DeliveryBoxText", Audit::Demo, "C04R11", {{"FAuditores"}, false, 10, 28, {14, 27}}},
        // Rows in or beside a box, a title and a heading: the box's heading
        // (its top edge, captions) keeps with the first line of the row
        // under it, its text flows, its empty foot goes with its last line;
        // a heading typed into keeps with the line under it and goes whole
        // while it fits. In the test command each prints the sizes at which
        // a heading was stranded or a sheet printed empty when a box's rows
        // all kept with the next, and one size of each stretch of sizes that
        // print as many sheets; every size in the full check.
        // The observation's title, in the row of the audit's heading box.
        GrownCase{"Title", Audit::Demo, "C06R01",
                  {{"FObservacion", "Diferencia en arqueo de caja"}, true, 6, 30, {}, true, {8, 9, 18, 25}}},
        // The box's "Responsable", beside the title.
        GrownCase{"Responsible", Audit::Demo, "C06R01",
                  {{"FResponsable", "Gerencia de Operaciones"}, true, 4, 30, {}, true, {6, 12, 18, 22, 30}}},
        // The delivery box's auditors, under the box's captions.
        GrownCase{"DeliveryBoxAuditors", Audit::Demo, "C04R11",
                  {{"FAuditores", "Tomás Ibáñez"}, true, 8, 32, {}, true, {13, 20, 30}}},
        // At 16 paragraphs the next task's heading comes to a sheet's foot,
        // its observations' framed column headings under it.
        GrownCase{"DeliveryBoxAuditors", Audit::Demo, "C09R02",
                  {{"FAuditores", "Tomás Ibáñez"}, true, 10, 32, {}, true, {12, 15, 16, 30}}},
        // The head box's auditors, under the report's title.
        GrownCase{"HeadBoxAuditors", Audit::Demo, "C04R13",
                  {{"FAuditores", "Tomás Ibáñez"}, true, 8, 34, {}, true, {9, 19, 34}}},
        // The closing box's "Desde el", under its captions: a caption an
        // auditor fills in.
        GrownCase{"ClosingBoxFrom", Audit::Demo, "C08R05", {{"Label12", "Desde el"}, true, 4, 18, {}, true, {4, 8, 13, 18}}},
        // A heading over a text, typed into.
        GrownCase{"GeneralCommentsHeading", Audit::Demo, "C05R08",
                  {{"lblCalificacionTXT", "Comentarios Generales"}, true, 18, 56, {}, false, {26, 32, 54}}}),
    caseName);

// A cell of the consoles' list grown past the sheet: the observation's
// title on the list's full first page.
TEST_F(ConsoleListEdit, ACellGrownPastASheetPrintsEveryWord)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    Made m;
    m.what = QStringLiteral("into FObservacion");
    const QDir work(m_dir.path());
    exportWithTitle(m, work);
    if (HasFatalFailure())
        return;
    growAndPrint(m, Growth{{"FObservacion", nullptr, 4, 3}, false, 1, 8, {3, 5, 8}}, work);
}

// What the page keeps together, the file keeps together once words typed
// carry it to a sheet's foot: a heading (a group's, an observation's title,
// a caption with a value beside it) with what it heads, a form of fixed
// height with its captions and the empty cells under them. Each case a
// report of the demo audit typed into, printed as typed and once
// LibreOffice saved it as .rtf and as .doc.
struct KeptCase
{
    const char *code;
    Typing typing;
    int paragraphs;        // typed after the words, each its own paragraph
    int lines = 0;         // and as many paragraphs of a line ("Revisado.")
    bool flows = true;     // as for grownFaults: not where a heading is typed into
    bool intoCell = false; // a date typed into the empty cell under the words
};

// The cases made (one run of each report) and printed, all in three starts
// of LibreOffice.
void printKept(const QList<KeptCase> &cases)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QDir dir(work.path());
    std::map<std::string, Made> made;
    std::list<QTemporaryDir> databases;
    QList<Typed> typed;
    for (const KeptCase &c : cases) {
        Made &m = made[c.code];
        if (m.name.isEmpty()) {
            m.format = QStringLiteral("rtf");
            m.name = QStringLiteral("Demo-%1").arg(QLatin1String(c.code));
            produceReport(m, Audit::Demo, c.code, databases.emplace_back(), dir);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        Made one = m;
        one.edits.clear();
        ASSERT_TRUE(chooseEdit(one, c.typing)) << c.code << ": no paragraph to type into in " << c.typing.control;
        Edit e = one.edits.first();
        const Growth g{c.typing, true, c.paragraphs, c.paragraphs, {}};
        e.typed = c.intoCell ? QStringLiteral("\n02/03/2009") : grown(g, c.paragraphs);
        for (int k = 0; k < c.lines; ++k)
            e.typed += QStringLiteral("\nRevisado.");
        const QString label = c.intoCell ? QStringLiteral("date") : QStringLiteral("%1-%2").arg(c.paragraphs).arg(c.lines);
        typed << Typed{&m, e, dir.filePath(QStringLiteral("%1-%2-%3.rtf").arg(m.name, QLatin1String(c.typing.control), label)),
                       c.intoCell ? QStringLiteral("a date under %1").arg(e.after)
                                  : QStringLiteral("%1 paragraphs and %2 lines after %3").arg(c.paragraphs).arg(c.lines).arg(e.after),
                       c.flows, true, c.intoCell};
    }
    printTyped(typed, dir);
}

// Headings that come from the data, and a caption with a value beside it:
// the conclusion of the final report grown until an observation's title,
// then the chain of headings over it, stands at sheet 1's foot; the index
// sheet's group heading typed into until the closing group stands there;
// the synthetic report's objective grown until "Alcance de la Revisión"
// does.
TEST(RtfEdit, HeadingsGoOnWithWhatTheyHead)
{
    const Typing conclusion{"FComentarioAuditoriaRTF", "con excepción de los aspectos señalados."};
    printKept({{"C04R38", conclusion, 2},
               {"C04R38", conclusion, 4},
               {"C04R51", {"FCiclo", "1 - Ciclo de Tesorería"}, 8, 0, false},
               {"C04R31", {"FObjetivoAuditoriaRTF", "normas del Banco Central."}, 19}});
}

// Forms of fixed height, a closing box and a work order's closing block:
// their captions stay with the empty cells under them and no sheet holds
// their empty rules alone, as "Observaciones" over the events' closing box
// grows until the box's captions, then its lines, stand at a sheet's foot,
// and as the work order's auditors grow; and a date typed into the cell
// under «Desde el» prints under it, over nothing.
TEST(RtfEdit, FormsKeepTheirCaptionsWithTheirCells)
{
    const Typing observations{"Label14", "Observaciones"};
    printKept({{"C08R05", observations, 3, 7, false},
               {"C08R05", observations, 5, 0, false},
               {"C04R01", {"FAuditores", "Tomás Ibáñez"}, 7},
               {"C08R05", {"Label12", "Desde el"}, 0, 0, false, true},
               {"C04R01", {"Label12", "Desde el"}, 0, 0, false, true}});
}

} // namespace
