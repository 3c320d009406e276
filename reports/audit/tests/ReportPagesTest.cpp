// The landed reports as a reader sees them: the word processor shows each
// page as the PDF does, and on an audit of long names, long lists, wrapped
// titles and stored rich text no word is drawn over another, no rule
// through a word, no frame ends above its text; the analytic headings and
// the rating's audit number read whole on A4, Letter and Legal both ways.
#include "PageModelCheck.h"
#include "PdfPageCheck.h"
#include "ReportRun.h"
#include "WordProcessorCheck.h"

#include "data/SqliteConnection.h"
#include "report/Layout.h"
#include "richtext/RichText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace QvInformes::audit::test;
using qv::report::testing::PdfPage;
using qv::report::testing::pageModelFaults;
using qv::report::testing::pageFaults;
using qv::report::testing::readPdfPages;

namespace {

const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");

QString stockFilter(const char *entity, const char *from, const char *to)
{
    return QStringLiteral("EntidadId = '%1' And DateDiff(dd, Convert(DateTime, '%2',101), FechaDH) >= 0 And "
                          "DateDiff(dd, Convert(DateTime, '%3',101), FechaDH) <= 0")
        .arg(QLatin1String(entity), QLatin1String(from), QLatin1String(to));
}

// The PDF LibreOffice prints from a file, in its folder.
QString printedByWordProcessor(const QString &file, const QString &folder)
{
    qv::report::testing::printWithWordProcessor({file}, folder);
    return QDir(folder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
}

struct WordProcessorCase
{
    const char *code;
    QString database;
    QString filter;
    int orientation;
};

void PrintTo(const WordProcessorCase &c, std::ostream *os) { *os << c.code; }

class WordProcessor : public ::testing::TestWithParam<WordProcessorCase>
{
};

// The blocks of text of a PDF page: words joined when they stand on one line
// a blank apart, or on lines one under the other overlapping across. A
// paragraph that wraps is one block, the column it stands in as wide as its
// widest line; texts of neighbouring columns that nearly touch may join,
// which only widens what a word is allowed.
QList<QRectF> textBlocks(const PdfPage &page)
{
    const QList<qv::report::testing::PdfWord> &words = page.words;
    QList<int> group(words.size());
    for (int i = 0; i < words.size(); ++i)
        group[i] = i;
    const auto root = [&](int i) {
        while (group[i] != i)
            i = group[i] = group[group[i]];
        return i;
    };
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j) {
            const QRectF &a = words[i].box, &b = words[j].box;
            const double h = std::max(a.height(), b.height());
            const double dy = std::abs(a.top() - b.top());
            const double gap = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
            const bool sameLine = dy < 0.3 * h && gap < 0.5 * h;
            const bool lineUnder = dy >= 0.3 * h && dy < 1.8 * h && gap < 0;
            if (sameLine || lineUnder)
                group[root(i)] = root(j);
        }
    QHash<int, QRectF> blocks;
    for (int i = 0; i < words.size(); ++i)
        blocks[root(i)] |= words[i].box;
    return blocks.values();
}

// Every word the PDF export shows stands in the word processor's page in its
// own column: within 3 mm of the block of text (paragraph) it belongs to, so
// each cell starts in its own column, while lines may wrap elsewhere inside
// a paragraph (the word-processor file lets its paragraphs flow).
TEST_P(WordProcessor, ShowsEachColumnWhereThePdfHasIt)
{
    const WordProcessorCase &c = GetParam();
    ReportRun run(c.database);
    Request pdf{QLatin1String(c.code), c.filter, 2, 9, c.orientation};
    const Outcome exported = run.run(pdf);
    ASSERT_EQ(exported.messages, QStringList{Exported});
    Request rtf = pdf;
    rtf.format = 3;
    const Outcome written = run.run(rtf);
    ASSERT_EQ(written.messages, QStringList{Exported});
    ASSERT_TRUE(written.written.endsWith(QLatin1String(".rtf")));
    const QList<PdfPage> expected = readPdfPages(exported.file);
    const QList<PdfPage> printed = readPdfPages(printedByWordProcessor(written.file, run.outputFolder()));
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(printed.size(), expected.size());
    const double tolerance = 3 / 25.4 * 72; // 3 mm in points
    int compared = 0;
    for (int p = 0; p < expected.size(); ++p) {
        const QList<QRectF> blocks = textBlocks(expected[p]);
        // The printed words by text (the two PDFs list their words in
        // different orders).
        QHash<QString, QList<QRectF>> at;
        for (const auto &w : printed[p].words)
            at[w.text] << w.box;
        // The time in the footer differs from run to run.
        static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
        for (const auto &w : expected[p].words) {
            if (time.match(w.text).hasMatch())
                continue;
            const QList<QRectF> boxes = at.value(w.text);
            ASSERT_FALSE(boxes.isEmpty()) << "page " << p + 1 << ": \"" << w.text.toStdString() << "\" missing";
            const auto block = std::find_if(blocks.begin(), blocks.end(), [&](const QRectF &b) { return b.contains(w.box.center()); });
            ASSERT_NE(block, blocks.end());
            const QRectF column = block->adjusted(-tolerance, -2 * tolerance, tolerance, 2 * tolerance);
            EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](const QRectF &b) { return column.contains(b); }))
                << "page " << p + 1 << ": \"" << w.text.toStdString() << "\" not printed within its text's block, from ("
                << block->left() << ", " << block->top() << ") to (" << block->right() << ", " << block->bottom() << ") pt";
            ++compared;
        }
    }
    EXPECT_GT(compared, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, WordProcessor,
    ::testing::Values(WordProcessorCase{"C04R14", ReportRun::demoDatabase(), auditFilter(QStringLiteral("2009001")), 1},
                      // Portrait: some texts of this layout run past the paper's edge.
                      WordProcessorCase{"C04R11", ReportRun::demoDatabase(), auditFilter(QStringLiteral("2009001")), 1},
                      WordProcessorCase{"C06R28", ReportRun::demoDatabase(), stockFilter("1", "2009-01-01", "2009-04-30"), 2}),
    [](const auto &info) { return std::string(info.param.code); });

// The word-processor files keep the runs of the stored rich text: the words
// the PDF prints bold are bold in the RTF, read back by the project's
// reader. Regression: a rich text was written in its control's plain font.
TEST(WordProcessorFiles, RichTextWordsStayBold)
{
    const struct
    {
        const char *code;
        QString filter;
        const char *bold;
        const char *plain; // in the same paragraph
    } cases[] = {
        {"C04R15", auditFilter(QStringLiteral("2009001")), "razonable", "excepción"},
        {"C04R38", auditFilter(QStringLiteral("2009001")), "razonable", "excepción"},
        {"C05R05", QStringLiteral("AuditoriaId = '2009001'"), "necesita mejoras", "control interno"},
    };
    ReportRun run(ReportRun::demoDatabase());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const Outcome o = run.run(Request{QLatin1String(c.code), c.filter, 3});
        ASSERT_EQ(o.messages, QStringList{Exported});
        QFile f(o.file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTextDocument read;
        qv::richtext::readRtf(QString::fromLatin1(f.readAll()), &read);
        QStringList bold, plain;
        for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                (it.fragment().charFormat().fontWeight() >= QFont::DemiBold ? bold : plain)
                    << it.fragment().text().simplified();
        EXPECT_TRUE(bold.contains(QString::fromUtf8(c.bold))) << bold.join(QLatin1String(" | ")).toStdString();
        EXPECT_TRUE(plain.filter(QString::fromUtf8(c.plain)).size() == 1) << plain.join(QLatin1String(" | ")).toStdString();
    }
}

// LibreOffice prints the final report's letter head as the PDF does: the
// "S / D" line whole on one line. Regression: it widened the blanks and cut
// the frame, losing the "D".
TEST(WordProcessorFiles, FinalReportLetterLineStaysWhole)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run(Request{QStringLiteral("C04R38"), auditFilter(QStringLiteral("2009001")), 3});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QList<PdfPage> printed = readPdfPages(printedByWordProcessor(o.file, run.outputFolder()));
    ASSERT_FALSE(printed.isEmpty());
    const auto find = [&](const char *text) {
        for (const auto &w : printed.first().words)
            if (w.text == QLatin1String(text))
                return std::optional<QRectF>(w.box);
        return std::optional<QRectF>();
    };
    const auto s = find("S"), slash = find("/"), d = find("D");
    ASSERT_TRUE(s && slash && d);
    EXPECT_NEAR(slash->top(), s->top(), 1);
    EXPECT_NEAR(d->top(), s->top(), 1);
    EXPECT_LT(s->left(), slash->left());
    EXPECT_LT(slash->left(), d->left());
}

// Every landed report on the long-names audit: pages a reader can read.
struct LongNamesCase
{
    const char *code;
    QString filter;
    int orientation;
};

void PrintTo(const LongNamesCase &c, std::ostream *os) { *os << c.code; }

class LongNames : public ::testing::TestWithParam<LongNamesCase>
{
};

TEST_P(LongNames, NoWordOverAnotherNoRuleThroughAWordNoFrameShortOfItsText)
{
    const LongNamesCase &c = GetParam();
    ReportRun run(QStringLiteral(QUOVANT_BINARY_DIR "/reports/audit/tests/long-names.sqlite"));
    const Outcome o = run.run(Request{QLatin1String(c.code), c.filter, 2, 9, c.orientation});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QList<PdfPage> pages = readPdfPages(o.file);
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pageFaults(pages), QStringList());
    // Stored rich text prints as its words.
    EXPECT_FALSE(o.text.contains(QStringLiteral("rtf1"))) << o.text.toStdString();
}

// A report whose file cannot be written says so, and why, and leaves
// nothing behind in its folder.
TEST(FailedExport, LeavesNoFile)
{
    ReportRun run(ReportRun::demoDatabase());
    const QDir folder(run.outputFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("RC04R11.pdf"))); // a folder where the file would go
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const Outcome o = run.run(Request{QStringLiteral("C04R11"), auditFilter(QStringLiteral("2009001")), 2, 9, 2});
    // One box, the file's own failure its cause.
    EXPECT_EQ(o.messages, QStringList{QStringLiteral("La Exportación No se Pudo Realizar: El Archivo [ %1 ] no se Pudo "
                                                     "Crear: ese nombre es el de una carpeta")
                                          .arg(folder.filePath(QStringLiteral("RC04R11.pdf")))});
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("RC04R11.pdf"))).isDir());
}

// On a portrait page the analytic report with the answer column keeps every
// heading whole, each on the lines it needs.
TEST(AnalyticPortrait, HeadingsShowAllTheirWords)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run(Request{QStringLiteral("C04R12"), auditFilter(QStringLiteral("2009001")), 2, 9, 1});
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QList<PdfPage> pages = readPdfPages(o.file);
    ASSERT_FALSE(pages.isEmpty());
    QStringList words;
    const qv::report::testing::PdfWord *consequences = nullptr;
    for (const auto &w : pages.first().words) {
        words << w.text;
        if (w.text == QLatin1String("Consecuencias") && !consequences)
            consequences = &w;
    }
    for (const char *heading : {"Observaciones", "Riesgo", "Recomendaciones", "Respuesta"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(heading))) << heading;
    // "Consecuencias / Riesgos" on two lines of its own column.
    ASSERT_TRUE(consequences);
    bool below = false;
    for (const auto &w : pages.first().words)
        below = below || (w.text == QLatin1String("Riesgos") && std::abs(w.box.left() - consequences->box.left()) < 40
                          && w.box.top() > consequences->box.top() && w.box.top() < consequences->box.bottom() + 6);
    EXPECT_TRUE(below) << words.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(pageFaults(pages), QStringList());
}

const QString LongAudit = auditFilter(QStringLiteral("L0001"));

INSTANTIATE_TEST_SUITE_P(
    Reports, LongNames,
    ::testing::Values(LongNamesCase{"C04R01", LongAudit, 1}, LongNamesCase{"C04R02", LongAudit, 1},
                      LongNamesCase{"C04R03", LongAudit, 1}, LongNamesCase{"C04R11", LongAudit, 2},
                      LongNamesCase{"C04R12", LongAudit, 1}, LongNamesCase{"C04R13", LongAudit, 1},
                      LongNamesCase{"C04R14", LongAudit, 1}, LongNamesCase{"C04R15", LongAudit, 1},
                      LongNamesCase{"C04R16", LongAudit, 1},
                      LongNamesCase{"C06R01", QStringLiteral("ObservacionSeguimientoId In ( '901' )"), 2},
                      LongNamesCase{"C06R28", stockFilter("1", "2010-01-01", "2010-06-30"), 2},
                      LongNamesCase{"C06R29", stockFilter("1", "2010-04-01", "2010-04-30"), 2},
                      LongNamesCase{"C06R30", stockFilter("3", "2010-09-01", "2010-09-30"), 2},
                      LongNamesCase{"C06R31", stockFilter("5", "2010-06-30", "2010-06-30"), 2},
                      LongNamesCase{"C06R32", stockFilter("1", "2010-01-01", "2010-06-30"), 2},
                      LongNamesCase{"C06R64", stockFilter("1", "2010-01-01", "2010-06-30"), 1}),
    [](const auto &info) { return std::string(info.param.code); });

// A pasted log of thousands of lines over dozens of pages, every line
// printed once and in order, as the PDF shows it and as the word
// processor's file holds it: the final report's objective, a rich text, and
// an observation's description in the detailed report, a field.
struct LongTextCase
{
    const char *name;
    const char *code;
    const char *update; // the audit's text set to %1
    bool rich;
};

void PrintTo(const LongTextCase &c, std::ostream *os) { *os << c.name; }

class LongText : public ::testing::TestWithParam<LongTextCase>
{
};

TEST_P(LongText, EveryLinePrintsOnceInOrder)
{
    const LongTextCase &c = GetParam();
    const int lines = 3000;
    QStringList numbered;
    for (int i = 1; i <= lines; ++i)
        numbered << QStringLiteral("renglon %1").arg(i);
    const QString text = c.rich ? QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ")
                                      + numbered.join(QStringLiteral(" \\par ")) + QStringLiteral("}")
                                : numbered.join(QStringLiteral("\r\n"));
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("audit.sqlite"));
    ASSERT_TRUE(QFile::copy(ReportRun::demoDatabase(), database));
    {
        qv::data::SqliteConnection db;
        ASSERT_TRUE(db.open(database));
        ASSERT_TRUE(db.exec(QString::fromLatin1(c.update).arg(text))) << db.lastError().toStdString();
    }
    ReportRun run(database);
    static const QRegularExpression line(QStringLiteral("renglon (\\d+)"));
    for (const int format : {2, 3}) {
        SCOPED_TRACE(format == 2 ? "pdf" : "rtf");
        const Outcome o = run.run(Request{QLatin1String(c.code), auditFilter(QStringLiteral("2009001")), format});
        ASSERT_EQ(o.messages, QStringList{Exported});
        QString read = o.text;
        if (format == 3) {
            QFile f(o.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            read = rtfText(QString::fromLatin1(f.readAll()));
        }
        QList<int> numbers;
        for (auto it = line.globalMatch(read); it.hasNext();)
            numbers << it.next().captured(1).toInt();
        QList<int> expected(lines);
        std::iota(expected.begin(), expected.end(), 1);
        ASSERT_EQ(numbers.size(), expected.size());
        EXPECT_EQ(numbers, expected);
        if (format == 2) {
            // Every line where the lines before it leave room: none over another.
            const QList<PdfPage> pages = readPdfPages(o.file);
            EXPECT_GT(pages.size(), 45);
            EXPECT_EQ(pageFaults(pages), QStringList());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, LongText,
    ::testing::Values(
        LongTextCase{"Objective", "C04R38",
                     "Update AuditoriasHeader Set ObjetivoAuditoria = '%1' Where AuditoriaId = '2009001'", true},
        LongTextCase{"Description", "C04R14",
                     "Update AuditoriasObservaciones Set Descripcion = '%1' Where rowid = "
                     "(Select Min(rowid) From AuditoriasObservaciones Where AuditoriaId = '2009001')",
                     false}),
    [](const auto &info) { return std::string(info.param.name); });

// Headings and short values read whole on every paper: the six-column
// heading of the analytic reports shows "Consecuencias / Riesgos" on the
// lines it needs, the rating's audit number of four digits stands whole on
// its line; no page shows a fault, in its PDF or its page model.
struct PaperCase
{
    const char *code;
    int paperSize;   // 9 A4, 1 Letter, 5 Legal
    int orientation; // 1 portrait, 2 landscape
};

void PrintTo(const PaperCase &c, std::ostream *os) { *os << c.code << ' ' << c.paperSize << ' ' << c.orientation; }

class Papers : public ::testing::TestWithParam<PaperCase>
{
};

TEST_P(Papers, HeadingsAndNumbersReadWhole)
{
    const PaperCase &c = GetParam();
    const bool rating = QLatin1String(c.code) == QLatin1String("C05R05");
    QTemporaryDir work;
    const QString database = work.filePath(QStringLiteral("audit.sqlite"));
    ASSERT_TRUE(QFile::copy(ReportRun::demoDatabase(), database));
    if (rating) {
        qv::data::SqliteConnection db;
        ASSERT_TRUE(db.open(database));
        ASSERT_TRUE(db.exec(QStringLiteral("Update AuditoriasHeader Set AuditoriaNumero = '6001/2012' "
                                           "Where AuditoriaId = '2009001'")))
            << db.lastError().toStdString();
    }
    QStringList faults;
    qv::report::Layout::setRunHook([&](const qv::report::Layout &l, const qv::report::PageDocument &pages) {
        for (const QString &f : pageModelFaults(pages))
            faults << l.name() + QLatin1Char(' ') + f;
    });
    ReportRun run(database);
    const QString filter = rating ? QStringLiteral("AuditoriaId = '2009001'") : auditFilter(QStringLiteral("2009001"));
    const Outcome o = run.run(Request{QLatin1String(c.code), filter, 2, c.paperSize, c.orientation});
    qv::report::Layout::setRunHook({});
    // The reports split by unit write a file, and say so, a unit.
    ASSERT_FALSE(o.messages.isEmpty());
    for (const QString &m : o.messages)
        ASSERT_EQ(m, Exported);
    const QList<PdfPage> pages = readPdfPages(o.file);
    ASSERT_FALSE(pages.isEmpty());
    faults << pageFaults(pages);
    EXPECT_EQ(faults, QStringList());
    QStringList words;
    for (const auto &w : pages.first().words)
        words << w.text;
    const QStringList whole = rating ? QStringList{QStringLiteral("6001/2012")}
                                     : QStringList{QStringLiteral("Consecuencias"), QStringLiteral("Riesgos")};
    for (const QString &w : whole)
        EXPECT_TRUE(words.contains(w)) << w.toStdString() << " in " << words.join(QLatin1Char(' ')).toStdString();
}

QList<PaperCase> paperCases()
{
    QList<PaperCase> cases;
    for (const char *code : {"C04R12", "C04R18", "C04R20", "C04R24", "C05R05"})
        for (int paper : {9, 1, 5})
            for (int orientation : {1, 2})
                cases << PaperCase{code, paper, orientation};
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Reports, Papers, ::testing::ValuesIn(paperCases()), [](const auto &info) {
    const char *paper = info.param.paperSize == 9 ? "A4" : info.param.paperSize == 1 ? "Letter" : "Legal";
    return std::string(info.param.code) + "_" + paper + (info.param.orientation == 1 ? "_Portrait" : "_Landscape");
});

} // namespace
