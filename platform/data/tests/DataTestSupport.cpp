// Fixture of the data-layer tests.
#include "DataTestSupport.h"

#include <QFile>

namespace qv::data::test {

// Gives each test a private, writable copy of the built demo database and points QUOVANT_DB at it
// before creating the component that query and scalar share; TearDown drops that component before
// unsetting the variable.
QString demoDatabase()
{
    return QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite");
}

void DemoDatabase::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(QFile::copy(demoDatabase(), m_path)) << demoDatabase().toStdString();
    QFile(m_path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("QUOVANT_DB", m_path.toUtf8());
    m_proc = std::make_shared<KDProcedure>();
}

void DemoDatabase::TearDown()
{
    m_proc.reset();
    qunsetenv("QUOVANT_DB");
}

RecordsetPtr DemoDatabase::query(const QString &text)
{
    const Variant rs = m_proc->call(QStringLiteral("GetData"),
                                    {QStringLiteral("Quovant"), text, Variant::null(), true, 0, 1, 0});
    if (rs.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<Recordset>(rs.toObject());
}

Variant DemoDatabase::scalar(const QString &text)
{
    RecordsetPtr rs = query(text);
    if (!rs) {
        // Records the failure without ending the test: the caller goes on with an empty Variant,
        // and the message carries the query and the component's own error.
        ADD_FAILURE() << "no rows for: " << text.toStdString() << " / " << m_proc->errDescription().toStdString();
        return Variant();
    }
    return rs->value(0);
}

} // namespace qv::data::test
