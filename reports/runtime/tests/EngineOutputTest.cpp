// ExecuteReport and the preview window on the real report engine: a small
// layout built from code, written in every format and read back.
#include "FakeData.h"

#include "runtime/CReportC04.h"
#include "runtime/FPrintReport.h"
#include "runtime/ReportEngine.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportSettings.h"

#include "report/Exporter.h"
#include "report/Layout.h"
#include "report/PageDocument.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes;
using namespace qv::report;

namespace {

// Runs reports through the real engine's layouts and export filters and judges the result by what
// lands on disk, in the preview services or in a window. The fixture builds a fresh report object
// with a small in-memory layout for each test; its write helper sets the format and target on that
// shared object, so successive exports in one test reuse the same layout. Files are then read back
// whole, and one that cannot be opened reads as empty, which makes the content checks fail too.
// Checks that need pdftotext or LibreOffice are left out where those programs are not installed.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::shared_ptr<Layout> testLayout()
{
    // Two rows, so that a check for the second one shows that the detail section repeats. The
    // accented text also tests the encoding of the output.
    auto rows = std::make_shared<fake::MemoryRecordset>(QList<fake::Row>{
        {{QStringLiteral("Nombre"), QStringLiteral("Observación uno")}},
        {{QStringLiteral("Nombre"), QStringLiteral("Observación dos")}}});
    auto layout = std::make_shared<Layout>(QStringLiteral("RTEST01"));
    SectionPtr header = layout->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"));
    header->height = 600;
    ControlPtr title = header->addControl(ControlKind::Label, QStringLiteral("lblTitulo"));
    title->caption = QStringLiteral("Informe de prueba");
    title->width = 6000;
    SectionPtr detail = layout->addSection(SectionKind::Detail, QStringLiteral("Detail"));
    detail->height = 300;
    // The layout holds the only lasting reference to the rows: the local pointer ends with this
    // function. The field below names just its column, Nombre.
    detail->addControl(ControlKind::DataControl, QStringLiteral("DQVT"))->recordset = rows;
    ControlPtr field = detail->addControl(ControlKind::Field, QStringLiteral("FNombre"));
    field->dataField = QStringLiteral("Nombre");
    field->width = 5000;
    return layout;
}

class EngineOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        // Other tests of this program stand in for the export filters; the
        // engine's own serve here.
        for (const QString &format : Exporter::formats()) {
            const QString cls = Exporter::create(format)->className();
            // The factory runs long after this loop, so it keeps its own copy of the format name
            // rather than the loop's reference.
            qv::ClassRegistry::registerClass(cls, [format] { return qv::ObjectPtr(Exporter::create(format)); });
        }
        ui = qv::ui::UnattendedUi::install();
        report = std::make_shared<CReportC04>();
        report->mReport = testLayout();
    }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }
    // Returns FileSource as ExecuteReport left it, not the name passed in. A failed export is
    // recorded without stopping the test, since a fatal gtest assertion cannot be used in a
    // function that returns a value.
    QString write(int format, const char *name)
    {
        report->ExportFormat = format;
        report->FileSource = out.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(report->ExecuteReport()) << name;
        return report->FileSource;
    }
    QTemporaryDir out;
    qv::ui::UnattendedUi *ui = nullptr;
    std::shared_ptr<CReportC04> report;
};

TEST_F(EngineOutputTest, EveryFormatWritesTheNamedFile)
{
    EXPECT_TRUE(QString::fromUtf8(readAll(write(0, "RTEST01.txt"))).contains(QStringLiteral("Observación dos")));
    EXPECT_TRUE(readAll(write(3, "RTEST01.rtf")).startsWith("{\\rtf"));
    // An xlsx file is a ZIP archive, and those begin with PK.
    EXPECT_TRUE(readAll(write(4, "RTEST01.xlsx")).startsWith("PK"));
    EXPECT_TRUE(QString::fromUtf8(readAll(write(6, "RTEST01.htm"))).contains(QStringLiteral("Informe de prueba")));
    // The PDF is written last, so FileSource still names it when RetrievePDFInBytes is compared
    // with the file.
    const QString pdf = write(2, "RTEST01.pdf");
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));
    EXPECT_EQ(report->RetrievePDFInBytes(), readAll(pdf));
    // Without pdftotext only the text checks are left out; the signature and byte checks above
    // have already counted.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains(QStringLiteral("Informe de prueba"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Observación uno"))) << qPrintable(text);
    }
}

TEST_F(EngineOutputTest, DocFormatWritesTheDocBesideTheNamedRtf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString rtf = write(5, "RTEST01.rtf");
    // For format 5 the named RTF is only a step on the way: it must be gone afterwards, although
    // FileSource still names it.
    EXPECT_FALSE(QFile::exists(rtf));
    EXPECT_TRUE(readAll(out.filePath(QStringLiteral("RTEST01.doc"))).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
}

TEST_F(EngineOutputTest, PageDocumentOpensInThePreviewWindow)
{
    const QString document = write(1, "RTEST01.rdf");
    const auto pages = PageDocument::fromFile(document);
    // At least one page is required first; otherwise the page counts compared below could agree at
    // zero.
    ASSERT_GE(pages->count(), 1);
    FPrintReport window;
    window.ReportPrint(QStringLiteral("Informe de prueba"), document);
    // Fatal on a mismatch, because the lines after it index the first entry.
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("preview"));
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Informe de prueba"));
    EXPECT_EQ(ui->shown()[0].pages, pages->count());
    EXPECT_EQ(window.pageCount(), pages->count());
    // Sized to the screen: 0.6 of its width, 0.4 of its height.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The casts cut off fractions: a 1366 x 768 screen gives 819.6 and 307.2, so the window must
    // be 819 x 307.
    EXPECT_EQ(window.size(), QSize(int(screen.width() * 0.6), int(screen.height() * 0.4)));
}

// The frame's steps on a real layout: every control it addresses by name
// takes what the frame writes, and the PDF shows it.
TEST_F(EngineOutputTest, FrameFillsARealLayout)
{
    // The factory is a program-wide hook that builds the layout by name, so this test must take it
    // out again once the frame has run.
    SetLayoutFactory([](const QString &name) {
        auto layout = std::make_shared<Layout>(name);
        SectionPtr header = layout->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"));
        header->height = 1400;
        header->addControl(ControlKind::Picture, QStringLiteral("ILogo"))->height = 300;
        for (const char *c : {"lblTitulo", "FEntidad", "FAuditoria"}) {
            // Wrapping both sides in QLatin1String compares the characters; comparing the bare
            // pointers would not be reliable. Only lblTitulo becomes a label.
            ControlPtr ctl = header->addControl(QLatin1String(c) == QLatin1String("lblTitulo") ? ControlKind::Label
                                                                                               : ControlKind::Field,
                                                QString::fromLatin1(c));
            ctl->left = 500;
            ctl->width = 6000;
        }
        header->control(QStringLiteral("lblTitulo"))->top = 300;
        header->control(QStringLiteral("FEntidad"))->top = 600;
        header->control(QStringLiteral("FAuditoria"))->top = 900;
        header->addControl(ControlKind::Line, QStringLiteral("Line01"))->y1 = 1300;
        SectionPtr detail = layout->addSection(SectionKind::Detail, QStringLiteral("Detail"));
        detail->height = 300;
        // Unlike in testLayout, no recordset is attached here; the detail rows have to come from
        // the bindDetail call in the row's body.
        detail->addControl(ControlKind::DataControl, QStringLiteral("DQVT"));
        detail->addControl(ControlKind::Field, QStringLiteral("FNombre"))->dataField = QStringLiteral("Nombre");
        detail->control(QStringLiteral("FNombre"))->width = 5000;
        SectionPtr footer = layout->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"));
        footer->height = 600;
        ControlPtr pie = footer->addControl(ControlKind::Label, QStringLiteral("LPie2"));
        pie->width = 9000;
        pie->top = 300;
        // The number is the summaryRunning of a page field, and labels ignore it. The -1 of
        // FPaginas is stored as 0, so the two fields differ in this setting: 2 for FPagina, 0 for
        // FPaginas.
        const std::pair<const char *, int> group[] = {{"lblHoja", 0}, {"FPagina", 2}, {"lblDe", 0}, {"FPaginas", -1}};
        for (const auto &[n, running] : group) {
            // The name's first letter picks the kind: FPagina becomes a field, lblHoja a label.
            const bool isField = QLatin1String(n).startsWith(QLatin1Char('F'));
            ControlPtr c = footer->addControl(isField ? ControlKind::Field : ControlKind::Label, QString::fromLatin1(n));
            c->width = 600;
            if (isField) {
                c->summaryType = 4;
                c->summaryRunning = running < 0 ? 0 : running;
            }
        }
        footer->control(QStringLiteral("lblHoja"))->caption = QStringLiteral("Pagina");
        footer->control(QStringLiteral("lblDe"))->caption = QStringLiteral("de");
        return layout;
    });
    // Answers are looked up by query text, so the condition here has to stay identical to the
    // ReportFilter set further down.
    const QString headerQuery = QString::fromUtf8(kAuditHeaderQuery) + QStringLiteral("AuditoriaId = '7'");
    fake::Database::instance().reset();
    fake::Database::instance().answers[headerQuery] = {
        {{QStringLiteral("AuditoriaId"), QStringLiteral("7")}, {QStringLiteral("AuditoriaNumero"), QStringLiteral("2010-07")},
         {QStringLiteral("EntidadId"), 1}, {QStringLiteral("Entidad"), QStringLiteral("Banco Ejemplo")},
         {QStringLiteral("Auditoria"), QStringLiteral("Sucursal Centro")}, {QStringLiteral("Estado"), QStringLiteral("Abierta")}}};
    fake::Database::instance().answers[QStringLiteral("Detalle")] = {
        {{QStringLiteral("Nombre"), QStringLiteral("Observación uno")}}};
    Settings().mPieImprimeNombre = Settings().mPieImprimeUsuario = Settings().mPieImprimePagina = true;
    Settings().mCabeceraImprimeEntidad = true;
    ReportRow row;
    // The code and title return in the results: C04R98 gives the file RC04R98.pdf, and the title
    // is followed by the audit number, as in "Informe Analítico Nro.: 2010-07".
    row.code = QStringLiteral("C04R98");
    row.title = QStringLiteral("Informe Analítico Nro.: ");
    row.dateClause = DateClause::Tolerant;
    row.body = [](ReportFrame &f) { f.bindDetail(QStringLiteral("Detalle")); };
    ui->folder = out.path();
    // Drops the fixture's layout, so the one the frame fills is the factory's.
    report->mReport.reset();
    report->ReportFilter = QStringLiteral("AuditoriaId = '7'");
    report->ExportFormat = 2;
    EXPECT_TRUE(ReportFrame(*report, row).run());
    // Removed before the next assertion, which returns from the test when it fails and would leave
    // the factory in place for later tests.
    SetLayoutFactory(nullptr);
    ASSERT_EQ(report->FileSource, QDir(out.path()).filePath(QStringLiteral("RC04R98.pdf")));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QProcess p;
    // With -layout pdftotext keeps text that stands side by side on one line, which the checks on
    // the footer's separate controls rely on.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), report->FileSource, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *expected : {"Informe Analítico Nro.: 2010-07", "1 - Banco Ejemplo", "Sucursal Centro",
                                 "Observación uno", "[RC04R98] - Estado [ Abierta ] [ Emitido por :", "Pagina"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << qPrintable(text);
    }
    // The gaps depend on where the controls stand, hence the flexible blanks. One detail row fills
    // one page, so both number and total are 1.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pagina\\s*1\\s+de\\s+1")))) << qPrintable(text);
}

// Regression: the report object used to free the layout and the rows that
// its preview window was still showing.
TEST_F(EngineOutputTest, PreviewOwnsWhatItShows)
{
    qv::ui::UiServices::install(nullptr); // a real, non-modal preview window
    auto layout = std::dynamic_pointer_cast<Layout>(report->mReport);
    ASSERT_TRUE(layout);
    // Weak pointers watch the layout and its rows without keeping them alive.
    std::weak_ptr<Layout> shownLayout = layout;
    std::weak_ptr<qv::data::Recordset> shownRows = layout->control(QStringLiteral("DQVT"))->recordset;
    // The test's own strong reference has to go; while it lived, the layout could not expire and
    // the checks below would prove nothing.
    layout.reset();
    report->ExportFormat = 1;
    report->Preview = true;
    report->mReport->call(QStringLiteral("Show"));
    // This also releases the report's hold on the layout, leaving the preview as the one that must
    // keep it.
    report.reset(); // the host kills the report object while the preview is open
    EXPECT_FALSE(shownLayout.expired());
    EXPECT_FALSE(shownRows.expired());
    QWidget *preview = nullptr;
    // The test has no pointer to the window, so it is found by its class name among the top-level
    // widgets; hidden ones are passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("qv::report::PreviewWindow") && w->isVisible())
            preview = w;
    ASSERT_TRUE(preview);
    preview->close();
    // No event loop runs here, so the deletion that closing the window posts must be delivered by
    // hand. Without this the window would live on and still hold the layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownLayout.expired());
}

} // namespace
