// The word-processor files as a person opening them in LibreOffice gets
// them: each report of the demo's list that writes RTF or .doc, and the
// reports whose pages a word processor laid out worst, run on the demo
// audit, the long-names audit and a generated database with the clock
// fixed; the PDF LibreOffice prints from the file has the pages of ours,
// every word of ours in order (each line of ours whole, its words left to
// right, where ours has it), and every rule of ours of 5 mm or more where
// ours has it (found in LibreOffice's page images, within 1 mm, at least
// 80 % of its length). Our rules come from the run's page model.
// QUOVANT_RTF_CHECK_ALL=1 bin/rtf_check_tests checks every report of the
// list on every audit (a long run by hand).
#include "DemoReportList.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"

#include "automation/ClassRegistry.h"
#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using qv::demo::Audit;
using qv::demo::DemoReport;
using namespace qv::report::testing;

namespace {

// The report date of the demo audit, as the demo-text test fixes the clock.
const char *const FixedNow = "2010-09-08T10:00:00";
// The reports a word processor laid out worst: pages, rules, narrow columns.
const QStringList Hardest = {QStringLiteral("C09R02"), QStringLiteral("C05R05"), QStringLiteral("C05R07"),
                             QStringLiteral("C08R05"), QStringLiteral("C04R01"), QStringLiteral("C04R22")};

constexpr double kDpi = 150;
constexpr double kMm = 1440 / 25.4; // twips
constexpr double kShortestRule = 5 * kMm;
constexpr double kNearRule = 1 * kMm;
constexpr double kShownShare = 0.8;

struct RtfCase
{
    Audit audit;
    DemoReport report;
};

void PrintTo(const RtfCase &c, std::ostream *os)
{
    *os << qv::demo::auditName(c.audit) << ' ' << c.report.code.toStdString() << ' ' << c.report.format.toStdString();
}

QList<RtfCase> cases()
{
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    QList<RtfCase> all;
    if (qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL")) {
        // Every report of the list as RTF (or .doc) on every audit: a longer
        // run by hand, bin/rtf_check_tests with the variable set.
        QSet<QString> seen;
        for (DemoReport r : reports) {
            if (seen.contains(r.code))
                continue;
            seen << r.code;
            if (r.format != QLatin1String("doc"))
                r.format = QStringLiteral("rtf");
            all << RtfCase{Audit::Demo, r};
            if (qv::demo::namesTheAudit(r))
                all << RtfCase{Audit::LongNames, r};
            all << RtfCase{Audit::Generated, r};
        }
        return all;
    }
    QSet<QString> listed;
    for (const DemoReport &r : reports)
        if (r.format == QLatin1String("rtf") || r.format == QLatin1String("doc")) {
            all << RtfCase{Audit::Demo, r};
            listed << r.code;
        }
    for (const QString &code : Hardest) {
        const auto it = std::find_if(reports.begin(), reports.end(), [&](const DemoReport &r) { return r.code == code; });
        if (it == reports.end())
            continue;
        DemoReport r = *it;
        r.format = QStringLiteral("rtf");
        if (!listed.contains(code))
            all << RtfCase{Audit::Demo, r};
        if (qv::demo::namesTheAudit(r))
            all << RtfCase{Audit::LongNames, r};
        all << RtfCase{Audit::Generated, r};
    }
    return all;
}

// A rule of a page as our run drew it: a straight stroke in twips.
struct PageRule
{
    QLine line;
    int weight; // twips
};

bool visible(qint64 ole)
{
    const int r = int(ole & 0xFF), g = int((ole >> 8) & 0xFF), b = int((ole >> 16) & 0xFF);
    return (r * 299 + g * 587 + b * 114) / 1000 < 200;
}

// The solid upright and level strokes of a page of ours of 5 mm or more:
// lines, the sides of boxes, the bordered sides of texts.
QList<PageRule> rulesOf(const qv::report::Page &page)
{
    using qv::report::PageItem;
    QList<PageRule> rules;
    const auto add = [&](QLine l, int weight) {
        if ((l.dx() == 0 || l.dy() == 0) && std::max(std::abs(l.dx()), std::abs(l.dy())) >= kShortestRule)
            rules << PageRule{l, weight};
    };
    for (const PageItem &it : page.items) {
        const auto &st = it.style;
        const int weight = std::max(1, st.lineWeight) * 15;
        const QRect &r = it.rect;
        const QLine top(r.left(), r.top(), r.left() + r.width(), r.top());
        const QLine bottom(r.left(), r.top() + r.height(), r.left() + r.width(), r.top() + r.height());
        const QLine left(r.left(), r.top(), r.left(), r.top() + r.height());
        const QLine right(r.left() + r.width(), r.top(), r.left() + r.width(), r.top() + r.height());
        if (it.kind == PageItem::Line && st.lineStyle == 1 && visible(st.lineColor)) {
            add(it.line, weight);
        } else if (it.kind == PageItem::Shape && st.shape == 0 && st.lineStyle == 1 && visible(st.lineColor)) {
            for (const QLine &side : {top, bottom, left, right})
                add(side, weight);
        } else if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && visible(st.borderColor)) {
            const QLine sides[] = {left, top, right, bottom};
            for (int i = 0; i < 4; ++i)
                if (st.borderStyle[i])
                    add(sides[i], 15);
        }
    }
    return rules;
}

QString run(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("<timed out>");
    }
    return QString::fromLocal8Bit(p.readAll());
}

// Each page of `pdf` as a grey image at kDpi.
QList<QImage> pageImages(const QString &pdf, const QString &folder)
{
    QDir().mkpath(folder);
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(kDpi), pdf,
                                     QDir(folder).filePath(QStringLiteral("page"))},
        300000);
    QList<QImage> images;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("page-*.pgm")}, QDir::Files, QDir::Name))
        images << QImage(QDir(folder).filePath(name));
    return images;
}

// The share of a rule's length that is dark in `image` along one line of
// pixels (or two neighbouring ones) within kNearRule of the rule.
double shownShare(const QImage &image, const PageRule &rule)
{
    const double scale = kDpi / 1440;
    const bool level = rule.line.dy() == 0;
    const int along0 = int(std::lround(std::min(level ? rule.line.x1() : rule.line.y1(), level ? rule.line.x2() : rule.line.y2()) * scale));
    const int along1 = int(std::lround(std::max(level ? rule.line.x1() : rule.line.y1(), level ? rule.line.x2() : rule.line.y2()) * scale));
    const double across = (level ? rule.line.y1() : rule.line.x1()) * scale;
    const int near = int(std::ceil(kNearRule * scale));
    const auto dark = [&](int a, int c) {
        const int x = level ? a : c, y = level ? c : a;
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 200;
    };
    double best = 0;
    const int length = std::max(1, along1 - along0);
    for (int c = int(across) - near; c <= int(across) + near; ++c) {
        int shown = 0;
        for (int a = along0; a < along1; ++a)
            shown += dark(a, c) || dark(a, c + 1) ? 1 : 0;
        best = std::max(best, double(shown) / length);
    }
    return best;
}

// Our words line by line (a word joins the line of the word above it when
// its middle lies within half its height of that word's middle), each line
// left to right.
QList<QList<PdfWord>> linesOf(QList<PdfWord> words)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const PdfWord &a, const PdfWord &b) { return a.box.center().y() < b.box.center().y(); });
    QList<QList<PdfWord>> lines;
    for (const PdfWord &w : words) {
        if (lines.isEmpty() || w.box.center().y() - lines.last().first().box.center().y() > w.box.height() / 2)
            lines.append(QList<PdfWord>{});
        lines.last() << w;
    }
    for (QList<PdfWord> &line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
    return lines;
}

// Every line of ours read in the word processor's page: its words, in
// order, among the words whose middle lies within 2 mm of the line's
// middle (left to right). One text per line that does not read so.
QStringList lineFaults(const PdfPage &ours, const PdfPage &theirs)
{
    const double near = 2 / 25.4 * 72; // points
    QStringList faults;
    for (const QList<PdfWord> &line : linesOf(ours.words)) {
        double middle = 0;
        QStringList words;
        for (const PdfWord &w : line) {
            middle += w.box.center().y() / line.size();
            words << w.text;
        }
        QList<PdfWord> there;
        for (const PdfWord &w : theirs.words)
            if (std::abs(w.box.center().y() - middle) <= near)
                there << w;
        std::stable_sort(there.begin(), there.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
        QStringList read;
        for (const PdfWord &w : there)
            read << w.text;
        qsizetype at = 0;
        for (const QString &w : words) {
            at = read.indexOf(w, at);
            if (at < 0)
                break;
            ++at;
        }
        if (at < 0)
            faults << QStringLiteral("\"%1\" at %2 mm reads \"%3\"")
                          .arg(words.join(QLatin1Char(' ')))
                          .arg(middle * 25.4 / 72, 0, 'f', 1)
                          .arg(read.join(QLatin1Char(' ')));
    }
    return faults;
}

bool haveTools()
{
    for (const char *tool : {"soffice", "pdftotext", "pdftoppm", "pdftocairo"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    return true;
}

class RtfCheck : public ::testing::TestWithParam<RtfCase>
{
};

TEST_P(RtfCheck, WordProcessorPrintsThePagesOfThePdf)
{
    if (!haveTools())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    const RtfCase &c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString database = work.filePath(QStringLiteral("audit.sqlite"));
    ASSERT_TRUE(QFile::copy(qv::demo::databaseOf(c.audit), database)) << "no database " << qv::demo::databaseOf(c.audit).toStdString();
    qputenv("QUOVANT_DB", QFile::encodeName(database));
    qputenv("QUOVANT_USER", "auditor");
    qputenv("QUOVANT_NOW", FixedNow);
    qputenv("QUOVANT_CONFIG_DIR", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();

    // Our PDF, and each run's rules page by page; then the word-processor file.
    QList<QList<QList<PageRule>>> runs;
    const auto produce = [&](int format, const QString &folder, bool keepRules) {
        QDir().mkpath(folder);
        ui->folder = folder;
        if (keepRules)
            qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
                QList<QList<PageRule>> perPage;
                for (int p = 0; p < pages.count(); ++p)
                    perPage << rulesOf(pages.pages.at(p));
                runs << perPage;
            });
        qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
        entry->set(QStringLiteral("ObjectName"), c.report.code);
        entry->set(QStringLiteral("Preview"), false);
        entry->set(QStringLiteral("ExportFormat"), format);
        entry->set(QStringLiteral("PaperSize"), 9);
        entry->set(QStringLiteral("PaperOrientation"), 1);
        entry->set(QStringLiteral("ReportFilter"), qv::demo::filterFor(c.audit, c.report));
        entry->call(QStringLiteral("Build"));
        entry->call(QStringLiteral("Kill"));
        qv::report::Layout::setRunHook({});
    };
    const QString pdfFolder = work.filePath(QStringLiteral("pdf"));
    const QString wordFolder = work.filePath(QStringLiteral("word"));
    produce(2, pdfFolder, true);
    const bool doc = c.report.format == QLatin1String("doc");
    produce(doc ? 5 : 3, wordFolder, false);
    qunsetenv("QUOVANT_NOW");

    const QStringList pdfs = QDir(pdfFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    const QStringList files =
        QDir(wordFolder).entryList({doc ? QStringLiteral("*.doc") : QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // Another audit may hold nothing for a report; the demo's holds something for each.
    if (pdfs.isEmpty()) {
        EXPECT_NE(c.audit, Audit::Demo) << "wrote no PDF; shown: "
                                        << ui->shownTexts(QStringLiteral("message")).join(QStringLiteral(" | ")).toStdString();
        return;
    }
    ASSERT_EQ(runs.size(), pdfs.size()) << "one run for each PDF written";
    ASSERT_EQ(files.size(), pdfs.size()) << "one word-processor file for each PDF: " << files.join(QLatin1Char(' ')).toStdString();

    // LibreOffice prints every file in one start, with a profile of its own.
    const QString printed = work.filePath(QStringLiteral("printed"));
    QStringList args{QStringLiteral("-env:UserInstallation=")
                         + QUrl::fromLocalFile(work.filePath(QStringLiteral("lo-profile"))).toString(),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), printed};
    for (const QString &f : files)
        args << QDir(wordFolder).filePath(f);
    const QString said = run(QStringLiteral("soffice"), args, 900000);

    QStringList faults;
    for (qsizetype f = 0; f < pdfs.size(); ++f) {
        const QString name = QFileInfo(pdfs[f]).completeBaseName();
        ASSERT_EQ(QFileInfo(files[f]).completeBaseName(), name);
        const QString theirsPdf = QDir(printed).filePath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(theirsPdf)) << "LibreOffice printed no " << theirsPdf.toStdString() << ":\n" << said.toStdString();
        const QList<PdfPage> ours = readPdfPages(QDir(pdfFolder).filePath(pdfs[f]));
        const QList<PdfPage> theirs = readPdfPages(theirsPdf);
        ASSERT_FALSE(ours.isEmpty()) << pdfs[f].toStdString();
        if (theirs.size() != ours.size()) {
            faults << QStringLiteral("%1: the word processor prints %2 pages, the PDF has %3")
                          .arg(files[f]).arg(theirs.size()).arg(ours.size());
            continue;
        }
        const QList<QImage> ourImages = pageImages(QDir(pdfFolder).filePath(pdfs[f]), work.filePath(QStringLiteral("ours-%1").arg(f)));
        const QList<QImage> theirImages = pageImages(theirsPdf, work.filePath(QStringLiteral("theirs-%1").arg(f)));
        ASSERT_EQ(ourImages.size(), ours.size());
        ASSERT_EQ(theirImages.size(), ours.size());
        const QList<QList<PageRule>> &rules = runs[f];
        ASSERT_EQ(rules.size(), ours.size());
        for (int p = 0; p < ours.size(); ++p) {
            for (const QString &line : lineFaults(ours[p], theirs[p]))
                faults << QStringLiteral("%1 page %2: the line %3 in the word processor").arg(files[f]).arg(p + 1).arg(line);
            for (const PageRule &r : rules[p]) {
                // A rule our own page does not show (drawn over) is not asked for.
                if (shownShare(ourImages[p], r) < kShownShare)
                    continue;
                const double share = shownShare(theirImages[p], r);
                if (share < kShownShare)
                    faults << QStringLiteral("%1 page %2: the rule from (%3, %4) to (%5, %6) mm shows %7 % of its length")
                                  .arg(files[f]).arg(p + 1)
                                  .arg(r.line.x1() / kMm, 0, 'f', 1).arg(r.line.y1() / kMm, 0, 'f', 1)
                                  .arg(r.line.x2() / kMm, 0, 'f', 1).arg(r.line.y2() / kMm, 0, 'f', 1)
                                  .arg(int(share * 100));
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports, RtfCheck, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<RtfCase> &info) {
    return std::string(qv::demo::auditName(info.param.audit)) + "_" + info.param.report.caseName().toStdString();
});

} // namespace
