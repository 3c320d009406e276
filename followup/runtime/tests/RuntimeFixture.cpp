/*
 * Points the whole process at a private database through environment variables and the settings
 * folder, then undoes both after the test, since they would otherwise carry over into the next
 * one.
 */
#include "RuntimeFixture.h"

#include "data/SqliteConnection.h"
#include "system/SettingsStore.h"

#include <QFile>

namespace QvSeguimiento::test {

void RuntimeFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // A new file each time: a case may start over inside one test.
    static int copies = 0;
    // QFile::copy refuses to overwrite, so a second SetUp in the same folder needs another name:
    // seguimiento1.sqlite, then seguimiento2.sqlite.
    m_database = m_dir.filePath(QStringLiteral("seguimiento%1.sqlite").arg(++copies));
    const QString demo = QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite");
    ASSERT_TRUE(QFile::copy(demo, m_database)) << demo.toStdString();
    // The copy takes on the demo file's permissions; a read-only demo would leave it unwritable.
    QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("QUOVANT_DB", QFile::encodeName(m_database));
    qv::sys::SettingsStore::setFolder(m_dir.path());
    setUser(QStringLiteral("mfernandez"));
    ResetSettings();
}

void RuntimeFixture::TearDown()
{
    qunsetenv("QUOVANT_DB");
    qunsetenv("QUOVANT_USER");
    qv::sys::SettingsStore::setFolder(QString());
    ResetSettings();
}

void RuntimeFixture::exec(const QString &sql)
{
    // Through the data layer's connection, which knows the collation QV.
    qv::data::SqliteConnection db;
    // A failed ASSERT returns from exec only; the calling test runs on unless it checks for fatal
    // failures.
    ASSERT_TRUE(db.open(m_database)) << db.lastError().toStdString();
    ASSERT_TRUE(db.exec(sql)) << db.lastError().toStdString() << "\n" << sql.toStdString();
}

void RuntimeFixture::setUser(const QString &name) { qputenv("QUOVANT_USER", name.toUtf8()); }

} // namespace QvSeguimiento::test
