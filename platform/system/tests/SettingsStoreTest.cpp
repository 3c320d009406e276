// The per-user settings store on a real INI file in a temporary folder:
// values come back as written, sections behave like registry keys, and
// nothing outside the section asked for is touched.
#include "system/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::sys::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The store has to make the missing folders itself on its first write. Each test gets its
        // own temporary folder, so no value passes from one to the next.
        SettingsStore::setFolder(dir.filePath(QStringLiteral("config/quovant"))); // not there yet
    }
    // Without a folder set, the store goes back to the one the environment gives. This runs before
    // `dir` is destroyed, so the store is not left pointing into a deleted folder.
    void TearDown() override { SettingsStore::setFolder({}); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SettingsStoreTest, ValuesComeBackAsWritten)
{
    struct Case
    {
        const char *section;
        const char *key;
        QVariant value;
    };
    // The section names mix backslashes, slashes and a trailing backslash, which must all lead to
    // a usable section. The values hold what an INI file could misread: commas, semicolons, an
    // equals sign, '#', a leading '@', blanks at both ends and a line break.
    const QList<Case> cases{
        {"Software\\Quovant\\Mail", "Server", QStringLiteral("smtp.ejemplo.com.ar")},
        {"Software/Quovant/Mail", "Port", 25},
        {"Software\\Quovant\\Mail\\", "Remitente", QStringLiteral("Auditoría Interna <ai@ejemplo.com>")},
        {"Control Panel\\International", "sDecimal", QStringLiteral(",")},
        {"Control Panel\\International", "sList", QStringLiteral(";")},
        {"Software\\Quovant", "Lista", QStringLiteral("a,b;c=d # no comment")},
        {"Software\\Quovant", "Arroba", QStringLiteral("@Variant(x)")},
        {"Software\\Quovant", "Espacios", QStringLiteral("  con blancos  ")},
        {"Software\\Quovant", "Lineas", QStringLiteral("uno\ndos")},
        {"Software\\Quovant", "Vacio", QStringLiteral("")},
        {"Software\\Quovant", "Clave con blancos", QStringLiteral("x")},
    };
    // Everything is written before anything is read back, so a write that damaged an earlier value
    // would show in the second loop.
    for (const Case &c : cases)
        ASSERT_TRUE(SettingsStore::setValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value))
            << c.key;
    ASSERT_TRUE(QFile::exists(SettingsStore::filePath()));
    for (const Case &c : cases) {
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_TRUE(SettingsStore::contains(section, key)) << c.key;
        // Compared as text, so the port counts as the same whether it comes back as the number 25
        // or as "25".
        EXPECT_EQ(SettingsStore::value(section, key).toString(), c.value.toString()) << c.key;
    }
}

TEST_F(SettingsStoreTest, MissingValuesGiveTheDefault)
{
    EXPECT_FALSE(SettingsStore::contains(QStringLiteral("Software\\Quovant"), QStringLiteral("Nada")));
    EXPECT_EQ(SettingsStore::value(QStringLiteral("Software\\Quovant"), QStringLiteral("Nada"), 7).toInt(), 7);
    // With no default given the answer is an invalid QVariant, which lets a caller tell a missing
    // value from a stored one.
    EXPECT_FALSE(SettingsStore::value(QStringLiteral("Software\\Quovant"), QStringLiteral("Nada")).isValid());
    EXPECT_FALSE(QFile::exists(SettingsStore::filePath())) << "reading must not create the file";
}

TEST_F(SettingsStoreTest, SectionsListAndRemoveLikeRegistryKeys)
{
    // Mail holds two values, Grid one, and Software\Otro stands outside the branch that is
    // changed, to show that the removals stay inside it.
    SettingsStore::setValue(QStringLiteral("Software\\Quovant\\Mail"), QStringLiteral("Server"), QStringLiteral("s"));
    SettingsStore::setValue(QStringLiteral("Software\\Quovant\\Mail"), QStringLiteral("Port"), 25);
    SettingsStore::setValue(QStringLiteral("Software\\Quovant\\Grid"), QStringLiteral("Cols"), 3);
    SettingsStore::setValue(QStringLiteral("Software\\Otro"), QStringLiteral("X"), 1);

    QStringList keys = SettingsStore::keys(QStringLiteral("Software\\Quovant\\Mail"));
    // Sorted first, so the test does not depend on the order in which keys() lists them.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Port", "Server"}));
    // Only the last part of each name is given, not the whole path. No sorting is done here, so
    // the order "Grid", "Mail" is part of what is checked.
    EXPECT_EQ(SettingsStore::sections(QStringLiteral("Software\\Quovant")), (QStringList{"Grid", "Mail"}));
    // Software\Quovant has subsections but no values of its own: its key list is empty, yet the
    // section exists because of what lies below it.
    EXPECT_TRUE(SettingsStore::keys(QStringLiteral("Software\\Quovant")).isEmpty());
    EXPECT_TRUE(SettingsStore::sectionExists(QStringLiteral("Software\\Quovant")));
    EXPECT_FALSE(SettingsStore::sectionExists(QStringLiteral("Software\\Nadie")));

    EXPECT_TRUE(SettingsStore::remove(QStringLiteral("Software\\Quovant\\Mail"), QStringLiteral("Port")));
    // The result says whether there was something to remove, so the same call gives true once and
    // then false. removeSection() below does the same.
    EXPECT_FALSE(SettingsStore::remove(QStringLiteral("Software\\Quovant\\Mail"), QStringLiteral("Port")));
    EXPECT_EQ(SettingsStore::keys(QStringLiteral("Software\\Quovant\\Mail")), QStringList{"Server"});

    EXPECT_TRUE(SettingsStore::removeSection(QStringLiteral("Software\\Quovant\\Mail")));
    EXPECT_FALSE(SettingsStore::removeSection(QStringLiteral("Software\\Quovant\\Mail")));
    // Mail still held "Server" when it was removed; the section goes with its content, and its
    // neighbour Grid stays.
    EXPECT_EQ(SettingsStore::sections(QStringLiteral("Software\\Quovant")), QStringList{"Grid"});
    EXPECT_EQ(SettingsStore::value(QStringLiteral("Software\\Otro"), QStringLiteral("X")).toInt(), 1);
}

TEST_F(SettingsStoreTest, BlankSectionOrKeyNeverWipesTheStore)
{
    SettingsStore::setValue(QStringLiteral("Software\\Quovant"), QStringLiteral("X"), 1);
    // A name made only of separators leaves no section to act on. Taken as the root it would stand
    // for everything in the file, so both removals must refuse it, and the value stored above must
    // still be there afterwards.
    for (const char *section : {"", "\\", "/"}) {
        EXPECT_FALSE(SettingsStore::removeSection(QString::fromLatin1(section))) << '"' << section << '"';
        EXPECT_FALSE(SettingsStore::remove(QString::fromLatin1(section), QString())) << '"' << section << '"';
    }
    // A real section with a blank key must not be taken as a request to remove the whole section.
    EXPECT_FALSE(SettingsStore::remove(QStringLiteral("Software\\Quovant"), QString()));
    EXPECT_EQ(SettingsStore::value(QStringLiteral("Software\\Quovant"), QStringLiteral("X")).toInt(), 1);
    // A value without a name cannot be kept in the file: refused, not lost quietly.
    EXPECT_FALSE(SettingsStore::setValue(QStringLiteral("Software\\Quovant"), QString(), 2));
}

TEST(SettingsStoreFolder, FollowsTheEnvironment)
{
    // A folder set by the program wins over the environment, so it has to be cleared before the
    // variables can show any effect.
    SettingsStore::setFolder({});
    const QByteArray oldConfig = qgetenv("QUOVANT_CONFIG_DIR");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so whether
    // it was set is noted apart.
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");

    // The order of choice is walked from XDG_CONFIG_HOME up to QUOVANT_CONFIG_DIR and then
    // setFolder(), each winning over the one before; at the end all are cleared to reach the
    // default below the home folder.
    qunsetenv("QUOVANT_CONFIG_DIR");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg-conf");
    EXPECT_EQ(SettingsStore::folder(), "/tmp/xdg-conf/quovant");
    EXPECT_EQ(SettingsStore::filePath(), "/tmp/xdg-conf/quovant/settings.ini");
    qputenv("QUOVANT_CONFIG_DIR", "/tmp/qv-conf");
    // QUOVANT_CONFIG_DIR is used as it stands, while XDG_CONFIG_HOME, a folder shared by many
    // programs, gets "/quovant" added.
    EXPECT_EQ(SettingsStore::folder(), "/tmp/qv-conf");
    SettingsStore::setFolder(QStringLiteral("/tmp/forced"));
    EXPECT_EQ(SettingsStore::folder(), "/tmp/forced");
    SettingsStore::setFolder({});
    qunsetenv("QUOVANT_CONFIG_DIR");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(SettingsStore::folder().endsWith("/.config/quovant"));

    if (!oldConfig.isEmpty())
        qputenv("QUOVANT_CONFIG_DIR", oldConfig);
    // The variable was cleared above, so one that was not set before the test needs nothing more.
    if (hadXdg)
        qputenv("XDG_CONFIG_HOME", oldXdg);
}
