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

using namespace QvSeguimiento;
using namespace QvSeguimiento::test;

namespace {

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
