// Every report of the demo's list (scripts/demo-reports.txt) as a reader
// gets it: a PDF on A4 portrait, run on the demo audit, on the long-names
// audit 2009007, on an audit of a small generated database and on one of a
// generated database whose names run to three lines. The PDF read back
// shows no word over a word, no rule through a word, no frame short of its
// text, no empty date, placeholder or RTF markup; the run's page model has
// every text inside its field and its band, every designed row on one
// line, no heading as the last thing on a page, no footer as the first, no
// caption at a page's foot without its field, no page footer within 5 mm
// of the paper's edge and no page with an empty body.
#include "DemoReportList.h"
#include "PageModelCheck.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"

#include "data/SqliteConnection.h"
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

// C04R36 on an audit whose "Consideraciones Generales" runs to a page's
// foot: at every length, "Copia de Este Informe :" prints on the page of
// the list of recipients it introduces. The lengths tried, a 110-character
// sentence at a time, are those around the one at which the list first
// goes to the next page, found by halving.
TEST(CaptionKeep, C04R36KeepsCopiaDeEsteInformeWithItsList)
{
    QString error;
    qv::demo::DemoReport report;
    for (const qv::demo::DemoReport &r : qv::demo::demoReports(&error))
        if (r.code == QLatin1String("C04R36"))
            report = r;
    ASSERT_FALSE(report.code.isEmpty()) << error.toStdString();
    const AuditReport c{Audit::GeneratedLongNames, report};
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(c.audit, work));
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    qv::ui::UnattendedUi::install()->folder = out;
    const QString database = QString::fromLocal8Bit(qgetenv("QUOVANT_DB"));
    const QString sentence = QStringLiteral("La gerencia «de operaciones» revisó el arqueo d'efectivo y confirmó "
                                            "la conciliación prevista en el plan anual.");
    ASSERT_EQ(sentence.size(), 110);

    // The pages (from 0) of the caption and of the list's first line, and
    // the page check's faults, with `copies` sentences.
    struct Outcome
    {
        int caption = -1, list = -1;
        QStringList faults;
    };
    auto runWith = [&](int copies) {
        QStringList text;
        for (int i = 0; i < copies; ++i)
            text << sentence;
        qv::data::SqliteConnection db;
        const bool written =
            db.open(database)
            && db.run(QStringLiteral("Update AuditoriasHeader Set CosideracionAuditoria = ?1 Where AuditoriaId = "
                                     "(Select Min(AuditoriaId) From AuditoriasHeader Where FechaInforme Is Not Null)"),
                      {qv::Variant(text.join(QLatin1Char(' ')))}, {}, nullptr);
        db.close();
        EXPECT_TRUE(written);
        Outcome o;
        qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
            for (int p = 0; p < pages.pages.size(); ++p)
                for (const qv::report::PageItem &it : pages.pages.at(p).items) {
                    if (it.control == QLatin1String("lblAuditados") && o.caption < 0)
                        o.caption = p;
                    if (it.control == QLatin1String("FAuditados") && o.list < 0)
                        o.list = p;
                }
            o.faults << pageModelFaults(pages);
        });
        qv::demo::exportReport(c, 0);
        qv::report::Layout::setRunHook({});
        return o;
    };
    int fits = 1, goes = 90;
    ASSERT_EQ(runWith(fits).list, 0);
    ASSERT_GT(runWith(goes).list, 0);
    while (goes - fits > 1) {
        const int mid = (fits + goes) / 2;
        (runWith(mid).list > 0 ? goes : fits) = mid;
    }
    for (int copies = goes - 1; copies <= goes + 3; ++copies) {
        SCOPED_TRACE(std::to_string(copies) + " sentences");
        const Outcome o = runWith(copies);
        EXPECT_GE(o.caption, 0);
        EXPECT_EQ(o.caption, o.list);
        EXPECT_TRUE(o.faults.isEmpty()) << o.faults.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
