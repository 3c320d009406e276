// The workbook import screen offscreen on a copy of the demo database:
// workbooks written by libxlsxwriter and xlwt read into the grid and stored
// in one transaction; bad workbooks store nothing; the administrator's
// deletion of every observation under follow-up.
#include "ImportFixture.h"
#include "SmallDisk.h"

#include "grid/Grid.h"
#include "import/FObservacionesImportacion.h"
#include "import/FObservacionesImportacionExcel.h"
#include "widgets/ComboBox.h"
#include "widgets/ProgressBar.h"
#include "widgets/Toolbar.h"
#include "workbook/testing/WorkbookFixtures.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>

#include "workbook/Workbook.h"
#include "automation/AutomationError.h"
#include "import/ImportCommon.h"
#include "import/ImportSheet.h"
#include "system/RegionalSettings.h"

namespace QvSeguimiento::test {
namespace {

using qv::workbook::testing::FixtureRow;

// One data row of the 31 workbook columns.
FixtureRow DataRow(const QString &numero, const QString &auditoria, const QVariant &fecha, const QVariant &entidad)
{
    // Indexes here are 0-based while the screen's positions and the sheet's columns count from 1,
    // so row[n] is column n + 1: row[3] is column D, row[30] is column AE. Cells not set below
    // stay blank, among them row[23], a date column, which is why the stored CorreccionReal is
    // expected as 1900-01-01.
    FixtureRow row(31);
    row[0] = numero;
    row[1] = QStringLiteral("G000001");
    row[2] = auditoria;
    row[3] = fecha;
    row[4] = entidad;
    const int numbers[] = {9, 2009, 1, 3, 1, 1, 1};
    // Fills row[5] to row[11], columns F to L, so row[10] is 1 and row[11] is 1 unless a test
    // overwrites them.
    for (int k = 0; k < 7; ++k)
        row[5 + k] = numbers[k];
    row[12] = 7;
    row[13] = QStringLiteral("Claves compartidas");
    row[14] = QStringLiteral("Usuarios que comparten la clave.");
    row[17] = QStringLiteral("Accesos sin responsable.");
    row[18] = 2;
    row[19] = 1;
    row[20] = 1;
    row[22] = 20100331;  // yyyymmdd as a number
    row[24] = QStringLiteral("A002");
    // The outer blanks are deliberate: the grid must give "E102", and the stored AuditadoId must
    // match it.
    row[25] = QStringLiteral(" E102 ");
    row[26] = 2;
    row[30] = QStringLiteral("Asignar usuarios nominativos.");
    return row;
}

// A heading and three data rows, so rows[k] is sheet row k + 1 and the last one, X-3, is sheet row
// 4. X-2 has no text in column C: it is read into the grid but skipped when storing, so a run
// stores two observations, X-1 and X-3. The arguments change the date and the entity of X-3 only,
// which lets a test put a bad value after a row that is good.
std::vector<FixtureRow> ThreeRows(const QVariant &lastFecha = QStringLiteral("20091231"),
                                  const QVariant &lastEntidad = 1)
{
    FixtureRow heading;
    // The headings matter beyond filling row 1: the messages about a bad cell quote them, as in
    // "columna E «Columna 5»".
    for (int c = 1; c <= 31; ++c)
        heading.push_back(QStringLiteral("Columna %1").arg(c));
    return {heading,
            DataRow(QStringLiteral("X-1"), QStringLiteral("Auditoría externa 2009"), 20091231, 1),
            DataRow(QStringLiteral("X-2"), QString(), QStringLiteral("20091231"), 1),
            DataRow(QStringLiteral("X-3"), QStringLiteral("Auditoría externa 2009"), lastFecha, lastEntidad)};
}

// Only "xls" selects the old format; any other text writes an xlsx. The path is used as given, so
// the caller keeps its extension in step with the format.
bool Write(const QString &format, const QString &path, const std::vector<FixtureRow> &rows)
{
    return format == QLatin1String("xls") ? qv::workbook::testing::writeXlsFixture(path, rows)
                                          : qv::workbook::testing::writeXlsxFixture(path, rows);
}

// The parameter is both the format handed to Write and the extension of the files, so each test of
// this suite goes through the same steps for both kinds of workbook.
class ImportExcel : public ImportFixture, public ::testing::WithParamInterface<const char *>
{
protected:
    QString format() const { return QString::fromLatin1(GetParam()); }
    QString file(const QString &name) { return m_dir.filePath(name); }
    // The highest key in use. Tests take it before storing and select the rows above it, which
    // leaves the demo database's own observations out of what they check.
    qint64 maxKey() { return scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toLongLong(); }
};

TEST_P(ImportExcel, ThreeRowsReadTwoStoredWithConsecutiveKeys)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString path = file(QStringLiteral("libro.") + format());
    ASSERT_TRUE(Write(format(), path, ThreeRows()));
    EXPECT_TRUE(s->ReadWorkbookFile(path));
    // The message counts the rows read, X-2 included; that one of them is not stored shows only
    // after the next step.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 3 ] Observaciones Correctamente")});
    EXPECT_EQ(s->GRDetail->cell(0, QStringLiteral("Auditoria")).toString(), QStringLiteral("Auditoría externa 2009"));
    EXPECT_EQ(s->GRDetail->cell(0, QStringLiteral("AuditadoId")).toString(), QStringLiteral("E102"));
    const qint64 before = maxKey();
    // Drops the message of the reading, so that what is checked next comes from the storing alone.
    ui->clear();
    s->TBarMain->click(QStringLiteral("BTN_VAL"));
    EXPECT_TRUE(messages().contains(QStringLiteral("La Observaciones Se Incorporaron con Exito"))) << messages().join(u'\n').toStdString();
    // Two keys for three rows: the skipped X-2 must not use one up, or X-3 would land on before +
    // 3.
    EXPECT_EQ(maxKey(), before + 2);
    // values() gives the rows separated by commas and the fields of a row by "|", so the order of
    // the keys has to be fixed by the query for the text to compare equal.
    EXPECT_EQ(values(QStringLiteral("Select ObservacionSeguimientoNumero From ObservacionesSeguimiento "
                                    "Where ObservacionSeguimientoId > %1 Order By ObservacionSeguimientoId").arg(before)),
              QStringLiteral("X-1,X-3"));
    // Each stored observation also gets a snapshot, whose HistoricoId is the day of the run
    // written as yyyyMMdd.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where ObservacionSeguimientoId > %1 "
                                    "And HistoricoId = %2").arg(before).arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))),
              QStringLiteral("2"));
    // Dates as yyyymmdd text and number alike; no recommendation column
    // among the copied ones while the dictionary lists 32 or more fields.
    EXPECT_EQ(values(QStringLiteral("Select AuditoriaId , AuditorId , AuditadoId , EstadoId , EntidadId , AuditoriaFecha , "
                                    "CorreccionEstimada , CorreccionReal From ObservacionesSeguimiento "
                                    "Where ObservacionSeguimientoId > %1 Order By ObservacionSeguimientoId").arg(before)),
              QStringLiteral("G000001|A002|E102|1|1|2009-12-31|2010-03-31|1900-01-01,"
                             "G000001|A002|E102|1|1|2009-12-31|2010-03-31|1900-01-01"));
    // After a run that succeeded the button is disabled, so the same grid cannot be stored a
    // second time from it; state 5 goes with a disabled button and 0 with an enabled one.
    EXPECT_FALSE(s->TBarMain->buttonEnabled(QStringLiteral("BTN_VAL")));
    EXPECT_EQ(s->TBarMain->buttonState(QStringLiteral("BTN_VAL")), 5);
}

// Each bad file is read after a good one, on the same screen. The grid therefore holds three rows
// beforehand, and finding it empty shows that the failure cleared it and not merely that nothing
// was ever loaded.
TEST_P(ImportExcel, BadWorkbooksStoreNothingAndLeaveTheGridEmpty)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString good = file(QStringLiteral("bueno.") + format());
    ASSERT_TRUE(Write(format(), good, ThreeRows()));
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // Returns the name it was given so that the table of cases can write its files while it is
    // being initialised.
    auto writeBytes = [&](const QString &name, const QByteArray &data) {
        QFile out(file(name));
        out.open(QIODevice::WriteOnly);
        out.write(data);
        return name;
    };
    QByteArray random(3000, '\0');
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator gen(3);
    for (char &b : random)
        b = char(gen.bounded(256));
    // "2009AB31" has exactly 8 characters but forms no date, which makes WorkbookDate false and
    // the whole reading fail. A text of another length would only have become 1900-01-01.
    ASSERT_TRUE(Write(format(), file(QStringLiteral("fecha.") + format()), ThreeRows(QStringLiteral("2009AB31"))));
    // What is wrong with the file follows the sentence: the file, or the
    // place of a date that cannot be read (sheet row 4, column D).
    const struct
    {
        QString name;
        QString reason;
    } cases[] = {
        {writeBytes(QStringLiteral("azar.") + format(), random), QStringLiteral("el archivo «azar.%1» no es un libro de Excel (ni .xls ni .xlsx)").arg(format())},
        {writeBytes(QStringLiteral("corto.") + format(), bytes.left(bytes.size() / 2)), QStringLiteral("el archivo «corto.%1» está dañado").arg(format())},
        {QStringLiteral("fecha.") + format(), QStringLiteral("fila 4, columna D «Columna 4»: '2009AB31')")},
        {QStringLiteral("noexiste.") + format(), QStringLiteral("el archivo «noexiste.%1» no existe").arg(format())},
    };
    const QString counted = counts();
    for (const auto &c : cases) {
        ASSERT_TRUE(s->ReadWorkbookFile(good));
        ui->clear();
        EXPECT_FALSE(s->ReadWorkbookFile(file(c.name))) << c.name.toStdString();
        const QString start = QStringLiteral("Se Produjo un Error al Incorporar las Observaciones del Archivo (");
        ASSERT_EQ(messages().size(), 1) << c.name.toStdString();
        // The reason of the date case carries its own closing parenthesis, so there the whole
        // message is fixed. The other reasons leave it out, which allows further detail between
        // them and the final parenthesis.
        EXPECT_TRUE(messages().first().startsWith(start + c.reason) && messages().first().endsWith(QLatin1Char(')')))
            << messages().first().toStdString();
        EXPECT_EQ(s->GRDetail->rowCount(), 0) << c.name.toStdString();
        EXPECT_EQ(s->QVProgressBar->value(), s->QVProgressBar->minimum()) << c.name.toStdString();
        // With an empty grid there is nothing to store, and the run still counts as successful;
        // the row counts show that it wrote nothing.
        EXPECT_TRUE(s->IncorporateObservaciones());
        EXPECT_EQ(counts(), counted) << c.name.toStdString();
    }
}

// A value that is no whole number, in the third data row: nothing stored,
// and the message names the sheet's row, the column with its heading and the
// value. "." groups thousands here, so "1.0" read as a number would be 10.
TEST_P(ImportExcel, ValuesThatAreNoWholeNumberRollTheWholeRunBackAndAreNamed)
{
    // Column 4 is E and column 26 is AA, since 0 to 25 are A to Z. The expected places show the
    // value without its outer blanks, so " 1,5 " is told as '1,5', and a number cell is told with
    // a point, as '2.5'.
    const struct
    {
        int column; // 0-based in the sheet
        QVariant value;
        const char *place;
    } cases[] = {
        {4, QStringLiteral("UNO"), "fila 4, columna E «Columna 5»: 'UNO'"},
        {26, QStringLiteral("dos"), "fila 4, columna AA «Columna 27»: 'dos'"},
        {4, QStringLiteral("1.0"), "fila 4, columna E «Columna 5»: '1.0'"},
        {6, QStringLiteral(" 1,5 "), "fila 4, columna G «Columna 7»: '1,5'"},
        {12, QStringLiteral("1.00.0"), "fila 4, columna M «Columna 13»: '1.00.0'"},
        {18, QStringLiteral("1.0000"), "fila 4, columna S «Columna 19»: '1.0000'"},
        {20, 2.5, "fila 4, columna U «Columna 21»: '2.5'"},
    };
    auto *s = open<FObservacionesImportacionExcel>();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        std::vector<FixtureRow> rows = ThreeRows();
        // rows[3] is X-3, in sheet row 4. X-1 comes before it and is valid, so unchanged counts
        // afterwards mean that what was already written for X-1 was undone.
        rows[3][c.column] = c.value;
        const QString path = file(QStringLiteral("letras%1.").arg(c.column) + format());
        ASSERT_TRUE(Write(format(), path, rows));
        // The reading must succeed here: it checks only the date cells, and a whole-number column
        // is not judged until the rows are stored.
        ASSERT_TRUE(s->ReadWorkbookFile(path));
        const QString counted = counts();
        ui->clear();
        EXPECT_FALSE(s->IncorporateObservaciones());
        // Exactly one message is expected because IncorporateObservaciones is called directly; the
        // question that comes before a run belongs to the toolbar's button.
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Se Produjo un Error al Grabar la Observación (%1)").arg(QString::fromUtf8(c.place))});
        EXPECT_EQ(counts(), counted);
        // After a stop the button stays enabled and a retry stores nothing twice.
        EXPECT_TRUE(s->TBarMain->buttonEnabled(QStringLiteral("BTN_VAL")));
    }
}

// Runs every TEST_P of ImportExcel once per format, including those defined further down, because
// GoogleTest joins tests and parameters when the program starts. In the test names /0 is xlsx and
// /1 is xls.
INSTANTIATE_TEST_SUITE_P(Formats, ImportExcel, ::testing::Values("xlsx", "xls"));

// Whole numbers written in the regional form are stored as written.
TEST_P(ImportExcel, WholeNumbersInTheRegionalFormAreStored)
{
    // The counterpart of the refused values above: "1.234" has a full group of three digits after
    // the separator and is taken as 1234, and the number cell 4.0 has no fraction and is taken as
    // 4, where 2.5 is refused.
    auto *s = open<FObservacionesImportacionExcel>();
    std::vector<FixtureRow> rows = ThreeRows();
    rows[1][12] = QStringLiteral(" 1.234 ");  // ObservacionId
    rows[1][11] = QStringLiteral("+5");       // TareaId
    rows[1][10] = 4.0;                        // ObjetivoId, a number cell
    const QString path = file(QStringLiteral("enteros.") + format());
    ASSERT_TRUE(Write(format(), path, rows));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    const qint64 before = maxKey();
    ASSERT_TRUE(s->IncorporateObservaciones());
    // rows[1] is the first data row, X-1, so it receives the first new key, before + 1.
    EXPECT_EQ(values(QStringLiteral("Select ObjetivoId , TareaId , ObservacionId From ObservacionesSeguimiento "
                                    "Where ObservacionSeguimientoId = %1").arg(before + 1)),
              QStringLiteral("4|5|1234"));
}

// Tests that run once and choose their own format, kept apart from ImportExcel because GetParam
// works only in a TEST_P. ImportFullDisk names tests of this suite in a string, so renaming the
// suite or those tests has to be followed there.
class ImportExcelAdmin : public ImportFixture
{
};

TEST_F(ImportExcelAdmin, DeleteButtonForAdministratorsOnly)
{
    struct
    {
        const char *user;
        bool enabled;
    } const cases[] = {{"admin", true}, {"rnunez", false}};
    for (const auto &c : cases) {
        auto *s = open<FObservacionesImportacionExcel>(QString::fromLatin1(c.user));
        EXPECT_EQ(s->TBarMain->buttonEnabled(QStringLiteral("BTN_DEL")), c.enabled) << c.user;
        EXPECT_EQ(s->TBarMain->buttonState(QStringLiteral("BTN_DEL")), c.enabled ? 0 : 5) << c.user;
        s->KillForm();
        // Lets what the closing screen has posted to the event loop run before the next user's
        // screen is opened.
        QApplication::processEvents();
    }
}

TEST_F(ImportExcelAdmin, DeleteAllEmptiesTheSixTablesAndKeepsTheHistory)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString history = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico"));
    // counts() gives the six tables that the deletion empties and then the history, separated by
    // "|". This makes sure there is something to delete; with the tables already empty the check
    // at the end would prove nothing.
    ASSERT_NE(counts(), QStringLiteral("0|0|0|0|0|0|") + history);
    s->TBarMain->click(QStringLiteral("BTN_DEL"));
    // Two questions and then the result, in this order. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Desea Borrar Todas las Observaciones a la Base?"),
                                       QStringLiteral("Esta Completamente Seguro que Desea Borrar Todas las Observaciones a la Base?"),
                                       QStringLiteral("Las Observaciones Se Eliminaron con Exito")}));
    EXPECT_EQ(counts(), QStringLiteral("0|0|0|0|0|0|") + history);
}

// "Borrar" keeps the history; whatever is stored next, from a workbook or
// from an audit, takes keys above it, so each new observation's history
// holds its own first snapshot alone.
TEST_F(ImportExcelAdmin, AfterDeleteAllNewKeysInheritNoHistory)
{
    auto *s = open<FObservacionesImportacionExcel>();
    s->TBarMain->click(QStringLiteral("BTN_DEL"));
    ASSERT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")), QStringLiteral("0"));
    // Read after the deletion, when only the history still holds keys. The observations table is
    // empty by now, so a key taken from that table alone would start low again and fall on
    // snapshots of deleted observations.
    const qint64 kept = scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimientoHistorico"))
                            .toLongLong();
    // Three observations are stored below. With the kept maximum above 3, keys starting again at
    // 1, 2 and 3 could not be mistaken for the expected kept + 1 to kept + 3.
    ASSERT_GT(kept, 3);
    const QString path = m_dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, ThreeRows()));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    ui->clear();
    s->TBarMain->click(QStringLiteral("BTN_VAL"));
    // Message 0 is the question and message 1 the outcome. value() gives an empty text when there
    // is no second message, so a missing one fails the comparison instead of reading past the
    // list.
    EXPECT_EQ(messages().value(1), QStringLiteral("La Observaciones Se Incorporaron con Exito"));
    s->KillForm();
    QApplication::processEvents();

    // The second import screen, which takes observations from an audit, must follow the same rule
    // for keys, so it stores one more on top of the two from the workbook.
    auto *audits = open<FObservacionesImportacion>();
    ASSERT_TRUE(audits->cboAuditoriaId->Find(QStringLiteral("2008005")));
    audits->TBarMain->click(QStringLiteral("BTN_FIN"));
    bool marked = false;
    // Marks the first row of type 0 whose ObservacionId is 3. The result of setCell ends the loop,
    // so just one observation is selected and one key is used.
    for (int r = 0; r < audits->GRDetail->rowCount() && !marked; ++r)
        if (audits->GRDetail->rowType(r) == 0 && audits->GRDetail->cell(r, QStringLiteral("ObservacionId")).toInt() == 3)
            marked = audits->GRDetail->setCell(r, QStringLiteral("Selection"), 1);
    ASSERT_TRUE(marked);
    ui->clear();
    audits->TBarMain->click(QStringLiteral("BTN_VAL"));
    EXPECT_EQ(messages().value(1), QStringLiteral("La Observaciones Se Incorporaron con Exito"));

    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The join counts the snapshots under each new key: more than 1 would mean an inherited
    // history, and the smallest HistoricoId must be today's. With kept at 50 the expected text is
    // "51|X-1|1|today,52|X-3|1|today,53|53|1|today"; the observation from the audit carries its
    // own key as its number.
    EXPECT_EQ(values(QStringLiteral("Select O.ObservacionSeguimientoId , O.ObservacionSeguimientoNumero , Count(*) , "
                                    "Min(H.HistoricoId) From ObservacionesSeguimiento O Inner Join "
                                    "ObservacionesSeguimientoHistorico H On H.ObservacionSeguimientoId = "
                                    "O.ObservacionSeguimientoId Group By O.ObservacionSeguimientoId")),
              QStringLiteral("%1|X-1|1|%4,%2|X-3|1|%4,%3|%3|1|%4").arg(kept + 1).arg(kept + 2).arg(kept + 3).arg(today));
}

TEST_F(ImportExcelAdmin, AFailedDeleteLeavesEveryRow)
{
    auto *s = open<FObservacionesImportacionExcel>();
    // The trigger refuses the deletion in one of the tables. Whatever was already deleted from the
    // others in the same run has to come back for the counts to match.
    exec(QStringLiteral("Create Trigger keep_requests Before Delete On ObservacionesSeguimientoPedidos "
                        "Begin Select Raise(Abort, 'kept'); End"));
    const QString counted = counts();
    // Called directly, without the button and its two questions, so the failure is the only
    // message.
    s->DeleteAllObservaciones();
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Se Produjo un Error al Borrar las Observaciones (kept)")}));
    EXPECT_EQ(counts(), counted);
}

// A snapshot a trigger refuses: the box names the observation and the
// trigger's text, and the run goes on to store every row.
TEST_F(ImportExcelAdmin, ASnapshotATriggerRefusesIsToldWithItsObservationAndCause)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString path = m_dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, ThreeRows()));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    const qint64 before = scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toLongLong();
    // before + 2 is the key of X-3, because X-2 is skipped and takes none. X-1 is thus stored with
    // its snapshot and only the second snapshot is refused.
    exec(QStringLiteral("Create Trigger negar Before Insert On ObservacionesSeguimientoHistorico When "
                        "New.ObservacionSeguimientoId = %1 Begin Select Raise(Abort, 'copia negada'); End").arg(before + 2));
    ui->clear();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_VAL"));
    EXPECT_TRUE(messages().contains(QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación : "
                                                   "[ Claves compartidas ] (copia negada)")))
        << messages().join(u'\n').toStdString();
    // A refused snapshot is reported but does not stop the run, unlike a refused observation or
    // recommendation: the last message is still the success, and both observations are there.
    EXPECT_EQ(messages().last(), QStringLiteral("La Observaciones Se Incorporaron con Exito"));
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId > %1").arg(before)),
              QStringLiteral("2"));
}

// Storing on a full disk: the message adds the data layer's cause, read
// before the run is rolled back, and nothing is stored. Run on a small disk
// of its own by ImportFullDisk.AStoreSaysTheDiskIsFull.
TEST_F(ImportExcelAdmin, AStoreOnAFullDiskSaysSoAndStoresNothing)
{
    // In an ordinary run there is no small disk and the test skips itself; it does its work only
    // when started again with one.
    if (smallDisk().isEmpty())
        GTEST_SKIP() << "run by ImportFullDisk.AStoreSaysTheDiskIsFull";
    auto *s = open<FObservacionesImportacionExcel>();
    const QString path = m_dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(Write(QStringLiteral("xlsx"), path, ThreeRows()));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    const QString counted = counts();
    const QStringList told = storeOnAFullDisk(s->TBarMain);
    // The question whether to incorporate them, then the failure.
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_EQ(told.last().toStdString(), QStringLiteral("Se Produjo un Error al Grabar la Observación (el disco de la base de "
                                                        "datos \"%1\" está lleno; no se grabó nada)")
                                             .arg(m_database)
                                             .toStdString());
    EXPECT_EQ(counts(), counted);
    EXPECT_TRUE(s->TBarMain->buttonEnabled(QStringLiteral("BTN_VAL")));
}

// The workbook of the store that fills the disk: 3,000 rows "IMP-1" ...
// "IMP-3000", each description 3,000 characters, far more than the small
// disk holds. Written on the test's own disk, read from the small one's run.
std::vector<FixtureRow> LargeRows()
{
    std::vector<FixtureRow> rows = ThreeRows();
    // Keeps the heading alone; the three sample rows are replaced by the generated ones.
    rows.resize(1);
    const QString filler = QStringLiteral(" Conciliaciones bancarias sin firma del responsable del área de tesorería.");
    for (int n = 1; n <= 3000; ++n) {
        FixtureRow row = DataRow(QStringLiteral("IMP-%1").arg(n), QStringLiteral("Auditoría externa 2009"), 20091231, 1);
        QString description = QStringLiteral("IMP-%1").arg(n);
        // The filler is added whole until the text is long enough and then cut, so each
        // description has exactly 3,000 characters. Over 3,000 rows that is 9 million characters,
        // for the observations alone.
        while (description.size() < 3000)
            description += filler;
        row[14] = description.left(3000);
        row[30] = QVariant(); // no recommendation
        rows.push_back(row);
    }
    return rows;
}

// A store that fills the disk part-way: SQLite may then end the whole
// transaction itself, and the rows after it must not be written one by one
// outside it. Nothing is stored and the message says so. Run on a small disk
// of its own by ImportFullDisk.AStoreThatFillsTheDiskStoresNothing.
TEST_F(ImportExcelAdmin, AStoreThatFillsTheDiskStoresNothing)
{
    if (smallDisk().isEmpty())
        GTEST_SKIP() << "run by ImportFullDisk.AStoreThatFillsTheDiskStoresNothing";
    auto *s = open<FObservacionesImportacionExcel>();
    // The path comes from ImportFullDisk through the environment. It is checked before use because
    // an empty file name stands for a cancelled dialog, which would fail later with a less telling
    // message.
    ui->file = qEnvironmentVariable("QUOVANT_TEST_WORKBOOK");
    ASSERT_FALSE(ui->file.isEmpty());
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    ui->file.clear();
    ASSERT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 3000 ] Observaciones Correctamente")});
    const QString counted = counts();
    ui->clear();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_VAL"));
    const QStringList told = messages();
    // At least two messages, the question and the failure. The number is not fixed, because where
    // the disk fills up decides what is being written at that moment.
    ASSERT_GE(told.size(), 2) << told.join(u'\n').toStdString();
    const QString full = QStringLiteral(" (el disco de la base de datos \"%1\" está lleno; no se grabó nada)").arg(m_database);
    // Only the start and the end of the last message are compared: the middle names the kind of
    // record that was being written, which may differ from run to run. The end must give the cause
    // and say that nothing was stored.
    EXPECT_TRUE(told.last().startsWith(QStringLiteral("Se Produjo un Error al Grabar ")) && told.last().endsWith(full))
        << told.join(u'\n').toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("La Observaciones Se Incorporaron con Exito")));
    EXPECT_EQ(counts().toStdString(), counted.toStdString());
    // Looks for the rows by their number as well: a row written outside the transaction after it
    // had ended would be found here, in the observations or in the history.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoNumero Like 'IMP-%'")).toStdString(),
              "0");
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where "
                                    "ObservacionSeguimientoNumero Like 'IMP-%'")).toStdString(),
              "0");
    EXPECT_TRUE(s->TBarMain->buttonEnabled(QStringLiteral("BTN_VAL")));
}

TEST(ImportFullDisk, AStoreThatFillsTheDiskStoresNothing)
{
    // The workbook lies in a directory of this test, so it takes no room on the small disk, whose
    // space is meant to run out while storing and not before.
    QTemporaryDir own;
    ASSERT_TRUE(own.isValid());
    const QString path = own.filePath(QStringLiteral("grande.xlsx"));
    ASSERT_TRUE(Write(QStringLiteral("xlsx"), path, LargeRows()));
    qputenv("QUOVANT_TEST_WORKBOOK", QFile::encodeName(path));
    const SmallDiskRun run = runOnASmallDisk({QStringLiteral("ImportExcelAdmin.AStoreThatFillsTheDiskStoresNothing")});
    // Removed again so that tests run later in this process do not find the path of a workbook
    // that is deleted with its directory.
    qunsetenv("QUOVANT_TEST_WORKBOOK");
    // Where no small file system can be mounted the test is skipped: that says something about the
    // machine and nothing about the import.
    if (!run.mounted)
        GTEST_SKIP() << "no file system of its own can be mounted here: " << run.output.toStdString();
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

TEST_F(ImportExcelAdmin, RecommendationColumnWithExactly31DictionaryFields)
{
    // With 31 fields the hidden "Recomendacion" column takes workbook column 31.
    exec(QStringLiteral("Delete From DictionaryFields Where TableName = 'ObservacionesSeguimiento' And FieldId Not In "
                        "( Select FieldId From DictionaryFields Where TableName = 'ObservacionesSeguimiento' "
                        "Order By FieldId Limit 31 )"));
    // Opened only after the dictionary was cut to 31 fields. The column's place, checked next,
    // depends on how many fields are listed, and position 31 is the one that receives the
    // workbook's column 31.
    auto *s = open<FObservacionesImportacionExcel>();
    ASSERT_EQ(s->GRDetail->columnIndex(QStringLiteral("Recomendacion")), 31);
    const QString path = m_dir.filePath(QStringLiteral("recomendaciones.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, ThreeRows()));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    const qint64 before = scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toLongLong();
    ASSERT_TRUE(s->IncorporateObservaciones());
    // One recommendation for each stored observation, its text coming from row[30]. X-2 has the
    // same text but was skipped, so it leaves no recommendation either.
    EXPECT_EQ(values(QStringLiteral("Select ObservacionSeguimientoId , RecomendacionId , GerenciaId , Recomendacion From "
                                    "ObservacionesSeguimientoRecomendaciones Where ObservacionSeguimientoId > %1 "
                                    "Order By ObservacionSeguimientoId").arg(before)),
              QStringLiteral("%1|1|2|Asignar usuarios nominativos.,%2|1|2|Asignar usuarios nominativos.")
                  .arg(before + 1)
                  .arg(before + 2));
}

TEST_F(ImportExcelAdmin, AFailedRecommendationRollsTheWholeRunBack)
{
    exec(QStringLiteral("Delete From DictionaryFields Where TableName = 'ObservacionesSeguimiento' And FieldId Not In "
                        "( Select FieldId From DictionaryFields Where TableName = 'ObservacionesSeguimiento' "
                        "Order By FieldId Limit 31 )"));
    auto *s = open<FObservacionesImportacionExcel>();
    const QString path = m_dir.filePath(QStringLiteral("recomendaciones.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, ThreeRows()));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    const qint64 before = scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toLongLong();
    // Refuses the recommendation of X-3 only. By then X-1 and its recommendation have been
    // written, so equal counts show that the transaction covers the observations and the
    // recommendations together.
    exec(QStringLiteral("Create Trigger fail_second Before Insert On ObservacionesSeguimientoRecomendaciones "
                        "When New.ObservacionSeguimientoId = %1 Begin Select Raise(Abort, 'refused'); End").arg(before + 2));
    const QString counted = counts();
    ui->clear();
    EXPECT_FALSE(s->IncorporateObservaciones());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Recomendaciones de la Observación (refused)")});
    EXPECT_EQ(counts(), counted);
}

// Both imports take whole-number columns through one rule: a text is a whole
// number in the regional form or it is refused, whichever separator groups
// thousands there.
TEST(ImportWholeNumbers, TextsInTheRegionalFormOnly)
{
    struct Case
    {
        const char *locale;
        qv::Variant value;
        qint32 expected; // when `converts`
        bool converts;
    };
    // The same text can change meaning with the locale: "1,000" is 1000 under en_US, where the
    // comma groups thousands, while "1.0" is refused in both, as a broken group under es_AR and as
    // a fraction under en_US. An empty text is refused too and does not become 0.
    const Case cases[] = {
        {"es_AR", QStringLiteral("12"), 12, true},
        {"es_AR", QStringLiteral(" -7 "), -7, true},
        {"es_AR", QStringLiteral("1.000.000"), 1000000, true},
        {"es_AR", qint64(42), 42, true},
        {"es_AR", 3.0, 3, true},
        {"es_AR", QStringLiteral("1.0"), 0, false},
        {"es_AR", QStringLiteral("1,5"), 0, false},
        {"es_AR", QStringLiteral("1.00.0"), 0, false},
        {"es_AR", QStringLiteral("1000.000.0"), 0, false},
        {"es_AR", QStringLiteral(".100"), 0, false},
        {"es_AR", QStringLiteral("1e3"), 0, false},
        {"es_AR", QStringLiteral("١٢"), 0, false},  // digits, but not ours
        {"es_AR", 2.5, 0, false},
        {"es_AR", QString(), 0, false},
        {"en_US", QStringLiteral("1,000"), 1000, true},
        {"en_US", QStringLiteral("1.0"), 0, false},
        {"en_US", QStringLiteral("1,0"), 0, false},
    };
    // The regional settings are shared by the whole process, so they are put back at the end. The
    // checks in the loop are EXPECT and not ASSERT, so a failed case does not return before that.
    const auto kept = qv::sys::RegionalSettings::current();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.value.toText().toStdString());
        qv::sys::RegionalSettings::setCurrent(qv::sys::RegionalSettings::forLocale(QString::fromLatin1(c.locale)));
        try {
            // For a value that must be refused this line throws, and the catch checks the error.
            // If it returned a number instead, the next line would fail, so `expected` does not
            // matter for those cases.
            EXPECT_EQ(Import::WholeNumberOf(c.value), c.expected);
            EXPECT_TRUE(c.converts);
        } catch (const qv::AutomationError &e) {
            EXPECT_FALSE(c.converts);
            EXPECT_EQ(e.number(), qv::AutomationError::TypeMismatch);
        }
    }
    qv::sys::RegionalSettings::setCurrent(kept);
}

struct DateCase
{
    QVariant cell;
    const char *date;  // yyyy-MM-dd; "" when the reading fails
};

TEST(WorkbookDates, DateCellsTextsAndNumbers)
{
    // The rule turns on the length without outer blanks: " 20091231 " comes down to 8 characters
    // and is a date; "2009-12-31" has 10 and becomes 1900-01-01 without an error; "2009AB31" and
    // "20091331" have 8 but form no date (there is no month 13), so they fail.
    const DateCase cases[] = {
        {QDateTime(QDate(2009, 12, 31), QTime(0, 0)), "2009-12-31"},
        {QStringLiteral("20091231"), "2009-12-31"},
        {20091231, "2009-12-31"},
        {QStringLiteral(" 20091231 "), "2009-12-31"},
        {QStringLiteral("2009-12-31"), "1900-01-01"},
        {QVariant(), "1900-01-01"},
        {QStringLiteral("2009AB31"), ""},
        {QStringLiteral("20091331"), ""},
    };
    QTemporaryDir dir;
    std::vector<FixtureRow> rows;
    for (const DateCase &c : cases)
        rows.push_back({QStringLiteral("x"), c.cell});
    const QString path = dir.filePath(QStringLiteral("fechas.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, rows));
    // Opened without ImportSheet::readOptions(), whose table starts at row 2. There is no heading
    // here, and the first case stands in row 1.
    auto book = qv::workbook::Workbook::open(path);
    ASSERT_TRUE(book);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        QDateTime date;
        // Rows and columns count from 1: case 0 is in row 1, and column 2 is B, after the "x" in
        // column A.
        const bool ok = WorkbookDate(*book, i + 1, 2, &date);
        // An empty `date` marks a case that must fail, so its first character being the terminator
        // means false is expected.
        EXPECT_EQ(ok, *cases[i].date != 0) << i;
        if (ok) {
            EXPECT_EQ(date.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString(), cases[i].date) << i;
        }
    }
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

TEST_F(ImportExcelAdmin, FileDialogNamesAndCancel)
{
    auto *s = open<FObservacionesImportacionExcel>();
    // A name without a workbook extension gets ".Xls"; the content decides the format.
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(m_dir.filePath(QStringLiteral("datos.Xls")), ThreeRows()));
    ui->file = m_dir.filePath(QStringLiteral("datos"));
    s->TBarMain->click(QStringLiteral("BTN_FIN"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 3 ] Observaciones Correctamente")});
    EXPECT_EQ(s->GRDetail->rowCount(), 3);
    // A cancelled dialog: the failure message, the grid as it was.
    ui->file.clear();
    ui->clear();
    s->TBarMain->click(QStringLiteral("BTN_FIN"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se Produjo un Error al Incorporar las Observaciones del Archivo")});
    // Cancelling ends before any file is opened, so the rows from the earlier reading stay. A file
    // that cannot be read does empty the grid.
    EXPECT_EQ(s->GRDetail->rowCount(), 3);
}

TEST_F(ImportExcelAdmin, CommandsDuringARunAreIgnoredAndAnUnloadWaits)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString path = m_dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, ThreeRows()));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    // The run lets window events through between rows: the user's commands
    // and the host's unload arrive in the middle of it.
    QPointer<FObservacionesImportacionExcel> alive(s);
    int interruptions = 0;
    // Queued before the run starts and delivered once the run processes events. The screen is
    // reached through the QPointer, which turns null if it is destroyed.
    QTimer::singleShot(0, s, [&] {
        interruptions += alive->isWorking() ? 1 : 0;
        alive->TBarMain->click(QStringLiteral("BTN_DEL"));
        alive->TBarMain->click(QStringLiteral("BTN_CLE"));
        alive->KillForm();
        alive->Unload();  // the host's Kill
    });
    const qint64 before = scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toLongLong();
    const bool stored = s->IncorporateObservaciones();
    EXPECT_TRUE(stored);
    // Counts only if the screen was working at that moment. Without this check the test could pass
    // with the commands arriving after the run, when there was nothing to interrupt.
    EXPECT_EQ(interruptions, 1);
    EXPECT_FALSE(messages().contains(QStringLiteral("Desea Borrar Todas las Observaciones a la Base?")));
    EXPECT_FALSE(messages().contains(QStringLiteral("Desea Limpiar los datos de la Ventana?")));
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId > %1").arg(before)),
              QStringLiteral("2"));
    // The unload asked for during the run must not have destroyed the screen while its method was
    // still executing; it is carried out afterwards, which the next line waits for.
    ASSERT_TRUE(alive);
    EXPECT_TRUE(WaitUnloaded(alive.data()));
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

TEST_F(ImportExcelAdmin, FourBlankFirstCellsEndTheReading)
{
    auto *s = open<FObservacionesImportacionExcel>();
    auto rows = ThreeRows();
    FixtureRow blankStart = DataRow(QStringLiteral("X-4"), QStringLiteral("Auditoría"), 20091231, 1);
    for (int c = 0; c < 4; ++c)
        blankStart[c] = QVariant();
    // Goes in after the heading and X-1. Its columns from E on are filled, so only the blanks in A
    // to D can end the reading; X-2 and X-3 below it are not reached, and one row remains.
    rows.insert(rows.begin() + 2, blankStart);  // sheet row 3
    const QString path = m_dir.filePath(QStringLiteral("corte.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(path, rows));
    ASSERT_TRUE(s->ReadWorkbookFile(path));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 1 ] Observaciones Correctamente")});
    EXPECT_EQ(s->GRDetail->rowCount(), 1);
}

} // namespace
} // namespace QvSeguimiento::test

namespace QvSeguimiento::test {
namespace {

// A hostile workbook and a reading that throws, both through the toolbar:
// each answers at once, and the screen reads the next good workbook whole.
TEST_F(ImportExcelAdmin, AHostileWorkbookAndAReadThatThrowsLeaveTheScreenUsable)
{
    auto *s = open<FObservacionesImportacionExcel>();
    const QString r1 = m_dir.filePath(QStringLiteral("r1.xlsx"));
    const QString good = m_dir.filePath(QStringLiteral("libro.xlsx"));
    ASSERT_TRUE(qv::workbook::testing::writeFarRightFixture(r1, 4000));
    ASSERT_TRUE(qv::workbook::testing::writeXlsxFixture(good, ThreeRows()));
    const QString counted = counts();
    QList<int> progress;
    // Collects each value of the bar, from the worthless workbook on; the list is examined right
    // after the first reading, before the later ones add to it.
    QObject::connect(s->QVProgressBar, &QProgressBar::valueChanged, s, [&](int v) { progress << v; });

    // Nothing in the 31 columns read: no rows, and the bar moved as the file was read.
    ui->file = r1;
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 0 ] Observaciones Correctamente")});
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    QSet<int> within;
    for (int v : progress)
        if (v > 0 && v < 1000)
            within << v;
    // Two different values strictly between 0 and 1000 show that the bar moved during the reading
    // and did not just jump from start to end, even though no row came out of it.
    EXPECT_GE(within.size(), 2) << "progress while reading the file";

    ui->clear();
    ui->file = good;
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 3 ] Observaciones Correctamente")});
    EXPECT_EQ(s->GRDetail->rowCount(), 3);

    ui->clear();
    // Makes the reading fail as if memory had run out. The exception has to end as a message on
    // the screen. The hook stays set until it is removed, so it is taken off right after the
    // click, or the last reading would fail too.
    qv::workbook::testing::setReadHook([] { throw std::bad_alloc(); });
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    qv::workbook::testing::setReadHook(nullptr);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se Produjo un Error al Incorporar las Observaciones del Archivo "
                                                     "(no hay memoria suficiente para leer el archivo «libro.xlsx»)")});
    // The three rows of the previous reading are gone: this failure clears the grid and the bar
    // and leaves the screen idle, as a damaged file does.
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    EXPECT_EQ(s->QVProgressBar->value(), s->QVProgressBar->minimum());
    EXPECT_FALSE(s->isWorking());
    EXPECT_EQ(counts(), counted);

    ui->clear();
    // The same file as in the failed attempt, since ui->file was not changed; it is now read
    // whole, so nothing of the failure lingers in the screen.
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Se han Incorporado [ 3 ] Observaciones Correctamente")});
    EXPECT_EQ(s->GRDetail->cell(2, QStringLiteral("ObservacionSeguimientoNumero")).toString(), QStringLiteral("X-3"));
    ui->file.clear();
}

} // namespace
} // namespace QvSeguimiento::test
