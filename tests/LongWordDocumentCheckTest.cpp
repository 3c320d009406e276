// A .doc too long for LibreOffice to keep its pages, exported and printed:
// C09R02 of entity 1 on the long-document database, 1,400 pages from an RTF
// of 25 MB, whose .doc LibreOffice prints with more sheets than pages, the
// page number of every sheet broken over lines. The export that wrote it
// says so in its one box, not "La Exportación Finalizó con Éxito" alone.
// The conversion and the print take some 7 minutes, so the case runs in
// the full check only (QUOVANT_RTF_CHECK_ALL=1 bin/rtf_check_tests); the
// exit status tests hold the box with a stand-in word processor.
#include "PdfPageCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using qv::demo::Audit;
using qv::demo::AuditReport;
using qv::demo::DemoReport;
using namespace qv::report::testing;

namespace {

class LongWordDocument : public ::testing::TestWithParam<const char *>
{
};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LongWordDocument);

TEST_P(LongWordDocument, ThatLibreOfficeCannotKeepPageForPageIsToldAsSuch)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing";
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    const auto listed = std::find_if(reports.begin(), reports.end(),
                                     [&](const DemoReport &r) { return r.code == QLatin1String(GetParam()); });
    ASSERT_NE(listed, reports.end()) << error.toStdString();
    const AuditReport report{Audit::LongDocument, *listed};
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(report.audit, work))
        << "no database " << qv::demo::databaseOf(report.audit).toStdString();
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    int pages = 0;
    qv::report::Layout::setRunHook(
        [&](const qv::report::Layout &, const qv::report::PageDocument &doc) { pages = doc.count(); });
    ui->folder = work.filePath(QStringLiteral("doc"));
    QDir().mkpath(ui->folder);
    qv::demo::exportReport(report, 5);
    qv::report::Layout::setRunHook({});
    qunsetenv("QUOVANT_NOW");

    const QStringList said = ui->shownTexts(QStringLiteral("message"));
    const QString doc = QDir(ui->folder).filePath(QStringLiteral("R%1.doc").arg(report.report.code));
    ASSERT_TRUE(QFile::exists(doc)) << said.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said.first().startsWith(QString::fromUtf8("La Exportación Finalizó con Éxito. Advertencia: el documento")))
        << said.first().toStdString();

    // The print that makes the warning true: were it page for page, the
    // size past which the export warns would want measuring again.
    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString told = printWithWordProcessor({doc}, printed);
    const QList<PdfPage> sheets = readPdfWords(QDir(printed).filePath(QStringLiteral("R%1.pdf").arg(report.report.code)));
    ASSERT_FALSE(sheets.isEmpty()) << "no print: " << told.toStdString();
    const QStringList faults = pageNumberFaults(sheets);
    EXPECT_TRUE(sheets.size() != pages || !faults.isEmpty())
        << "LibreOffice printed the .doc of " << pages << " pages page for page";
    RecordProperty("pages", pages);
    RecordProperty("sheets", int(sheets.size()));
}

QList<const char *> longDocuments()
{
    if (!qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL"))
        return {};
    return {"C09R02"};
}

INSTANTIATE_TEST_SUITE_P(Reports, LongWordDocument, ::testing::ValuesIn(longDocuments()),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
