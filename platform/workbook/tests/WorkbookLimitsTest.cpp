// Hostile workbooks: a cell far right on every row is kept as one cell, a
// sheet that inflates to 500 MB is refused by the cell limit, and every other
// limit of the reader refuses its bomb with a message naming the file and
// the limit (a part whose checksum fails at its end, read whole, with them). Bombs are zip archives written by zlib (testing/ZipFixtures.h).
#include "workbook/Workbook.h"
#include "workbook/WorkbookWriter.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using qv::workbook::ReadError;
using qv::workbook::ReadLimits;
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
         [](const QString &p) { return writeZip(p, workbookPieces(denseSheet(ReadLimits{}.inflatedBytes + kMiB))); },
         {}, "se descomprime en más de 512 MB, el máximo que se lee", "more than the 536870912 read"},
        // Five parts of 500 MB of empty elements each: the limit counts
        // across them, so the file is refused before any is scanned.
        {"cinco.xlsx",
         [](const QString &p) {
             const QByteArray empty = Repeated("<x/>", 256 * 1024);
             const qint64 times = 500 * kMiB / empty.size();
             const std::vector<ZipPiece> pieces{
                 {QStringLiteral("xl/workbook.xml"),
                  "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                  "<sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>",
                  empty, times, "</workbook>"},
                 {QStringLiteral("xl/_rels/workbook.xml.rels"),
                  "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>", empty, times,
                  "</Relationships>"},
                 {QStringLiteral("xl/sharedStrings.xml"), "<sst>", empty, times, "</sst>"},
                 {QStringLiteral("xl/styles.xml"), "<styleSheet>", empty, times, "</styleSheet>"},
                 {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData/>", empty, times, "</worksheet>"},
             };
             return writeZip(p, pieces) && QFile(p).size() < 4 * kMiB;
         },
         {}, "se descomprime en más de 512 MB, el máximo que se lee",
         "(xl/workbook.xml, xl/_rels/workbook.xml.rels, xl/sharedStrings.xml, xl/styles.xml), more than the 536870912 read"},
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

// A table (rows from 2 up to the first row blank in columns A-D) longer
// than its limit is refused naming how many rows it has: counted to its end,
// its rows past the limit not kept, so a sheet of a million rows costs what
// the limit's rows cost. Both formats; rows out of order counted once sorted.
TEST(WorkbookLimits, ATableLongerThanItsLimitIsRefusedWithItsRowCount)
{
    QTemporaryDir dir;
    std::vector<FixtureRow> rows{{QStringLiteral("Número"), QStringLiteral("Auditoría")}};
    for (int r = 0; r < 30; ++r)
        rows.push_back({r, QStringLiteral("texto %1").arg(r)});
    rows.push_back({});
    rows.push_back({1, 2});  // after the blank row: not the table's
    const QString xlsx = dir.filePath(QStringLiteral("tabla.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("tabla.xls"));
    ASSERT_TRUE(writeXlsxFixture(xlsx, rows));
    ASSERT_TRUE(writeXlsFixture(xls, rows));
    // Rows 3 and 2 swapped, then 60 rows of the table.
    QByteArray sheet = "<worksheet><sheetData><row r=\"1\"><c t=\"str\"><v>h</v></c></row>"
                       "<row r=\"3\"><c><v>3</v></c></row><row r=\"2\"><c><v>2</v></c></row>";
    for (int r = 4; r <= 63; ++r)
        sheet += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"D" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    sheet += "</sheetData></worksheet>";
    const QString swapped = dir.filePath(QStringLiteral("desorden.xlsx"));
    ASSERT_TRUE(writeZip(swapped, workbookPieces({{}, sheet, {}, 0, {}})));
    const struct
    {
        QString path;
        qint64 limit;
        qint64 rows;  // the table's; refused when more than `limit`
    } cases[] = {
        {xlsx, 30, 30}, {xlsx, 29, 30}, {xlsx, 10, 30}, {xls, 30, 30}, {xls, 10, 30}, {swapped, 62, 62}, {swapped, 61, 62},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, limit %2").arg(QFileInfo(c.path).fileName()).arg(c.limit).toStdString());
        ReadOptions options;
        options.table = {2, 4};
        options.limits.tableRows = c.limit;
        // What the kept rows and the 32 shared texts need: the whole table
        // would pass it.
        options.limits.cells = 2 * c.limit + 36;
        ReadError error;
        const auto book = Workbook::open(c.path, options, &error);
        if (c.rows <= c.limit) {
            ASSERT_TRUE(book) << error.detail.toStdString();
            EXPECT_EQ(book->tableRows(), c.rows);
            continue;
        }
        EXPECT_FALSE(book);
        EXPECT_EQ(error.message.toStdString(), QStringLiteral("el archivo «%1» tiene %2 filas de datos, más de las %3 que se leen")
                                                   .arg(QFileInfo(c.path).fileName()).arg(c.rows).arg(c.limit).toStdString());
        EXPECT_FALSE(error.cancelled);
    }
}

// A sheet far longer than the table's limit: read only as far as the count
// needs, the million rows of one number each cost no more than the limit's.
TEST(WorkbookLimits, AMillionRowsCountedNotKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("millon.xlsx"));
    ASSERT_TRUE(writeZip(path, workbookPieces(repeatedRowSheet({}, "<row><c><v>7</v></c></row>", 1048575))));
    ReadOptions options;
    options.table = {2, 4};
    options.limits.tableRows = 100000;
    options.limits.cells = 100002;  // a kept row past the limit would pass this
    ReadError error;
    EXPECT_FALSE(Workbook::open(path, options, &error));
    EXPECT_EQ(error.message.toStdString(), "el archivo «millon.xlsx» tiene 1.048.574 filas de datos, más de las 100.000 que se leen");
}

// A table past its limit in a sheet of hundreds of MB: its rows are counted
// through a part of the rest only, and the refusal names them as the least.
TEST(WorkbookLimits, ATableInAHugeSheetIsCountedAsFarAsNeeded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("denso.xlsx"));
    ASSERT_TRUE(writeZip(path, workbookPieces(denseSheet(400 * kMiB))));
    ReadOptions options;
    options.table = {2, 4};
    options.limits.tableRows = 1000;
    qint64 read = 0;
    options.progress = [&](int permille) { read = permille; };
    ReadError error;
    EXPECT_FALSE(Workbook::open(path, options, &error));
    const QRegularExpression said(QStringLiteral("^el archivo «denso.xlsx» tiene al menos ([0-9.]+) filas de datos, "
                                                 "más de las 1.000 que se leen$"));
    const QRegularExpressionMatch match = said.match(error.message);
    ASSERT_TRUE(match.hasMatch()) << error.message.toStdString();
    EXPECT_GT(match.captured(1).remove(u'.').toInt(), 1000);
    EXPECT_LT(read, 300) << "thousandths of the sheet read";
}

// A reading stops once its caller asks, from the progress it is told, in
// both formats: refused as cancelled, nothing returned.
TEST(WorkbookLimits, AReadingStopsWhenCancelled)
{
    QTemporaryDir dir;
    const auto rows = importRows(3000);
    const QString xlsx = dir.filePath(QStringLiteral("cancelar.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("cancelar.xls"));
    ASSERT_TRUE(writeXlsxFixture(xlsx, rows));
    ASSERT_TRUE(writeXlsFixture(xls, rows));
    for (const QString &path : {xlsx, xls}) {
        std::atomic<bool> cancel{false};
        int toldAfter = 0;
        ReadOptions options;
        options.cancel = &cancel;
        options.progress = [&](int permille) {
            toldAfter += cancel ? 1 : 0;
            if (permille > 0)
                cancel = true;
        };
        ReadError error;
        EXPECT_FALSE(Workbook::open(path, options, &error)) << path.toStdString();
        EXPECT_TRUE(error.cancelled) << path.toStdString();
        EXPECT_EQ(error.message, QStringLiteral("el archivo «%1» no se terminó de leer: se canceló la lectura").arg(QFileInfo(path).fileName()));
        EXPECT_LE(toldAfter, 2) << path.toStdString();

        cancel = false;
        options.progress = nullptr;
        EXPECT_TRUE(Workbook::open(path, options, &error)) << error.detail.toStdString();
    }
}

} // namespace
