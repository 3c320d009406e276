// Spreadsheet output of the detailed reports, read back with openpyxl.
#include "audit/RecordsetWorkbook.h"
#include "MemoryRecordset.h"

#include "data/ClientRecordset.h"
#include "workbook/Workbook.h"
#include "workbook/WorkbookWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes::audit;
using qv::Variant;

namespace {

// The script prints the sheet as one JSON object. EXPECT is used because ASSERT cannot leave a
// function that returns a value; after a failed script the object is empty, so the caller's own
// checks fail too.
QJsonObject readBack(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral(AUDIT_PYTHON3),
            {QStringLiteral(QUOVANT_SOURCE_DIR "/reports/audit/tests/read_xlsx.py"), path});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Row 0 is the heading and record n is row n. An empty cell comes back as an empty string, and a
// row that is not there gives an empty list.
QStringList rowValues(const QJsonObject &sheet, int row)
{
    QStringList values;
    for (const QJsonValue &c : sheet[QStringLiteral("rows")].toArray().at(row).toArray())
        values << c.toObject()[QStringLiteral("v")].toVariant().toString();
    return values;
}

// The fields of C04R14's detail rows, in query order.
const QStringList C04R14Fields = {
    QStringLiteral("Auditoria"),     QStringLiteral("Proceso"),          QStringLiteral("AuditoriaId"),
    QStringLiteral("PlanId"),        QStringLiteral("CicloId"),          QStringLiteral("ProcesoId"),
    QStringLiteral("ObjetivoId"),    QStringLiteral("TareaId"),          QStringLiteral("ObservacionId"),
    QStringLiteral("Observacion"),   QStringLiteral("Descripcion"),      QStringLiteral("ComentarioAuditor"),
    QStringLiteral("Consecuencia"),  QStringLiteral("CorreccionEstimada"), QStringLiteral("CorreccionReal"),
    QStringLiteral("RiesgoId"),      QStringLiteral("Riesgo"),           QStringLiteral("PrioridadId"),
    QStringLiteral("Valor"),         QStringLiteral("ComentarioAuditado"), QStringLiteral("AuditadoId"),
    QStringLiteral("TipoObservacionId"), QStringLiteral("Recomendacion")};

// The 23 values stand in the order of C04R14Fields, so the two lists must be changed together.
// Only the observation number and the auditee's comment, the value a test sets to null, differ
// between rows.
qv::VariantList c04r14Row(int obs, const Variant &comentario)
{
    return {Variant("Auditoría de caja"), Variant("Tesorería"), Variant("0000001"), Variant(1), Variant(1),
            Variant(2), Variant(1), Variant(1), Variant(obs), Variant("Obs"), Variant("Descripción larga"),
            Variant("Comentario"), Variant("Pérdida"), Variant(QDate(2010, 10, 1)), Variant(QDate(1900, 1, 1)),
            Variant(3), Variant("M-3"), Variant(3), Variant(1500.5), comentario, Variant("E01"), Variant(1),
            Variant("Conciliar")};
}

TEST(RecordsetWorkbook, ColumnsAreChosenByWholeName)
{
    // Choosing columns needs the field names alone, so the set has no rows.
    test::MemoryRecordset c04r14(C04R14Fields, {});
    QStringList names;
    for (int f : chosenFields(c04r14, workbookColumnsC04R14()))
        names << c04r14.fieldName(f);
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("Auditoria,Proceso,Descripcion,Consecuencia,Riesgo,ComentarioAuditado,Recomendacion"));

    // Parts of a listed name are no match: Auditor and Auditado stand inside
    // "Auditoria" and "ComentarioAuditado" but are other columns.
    test::MemoryRecordset c04r16({QStringLiteral("Auditoria"), QStringLiteral("Tarea"), QStringLiteral("AuditoriaId"),
                                  QStringLiteral("Auditor"), QStringLiteral("Auditado"), QStringLiteral("Descripcion"),
                                  QStringLiteral("Consecuencia"), QStringLiteral("ComentarioAuditado"),
                                  QStringLiteral("Recomendacion"), QStringLiteral("Riesgo")},
                                 {});
    names.clear();
    for (int f : chosenFields(c04r16, workbookColumnsC04R16()))
        names << c04r16.fieldName(f);
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("Auditoria,Tarea,Descripcion,Consecuencia,Recomendacion,Riesgo"));
}

TEST(RecordsetWorkbook, WritesHeadingAndRowsWithTheirTypes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RC04R14.xlsx"));
    test::MemoryRecordset rs(C04R14Fields, {c04r14Row(1, Variant("Respuesta")), c04r14Row(2, Variant::null()),
                                            c04r14Row(3, Variant("Otra"))});
    // Moves off the first row before writing. The file must hold three records all the same, which
    // shows that the writer goes back to the start itself.
    rs.moveNext();
    QString error;
    ASSERT_TRUE(writeRecordsetWorkbook(rs, workbookColumnsC04R14(), path, &error)) << error.toStdString();
    EXPECT_EQ(rs.position(), 0); // left on its first row

    const QJsonObject sheet = readBack(path);
    const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 4); // heading and three records
    EXPECT_EQ(rowValues(sheet, 0).join(QLatin1Char('|')),
              QStringLiteral("Auditoria|Proceso|Descripcion|Consecuencia|Riesgo|ComentarioAuditado|Recomendacion"));
    // Seven of the record's 23 values, each under its own heading; a shift by one column would
    // show here.
    EXPECT_EQ(rowValues(sheet, 1).join(QLatin1Char('|')),
              QStringLiteral("Auditoría de caja|Tesorería|Descripción larga|Pérdida|M-3|Respuesta|Conciliar"));
    // Column 5 is ComentarioAuditado among the seven chosen, and row 2 is the record that was
    // given a null for it.
    EXPECT_EQ(rowValues(sheet, 2).at(5), QString()); // a null leaves its cell empty

    const QJsonObject head = rows.at(0).toArray().at(0).toObject();
    EXPECT_TRUE(head[QStringLiteral("bold")].toBool());
    EXPECT_EQ(head[QStringLiteral("font")].toString(), QStringLiteral("Verdana"));
    EXPECT_EQ(head[QStringLiteral("size")].toDouble(), 9);
    const QJsonObject nullCell = rows.at(2).toArray().at(5).toObject();
    EXPECT_FALSE(nullCell[QStringLiteral("bold")].toBool());
    EXPECT_EQ(nullCell[QStringLiteral("font")].toString(), QStringLiteral("Verdana")); // still formatted
    EXPECT_TRUE(nullCell[QStringLiteral("wrap")].toBool());
    EXPECT_EQ(nullCell[QStringLiteral("h")].toString(), QStringLiteral("center"));
    EXPECT_EQ(nullCell[QStringLiteral("vert")].toString(), QStringLiteral("center"));
    // The width reaches well past the seven filled columns: the second number of the span is the
    // last column it covers, 26 for Z.
    EXPECT_NEAR(sheet[QStringLiteral("width")].toDouble(), 20, 1); // columns A to Z
    EXPECT_EQ(sheet[QStringLiteral("span")].toArray().at(1).toInt(), 26);
}

TEST(RecordsetWorkbook, KeepsNumbersAndDates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("types.xlsx"));
    // The text "12" looks like a number on purpose, to show that the writer goes by the type of
    // the value and not by its looks.
    test::MemoryRecordset rs({QStringLiteral("Valor"), QStringLiteral("Fecha"), QStringLiteral("Texto")},
                             {{Variant(1500.5), Variant(QDate(2010, 9, 8)), Variant("12")}});
    ASSERT_TRUE(writeRecordsetWorkbook(rs, QStringLiteral("Valor|Fecha|Texto"), path));
    const QJsonArray cells = readBack(path)[QStringLiteral("rows")].toArray().at(1).toArray();
    EXPECT_TRUE(cells.at(0).toObject()[QStringLiteral("v")].isDouble());
    // A spreadsheet stores a date as a number with a date format, so reading back a date proves
    // that the format was written along with it.
    EXPECT_EQ(cells.at(1).toObject()[QStringLiteral("v")].toString(), QStringLiteral("2010-09-08T00:00:00"));
    EXPECT_TRUE(cells.at(2).toObject()[QStringLiteral("v")].isString()); // text stays text
}

TEST(RecordsetWorkbook, ManyRowsBeyondTheOldCounters)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.xlsx"));
    QList<qv::VariantList> rows;
    // 33000 is past 32767, the highest value of a signed 16-bit counter.
    for (int i = 0; i < 33000; ++i)
        rows << qv::VariantList{Variant(i)};
    test::MemoryRecordset rs({QStringLiteral("ObservacionId")}, rows);
    ASSERT_TRUE(writeRecordsetWorkbook(rs, QStringLiteral("ObservacionId"), path));
    const QJsonArray read = readBack(path)[QStringLiteral("rows")].toArray();
    // The heading and 33000 records; the last one must hold 32999, so rows are neither cut off nor
    // overwritten.
    ASSERT_EQ(read.size(), 33001);
    EXPECT_EQ(read.last().toArray().at(0).toObject()[QStringLiteral("v")].toInt(), 32999);
}

TEST(RecordsetWorkbook, FailuresWriteNoFile)
{
    QTemporaryDir dir;
    // A set without rows is refused with an error text instead of giving a workbook that holds a
    // heading alone.
    test::MemoryRecordset empty(C04R14Fields, {});
    const QString emptyPath = dir.filePath(QStringLiteral("empty.xlsx"));
    QString error;
    EXPECT_FALSE(writeRecordsetWorkbook(empty, workbookColumnsC04R14(), emptyPath, &error));
    EXPECT_FALSE(QFile::exists(emptyPath));
    EXPECT_FALSE(error.isEmpty());

    test::MemoryRecordset rs(C04R14Fields, {c04r14Row(1, Variant("x"))});
    // Neither folder exists in the new temporary directory, and the writer is not expected to
    // create them.
    const QString badPath = dir.filePath(QStringLiteral("missing/folder/RC04R14.xlsx"));
    EXPECT_FALSE(writeRecordsetWorkbook(rs, workbookColumnsC04R14(), badPath, &error));
    // The variable still holds the text of the first failure, which names no such path; finding
    // the path proves that a new message was set.
    EXPECT_TRUE(error.contains(badPath)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(badPath));
}

// A record set that keeps its texts in UTF-8 hands them to the writer as
// they are; the workbook holds the same cells as one written value by value,
// through the set's filter, whatever bytes a text holds.
TEST(RecordsetWorkbook, TextsHandedOverInUtf8LandAsTheirValues)
{
    const QStringList names = {QStringLiteral("ObservacionId"), QStringLiteral("Auditoria"),
                               QStringLiteral("Descripcion"), QStringLiteral("Fecha"), QStringLiteral("Recomendacion")};
    const QString list = names.join(QLatin1Char('|'));
    // The literal is split because a hex escape takes every hex digit that follows, so "\xEDa"
    // would be read as one character. The length is 9: seven letters, the byte ED and the "a".
    const QByteArray notUtf8("Tesorer\xED" "a", 9); // a Latin-1 text stored as it came
    // Each record has its own trouble: a text of 40000 characters, a row for the filter to drop,
    // empty strings beside nulls, and bytes that are not valid UTF-8.
    const QList<qv::VariantList> rows = {
        {Variant(1), Variant("Auditoría de caja"), Variant(QString(40000, QLatin1Char('d'))),
         Variant(QDate(2010, 9, 8)), Variant("Conciliar")},
        {Variant(2), Variant("filtrada"), Variant("fuera"), Variant::null(), Variant("fuera")},
        {Variant(3), Variant(""), Variant::null(), Variant(QDate(2009, 3, 5)), Variant(QString())},
        {Variant(4), Variant("x"), Variant(QString::fromUtf8(notUtf8)), Variant::null(), Variant("ñ")},
    };
    QList<qv::data::RecordsetColumn> columns;
    for (const QString &n : names)
        columns.append({n, n == QLatin1String("ObservacionId") ? qv::data::adInteger : qv::data::adVarWChar, 0});
    qv::data::RecordColumns data(int(names.size()));
    for (const qv::VariantList &row : rows) {
        for (int c = 0; c < names.size(); ++c) {
            // The raw bytes go in directly. A Variant would hold them already decoded, with the
            // bad byte replaced, and the writer would not meet it.
            if (row[0].toInt() == 4 && c == 2)
                data.appendText(c, notUtf8.constData(), int(notUtf8.size()));
            else
                data.append(c, row[c]);
        }
        data.endRow();
    }
    qv::data::ClientRecordset client(columns, std::move(data));
    ASSERT_TRUE(client.setFilter(QStringLiteral("ObservacionId <> 2")));
    QByteArrayView utf8;
    // Column 1 is a text of the first record. If this returned false, the writer could be reading
    // plain values and both files would agree without testing anything.
    ASSERT_TRUE(client.utf8Value(1, &utf8)); // the way under test is taken

    QList<qv::VariantList> kept = rows;
    // MemoryRecordset refuses filters, so the row the client set hides is taken out by hand.
    kept.removeAt(1);
    test::MemoryRecordset memory(names, kept);
    QTemporaryDir dir;
    const QString fromClient = dir.filePath(QStringLiteral("client.xlsx")),
                  fromValues = dir.filePath(QStringLiteral("values.xlsx"));
    QString error;
    ASSERT_TRUE(writeRecordsetWorkbook(client, list, fromClient, &error)) << error.toStdString();
    ASSERT_TRUE(writeRecordsetWorkbook(memory, list, fromValues, &error)) << error.toStdString();

    const auto a = qv::workbook::Workbook::open(fromClient, &error);
    ASSERT_TRUE(a) << error.toStdString();
    const auto b = qv::workbook::Workbook::open(fromValues, &error);
    ASSERT_TRUE(b) << error.toStdString();
    // The heading and the three records that pass the filter.
    ASSERT_EQ(a->lastRow(), 4);
    ASSERT_EQ(b->lastRow(), 4);
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= names.size(); ++c) {
            // Rows and columns count from 1 here. The kind is compared besides the text, since an
            // empty cell and a cell with an empty text could look the same.
            const qv::workbook::Cell x = a->cell(r, c), y = b->cell(r, c);
            EXPECT_EQ(x.kind, y.kind) << r << "," << c;
            EXPECT_EQ(x.shownText(), y.shownText()) << r << "," << c;
        }
    // Checks against known contents, as two files that are wrong in the same way would pass the
    // comparison above.
    EXPECT_EQ(a->cell(2, 2).text, QStringLiteral("Auditoría de caja"));
    // The 40000 characters are cut to the longest text a cell may hold.
    EXPECT_EQ(a->cell(2, 3).text.size(), qv::workbook::WorkbookWriter::kMaxCellText);
    // The third record kept, so sheet row 4. The byte that is not UTF-8 arrives as the replacement
    // character fromUtf8 puts in its place.
    EXPECT_EQ(a->cell(4, 3).text, QString::fromUtf8(notUtf8));
}

} // namespace
