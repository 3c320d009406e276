// The word-processor files as a person opening them in LibreOffice gets
// them: each report of the demo's list that writes RTF or .doc, and the
// reports whose pages a word processor laid out worst, run on the demo
// audit, the long-names audit, a generated database and one whose names
// run to three lines, and reports whose pages the engine filled to their
// foot on databases that have many, with the clock fixed. The PDF
// LibreOffice prints from the file, and from an RTF file saved as .doc by
// LibreOffice, has the pages of ours, every word of ours in order (each
// line of ours whole, its words left to right, each within 2 mm of where
// ours has it), and every rule of ours of 5 mm or more where ours has it
// (found in LibreOffice's page images, within 1 mm, at least 80 % of its
// length). Our rules come from the run's page model.
// QUOVANT_RTF_CHECK_ALL=1 bin/rtf_check_tests checks every report of the
// list on every audit (a long run by hand); QUOVANT_RTF_PICTURES=FOLDER
// keeps LibreOffice's prints there.
#include "DemoReportList.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using qv::demo::Audit;
using qv::demo::AuditReport;
using qv::demo::DemoReport;
using namespace qv::report::testing;

namespace {

// The report date of the demo audit, as the demo-text test fixes the clock.
const char *const FixedNow = "2010-09-08T10:00:00";
// The reports a word processor laid out worst: pages, rules, narrow columns;
// and C01R06, whose generated plan ends its first page with a run of kept
// rows (a process over its task) that fits there.
const QStringList Hardest = {QStringLiteral("C09R02"), QStringLiteral("C05R05"), QStringLiteral("C05R07"),
                             QStringLiteral("C08R05"), QStringLiteral("C04R01"), QStringLiteral("C04R22"),
                             QStringLiteral("C01R06")};

// Reports whose pages the engine filled to their foot, on databases with
// many such pages: the .doc spilled a page's last rows onto a sheet of
// their own where the Word 97 form set rows taller than written.
const QList<std::pair<Audit, QString>> Filled = {
    {Audit::OneAudit, QStringLiteral("C04R14")},
    {Audit::LargeLongTexts, QStringLiteral("C06R01")},
    {Audit::LargeLongTexts, QStringLiteral("C06R28")},
};

// Pages drawn at a resolution that tells 1 mm (6 pixels).
constexpr double kDpi = 150;
constexpr double kMm = 1440 / 25.4; // twips
constexpr int kShortestRule = int(5 * kMm);
constexpr int kNearRule = int(kMm);
constexpr double kShownShare = 0.8;

// The room each page's body leaves above its page footer in the PDF: from
// the footer's first item up to the lowest item of the rest (texts by their
// boxes, lines by their weight), in twips; a page without a footer has room
// enough.
int pdfRoom(const qv::report::Page &page)
{
    using qv::report::PageItem;
    int footer = INT_MAX, body = 0;
    for (const PageItem &it : page.items) {
        if (!qv::report::showsInk(it))
            continue;
        const int reach = it.kind == PageItem::Line ? std::max(1, it.style.lineWeight) * 15 / 2 : 0;
        if (it.sectionKind == qv::report::SectionKind::PageFooter)
            footer = std::min(footer, it.rect.top() - reach);
        else
            body = std::max(body, it.rect.top() + it.rect.height() + reach);
    }
    return footer == INT_MAX ? INT_MAX : footer - body;
}

// The room each page's body leaves above the page footer in the file (the
// paper's height less the footer's room, the top margin, the paragraph that
// opens the page, the rows' least heights and the last row's border),
// against a line of the page's body text (the line height most of its
// paragraphs have): where a word processor sets a row a little taller than
// written, the room takes it and the page keeps its rows. A page the PDF
// fills closer to its footer than that leaves at least the PDF's room. One
// text a page with less room.
QStringList roomFaults(const QByteArray &rtf, const QString &file, const QList<int> &pdfRooms)
{
    static const QRegularExpression paper(QStringLiteral(R"(\\pghsxn(\d+))")),
        top(QStringLiteral(R"(\\margtsxn(\d+))")), bottom(QStringLiteral(R"(\\margbsxn(\d+))")),
        footerFromFoot(QStringLiteral(R"(\\footery(\d+))")),
        opening(QStringLiteral(R"(\\pard\\plain(?:\\pagebb)?\\sl-(\d{2,})\{\\fs2 \}\\par)")),
        row(QStringLiteral(R"(\\trrh-?(\d+))")), pitch(QStringLiteral(R"(\\pard\\intbl[^{]*\\sl-(\d+))")),
        rowFormat(QStringLiteral(R"(\\trowd[^\n]*\n[^\n]*)")), lastBorder(QStringLiteral(R"(\\clbrdrb\\brdr\w+\\brdrw(\d+))"));
    const QString text = QString::fromLatin1(rtf);
    const auto number = [](const QRegularExpression &re, QStringView in) { return re.match(in).captured(1).toInt(); };
    const auto rowsOf = [&](QStringView part) {
        int height = 0, border = 0;
        for (auto m = row.globalMatch(part); m.hasNext();)
            height += m.next().captured(1).toInt();
        // Only the last row's bottom border adds to a table's height.
        QString last;
        for (auto m = rowFormat.globalMatch(part); m.hasNext();)
            last = m.next().captured(0);
        for (auto m = lastBorder.globalMatch(last); m.hasNext();)
            border = std::max(border, m.next().captured(1).toInt());
        // Paragraphs of a twip between tables and after the last.
        return height + border + int(part.count(QLatin1String("\\pard\\plain\\sl-1{\\fs2 }")));
    };
    QStringList faults;
    int n = 0;
    QStringList sections = text.split(QStringLiteral("\\sectd"));
    sections.removeFirst();
    for (const QString &section : std::as_const(sections)) {
        const qsizetype footerAt = section.indexOf(QLatin1String("{\\footer "));
        if (footerAt < 0)
            continue;
        // The footer group, to its closing brace.
        qsizetype end = footerAt, depth = 0;
        for (; end < section.size(); ++end) {
            if (section[end] == QLatin1Char('\\')) {
                ++end;
                continue;
            }
            if (section[end] == QLatin1Char('{'))
                ++depth;
            else if (section[end] == QLatin1Char('}') && --depth == 0)
                break;
        }
        const int height = number(paper, section);
        // Where the body must end: the bottom margin, or the footer's top.
        const int footerTop =
            height - number(footerFromFoot, section) - rowsOf(QStringView(section).sliced(footerAt, end - footerAt));
        const int foot = std::min(height - number(bottom, section), footerTop);
        const QString pages = section.mid(end + 1);
        QList<QRegularExpressionMatch> opens;
        for (auto m = opening.globalMatch(pages); m.hasNext();)
            opens << m.next();
        for (qsizetype i = 0; i < opens.size(); ++i) {
            const qsizetype from = opens[i].capturedEnd();
            const QStringView page =
                QStringView(pages).sliced(from, (i + 1 < opens.size() ? opens[i + 1].capturedStart() : pages.size()) - from);
            QHash<int, int> pitches;
            for (auto m = pitch.globalMatch(page); m.hasNext();)
                if (const int p = m.next().captured(1).toInt(); p > 1)
                    ++pitches[p];
            int line = 0;
            for (auto it = pitches.begin(); it != pitches.end(); ++it)
                if (line == 0 || it.value() > pitches[line])
                    line = it.key();
            const int room = foot - number(top, section) - opens[i].captured(1).toInt() - rowsOf(page);
            const int asked = std::max(0, std::min(line, pdfRooms.value(n, INT_MAX)));
            ++n;
            if (room < asked)
                faults << QStringLiteral("%1 page %2: %3 twips between its body and its footer, less than %4 (a line "
                                         "of its text, %5, or the PDF's room)")
                              .arg(file).arg(n).arg(room).arg(asked).arg(line);
        }
    }
    return faults;
}

QList<AuditReport> cases()
{
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    QList<AuditReport> all;
    // The reports of pages filled to their foot, as RTF.
    for (const auto &[audit, code] : Filled) {
        const auto it = std::find_if(reports.begin(), reports.end(), [&](const DemoReport &r) { return r.code == code; });
        if (it == reports.end())
            continue;
        DemoReport r = *it;
        r.format = QStringLiteral("rtf");
        all << AuditReport{audit, r};
    }
    if (qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL")) {
        // Every report of the list as RTF (or .doc) on every audit: a longer
        // run by hand, bin/rtf_check_tests with the variable set.
        for (AuditReport c : qv::demo::everyReportOnEveryAudit()) {
            if (c.report.format != QLatin1String("doc"))
                c.report.format = QStringLiteral("rtf");
            all << c;
        }
        return all;
    }
    QSet<QString> listed;
    for (const DemoReport &r : reports)
        if (r.format == QLatin1String("rtf") || r.format == QLatin1String("doc")) {
            all << AuditReport{Audit::Demo, r};
            listed << r.code;
        }
    for (const QString &code : Hardest) {
        const auto it = std::find_if(reports.begin(), reports.end(), [&](const DemoReport &r) { return r.code == code; });
        if (it == reports.end())
            continue;
        DemoReport r = *it;
        r.format = QStringLiteral("rtf");
        if (!listed.contains(code))
            all << AuditReport{Audit::Demo, r};
        if (qv::demo::namesTheAudit(r))
            all << AuditReport{Audit::LongNames, r};
        all << AuditReport{Audit::Generated, r} << AuditReport{Audit::GeneratedLongNames, r};
    }
    return all;
}

class RtfCheck : public ::testing::TestWithParam<AuditReport>
{
};

TEST_P(RtfCheck, WordProcessorPrintsThePagesOfThePdf)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    const AuditReport &c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(c.audit, work)) << "no database " << qv::demo::databaseOf(c.audit).toStdString();
    qputenv("QUOVANT_NOW", FixedNow);
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();

    // Our PDF, with each run's rules and texts page by page; then the
    // word-processor file.
    QList<QList<QList<QLine>>> runs;
    QList<QList<QList<PageText>>> runTexts;
    QList<QList<int>> runRooms;
    const auto produce = [&](int format, const QString &folder, bool keepRules) {
        QDir().mkpath(folder);
        ui->folder = folder;
        if (keepRules)
            qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
                QList<QList<QLine>> perPage;
                QList<QList<PageText>> textsPerPage;
                QList<int> rooms;
                for (int p = 0; p < pages.count(); ++p) {
                    perPage << pageRules(pages.pages.at(p), kShortestRule);
                    textsPerPage << pageTexts(pages.pages.at(p));
                    rooms << pdfRoom(pages.pages.at(p));
                }
                runs << perPage;
                runTexts << textsPerPage;
                runRooms << rooms;
            });
        qv::demo::exportReport(c, format);
        qv::report::Layout::setRunHook({});
    };
    const QString pdfFolder = work.filePath(QStringLiteral("pdf"));
    const QString wordFolder = work.filePath(QStringLiteral("word"));
    produce(2, pdfFolder, true);
    const bool doc = c.report.format == QLatin1String("doc");
    produce(doc ? 5 : 3, wordFolder, false);
    qunsetenv("QUOVANT_NOW");

    const QStringList pdfs = QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // Another audit may hold nothing for a report; the demo's holds something for each.
    if (pdfs.isEmpty()) {
        EXPECT_NE(c.audit, Audit::Demo) << "wrote no PDF; shown: "
                                        << ui->shownTexts(QStringLiteral("message")).join(QStringLiteral(" | ")).toStdString();
        return;
    }
    QStringList files =
        QDir(wordFolder).entryList({doc ? QStringLiteral("*.doc") : QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(runs.size(), pdfs.size()) << "one run for each PDF written";
    ASSERT_EQ(files.size(), pdfs.size()) << "one word-processor file for each PDF: " << files.join(QLatin1Char(' ')).toStdString();
    for (QString &f : files)
        f = QDir(wordFolder).filePath(f);
    // An RTF file is also printed as an auditor who saves it as .doc gets
    // it: LibreOffice's Word 97 form, which sets rows of less than its
    // least height that high.
    const QString printed = work.filePath(QStringLiteral("printed"));
    QString said;
    QStringList prints = files;
    if (!doc) {
        const QString saved = work.filePath(QStringLiteral("saved"));
        said = convertWithWordProcessor(files, saved, QStringLiteral("doc"));
        for (const QString &f : std::as_const(files)) {
            const QString from = QDir(saved).filePath(QFileInfo(f).completeBaseName() + QStringLiteral(".doc"));
            const QString to = QDir(saved).filePath(QFileInfo(f).completeBaseName() + QStringLiteral("-saved.doc"));
            ASSERT_TRUE(QFile::rename(from, to)) << "LibreOffice saved no " << from.toStdString() << ":\n" << said.toStdString();
            prints << to;
        }
    }
    said += printWithWordProcessor(prints, printed);
    const QString pictures = qEnvironmentVariable("QUOVANT_RTF_PICTURES");

    QStringList faults;
    // Our PDFs as read and drawn, each once for its prints.
    QMap<qsizetype, QList<PdfPage>> oursOf;
    QMap<qsizetype, QList<QImage>> ourImagesOf;
    for (qsizetype i = 0; i < prints.size(); ++i) {
        const qsizetype f = i % pdfs.size();
        const QString name = QFileInfo(pdfs[f]).completeBaseName();
        const QString file = QFileInfo(prints[i]).fileName();
        ASSERT_EQ(QFileInfo(files[f]).completeBaseName(), name);
        const QString theirsPdf = QDir(printed).filePath(QFileInfo(prints[i]).completeBaseName() + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(theirsPdf)) << "LibreOffice printed no " << theirsPdf.toStdString() << ":\n" << said.toStdString();
        if (!pictures.isEmpty()) {
            const QString kept = QDir(pictures).filePath(QStringLiteral("%1-%2-word-processor.pdf")
                                                             .arg(QLatin1String(qv::demo::auditName(c.audit)),
                                                                  QFileInfo(prints[i]).completeBaseName()));
            QFile::remove(kept);
            QFile::copy(theirsPdf, kept);
        }
        const QString oursPdf = QDir(pdfFolder).filePath(pdfs[f]);
        if (i < files.size() && !doc) {
            QFile rtf(files[f]);
            ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
            faults << roomFaults(rtf.readAll(), file, runRooms[f]);
        }
        if (!oursOf.contains(f))
            oursOf[f] = readPdfPages(oursPdf);
        const QList<PdfPage> &ours = oursOf[f];
        const QList<PdfPage> theirs = readPdfPages(theirsPdf);
        ASSERT_FALSE(ours.isEmpty()) << pdfs[f].toStdString();
        if (theirs.size() != ours.size()) {
            faults << QStringLiteral("%1: the word processor prints %2 pages, the PDF has %3").arg(file).arg(theirs.size()).arg(ours.size());
            continue;
        }
        if (!ourImagesOf.contains(f))
            ourImagesOf[f] = pageImages(oursPdf, kDpi);
        const QList<QImage> &ourImages = ourImagesOf[f];
        const QList<QImage> theirImages = pageImages(theirsPdf, kDpi);
        const QList<QList<QLine>> &rules = runs[f];
        const QList<QList<PageText>> &texts = runTexts[f];
        ASSERT_EQ(ourImages.size(), ours.size());
        ASSERT_EQ(theirImages.size(), ours.size());
        ASSERT_EQ(rules.size(), ours.size());
        for (int p = 0; p < ours.size(); ++p) {
            for (const QString &text : textFaults(texts[p], ours[p], theirs[p]))
                faults << QStringLiteral("%1 page %2: %3").arg(file).arg(p + 1).arg(text);
            for (const QLine &r : rules[p]) {
                // A rule our own page does not show (drawn over) is not asked for.
                if (ruleShownShare(ourImages[p], kDpi, r, kNearRule) < kShownShare)
                    continue;
                const double share = ruleShownShare(theirImages[p], kDpi, r, kNearRule);
                if (share < kShownShare)
                    faults << QStringLiteral("%1 page %2: the rule from (%3, %4) to (%5, %6) mm shows %7 % of its length")
                                  .arg(file).arg(p + 1)
                                  .arg(r.x1() / kMm, 0, 'f', 1).arg(r.y1() / kMm, 0, 'f', 1)
                                  .arg(r.x2() / kMm, 0, 'f', 1).arg(r.y2() / kMm, 0, 'f', 1)
                                  .arg(int(share * 100));
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports, RtfCheck, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<AuditReport> &info) {
    return std::string(qv::demo::auditName(info.param.audit)) + "_" + info.param.report.caseName().toStdString();
});

} // namespace
