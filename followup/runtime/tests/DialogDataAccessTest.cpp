// The dialogs' data access handed from one dialog to the next: only while
// it is free, in no transaction and its file is still the one it opened.
#include "RuntimeFixture.h"

#include "data/KDProcedure.h"
#include "runtime/DialogDataAccess.h"

#include <QFile>

using namespace QvSeguimiento;

namespace {

class DialogDataAccessTest : public test::RuntimeFixture
{
protected:
    // A dialog's access after one query on the scratch database.
    std::shared_ptr<qv::data::KDProcedure> used(const QString &query = QStringLiteral("Select * From Entidades"))
    {
        auto access = std::dynamic_pointer_cast<qv::data::KDProcedure>(LeaseDialogDataAccess());
        EXPECT_TRUE(access);
        if (access)
            access->getData(Settings().mApplicationName, query, qv::Variant::null(), 1);
        return access;
    }
};

} // namespace

TEST_F(DialogDataAccessTest, HandedOnOnlyWhenFreeAndOnTheSameFile)
{
    struct Case
    {
        const char *name;
        std::function<void(std::shared_ptr<qv::data::KDProcedure> &, qv::ObjectPtr &held)> between;
        bool handedOn;
    };
    const Case cases[] = {
        {"free", [](auto &, auto &) {}, true},
        {"in a transaction", [](auto &a, auto &) { a->beginTransaction(Settings().mApplicationName); }, false},
        {"still held elsewhere", [](auto &a, auto &held) { held = a; }, false},
        {"its file replaced under the same name",
         [this](auto &, auto &) {
             ASSERT_TRUE(QFile::remove(m_database));
             ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), m_database));
             QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
         },
         false},
        {"its file gone", [this](auto &, auto &) { ASSERT_TRUE(QFile::remove(m_database)); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a new scratch copy each case
        auto first = used();
        ASSERT_TRUE(first);
        // Watched, not held: an access let go may leave its address to the
        // next one made, which is no handing on.
        const std::weak_ptr<qv::data::KDProcedure> was = first;
        qv::ObjectPtr held;
        c.between(first, held);
        ReturnDialogDataAccess(std::move(first));
        const qv::ObjectPtr next = LeaseDialogDataAccess();
        EXPECT_EQ(next == was.lock(), c.handedOn);
        if (auto access = std::dynamic_pointer_cast<qv::data::KDProcedure>(held))
            access->rollbackTransaction();
    }
}

TEST_F(DialogDataAccessTest, TheNextDialogStartsWithoutTheLastFailure)
{
    auto first = used(QStringLiteral("Select * From NoSuchTable"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->lastCallFailed());
    qv::data::KDProcedure *was = first.get();
    ReturnDialogDataAccess(std::move(first));
    const auto next = std::dynamic_pointer_cast<qv::data::KDProcedure>(LeaseDialogDataAccess());
    ASSERT_EQ(next.get(), was);
    EXPECT_FALSE(next->lastCallFailed());
    EXPECT_TRUE(next->errDescription().isEmpty());
    EXPECT_TRUE(next->getData(Settings().mApplicationName, QStringLiteral("Select * From Entidades"),
                              qv::Variant::null(), 1));
}
