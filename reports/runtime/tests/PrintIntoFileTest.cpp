// "Imprimir" in the report preview into a PDF file named in the print
// dialog: the file holds the pages the PDF export writes, and on a disk
// without room for it nothing is written at all: the earlier file of that
// name stays byte for byte, nothing is left beside it, the person is told
// why and the preview stays open. The short disk is a small tmpfs of the
// test's own, the case run again in a mount namespace (SmallDisk.h).
#include "PdfPageCheck.h"
#include "SmallDisk.h"
#include "report/Exporter.h"
#include "report/PageDocument.h"
#include "report/widgets/PreviewWindow.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// QStringLists told as their texts when a check fails.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

using qv::report::testing::PdfPage;
using qv::report::testing::readPdfPages;

// Six pages of numbered lines, each page with its number in its footer.
qv::report::PageDocumentPtr sixPages()
{
    auto doc = std::make_shared<qv::report::PageDocument>();
    doc->title = QStringLiteral("Listado");
    for (int n = 1; n <= 6; ++n) {
        qv::report::Page page;
        for (int line = 0; line < 30; ++line) {
            qv::report::PageItem text;
            text.rect = QRect(1440, 1440 + line * 400, 9000, 360);
            text.text = QStringLiteral("Observación %1 de la página %2: auditoría de sucursales").arg(line + 1).arg(n);
            text.style.font = qv::report::FontSpec{QStringLiteral("Verdana"), 10, false};
            page.items << text;
        }
        qv::report::PageItem number;
        number.rect = QRect(1440, 15000, 4320, 400);
        number.text = QStringLiteral("Página %1 de 6").arg(n);
        number.style.font = qv::report::FontSpec{QStringLiteral("Verdana"), 10, true};
        page.items << number;
        doc->pages << page;
    }
    return doc;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The words of each page with their boxes, as a reader finds them.
QStringList pageTexts(const QList<PdfPage> &pages)
{
    QStringList texts;
    for (const PdfPage &page : pages) {
        QStringList words{QStringLiteral("%1x%2").arg(page.size.width()).arg(page.size.height())};
        for (const auto &w : page.words)
            words << QStringLiteral("%1@%2,%3").arg(w.text).arg(w.box.left(), 0, 'f', 1).arg(w.box.top(), 0, 'f', 1);
        texts << words.join(QLatin1Char(' '));
    }
    return texts;
}

class PrintIntoFile : public ::testing::Test
{
protected:
    void SetUp() override { ui = qv::ui::UnattendedUi::install(); }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }

    // "Imprimir" pressed in the preview of `doc`, the print dialog answered
    // with `file`; whether the preview was still open after it.
    bool printFromThePreview(const qv::report::PageDocumentPtr &doc, const QString &file)
    {
        qv::report::PreviewWindow window(doc);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        ui->queueAnswer(file);
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        return window.isVisible();
    }

    qv::ui::UnattendedUi *ui = nullptr;
};

TEST_F(PrintIntoFile, TheFileIsTheExportsPdfPageForPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto doc = sixPages();
    const QString exported = dir.filePath(QStringLiteral("exportado.pdf"));
    const auto pdf = qv::report::Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = exported;
    pdf->exportPages(*doc);

    const QString printed = dir.filePath(QStringLiteral("impreso.pdf"));
    EXPECT_TRUE(printFromThePreview(doc, printed));
    EXPECT_EQ(ui->shownTexts(QStringLiteral("message")), QStringList());
    const QStringList pages = pageTexts(readPdfPages(printed));
    ASSERT_EQ(pages.size(), 6);
    EXPECT_EQ(pages, pageTexts(readPdfPages(exported)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("exportado.pdf"), QStringLiteral("impreso.pdf")}));
}

// The earlier print, 3 KB: one page of the disk.
QByteArray earlierPrint() { return "%PDF-1.4 an earlier print, kept whole\n" + QByteArray(3000, 'e'); }

// Run on its small disk by PrintIntoFileOnAShortDisk below, a disk with room
// for the earlier print and for half of the new one: sized as the disk is
// mounted rather than filled, as how much a filled tmpfs gives back when a
// file shrinks differs between kernels. The print goes into a folder of its
// own there, and the temporary folder stays off the disk: the document's
// pages may live in a page file there (all of them with
// QUOVANT_RESIDENT_PAGES=0), which would take the room before the print.
TEST_F(PrintIntoFile, AShortDiskKeepsTheEarlierFileAndSaysWhy)
{
    const QString disk = QvSeguimiento::test::smallDisk();
    if (disk.isEmpty())
        GTEST_SKIP() << "run by PrintIntoFileOnAShortDisk.KeepsTheEarlierFileAndSaysWhy";
    const QDir folder(QDir(disk).filePath(QStringLiteral("impresiones")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral("."))) << folder.path().toStdString();
    const QString file = folder.filePath(QStringLiteral("impreso.pdf"));
    const QByteArray earlier = earlierPrint();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        ASSERT_EQ(f.write(earlier), earlier.size()) << f.errorString().toStdString();
        ASSERT_TRUE(f.flush()) << "the disk has no room even for the earlier print: " << f.errorString().toStdString();
    }

    // The details each box offers beside its text.
    QStringList details;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            details << box->detailedText();
    };
    EXPECT_TRUE(printFromThePreview(sixPages(), file)) << "the preview was closed";
    const QString told = QStringLiteral("El Archivo [ %1 ] no se Pudo Grabar Completo: el disco está lleno").arg(file);
    EXPECT_EQ(ui->shownTexts(QStringLiteral("message")).join(QLatin1Char('\n')).toStdString(),
              (told + QStringLiteral("\nNo se pudo imprimir el informe.")).toStdString());
    // The second box's details say what failed as the first box did.
    ASSERT_EQ(details.size(), 2);
    EXPECT_EQ(details[0].toStdString(), "");
    EXPECT_EQ(details[1].toStdString(), told.toStdString());
    const QByteArray now = readAll(file);
    EXPECT_TRUE(now == earlier) << "the earlier file changed: " << now.size() << " bytes, they were "
                                << earlier.size();
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString(), "impreso.pdf");
}

TEST(PrintIntoFileOnAShortDisk, KeepsTheEarlierFileAndSaysWhy)
{
    // The print's size, as the export writes the same pages.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pdf = qv::report::Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = dir.filePath(QStringLiteral("medida.pdf"));
    pdf->exportPages(*sixPages());
    const qint64 needed = QFileInfo(pdf->fileName).size();
    ASSERT_GT(needed, 16 * 1024) << "too small a print to leave it half the room it needs";

    constexpr qint64 kPage = 4096;
    const auto pages = [](qint64 bytes) { return (bytes + kPage - 1) / kPage * kPage; };
    const qint64 size = pages(earlierPrint().size()) + pages(needed / 2);
    const QvSeguimiento::test::SmallDiskRun run = QvSeguimiento::test::runOnASmallDisk(
        {QStringLiteral("PrintIntoFile.AShortDiskKeepsTheEarlierFileAndSaysWhy")}, QString::number(size),
        QvSeguimiento::test::TempFolder::Elsewhere);
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

} // namespace
