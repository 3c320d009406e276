// The word-processor files as an auditor finishes them: a sentence typed
// into a paragraph of a report (its objective, its conclusion, an
// observation's detail, its comments), then printed by LibreOffice. Every
// word typed and every word of the report is printed, in order in its
// column, none outside its page, and the edited paragraph wraps as a
// document does (each line but its last nearly full). The .doc is edited as
// LibreOffice opens it (its document saved as .fodt, the sentence typed
// there). The files as written hold each such paragraph whole, with no line
// break inside.
#include "DemoReportList.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using qv::demo::Audit;
using qv::demo::AuditReport;
using qv::demo::DemoReport;
using namespace qv::report::testing;

namespace {

const char *const FixedNow = "2010-09-08T10:00:00";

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

// A paragraph of the text worth typing into (eight words or more) and its
// first five words as the text has them.
bool paragraphOf(const QString &text, QString *paragraph, QString *after)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (QString p : text.split(QLatin1Char('\n'))) {
        p = p.trimmed();
        QList<QRegularExpressionMatch> words;
        for (auto m = word.globalMatch(p); m.hasNext();)
            words << m.next();
        if (words.size() >= 8) {
            *paragraph = p;
            *after = p.left(words[4].capturedEnd());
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
    qputenv("QUOVANT_NOW", FixedNow);
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();

    struct Made
    {
        EditCase c{};
        QString name;     // the case's files: NAME.rtf, NAME.doc, NAME.fodt
        QString edited;   // the file typed into
        QList<PdfPage> ours;
        QList<QList<PageText>> texts;
        Edit edit;
        QStringList faults;
    };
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
        m.c = c;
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

        // The text typed into: its first paragraph of eight words or more.
        for (int p = 0; p < m.texts.size() && m.edit.paragraph.isEmpty(); ++p)
            for (const PageText &t : std::as_const(m.texts[p]))
                if (t.control == QLatin1String(c.control) && paragraphOf(t.text, &m.edit.paragraph, &m.edit.after)) {
                    m.edit.page = p;
                    m.edit.text = t;
                    break;
                }
        ASSERT_FALSE(m.edit.paragraph.isEmpty()) << m.name.toStdString() << ": no paragraph of eight words in " << c.control;
        m.edit.typed = Typed;
        if (!doc)
            m.faults << fileFaults(m.edited, m.edit.paragraph);
        made << m;
    }
    qunsetenv("QUOVANT_NOW");

    // The .doc as LibreOffice opens it, as its own document.
    QStringList docs;
    for (const Made &m : std::as_const(made))
        if (m.edited.endsWith(QLatin1String(".doc")))
            docs << m.edited;
    const QString opened = work.filePath(QStringLiteral("opened"));
    const QString saidOpening = convertWithWordProcessor(docs, opened, QStringLiteral("fodt"));
    QStringList toPrint;
    for (Made &m : made) {
        if (m.edited.endsWith(QLatin1String(".doc"))) {
            m.edited = QDir(opened).filePath(m.name + QStringLiteral(".fodt"));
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
        if (!pictures.isEmpty())
            QFile::copy(pdf, QDir(pictures).filePath(m.name + QStringLiteral("-edited.pdf")));
        m.faults << editFaults(m.texts, m.ours, readPdfPages(pdf), m.edit);
        EXPECT_TRUE(m.faults.isEmpty()) << m.name.toStdString() << " (" << m.c.control << ", " << m.c.format << "), "
                                        << m.faults.size() << " faults:\n"
                                        << m.faults.mid(0, 30).join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
