// Outputs of M01SOG that fail, chosen as a person chooses them: the list
// report's menu items with the temporary folder or the output folder on a
// full disk (a tmpfs of the run's own), and the grid's export whose
// workbook the disk refuses, falling back to text. Each failure is told
// once, with its cause, and the earlier files stay as they were.
#include "ConsoleFixture.h"
#include "SmallDisk.h"

#include "grid/Grid.h"
#include "system/OutputFile.h"
#include "widgets/ComboBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

using namespace QvSeguimiento;
using namespace QvSeguimiento::test;

namespace {

// While one lives, SQLite fails in this process as the machine would make
// it fail: out of memory (no allocation past what it holds now, its hard
// heap limit), or every read of a file refused as a network disk refuses
// one whose handle it lost (ESTALE, through the Unix layer's replaceable
// system calls).
class SqliteStopped
{
public:
    enum Kind { NoMemory, ReadFails };
    explicit SqliteStopped(Kind kind) : m_kind(kind)
    {
        if (kind == NoMemory) {
            m_soft = sqlite3_soft_heap_limit64(-1);
            m_hard = sqlite3_hard_heap_limit64(sqlite3_memory_used());
            return;
        }
        m_unix = sqlite3_vfs_find("unix");
        for (const char *name : {"read", "pread", "pread64"}) {
            sqlite3_syscall_ptr was = m_unix ? m_unix->xGetSystemCall(m_unix, name) : nullptr;
            if (!was)
                continue;
            const auto failing = QByteArray(name) == "read" ? sqlite3_syscall_ptr(&failedRead)
                                 : QByteArray(name) == "pread" ? sqlite3_syscall_ptr(&failedPread)
                                                               : sqlite3_syscall_ptr(&failedPread64);
            if (m_unix->xSetSystemCall(m_unix, name, failing) == SQLITE_OK)
                m_replaced << std::pair{name, was};
        }
    }
    ~SqliteStopped()
    {
        if (m_kind == NoMemory) {
            sqlite3_hard_heap_limit64(m_hard);
            sqlite3_soft_heap_limit64(m_soft);
        }
        for (const auto &[name, was] : m_replaced)
            m_unix->xSetSystemCall(m_unix, name, was);
    }
    // Whether SQLite took the failure in.
    bool inForce() const { return m_kind == NoMemory ? sqlite3_memory_used() > 0 : !m_replaced.isEmpty(); }

private:
    static ssize_t failedRead(int, void *, size_t)
    {
        errno = ESTALE;
        return -1;
    }
    static ssize_t failedPread(int, void *, size_t, off_t)
    {
        errno = ESTALE;
        return -1;
    }
    static ssize_t failedPread64(int, void *, size_t, off64_t)
    {
        errno = ESTALE;
        return -1;
    }
    Kind m_kind;
    sqlite3_int64 m_soft = 0, m_hard = 0;
    sqlite3_vfs *m_unix = nullptr;
    QList<std::pair<const char *, sqlite3_syscall_ptr>> m_replaced;
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

class ConsoleOutputFailure : public ConsoleFixture
{
protected:
    void TearDown() override
    {
        qv::sys::OutputFile::setWriteHookForTesting({});
        ConsoleFixture::TearDown();
    }
    // "Buscar" clicked; false when the grid stayed empty.
    bool search(FObservacionesSeguimiento *s)
    {
        return qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"))
               && QTest::qWaitFor([s] { return s->GRDetail->rowCount() > 0; }, 5000);
    }
    // The report button's menu opened with a click and `item` clicked in
    // it; false when the menu did not open.
    static bool chooseReport(ObservationConsole *s, QAction *item)
    {
        if (!qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_REP")))
            return false;
        QMenu *menu = s->mnuReportes;
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        const QPoint at = menu->actionGeometry(item).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
    }
};

// On the full disk: each item of the report menu, with the temporary folder
// there (the page document the preview shows is written into it) or with
// the folder chosen for the export there, holding an earlier file of the
// name. One box says the output failed and why; never "no data" after it.
TEST_F(ConsoleOutputFailure, ListReportOnAFullDiskStandIn)
{
    const QString disk = smallDisk();
    if (disk.isEmpty())
        GTEST_SKIP() << "run by ConsoleListReportOnAFullDisk.TellsEachFailureOnceWithItsCause";
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(search(s));
    const QString fileFull =
        QStringLiteral("El Archivo \\[ %1 \\] no se Pudo Grabar Completo: el disco (está lleno|no recibió todo lo grabado.*)");
    const struct
    {
        const char *what;
        QAction *item;
        bool tempOnTheDisk; // else the export's folder is there
        const char *earlier; // the earlier file in the export's folder
        QString told;        // the one box, as a pattern; %1 the file or folder
    } cases[] = {
        {"view", s->mnuReportView, true, nullptr,
         QStringLiteral("La Vista Previa No se Pudo Realizar: (%1|el disco de la carpeta temporal \"%2\" está lleno)")
             .arg(fileFull.arg(QStringLiteral("%2/RG[^ ]+\\.RDF")))},
        {"print", s->mnuReportPrint, true, nullptr,
         QStringLiteral("La Vista Previa No se Pudo Realizar: (%1|el disco de la carpeta temporal \"%2\" está lleno)")
             .arg(fileFull.arg(QStringLiteral("%2/RG[^ ]+\\.RDF")))},
        {"pdf", s->mnuReportPDF, false, "RC06R99.pdf", QStringLiteral("La Exportación No se Pudo Realizar: ") + fileFull},
        {"workbook", s->mnuReportXLS, false, "RC06R99.xlsx", QStringLiteral("La Exportación No se Pudo Realizar: ") + fileFull},
        {"word", s->mnuReportDOC, false, "RC06R99.doc", QStringLiteral("La Exportación No se Pudo Realizar: ") + fileFull},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        const QString place = QDir(disk).filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(QDir().mkpath(place));
        const QString temp = c.tempOnTheDisk ? place : m_dir.path();
        qputenv("TEMP", temp.toLocal8Bit());
        ui->folder = c.tempOnTheDisk ? m_dir.path() : place;
        const QByteArray earlier = QByteArray("informe anterior: ") + (c.earlier ? c.earlier : "");
        const QString earlierFile = c.earlier ? QDir(place).filePath(QString::fromLatin1(c.earlier)) : QString();
        if (c.earlier) {
            ASSERT_TRUE(writeFile(earlierFile, earlier));
        }
        const QString filler = QDir(disk).filePath(QStringLiteral(".lleno"));
        ASSERT_GT(fillDisk(filler), 0);
        const bool chosen = chooseReport(s, c.item);
        QFile::remove(filler);
        qunsetenv("TEMP");
        ASSERT_TRUE(chosen);

        const QStringList told = messages();
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
        const QString file = c.earlier ? QRegularExpression::escape(earlierFile) : QString();
        const QString pattern = c.told.arg(c.tempOnTheDisk ? QRegularExpression::escape(place) : file);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(%1)$").arg(pattern)).match(told.value(0)).hasMatch())
            << told.value(0).toStdString() << "\n  pattern: " << pattern.toStdString();
        EXPECT_FALSE(told.join(QLatin1Char('\n')).contains(QStringLiteral("No Hay Información")));
        EXPECT_TRUE(ui->shownTexts(QStringLiteral("preview")).isEmpty());
        // The earlier file as it was, nothing beside it.
        if (c.earlier) {
            EXPECT_TRUE(readAll(earlierFile) == earlier) << readAll(earlierFile).size() << " bytes";
        }
        EXPECT_EQ(filesIn(place), c.earlier ? QStringList{QString::fromLatin1(c.earlier)} : QStringList());
    }
}

TEST(ConsoleListReportOnAFullDisk, TellsEachFailureOnceWithItsCause)
{
    const SmallDiskRun run = runOnASmallDisk({QStringLiteral("ConsoleOutputFailure.ListReportOnAFullDiskStandIn")},
                                             QStringLiteral("2m"), TempFolder::Elsewhere);
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

// The list report's own query stopped by the machine after «Buscar» filled
// the grid: not "no data", which the grid on screen belies, but the output's
// box with the cause; an export keeps the earlier file. Once the machine
// lets it, the same report is made.
TEST_F(ConsoleOutputFailure, AListReportWhoseQueryTheMachineStopsSaysWhy)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(search(s));
    const int rows = s->GRDetail->rowCount();
    const QString earlier = m_dir.filePath(QStringLiteral("RC06R99.pdf"));
    const QString disk = QStringLiteral("el disco de la base de datos \"%1\"").arg(m_database);
    const struct
    {
        const char *what;
        QAction *item;
        SqliteStopped::Kind failure;
        QString told; // the one box, as a pattern
    } cases[] = {
        {"preview, no memory", s->mnuReportView, SqliteStopped::NoMemory,
         QStringLiteral("La Vista Previa No se Pudo Realizar: .*no hay memoria suficiente")},
        {"preview, a read the disk refused", s->mnuReportView, SqliteStopped::ReadFails,
         QStringLiteral("La Vista Previa No se Pudo Realizar: .*%1.*").arg(QRegularExpression::escape(disk))},
        {"pdf, a read the disk refused", s->mnuReportPDF, SqliteStopped::ReadFails,
         QStringLiteral("La Exportación No se Pudo Realizar: .*%1.*").arg(QRegularExpression::escape(disk))},
    };
    ui->folder = m_dir.path();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        ASSERT_TRUE(writeFile(earlier, "informe anterior"));
        bool chosen = false;
        {
            const SqliteStopped stopped(c.failure);
            ASSERT_TRUE(stopped.inForce());
            chosen = chooseReport(s, c.item);
        }
        ASSERT_TRUE(chosen);
        const QStringList told = messages();
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^(%1)$").arg(c.told)).match(told.first()).hasMatch())
            << told.first().toStdString() << "\n  pattern: " << c.told.toStdString();
        EXPECT_FALSE(told.first().contains(QStringLiteral("No Hay Información")));
        EXPECT_TRUE(ui->shownTexts(QStringLiteral("preview")).isEmpty());
        EXPECT_EQ(readAll(earlier), QByteArray("informe anterior"));
        EXPECT_EQ(s->GRDetail->rowCount(), rows);
    }
    ui->clear();
    ASSERT_TRUE(chooseReport(s, s->mnuReportView));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(ui->shownTexts(QStringLiteral("preview")).size(), 1);
}

// A search that finds nothing leaves the grid empty: the list report says
// there is nothing to list, and the workbook asked for keeps the earlier
// file of its name.
TEST_F(ConsoleOutputFailure, AnEmptyGridHasNoInformationAndKeepsTheEarlierWorkbook)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // A management no pending observation of the demo is assigned to.
    qv::widgets::ComboBox *management = s->cboGerenciaId;
    int item = 0;
    while (item < management->count() && !management->itemText(item).contains(QStringLiteral("Gerencia de Créditos")))
        ++item;
    ASSERT_LT(item, management->count());
    ASSERT_TRUE(qv::widgets::testing::chooseWithMouse(management, management->itemText(item)));
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    ASSERT_EQ(messages(), QStringList{"La Consulta Seleccionada no Tiene Resultados, Pruebe con otros Filtros"});
    ASSERT_EQ(s->GRDetail->rowCount(), 0);
    const QString earlier = m_dir.filePath(QStringLiteral("RC06R99.xlsx"));
    ASSERT_TRUE(writeFile(earlier, "libro anterior"));
    ui->folder = m_dir.path();
    for (QAction *item : {s->mnuReportXLS, s->mnuReportView}) {
        SCOPED_TRACE(item->text().toStdString());
        ui->clear();
        ASSERT_TRUE(chooseReport(s, item));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("No Hay Información para el Reporte Seleccionado")});
        EXPECT_EQ(readAll(earlier), QByteArray("libro anterior"));
    }
}

// The grid's export to "lista" whose workbook the disk does not take whole
// (an earlier lista.xlsx there, replaced on "Sí"): the rows go to
// lista.csv. An earlier lista.csv is asked about first, "No" writing
// nothing; the closing box names the text file and why the workbook was
// not written, or that neither was.
TEST_F(ConsoleOutputFailure, AGridExportFallingBackToTextAsksFirstAndNamesTheTextFile)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(search(s));
    const QString book = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("lista.xlsx")));
    const QString text = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("lista.csv")));
    const QString bookFailed = QStringLiteral("El Libro [ %1 ] no se Pudo Grabar: el disco está lleno").arg(book);
    const QString askBook = QStringLiteral("El Archivo [ %1 ] ya Existe, Desea Reemplazarlo?").arg(book);
    const QString askText = bookFailed + QStringLiteral(".\nLos Datos Pueden Grabarse como Texto. ") +
                            QStringLiteral("El Archivo [ %1 ] ya Existe, Desea Reemplazarlo?").arg(text);
    const QString wroteText = QStringLiteral("Los Datos se Grabaron como Texto en [ %1 ].\n%2").arg(text, bookFailed);
    const QString neither = QStringLiteral("La Exportación No se Pudo Realizar: %1.\nTampoco como Texto en [ %2 ]: "
                                           "el disco está lleno")
                                .arg(bookFailed, text);
    const struct
    {
        const char *what;
        bool earlierText;     // a lista.csv there before
        const char *answer;   // to the question of the text file
        bool textFails;       // the disk takes no text either
        bool textWritten;
        QStringList told;
    } cases[] = {
        {"earlier text file, No", true, "No", false, false, {askBook, askText}},
        {"earlier text file, Yes", true, "Yes", false, true, {askBook, askText, wroteText}},
        {"no text file before", false, nullptr, false, true, {askBook, wroteText}},
        {"the text fails too", true, "Yes", true, false, {askBook, askText, neither}},
    };
    const QByteArray earlierBook("libro anterior"), earlierText("texto anterior\n");
    const int firstRow = 0;
    const QString number = s->GRDetail->cell(firstRow, QStringLiteral("ObservacionSeguimientoNumero")).toString();
    ASSERT_FALSE(number.isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        QFile::remove(text);
        ASSERT_TRUE(writeFile(book, earlierBook));
        if (c.earlierText) {
            ASSERT_TRUE(writeFile(text, earlierText));
        }
        // The workbook is written by name and checked at its commit, the
        // text through writes: the first commit the disk refuses is the
        // workbook's, as a full disk refuses it.
        bool bookRefused = false;
        qv::sys::OutputFile::setWriteHookForTesting([&, fails = c.textFails](qint64, qint64 size) {
            if (fails)
                return false;
            if (size == 0 && !bookRefused) {
                bookRefused = true;
                return false;
            }
            return true;
        });
        ui->queueAnswer(QDir::fromNativeSeparators(m_dir.filePath(QStringLiteral("lista")))); // the save dialog
        ui->queueAnswer(QStringLiteral("Yes")); // replace lista.xlsx
        if (c.answer)
            ui->queueAnswer(QString::fromLatin1(c.answer));
        ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarDetail, QStringLiteral("EXP_XLS")));
        qv::sys::OutputFile::setWriteHookForTesting({});

        EXPECT_EQ(messages().join(QLatin1String("\n--\n")).toStdString(), c.told.join(QLatin1String("\n--\n")).toStdString());
        EXPECT_EQ(readAll(book), earlierBook);
        if (c.textWritten) {
            const QString written = QString::fromUtf8(readAll(text));
            EXPECT_TRUE(written.contains(number)) << written.left(500).toStdString();
        } else if (c.earlierText) {
            EXPECT_EQ(readAll(text), earlierText);
        }
        const QStringList left = c.earlierText || c.textWritten
                                     ? QStringList{QStringLiteral("lista.csv"), QStringLiteral("lista.xlsx")}
                                     : QStringList{QStringLiteral("lista.xlsx")};
        EXPECT_EQ(filesIn(m_dir.path()).filter(QStringLiteral("lista")), left);
    }
}

} // namespace
