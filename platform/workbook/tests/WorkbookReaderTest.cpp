// The workbook reader: the same cells written by libxlsxwriter (.xlsx) and
// by xlwt (.xls) read back as the same kinds and texts; damaged or foreign
// files are refused with the file and the reason.
#include "workbook/Workbook.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::workbook::Cell;
using qv::workbook::Workbook;
using namespace qv::workbook::testing;

namespace {

// Checks what Workbook::open hands back, by writing small files into temporary folders and reading
// them again. Good files come from the fixture writers or an openpyxl script; broken ones are cut
// copies, random bytes and zips put together by hand. A refused file shows as an empty result with
// the reason in the error argument, so the tests look at both. Rows and columns asked of the
// reader count from 1. Some cases start /usr/bin/python3, and the crash case sets an environment
// variable for the whole process, which it must clear again.
QDateTime At(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// One expected cell, looked up by position in the book made from KindRows(), so a change to those
// rows has to be followed in kKinds.
struct KindCase
{
    int row, column;  // from 1
    Cell::Kind kind;
    const char *shown;
};

// Row 1 a heading, rows 2-4 values, row 3 column 2 blank.
std::vector<FixtureRow> KindRows()
{
    // The same day stands in row 2 as a number, a date and a text, so a reader that guesses kinds
    // from the look of a value would fail. Row 4 holds only its sixth cell, which makes it count
    // as a row although its first five cells are blank.
    return {
        {QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Texto")},
        {QStringLiteral("G000001"), 20091231, At(2009, 12, 31), QStringLiteral("2009-12-31"), 12.5},
        {QStringLiteral("Gestión Ñandú"), QVariant(), At(2010, 3, 15, 16, 20), QStringLiteral(" A002 "), -3},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("fin")},
    };
}

// A date at midnight shows without its time, one at 16:20 with hours, minutes and seconds.
// Positions outside the sheet, row 0 included, must give an Empty cell with no text rather than a
// failure.
const KindCase kKinds[] = {
    {1, 1, Cell::Kind::Text, "Numero"},
    {2, 1, Cell::Kind::Text, "G000001"},
    {2, 2, Cell::Kind::Number, "20091231"},
    {2, 3, Cell::Kind::Date, "2009-12-31"},
    {2, 4, Cell::Kind::Text, "2009-12-31"},
    {2, 5, Cell::Kind::Number, "12.5"},
    {3, 1, Cell::Kind::Text, "Gestión Ñandú"},
    {3, 2, Cell::Kind::Empty, ""},
    {3, 3, Cell::Kind::Date, "2010-03-15 16:20:00"},
    {3, 4, Cell::Kind::Text, " A002 "},
    {3, 5, Cell::Kind::Number, "-3"},
    {4, 6, Cell::Kind::Text, "fin"},
    {4, 1, Cell::Kind::Empty, ""},
    {5, 1, Cell::Kind::Empty, ""},      // past the last row
    {2, 40, Cell::Kind::Empty, ""},     // past the last column
    {0, 1, Cell::Kind::Empty, ""},
};

class CellKinds : public ::testing::TestWithParam<const char *>
{
};

// Both formats are held to the one table kKinds, so a difference between the two reading paths
// fails for the format named in the message.
TEST_P(CellKinds, SameKindsAndTextsInBothFormats)
{
    QTemporaryDir dir;
    const QString format = QString::fromLatin1(GetParam());
    // The name says nothing: the reader goes by content.
    const QString path = dir.filePath(QStringLiteral("libro.dat"));
    QString why;
    if (format == QLatin1String("xlsx"))
        ASSERT_TRUE(writeXlsxFixture(path, KindRows()));
    else
        ASSERT_TRUE(writeXlsFixture(path, KindRows(), &why)) << why.toStdString();
    QString error;
    auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->lastRow(), 4);
    for (const KindCase &k : kKinds) {
        const Cell cell = book->cell(k.row, k.column);
        EXPECT_EQ(cell.kind, k.kind) << format.toStdString() << " at " << k.row << "," << k.column;
        // Compared as UTF-8 bytes: toStdString() gives UTF-8, which the accented literals in
        // kKinds must match.
        EXPECT_EQ(cell.shownText().toStdString(), k.shown) << format.toStdString() << " at " << k.row << "," << k.column;
    }
    // 16:20 is a fraction of a day with no exact binary form (0.68055...), so an exact match needs
    // the reader to round the serial back to the whole minute.
    EXPECT_EQ(book->cell(3, 3).date, At(2010, 3, 15, 16, 20));
}

// The body tests for "xlsx" alone and sends anything else to the .xls writer, so a third format
// added here needs a branch of its own.
INSTANTIATE_TEST_SUITE_P(Formats, CellKinds, ::testing::Values("xlsx", "xls"));

// No rows is a valid book, told apart from a failure: open succeeds and lastRow() is 0. It also
// calls open without an error argument.
TEST(WorkbookReader, EmptySheetHasNoRows)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("vacio.xlsx"));
    const QString xls = dir.filePath(QStringLiteral("vacio.xls"));
    ASSERT_TRUE(writeXlsxFixture(xlsx, {}));
    ASSERT_TRUE(writeXlsFixture(xls, {}));
    for (const QString &path : {xlsx, xls}) {
        auto book = Workbook::open(path);
        ASSERT_TRUE(book) << path.toStdString();
        EXPECT_EQ(book->lastRow(), 0);
    }
}

// Builds a zip with the system Python: parts given as name=text pairs.
bool WriteZip(const QString &path, const QStringList &parts)
{
    // The parts become Python source. Texts go inside triple quotes, so they may hold double
    // quotes and line breaks but not ''' or a backslash meant literally; names stand in single
    // quotes.
    QString script = QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n");
    // Takes two entries at a time; a name left without its text at the end is passed over. Both
    // values go into one arg() call, so a %1 or %2 within a part would not be replaced in turn.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        script += QStringLiteral("z.writestr(%1,%2)\n").arg(QStringLiteral("'") + parts[i] + QStringLiteral("'"),
                                                              QStringLiteral("'''") + parts[i + 1] + QStringLiteral("'''"));
    script += QStringLiteral("z.close()\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // False when Python does not start, takes over 60 seconds or leaves with an error, so the
    // caller's ASSERT stops before a zip that was not made is read.
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

struct BadCase
{
    const char *name;
    const char *reason;  // a part of the message
};

TEST(WorkbookReader, DamagedAndForeignFilesAreRefusedWithTheReason)
{
    QTemporaryDir dir;
    auto file = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    std::vector<FixtureRow> rows;
    // 1 + r % 28 keeps the day between 1 and 28, valid in January: r = 27 gives the 28th, r = 28
    // the 1st again. The 300 long rows give the files some size before they are cut.
    for (int r = 0; r < 300; ++r)
        rows.push_back({QStringLiteral("fila %1 con un texto largo para ocupar sitio").arg(r), r * 1.5, At(2009, 1, 1 + r % 28)});
    const QString goodXlsx = file("bueno.xlsx");
    const QString goodXls = file("bueno.xls");
    ASSERT_TRUE(writeXlsxFixture(goodXlsx, rows));
    ASSERT_TRUE(writeXlsFixture(goodXls, rows));
    // Writes the leading share of a file under another name; the byte count is rounded down, so
    // half of 1001 bytes is 500. The copy is complete once the lambda returns, as its QFile closes
    // there.
    auto copyPart = [&](const QString &from, const char *to, double share) {
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        const QByteArray all = in.readAll();
        QFile out(file(to));
        out.open(QIODevice::WriteOnly);
        out.write(all.left(qsizetype(all.size() * share)));
    };
    // A zip keeps its central directory at the end, so the first 60% of one has lost the list of
    // its parts.
    copyPart(goodXlsx, "truncado.xlsx", 0.6);
    copyPart(goodXls, "mitad.xls", 0.5);
    {
        // The enclosing block closes both files, and so writes out their buffers, before the
        // reader opens them.
        QFile random(file("azar.xlsx"));
        random.open(QIODevice::WriteOnly);
        QByteArray bytes(4096, '\0');
        // A fixed seed gives the same bytes on each run, so the outcome cannot change from one run
        // to the next.
        QRandomGenerator gen(17);
        for (char &b : bytes)
            b = char(gen.bounded(256));
        random.write(bytes);
        QFile text(file("texto.xls"));
        text.open(QIODevice::WriteOnly);
        text.write("Numero;Auditoria\n1;G000001\n");
    }
    // The target is relative to xl/, so rId1 leads to xl/worksheets/sheet1.xml, the part named in
    // the message expected for sinhoja.xlsx.
    const QString rels = QStringLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
    const QString workbook = QStringLiteral(
        "<workbook><sheets><sheet name=\"H\" sheetId=\"1\" r:id=\"rId1\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/></sheets></workbook>");
    ASSERT_TRUE(WriteZip(file("sinlibro.xlsx"), {QStringLiteral("docProps/app.xml"), QStringLiteral("<a/>")}));
    ASSERT_TRUE(WriteZip(file("sinhoja.xlsx"), {QStringLiteral("xl/workbook.xml"), workbook,
                                                QStringLiteral("xl/_rels/workbook.xml.rels"), rels}));
    ASSERT_TRUE(WriteZip(file("xmlroto.xlsx"), {QStringLiteral("xl/workbook.xml"), workbook,
                                                QStringLiteral("xl/_rels/workbook.xml.rels"), rels,
                                                QStringLiteral("xl/worksheets/sheet1.xml"),
                                                QStringLiteral("<worksheet><sheetData>\n<row r=\"1\"><c r=\"A1\"><v>1</v></row>")}));
    // t="s" makes the value an index into the shared strings, and this archive has no such table,
    // so index 4 points at nothing.
    ASSERT_TRUE(WriteZip(file("indice.xlsx"), {QStringLiteral("xl/workbook.xml"), workbook,
                                               QStringLiteral("xl/_rels/workbook.xml.rels"), rels,
                                               QStringLiteral("xl/worksheets/sheet1.xml"),
                                               QStringLiteral("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row></sheetData></worksheet>")}));
    ASSERT_TRUE(WriteZip(file("fila.xlsx"), {QStringLiteral("xl/workbook.xml"), workbook,
                                             QStringLiteral("xl/_rels/workbook.xml.rels"), rels,
                                             QStringLiteral("xl/worksheets/sheet1.xml"),
                                             QStringLiteral("<worksheet><sheetData><row r=\"2000000\"><c r=\"A2000000\"><v>1</v></c></row></sheetData></worksheet>")}));

    // noexiste.xlsx is not written above: it stands for a path with no file. The other names must
    // match the files made before this table.
    const BadCase cases[] = {
        {"azar.xlsx", "not a workbook"},
        {"texto.xls", "not a workbook"},
        {"truncado.xlsx", "damaged archive"},
        {"mitad.xls", "FreeXL error"},
        {"sinlibro.xlsx", "missing part xl/workbook.xml"},
        {"sinhoja.xlsx", "missing part xl/worksheets/sheet1.xml"},
        {"xmlroto.xlsx", "line 2"},
        {"indice.xlsx", "shared string 4"},
        {"fila.xlsx", "beyond a worksheet's 1048576 rows"},
        {"noexiste.xlsx", "cannot be opened"},
    };
    for (const BadCase &c : cases) {
        QString error;
        auto book = Workbook::open(file(c.name), &error);
        EXPECT_FALSE(book) << c.name;
        // The message must begin with the full path as it was given to open, then a colon and the
        // reason.
        EXPECT_TRUE(error.startsWith(file(c.name) + QStringLiteral(": "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << c.name << ": " << error.toStdString();
    }
}

// A workbook from another writer (openpyxl): the 1904 date system, a custom
// date format, booleans, blanks kept in a text, cells far apart.
TEST(WorkbookReader, AnotherWritersWorkbookIn1904Dates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("otro.xlsx"));
    // Backslashes pass through two languages: four here are two in the Python source and one in
    // the stored format, yyyy\-mm\-dd;@.
    const QString script = QStringLiteral(
        "import sys, datetime, openpyxl\n"
        "from openpyxl.utils.datetime import CALENDAR_MAC_1904\n"
        "wb = openpyxl.Workbook()\n"
        "wb.epoch = CALENDAR_MAC_1904\n"
        "ws = wb.active\n"
        "ws['A1'] = datetime.datetime(2009, 12, 31)\n"
        "ws['A1'].number_format = 'yyyy\\\\-mm\\\\-dd;@'\n"
        "ws['B1'] = True\n"
        "ws['C1'] = '  dos espacios  '\n"
        "ws['AE7'] = 12.75\n"
        "ws['D1'] = 0.5\n"
        "ws['D1'].number_format = '0.00%'\n"
        "wb.save(sys.argv[1])\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QString error;
    auto book = Workbook::open(path, &error);
    ASSERT_TRUE(book) << error.toStdString();
    // Rows 2 to 6 hold nothing, yet the last row is 7, from the lone cell AE7.
    EXPECT_EQ(book->lastRow(), 7);
    EXPECT_EQ(book->cell(1, 1).kind, Cell::Kind::Date);
    // The two date systems lie 1462 days apart: this day is serial 38716 from 1904, which would
    // read as 2005-12-30 if the book's setting were ignored.
    EXPECT_EQ(book->cell(1, 1).date, At(2009, 12, 31));
    EXPECT_EQ(book->cell(1, 2).kind, Cell::Kind::Number);
    // A boolean has no kind of its own here: True comes back as the number 1.
    EXPECT_EQ(book->shownText(1, 2), QStringLiteral("1"));
    EXPECT_EQ(book->shownText(1, 3), QStringLiteral("  dos espacios  "));
    // A number format alone does not make a date: 0.5 shown as a percentage stays a number.
    EXPECT_EQ(book->cell(1, 4).kind, Cell::Kind::Number);
    // AE is column 31: 1 * 26 + 5.
    EXPECT_EQ(book->shownText(7, 31), QStringLiteral("12.75"));
}

TEST(WorkbookReader, SerialDaysOfBothDateSystems)
{
    using qv::workbook::detail::serialToDateTime;
    EXPECT_EQ(serialToDateTime(40178, false), At(2009, 12, 31));
    // Five decimals are not quite 16:20: 0.68056 of a day is 58800.384 seconds, against 58800. The
    // comparison therefore stops at the minute.
    EXPECT_EQ(serialToDateTime(40252.68056, false).toString(QStringLiteral("yyyy-MM-dd hh:mm")), QStringLiteral("2010-03-15 16:20"));
    EXPECT_EQ(serialToDateTime(1, false), At(1900, 1, 1));
    // The 1900 system counts a 29 February 1900 that never was, as serial 60. Serial 1 is 1
    // January counted from 31 December 1899, but from 61 on the count must start a day earlier to
    // land on 1 March.
    EXPECT_EQ(serialToDateTime(61, false), At(1900, 3, 1));
    EXPECT_EQ(serialToDateTime(0, true), At(1904, 1, 1));
    EXPECT_FALSE(serialToDateTime(-1, false).isValid());
}

} // namespace

// FreeXL reads past its buffers on some damaged .xls files: the reader runs in
// a program of its own, so its crash is a refused file, never the caller's.
TEST(WorkbookReader, AReaderThatCrashesOnAnXlsIsARefusedFile)
{
    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("bueno.xls"));
    ASSERT_TRUE(writeXlsFixture(xls, KindRows()));
    const QString crashing = dir.filePath(QStringLiteral("lector-que-cae"));
    {
        QFile script(crashing);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf 'OK\\t4\\t6\\n1\\t1\\tt\\tmedio\\n'\nkill -SEGV $$\n");
    }
    QFile::setPermissions(crashing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Holds for the whole process, so it is cleared right after the open and before the checks;
    // otherwise the second open below would meet the crashing script too.
    qputenv("QUOVANT_XLS_READER", QFile::encodeName(crashing));
    QString error;
    auto book = Workbook::open(xls, &error);
    qunsetenv("QUOVANT_XLS_READER");
    EXPECT_FALSE(book);
    EXPECT_TRUE(error.contains(QStringLiteral("damaged: the .xls reader stopped on it"))) << error.toStdString();
    // The real reader answers for the same file.
    EXPECT_TRUE(Workbook::open(xls, &error)) << error.toStdString();
}

namespace {

// One sheet body and its outcome. An equals sign in cells marks a list of cells, so a reason must
// not contain one.
struct ReferenceCase
{
    const char *rows;   // inside <sheetData>
    const char *cells;  // "A1=1 B2=2" in row order; or the Spanish reason after «está dañado: »
};

// A reference means what it says: its row is the row it lies in, and it lies
// within XFD and row 1,048,576; cells and rows without one follow the last.
TEST(WorkbookReader, CellReferencesMeanWhatTheySay)
{
    // Among the rules: a lower-case reference is accepted, rows may come out of order, and of two
    // cells with one reference the last wins (A1=3). XFD is column 16384, so an unnamed cell after
    // it has no place left.
    const ReferenceCase cases[] = {
        {"<row r=\"3\"><c r=\"B3\"><v>7</v></c><c><v>8</v></c></row>", "B3=7 C3=8"},
        {"<row><c><v>1</v></c></row><row><c r=\"b2\"><v>2</v></c></row>", "A1=1 B2=2"},
        {"<row r=\"1048576\"><c r=\"XFD1048576\"><v>9</v></c></row>", "XFD1048576=9"},
        {"<row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A1\"><v>3</v></c></row>",
         "A1=3 A2=2"},
        {"<row r=\"1\"><c r=\"XFD1048577\"><v>1</v></c></row>",
         "la celda XFD1048577 está fuera de los límites de una hoja (columna XFD, fila 1.048.576)"},
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>",
         "la celda XFE1 está fuera de los límites de una hoja (columna XFD, fila 1.048.576)"},
        {"<row r=\"2\"><c r=\"B3\"><v>1</v></c></row>", "la celda B3 está en la fila 2"},
        {"<row><c r=\"A1\"><v>1</v></c></row><row><c r=\"A1\"><v>1</v></c></row>", "la celda A1 está en la fila 2"},
        {"<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>", "la fila 1 tiene celdas más allá de la columna XFD"},
        {"<row r=\"1\"><c r=\"A\"><v>1</v></c></row>", "la referencia de celda «A» no se lee"},
        {"<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>", "la referencia de celda «1A» no se lee"},
        {"<row r=\"1\"><c r=\"A01\"><v>1</v></c></row>", "la referencia de celda «A01» no se lee"},
        {"<row r=\"x\"><c><v>1</v></c></row>", "el número de fila «x» no se lee"},
        {"<row r=\"1048577\"/>", "la fila 1.048.577 está fuera de los límites de una hoja (1.048.576 filas)"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refs.xlsx"));
    for (const ReferenceCase &c : cases) {
        const QByteArray sheet = QByteArray("<worksheet><sheetData>") + c.rows + "</sheetData></worksheet>";
        ASSERT_TRUE(writeZip(path, workbookPieces({{}, sheet})));
        qv::workbook::ReadError error;
        // This form of open fills a ReadError, whose Spanish message names the file without its
        // folder, unlike the full path in the QString form.
        const auto book = Workbook::open(path, {}, &error);
        QString got;
        if (!book) {
            got = error.message;
        } else {
            QStringList cells;
            for (int r = 1; r <= book->lastRow(); ++r) {
                // The last column is asked row by row, since the XFD1048576 case makes the outer
                // loop pass over a million rows.
                for (int col = 1; col <= book->lastColumn(r); ++col) {
                    if (book->cell(r, col).isEmpty())
                        continue;
                    QString name;
                    // Column letters have no zero, hence the k - 1: 28 gives B, then k = 1 gives
                    // A, so AB; 26 gives Z and stops.
                    for (int k = col; k > 0; k = (k - 1) / 26)
                        name.prepend(QLatin1Char(char('A' + (k - 1) % 26)));
                    // The cell's text goes in last, so a percent sign in it cannot be taken for a
                    // place marker.
                    cells << QStringLiteral("%1%2=%3").arg(name).arg(r).arg(book->shownText(r, col));
                }
            }
            got = cells.join(QLatin1Char(' '));
        }
        const QString expected = QString::fromUtf8(c.cells);
        if (expected.contains(QLatin1Char('=')))
            EXPECT_EQ(got, expected) << c.rows;
        else
            EXPECT_EQ(got, QStringLiteral("el archivo «refs.xlsx» está dañado: ") + expected) << c.rows;
    }
}

} // namespace
