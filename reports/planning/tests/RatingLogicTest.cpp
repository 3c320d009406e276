// The pure parts of the rating reports: the weight and deviation columns
// from a formula text, the preliminary total, and the number the band
// query carries.
#include "planning/PreliminaryTotal.h"
#include "planning/RatingFormula.h"
#include "planning/RatingQueries.h"

#include "system/RegionalSettings.h"

#include <gtest/gtest.h>

using namespace QvInformes::planning;

namespace {

// The weight stands in the sixth item ahead of the colon, and %1 fills only that item's brackets:
// arg(40) gives Kp[40]. The Kp[PP] behind the colon stays as it is and must not be read as the
// weight.
const QString CycleForm = QStringLiteral("Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[%1]:[mVALProcesos]*Kp[PP]/100");

class Regional : public ::testing::Test
{
protected:
    // The current settings are global and outlast the test that sets them.
    void use(const char *locale) { qv::sys::RegionalSettings::setCurrent(qv::sys::RegionalSettings::forLocale(QLatin1String(locale))); }
    // Back to the comma-decimal settings, so that an en_US case does not leave its decimal point
    // to the tests after it.
    void TearDown() override { use("es_AR"); }
};

struct ColumnsCase
{
    const char *what;
    const char *locale;
    QString formula;
    // Written as the case's locale writes numbers, so 55,5 under es_AR.
    QString rating;
    bool withDeviation;
    QString weight;
    QString deviation;
};

// Found by gtest through the argument's namespace, so it has to stay beside the struct; without it
// a failure would print the struct's raw bytes.
void PrintTo(const ColumnsCase &c, std::ostream *os) { *os << c.what; }

// Regional already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class RatingColumnsTest : public Regional, public ::testing::WithParamInterface<ColumnsCase>
{
};

TEST_P(RatingColumnsTest, WeightAndDeviation)
{
    const ColumnsCase &c = GetParam();
    // Has to come before ratingColumns, which reads and writes its numbers by the current
    // settings.
    use(c.locale);
    const RatingColumns r = ratingColumns(c.formula, c.rating, c.withDeviation);
    EXPECT_EQ(r.weight.toStdString(), c.weight.toStdString());
    // As std::string a null QString equals an empty one, so QString() in a case means no text of
    // either kind.
    EXPECT_EQ(r.deviation.toStdString(), c.deviation.toStdString());
}

// Here Ka[AA] stands on both sides of the colon and the expression has brackets of its own; the
// weight is still the sixth item's.
const QString ProcessForm = QStringLiteral(
    "Ka[AA]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[%1]:((([mVALObservaciones]*100)/(Ka[AA]*[mCNTObservaciones])/[mTOTObjetivos])*[mCNTObjetivos])*Kp[PP]/100");

// The deviation is rating / weight * 100: 60 over 40 gives 150,00, 55,5 over 50 gives 111,00, and
// 20 over 1 gives 2.000,00 with its thousands grouped. The case names become test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formulas, RatingColumnsTest,
    ::testing::Values(
        ColumnsCase{"cycle_comma", "es_AR", CycleForm.arg(40), QStringLiteral("60"), true, QStringLiteral("40,00 %"), QStringLiteral("150,00")},
        ColumnsCase{"cycle_point", "en_US", CycleForm.arg(25), QStringLiteral("20"), true, QStringLiteral("25.00 %"), QStringLiteral("80.00")},
        ColumnsCase{"process_rating_with_decimals", "es_AR", ProcessForm.arg(50), QStringLiteral("55,5"), true, QStringLiteral("50,00 %"), QStringLiteral("111,00")},
        ColumnsCase{"weight_with_decimals", "es_AR", CycleForm.arg(QStringLiteral("12,5")), QStringLiteral("25"), true, QStringLiteral("12,50 %"), QStringLiteral("200,00")},
        ColumnsCase{"grouped_thousands", "es_AR", CycleForm.arg(1), QStringLiteral("20"), true, QStringLiteral("1,00 %"), QStringLiteral("2.000,00")},
        ColumnsCase{"no_deviation_column", "es_AR", CycleForm.arg(40), QStringLiteral("60"), false, QStringLiteral("40,00 %"), QString()},
        // Nothing to read: the fixed texts, with a point whatever the settings.
        ColumnsCase{"empty_formula", "es_AR", QString(), QStringLiteral("0"), true, QStringLiteral("0.00 %"), QStringLiteral("0.00")},
        ColumnsCase{"empty_kp", "es_AR", CycleForm.arg(QString()), QStringLiteral("0"), true, QStringLiteral("0.00 %"), QStringLiteral("0.00")},
        ColumnsCase{"empty_kp_without_deviation", "es_AR", CycleForm.arg(QString()), QString(), false, QStringLiteral("0.00 %"), QString()},
        // Fewer than six items: the list itself is the weight text, no number.
        ColumnsCase{"short_list", "es_AR", QStringLiteral("Kp[40]"), QStringLiteral("60"), true, QStringLiteral("Kp[40]"), QString()},
        ColumnsCase{"no_colon_six_items", "es_AR", QStringLiteral("Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[30]"), QStringLiteral("15"), true, QStringLiteral("30,00 %"), QStringLiteral("50,00")},
        ColumnsCase{"sixth_item_no_number", "es_AR", CycleForm.arg(QStringLiteral("PP")), QStringLiteral("60"), true, CycleForm.arg(QStringLiteral("PP")), QString()},
        // A zero weight gives no deviation rather than another row's.
        ColumnsCase{"zero_weight", "es_AR", CycleForm.arg(0), QStringLiteral("60"), true, QStringLiteral("0,00 %"), QString()},
        ColumnsCase{"rating_no_number", "es_AR", CycleForm.arg(40), QStringLiteral("n/d"), true, QStringLiteral("40,00 %"), QString()}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(WeightText, SixthItemLessItsBrackets)
{
    EXPECT_EQ(weightText(CycleForm.arg(40)), QStringLiteral("40"));
    // Seven items: the sixth is taken by its place, not as the last one.
    EXPECT_EQ(weightText(QStringLiteral("Ka[1]|Kb[2]|Kc[3]|Kd[4]|Ke[5]|Kp[6]|Kx[7]:[a]")), QStringLiteral("6"));
    // The text is cut at the first colon, and a list of fewer than six items comes back whole.
    EXPECT_EQ(weightText(QStringLiteral("a:b:c")), QStringLiteral("a"));
    EXPECT_EQ(weightText(QString()), QString());
}

struct TotalCase
{
    const char *what;
    QList<PreliminaryRow> rows;
    double total;
};

void PrintTo(const TotalCase &c, std::ostream *os) { *os << c.what; }

class PreliminaryTotalTest : public ::testing::TestWithParam<TotalCase>
{
};

TEST_P(PreliminaryTotalTest, SumsEachProcessByItsCyclesShare)
{
    // Sevenths have no exact double, hence a tolerance instead of equality.
    EXPECT_NEAR(preliminaryTotal(GetParam().rows), GetParam().total, 1e-9);
}

using V = qv::Variant;
// A row holds the process rating, its cycle's weight and the sum of the cycle weights, and adds
// rating * weight / sum. In the demo the first three ratings make 700/7 = 100, times 40/100 is 40;
// the fourth adds 40/7 and the last 30/7, together 10, so 50. The case with other weights gives 30
// * 1/4 + 10 * 3/4 = 15.
INSTANTIATE_TEST_SUITE_P(
    Rows, PreliminaryTotalTest,
    ::testing::Values(
        TotalCase{"none", {}, 0},
        // The demo audit: five processes of weight 50 in cycles of 40, 40 and 20.
        TotalCase{"demo",
                  {{V(250.0 / 7), V(40), V(100.0)}, {V(150.0 / 7), V(40), V(100.0)}, {V(300.0 / 7), V(40), V(100.0)},
                   {V(100.0 / 7), V(40), V(100.0)}, {V(150.0 / 7), V(20), V(100.0)}},
                  50},
        // Shares are of the sum of the cycle weights, whatever it is.
        TotalCase{"weights_not_of_100", {{V(30), V(1), V(4.0)}, {V(10), V(3), V(4.0)}}, 15},
        TotalCase{"numbers_as_text", {{V(QStringLiteral("30")), V(QStringLiteral("40")), V(QStringLiteral("80"))}}, 15}),
    [](const auto &info) { return std::string(info.param.what); });

TEST(PreliminaryTotal, NoCycleWeightToShareIsAFailure)
{
    // C++ would divide into inf or NaN and go on; the report must not.
    EXPECT_THROW(preliminaryTotal({{V(30), V(40), V(0.0)}}), std::runtime_error);
    // A null sum fails just as a zero one does.
    EXPECT_THROW(preliminaryTotal({{V(30), V(40), V::null()}}), std::runtime_error);
    // The first row alone would give 12; one bad row fails the whole total instead of leaving that
    // partial sum.
    EXPECT_THROW(preliminaryTotal({{V(30), V(40), V(100)}, {V(10), V(0), V(0)}}), std::runtime_error);
    // Text is accepted only if it reads as a number, as "30" does above.
    EXPECT_THROW(preliminaryTotal({{V(QStringLiteral("Ka[7]")), V(40), V(100)}}), std::runtime_error);
}

struct NumberCase
{
    double value;
    const char *text;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.text; }

class PlainNumberTest : public Regional, public ::testing::WithParamInterface<NumberCase>
{
};

TEST_P(PlainNumberTest, PeriodAndNoExponentWhateverTheSettings)
{
    // A comma-decimal locale, so that a number formatted by the regional settings would show up as
    // 49,5.
    use("es_AR");
    EXPECT_EQ(queries::plainNumber(GetParam().value).toStdString(), GetParam().text);
}

// A third is cut to 15 significant digits. The values 0.0000001 and 1e17 are ones that a general
// format of that precision would write with an exponent.
INSTANTIATE_TEST_SUITE_P(Numbers, PlainNumberTest,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{50, "50"}, NumberCase{49.5, "49.5"},
                                           NumberCase{100.0 / 3, "33.3333333333333"}, NumberCase{-2.25, "-2.25"},
                                           NumberCase{0.0000001, "0.0000001"}, NumberCase{1234567.5, "1234567.5"},
                                           NumberCase{1e17, "100000000000000000"}));

} // namespace
