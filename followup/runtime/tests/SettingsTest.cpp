// The module-wide settings and the current user, loaded from copies of the
// demo database changed per case.
#include "RuntimeFixture.h"

#include "runtime/ModuleSettings.h"

#include <functional>

using namespace QvSeguimiento;
using QvSeguimiento::test::RuntimeFixture;

namespace {

// Settings() is one object for the whole module, so a second load in the same test starts from
// what the first one left there. Several cases below rely on that.
class SettingsTest : public RuntimeFixture
{
protected:
    bool load()
    {
        Settings().mApplicationName = QStringLiteral("QvSeguimiento");
        return LoadApplicationParameters();
    }
};

TEST_F(SettingsTest, DemoParametersAreLoaded)
{
    ASSERT_TRUE(load());
    const ModuleSettings &s = Settings();
    // The two groups differ by one letter: mEstadoNivel lists the states a level sees,
    // mEstadosNivel the states it may set.
    EXPECT_EQ(s.mEstadoNivelGer, "1|2|3|4|5|6|7|8");
    EXPECT_EQ(s.mEstadoNivelSup, "1|2|3|4|5|6");
    EXPECT_EQ(s.mEstadoNivelAud, "1|2|3|4");
    EXPECT_EQ(s.mEstadosNivelGer, "1|2|3|4|5|6|7|8");
    EXPECT_EQ(s.mEstadosNivelSup, "2|3|4|5|6");
    EXPECT_EQ(s.mEstadosNivelAud, "2|3|4");
    EXPECT_TRUE(s.mTexto01.startsWith("Solicitamos informar"));
    EXPECT_EQ(s.mMailServer, "localhost");
    EXPECT_EQ(s.mDiasImportacion, 90);
    // The bars or commas of a list are not kept as stored: brackets and blanks are set so that the
    // text fits into a query.
    EXPECT_EQ(s.mRiesgoIncorporacion, " ( 1 , 2 , 3 ) ");
    EXPECT_EQ(s.mProrrogaMax, 180);
    EXPECT_EQ(s.mInformeAdjunto, "C06R01");
    EXPECT_EQ(s.mInformeAdjuntoFormato, "PDF");
}

TEST_F(SettingsTest, ParameterTableCases)
{
    struct Case
    {
        const char *name;
        // Being applied between two loads, it shows which values are replaced, reset or kept by
        // the second one.
        QString change; // SQL run on the demo copy after a first load
        bool loads;
        std::function<void(const ModuleSettings &)> check;
    };
    const QString del = QStringLiteral("Delete From AplicationParameters Where ParameterId = '%1';");
    // The value brings its own SQL quotes, so that a case can also pass Null.
    const QString set = QStringLiteral("Update AplicationParameters Set ParameterValue = %2 Where ParameterId = '%1';");
    const Case cases[] = {
        {"missing numbers take their start values, not the last ones",
         del.arg("HKEY_SEGUIMIENTO_PRORROGA_MAX") + del.arg("HKEY_SEGUIMIENTO_DIAS_IMPORTACION"), true,
         [](const ModuleSettings &s) {
             // The first load had set 180 and 90. The second puts numbers back to their start
             // values before it reads rows, unlike texts, which keep the last value when their row
             // is missing.
             EXPECT_EQ(s.mProrrogaMax, 365);
             EXPECT_EQ(s.mDiasImportacion, 0);
         }},
        {"an empty list of states to set takes the list of states to see",
         set.arg("HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_SUP", "''") + set.arg("HKEY_ESTADO_SEGUIMIENTO_NIVEL_SUP", "'3|5'"),
         true, [](const ModuleSettings &s) { EXPECT_EQ(s.mEstadosNivelSup, "3|5"); }},
        {"a missing text keeps the last value",
         del.arg("HKEY_SEGUIMIENTO_TEXTO_01") + del.arg("MAIL_SERVER"), true,
         [](const ModuleSettings &s) {
             EXPECT_TRUE(s.mTexto01.startsWith("Solicitamos"));
             EXPECT_EQ(s.mMailServer, "localhost");
         }},
        {"keys are compared with their letter case",
         del.arg("HKEY_SEGUIMIENTO_TEXTO_01") +
             "Insert Into AplicationParameters (ParameterId, ParameterValue) Values ('hkey_seguimiento_texto_01', 'otro');",
         true, [](const ModuleSettings &s) { EXPECT_TRUE(s.mTexto01.startsWith("Solicitamos")); }},
        {"the risk list is spaced for a query", set.arg("HKEY_SEGUIMIENTO_RIESGO_INCORPORACION", "'4'"), true,
         [](const ModuleSettings &s) { EXPECT_EQ(s.mRiesgoIncorporacion, " ( 4 ) "); }},
        {"a number that is no number fails the load", set.arg("HKEY_SEGUIMIENTO_DIAS_IMPORTACION", "'x'"), false, nullptr},
        {"a null text reads as empty", set.arg("HKEY_SEGUIMIENTO_TEXTO_01", "Null"), true,
         [](const ModuleSettings &s) { EXPECT_EQ(s.mTexto01, ""); }},
        {"a number beyond 32 bits fails the load", set.arg("HKEY_SEGUIMIENTO_DIAS_IMPORTACION", "'3000000000'"), false,
         nullptr},
        {"an empty table fails the load and changes nothing", "Delete From AplicationParameters;", false,
         [](const ModuleSettings &s) {
             // Still 180 and not the start value 365: an empty table is noticed before the numbers
             // are reset.
             EXPECT_EQ(s.mProrrogaMax, 180);
             EXPECT_EQ(s.mDiasImportacion, 90);
         }},
        {"a missing table fails the load", "Drop Table AplicationParameters;", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ending and starting the fixture by hand gives each case a fresh copy of the database.
        // The framework's own SetUp and TearDown around the test still pair up with these calls.
        TearDown();
        SetUp();
        ASSERT_TRUE(load());
        exec(c.change);
        EXPECT_EQ(load(), c.loads);
        // Cases that only look at the return value have no check, and calling an empty
        // std::function throws.
        if (c.check)
            c.check(Settings());
    }
}

TEST_F(SettingsTest, AFailedLoadKeepsWhatItReadBeforeTheFailure)
{
    // Rows come in the order they were written: MAIL_SERVER and the days of
    // import before the extension maximum that fails.
    exec(QStringLiteral("Update AplicationParameters Set ParameterValue = 'smtp.banco' Where ParameterId = 'MAIL_SERVER';"
                        "Update AplicationParameters Set ParameterValue = '' Where ParameterId = 'HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_AUD';"
                        "Update AplicationParameters Set ParameterValue = 'mucho' Where ParameterId = 'HKEY_SEGUIMIENTO_PRORROGA_MAX';"));
    EXPECT_FALSE(load());
    EXPECT_EQ(Settings().mMailServer, "smtp.banco");
    EXPECT_EQ(Settings().mDiasImportacion, 90);
    // The start value set before the rows are read, not the 180 of the demo data, since the text
    // "mucho" gave no number.
    EXPECT_EQ(Settings().mProrrogaMax, 365);
    EXPECT_EQ(Settings().mEstadosNivelAud, ""); // the fallbacks come after the last row only
}

TEST_F(SettingsTest, ListSeparatorComesFromTheRegionalSettings)
{
    EXPECT_TRUE(LoadRegionalSettings());
    EXPECT_EQ(Settings().mListSeparator.toText().size(), 1);
}

// The number is looked for as text inside the list, so "12" grants 1, 2 and 12, while an empty
// list grants nothing.
TEST(StateLists, AStateIsGrantedWhereverItsNumberOccurs)
{
    const std::tuple<const char *, int, bool> cases[] = {
        {"12", 1, true}, {"12", 2, true}, {"12", 12, true}, {"12", 3, false},
        {"2|3|4", 4, true}, {"2|3|4", 1, false}, {"", 1, false},
    };
    for (const auto &[list, state, granted] : cases)
        EXPECT_EQ(StateGranted(QString::fromLatin1(list), state), granted) << list << " " << state;
}

class CurrentUserTest : public RuntimeFixture
{
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        Settings().mApplicationName = QStringLiteral("QvSeguimiento");
        // Quotes are doubled for SQL, so the stored name is o'brien. The Null mail address is
        // there to show that it reads as empty text.
        exec(QStringLiteral("Insert Into Users (UserName, UserLevel) Values ('o''brien', 2);"
                            "Insert Into Empleados (EmpleadoId, Empleado, EMail, UserName) Values ('B001', 'Ana O''Brien', Null, 'o''brien');"));
    }
};

TEST_F(CurrentUserTest, UsersAndTheirEmployeeRecords)
{
    struct Case
    {
        const char *user;
        bool loads;
        int level;
        bool administrator;
        const char *email;
        const char *employee;
    };
    // Level 0 alone does not make an administrator: the last user also ends with level 0, but as
    // the value left by the reset after a failed load.
    const Case cases[] = {
        {"admin", true, 0, true, "", ""}, // no employee record
        {"mfernandez", true, 1, false, "mfernandez@bancoregional.com.ar", "María Inés Fernández"},
        {"RNUNEZ", true, 2, false, "rnunez@bancoregional.com.ar", "Ricardo Núñez"},
        {"tibanez", true, 3, false, "tibanez@bancoregional.com.ar", "Tomás Ibáñez"},
        // A quote in the logon name is part of the name, not of the query.
        {"o'brien", true, 2, false, "", "Ana O'Brien"},
        {"nadie' Or '1'='1", false, 0, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user);
        // A failed load keeps the old values, so without the reset the last case would still show
        // level 2 from o'brien. The reset also means that the application name has to be set
        // again.
        ResetSettings();
        Settings().mApplicationName = QStringLiteral("QvSeguimiento");
        setUser(QString::fromUtf8(c.user));
        ASSERT_EQ(LoadCurrentUser(), c.loads);
        const ModuleSettings &s = Settings();
        EXPECT_EQ(s.mUserLevel, c.level);
        EXPECT_EQ(s.mIsAdministrator, c.administrator);
        EXPECT_EQ(s.mEMail, QString::fromUtf8(c.email));
        EXPECT_EQ(s.mEmpleado, QString::fromUtf8(c.employee));
    }
}

TEST_F(CurrentUserTest, AUserWhoseRowWasDeletedKeepsTheValuesOfTheLastLoad)
{
    setUser(QStringLiteral("admin"));
    ASSERT_TRUE(LoadCurrentUser());
    exec(QStringLiteral("Delete From Users Where UserName = 'admin';"));
    EXPECT_FALSE(LoadCurrentUser());
    // This is the telling check, as level 0 is also what a reset leaves, while the administrator
    // mark can only come from the first load.
    EXPECT_TRUE(Settings().mIsAdministrator);
    EXPECT_EQ(Settings().mUserLevel, 0);
}

} // namespace
