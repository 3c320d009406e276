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

// A large set spans many chunks: texts of every length (none, and ones that
// would straddle a chunk's end) stay whole, numbers and dates keep their
// rows, a copy reads the same, and the chunks a set gives back serve the next.
TEST(RecordColumns, ManyRowsAcrossChunksAndChunksReused)
{
    const int rows = 40000;
    const auto textOf = [](int r) {
        const int length = (r * 7919) % 3001; // 0 to 3,000 bytes, in no order
        return QByteArray(length, char('a' + r % 26));
    };
    const auto dateOf = [](int r) { return QDateTime(QDate(2000, 1, 1).addDays(r % 4000), QTime(r % 24, 0)); };
    const auto check = [&](const RecordColumns &set) {
        for (int r = 0; r < rows; ++r) {
            QByteArrayView utf8;
            ASSERT_TRUE(set.utf8(r, 0, &utf8)) << r;
            ASSERT_EQ(utf8, textOf(r)) << r;
            ASSERT_EQ(set.value(r, 1).toInt(), qint64(r) * 1000003) << r;
            ASSERT_EQ(set.value(r, 2).toDateTime(), dateOf(r)) << r;
        }
    };
    {
        RecordColumns set(3);
        for (int r = 0; r < rows; ++r) {
            const QByteArray t = textOf(r);
            set.appendText(0, t.constData(), int(t.size()));
            set.appendInt(1, qint64(r) * 1000003);
            set.appendDate(2, dateOf(r));
            set.endRow();
        }
        check(set);
        const RecordColumns copy = set;
        check(copy);
    }
    const size_t kept = memory::keptBytes();
    EXPECT_GE(kept, size_t(rows) * 1500); // the texts' chunks, at least
    RecordColumns next(1);
    for (int r = 0; r < rows; ++r) {
        next.appendInt(0, r);
        next.endRow();
    }
    EXPECT_LT(memory::keptBytes(), kept);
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

// A long text is decoded once: later reads share that copy, a changed cell
// reads its new text, and texts past the budget still read right. Short
// texts and Nulls are made afresh on every read, as before.
TEST(RecordColumns, LongTextsAreDecodedOnceAndShared)
{
    const auto rtf = [](int n, int size) {
        QString t = QStringLiteral("{\\rtf1\\ansi %1 Descripción de la observación ").arg(n);
        while (t.size() < size)
            t += QStringLiteral("señalada en la revisión; ");
        return t.left(size) + QLatin1Char('}');
    };
    const QString longText = rtf(0, 6000);
    const QByteArray longUtf8 = longText.toUtf8();
    RecordColumns columns(3);
    columns.appendText(0, longUtf8.constData(), int(longUtf8.size()));
    columns.appendText(1, "Conciliar", 9);
    columns.appendNull(2);
    columns.endRow();
    columns.appendRow({Variant(rtf(1, 3000)), Variant(QStringLiteral("ñ")), Variant::null()});

    const QString first = columns.value(0, 0).toString(), again = columns.value(0, 0).toString();
    EXPECT_EQ(first, longText);
    EXPECT_EQ(first.constData(), again.constData()); // one copy, shared
    EXPECT_EQ(columns.value(1, 0).toString(), rtf(1, 3000));

    const QString shortOnce = columns.value(0, 1).toString(), shortTwice = columns.value(0, 1).toString();
    EXPECT_EQ(shortOnce, QStringLiteral("Conciliar"));
    EXPECT_EQ(shortTwice, QStringLiteral("Conciliar"));
    EXPECT_NE(shortOnce.constData(), shortTwice.constData()); // not kept
    EXPECT_EQ(columns.value(1, 1).toString(), QStringLiteral("ñ"));
    EXPECT_TRUE(columns.value(0, 2).isNull());
    EXPECT_TRUE(columns.value(1, 2).isNull());

    // A changed cell reads its new text, shared with the one given.
    const QString changed = rtf(2, 5000);
    columns.setValue(0, 0, Variant(changed));
    const QString read = columns.value(0, 0).toString();
    EXPECT_EQ(read, changed);
    EXPECT_EQ(read.constData(), changed.constData());
    columns.setValue(0, 0, Variant(QStringLiteral("corto")));
    EXPECT_EQ(columns.value(0, 0).toString(), QStringLiteral("corto"));
    EXPECT_EQ(first, longText); // a reader's copy outlives the change

    // More long text than the budget keeps: the oldest give way, every cell
    // still reads its own text.
    const int size = 1 << 20, count = int(2 * RecordColumns::kSharedTextBudget / (2 * size)) + 2;
    RecordColumns many(1);
    for (int i = 0; i < count; ++i) {
        const QByteArray t = rtf(i, size).toUtf8();
        many.appendText(0, t.constData(), int(t.size()));
        many.endRow();
    }
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(many.value(i, 0).toString().startsWith(QStringLiteral("{\\rtf1\\ansi %1 ").arg(i))) << i;
    const QString last = many.value(count - 1, 0).toString();
    EXPECT_EQ(last.constData(), many.value(count - 1, 0).toString().constData());
}

TEST_F(DemoDatabase, ALongTextReadTwiceIsOneCopy)
{
    const QString text = QString(5000, QLatin1Char('x')) + QStringLiteral("ñ");
    std::shared_ptr<ClientRecordset> rs = m_proc->fetch(QStringLiteral("QVS"), QStringLiteral("Select '%1' As T , 'corto' As C").arg(text),
                                                        Variant(), KDProcedure::CommandText);
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    const QString a = rs->value(QStringLiteral("T")).toText(), b = rs->value(0).toText();
    EXPECT_EQ(a, text);
    EXPECT_EQ(a.constData(), b.constData());
    EXPECT_EQ(rs->value(QStringLiteral("C")).toText(), QStringLiteral("corto"));
}

} // namespace
