// The condensing pass of the audits with task scope and the texts the
// work-plan, analytic and summary layouts compose.
#include "planning/PlanningTexts.h"
#include "planning/TaskScope.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace QvInformes::planning;
using qv::Variant;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Builds the whole audit part of a row from one letter: "A" gives the id "A", the number "NA" and
// the title "Auditoría A", which are the strings the expected entries spell out. The row is filled
// by position, so the values must keep the order of the fields of TaskScopeRow.
TaskScopeRow task(const char *audit, int ciclo, int proceso, const char *nombreProceso, const char *tarea, Variant alcance)
{
    const QString id = QLatin1String(audit);
    return {id, QStringLiteral("N") + id, QStringLiteral("Auditoría ") + id, Variant(qint64(ciclo)), Variant(qint64(proceso)),
            QString::fromUtf8(nombreProceso), QString::fromUtf8(tarea), alcance};
}

// The wording of the scope does not show in any expected line. What counts is whether there is
// one, and that decides if the task is named.
const Variant Scope(QStringLiteral("alcance"));
const Variant NoScope = Variant::null();

struct ScopeCase
{
    // Also becomes the test's name suffix, so it must be unique and hold letters, digits and
    // underscores alone, or gtest refuses it.
    const char *what;
    QList<TaskScopeRow> rows;
    QList<AuditScope> expected;
};

// gtest finds this by argument lookup. Without it a failing case would be shown as the raw bytes
// of the struct.
void PrintTo(const ScopeCase &c, std::ostream *os) { *os << c.what; }

class Condensing : public ::testing::TestWithParam<ScopeCase>
{
};

TEST_P(Condensing, OneEntryPerAuditOneLinePerProcess)
{
    const ScopeCase &c = GetParam();
    const QList<AuditScope> got = condenseTaskScope(c.rows);
    // Fatal on purpose, because the loop indexes both lists with the same i and a longer result
    // would read past the end of the expected one.
    ASSERT_EQ(got.size(), c.expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].auditoriaNumero, c.expected[i].auditoriaNumero) << i;
        EXPECT_EQ(got[i].auditoria, c.expected[i].auditoria) << i;
        EXPECT_EQ(got[i].alcance, c.expected[i].alcance) << i;
    }
}

// Two blanks are a scope, so t1 is named, while an empty text is none and t2 is left out: "P : t1;
// ". A scoped task with an empty name still writes its separator, hence "P : ; ".
INSTANTIATE_TEST_SUITE_P(
    Rows, Condensing,
    ::testing::Values(
        ScopeCase{"no_rows", {}, {}},
        // P (t1 with a scope, t2 without) then Q (t3 without): the second
        // line ends after its colon, the first keeps its last "; ".
        ScopeCase{"named_and_unnamed_tasks",
                  {task("A", 1, 1, "P", "t1", Scope), task("A", 1, 1, "P", "t2", NoScope), task("A", 1, 2, "Q", "t3", NoScope)},
                  {{QStringLiteral("NA"), QStringLiteral("Auditoría A"), QStringLiteral("P : t1; ") + CrLf + QStringLiteral("Q : ")}}},
        ScopeCase{"blanks_count_empty_does_not",
                  {task("A", 1, 1, "P", "t1", Variant(QStringLiteral("  "))), task("A", 1, 1, "P", "t2", Variant(QString()))},
                  {{QStringLiteral("NA"), QStringLiteral("Auditoría A"), QStringLiteral("P : t1; ")}}},
        ScopeCase{"task_without_name", {task("A", 1, 1, "P", "", Scope)},
                  {{QStringLiteral("NA"), QStringLiteral("Auditoría A"), QStringLiteral("P : ; ")}}},
        // The same process name in two cycles gives two lines.
        ScopeCase{"same_name_two_cycles", {task("A", 1, 1, "P", "t1", Scope), task("A", 2, 1, "P", "t2", Scope)},
                  {{QStringLiteral("NA"), QStringLiteral("Auditoría A"), QStringLiteral("P : t1; ") + CrLf + QStringLiteral("P : t2; ")}}},
        // Each audit starts afresh, the last one included, in the order given.
        ScopeCase{"audits_in_row_order",
                  {task("B", 1, 1, "P", "t1", Scope), task("A", 1, 1, "P", "t2", NoScope), task("A", 3, 1, "R", "t3", Scope)},
                  {{QStringLiteral("NB"), QStringLiteral("Auditoría B"), QStringLiteral("P : t1; ")},
                   {QStringLiteral("NA"), QStringLiteral("Auditoría A"), QStringLiteral("P : ") + CrLf + QStringLiteral("R : t3; ")}}}),
    [](const auto &info) { return std::string(info.param.what); });

// The flag is compared as text, not as a number: "00" and the empty text are active, though read
// as integers both would come out as zero.
TEST(WorkPlanTexts, OnlyZeroIsInactive)
{
    const struct { const char *isEnabled; const char *state; } cases[] = {
        {"0", "No Activa"}, {"1", "Activa"}, {"", "Activa"}, {"-1", "Activa"}, {"00", "Activa"}};
    for (const auto &c : cases) {
        EXPECT_EQ(taskState(QLatin1String(c.isEnabled)), QString::fromUtf8(c.state)) << c.isEnabled;
        // The state stands between inner blanks and a trailing one follows the bracket, so "1"
        // gives "Arqueo ( Activa ) ".
        EXPECT_EQ(taskWithState(QStringLiteral("Arqueo"), QLatin1String(c.isEnabled)),
                  QStringLiteral("Arqueo ( ") + QString::fromUtf8(c.state) + QStringLiteral(" ) "))
            << c.isEnabled;
    }
}

// A date may arrive as ISO text or as a date-time, and both must show alike. An invalid QTime
// beside a valid date becomes midnight, so the two 1900 cases stand for the same day.
TEST(WorkPlanTexts, StoredDatesShowDayMonthYearAndTheEmptyDateShowsNothing)
{
    const struct { Variant value; const char *shown; } cases[] = {
        {Variant(QStringLiteral("2009-03-02")), "02/03/2009"},
        {Variant(QDateTime(QDate(2008, 12, 15), QTime(10, 30))), "15/12/2008"},
        {Variant(QStringLiteral("1900-01-01")), ""},
        {Variant(QDateTime(QDate(1900, 1, 1), QTime())), ""},
        {Variant::null(), ""},
        {Variant(QString()), ""},
        {Variant(QStringLiteral("pendiente")), "pendiente"}, // no date: the field keeps its text
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownDate(c.value), QLatin1String(c.shown)) << c.value.toText().toStdString();
}

// The cases sit on the limit: 2000-01-01 gets a deadline and 1999-12-31 gets no dates at all. The
// deadline is calendar arithmetic, so 28/12/2009 plus seven days crosses into 04/01/2010.
TEST(AnalyticTexts, ReplyDeadlineIsSevenDaysAfterADeliveryFrom2000On)
{
    const struct { Variant entrega; const char *shown; const char *contestacion; } cases[] = {
        {Variant(QStringLiteral("2009-03-23")), "23/03/2009", "30/03/2009"},
        {Variant(QDateTime(QDate(2010, 3, 15), QTime())), "15/03/2010", "22/03/2010"},
        {Variant(QStringLiteral("2000-01-01")), "01/01/2000", "08/01/2000"},
        {Variant(QStringLiteral("2009-12-28")), "28/12/2009", "04/01/2010"},
    };
    for (const auto &c : cases) {
        const auto dates = replyDates(c.entrega);
        // Must stop the test here, as the next lines dereference the result.
        ASSERT_TRUE(dates) << c.shown;
        EXPECT_EQ(dates->entrega, QLatin1String(c.shown));
        EXPECT_EQ(dates->contestacion, QLatin1String(c.contestacion));
    }
    for (const Variant &none : {Variant(QStringLiteral("1900-01-01")), Variant(QStringLiteral("1999-12-31")), Variant::null()})
        EXPECT_FALSE(replyDates(none)) << none.toText().toStdString();
}

} // namespace
