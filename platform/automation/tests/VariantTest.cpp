// Variant conversions as the modules rely on them, in the es_AR settings.
#include "automation/AutomationError.h"
#include "automation/Variant.h"
#include "system/RegionalSettings.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Regional settings are shared by the whole process, and one test below installs its own patterns,
// so es_AR is set again before each test.
struct VariantTest : ::testing::Test
{
    void SetUp() override
    {
        sys::RegionalSettings::setCurrent(sys::RegionalSettings::forLocale(QStringLiteral("es_AR")));
    }
};

// Gives the error number, or 0 when f throws nothing, so an expected 13, 91 or 94 cannot pass by
// accident.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const AutomationError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(VariantTest, ToText)
{
    // The expected text is kept as UTF-8 bytes and decoded at the comparison, which is what lets
    // "Año" match.
    struct Case { const char *name; Variant value; const char *text; };
    const Case cases[] = {
        {"empty", Variant(), ""},
        {"true", Variant(true), "True"},
        {"whole", Variant(42), "42"},
        {"double uses regional decimal", Variant(1234.5), "1234,5"},
        {"whole double", Variant(3.0), "3"},
        {"date at midnight", Variant(QDate(2026, 3, 7)), "07/03/2026"},
        {"date with time", Variant(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))), "07/03/2026 14:05:09"},
        {"text", Variant("Año"), "Año"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text)) << c.name;
}

TEST_F(VariantTest, NullIsNotTextNorNumber)
{
    // Null and Empty part ways here: Null refuses toString() and toInt() with 94, while Empty
    // converts to 0. Only toText() accepts Null.
    const Variant n = Variant::null();
    EXPECT_TRUE(n.isNull());
    EXPECT_FALSE(n.isEmpty());
    EXPECT_EQ(errorOf([&] { (void)n.toString(); }), 94);
    EXPECT_EQ(errorOf([&] { (void)n.toInt(); }), 94);
    EXPECT_EQ(n.toText(), QString());
    EXPECT_EQ(Variant().toInt(), 0);
}

TEST_F(VariantTest, TextToNumberAndDate)
{
    // The dot is dropped as a group mark and the comma becomes the decimal point, giving 1234.5.
    EXPECT_DOUBLE_EQ(Variant("1.234,5").toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(Variant("2.5").toDouble(), 25.0); // '.' groups thousands in es_AR
    EXPECT_EQ(Variant("2,5").toInt(), 2);            // halves round to even
    EXPECT_EQ(Variant("3,5").toInt(), 4);
    EXPECT_EQ(Variant(true).toInt(), -1);
    EXPECT_EQ(errorOf([] { (void)Variant("abc").toDouble(); }), 13);
    EXPECT_EQ(Variant("25/12/2026").toDateTime(), QDateTime(QDate(2026, 12, 25), QTime(0, 0)));
    // The year-first form is read even though the es_AR pattern puts the day first.
    EXPECT_EQ(Variant("2026-12-25 10:30:00").toDateTime(), QDateTime(QDate(2026, 12, 25), QTime(10, 30)));
    // A day that does not exist is refused with 13, not rolled over into March.
    EXPECT_EQ(errorOf([] { (void)Variant("31/02/2026").toDateTime(); }), 13);
}

// Texts that open with a letter are refused without parsing only while the
// regional patterns open with figures; patterns that open with a name still
// read such texts.
TEST_F(VariantTest, TextsOpeningWithALetterAsDates)
{
    struct Case
    {
        const char *name;
        const char *datePattern, *timePattern, *text;
        QDateTime date; // invalid: no date
    };
    // In the last case the pattern reads a time alone, so the date falls on 1899-12-30, day zero
    // of the serial form, and 3:05 PM becomes 15:05.
    const Case cases[] = {
        {"plain text", "dd/MM/yyyy", "HH:mm:ss", "Observación 25/12/2026", {}},
        {"a letter before a date", "dd/MM/yyyy", "HH:mm:ss", "T2026-12-25", {}},
        {"figures still read", "dd/MM/yyyy", "HH:mm:ss", "25/12/2026", QDateTime(QDate(2026, 12, 25), QTime(0, 0))},
        {"a month name first", "MMM d yyyy", "HH:mm:ss", "Dec 25 2026", QDateTime(QDate(2026, 12, 25), QTime(0, 0))},
        {"a day name first", "ddd dd/MM/yyyy", "HH:mm:ss", "Fri 25/12/2026", QDateTime(QDate(2026, 12, 25), QTime(0, 0))},
        {"the morning mark first", "dd/MM/yyyy", "AP h:mm", "PM 3:05", QDateTime(QDate(1899, 12, 30), QTime(15, 5))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh es_AR copy, so the patterns of one case do not carry over
        // into the next.
        auto settings = sys::RegionalSettings::forLocale(QStringLiteral("es_AR"));
        settings.shortDatePattern = QString::fromLatin1(c.datePattern);
        settings.timePattern = QString::fromLatin1(c.timePattern);
        sys::RegionalSettings::setCurrent(settings);
        QDateTime read;
        // An invalid expected date stands for "must return false"; the value read is compared only
        // when a date is expected.
        EXPECT_EQ(Variant::parseDate(QString::fromUtf8(c.text), &read), c.date.isValid());
        if (c.date.isValid())
            EXPECT_EQ(read, c.date);
    }
}

TEST_F(VariantTest, DateSerials)
{
    // From 1899-12-30 to 1900-01-01 is two days, hence 2.0. The fraction is the part of the day,
    // so 2.5 below is noon of that same date.
    EXPECT_DOUBLE_EQ(Variant::toSerial(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2.0);
    EXPECT_EQ(Variant(2.5).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
}

TEST_F(VariantTest, ArraysAreValues)
{
    Variant a(VariantList{1, "dos"});
    Variant b = a;
    // Variant holds its array through a shared pointer, so array() must give b a list of its own
    // before the write; otherwise a would read 9 too.
    b.array()[0] = 9;
    EXPECT_EQ(a.toArray().at(0).toInt(), 1);
    EXPECT_EQ(b.toArray().at(0).toInt(), 9);
    EXPECT_EQ(errorOf([] { (void)Variant(1).toArray(); }), 13);
    // A missing object has its own number, 91, distinct from the 13 of a value of the wrong kind.
    EXPECT_EQ(errorOf([] { (void)Variant().toObject(); }), 91);
}
