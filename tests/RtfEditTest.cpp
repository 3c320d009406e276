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
// opened and saved again, and print the PDF's sheets.
#include "ConsoleFixture.h"
#include "DemoReportList.h"
#include "PdfPageCheck.h"
#include "PrintedSheetCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "consoles/ObservationConsole.h"
#include "grid/Grid.h"
#include "report/Layout.h"
#include "ui/UnattendedUi.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using qv::demo::Audit;
using qv::demo::AuditReport;
using qv::demo::DemoReport;
using namespace qv::report::testing;

namespace {

// The report date of the demo audit, as the demo-text test fixes the clock,
// for as long as it lives: our PDF and the file read the same dates.
struct FixedClock
{
    FixedClock() { qputenv("QUOVANT_NOW", "2010-09-08T10:00:00"); }
    ~FixedClock() { qunsetenv("QUOVANT_NOW"); }
};

// 300 characters: accents, «», an apostrophe.
const QString Typed = QString::fromUtf8(
    "Según consta en el acta labrada por el cajero, «la diferencia se originó en un error de carga del "
    "sistema» y nadie dejó constancia de la revisión diaria en la sucursal de la calle O'Higgins; la "
    "auditoría recomienda que cada arqueo sea firmado por dos funcionarios y que el sistema registre el ajuste.");

// Where a sentence is typed: into the text of `control` with a paragraph
// that reads `after` (the sentence follows those words); with no `after`,
// after the word `before` of its first paragraph of `least` words or more.
struct Typing
{
    const char *control;
    const char *after = nullptr;
    int least = 8;
    int before = 5;
};

// A check of a print beyond the edit's and the sheets' own.
using PrintCheck = QStringList (*)(const OurDocument &, const PrintedSheets &);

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

// A paragraph of the text with the words `t.after`, or worth typing into
// (`t.least` words or more), and its words up to where the sentence goes.
bool paragraphOf(const QString &text, const Typing &t, QString *paragraph, QString *after)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (QString p : text.split(QLatin1Char('\n'))) {
        p = p.trimmed();
        if (t.after) {
            const QString words = QString::fromUtf8(t.after);
            if (const qsizetype at = p.indexOf(words); at >= 0) {
                *paragraph = p;
                *after = p.left(at + words.size());
                return true;
            }
            continue;
        }
        QList<QRegularExpressionMatch> words;
        for (auto m = word.globalMatch(p); m.hasNext();)
            words << m.next();
        if (words.size() >= t.least) {
            *paragraph = p;
            *after = p.left(words[t.before - 1].capturedEnd());
            return true;
        }
    }
    return false;
}

// The whole paragraph a paragraph of the file reads, and no line break
// written inside any paragraph of the file.
QStringList fileFaults(const QString &file, const QString &paragraph)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1 cannot be read").arg(file)};
    QStringList faults;
    bool whole = false;
    for (const RtfParagraph &p : rtfParagraphs(f.readAll())) {
        if (p.text.contains(QLatin1Char('\n')))
            faults << QStringLiteral("a line break inside \"%1\"").arg(p.text.left(80));
        whole = whole || p.text.simplified() == paragraph.simplified();
    }
    if (!whole)
        faults << QStringLiteral("no paragraph of the file reads \"%1\" whole").arg(paragraph);
    return faults;
}

// A case as made: our document (the run's pages, our PDF and its images),
// the file written and where the sentences are typed.
struct Made
{
    QString name;   // the case's files: NAME.rtf or NAME.doc
    QString what;   // for failures: the texts typed into and the format
    QString format; // rtf or doc
    QString edited; // the file typed into, or opened and saved again
    OurDocument ours;
    QList<Edit> edits;
    QStringList faults;
    PrintCheck check = nullptr;
};

// Our PDF of the report with the run's pages, then its word-processor file
// (RTF, or .doc made from it) copied to `file`.
void produce(Made &m, qv::ui::UnattendedUi *ui, const std::function<void(int format)> &exportAs, const QString &folder,
             const QString &file)
{
    ui->folder = folder + QStringLiteral("/pdf");
    QDir().mkpath(ui->folder);
    qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
        for (int p = 0; p < pages.count(); ++p) {
            m.ours.texts << pageTexts(pages.pages.at(p));
            m.ours.furniture << pageFurniture(pages.pages.at(p));
        }
    });
    exportAs(2);
    qv::report::Layout::setRunHook({});
    const QStringList pdfs = QDir(ui->folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << m.name.toStdString();
    const QString pdf = QDir(ui->folder).filePath(pdfs.first());
    m.ours.pages = readPdfPages(pdf);
    m.ours.images = pageImages(pdf, kSheetDpi);
    ui->folder = folder + QStringLiteral("/word");
    QDir().mkpath(ui->folder);
    exportAs(m.format == QLatin1String("doc") ? 5 : 3);
    const QStringList files = QDir(ui->folder).entryList({QStringLiteral("*.") + m.format}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << m.name.toStdString();
    m.edited = file;
    ASSERT_TRUE(QFile::copy(QDir(ui->folder).filePath(files.first()), m.edited));
}

// The sentence typed as `t` says, into the texts of our run.
bool chooseEdit(Made &m, const Typing &t)
{
    for (int p = 0; p < m.ours.texts.size(); ++p)
        for (const PageText &text : std::as_const(m.ours.texts[p])) {
            Edit e;
            if (text.control == QLatin1String(t.control) && paragraphOf(text.text, t, &e.paragraph, &e.after)) {
                e.page = p;
                e.text = text;
                e.typed = Typed;
                m.edits << e;
                return true;
            }
        }
    return false;
}

// How many faults each check found: the words (a), the header, logo and
// footer (b), a sheet of those alone (c), a word drawn over or hidden (d),
// a text out of its box or a mark off its row (e), ink at the edge (f).
QString byCheck(const QStringList &faults)
{
    const std::pair<const char *, QRegularExpression> checks[] = {
        {"(b) header and footer", QRegularExpression(QStringLiteral("^sheet \\d+: (header|footer|logo)"))},
        {"(c) header and footer alone", QRegularExpression(QStringLiteral("^sheet \\d+: holds only"))},
        {"(d) drawn over", QRegularExpression(QStringLiteral("^sheet \\d+: overprint"))},
        {"(e) boxes and marks", QRegularExpression(QStringLiteral("^sheet \\d+: (box|mark)|of the mark at"))},
        {"(f) edge", QRegularExpression(QStringLiteral("^sheet \\d+: edge"))},
    };
    QMap<QString, int> counts;
    for (const QString &f : faults) {
        const auto check = std::find_if(std::begin(checks), std::end(checks),
                                        [&](const auto &c) { return c.second.match(f).hasMatch(); });
        ++counts[check == std::end(checks) ? QStringLiteral("(a) words") : QLatin1String(check->first)];
    }
    QStringList out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return out.join(QStringLiteral(", "));
}

void expectNoFaults(const QString &name, const QString &what, const QString &print, const QStringList &faults)
{
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << " (" << what.toStdString() << "), " << print.toStdString()
                                  << ", " << faults.size() << " faults (" << byCheck(faults).toStdString() << "):\n"
                                  << faults.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

// Each case's file as typed into, and as LibreOffice saves it again (.rtf
// as .rtf, .doc as .doc), printed by LibreOffice, all in one start, and
// the faults of each print. A .doc the word processor wrote is typed into
// as LibreOffice opens it: its document saved again as RTF (LibreOffice's
// own, from the same model), typed into there. A case with nothing typed
// is only opened and saved again.
void printEdited(QList<Made> &made, const QDir &work)
{
    QStringList docs;
    for (const Made &m : std::as_const(made)) {
        QFile f(m.edited);
        if (!m.edits.isEmpty() && m.edited.endsWith(QLatin1String(".doc")) && f.open(QIODevice::ReadOnly)
            && !f.read(5).startsWith("{\\rtf"))
            docs << m.edited;
    }
    const QString opened = work.filePath(QStringLiteral("opened"));
    const QString saidOpening = convertWithWordProcessor(docs, opened, QStringLiteral("rtf"));
    QStringList asRtf, asDoc;
    for (Made &m : made) {
        if (docs.contains(m.edited)) {
            m.edited = QDir(opened).filePath(m.name + QStringLiteral(".rtf"));
            ASSERT_TRUE(QFile::exists(m.edited)) << "LibreOffice did not open " << m.name.toStdString() << ":\n"
                                                 << saidOpening.toStdString();
        }
        for (const Edit &e : std::as_const(m.edits))
            if (!typeInto(m.edited, e.after, e.typed))
                m.faults << QStringLiteral("the file does not read \"%1\" in one paragraph").arg(e.after);
        (m.format == QLatin1String("doc") ? asDoc : asRtf) << m.edited;
    }
    // Saved again, under a name of its own so that the prints do not meet.
    const QString saved = work.filePath(QStringLiteral("saved"));
    const QString saidSaving = convertWithWordProcessor(asRtf, saved, QStringLiteral("rtf"))
                               + convertWithWordProcessor(asDoc, saved, QStringLiteral("doc"));
    QStringList toPrint;
    QList<QString> savedFiles;
    for (const Made &m : std::as_const(made)) {
        const QFileInfo edited(m.edited);
        const QString from = QDir(saved).filePath(edited.completeBaseName() + QLatin1Char('.') + m.format);
        const QString to = QDir(saved).filePath(m.name + QStringLiteral("-saved.") + m.format);
        ASSERT_TRUE(QFile::rename(from, to)) << "LibreOffice did not save " << m.name.toStdString() << " again:\n"
                                             << saidSaving.toStdString();
        savedFiles << to;
        if (!m.edits.isEmpty())
            toPrint << m.edited;
        toPrint << to;
    }
    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString said = printWithWordProcessor(toPrint, printed);
    const QString pictures = qEnvironmentVariable("QUOVANT_RTF_PICTURES");
    for (qsizetype i = 0; i < made.size(); ++i) {
        Made &m = made[i];
        QList<std::pair<QString, QString>> prints; // the PDF, what it prints
        if (!m.edits.isEmpty())
            prints << std::pair{QFileInfo(m.edited).completeBaseName(), QStringLiteral("the file as typed into")};
        prints << std::pair{QFileInfo(savedFiles[i]).completeBaseName(), QStringLiteral("saved again by LibreOffice")};
        for (const auto &[base, what] : prints) {
            const QString pdf = QDir(printed).filePath(base + QStringLiteral(".pdf"));
            ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice printed no " << pdf.toStdString() << ":\n" << said.toStdString();
            if (!pictures.isEmpty()) {
                const QString kept = QDir(pictures).filePath(base + QStringLiteral("-printed.pdf"));
                QFile::remove(kept);
                QFile::copy(pdf, kept);
            }
            const PrintedSheets print = readPrint(pdf);
            QStringList faults = m.faults;
            if (m.edits.isEmpty() && print.sheets.size() != m.ours.pages.size())
                faults << QStringLiteral("the print has %1 sheets, the PDF %2 pages")
                              .arg(print.sheets.size())
                              .arg(m.ours.pages.size());
            faults << editFaults(m.ours.texts, m.ours.pages, print.sheets, m.edits, furnitureBoxes(m.ours))
                   << sheetFaults(m.ours, print);
            if (m.check)
                faults << m.check(m.ours, print);
            expectNoFaults(m.name, m.what, what, faults);
        }
    }
}

// The case made on its audit with the clock fixed, typed into, saved again
// and printed; its files named after the case (prints kept by
// QUOVANT_RTF_PICTURES do not meet).
void runCase(const EditCase &c)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    ASSERT_EQ(Typed.size(), 300);
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    ASSERT_FALSE(reports.isEmpty()) << error.toStdString();
    const auto listed = std::find_if(reports.begin(), reports.end(),
                                     [&](const DemoReport &r) { return r.code == QLatin1String(c.code); });
    ASSERT_NE(listed, reports.end()) << c.code;
    const AuditReport report{c.audit, *listed};
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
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
    QTemporaryDir database;
    ASSERT_TRUE(qv::demo::useCopyOf(c.audit, database)) << qv::demo::databaseOf(c.audit).toStdString();
    {
        FixedClock clock;
        produce(m, ui, [&](int format) { qv::demo::exportReport(report, format); }, work.filePath(m.name),
                work.filePath(m.name + QLatin1Char('.') + m.format));
    }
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
// of the print.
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
                      EditCase{"Detail", Audit::GeneratedLongTexts, "C06R01", "rtf", {{"FDescripcionRTF"}}}),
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

// The consoles' list report as a person exports it to Word: "Buscar" on
// M01SOG, then "Exportar Informe a PDF" and "Exportar Informe a Word" from
// the report button's menu; the sentence typed into an observation's cell.
class ConsoleListEdit : public QvSeguimiento::test::ConsoleFixture
{
protected:
    // A click on `item` of the report button's menu.
    bool report(QvSeguimiento::ObservationConsole *s, QAction *item)
    {
        if (!qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_REP")))
            return false;
        QMenu *menu = s->mnuReportes;
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
    }
};

TEST_F(ConsoleListEdit, WordsTypedIntoACellOfTheListPrintInIt)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    auto *s = open<QvSeguimiento::FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // Every state ticked: the list runs over pages, its first one full.
    for (QCheckBox *box : s->chkEstadoId)
        if (box->isVisible() && box->isEnabled() && !box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ui->answerYes = true;
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    QTRY_VERIFY(s->GRDetail->rowCount() > 0);

    Made m;
    m.name = QStringLiteral("console-list");
    m.what = QStringLiteral("FObservacion, doc");
    m.format = QStringLiteral("doc");
    // The row the sentence carries onto the next sheet goes whole.
    m.check = splitRowFaults;
    const QDir work(m_dir.path());
    {
        // One clock for both files: the issuer line reads the same.
        FixedClock clock;
        bool clicked = true;
        produce(
            m, ui, [&](int format) { clicked = clicked && report(s, format == 2 ? s->mnuReportPDF : s->mnuReportDOC); },
            work.filePath(m.name), work.filePath(m.name + QStringLiteral(".doc")));
        ASSERT_TRUE(clicked) << messages().join(QLatin1Char('\n')).toStdString();
    }
    if (HasFatalFailure())
        return;
    ASSERT_GE(m.ours.pages.size(), 2) << "the list fills no page";
    // The observation's title: a cell of a few words on the full first page.
    ASSERT_TRUE(chooseEdit(m, Typing{"FObservacion", nullptr, 4, 3})) << "no title of four words in the list";
    ASSERT_EQ(m.edits.first().page, 0);
    // The list's "Word" file is RTF under the name .doc.
    m.faults << fileFaults(m.edited, m.edits.first().paragraph);
    QList<Made> made{m};
    printEdited(made, work);
}

} // namespace
