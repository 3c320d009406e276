// Hostile workbooks: a cell far right on every row is kept as one cell, a
// sheet that inflates to 500 MB is refused by the cell limit, and every other
// limit of the reader refuses its bomb with a message naming the file and
// the limit (a part whose checksum fails at its end, read whole, with them). Bombs are zip archives written by zlib (testing/ZipFixtures.h).
#include "workbook/Workbook.h"
#include "workbook/WorkbookWriter.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using qv::workbook::ReadError;
using qv::workbook::ReadOptions;
using qv::workbook::Workbook;
using namespace qv::workbook::testing;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

TEST(WorkbookLimits, OneCellAtXfdOnEachOf4000RowsIsKeptAs4000Cells)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r1.xlsx"));
    ASSERT_TRUE(writeFarRightFixture(path, 4000));
    QString error;
    const auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->cellCount(), 4000);
    EXPECT_EQ(book->lastRow(), 4000);
    for (int r : {1, 2, 1999, 4000}) {
        EXPECT_EQ(book->lastColumn(r), Workbook::kMaxColumns) << r;
        EXPECT_EQ(book->shownText(r, Workbook::kMaxColumns), QString::number(r)) << r;
        EXPECT_TRUE(book->cell(r, Workbook::kMaxColumns - 1).isEmpty()) << r;
        EXPECT_TRUE(book->cell(r, 1).isEmpty()) << r;
    }
}

TEST(WorkbookLimits, ASheetOf500MegabytesIsRefusedByTheCellLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r2.xlsx"));
    ASSERT_TRUE(writeZip(path, workbookPieces(denseSheet(500 * kMiB))));
    ASSERT_LT(QFile(path).size(), 4 * kMiB);
    ReadError error;
    EXPECT_FALSE(Workbook::open(path, ReadOptions{}, &error));
    EXPECT_EQ(error.message, QStringLiteral("el archivo «r2.xlsx» tiene más de 2.000.000 celdas con datos, el máximo que se lee"));
    EXPECT_TRUE(error.detail.startsWith(path + QStringLiteral(": more than 2000000 cells holding a value"))) << error.detail.toStdString();
}

struct Bomb
{
    const char *name;
    std::function<bool(const QString &path)> write;
    ReadOptions options;
    const char *message;  // after «el archivo «name» »
    const char *detail;   // a part of the English detail
};

QByteArray Repeated(const QByteArray &piece, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(WorkbookLimits, EveryLimitRefusesItsBombNamingTheFileAndTheLimit)
{
    ReadOptions smallText;
    smallText.limits.textBytes = kMiB;
    ReadOptions fewCells;
    fewCells.limits.cells = 1000;
    const QByteArray sheet1 = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData></worksheet>";
    const Bomb bombs[] = {
        {"grande.xlsx",
         [](const QString &p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly) && f.write("PK\x03\x04") == 4 && f.resize(Workbook::kMaxFileSize + kMiB);
         },
         {}, "ocupa 257 MB, más de los 256 MB que se leen", "more than the 268435456 a workbook may have"},
        {"parte.xlsx",
         [](const QString &p) { return writeZip(p, workbookPieces(denseSheet(Workbook::kMaxPartSize + kMiB))); },
         {}, "tiene una parte (xl/worksheets/sheet1.xml) de más de 512 MB una vez descomprimida, el máximo que se lee",
         "more than the 536870912 read"},
        {"mentira.xlsx",
         [](const QString &p) {
             ZipPiece sheet = denseSheet(8 * kMiB);
             sheet.claimedSize = 1000;
             return writeZip(p, workbookPieces(sheet));
         },
         {}, "está dañado: la parte xl/worksheets/sheet1.xml no se descomprime bien", "where the directory gives 1000"},
        {"suma.xlsx",
         [](const QString &p) {
             ZipPiece sheet{{}, "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>"};
             sheet.wrongChecksum = true;
             return writeZip(p, workbookPieces(sheet));
         },
         {}, "está dañado: la parte xl/worksheets/sheet1.xml no se descomprime bien", "CRC error"},
        {"filas.xlsx",
         [](const QString &p) {
             return writeZip(p, workbookPieces({{}, "<worksheet><sheetData>", Repeated("<row r=\"1\"/>", 4096), 257,
                                                "</sheetData></worksheet>"}));
         },
         {}, "tiene más de 1.048.576 filas, el máximo que se lee", "more than 1048576 rows"},
        {"textos.xlsx",
         [=](const QString &p) {
             return writeZip(p, workbookPieces({{}, sheet1}, ZipPiece{{}, "<sst>", "<si><t>x</t></si>", 1001, "</sst>"}));
         },
         fewCells, "tiene más de 1.000 textos compartidos, el máximo que se lee", "more than 1000 shared strings"},
        {"texto.xlsx",
         [=](const QString &p) {
             const QByteArray si = "<si><t>" + QByteArray(400 * 1024, 'a') + "</t></si>";
             return writeZip(p, workbookPieces({{}, sheet1}, ZipPiece{{}, "<sst>", si, 3, "</sst>"}));
         },
         smallText, "tiene más de 1 MB de texto, el máximo que se lee", "more than 1 MB of text"},
        {"celda.xlsx",
         [](const QString &p) {
             return writeZip(p, workbookPieces({{}, "<worksheet><sheetData><row><c t=\"str\"><v>", QByteArray(64 * 1024, 'a'), 40,
                                                "</v></c></row></sheetData></worksheet>"}));
         },
         {}, "está dañado: el XML de la parte xl/worksheets/sheet1.xml no se lee (línea 1)", "a text longer than 1048576 bytes"},
        {"blancos.xlsx",
         [](const QString &p) {
             return writeZip(p, workbookPieces({{}, "<worksheet>", QByteArray(64 * 1024, ' '), 40, "<sheetData/></worksheet>"}));
         },
         {}, "está dañado: el XML de la parte xl/worksheets/sheet1.xml no se lee (línea 1)", "a text longer than 1048576 bytes"},
        {"hondo.xlsx",
         [](const QString &p) {
             return writeZip(p, workbookPieces({{}, "<worksheet><sheetData>" + Repeated("<a>", 300) + Repeated("</a>", 300)
                                                    + "</sheetData></worksheet>"}));
         },
         {}, "está dañado: el XML de la parte xl/worksheets/sheet1.xml no se lee (línea 1)", "nested more than 256 deep"},
        {"partes.xlsx",
         [=](const QString &p) {
             std::vector<ZipPiece> pieces = workbookPieces({{}, sheet1});
             for (int i = 0; i < 10001; ++i)
                 pieces.push_back({QStringLiteral("xl/media/p%1.bin").arg(i), "x"});
             return writeZip(p, pieces);
         },
         {}, "tiene más de 10.000 partes, el máximo que se lee", "more than 10000 archive entries"},
    };
    QTemporaryDir dir;
    for (const Bomb &b : bombs) {
        const QString path = dir.filePath(QString::fromLatin1(b.name));
        ASSERT_TRUE(b.write(path)) << b.name;
        ReadError error;
        EXPECT_FALSE(Workbook::open(path, b.options, &error)) << b.name;
        EXPECT_EQ(error.message, QStringLiteral("el archivo «%1» %2").arg(QString::fromLatin1(b.name), QString::fromUtf8(b.message)))
            << b.name;
        EXPECT_TRUE(error.detail.startsWith(path + QStringLiteral(": "))) << error.detail.toStdString();
        EXPECT_TRUE(error.detail.contains(QString::fromLatin1(b.detail))) << b.name << ": " << error.detail.toStdString();
        QFile::remove(path);
    }
}

// The caller's limits hold for .xls as for .xlsx: columns to the right are
// left out, and a sheet with more cells than allowed is refused.
TEST(WorkbookLimits, CallersLimitsHoldForBothFormats)
{
    QTemporaryDir dir;
    std::vector<FixtureRow> rows;
    for (int r = 0; r < 10; ++r) {
        FixtureRow row;
        for (int c = 0; c < 10; ++c)
            row.push_back(c % 2 ? QVariant(r * 10 + c) : QVariant(QStringLiteral("t%1").arg(r * 10 + c)));
        rows.push_back(row);
    }
    const QString xlsx = dir.filePath(QStringLiteral("diez.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("diez.xls"));
    ASSERT_TRUE(writeXlsxFixture(xlsx, rows));
    ASSERT_TRUE(writeXlsFixture(xls, rows));
    for (const QString &path : {xlsx, xls}) {
        ReadOptions narrow;
        narrow.limits.columns = 3;
        ReadError error;
        const auto book = Workbook::open(path, narrow, &error);
        ASSERT_TRUE(book) << error.detail.toStdString();
        EXPECT_EQ(book->cellCount(), 30) << path.toStdString();
        EXPECT_EQ(book->shownText(10, 3), QStringLiteral("t92")) << path.toStdString();
        EXPECT_EQ(book->lastColumn(10), 3) << path.toStdString();

        ReadOptions few;
        few.limits.cells = 50;
        EXPECT_FALSE(Workbook::open(path, few, &error)) << path.toStdString();
        EXPECT_TRUE(error.message.endsWith(QStringLiteral("tiene más de 50 celdas con datos, el máximo que se lee")))
            << error.message.toStdString();
    }
}

} // namespace
