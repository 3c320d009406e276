// Every report of the demo's list (scripts/demo-reports.txt) as a reader
// gets it: a PDF on A4 portrait, run on the demo audit, on the long-names
// audit 2009007, on an audit of a small generated database, on one of a
// generated database whose names run to three lines and on one whose texts
// also run over pages. The PDF read back
// shows no word over a word, no rule through a word, no frame short of its
// text, no empty date, placeholder or RTF markup; the run's page model has
// every text inside its field and its band, every designed row on one
// line, no heading as the last thing on a page, no footer as the first, no
// caption at a page's foot without its field, no page footer within 5 mm
// of the paper's edge and no page with an empty body (rules and boxes
// alone are one). And C04R14, C04R22 and C04R36 with one text swept in
// length over pages, each length's run checked the same way; and every
// report written as a workbook on the long-texts audit, its cells free of
// carriage returns' codes.
#include "DemoReportList.h"
#include "PageModelCheck.h"
#include "PdfPageCheck.h"
#include "TestAudits.h"

#include "data/SqliteConnection.h"
#include "report/Layout.h"
#include "ui/UnattendedUi.h"
#include "workbook/Workbook.h"

#include <QDir>
#include <QSet>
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

// Every report of the list written as a workbook on the long-texts audit,
// whose texts end their lines in CR LF: no cell shows a carriage return as
// its code ("_x000D_", which a spreadsheet prints as it is); the lines of
// a cell end in line feeds.
class LongTextsWorkbook : public ::testing::TestWithParam<qv::demo::DemoReport>
{
};

TEST_P(LongTextsWorkbook, ShowsNoCarriageReturnCode)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(Audit::GeneratedLongTexts, work));
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    qv::ui::UnattendedUi::install()->folder = out;
    qv::demo::exportReport(AuditReport{Audit::GeneratedLongTexts, GetParam()}, 4);
    for (const QString &name : QDir(out).entryList({QStringLiteral("*.xlsx")}, QDir::Files)) {
        QString error;
        const auto book = qv::workbook::Workbook::open(QDir(out).filePath(name), &error);
        ASSERT_TRUE(book) << error.toStdString();
        QStringList coded;
        for (int row = 1; row <= book->lastRow(); ++row)
            for (int column = 1; column <= book->lastColumn(row); ++column)
                if (book->cell(row, column).text.contains(QLatin1String("_x000D_")))
                    coded << QStringLiteral("%1 row %2 column %3").arg(name).arg(row).arg(column);
        EXPECT_TRUE(coded.isEmpty()) << coded.size() << " cells: " << coded.mid(0, 5).join(QStringLiteral(", ")).toStdString();
    }
}

// Each report of the list once.
QList<qv::demo::DemoReport> eachReportOnce()
{
    QString error;
    QList<qv::demo::DemoReport> once;
    QSet<QString> seen;
    for (const qv::demo::DemoReport &r : qv::demo::demoReports(&error))
        if (!seen.contains(r.code)) {
            seen.insert(r.code);
            once << r;
        }
    return once;
}

INSTANTIATE_TEST_SUITE_P(Reports, LongTextsWorkbook, ::testing::ValuesIn(eachReportOnce()),
                         [](const ::testing::TestParamInfo<qv::demo::DemoReport> &info) {
                             return info.param.code.toStdString();
                         });

// C04R14 on a copy of the demo audit: an observation of one detail row
// whose description grows a line at a time until it runs over two and then
// three pages of its narrow column, beside an answer of a page and a half
// that its column sets smaller (an e-mail address too wide for it at its
// size), so that the two break between pages at different heights; the next
// row an observation whose own description prints. On the page where the
// description ends it ends inside its row: no text below its band, as the
// page model shows it (the PDF shows the same fault as its rule through the
// last line's words and that line over the next row's).
TEST(LongRowC04R14, ADescriptionOverPagesEndsInsideItsRow)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(Audit::Demo, work));
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->folder = work.path();
    QString error;
    const QList<qv::demo::DemoReport> reports = qv::demo::demoReports(&error);
    const auto report = std::find_if(reports.begin(), reports.end(),
                                     [](const qv::demo::DemoReport &r) { return r.code == QLatin1String("C04R14"); });
    ASSERT_NE(report, reports.end()) << error.toStdString();
    // The observation of the first process's second task: one recommendation.
    const QString observation = QStringLiteral(
        "Where AuditoriaId = '2009001' And CicloId = 1 And ProcesoId = 1 And ObjetivoId = 1 And TareaId = 2 "
        "And ObservacionId = 1");
    const QStringList words = QStringLiteral("Se verificó que la conciliación de cuentas no se realizó en término "
                                             "en la muestra analizada del período. ")
                                  .repeated(60)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString answer = QStringLiteral("Se regularizará antes del 30/06/2010; consultas a jefe.operaciones@obrien.ar "
                                          "o al interno 4512. ")
                               .repeated(30);
    QSet<int> spans; // pages the description ran over
    for (int count = 300; count <= 480; count += 3) {
        {
            qv::data::SqliteConnection db;
            ASSERT_TRUE(db.open(work.filePath(QStringLiteral("audit.sqlite"))));
            ASSERT_TRUE(db.run(QStringLiteral("Update AuditoriasObservaciones Set Descripcion = ?, ComentarioAuditado = ? ")
                                   + observation,
                               {qv::Variant(QStringList(words.mid(0, count)).join(QLatin1Char(' '))), qv::Variant(answer)},
                               {}, nullptr))
                << db.lastError().toStdString();
        }
        QStringList faults;
        qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
            faults << pageModelFaults(pages);
            // The pages the row's description is on: its band's.
            int band = -1, span = 0;
            for (int p = 0; p < pages.pages.size(); ++p)
                for (const qv::report::PageItem &it : pages.pages.at(p).items) {
                    if (it.control != QLatin1String("FObservacion"))
                        continue;
                    if (band < 0 && it.text.startsWith(words.first() + QLatin1Char(' ') + words.at(1)))
                        band = it.band;
                    if (it.band == band)
                        ++span;
                }
            spans << span;
        });
        qv::demo::exportReport(AuditReport{Audit::Demo, *report}, 0); // text: the run is what is checked
        qv::report::Layout::setRunHook({});
        EXPECT_TRUE(faults.isEmpty()) << count << " words: " << faults.join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_TRUE(spans.contains(2) && spans.contains(3));
}

// C04R22 on the long-texts audit (names of three lines, the first
// observation's description over most of a page): that observation's row
// prints its description and the auditor's comment above four ruled lines;
// the comment grows a line at a time, so that at some lengths the row's
// texts end on a page whose foot cuts through the rules (the rows of the
// next task start a page of their own). No page is left without body text.
TEST(LongRowC04R22, RulesLeftOverOpenNoPage)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    ASSERT_TRUE(qv::demo::useCopyOf(Audit::GeneratedLongTexts, work));
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->folder = work.path();
    QString error;
    const QList<qv::demo::DemoReport> reports = qv::demo::demoReports(&error);
    const auto report = std::find_if(reports.begin(), reports.end(),
                                     [](const qv::demo::DemoReport &r) { return r.code == QLatin1String("C04R22"); });
    ASSERT_NE(report, reports.end()) << error.toStdString();
    const QStringList words = QStringLiteral("Se verificó que la conciliación de cuentas no se realizó en término "
                                             "en la muestra analizada del período. ")
                                  .repeated(20)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int count = 90; count <= 190; count += 5) {
        {
            qv::data::SqliteConnection db;
            ASSERT_TRUE(db.open(work.filePath(QStringLiteral("audit.sqlite"))));
            ASSERT_TRUE(db.run(QStringLiteral("Update AuditoriasObservaciones Set ComentarioAuditor = ? "
                                              "Where AuditoriaId = 'G000001' And ObservacionId = 1"),
                               {qv::Variant(QStringList(words.mid(0, count)).join(QLatin1Char(' ')))}, {}, nullptr))
                << db.lastError().toStdString();
        }
        QStringList faults;
        qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
            faults << pageModelFaults(pages);
        });
        qv::demo::exportReport(AuditReport{Audit::GeneratedLongTexts, *report}, 0); // text: the run is what is checked
        qv::report::Layout::setRunHook({});
        EXPECT_TRUE(faults.isEmpty()) << count << " words: " << faults.join(QStringLiteral(" | ")).toStdString();
    }
}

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
