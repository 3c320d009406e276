// The registry class over the settings store: reading and writing by value
// type, keys, enumeration, associations and the errors with their numbers.
#include "runtime/CRegistry.h"

#include "automation/AutomationError.h"
#include "system/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

// Each test has a store of its own: the store is pointed at a new temporary folder, so keys
// written by one test are not there for the next. TearDown takes the store off the folder before
// QTemporaryDir removes it, as members are destroyed only after TearDown.
class RegistryTest : public ::testing::Test
{
protected:
    // Sets the root and the section but creates no key; a test that needs the key creates it or
    // writes a value.
    void SetUp() override
    {
        qv::sys::SettingsStore::setFolder(dir.path());
        reg.ClassKey = CRegistry::HKEY_CURRENT_USER;
        reg.SectionKey = QStringLiteral("Software\\Quovant\\Test");
    }
    void TearDown() override { qv::sys::SettingsStore::setFolder(QString()); }
    // Runs `f` and gives the number of the AutomationError it raised, 0 when it raised none.
    // `lastError` changes only on a raise, so after a 0 it still holds the text of an earlier
    // error. Any other exception passes through and fails the test.
    int errorOf(const std::function<void()> &f)
    {
        try {
            f();
        } catch (const qv::AutomationError &e) {
            EXPECT_EQ(e.source(), QStringLiteral("QvInformes.cRegistry"));
            lastError = e.description();
            return e.number();
        }
        return 0;
    }
    QTemporaryDir dir;
    CRegistry reg;
    QString lastError;
};

TEST_F(RegistryTest, MissingValueGivesDefaultAndLeavesTheType)
{
    reg.ValueKey = QStringLiteral("Nada");
    // Set beforehand so that a read which touched the type would show: both reads find nothing and
    // it is still 4. They create no key either.
    reg.ValueType = 4;
    EXPECT_TRUE(reg.Value().isEmpty());
    reg.Default = QStringLiteral("x");
    EXPECT_EQ(reg.Value(), qv::Variant(QStringLiteral("x")));
    EXPECT_EQ(reg.ValueType, 4);
    EXPECT_FALSE(reg.KeyExists());
}

// ValueType, value written -> value read back, type stored (0: nothing written).
TEST_F(RegistryTest, WritesAndReadsEachType)
{
    qputenv("QV_REGISTRY_TEST", "expanded");
    // For texts, the type stored follows from the text and not from the type asked for: a name
    // between two percent signs is stored as 2 and read back with the variable's value in place,
    // while "50%" asked for as 2 and "%%" are stored as 1. Types 4 and 5 both store the number 5
    // as 4.
    const std::tuple<qint64, qv::Variant, qv::Variant, qint64> cases[] = {
        {1, QStringLiteral("Arial"), QStringLiteral("Arial"), 1},
        {1, QStringLiteral("%QV_REGISTRY_TEST%\\x"), QStringLiteral("expanded\\x"), 2},
        {2, QStringLiteral("50%"), QStringLiteral("50%"), 1},
        {1, QStringLiteral("%%"), QStringLiteral("%%"), 1},
        {4, 5, 5, 4},
        {5, 5, 5, 4},
        {3, qv::VariantList{1, 2, 255}, qv::VariantList{1, 2, 255}, 3},
    };
    int n = 0;
    for (const auto &[type, written, read, stored] : cases) {
        // A new name for each case, v1 to v7, so that no read is answered by what an earlier case
        // wrote.
        reg.ValueKey = QStringLiteral("v%1").arg(++n);
        reg.ValueType = type;
        reg.setValue(written);
        // Cleared so that the type checked below can only come from the read, not from the one set
        // for the write.
        reg.ValueType = 0;
        EXPECT_EQ(reg.Value(), read) << n;
        EXPECT_EQ(reg.ValueType, stored) << n;
    }
    // A text with type 4 writes nothing and raises nothing.
    reg.ValueKey = QStringLiteral("text-as-dword");
    reg.ValueType = 4;
    reg.setValue(QStringLiteral("abc"));
    // No Default is set here, so an empty result means that the value is missing.
    EXPECT_TRUE(reg.Value().isEmpty());
    qunsetenv("QV_REGISTRY_TEST");
}

TEST_F(RegistryTest, ErrorsCarryTheirNumbersAndTexts)
{
    reg.ValueKey = QStringLiteral("v");
    // Both lie outside the types 1 to 5 that the test above writes.
    for (qint64 type : {0, 7}) {
        reg.ValueType = type;
        // The literal is too big for an int, so the cast turns it into the negative number that
        // errorOf returns.
        EXPECT_EQ(errorOf([&] { reg.setValue(QStringLiteral("x")); }), int(0x800469A9));
        // The root appears as a signed 32-bit number: HKEY_CURRENT_USER is 0x80000001, which reads
        // as -2147483647.
        EXPECT_TRUE(lastError.startsWith(QStringLiteral("Failed to set registry value Key: '-2147483647',Section: "
                                                        "'Software\\Quovant\\Test',Key: 'v' to value: 'x'")))
            << qPrintable(lastError);
    }
    // Type 3 takes a list of byte values; a text is refused with another number than an unknown
    // type gets.
    reg.ValueType = 3;
    EXPECT_EQ(errorOf([&] { reg.setValue(QStringLiteral("not bytes")); }), 26001);
    // The writes above all failed, so there is neither a key nor a value to delete, and both calls
    // raise instead of returning false.
    EXPECT_EQ(errorOf([&] { reg.DeleteKey(); }), 26001);
    EXPECT_EQ(lastError, QStringLiteral("Failed to delete registry Key: '-2147483647',Section: 'Software\\Quovant\\Test"));
    EXPECT_EQ(errorOf([&] { reg.DeleteValue(); }), 26001);
    EXPECT_TRUE(lastError.endsWith(QStringLiteral("' for delete access")));
    reg.ClassKey = 0;
    EXPECT_EQ(errorOf([&] { reg.CreateKey(); }), 26001);
}

TEST_F(RegistryTest, KeysAndEnumeration)
{
    QStringList names;
    // Starts at -1 so that the 0 expected below must have been set by the call, which succeeds
    // even though the section does not exist yet.
    int count = -1;
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(reg.CreateKey());
    EXPECT_TRUE(reg.KeyExists());
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    reg.ValueType = 1;
    for (const char *v : {"Uno", "Dos"}) {
        reg.ValueKey = QString::fromLatin1(v);
        reg.setValue(QStringLiteral("x"));
    }
    EXPECT_TRUE(reg.EnumerateValues(names, count));
    EXPECT_EQ(count, 2);
    // Checked by membership, so the test does not depend on the order in which values are listed.
    EXPECT_TRUE(names.contains(QStringLiteral("Uno")) && names.contains(QStringLiteral("Dos")));
    reg.ValueKey = QStringLiteral("Uno");
    EXPECT_TRUE(reg.DeleteValue());
    // Deleting the same value twice raises, unlike enumerating a missing section.
    EXPECT_EQ(errorOf([&] { reg.DeleteValue(); }), 26001);
    const QString parent = reg.SectionKey;
    reg.SectionKey = parent + QStringLiteral("\\Hija");
    EXPECT_TRUE(reg.CreateKey());
    // Enumeration lists the children of the current SectionKey, so it must be the parent again.
    reg.SectionKey = parent;
    EXPECT_TRUE(reg.EnumerateSections(names, count));
    // The list held Uno and Dos before; equality shows that each call replaces its contents
    // instead of adding to them.
    EXPECT_EQ(names, QStringList{QStringLiteral("Hija")});
    EXPECT_EQ(errorOf([&] { reg.DeleteKey(); }), 26001); // it still has a subkey
    reg.SectionKey = parent + QStringLiteral("\\Hija");
    EXPECT_TRUE(reg.DeleteKey());
    EXPECT_FALSE(reg.KeyExists());
}

TEST_F(RegistryTest, RegionalSeparatorsAreReadLikeTheSystemsOwn)
{
    // Nothing is written to the new store here, so both separators have to be supplied without a
    // stored value.
    reg.SectionKey = QStringLiteral("Control Panel\\International");
    reg.ValueKey = QStringLiteral("sDecimal");
    EXPECT_EQ(reg.Value(), qv::Variant(QStringLiteral(",")));
    EXPECT_EQ(reg.ValueType, 1);
    reg.ValueKey = QStringLiteral("sList");
    EXPECT_EQ(reg.Value(), qv::Variant(QStringLiteral(";")));
}

TEST_F(RegistryTest, ExeAssociation)
{
    // The path comes with blanks and quotes around it, and the extension without its dot. The
    // checks below expect the path trimmed and quoted exactly once, and the key named ".qvi".
    reg.CreateEXEAssociation(QStringLiteral("  \"/opt/quovant/bin/quovant\" "), QStringLiteral("Quovant.Informe"),
                             QStringLiteral("Informe Quovant"), QStringLiteral("qvi"), {}, true, {}, false, {},
                             false, {}, 0);
    // The call leaves the object on this root, which is why ClassKey is set again before the
    // additional associations.
    EXPECT_EQ(reg.ClassKey, CRegistry::HKEY_LOCAL_MACHINE);
    // The same entries must be readable from both roots; under HKEY_LOCAL_MACHINE they sit below
    // SOFTWARE\Classes, so ".qvi" becomes "SOFTWARE\Classes\.qvi".
    for (qint64 root : {qint64(CRegistry::HKEY_CLASSES_ROOT), qint64(CRegistry::HKEY_LOCAL_MACHINE)}) {
        const QString prefix = root == CRegistry::HKEY_LOCAL_MACHINE ? QStringLiteral("SOFTWARE\\Classes\\") : QString();
        // No ValueKey is set on it, so each read asks for the key's own unnamed value.
        CRegistry r;
        r.ClassKey = root;
        r.SectionKey = prefix + QStringLiteral(".qvi");
        EXPECT_EQ(r.Value(), qv::Variant(QStringLiteral("Quovant.Informe")));
        r.SectionKey = prefix + QStringLiteral("Quovant.Informe\\shell\\open\\command");
        EXPECT_EQ(r.Value(), qv::Variant(QStringLiteral("\"/opt/quovant/bin/quovant\" \"%1\"")));
        r.SectionKey = prefix + QStringLiteral("Quovant.Informe\\shell\\print");
        EXPECT_EQ(r.Value(), qv::Variant(QStringLiteral("&Print")));
        r.SectionKey = prefix + QStringLiteral("Quovant.Informe\\DefaultIcon");
        EXPECT_EQ(r.Value(), qv::Variant(QStringLiteral("\"/opt/quovant/bin/quovant\",0")));
        r.SectionKey = prefix + QStringLiteral("Quovant.Informe\\shell\\new");
        EXPECT_FALSE(r.KeyExists());
    }
    // Five items are no triples: nothing written, nothing raised.
    reg.ClassKey = CRegistry::HKEY_CLASSES_ROOT;
    reg.CreateAdditionalEXEAssociations(QStringLiteral("Quovant.Informe"), qv::VariantList{"a", "b", "c", "d", "e"});
    // One triple is verb, caption and command: "ver" names the key under shell, and the third item
    // ends up in its command subkey.
    reg.CreateAdditionalEXEAssociations(QStringLiteral("Quovant.Informe"),
                                        qv::VariantList{"ver", "&Ver", "quovant --ver \"%1\""});
    CRegistry r;
    r.ClassKey = CRegistry::HKEY_CLASSES_ROOT;
    r.SectionKey = QStringLiteral("Quovant.Informe\\shell\\ver\\command");
    EXPECT_EQ(r.Value(), qv::Variant(QStringLiteral("quovant --ver \"%1\"")));
    // "a", "b", "c" alone would make a full triple, so this shows that a list of the wrong length
    // is dropped whole and not written as far as it goes.
    r.SectionKey = QStringLiteral("Quovant.Informe\\shell\\a");
    EXPECT_FALSE(r.KeyExists());
}

} // namespace
