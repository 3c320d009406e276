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

#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::demo::Audit;
using qv::demo::AuditReport;
using namespace qv::report::testing;

namespace {

class PageCheck : public ::testing::TestWithParam<AuditReport>
{
};

TEST_P(PageCheck, ReadsRight)
{
    const AuditReport &c = GetParam();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(c.audit, work)) << "no database " << qv::demo::databaseOf(c.audit).toStdString();
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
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
    qv::demo::exportReport(c, 2);
    qv::report::Layout::setRunHook({});

    const QStringList pdfs = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    if (c.audit == Audit::Demo) {
        ASSERT_FALSE(pdfs.isEmpty()) << "wrote no PDF; shown: " << ui->shownTexts(QStringLiteral("message")).join(QStringLiteral(" | ")).toStdString();
    }
    for (const QString &pdf : pdfs) {
        const QList<PdfPage> pages = readPdfPages(QDir(out).filePath(pdf));
        EXPECT_FALSE(pages.isEmpty()) << pdf.toStdString();
        for (const QString &f : pageFaults(pages) + leakFaults(pages))
            faults << pdf + QStringLiteral(" ") + f;
    }
    EXPECT_GE(runs, pdfs.isEmpty() ? 0 : 1);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Reports, PageCheck, ::testing::ValuesIn(qv::demo::everyReportOnEveryAudit()),
                         [](const ::testing::TestParamInfo<AuditReport> &info) {
                             return std::string(qv::demo::auditName(info.param.audit)) + "_"
                                    + info.param.report.code.toStdString();
                         });

} // namespace
