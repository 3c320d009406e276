// Loading of the module-wide report settings from the parameter table.
#include "FakeData.h"

#include "runtime/ReportSettings.h"

#include <gtest/gtest.h>

using namespace QvInformes;
using fake::parameter;

namespace {

// The settings and the fake database are shared by the whole process, so both are reset before
// each test; otherwise values loaded by one test would be seen by the next.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        fake::Database::instance().reset();
        ResetSettings();
    }
    // Makes `rows` the answer to the parameter query and runs the real load. It does not reset the
    // settings, so a test can preset a field or load twice to see what a load overwrites and what
    // it keeps.
    bool load(const QList<fake::Row> &rows)
    {
        fake::Database::instance().answers[fake::kParameterQuery] = rows;
        return LoadApplicationParameters();
    }
};

// Value of ParameterValue -> flag / risk list.
TEST_F(SettingsTest, FlagsAreTrueOnlyForExactlySI)
{
    const std::pair<qv::Variant, bool> cases[] = {
        {QStringLiteral("SI"), true},   {QStringLiteral("si"), false}, {QStringLiteral("Si"), false},
        {QStringLiteral(" SI"), false}, {QStringLiteral("SI "), false}, {QStringLiteral("NO"), false},
        {qv::Variant::null(), false},   {qv::Variant(), false},        {qv::Variant(1), false},
    };
    // The settings are not reset between cases. The first leaves all four flags true, so "si"
    // right after it must turn them off: a row with any other value clears its flag and does not
    // merely fail to set it.
    for (const auto &[value, expected] : cases) {
        // The type is in the trace as well, since a null and an unset value are hard to tell apart
        // by their text.
        SCOPED_TRACE(qPrintable(value.typeName() + QLatin1Char(' ') + value.toText()));
        // The load must succeed for every value, even a null or a number: an unexpected one gives
        // false and does not end the load.
        ASSERT_TRUE(load({parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_PAGINA"), value),
                          parameter(QStringLiteral("HKEY_REPORTES_CABECERA_IMPRIME_ENTIDAD"), value),
                          parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_NOMBRE"), value),
                          parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_USUARIO"), value)}));
        EXPECT_EQ(Settings().mPieImprimePagina, expected);
        EXPECT_EQ(Settings().mCabeceraImprimeEntidad, expected);
        EXPECT_EQ(Settings().mPieImprimeNombre, expected);
        EXPECT_EQ(Settings().mPieImprimeUsuario, expected);
    }
}

TEST_F(SettingsTest, RiskListsTakeOnlyWholeNumbersSeparatedByBars)
{
    // The value is split at the bars, each piece is trimmed and must be digits only, and the
    // pieces are joined with commas in parentheses: " 1 | 2 " gives "(1,2)". One bad piece rejects
    // the whole list, so "1|", with an empty second piece, gives "(Null)" and not "(1)". The sign
    // in "-1" is refused too.
    const std::pair<qv::Variant, const char *> cases[] = {
        {QStringLiteral("1|2|3"), "(1,2,3)"},
        {QStringLiteral("1|2"), "(1,2)"},
        {QStringLiteral("3"), "(3)"},
        {QStringLiteral(" 1 | 2 "), "(1,2)"},
        {QStringLiteral(""), "(Null)"},
        {qv::Variant::null(), "(Null)"},
        {QStringLiteral("1|"), "(Null)"},
        {QStringLiteral("|"), "(Null)"},
        {QStringLiteral("1,2"), "(Null)"},
        {QStringLiteral("1) Or (1=1"), "(Null)"},
        {QStringLiteral("A|B"), "(Null)"},
        {QStringLiteral("-1"), "(Null)"},
    };
    // As no reset comes between the cases, the empty text after "3" must replace "(3)" with
    // "(Null)".
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(qPrintable(value.toText()));
        ASSERT_TRUE(load({parameter(QStringLiteral("HKEY_REPORTES_RIESGO_ANALITICO"), value),
                          parameter(QStringLiteral("HKEY_REPORTES_RIESGO_MEMO"), value),
                          parameter(QStringLiteral("HKEY_REPORTES_RIESGO_SINTETICO"), value)}));
        EXPECT_EQ(Settings().mRiesgoAnalitico, QString::fromLatin1(expected));
        EXPECT_EQ(Settings().mRiesgoMemo, QString::fromLatin1(expected));
        EXPECT_EQ(Settings().mRiesgoSintetico, QString::fromLatin1(expected));
    }
}

TEST_F(SettingsTest, TextValuesAndTheQueryAsked)
{
    // Set before the load, as the load passes it as the first argument of its query.
    Settings().mApplicationName = QStringLiteral("QVA");
    ASSERT_TRUE(load({parameter(QStringLiteral("HKEY_REPORTES_LOGO_ALINEACION"), QStringLiteral("l")),
                      parameter(QStringLiteral("HKEY_REPORTES_TEXTO_ANALITICO_VACIO"), QStringLiteral("Sin obs.")),
                      parameter(QStringLiteral("HKEY_ENTIDAD_LOCATION"), QStringLiteral("Córdoba"))}));
    // The value is stored as it came, without a change to upper case.
    EXPECT_EQ(Settings().mLogoAlineacion, QStringLiteral("l")); // the reports ignore it
    EXPECT_EQ(Settings().mTextoAnaliticoVacio, QStringLiteral("Sin obs."));
    EXPECT_EQ(Settings().mEntidadLocation, QStringLiteral("Córdoba"));
    // The whole argument list is compared, in order, so an argument added, dropped or changed in
    // the load's call fails here.
    const qv::VariantList expected{QStringLiteral("QVA"), fake::kParameterQuery, qv::Variant::null(), true, 0, 1, 0};
    // One load asks the database once. This is an ASSERT because calls[0] is read next.
    ASSERT_EQ(fake::Database::instance().calls.size(), 1);
    EXPECT_EQ(fake::Database::instance().calls[0], expected);
}

TEST_F(SettingsTest, LastRowOfAKeyWinsAndUnknownOrBlankPaddedKeysAreIgnored)
{
    // Rows are applied in their order, so "R" replaces "L". Keys match only exactly: the one with
    // a trailing blank and the one in lower case leave the location empty, and unknown keys do not
    // make the load fail.
    ASSERT_TRUE(load({parameter(QStringLiteral("HKEY_REPORTES_LOGO_ALINEACION"), QStringLiteral("L")),
                      parameter(QStringLiteral("HKEY_REPORTES_LOGO_ALINEACION"), QStringLiteral("R")),
                      parameter(QStringLiteral("HKEY_ENTIDAD_LOCATION "), QStringLiteral("ignored")),
                      parameter(QStringLiteral("hkey_entidad_location"), QStringLiteral("ignored")),
                      parameter(QStringLiteral("MAIL_SERVER"), QStringLiteral("smtp"))}));
    EXPECT_EQ(Settings().mLogoAlineacion, QStringLiteral("R"));
    EXPECT_EQ(Settings().mEntidadLocation, QString());
}

// Regression: a Null text value used to end the load, so every Build failed.
TEST_F(SettingsTest, NullTextValueReadsAsEmpty)
{
    // Preset so that the empty text below must have been written by the Null row and is not just
    // the initial value.
    Settings().mLogoAlineacion = QStringLiteral("C");
    EXPECT_TRUE(load({parameter(QStringLiteral("HKEY_REPORTES_LOGO_ALINEACION"), qv::Variant::null()),
                      parameter(QStringLiteral("HKEY_ENTIDAD_LOCATION"), QStringLiteral("Salta"))}));
    EXPECT_EQ(Settings().mLogoAlineacion, QString());
    // This row comes after the Null one, so its value shows that the load went on.
    EXPECT_EQ(Settings().mEntidadLocation, QStringLiteral("Salta"));
}

TEST_F(SettingsTest, MissingKeysBetweenLoads)
{
    ASSERT_TRUE(load({parameter(QStringLiteral("HKEY_REPORTES_TEXTO_ANALITICO_VACIO"), QStringLiteral("Vacío")),
                      parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_NOMBRE"), QStringLiteral("SI")),
                      parameter(QStringLiteral("HKEY_REPORTES_RIESGO_ANALITICO"), QStringLiteral("1|2"))}));
    // This load has a row and succeeds, but brings none of the three keys. Each kind of setting
    // then behaves differently: the text returns to its default, the flag stays and the list
    // becomes "(Null)".
    ASSERT_TRUE(load({parameter(QStringLiteral("MAIL_SERVER"), QStringLiteral("smtp"))}));
    EXPECT_EQ(Settings().mTextoAnaliticoVacio, QStringLiteral("No Existen Observaciones Para Este Informe"));
    EXPECT_TRUE(Settings().mPieImprimeNombre); // kept from the earlier load
    EXPECT_EQ(Settings().mRiesgoAnalitico, QStringLiteral("(Null)")); // a missing list selects no risk
}

TEST_F(SettingsTest, LoadFailsWithoutRowsWithoutTableOrWithoutComponent)
{
    // The query is answered, but with no rows, which counts as a failed load.
    EXPECT_FALSE(load({}));
    // Now the query has no answer at all, unlike the empty answer above.
    fake::Database::instance().answers.clear();
    EXPECT_FALSE(LoadApplicationParameters());
    // The rows given next are good, so only the component that cannot be created makes this load
    // fail; the flag still being false shows that they were not applied.
    fake::Database::instance().creatable = false;
    EXPECT_FALSE(load({parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_PAGINA"), QStringLiteral("SI"))}));
    EXPECT_FALSE(Settings().mPieImprimePagina);
    // The default text is back even when the load fails.
    EXPECT_EQ(Settings().mTextoAnaliticoVacio, QStringLiteral("No Existen Observaciones Para Este Informe"));
}

TEST_F(SettingsTest, RowWithoutParameterValueColumnEndsTheLoadKeepingEarlierRows)
{
    // The row has its key but no ParameterValue column, which differs from a Null value: Null
    // reads as empty, a missing column ends the load.
    const fake::Row broken{{QStringLiteral("ParameterId"), QStringLiteral("HKEY_ENTIDAD_LOCATION")}};
    fake::Database::instance().answers[fake::kParameterQuery] = {
        parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_PAGINA"), QStringLiteral("SI")), broken};
    EXPECT_FALSE(LoadApplicationParameters());
    // Nothing is rolled back: the good row before the broken one keeps its effect, so after a
    // false return the settings may be partly loaded.
    EXPECT_TRUE(Settings().mPieImprimePagina);
}

} // namespace
