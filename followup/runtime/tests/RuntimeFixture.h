// A scratch copy of the demo database for each test, reached through
// QUOVANT_DB, with the logon user and the settings folder set per test.
#pragma once
#include "runtime/ModuleSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace QvSeguimiento::test {

class RuntimeFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQLite statements on the copy; fails the test on an error.
    void exec(const QString &sql);
    void setUser(const QString &name);

    QTemporaryDir m_dir;
    QString m_database;
};

} // namespace QvSeguimiento::test
