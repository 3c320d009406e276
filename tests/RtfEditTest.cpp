// The word-processor files as an auditor finishes them: a sentence typed
// into a paragraph of a report (its objective, its conclusion, an
// observation's detail, its comments) and into a cell of the consoles' list
// exported to Word, then printed by LibreOffice. Every word typed and every
// word of the report is printed, in order in its column, none outside its
// page, and the edited paragraph wraps as a document does (each line but
// its last nearly full). A .doc the word processor made is typed into as
// LibreOffice opens it. The files as written hold each such paragraph
// whole, with no line break inside.
#include "ConsoleFixture.h"
#include "DemoReportList.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "consoles/ObservationConsole.h"
#include "grid/Grid.h"
#include "report/Layout.h"
#include "ui/UnattendedUi.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

struct EditCase
{
    const char *code;
    const char *format; // rtf or doc
    const char *control; // the text typed into
};

// A paragraph of the text worth typing into (`least` words or more) and
// its first `before` words as the text has them.
bool paragraphOf(const QString &text, int least, int before, QString *paragraph, QString *after)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (QString p : text.split(QLatin1Char('\n'))) {
        p = p.trimmed();
        QList<QRegularExpressionMatch> words;
        for (auto m = word.globalMatch(p); m.hasNext();)
            words << m.next();
        if (words.size() >= least) {
            *paragraph = p;
            *after = p.left(words[before - 1].capturedEnd());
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

// A case as made: our PDF and the run's texts page by page, the file
// written and where the sentence is typed.
struct Made
{
    QString name;   // the case's files: NAME.rtf or NAME.doc
    QString what;   // for failures: the control and the format
    QString edited; // the file typed into
    QList<PdfPage> ours;
    QList<QList<PageText>> texts;
    Edit edit;
    QStringList faults;
};

// The sentence typed into the first text of `control` with a paragraph of
// `least` words or more, after its word `before`.
bool chooseEdit(Made &m, const QString &control, int least = 8, int before = 5)
{
    for (int p = 0; p < m.texts.size(); ++p)
        for (const PageText &t : std::as_const(m.texts[p]))
            if (t.control == control && paragraphOf(t.text, least, before, &m.edit.paragraph, &m.edit.after)) {
                m.edit.page = p;
                m.edit.text = t;
                m.edit.typed = Typed;
                return true;
            }
    return false;
}

// Each case's file as typed into, printed by LibreOffice in one start, and
// its faults. A .doc the word processor wrote is typed into as LibreOffice
// opens it: its document saved again as RTF (LibreOffice's own, from the
// same model), typed into there.
void printEdited(QList<Made> &made, const QDir &work)
{
    QStringList docs;
    for (const Made &m : std::as_const(made)) {
        QFile f(m.edited);
        if (m.edited.endsWith(QLatin1String(".doc")) && f.open(QIODevice::ReadOnly) && !f.read(5).startsWith("{\\rtf"))
            docs << m.edited;
    }
    const QString opened = work.filePath(QStringLiteral("opened"));
    const QString saidOpening = convertWithWordProcessor(docs, opened, QStringLiteral("rtf"));
    QStringList toPrint;
    for (Made &m : made) {
        if (docs.contains(m.edited)) {
            m.edited = QDir(opened).filePath(m.name + QStringLiteral(".rtf"));
            ASSERT_TRUE(QFile::exists(m.edited)) << "LibreOffice did not open " << m.name.toStdString() << ":\n"
                                                 << saidOpening.toStdString();
        }
        if (!typeInto(m.edited, m.edit.after, m.edit.typed))
            m.faults << QStringLiteral("the file does not read \"%1\" in one paragraph").arg(m.edit.after);
        toPrint << m.edited;
    }
    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString said = printWithWordProcessor(toPrint, printed);
    const QString pictures = qEnvironmentVariable("QUOVANT_RTF_PICTURES");
    for (Made &m : made) {
        const QString pdf = QDir(printed).filePath(m.name + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice printed no " << pdf.toStdString() << ":\n" << said.toStdString();
        if (!pictures.isEmpty()) {
            const QString kept = QDir(pictures).filePath(m.name + QStringLiteral("-edited.pdf"));
            QFile::remove(kept);
            QFile::copy(pdf, kept);
        }
        m.faults << editFaults(m.texts, m.ours, readPdfPages(pdf), m.edit);
        EXPECT_TRUE(m.faults.isEmpty()) << m.name.toStdString() << " (" << m.what.toStdString() << "), "
                                        << m.faults.size() << " faults:\n"
                                        << m.faults.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    }
}

TEST(RtfEdit, WordsTypedIntoAParagraphPrintInItAndNothingIsLost)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    ASSERT_EQ(Typed.size(), 300);
    const EditCase table[] = {
        {"C04R38", "rtf", "FObjetivoAuditoriaRTF"}, {"C04R38", "rtf", "FComentarioAuditoriaRTF"},
        {"C06R01", "rtf", "FDescripcionRTF"},       {"C04R15", "rtf", "FCosideracionAuditoria"},
        {"C04R38", "doc", "FObjetivoAuditoriaRTF"},
    };
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    ASSERT_FALSE(reports.isEmpty()) << error.toStdString();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(Audit::Demo, work));
    std::optional<FixedClock> clock(std::in_place);
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();

    QList<Made> made;
    const QString edits = work.filePath(QStringLiteral("edits"));
    QDir().mkpath(edits);
    for (qsizetype i = 0; i < std::ssize(table); ++i) {
        const EditCase &c = table[i];
        const auto listed = std::find_if(reports.begin(), reports.end(),
                                         [&](const DemoReport &r) { return r.code == QLatin1String(c.code); });
        ASSERT_NE(listed, reports.end()) << c.code;
        const AuditReport report{Audit::Demo, *listed};
        Made m;
        m.what = QStringLiteral("%1, %2").arg(QLatin1String(c.control), QLatin1String(c.format));
        m.name = QStringLiteral("case%1-%2").arg(i + 1).arg(QLatin1String(c.code));
        const QString folder = work.filePath(m.name);
        // Our PDF, with the run's texts page by page; then the file.
        ui->folder = folder + QStringLiteral("/pdf");
        QDir().mkpath(ui->folder);
        qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
            for (int p = 0; p < pages.count(); ++p)
                m.texts << pageTexts(pages.pages.at(p));
        });
        qv::demo::exportReport(report, 2);
        qv::report::Layout::setRunHook({});
        const QStringList pdfs = QDir(ui->folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1) << m.name.toStdString();
        m.ours = readPdfPages(QDir(ui->folder).filePath(pdfs.first()));
        const bool doc = QLatin1String(c.format) == QLatin1String("doc");
        ui->folder = folder + QStringLiteral("/word");
        QDir().mkpath(ui->folder);
        qv::demo::exportReport(report, doc ? 5 : 3);
        const QStringList files = QDir(ui->folder).entryList({QStringLiteral("*.") + QLatin1String(c.format)}, QDir::Files);
        ASSERT_EQ(files.size(), 1) << m.name.toStdString();
        m.edited = QDir(edits).filePath(m.name + QLatin1Char('.') + QLatin1String(c.format));
        ASSERT_TRUE(QFile::copy(QDir(ui->folder).filePath(files.first()), m.edited));

        ASSERT_TRUE(chooseEdit(m, QLatin1String(c.control)))
            << m.name.toStdString() << ": no paragraph of eight words in " << c.control;
        if (!doc)
            m.faults << fileFaults(m.edited, m.edit.paragraph);
        made << m;
    }
    clock.reset();
    printEdited(made, QDir(work.path()));
}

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
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    QTRY_VERIFY(s->GRDetail->rowCount() > 0);

    // One clock for both files: the issuer line reads the same.
    std::optional<FixedClock> clock(std::in_place);
    Made m;
    m.name = QStringLiteral("console-list");
    m.what = QStringLiteral("FObservacion, doc");
    const QDir work(m_dir.path());
    ui->folder = work.filePath(QStringLiteral("pdf"));
    QDir().mkpath(ui->folder);
    qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
        for (int p = 0; p < pages.count(); ++p)
            m.texts << pageTexts(pages.pages.at(p));
    });
    ASSERT_TRUE(report(s, s->mnuReportPDF));
    qv::report::Layout::setRunHook({});
    const QStringList pdfs = QDir(ui->folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    m.ours = readPdfPages(QDir(ui->folder).filePath(pdfs.first()));
    ui->folder = work.filePath(QStringLiteral("word"));
    QDir().mkpath(ui->folder);
    ASSERT_TRUE(report(s, s->mnuReportDOC));
    clock.reset();
    const QStringList docs = QDir(ui->folder).entryList({QStringLiteral("*.doc")}, QDir::Files);
    ASSERT_EQ(docs.size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    m.edited = work.filePath(m.name + QStringLiteral(".doc"));
    ASSERT_TRUE(QFile::copy(QDir(ui->folder).filePath(docs.first()), m.edited));
    // The observation's title: a cell of a few words.
    ASSERT_TRUE(chooseEdit(m, QStringLiteral("FObservacion"), 4, 3)) << "no title of four words in the list";
    // The list's "Word" file is RTF under the name .doc.
    m.faults << fileFaults(m.edited, m.edit.paragraph);
    QList<Made> made{m};
    printEdited(made, work);
}

} // namespace
