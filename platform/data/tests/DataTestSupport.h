// Shared fixture of the data-layer tests: a scratch copy of the demo
// database reached through QUOVANT_DB, and a call of GetData by name.
#pragma once
#include "data/KDProcedure.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qv::data::test {

QString demoDatabase();

// Each test gets its own copy of the demo database, so writes stay local.
class DemoDatabase : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // GetData through the automation interface, as the modules call it.
    RecordsetPtr query(const QString &text);
    // The single value of the first row's first column.
    Variant scalar(const QString &text);

    QTemporaryDir m_dir;
    QString m_path;
    std::shared_ptr<KDProcedure> m_proc;
};

} // namespace qv::data::test
