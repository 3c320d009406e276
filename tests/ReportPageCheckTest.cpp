// Every report of the demo's list (scripts/demo-reports.txt) as a reader
// gets it: a PDF on A4 portrait, run on the demo audit, on the long-names
// audit 2009007, on an audit of a small generated database and on one of a
// generated database whose names run to three lines. The PDF read back
// shows no word over a word, no rule through a word, no frame short of its
// text, no empty date, placeholder or RTF markup; the run's page model has
// every text inside its field and its band, every designed row on one
// line, no heading as the last thing on a page, no footer as the first and
// no page with an empty body.
#include "DemoReportList.h"
#include "PageModelCheck.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"

#include "automation/ClassRegistry.h"
#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::demo::Audit;
using qv::demo::DemoReport;
using namespace qv::report::testing;

namespace {

struct PageCheckCase
{
    Audit audit;
    DemoReport report;
};

void PrintTo(const PageCheckCase &c, std::ostream *os) { *os << c.report.code.toStdString(); }

QList<PageCheckCase> cases()
{
    QString error;
    QList<PageCheckCase> all;
    QSet<QString> seen;
    for (const DemoReport &r : qv::demo::demoReports(&error)) {
        if (seen.contains(r.code))
            continue;
        seen.insert(r.code);
        all << PageCheckCase{Audit::Demo, r};
        // The long-names audit runs the reports of one audit (its filters,
        // its rating, its observations under follow-up); the generated
        // databases run every report.
        if (qv::demo::namesTheAudit(r))
            all << PageCheckCase{Audit::LongNames, r};
        all << PageCheckCase{Audit::Generated, r} << PageCheckCase{Audit::GeneratedLongNames, r};
    }
    return all;
}

class PageCheck : public ::testing::TestWithParam<PageCheckCase>
{
};

TEST_P(PageCheck, ReadsRight)
{
    const PageCheckCase &c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString database = work.filePath(QStringLiteral("audit.sqlite"));
    const QString source = qv::demo::databaseOf(c.audit);
    ASSERT_TRUE(QFile::copy(source, database)) << "no database " << source.toStdString();
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    qputenv("QUOVANT_DB", QFile::encodeName(database));
    qputenv("QUOVANT_USER", "auditor");
    qputenv("QUOVANT_CONFIG_DIR", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->folder = out;

    // Each run's page model, checked as the run ends.
    QStringList faults;
    int runs = 0;
    qv::report::Layout::setRunHook([&](const qv::report::Layout &l, const qv::report::PageDocument &pages) {
        ++runs;
        for (const QString &f : pageModelFaults(pages))
            faults << l.name() + QStringLiteral(" ") + f;
    });
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
    entry->set(QStringLiteral("ObjectName"), c.report.code);
    entry->set(QStringLiteral("Preview"), false);
    entry->set(QStringLiteral("ExportFormat"), 2);
    entry->set(QStringLiteral("PaperSize"), 9);
    entry->set(QStringLiteral("PaperOrientation"), 1);
    entry->set(QStringLiteral("ReportFilter"), qv::demo::filterFor(c.audit, c.report));
    entry->call(QStringLiteral("Build"));
    entry->call(QStringLiteral("Kill"));
    qv::report::Layout::setRunHook({});

    const QStringList pdfs = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    if (c.audit == Audit::Demo)
        ASSERT_FALSE(pdfs.isEmpty()) << "wrote no PDF; shown: " << ui->shownTexts(QStringLiteral("message")).join(QStringLiteral(" | ")).toStdString();
    for (const QString &pdf : pdfs) {
        const QList<PdfPage> pages = readPdfPages(QDir(out).filePath(pdf));
        EXPECT_FALSE(pages.isEmpty()) << pdf.toStdString();
        for (const QString &f : pageFaults(pages) + leakFaults(pages))
            faults << pdf + QStringLiteral(" ") + f;
    }
    EXPECT_GE(runs, pdfs.isEmpty() ? 0 : 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports, PageCheck, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<PageCheckCase> &info) {
                             return std::string(qv::demo::auditName(info.param.audit)) + "_"
                                    + info.param.report.code.toStdString();
                         });

} // namespace
