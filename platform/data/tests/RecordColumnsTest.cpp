// Values kept by column come back as they went in, of every kind and in
// every row, after rows were added and values changed; and a query's rows
// read into them keep numbers, texts with accents, dates and Nulls.
#include "DataTestSupport.h"

#include "automation/Object.h"
#include "data/RecordColumns.h"

using namespace qv;
using namespace qv::data;
using namespace qv::data::test;

namespace {

class Thing : public qv::Object
{
public:
    QString className() const override { return QStringLiteral("Thing"); }
};

TEST(RecordColumns, EveryKindComesBackInItsRow)
{
    const QString longText(70000, QChar(0x00F1)); // two bytes a letter in UTF-8
    const ObjectPtr object = std::make_shared<Thing>();
    const QList<Variant> kinds = {Variant(),
                                  Variant::null(),
                                  Variant(true),
                                  Variant(qint64(-9007199254740993LL)),
                                  Variant(-0.125),
                                  Variant(QDateTime(QDate(2009, 3, 5), QTime(10, 30))),
                                  Variant(QStringLiteral("Gerencia de Auditoría Interna")),
                                  Variant(QString()),
                                  Variant(longText),
                                  Variant(object),
                                  Variant(VariantList{1, QStringLiteral("a")})};
    RecordColumns columns(int(kinds.size()));
    // Row r holds kind (c + r) % n in column c, so every column holds every kind.
    const int n = int(kinds.size());
    for (int r = 0; r < n; ++r) {
        QList<Variant> row;
        for (int c = 0; c < n; ++c)
            row << kinds[(c + r) % n];
        columns.appendRow(row);
    }
    ASSERT_EQ(columns.rowCount(), n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const Variant want = kinds[(c + r) % n], got = columns.value(r, c);
            ASSERT_EQ(got.type(), want.type()) << r << "," << c;
            if (want.isObject())
                EXPECT_EQ(got.toObject(), object);
            else if (!want.isArray())
                EXPECT_TRUE(got.toText() == want.toText()) << r << "," << c;
        }
    // A changed value replaces only its cell, whatever kind it had.
    columns.setValue(3, 4, Variant(QStringLiteral("cambiado")));
    columns.setValue(4, 4, Variant(7));
    EXPECT_EQ(columns.value(3, 4).toText(), QStringLiteral("cambiado"));
    EXPECT_EQ(columns.value(4, 4).toInt(), 7);
    EXPECT_EQ(columns.value(5, 4).type(), kinds[(4 + 5) % n].type());
    EXPECT_EQ(columns.value(2, 4).type(), kinds[(4 + 2) % n].type());
}

TEST_F(DemoDatabase, QueryRowsKeepTheirValues)
{
    const QString sql = QStringLiteral(
        "Select 7 As N , 2.5 As D , 'Ñandú ' + 'çà' As T , Null As V , Convert(DateTime,'2009-03-05') As F");
    std::shared_ptr<ClientRecordset> rs = m_proc->fetch(QStringLiteral("QVS"), sql, Variant(), KDProcedure::CommandText);
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("N")).toInt(), 7);
    EXPECT_EQ(rs->value(QStringLiteral("D")).toDouble(), 2.5);
    EXPECT_EQ(rs->value(QStringLiteral("T")).toText(), QStringLiteral("Ñandú çà"));
    EXPECT_TRUE(rs->value(QStringLiteral("V")).isNull());
    EXPECT_EQ(rs->value(QStringLiteral("F")).toDateTime().date(), QDate(2009, 3, 5));
    // The same record set, compared with the rows read one by one.
    const int rows = int(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt());
    std::shared_ptr<ClientRecordset> all = m_proc->fetch(
        QStringLiteral("QVS"), QStringLiteral("Select * From ObservacionesSeguimiento Order By ObservacionSeguimientoId"),
        Variant(), KDProcedure::CommandText);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->recordCount(), rows);
    for (all->moveFirst(); !all->isEOF(); all->moveNext()) {
        const qint64 id = all->value(QStringLiteral("ObservacionSeguimientoId")).toInt();
        EXPECT_EQ(all->value(QStringLiteral("Observacion")).toText(),
                  scalar(QStringLiteral("Select Observacion From ObservacionesSeguimiento Where ObservacionSeguimientoId = %1")
                             .arg(id))
                      .toText());
    }
}

} // namespace
