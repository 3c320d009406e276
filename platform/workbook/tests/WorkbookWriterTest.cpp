// The one workbook writer: what it writes reads back cell for cell, its rows
// kept or written in order, and a workbook that cannot be saved, is
// dropped or is left by an exception, leaves no file.
#include "workbook/Workbook.h"
#include "workbook/WorkbookWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <new>

using qv::workbook::CellFormat;
using qv::workbook::WorkbookWriter;

namespace {

QString ReadBack(const QString &path)
{
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "wb=openpyxl.load_workbook(open(sys.argv[1],'rb'))\n"
        "for ws in wb.worksheets:\n"
        "    print('#'+ws.title)\n"
        "    for r in ws.iter_rows(values_only=True):\n"
        "        print('|'.join('' if v is None else str(v) for v in r))\n"
        "    print('bold' if ws['A1'].font.b else 'plain')\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// Both ways of keeping the rows read back alike, by openpyxl.
TEST(WorkbookWriter, CellsReadBack)
{
    for (const WorkbookWriter::Rows rows : {WorkbookWriter::Rows::AnyOrder, WorkbookWriter::Rows::InOrder}) {
        SCOPED_TRACE(rows == WorkbookWriter::Rows::InOrder ? "rows in order" : "rows in any order");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("libro.Xls"));
        {
            WorkbookWriter book(path, rows);
            ASSERT_TRUE(book.isOpen());
            ASSERT_TRUE(book.addSheet(QStringLiteral("Datos")));
            CellFormat bold;
            bold.bold = true;
            const int heading = book.addFormat(bold);
            CellFormat dateFormat;
            dateFormat.numberFormat = QStringLiteral("dd/mm/yyyy");
            const int date = book.addFormat(dateFormat);
            EXPECT_GT(heading, 0);
            EXPECT_TRUE(book.writeText(0, 0, QStringLiteral("Observación"), heading));
            EXPECT_TRUE(book.writeNumber(1, 0, 1500.5));
            EXPECT_TRUE(book.writeBoolean(1, 2, true)); // a row's cells in any order
            EXPECT_TRUE(book.writeDate(1, 1, QDateTime(QDate(2009, 5, 10), QTime(0, 0)), date));
            EXPECT_TRUE(book.writeBlank(1, 3));
            EXPECT_TRUE(book.writeText(2, 0, QString(40000, QLatin1Char('x')))); // cut to what a cell holds
            ASSERT_TRUE(book.close()) << book.error().toStdString();
        }
        const QString cells = ReadBack(path);
        EXPECT_TRUE(cells.startsWith(QStringLiteral("#Datos\nObservación||\n1500.5|2009-05-10 00:00:00|True\n")))
            << cells.left(200).toStdString();
        EXPECT_TRUE(cells.contains(QLatin1Char('\n') + QString(32767, QLatin1Char('x')) + QStringLiteral("||\n")));
        EXPECT_FALSE(cells.contains(QString(32768, QLatin1Char('x'))));
        EXPECT_TRUE(cells.trimmed().endsWith(QStringLiteral("bold")));
    }
}

// Rows written in order leave each row in the file as the next begins (the
// texts in their cells, no table of shared texts kept to the end); a cell
// for a row already gone is refused, and the workbook is not saved rather
// than saved without it.
TEST(WorkbookWriter, RowsInOrderGoToTheFileAsTheyCome)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("informe.xlsx"));
    {
        WorkbookWriter book(path, WorkbookWriter::Rows::InOrder);
        ASSERT_TRUE(book.addSheet(QStringLiteral("Informe")));
        for (int row = 0; row < 3; ++row)
            ASSERT_TRUE(book.writeText(row, 0, QStringLiteral("Auditoría %1").arg(row + 1)));
        // The same row again, further along, is still in memory.
        ASSERT_TRUE(book.writeText(2, 1, QStringLiteral("Pendiente")));
        book.setColumnWidth(0, 0, 30); // widths at the end all the same
        ASSERT_TRUE(book.close()) << book.error().toStdString();
    }
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import zipfile,sys\n"
                            "z=zipfile.ZipFile(sys.argv[1])\n"
                            "print('shared' if 'xl/sharedStrings.xml' in z.namelist() else 'inline')\n"
                            "print(z.read('xl/worksheets/sheet1.xml').decode().count('<is><t>'))"),
             path});
    p.waitForFinished(60000);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).toStdString(), "inline\n4\n");
    QString error;
    const auto read = qv::workbook::Workbook::open(path, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->cell(3, 1).text, QStringLiteral("Auditoría 3"));
    EXPECT_EQ(read->cell(3, 2).text, QStringLiteral("Pendiente"));

    const QString late = dir.filePath(QStringLiteral("tarde.xlsx"));
    WorkbookWriter book(late, WorkbookWriter::Rows::InOrder);
    ASSERT_TRUE(book.writeText(0, 0, QStringLiteral("uno")));
    ASSERT_TRUE(book.writeText(5, 0, QStringLiteral("seis")));
    EXPECT_FALSE(book.writeNumber(4, 0, 5));
    EXPECT_EQ(book.error().toStdString(), "row 5 written after row 6");
    EXPECT_FALSE(book.close());
    EXPECT_FALSE(QFile::exists(late));
    // The library's working files, kept beside the output, are gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("informe.xlsx")});
}

TEST(WorkbookWriter, NothingIsLeftWhenItCannotBeSavedOrIsDropped)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder.xlsx"));
    WorkbookWriter unsaved(missing);
    unsaved.writeText(0, 0, QStringLiteral("a"));
    EXPECT_FALSE(unsaved.close());
    EXPECT_FALSE(unsaved.error().isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    const QString dropped = dir.filePath(QStringLiteral("dropped.xlsx"));
    {
        WorkbookWriter book(dropped);
        book.writeText(0, 0, QStringLiteral("a"));
        book.discard();
    }
    EXPECT_FALSE(QFile::exists(dropped));
    // Left by an exception (no memory while its rows were written): the rows
    // so far are no workbook, and an earlier file of the name stays, with
    // nothing beside it.
    const QString cut = dir.filePath(QStringLiteral("cut.xlsx"));
    {
        QFile earlier(cut);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("libro anterior") == 14);
    }
    try {
        WorkbookWriter book(cut, WorkbookWriter::Rows::InOrder);
        for (int row = 0; row < 100; ++row)
            book.writeText(row, 0, QStringLiteral("fila %1").arg(row));
        throw std::bad_alloc();
    } catch (const std::bad_alloc &) {
    }
    QFile kept(cut);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("libro anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("cut")),
              QStringList{QStringLiteral("cut.xlsx")});
    // Past the last column: the cell is refused and the save says so.
    const QString wide = dir.filePath(QStringLiteral("wide.xlsx"));
    WorkbookWriter book(wide);
    EXPECT_FALSE(book.writeText(0, WorkbookWriter::kMaxColumns, QStringLiteral("x")));
    EXPECT_FALSE(book.close());
}

// What the check at close counts as the library does, so a whole workbook
// is never refused: a cell written twice (its last text kept), texts with
// control characters (stored as "_xHHHH_"), an empty text and a blank
// (nothing without a format, a cell with one), cells of two sheets. A
// text's CR LF and lone CR are stored as line feeds, by both writers.
TEST(WorkbookWriter, WhatTheLibraryKeepsIsWhatTheCheckCounts)
{
    for (const WorkbookWriter::Rows rows : {WorkbookWriter::Rows::AnyOrder, WorkbookWriter::Rows::InOrder}) {
        SCOPED_TRACE(rows == WorkbookWriter::Rows::InOrder ? "rows in order" : "rows in any order");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("casos.xlsx"));
        {
            WorkbookWriter book(path, rows);
            ASSERT_TRUE(book.addSheet(QStringLiteral("Uno")));
            CellFormat bold;
            bold.bold = true;
            const int heading = book.addFormat(bold);
            ASSERT_TRUE(book.writeText(0, 0, QStringLiteral("primero")));
            ASSERT_TRUE(book.writeText(0, 0, QStringLiteral("el último, más largo"))); // written again
            ASSERT_TRUE(book.writeText(0, 1, QStringLiteral("línea 1\r\nlínea 2\rlínea 3")));
            ASSERT_TRUE(book.writeUtf8(0, 2, QByteArrayView("l\xC3\xADnea 1\r\nl\xC3\xADnea 2")));
            ASSERT_TRUE(book.writeText(1, 0, QStringLiteral("tab\tbell\x07fin")));
            ASSERT_TRUE(book.writeUtf8(1, 1, QByteArrayView("vt\x0b" "ff\x0c")));
            ASSERT_TRUE(book.writeText(1, 2, QString()));          // nothing
            ASSERT_TRUE(book.writeText(1, 3, QString(), heading)); // a blank cell
            ASSERT_TRUE(book.writeBlank(1, 4));                    // nothing
            ASSERT_TRUE(book.writeBlank(1, 5, heading));
            ASSERT_TRUE(book.writeNumber(3, 0, 7));                // a row left out before it
            ASSERT_TRUE(book.addSheet(QStringLiteral("Dos")));
            ASSERT_TRUE(book.writeBoolean(0, 0, true));
            ASSERT_TRUE(book.writeShownDate(0, 1, QDateTime(QDate(2009, 5, 10), QTime(8, 30)), false));
            ASSERT_TRUE(book.close()) << book.error().toStdString();
        }
        QString error;
        const auto read = qv::workbook::Workbook::open(path, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->cell(1, 1).text, QStringLiteral("el último, más largo"));
        EXPECT_EQ(read->cell(1, 2).text, QStringLiteral("línea 1\nlínea 2\nlínea 3"));
        EXPECT_EQ(read->cell(1, 3).text, QStringLiteral("línea 1\nlínea 2"));
        EXPECT_EQ(read->cell(4, 1).kind, qv::workbook::Cell::Kind::Number);
    }
}

// The file's creation time follows the suite's clock: with QUOVANT_NOW fixed
// the same cells give the same bytes, run after run.
TEST(WorkbookWriter, CreationTimeIsTheSuitesClock)
{
    QTemporaryDir dir;
    qputenv("QUOVANT_NOW", "2010-09-08T10:00:00");
    QList<QByteArray> files;
    for (const char *name : {"uno.xlsx", "dos.xlsx"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        WorkbookWriter book(path);
        ASSERT_TRUE(book.addSheet(QStringLiteral("Datos")));
        book.writeText(0, 0, QStringLiteral("Observación"));
        ASSERT_TRUE(book.close()) << book.error().toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        files << f.readAll();
        if (files.size() == 1)
            QThread::sleep(1); // past a second of the real clock
    }
    qunsetenv("QUOVANT_NOW");
    EXPECT_EQ(files[0], files[1]);

    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import zipfile,sys; print(zipfile.ZipFile(sys.argv[1]).read('docProps/core.xml').decode())"),
             dir.filePath(QStringLiteral("uno.xlsx"))});
    p.waitForFinished(60000);
    const QString created = QDateTime(QDate(2010, 9, 8), QTime(10, 0)).toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral(">%1</dcterms:created>").arg(created)))
        << created.toStdString();
}

// A text handed over in UTF-8 lands as the same text given as a QString
// would: column A written by writeText, column B by writeUtf8.
TEST(WorkbookWriter, Utf8TextsLandAsTheirQStrings)
{
    const struct
    {
        const char *what;
        QByteArray utf8;
    } cases[] = {
        {"plain", QByteArray("Conciliar")},
        {"accents", QStringLiteral("Auditoría de Tesorería: señal ñandú").toUtf8()},
        {"empty", QByteArray("")},
        {"not UTF-8", QByteArray("ca\xF1" "a \xC0\xAF" " fin")},
        {"cut short at an embedded zero", QByteArray("antes\0despues", 13)},
        {"over the cell's size in bytes, within it in letters", QString(20000, QChar(0x00F1)).toUtf8()},
        {"over the cell's size in letters", QByteArray(40000, 'x')},
    };
    // Read by our own reader, texts kept shared or in their cells.
    for (const WorkbookWriter::Rows rows : {WorkbookWriter::Rows::AnyOrder, WorkbookWriter::Rows::InOrder}) {
        SCOPED_TRACE(rows == WorkbookWriter::Rows::InOrder ? "rows in order" : "rows in any order");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("utf8.xlsx"));
        {
            WorkbookWriter book(path, rows);
            int row = 0;
            for (const auto &c : cases) {
                ASSERT_TRUE(book.writeText(row, 0, QString::fromUtf8(c.utf8))) << c.what;
                ASSERT_TRUE(book.writeUtf8(row, 1, c.utf8)) << c.what;
                ++row;
            }
            ASSERT_TRUE(book.close()) << book.error().toStdString();
        }
        QString error;
        const auto read = qv::workbook::Workbook::open(path, &error);
        ASSERT_TRUE(read) << error.toStdString();
        int row = 1;
        for (const auto &c : cases) {
            const qv::workbook::Cell a = read->cell(row, 1), b = read->cell(row, 2);
            EXPECT_EQ(a.kind, b.kind) << c.what;
            EXPECT_EQ(a.text, b.text) << c.what;
            EXPECT_LE(b.text.size(), WorkbookWriter::kMaxCellText) << c.what;
            ++row;
        }
        EXPECT_EQ(read->cell(2, 2).text, QStringLiteral("Auditoría de Tesorería: señal ñandú"));
        EXPECT_EQ(read->cell(6, 2).text.size(), 20000);
    }
}

} // namespace
