// The word-processor files as an auditor finishes them: a sentence typed
// into a paragraph of a report (its objective, its conclusion, an
// observation's detail, its comments, a cell above a box or a rated row)
// and into a cell of the consoles' list exported to Word, then printed by
// LibreOffice, and printed again once LibreOffice saved the file again.
// Every word typed and every word of the report is printed, in order in
// its column, none outside its page, and the edited paragraph wraps as a
// document does (each line but its last nearly full); every sheet carries
// its page's header, logo and footer, numbered as a sheet of the print,
// and more than those; nothing is drawn over a word or hides it; texts
// stay in their boxes and marks on their rows; nothing comes within 5 mm
// of the paper's edge. A .doc the word processor made is typed into as
// LibreOffice opens it. The files as written hold each such paragraph
// whole, with no line break inside. Files with nothing typed are only
// opened and saved again, and print the PDF's sheets. A table inserted into
// an observation's cell and grown past a sheet prints both its columns.
#include "RtfEditing.h"
#include "TestAudits.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using qv::demo::Audit;
using namespace rtfedit;

namespace {

// A case: the report on its audit, its word-processor file (rtf or doc)
// and the sentences typed into it (none: the file opened and saved again
// as it is), and with `unedited` the file with nothing typed as well;
// `label` names the case among the others; `check` checks each print
// further.
struct EditCase
{
    const char *label;
    Audit audit;
    const char *code;
    const char *format;
    QList<Typing> typing;
    bool unedited = false;
    PrintCheck check = nullptr;
};

void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << qv::demo::auditName(c.audit) << " " << c.code << " " << c.label << " ." << c.format;
}

std::string caseName(const ::testing::TestParamInfo<EditCase> &info)
{
    return std::string(qv::demo::auditName(info.param.audit)) + "_" + info.param.code + "_" + info.param.label + "_"
           + info.param.format;
}

// The case made on its audit with the clock fixed, typed into, saved again
// and printed; its files named after the case (prints kept by
// QUOVANT_RTF_PICTURES do not meet).
void runCase(const EditCase &c)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    ASSERT_EQ(Typed.size(), 300);
    QTemporaryDir work, database;
    ASSERT_TRUE(work.isValid());
    Made m;
    QStringList controls;
    for (const Typing &t : c.typing)
        controls << QLatin1String(t.control);
    m.format = QLatin1String(c.format);
    m.check = c.check;
    m.what = QStringLiteral("%1, %2, %3")
                 .arg(QLatin1String(qv::demo::auditName(c.audit)),
                      controls.isEmpty() ? QStringLiteral("nothing typed") : controls.join(QLatin1Char('+')), m.format);
    m.name = QStringLiteral("%1-%2-%3-%4")
                 .arg(QLatin1String(qv::demo::auditName(c.audit)), QLatin1String(c.code), QLatin1String(c.label), m.format);
    produceReport(m, c.audit, c.code, database, QDir(work.path()));
    if (::testing::Test::HasFatalFailure())
        return;
    for (const Typing &t : c.typing)
        ASSERT_TRUE(chooseEdit(m, t)) << m.name.toStdString() << ": no paragraph to type into in " << t.control;
    if (m.format == QLatin1String("rtf"))
        for (const Edit &e : std::as_const(m.edits))
            m.faults << fileFaults(m.edited, e.paragraph);
    QList<Made> made{m};
    if (c.unedited) {
        Made u = m;
        u.name += QStringLiteral("-unedited");
        u.what = QStringLiteral("%1, nothing typed, %2").arg(QLatin1String(qv::demo::auditName(c.audit)), m.format);
        u.edits.clear();
        u.faults.clear();
        u.edited = work.filePath(u.name + QLatin1Char('.') + u.format);
        ASSERT_TRUE(QFile::copy(m.edited, u.edited));
        made.prepend(u);
    }
    printEdited(made, QDir(work.path()));
}

// Each case is a test of its own: one report's LibreOffice steps at a
// time, so a busy machine slows a test by one file's work, not a table's.
class RtfEditCase : public ::testing::TestWithParam<EditCase>
{
};

// Sentences typed into paragraphs with room left on their page.
class WordsTypedIntoAParagraph : public RtfEditCase
{
};
TEST_P(WordsTypedIntoAParagraph, PrintInItAndNothingIsLost) { runCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(RtfEdit, WordsTypedIntoAParagraph,
                         ::testing::Values(EditCase{"Objective", Audit::Demo, "C04R38", "rtf", {{"FObjetivoAuditoriaRTF"}}},
                                           EditCase{"Conclusion", Audit::Demo, "C04R38", "rtf", {{"FComentarioAuditoriaRTF"}}},
                                           EditCase{"Detail", Audit::Demo, "C06R01", "rtf", {{"FDescripcionRTF"}}},
                                           EditCase{"Comments", Audit::Demo, "C04R15", "rtf", {{"FCosideracionAuditoria"}}},
                                           EditCase{"Objective", Audit::Demo, "C04R38", "doc", {{"FObjetivoAuditoriaRTF"}}}),
                         caseName);

// Sentences that fill their page: the rows carried onto a new sheet print
// under the page's header and logo, above its footer, numbered as sheets
// of the print; a text that runs over the page flows on from where it
// stands, the sheet it leaves at least half full where the PDF's is.
class EditsThatFillAPage : public RtfEditCase
{
};
TEST_P(EditsThatFillAPage, CarryItsHeaderAndFooter) { runCase(GetParam()); }
const QList<Typing> objectiveConclusionObservation = {
    {"FObjetivoAuditoriaRTF", "el sistema de control interno"},
    {"FComentarioAuditoriaRTF", "El ambiente de control de la sucursal es"},
    {"FDescripcionRTF", "Existen 14 partidas sin conciliar por un total de $ 38.400."},
};
INSTANTIATE_TEST_SUITE_P(
    RtfEdit, EditsThatFillAPage,
    ::testing::Values(EditCase{"ObjectiveConclusionObservation", Audit::Demo, "C04R38", "rtf", objectiveConclusionObservation},
                      EditCase{"ObjectiveConclusionObservation", Audit::Demo, "C04R38", "doc", objectiveConclusionObservation},
                      // A detail that fills page 1 of a long-texts audit.
                      EditCase{"Detail", Audit::GeneratedLongTexts, "C06R01", "rtf", {{"FDescripcionRTF"}}},
                      // The letter's objective, which runs from under its
                      // "S / D" over its first page: the sheet keeps it.
                      EditCase{"ObjectiveLetter", Audit::GeneratedLongTexts, "C04R38", "rtf", {{"FObjetivoAuditoriaRTF"}},
                               false, halfEmptyFaults}),
    caseName);

// Sentences typed above a box or a rated row: the box, its dividers and
// the marks go with their texts. Files with nothing typed keep them too
// once LibreOffice saved them again.
class BoxesAndMarks : public RtfEditCase
{
};
TEST_P(BoxesAndMarks, GoWithTheirTexts) { runCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(
    RtfEdit, BoxesAndMarks,
    ::testing::Values(
        // The page of a delivery box, which the sentence carries onto the
        // next sheet whole.
        EditCase{"DeliveryPage", Audit::Demo, "C09R02", "rtf",
                 {{"FObservacionDescripcion", "Existen 14 partidas sin conciliar por un total de $ 38.400."}}, false,
                 leftBehindFaults},
        // Cells above the delivery box, and the process and the audited
        // above them: the rows grow until the box meets the sheet's foot,
        // and it goes on to the next sheet whole.
        EditCase{"AboveDeliveryBox", Audit::Demo, "C04R11", "rtf",
                 {{"FRecomendacion", "Realizar arqueos sorpresivos semanales"},
                  {"FObservacionDescripcion", "El faltante no fue registrado en la cuenta"},
                  {"FAuditado", "Silvia Muñoz"},
                  {"FProceso", "Caja y Tesoro"}},
                 false, leftBehindFaults},
        // The last event's comments, above the closing block.
        EditCase{"AboveClosingBlock", Audit::Demo, "C08R05", "rtf",
                 {{"FComentarios", "Entregado a la Gerencia General y al Comité de Auditoría."}}},
        // The observations above the rating table and its marks.
        EditCase{"AboveRatingTable", Audit::Demo, "C05R08", "rtf", {{"FObservacionesTXT", "Debilidades en tesorería y créditos."}}},
        // A "Ref./Fecha" box; ticks and bullets.
        EditCase{"Unedited", Audit::Demo, "C04R14", "rtf", {}},
        EditCase{"Unedited", Audit::Demo, "C04R36", "rtf", {}}),
    caseName);

// Reports whose page header is not the same on every page: the key
// sheets' header names the audit by its number on its tasks' sheets and not
// on the general ones (C04R52, C04R53); the rating table's column headings
// stand in the page header after its first page (C05R08 of an audit whose
// rating runs over three pages). Opened by LibreOffice and saved again,
// with nothing typed and with a sentence typed where the page has room,
// each file prints the PDF's sheets, each with its page's header texts and
// column headings and its words.
class HeadersThatDiffer : public RtfEditCase
{
};
TEST_P(HeadersThatDiffer, KeepTheirPagesOnceSavedAgain) { runCase(GetParam()); }
// An observation's title on a key sheet, after its second word.
const QList<Typing> observationTitle = {{"FObservacion", nullptr, 3, 2}};
// The last task's name, on its last line (its first words, beside the
// row's mark, stay as they are).
const QList<Typing> lastTask = {{"FTarea", "Tarea 2.2.2.2 — Arqueo Sorpresivo de Caja y Tesoro en la Agencia O'Brien: Conteo "
                                           "del Efectivo \"por Denominación\", Cotejo con el Registro Diario, Firma del Acta y"}};
INSTANTIATE_TEST_SUITE_P(
    RtfEdit, HeadersThatDiffer,
    ::testing::Values(EditCase{"Observation", Audit::Demo, "C04R52", "rtf", observationTitle, true},
                      EditCase{"Observation", Audit::Demo, "C04R52", "doc", observationTitle, true},
                      EditCase{"Observation", Audit::Demo, "C04R53", "rtf", observationTitle, true},
                      EditCase{"Observation", Audit::Demo, "C04R53", "doc", observationTitle, true},
                      EditCase{"Observation", Audit::Generated, "C04R52", "rtf", observationTitle, true},
                      EditCase{"Observation", Audit::Generated, "C04R52", "doc", observationTitle, true},
                      EditCase{"Observation", Audit::Generated, "C04R53", "rtf", observationTitle, true},
                      EditCase{"Observation", Audit::Generated, "C04R53", "doc", observationTitle, true},
                      EditCase{"LastTask", Audit::GeneratedLongNames, "C05R08", "rtf", lastTask, true},
                      EditCase{"LastTask", Audit::GeneratedLongNames, "C05R08", "doc", lastTask, true}),
    caseName);

// The words of `pages` counted, as a reader reads them (NFKC).
QHash<QString, int> wordCounts(const QList<PdfPage> &pages)
{
    QHash<QString, int> counts;
    for (const PdfPage &page : pages)
        for (const PdfWord &w : page.words)
            for (const QString &t : tokens(w.text))
                ++counts[t];
    return counts;
}

// A table inserted into observation 1's text cell after its last paragraph,
// two columns across the text's area, its first cell grown past a sheet
// by 20 paragraphs of the sentence: every word of both columns prints, in
// the file as typed and once LibreOffice saved it as .doc. Not once it
// saved it as .rtf: LibreOffice 7.4 writes surplus cells into the row that
// holds a nested table, and reading that file back drops the nested
// table's second column in a table of many cells (a bare one-row table of
// six; our pages' tables have rows of eleven), whatever the rows' marks.
TEST(RtfEdit, ATableInsertedIntoACellPrintsBothColumns)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    QTemporaryDir work, database;
    ASSERT_TRUE(work.isValid());
    Made m;
    m.format = QStringLiteral("rtf");
    m.name = QStringLiteral("Demo-C04R11-NestedTable");
    produceReport(m, Audit::Demo, "C04R11", database, QDir(work.path()));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(chooseEdit(m, {"FObservacionDescripcion",
                               "El faltante no fue registrado en la cuenta de diferencias de caja."}));
    const Edit &edit = m.edits.first();
    ASSERT_EQ(edit.page, 0) << "observation 1 is not on page 1";
    QString grown = QStringLiteral("CELDAA1");
    for (int i = 1; i <= 20; ++i)
        grown += QStringLiteral("\n[%1] ").arg(i) + Typed;
    const QList<QStringList> rows{{grown, QStringLiteral("CELDAB1")},
                                  {QStringLiteral("CELDAA2"), QStringLiteral("CELDAB2 FIN")}};
    ASSERT_TRUE(insertTable(m.edited, edit.after, rows, edit.text.area.width() / 2))
        << "no cell of the file ends with \"" << edit.after.toStdString() << "\"";

    const QDir dir(work.path());
    const QString saved = dir.filePath(QStringLiteral("saved"));
    const QString said = convertWithWordProcessor({m.edited}, saved, QStringLiteral("doc"));
    const QString doc = QDir(saved).filePath(m.name + QStringLiteral("-saved.doc"));
    ASSERT_TRUE(QFile::rename(QDir(saved).filePath(m.name + QStringLiteral(".doc")), doc))
        << "LibreOffice did not save the file as .doc:\n" << said.toStdString();
    const QString printed = dir.filePath(QStringLiteral("printed"));
    const QString saidPrinting = printWithWordProcessor({m.edited, doc}, printed);

    const QHash<QString, int> ours = wordCounts(m.ours.pages);
    QHash<QString, int> typed;
    for (const QStringList &row : rows)
        for (const QString &cell : row)
            for (const QString &t : tokens(cell))
                ++typed[t];
    for (const auto &[base, what] :
         {std::pair{m.name, "the file as typed into"},
          std::pair{m.name + QStringLiteral("-saved"), "saved again by LibreOffice as .doc"}}) {
        const QString pdf = QDir(printed).filePath(base + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice printed no " << pdf.toStdString() << ":\n"
                                        << saidPrinting.toStdString();
        const QHash<QString, int> print = wordCounts(readPdfWords(pdf));
        QStringList faults;
        for (auto it = typed.cbegin(); it != typed.cend(); ++it)
            if (const int want = ours.value(it.key()) + it.value(); print.value(it.key()) < want)
                faults << QStringLiteral("\"%1\" printed %2 times of %3")
                              .arg(it.key())
                              .arg(print.value(it.key()))
                              .arg(want);
        faults.sort();
        expectNoFaults(m.name, QStringLiteral("a table in FObservacionDescripcion, rtf"), QLatin1String(what), faults);
    }
}

// The sentence typed into an observation's title on the list's full first
// page: every word prints, and where the row it grows breaks across sheets
// its number stands on the sheet where its text starts.
TEST_F(ConsoleListEdit, WordsTypedIntoACellOfTheListPrintInIt)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    Made m;
    m.what = QStringLiteral("FObservacion, doc");
    m.check = rowStartFaults;
    const QDir work(m_dir.path());
    exportWithTitle(m, work);
    if (HasFatalFailure())
        return;
    m.faults << fileFaults(m.edited, m.edits.first().paragraph);
    QList<Made> made{m};
    printEdited(made, work);
}

} // namespace
