// Word-processor files of more than 999 pages as LibreOffice prints them:
// the .rtf and the .doc of a report, printed, have the PDF's pages, one
// sheet a page, and every sheet reads "Pagina K de N" on one line, the
// number of four digits past sheet 999. Each file prints a thousand sheets
// and more, so the cases run in the full check only
// (QUOVANT_RTF_CHECK_ALL=1 bin/rtf_check_tests); the report engine's own
// test holds the same fault on a dozen pages.
#include "PdfPageCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "data/SqliteConnection.h"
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

// A report on an audit, the audit's first observation's description made
// `lines` numbered lines long where asked (one row over a thousand pages).
struct LongCase
{
    const char *label;
    Audit audit;
    const char *code;
    int lines = 0;
};

void PrintTo(const LongCase &c, std::ostream *os) { *os << c.label; }

QList<LongCase> longCases()
{
    if (!qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL"))
        return {};
    return {
        // 1,061 pages: a table report of many rows.
        {"ManyObservations_C04R21", Audit::ManyObservations, "C04R21"},
        // 1,036 pages: one observation's text over them.
        {"Demo_C04R14_15000Lines", Audit::Demo, "C04R14", 15000},
        // 1,385 pages, each filled to its foot.
        {"OneAudit_C04R14_20000Lines", Audit::OneAudit, "C04R14", 20000},
    };
}

// The first observation (in the order of its keys) of the audit the
// report's filter names gets `lines` numbered lines, each about four lines
// of the report's column.
bool lengthenFirstObservation(const QString &database, const QString &filter, int lines)
{
    static const QRegularExpression audit(QStringLiteral("AuditoriaId = '([^']+)'"));
    const QString id = audit.match(filter).captured(1);
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("Línea %1 de la descripción de la observación, con su número").arg(i);
    qv::data::SqliteConnection db;
    return !id.isEmpty() && db.open(database)
           && db.run(QStringLiteral("Update AuditoriasObservaciones Set Descripcion = ? Where rowid = (Select rowid From "
                                    "AuditoriasObservaciones Where AuditoriaId = ? Order By PlanId, CicloId, ProcesoId, "
                                    "ObjetivoId, TareaId, ObservacionId Limit 1)"),
                     {qv::Variant(text.join(QLatin1Char('\n'))), qv::Variant(id)}, {}, nullptr);
}

class PastPage999 : public ::testing::TestWithParam<LongCase>
{
};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PastPage999);

TEST_P(PastPage999, EverySheetReadsItsNumberOnOneLine)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing";
    const LongCase &c = GetParam();
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    const auto listed = std::find_if(reports.begin(), reports.end(),
                                     [&](const DemoReport &r) { return r.code == QLatin1String(c.code); });
    ASSERT_NE(listed, reports.end()) << error.toStdString();
    const AuditReport report{c.audit, *listed};
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(c.audit, work)) << "no database " << qv::demo::databaseOf(c.audit).toStdString();
    if (c.lines > 0) {
        ASSERT_TRUE(lengthenFirstObservation(work.filePath(QStringLiteral("audit.sqlite")),
                                             qv::demo::filterFor(c.audit, report.report), c.lines));
    }
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();

    // Our pages, then the .rtf and the .doc.
    int pages = 0;
    qv::report::Layout::setRunHook(
        [&](const qv::report::Layout &, const qv::report::PageDocument &doc) { pages = doc.count(); });
    ui->folder = work.filePath(QStringLiteral("pdf"));
    QDir().mkpath(ui->folder);
    qv::demo::exportReport(report, 2);
    qv::report::Layout::setRunHook({});
    ASSERT_GT(pages, 999) << "the case prints fewer than a thousand pages";
    QStringList files;
    for (const auto &[format, suffix] : {std::pair{3, "rtf"}, std::pair{5, "doc"}}) {
        ui->folder = work.filePath(QLatin1String(suffix));
        QDir().mkpath(ui->folder);
        qv::demo::exportReport(report, format);
        const QStringList written = QDir(ui->folder).entryList({QStringLiteral("*.") + QLatin1String(suffix)}, QDir::Files);
        ASSERT_EQ(written.size(), 1) << suffix << ": "
                                     << ui->shownTexts(QStringLiteral("message")).join(QStringLiteral(" | ")).toStdString();
        // Named apart, for their prints land in one folder.
        const QString file = work.filePath(QStringLiteral("%1-%2.%2").arg(QLatin1String(c.code), QLatin1String(suffix)));
        ASSERT_TRUE(QFile::rename(QDir(ui->folder).filePath(written.first()), file));
        files << file;
    }
    qunsetenv("QUOVANT_NOW");

    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString said = printWithWordProcessor(files, printed);
    for (const QString &file : std::as_const(files)) {
        SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
        const QList<PdfPage> sheets =
            readPdfWords(QDir(printed).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf")));
        ASSERT_FALSE(sheets.isEmpty()) << "no print: " << said.toStdString();
        EXPECT_EQ(sheets.size(), pages) << "one sheet a page";
        const QStringList faults = pageNumberFaults(sheets);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " sheets:\n"
                                      << faults.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, PastPage999, ::testing::ValuesIn(longCases()),
                         [](const ::testing::TestParamInfo<LongCase> &info) { return std::string(info.param.label); });

} // namespace
