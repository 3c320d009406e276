// The workbook import screen on the largest workbooks: one of a million
// rows refused with its row count and the limit, the largest it takes read
// with the window painting and its bar moving, and a reading stopped from
// the screen. Workbooks are raw archives (testing/ZipFixtures.h): a row
// repeated, so a million rows are written in a moment.
#include "ImportFixture.h"

#include "grid/Grid.h"
#include "import/FObservacionesImportacionExcel.h"
#include "import/ImportSheet.h"
#include "widgets/ProgressBar.h"
#include "widgets/Toolbar.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <set>

#include <time.h>

namespace QvSeguimiento::test {
namespace {

using namespace qv::workbook::testing;

// One sheet row of the 31 import columns, every one filled: texts inline,
// whole numbers, dates as yyyymmdd numbers.
QByteArray ImportRowXml()
{
    auto text = [](const char *t) { return QByteArray("<c t=\"inlineStr\"><is><t>") + t + "</t></is></c>"; };
    auto number = [](qint64 n) { return "<c><v>" + QByteArray::number(n) + "</v></c>"; };
    QByteArray row = "<row>" + text("X-1") + text("G000001") + text("Auditoría externa 2009") + number(20091231);
    for (int n : {1, 9, 2009, 1, 3, 1, 1, 1, 7})
        row += number(n);
    row += text("Claves compartidas") + text("Usuarios que comparten la clave de acceso al sistema.")
           + text("El auditor recomienda asignar usuarios nominativos.") + text("El auditado toma nota.")
           + text("Accesos sin responsable.");
    row += number(2) + number(1) + number(1) + number(0) + number(20100331) + number(20100415);
    row += text("A002") + text("E102") + number(2) + number(0) + number(0) + number(0)
           + text("Asignar usuarios nominativos.") + "</row>";
    return row;
}

QByteArray HeadingXml()
{
    QByteArray row = "<row>";
    for (int c = 1; c <= 31; ++c)
        row += "<c t=\"inlineStr\"><is><t>Columna " + QByteArray::number(c) + "</t></is></c>";
    return row + "</row>";
}

qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Every paint of a widget: the bar's value then, and the window thread's
// CPU time and the wall time at that moment.
class PaintLog : public QObject
{
public:
    struct Paint
    {
        int value;
        qint64 cpuNs;
        qint64 wallNs;
    };
    PaintLog(QWidget *watched, const qv::widgets::ProgressBar *bar) : m_watched(watched), m_bar(bar)
    {
        m_wall.start();
        watched->installEventFilter(this);
    }
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_watched && event->type() == QEvent::Paint)
            paints.push_back({m_bar->value(), ThreadCpuNs(), m_wall.nsecsElapsed()});
        return false;
    }

private:
    QWidget *m_watched;
    const qv::widgets::ProgressBar *m_bar;
    QElapsedTimer m_wall;
};

class ImportExcelLarge : public ImportFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // 1,048,575 rows of one number each; the largest the screen takes.
        ASSERT_TRUE(writeZip(HugePath(), workbookPieces(repeatedRowSheet({}, "<row><c><v>1</v></c></row>", 1048575))));
        ASSERT_TRUE(writeZip(LargestPath(), workbookPieces(repeatedRowSheet(HeadingXml(), ImportRowXml(), ImportSheet::kMaxRows))));
        ASSERT_TRUE(writeXlsxFixture(s_dir->filePath(QStringLiteral("tres.xlsx")), importRows(3)));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    static QString HugePath() { return s_dir->filePath(QStringLiteral("enorme.xlsx")); }
    static QString LargestPath() { return s_dir->filePath(QStringLiteral("mayor.xlsx")); }

    static QTemporaryDir *s_dir;
};

QTemporaryDir *ImportExcelLarge::s_dir = nullptr;

TEST_F(ImportExcelLarge, AMillionRowsAreRefusedNamingTheFileItsRowsAndTheLimit)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString counted = counts();
    ui->file = HugePath();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se Produjo un Error al Incorporar las Observaciones del Archivo "
                                                     "(el archivo «enorme.xlsx» tiene 1.048.574 filas de datos, más de "
                                                     "las 100.000 que se leen)")})
        << messages().join(u'\n').toStdString();
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    EXPECT_EQ(s->QVProgressBar->value(), s->QVProgressBar->minimum());
    EXPECT_FALSE(s->isWorking());
    EXPECT_EQ(counts(), counted);
}

// The read runs beside the window: a timer asks the screen for a paint
// every 10 ms, and the screen is painted as the reading goes, the bar
// showing its progress. Measures that a loaded machine cannot break, none
// of wall time: between two paints of the screen the window's thread
// spends under 200 ms of its own CPU time (load stretches wall time, not
// that), and the reading moves the bar by at most a quarter (a window thread
// that read the file itself, or waited for the reading spending no CPU,
// would paint the screen before the reading and after it only). The bar's
// own paints show at least three values on the way. The largest wall-time
// gap is printed and recorded, not judged.
TEST_F(ImportExcelLarge, TheLargestWorkbookIsReadWithTheWindowPainting)
{
    auto *s = open<FObservacionesImportacionExcel>();
    PaintLog screen(s, s->QVProgressBar);
    PaintLog bar(s->QVProgressBar, s->QVProgressBar);
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, s, [s] { s->update(); });
    tick.start();
    ui->file = LargestPath();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    tick.stop();
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 100000 ] Observaciones Correctamente")});
    ASSERT_EQ(s->GRDetail->rowCount(), ImportSheet::kMaxRows);
    EXPECT_EQ(s->GRDetail->cell(ImportSheet::kMaxRows - 1, QStringLiteral("Auditoria")).toString(),
              QStringLiteral("Auditoría externa 2009"));

    // From the last paint before the reading began to the first after it ended.
    const auto &p = screen.paints;
    size_t first = 0, last = p.size();
    while (first + 1 < p.size() && p[first + 1].value == 0)
        ++first;
    while (last > first + 1 && p[last - 2].value == 1000)
        --last;
    ASSERT_GE(last - first, 2u) << "the screen was not painted while the workbook was read";
    qint64 cpuGap = 0, wallGap = 0;
    int step = 0;
    for (size_t i = first + 1; i < last; ++i) {
        cpuGap = std::max(cpuGap, p[i].cpuNs - p[i - 1].cpuNs);
        wallGap = std::max(wallGap, p[i].wallNs - p[i - 1].wallNs);
        step = std::max(step, p[i].value - p[i - 1].value);
    }
    std::set<int> within;
    for (const PaintLog::Paint &paint : bar.paints)
        if (paint.value > s->QVProgressBar->minimum() && paint.value < s->QVProgressBar->maximum())
            within.insert(paint.value);
    RecordProperty("screen_paints", int(last - first));
    RecordProperty("largest_wall_gap_ms", int(wallGap / 1000000));
    RecordProperty("largest_window_cpu_gap_ms", int(cpuGap / 1000000));
    std::printf("%zu paints of the screen while reading; largest gap between them %lld ms of wall time, %lld ms of "
                "the window thread's CPU; largest move of the bar between them %d of 1000; %zu values of the bar painted\n",
                last - first, wallGap / 1000000, cpuGap / 1000000, step, within.size());
    EXPECT_LE(step, 250);
    EXPECT_LT(cpuGap, 200LL * 1000000);
    EXPECT_GE(within.size(), 3u);
}

// A reading is stopped from the screen: "Limpiar Pantalla" (once its
// question is answered) or Escape, as soon as the bar moves. The screen is
// left clear without a message and reads the next workbook whole.
TEST_F(ImportExcelLarge, AReadingIsStoppedFromTheScreen)
{
    auto *s = open<FObservacionesImportacionExcel>();
    s->activateWindow();
    const std::function<void()> stops[] = {
        [s] { ClickToolbar(s->TBarMain, QStringLiteral("BTN_CLE")); },
        [s] { QTest::keyClick(s->GRDetail, Qt::Key_Escape); },
    };
    const QStringList said[] = {{QStringLiteral("Desea Limpiar los datos de la Ventana?")}, {}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        bool stopped = false;
        const auto moved = QObject::connect(s->QVProgressBar, &QProgressBar::valueChanged, s, [&](int v) {
            if (!stopped && v > 0 && v < 1000) {
                stopped = true;
                QTimer::singleShot(0, s, stops[k]);
            }
        });
        ui->file = LargestPath();
        ui->clear();
        EXPECT_FALSE(s->ReadWorkbookFile(LargestPath()));
        QObject::disconnect(moved);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(messages(), said[k]) << messages().join(u'\n').toStdString();
        EXPECT_EQ(s->GRDetail->rowCount(), 0);
        EXPECT_EQ(s->QVProgressBar->value(), s->QVProgressBar->minimum());
        EXPECT_FALSE(s->isWorking());
        // The next workbook is read whole.
        ui->clear();
        ASSERT_TRUE(s->ReadWorkbookFile(s_dir->filePath(QStringLiteral("tres.xlsx"))));
        EXPECT_EQ(s->GRDetail->rowCount(), 3);
    }
    // "Salir" during a reading stops it, and the screen unloads.
    QPointer<FObservacionesImportacionExcel> alive(s);
    bool stopped = false;
    QObject::connect(s->QVProgressBar, &QProgressBar::valueChanged, s, [&](int v) {
        if (!stopped && v > 0 && v < 1000) {
            stopped = true;
            QTimer::singleShot(0, s, [s] { ClickToolbar(s->TBarMain, QStringLiteral("BTN_KIL")); });
        }
    });
    ui->clear();
    EXPECT_FALSE(s->ReadWorkbookFile(LargestPath()));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(WaitUnloaded(alive.data()));
}

} // namespace
} // namespace QvSeguimiento::test
