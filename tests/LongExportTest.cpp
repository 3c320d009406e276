// A report of many pages exported to every format with every page read
// back from the page file (QUOVANT_RESIDENT_PAGES=0): the analytic report
// of an audit of the generated database, about fifty pages. Each file holds,
// page by page, the words of the text export of the same report made with
// every page in memory. The text, the page document, the spreadsheet and
// the HTML keep the text export's order of words; the PDF and the word
// processor's files are compared in the order their reader gives (a PDF
// through pdftotext, an RTF through our RTF reader page by page, its
// section's page header and footer with each page's body, a .doc as
// LibreOffice prints it), so each page's words are compared as a set
// counted with repeats.
#include "DemoReportList.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "report/ExportRows.h"
#include "report/Layout.h"
#include "report/PageDocument.h"
#include "richtext/RichText.h"
#include "ui/UnattendedUi.h"
#include "workbook/Workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>

using qv::demo::Audit;
using qv::demo::AuditReport;
using namespace qv::report::testing;

namespace {

const char *const FixedNow = "2010-09-08T10:00:00";
constexpr int kLeastPages = 40;

using Pages = QList<QStringList>; // the words of each page

// Words as every reader can tell them: split at blanks and after a hyphen
// (a text wrapped after a hyphen shows its two parts on two lines), in
// compatibility form (a PDF reader gives ligatures apart).
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text.normalized(QString::NormalizationForm_KC)) {
        if (c.isSpace()) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        word += c;
        if (c == QLatin1Char('-')) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of one flow of words (no page marks) cut where the text export's
// pages end; what is left over is a page of its own.
Pages cutLike(const QStringList &words, const Pages &reference)
{
    Pages pages;
    qsizetype at = 0;
    for (const QStringList &page : reference) {
        pages << words.mid(at, page.size());
        at += page.size();
    }
    if (at < words.size())
        pages << words.mid(at);
    return pages;
}

Pages textPages(const QString &path)
{
    Pages pages;
    for (const QString &page : QString::fromUtf8(contents(path)).split(QLatin1Char('\f')))
        pages << wordsOf(page);
    return pages;
}

Pages pageDocumentPages(const QString &path)
{
    const auto doc = qv::report::PageDocument::fromFile(path);
    Pages pages;
    for (int p = 0; p < doc->pages.size(); ++p) {
        QStringList words;
        for (const qv::report::ItemRow &row : qv::report::textRows(doc->pages.at(p)))
            for (const qv::report::PageItem *it : row)
                words << wordsOf(it->text);
        pages << words;
    }
    return pages;
}

Pages pdfPages(const QString &path)
{
    Pages pages;
    for (const PdfPage &page : readPdfPages(path)) {
        QStringList words;
        for (const PdfWord &w : page.words)
            words << wordsOf(w.text);
        pages << words;
    }
    return pages;
}

// Every page is a block of class "page"; its texts are the words.
Pages htmlPages(const QString &path)
{
    Pages pages;
    QXmlStreamReader xml(contents(path));
    int depthInPage = 0;
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depthInPage > 0)
                ++depthInPage;
            else if (xml.name() == u"div" && xml.attributes().value(QLatin1String("class")) == u"page")
                depthInPage = 1;
            if (xml.name() == u"br")
                text += QLatin1Char('\n');
            else if (depthInPage > 0)
                text += QLatin1Char(' ');
        } else if (xml.isEndElement() && depthInPage > 0) {
            text += QLatin1Char(' ');
            if (--depthInPage == 0) {
                pages << wordsOf(text);
                text.clear();
            }
        } else if (xml.isCharacters() && depthInPage > 0) {
            text += xml.text();
        }
    }
    if (xml.hasError())
        pages << QStringList{QStringLiteral("[not well-formed: %1]").arg(xml.errorString())};
    return pages;
}

// The sheet's cells, row by row and left to right.
QStringList workbookWords(const QString &path)
{
    QString error;
    const std::unique_ptr<qv::workbook::Workbook> book = qv::workbook::Workbook::open(path, &error);
    if (!book)
        return {QStringLiteral("[unreadable: %1]").arg(error)};
    QStringList words;
    for (int row = 1; row <= book->lastRow(); ++row)
        for (int column = 1; column <= book->lastColumn(row); ++column)
            words << wordsOf(book->cell(row, column).shownText());
    return words;
}

// The words of each page of our RTF file: its section's page header and
// footer (written once, before the section's pages) with the page's body
// (each page opens with a paragraph of its own), the page number field
// reading the page's number, as a word processor shows it.
Pages rtfPages(const QString &path)
{
    const QString rtf = QString::fromLatin1(contents(path));
    static const QRegularExpression opening(QStringLiteral(R"(\\pard\\plain(?:\\pagebb)?\\sl-\d{2,}\{\\fs2 \}\\par)")),
        pageNumber(QStringLiteral(R"((\\fldinst  PAGE \}\{\\fldrslt )[^}]*)"));
    QStringList sections = rtf.split(QStringLiteral("\\sectd"));
    const QString preamble = sections.takeFirst();
    const auto words = [&](const QString &part) { return wordsOf(qv::richtext::rtfToPlainText(preamble + part + QLatin1Char('}'))); };
    Pages pages;
    for (const QString &section : std::as_const(sections)) {
        const qsizetype header = section.indexOf(QLatin1String("{\\header ")), footer = section.indexOf(QLatin1String("{\\footer "));
        const qsizetype body = section.indexOf(opening, footer);
        if (header < 0 || footer < 0 || body < 0)
            return {{QStringLiteral("[no page header, footer or page in a section]")}};
        QString furniture = QLatin1Char('{') + section.mid(header + 9, body - header - 9);
        furniture.replace(QLatin1String("{\\footer "), QLatin1String("{"));
        QList<qsizetype> starts;
        for (auto m = opening.globalMatch(section, body); m.hasNext();)
            starts << m.next().capturedStart();
        for (qsizetype i = 0; i < starts.size(); ++i)
            pages << words(QString(furniture).replace(pageNumber, QStringLiteral("\\1%1").arg(pages.size() + 1)))
                         + words(section.mid(starts[i], (i + 1 < starts.size() ? starts[i + 1] : section.size()) - starts[i]));
    }
    return pages;
}

// What one page of `got` lacks and has more than `want`, as words counted
// with repeats: "lacks «Riesgo» «Alto»; has more «Rieso»".
QString difference(QStringList want, QStringList got)
{
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    QStringList lacks, more;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(), std::back_inserter(lacks));
    std::set_difference(got.begin(), got.end(), want.begin(), want.end(), std::back_inserter(more));
    const auto shown = [](const QStringList &words) {
        QStringList quoted;
        for (const QString &w : words.mid(0, 12))
            quoted << QStringLiteral("«%1»").arg(w);
        return quoted.join(QLatin1Char(' ')) + (words.size() > 12 ? QStringLiteral(" …") : QString());
    };
    QStringList parts;
    if (!lacks.isEmpty())
        parts << QStringLiteral("lacks %1").arg(shown(lacks));
    if (!more.isEmpty())
        parts << QStringLiteral("has more %1").arg(shown(more));
    return parts.isEmpty() ? QStringLiteral("the same words in another order") : parts.join(QStringLiteral("; "));
}

// One text a page that does not hold the reference's words (in order,
// where `inOrder`), the first few.
QStringList pageFaultsAgainst(const Pages &reference, const Pages &got, bool inOrder)
{
    QStringList faults;
    if (got.size() != reference.size())
        faults << QStringLiteral("%1 pages, the text export %2").arg(got.size()).arg(reference.size());
    for (qsizetype p = 0; p < std::min(got.size(), reference.size()) && faults.size() < 6; ++p) {
        QStringList want = reference[p], have = got[p];
        if (!inOrder) {
            std::sort(want.begin(), want.end());
            std::sort(have.begin(), have.end());
        }
        if (want != have)
            faults << QStringLiteral("page %1: %2").arg(p + 1).arg(difference(reference[p], got[p]));
    }
    return faults;
}

// The page document is not an export format of the reports' entry object
// (format 1 prints): it is saved from the run, as the follow-up module
// saves a report's pages.
constexpr int kSavedPages = -1;

struct Format
{
    const char *name;
    int exportFormat; // the entry object's ExportFormat, or kSavedPages
    const char *suffix;
    // Reads the file into pages; `reference` cuts a file without page marks.
    std::function<Pages(const QString &path, const Pages &reference)> read;
    bool inOrder;
};

void PrintTo(const Format &f, std::ostream *os)
{
    *os << f.name;
}

const QList<Format> &formats()
{
    static const QList<Format> all = {
        {"txt", 0, "txt", [](const QString &p, const Pages &) { return textPages(p); }, true},
        {"rdf", kSavedPages, "rdf", [](const QString &p, const Pages &) { return pageDocumentPages(p); }, true},
        {"pdf", 2, "pdf", [](const QString &p, const Pages &) { return pdfPages(p); }, false},
        {"rtf", 3, "rtf", [](const QString &p, const Pages &) { return rtfPages(p); }, false},
        {"xls", 4, "xlsx", [](const QString &p, const Pages &r) { return cutLike(workbookWords(p), r); }, true},
        {"doc", 5, "doc", nullptr, false},
        {"htm", 6, "htm", [](const QString &p, const Pages &) { return htmlPages(p); }, true},
    };
    return all;
}

class LongExport : public ::testing::TestWithParam<Format>
{
protected:
    void TearDown() override
    {
        qunsetenv("QUOVANT_RESIDENT_PAGES");
        qunsetenv("QUOVANT_NOW");
    }

    // The one file the report writes as `format` into `folder`.
    QString exported(int format, const QString &folder)
    {
        QDir().mkpath(folder);
        m_ui->folder = folder;
        if (format == kSavedPages) {
            int runs = 0;
            qv::report::Layout::setRunHook([&](const qv::report::Layout &l, const qv::report::PageDocument &pages) {
                pages.save(QDir(folder).filePath(l.name() + QStringLiteral(".rdf")));
                ++runs;
            });
            qv::demo::exportReport(m_report, 0);
            qv::report::Layout::setRunHook({});
            EXPECT_EQ(runs, 1);
            for (const QString &text : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files))
                QFile::remove(QDir(folder).filePath(text));
        } else {
            qv::demo::exportReport(m_report, format);
        }
        const QStringList files = QDir(folder).entryList(QDir::Files);
        if (files.size() != 1) {
            ADD_FAILURE() << "format " << format << " wrote " << files.join(QLatin1Char(' ')).toStdString()
                          << "; shown: " << m_ui->shownTexts(QStringLiteral("message")).join(QStringLiteral(" | ")).toStdString();
            return {};
        }
        return QDir(folder).filePath(files.first());
    }

    AuditReport m_report;
    qv::ui::UnattendedUi *m_ui = nullptr;
};

TEST_P(LongExport, HoldsTheTextExportsWordsPageByPage)
{
    const Format &f = GetParam();
    if (f.exportFormat == 5 && !haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the .doc is not checked";
    QString error;
    const QList<qv::demo::DemoReport> reports = qv::demo::demoReports(&error);
    const auto analytic = std::find_if(reports.begin(), reports.end(), [](const qv::demo::DemoReport &r) {
        return r.code == QLatin1String("C04R11");
    });
    ASSERT_NE(analytic, reports.end()) << "C04R11 is not in the demo's list " << error.toStdString();
    m_report = AuditReport{Audit::Generated, *analytic};
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(m_report.audit, work));
    qputenv("QUOVANT_NOW", FixedNow);
    m_ui = qv::ui::UnattendedUi::install();

    // The reference: the text export with every page in memory.
    qputenv("QUOVANT_RESIDENT_PAGES", "100000");
    const QString text = exported(0, work.filePath(QStringLiteral("reference")));
    ASSERT_FALSE(text.isEmpty());
    const Pages reference = textPages(text);
    ASSERT_GE(reference.size(), kLeastPages) << "the report is too short to spill past the page cache";

    qputenv("QUOVANT_RESIDENT_PAGES", "0");
    const QString file = exported(f.exportFormat, work.filePath(QStringLiteral("spilled")));
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(file.endsWith(QLatin1Char('.') + QLatin1String(f.suffix), Qt::CaseInsensitive)) << file.toStdString();

    Pages pages;
    if (f.exportFormat == 5) {
        const QString printed = work.filePath(QStringLiteral("printed"));
        const QString said = printWithWordProcessor({file}, printed);
        const QString pdf = QDir(printed).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice printed nothing: " << said.toStdString();
        pages = pdfPages(pdf);
    } else {
        pages = f.read(file, reference);
    }
    const QStringList faults = pageFaultsAgainst(reference, pages, f.inOrder);
    EXPECT_TRUE(faults.isEmpty()) << f.name << " against the text export of " << reference.size() << " pages:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, LongExport, ::testing::ValuesIn(formats()),
                         [](const ::testing::TestParamInfo<Format> &info) { return std::string(info.param.name); });

} // namespace
