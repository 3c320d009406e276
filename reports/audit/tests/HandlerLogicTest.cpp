// The layouts' event logic: observation numbers per task and the
// description printed once per observation.
#include "audit/ObservationNumbering.h"
#include "audit/RepeatedDescription.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;

namespace {

TEST(ObservationNumbering, RestartsWithEveryTaskOnly)
{
    // 'T' a task header, 'D' a detail row; other groups and page breaks
    // raise nothing that touches the counter.
    const QString events = QStringLiteral("TDDDTDTDD");
    ObservationNumbering n;
    n.reportStart();
    QStringList numbers;
    for (QChar e : events) {
        if (e == QLatin1Char('T'))
            n.taskHeader();
        else
            numbers << n.detail();
    }
    EXPECT_EQ(numbers.join(QLatin1Char(',')), QStringLiteral("1,2,3,1,1,2"));
    n.reportStart();
    EXPECT_EQ(n.detail(), QStringLiteral("1"));
}

TEST(RepeatedDescription, BlanksOnlyFurtherRowsOfTheSameObservation)
{
    struct Row
    {
        QString key, text, printed;
    };
    const QString same = QStringLiteral("Falta conciliación");
    const QList<Row> rows = {
        {QStringLiteral("1"), same, same},                         // first recommendation
        {QStringLiteral("1"), same, QString()},                    // second of the same observation
        {QStringLiteral("1"), same, QString()},                    // third
        {QStringLiteral("2"), same, same},                         // another observation, same text
        {QStringLiteral("3"), QStringLiteral("falta conciliación"), QStringLiteral("falta conciliación")},
        {QStringLiteral("1"), same, same},                         // back to 1 after another one
    };
    RepeatedDescription r;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        EXPECT_EQ(r.filter(row.key, row.text), row.printed);
    }
}

} // namespace
