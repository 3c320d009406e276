// The console's list report as a person prints it: M01SOG on a generated
// database, "Buscar", "Imprimir Informe por Impresora" from the report
// button's menu, the viewer paged and zoomed with its buttons and keys, and
// a print through the print dialog into a PDF file, read back: the grid's
// rows, every heading whole inside its caption cell and never under 7 pt,
// the issuer line's time and "]" on one line.
#include "ConsoleFixture.h"
#include "ListReportPdf.h"

#include "grid/Grid.h"
#include "report/widgets/PageView.h"
#include "report/widgets/PageViewer.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

using namespace QvSeguimiento;
using namespace QvSeguimiento::test;
using qv::report::testing::PdfPage;
using qv::report::testing::PdfWord;

namespace {

const QString kGenerated = QStringLiteral(QUOVANT_BINARY_DIR "/followup/consoles/tests/console-generated.sqlite");

class ConsoleListReport : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // The generated database in place of the demo's copy.
        ASSERT_TRUE(QFile::remove(m_database));
        ASSERT_TRUE(QFile::copy(kGenerated, m_database)) << kGenerated.toStdString();
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
    }
};

// On the demo's copy: the viewer's place, not its pages, is looked at.
class ConsoleListViewer : public ConsoleFixture
{
};

// "Imprimir Informe por Impresora" from the report button's menu; the
// viewer's frame as shown, or an empty rectangle when none opened, the size
// inside it and the frame of the console's window meanwhile.
QRect viewerOpenedFrom(ObservationConsole *s, qv::ui::UnattendedUi *ui, QSize *inside, QRect *console)
{
    QRect frame;
    ui->onPreview = [&](QWidget *window, const qv::ui::Shown &) {
        window->show();
        if (QTest::qWaitForWindowExposed(window)) {
            frame = window->frameGeometry();
            *inside = window->size();
            *console = s->window()->frameGeometry();
        }
    };
    if (qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_REP"))) {
        QMenu *menu = s->mnuReportes;
        if (QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
            const QPoint at = menu->actionGeometry(s->mnuReportPrint).center();
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
            (void)QTest::qWaitFor([&] { return !frame.isNull(); }, 10000);
        }
    }
    ui->onPreview = nullptr;
    return frame;
}

// The viewer opens centred over its console's window, wherever that window
// stands, at 60 % x 40 % of the screen's available area; over a console
// mostly off the screen it stays whole on the screen.
TEST_F(ConsoleListViewer, OpensCentredOverItsConsole)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    ASSERT_TRUE(QTest::qWaitFor([s] { return s->GRDetail->rowCount() > 0; }));
    const QRect area = container.screen()->availableGeometry();
    const QSize size(int(area.width() * 0.6), int(area.height() * 0.4));
    container.resize(1200, 900);
    // Centres in doubled pixels, so that halves count.
    const auto centre2 = [](const QRect &r) { return r.topLeft() * 2 + QPoint(r.width(), r.height()); };
    const struct
    {
        const char *what;
        QPoint at; // the console window's top left
        bool whole; // centred over it would reach past the screen's edge
    } cases[] = {
        {"off-centre", area.topLeft() + QPoint(area.width() * 35 / 100 - 600, area.height() * 30 / 100 - 450), false},
        {"near the bottom right corner", area.bottomRight() - QPoint(area.width() / 10 + 600, area.height() / 10 + 450),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        container.move(c.at);
        QSize inside;
        QRect console;
        const QRect viewer = viewerOpenedFrom(s, ui, &inside, &console);
        ASSERT_FALSE(viewer.isNull());
        EXPECT_EQ(inside, size);
        EXPECT_TRUE(area.contains(viewer)) << viewer.x() << ',' << viewer.y();
        if (c.whole) {
            EXPECT_EQ(viewer.bottomRight(), area.bottomRight());
        } else {
            // Far from the middle of the screen, where the viewer used to open.
            ASSERT_GT((centre2(console) - centre2(area)).manhattanLength(), 200);
            const QPoint off = centre2(viewer) - centre2(console);
            EXPECT_LE(std::abs(off.x()), 1) << off.x();
            EXPECT_LE(std::abs(off.y()), 1) << off.y();
        }
    }
}

// A click on the button of the viewer's toolbar item `name`.
bool clickViewerButton(qv::report::PageViewer *viewer, const char *name)
{
    QAction *action = viewer->toolBar()->findChild<QAction *>(QLatin1String(name));
    auto *button = action ? qobject_cast<QToolButton *>(viewer->toolBar()->widgetForAction(action)) : nullptr;
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QString pageLabel(qv::report::PageViewer *viewer)
{
    return viewer->findChild<QLabel *>(QStringLiteral("pageLabel"))->text().trimmed();
}

// The caption cells of a page's heading row, in points, left to right: the
// runs of the heading's fill colour across the row, read from the page's
// picture at 144 dpi.
QList<QRectF> captionCells(const QString &pdf, int page)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("144"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf,
                                         dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(60000);
    const QImage img(dir.filePath(QStringLiteral("page.png")));
    if (img.isNull())
        return {};
    // The heading fill is 14467501 (blue-grey, read as BGR).
    const auto isFill = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return std::abs(c.red() - 0xAD) < 12 && std::abs(c.green() - 0xC1) < 12 && std::abs(c.blue() - 0xDC) < 12;
    };
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); x += 2)
            n += isFill(x, y);
        if (n > img.width() / 8) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    if (top < 0)
        return {};
    // Along a line just inside the row's top, below any text.
    const int y = top + 1;
    QList<QRectF> cells;
    for (int x = 0; x < img.width();) {
        if (!isFill(x, y)) {
            ++x;
            continue;
        }
        int end = x;
        while (end + 1 < img.width() && isFill(end + 1, y))
            ++end;
        cells << QRectF(QPointF(x / 2.0, top / 2.0), QPointF((end + 1) / 2.0, (bottom + 1) / 2.0));
        x = end + 1;
    }
    return cells;
}

TEST_F(ConsoleListReport, PrintedFromTheViewerWithHeadingsWhole)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ui->answerYes = true; // a result of more than 500 rows: "Si"
    ui->folder = m_dir.path();
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->GRDetail->rowCount() > 0; }));
    const int rows = s->GRDetail->rowCount();

    const QString printed = m_dir.filePath(QStringLiteral("impreso.pdf"));
    int pages = 0;
    bool driven = false;
    ui->onPreview = [&](QWidget *window, const qv::ui::Shown &) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto *viewer = window->findChild<qv::report::PageViewer *>();
        ASSERT_NE(viewer, nullptr);
        pages = viewer->pageCount();
        ASSERT_GE(pages, 3);
        const QString of = QStringLiteral(" / %1").arg(pages);
        EXPECT_EQ(pageLabel(viewer), QStringLiteral("1") + of);
        // Forward and back with the buttons, then with the keys.
        ASSERT_TRUE(clickViewerButton(viewer, "next"));
        ASSERT_TRUE(clickViewerButton(viewer, "next"));
        EXPECT_EQ(pageLabel(viewer), QStringLiteral("3") + of);
        ASSERT_TRUE(clickViewerButton(viewer, "previous"));
        EXPECT_EQ(pageLabel(viewer), QStringLiteral("2") + of);
        QTest::keyClick(viewer->pageView(), Qt::Key_PageDown);
        EXPECT_EQ(pageLabel(viewer), QStringLiteral("3") + of);
        QTest::keyClick(viewer->pageView(), Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(pageLabel(viewer), QStringLiteral("1") + of);
        ASSERT_TRUE(clickViewerButton(viewer, "last"));
        EXPECT_EQ(pageLabel(viewer), QString::number(pages) + of);
        ASSERT_TRUE(clickViewerButton(viewer, "first"));
        // Zoom: a button, a key, and a step chosen in the list.
        const int actual = viewer->pageView()->width();
        ASSERT_TRUE(clickViewerButton(viewer, "zoomIn"));
        EXPECT_NEAR(viewer->pageView()->width(), actual * 1.25, 2);
        QTest::keyClick(viewer->pageView(), Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(viewer->pageView(), Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_NEAR(viewer->pageView()->width(), actual * 0.75, 2);
        auto *zoom = viewer->findChild<QComboBox *>(QStringLiteral("zoom"));
        // 75 % chosen, then the step above it in the list, 50 %.
        ASSERT_EQ(zoom->currentText(), QStringLiteral("75%"));
        ASSERT_TRUE(qv::widgets::testing::chooseWithKeys(zoom, -1));
        EXPECT_NEAR(viewer->pageView()->width(), actual * 0.5, 2);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("50%"));
        QApplication::processEvents();
        window->grab().save(QStringLiteral(QUOVANT_BINARY_DIR "/console-list-report-viewer.png"));
        // The print dialog answered with a file to print into.
        ui->queueAnswer(printed);
        ASSERT_TRUE(clickViewerButton(viewer, "print"));
        driven = true;
    };
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_REP")));
    QMenu *menu = s->mnuReportes;
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    const QPoint at = menu->actionGeometry(s->mnuReportPrint).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return driven; }));
    ui->onPreview = nullptr;

    QStringList kinds;
    for (const qv::ui::Shown &shown : ui->shown())
        kinds << shown.kind;
    EXPECT_TRUE(kinds.contains(QStringLiteral("preview"))) << kinds.join(' ').toStdString();
    ASSERT_TRUE(kinds.contains(QStringLiteral("print"))) << kinds.join(' ').toStdString();
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(printed));
    // Kept beside the viewer's picture, to be looked at.
    QFile::remove(QStringLiteral(QUOVANT_BINARY_DIR "/console-list-report-printed.pdf"));
    QFile::copy(printed, QStringLiteral(QUOVANT_BINARY_DIR "/console-list-report-printed.pdf"));

    const QList<PdfPage> pdf = qv::report::testing::readPdfPages(printed);
    ASSERT_EQ(pdf.size(), pages);
    // The grid's rows, each once, by their numbers.
    QMultiHash<QString, int> numbers;
    for (int p = 0; p < pdf.size(); ++p)
        for (const PdfWord &w : pdf[p].words)
            if (w.text.contains(QRegularExpression(QStringLiteral("^OS-\\d+$"))))
                numbers.insert(w.text, p);
    EXPECT_EQ(numbers.size(), rows);
    for (int r = 0; r < rows; ++r) {
        const QString number = s->GRDetail->cell(r, QStringLiteral("ObservacionSeguimientoNumero")).toString();
        EXPECT_EQ(numbers.count(number), 1) << number.toStdString();
    }

    // Headings: the visible columns' captions, each inside its own cell.
    QStringList captions;
    for (int c = 0; c < s->GRDetail->columnCount(); ++c)
        if (!s->GRDetail->column(c).hidden)
            captions << s->GRDetail->column(c).caption;
    const double perPoint = boxHeightPerPoint(pdf[0], QStringLiteral("Seguimiento"), 14);
    ASSERT_GT(perPoint, 0);
    for (int page : {1, pages}) {
        SCOPED_TRACE(QStringLiteral("page %1").arg(page).toStdString());
        const QList<QRectF> cells = captionCells(printed, page);
        ASSERT_EQ(cells.size(), captions.size());
        QStringList faults;
        const QStringList read = cellTexts(pdf[page - 1], cells, perPoint, &faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        // Words read back as NFKC ("º" reads "o").
        for (int i = 0; i < captions.size(); ++i)
            EXPECT_EQ(read[i].toLower().toStdString(),
                      captions[i].simplified().normalized(QString::NormalizationForm_KC).toLower().toStdString());
    }
    for (const PdfPage &page : pdf)
        EXPECT_EQ(issuerLineFault(page), QString());
}

} // namespace
