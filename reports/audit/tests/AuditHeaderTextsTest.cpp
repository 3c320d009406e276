// Header texts of the audit reports: joins, dates, lists.
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditTexts.h"

#include "system/RegionalSettings.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;
using qv::Variant;

namespace {

// The separator belongs to the result whatever the parts hold. A null part counts as empty text,
// so code 7 without a name gives "7 - " and two nulls still give " - ".
TEST(AuditHeaderTexts, CodeAndNameKeepTheSeparator)
{
    EXPECT_EQ(codeAndName(Variant(1), Variant("Casa Central")), QStringLiteral("1 - Casa Central"));
    EXPECT_EQ(codeAndName(Variant(7), Variant::null()), QStringLiteral("7 - "));
    EXPECT_EQ(codeAndName(Variant::null(), Variant::null()), QStringLiteral(" - "));
}

TEST(AuditHeaderTexts, DatesUseTheSystemSeparator)
{
    // The settings are shared by the whole process, so the current ones are kept here and put back
    // at the end. The first check runs under the settings as found and needs their separator to be
    // a slash.
    const auto saved = qv::sys::RegionalSettings::current();
    EXPECT_EQ(formatDate(QDate(2010, 9, 8)), QStringLiteral("08/09/2010"));
    auto dotted = saved;
    dotted.dateSeparator = QLatin1Char('.');
    qv::sys::RegionalSettings::setCurrent(dotted);
    EXPECT_EQ(formatDate(QDate(2010, 9, 8)), QStringLiteral("08.09.2010"));
    // The hyphen pattern does not follow the system.
    EXPECT_EQ(formatDateHyphen(Variant(QDate(2009, 3, 2))), QStringLiteral("02-03-2009"));
    // The checks above are EXPECT, which carry on after a failure, so this line is reached even
    // then. An ASSERT among them would return early and leave the dotted separator to later tests.
    qv::sys::RegionalSettings::setCurrent(saved);
}

TEST(AuditHeaderTexts, PlannedDuration)
{
    struct Case
    {
        const char *id;
        Variant start, end;
        // The blanks around the two labels differ: "Del dia : " ends in one, "Al dia :" does not.
        // With a null start, the blank after the first colon meets the one before "Al", hence two
        // in "Del dia :  Al dia :".
        QString expected;
    } cases[] = {
        {"both", Variant(QDate(2009, 3, 2)), Variant(QDate(2009, 3, 6)),
         QStringLiteral("Del dia : 02-03-2009 Al dia :06-03-2009")},
        {"text dates", Variant("2009-03-02 00:00:00"), Variant("2009-03-06"),
         QStringLiteral("Del dia : 02-03-2009 Al dia :06-03-2009")},
        {"null end", Variant(QDate(2009, 3, 2)), Variant::null(), QStringLiteral("Del dia : 02-03-2009 Al dia :")},
        {"both null", Variant::null(), Variant::null(), QStringLiteral("Del dia :  Al dia :")},
        // The stored empty date prints as nothing, never as 01-01-1900.
        {"empty dates", Variant(QDate(1900, 1, 1)), Variant("1900-01-01 00:00:00"), QStringLiteral("Del dia :  Al dia :")},
        {"1900 but not the empty date", Variant(QDate(1900, 1, 2)), Variant::null(),
         QStringLiteral("Del dia : 02-01-1900 Al dia :")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(plannedDuration(c.start, c.end), c.expected);
    }
}

TEST(AuditHeaderTexts, DeliveryDateAndAnswerDeadline)
{
    struct Case
    {
        const char *id;
        // Two kinds of absence are told apart here. No value means there is no event, and the
        // report date stands in; a null Variant is an event without a date, which gives no dates
        // at all instead of falling back.
        std::optional<Variant> event;
        std::optional<QDate> reportDate;
        // The answer is due seven days after delivery, counted over month and year ends:
        // 28-12-2010 gives 04-01-2011. Both are set or both are empty, because the loop tests only
        // entrega before reading the two.
        std::optional<QDate> entrega, contestacion;
    } cases[] = {
        {"no event: report date", std::nullopt, QDate(2010, 9, 8), QDate(2010, 9, 8), QDate(2010, 9, 15)},
        {"event wins", Variant(QDate(2010, 9, 1)), QDate(2010, 9, 8), QDate(2010, 9, 1), QDate(2010, 9, 8)},
        {"event as text", Variant("2010-09-01 00:00:00"), std::nullopt, QDate(2010, 9, 1), QDate(2010, 9, 8)},
        {"across a month end", std::nullopt, QDate(2010, 12, 28), QDate(2010, 12, 28), QDate(2011, 1, 4)},
        {"unreadable report date", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"null event date", Variant::null(), QDate(2010, 9, 8), std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto d = deliveryDates(c.event, c.reportDate);
        // ASSERT stops the test on a mismatch, so the expected dates below are read only when they
        // exist.
        ASSERT_EQ(d.has_value(), c.entrega.has_value());
        if (d) {
            EXPECT_EQ(d->entrega, *c.entrega);
            EXPECT_EQ(d->contestacion, *c.contestacion);
        }
    }
}

TEST(AuditHeaderTexts, NameLists)
{
    // The separator comes from the production constant while the expected texts spell out " - ",
    // so a changed constant fails here too.
    const QString dash = texts::SeparadorGuion;
    struct Case
    {
        const char *id;
        // A null name keeps its place between separators, as in "Ana -  - Eva", but a null on its
        // own joins to an empty text.
        QList<Variant> names;
        QString expected;
    } cases[] = {
        {"none", {}, QString()},
        {"one", {Variant("Ana")}, QStringLiteral("Ana")},
        {"three", {Variant("Ana"), Variant("Luis"), Variant("Eva")}, QStringLiteral("Ana - Luis - Eva")},
        {"null in the middle", {Variant("Ana"), Variant::null(), Variant("Eva")}, QStringLiteral("Ana -  - Eva")},
        {"only a null", {Variant::null()}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(joinNames(c.names, dash), c.expected);
    }
}

TEST(AuditHeaderTexts, ManagerAndOperationsChiefs)
{
    struct Case
    {
        const char *id;
        // Order decides the roles: the first name becomes gerente and the rest are joined with "
        // // " into jefes. A single name therefore leaves jefes empty.
        QList<Variant> names;
        bool hasManager;
        QString gerente, jefes;
    } cases[] = {
        {"none", {}, false, QString(), QString()},
        {"one", {Variant("Ana")}, true, QStringLiteral("Ana"), QString()},
        {"three", {Variant("Ana"), Variant("Luis"), Variant("Eva")}, true, QStringLiteral("Ana"),
         QStringLiteral("Luis // Eva")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const ManagerAndChiefs r = managerAndChiefs(c.names);
        EXPECT_EQ(r.hasManager, c.hasManager);
        EXPECT_EQ(r.gerente, c.gerente);
        EXPECT_EQ(r.jefes, c.jefes);
    }
    // An empty list gives 36 blanks and not an empty text, so a caller cannot use isEmpty() to
    // find that there were no auditors.
    EXPECT_EQ(internalAuditAuditors({}), QString(36, QLatin1Char(' ')));
    EXPECT_EQ(internalAuditAuditors({Variant("Ana"), Variant("Luis")}), QStringLiteral("Ana // Luis"));
}

TEST(AuditTexts, NoDataMessageWithError)
{
    // The brackets stay when there is no error text, so the message ends in " : []".
    EXPECT_EQ(texts::noDataWithError(QString()),
              QStringLiteral("No Hay Información para el Reporte Seleccionado : []"));
    EXPECT_EQ(texts::noDataWithError(QStringLiteral("x")),
              QStringLiteral("No Hay Información para el Reporte Seleccionado : [x]"));
}

} // namespace
