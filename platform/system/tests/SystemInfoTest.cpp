// Session facts: the temporary folder from TEMP, paths written with '\',
// the logon name, and the folder a module's library was loaded from.
#include "system/SettingsStore.h"
#include "system/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::sys;

namespace {

// Sets or clears an environment variable for one scope.
class EnvScope
{
public:
    // A null `value` clears the variable. Only the pointer to the name is kept, so the name must
    // outlive the object, as the string literals used here do.
    EnvScope(const char *name, const QByteArray *value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        // The old value is read before the change below; read later, it would be the new one and
        // the destructor would restore nothing.
        m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvScope()
    {
        // A variable that was set but empty is put back as empty, and one that was not set is
        // removed again; m_old alone could not tell the two apart.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(SystemInfo, TempFolderComesFromTemp)
{
    QTemporaryDir dir;
    const QByteArray path = dir.path().toLocal8Bit();
    const QByteArray withSlash = path + "/";
    const QByteArray missing = path + "/no-such-folder";
    struct Case
    {
        const char *name;
        const QByteArray *temp; // nullptr: TEMP unset
        QString expected;
    };
    // The rows point at the byte arrays above, which must live as long as the list. A TEMP that is
    // unset or names no existing folder falls back to Qt's temporary folder, which on Unix comes
    // from TMPDIR and not from TEMP, so these expected values do not depend on the variable being
    // tested.
    const QList<Case> cases{
        {"TEMP set", &path, dir.path()},
        {"TEMP with trailing slash", &withSlash, dir.path()},
        {"TEMP names no folder", &missing, QDir::cleanPath(QDir::tempPath())},
        {"TEMP unset", nullptr, QDir::cleanPath(QDir::tempPath())},
    };
    for (const Case &c : cases) {
        // Made anew in each round, so TEMP is back to its former value before the next case sets
        // it.
        EnvScope temp("TEMP", c.temp);
        EXPECT_EQ(tempFolder(), c.expected) << c.name;
    }
}

TEST(SystemInfo, NativePathTurnsBackslashes)
{
    // Only the separators change: a leading or trailing one stays, and a path already written with
    // '/' comes back as it was.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("\\RC04R11.pdf"), QStringLiteral("/RC04R11.pdf")},
        {QStringLiteral("/tmp/out\\RC04R11.pdf"), QStringLiteral("/tmp/out/RC04R11.pdf")},
        {QStringLiteral("Informes\\2024\\Marzo\\"), QStringLiteral("Informes/2024/Marzo/")},
        {QStringLiteral("/tmp/ya/bien.rtf"), QStringLiteral("/tmp/ya/bien.rtf")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(nativePath(in), out) << in.toStdString();
}

TEST(SystemInfo, RelativeFilesReadAgainstTheModuleFolder)
{
    // Blanks around the name are dropped and backslashes turned before a relative name is put
    // below the given folder; an absolute path is left where it points.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("Logo.jpg"), QStringLiteral("/opt/quovant/Logo.jpg")},
        {QStringLiteral("img\\Logo.jpg"), QStringLiteral("/opt/quovant/img/Logo.jpg")},
        {QStringLiteral("/srv/logos/banco.jpg"), QStringLiteral("/srv/logos/banco.jpg")},
        {QStringLiteral(" Logo.jpg "), QStringLiteral("/opt/quovant/Logo.jpg")},
        {QStringLiteral(""), QStringLiteral("")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(resolvedPath(in, QStringLiteral("/opt/quovant")), out) << in.toStdString();
}

TEST(SystemInfo, UserNameIsTheLogonNameWithoutLengthLimit)
{
    {
        // With the variable cleared, the name has to come from the system. The block ends this
        // scope before the next one sets the same variable.
        EnvScope user("QUOVANT_USER", nullptr);
        EXPECT_FALSE(userName().isEmpty());
    }
    // 300 letters and ".auditor" make 308 bytes, more than a fixed buffer of 256 would hold, so a
    // shortened name would fail the comparison.
    const QByteArray longName = QByteArray(300, 'a') + ".auditor";
    EnvScope user("QUOVANT_USER", &longName);
    EXPECT_EQ(userName(), QString::fromLatin1(longName));
}

TEST(SystemInfo, ModuleFolderIsWhereTheLibraryLives)
{
    // An address inside libqv_system: the library sits beside the programs.
    const QString folder = moduleFolder(reinterpret_cast<const void *>(&tempFolder));
    // Both sides are made canonical, so a build folder reached through a symbolic link still
    // compares equal.
    EXPECT_EQ(QDir(folder).canonicalPath(), QDir(QStringLiteral(QUOVANT_BINARY_DIR "/bin")).canonicalPath());
    // A null address belongs to no library; the current folder is the answer then.
    EXPECT_EQ(moduleFolder(nullptr), QDir::currentPath());
}
