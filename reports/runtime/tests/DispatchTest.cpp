// The entry object: dispatch of report codes, forwarding of the request,
// holding and releasing of the report object, and the errors Build raises.
#include "FakeData.h"

#include "runtime/CObject.h"
#include "runtime/CReportCategory.h"
#include "runtime/DispatchTable.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"
#include "ui/BusyPointer.h"
#include "ui/UnattendedUi.h"

#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

// What the stand-in report members saw.
struct Run
{
    QString member;
    QString className;
    // Weak, so that the record does not keep the report alive; the release tests rely on seeing it
    // expire.
    std::weak_ptr<qv::Object> self;
    qint64 exportFormat = -1, paperSize = -1, paperOrientation = -1;
    QString fileSource, filter;
    bool preview = false;
    qv::Variant picture;
};
// Shared by all the tests here and filled in the order the members start. SetUp empties it, and
// tests that build more than once clear it again where they count runs.
QList<Run> g_runs;
// Lets a test act while a report is still running, for instance to look at object lifetimes or to
// call Build again.
std::function<void(CReportCategory &)> g_during; // runs inside a member

bool recordRun(const char *member, CReportCategory &r)
{
    // Filled by position, so this list must follow the order of the fields in Run. It is taken
    // before anything below changes the report.
    Run run{QString::fromLatin1(member), r.className(), r.weak_from_this(), r.ExportFormat,
            r.PaperSize, r.PaperOrientation, r.FileSource, r.ReportFilter, r.Preview, r.PictureReport};
    g_runs << run;
    // Changes the report's own FileSource after the record was taken, so that a test can tell
    // whether the value leaks back into the host object.
    r.FileSource = QStringLiteral("/tmp/written-by-the-report.pdf");
    // Runs last, so a nested Build adds its record after that of the report it interrupts.
    if (g_during)
        g_during(r);
    return true;
}

// These take the place of real report members in the member registry. The C04R39 one also serves
// code C04R40, which the dispatch table sends to the same member.
bool fakeC04R11(CReportCategory &r) { return recordRun("PrintReport_C04R11", r); }
bool fakeC04R39(CReportCategory &r) { return recordRun("PrintReport_C04R39", r); }
bool fakeC09R01(CReportCategory &r) { return recordRun("PrintReport_C09R01", r); }

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        fake::Database::instance().reset();
        // Build loads the settings from this parameter query. Without a row to answer it the load
        // fails with error 5 and no report is reached.
        fake::Database::instance().answers[fake::kParameterQuery] = {
            fake::parameter(QStringLiteral("HKEY_REPORTES_PIE_IMPRIME_PAGINA"), QStringLiteral("SI"))};
        RegisterReportMember(QStringLiteral("PrintReport_C04R11"), fakeC04R11);
        RegisterReportMember(QStringLiteral("PrintReport_C04R39"), fakeC04R39);
        RegisterReportMember(QStringLiteral("PrintReport_C09R01"), fakeC09R01);
        g_runs.clear();
        g_during = nullptr;
        // The settings are shared by the whole process, so an application name left by an earlier
        // test would otherwise still be there.
        ResetSettings();
        qv::ui::UnattendedUi::install();
        // A new entry object for each test, so none begins with a report object already held.
        host = std::make_shared<CObject>();
    }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }

    // Builds and returns the error raised, or nothing.
    std::optional<qv::AutomationError> build(const QString &code)
    {
        // The code has to be set first, as Build takes the report to run from ObjectName.
        host->set(QStringLiteral("ObjectName"), code);
        try {
            // Build answers false even when the report ran, so the return value cannot tell
            // success from failure. Only a raised error does, and that is what this helper hands
            // back.
            EXPECT_EQ(host->call(QStringLiteral("Build")), qv::Variant(false));
        } catch (const qv::AutomationError &e) {
            return e;
        }
        return std::nullopt;
    }

    std::shared_ptr<CObject> host;
};

TEST(DispatchTableTest, KnowsEveryCodeOnceWithItsClassAndMember)
{
    const auto &table = DispatchTable();
    EXPECT_EQ(table.size(), 57);
    QSet<QString> codes;
    for (const DispatchRow &row : table) {
        EXPECT_FALSE(codes.contains(row.code)) << qPrintable(row.code);
        codes << row.code;
        // The first three characters of a code name its class: "C04R40" belongs to
        // "QvInformes.CReportC04".
        EXPECT_EQ(row.className, QStringLiteral("QvInformes.CReport") + row.code.left(3));
    }
    // Two codes can share a member: C04R40 runs the member of C04R39, so the member cannot be
    // worked out from the code.
    EXPECT_EQ(FindReportCode(QStringLiteral("C04R40"))->member, QStringLiteral("PrintReport_C04R39"));
    EXPECT_EQ(FindReportCode(QStringLiteral("C06R02"))->member, QStringLiteral("PrintReport_C06R02"));
    EXPECT_EQ(FindReportCode(QStringLiteral("C07R51"))->className, QStringLiteral("QvInformes.CReportC07"));
    EXPECT_FALSE(FindReportCode(QStringLiteral("C04R25")));
    // Absent from the table although the C00 category does have a PrintReport_C00R01 member;
    // having a member does not make a code reachable through Build.
    EXPECT_FALSE(FindReportCode(QStringLiteral("C00R01")));
    EXPECT_FALSE(FindReportCode(QStringLiteral("C02R01")));
}

// ObjectName as the host writes it -> member run (empty: none) and error raised.
struct DispatchCase
{
    const char *objectName;
    // An empty member means that no report may run, and error 0 that none may be raised. The two
    // are separate: an unknown code has neither a run nor an error.
    const char *member;
    const char *className;
    int error;
};

TEST_F(DispatchTest, CodesReachTheirMemberOrNothing)
{
    // Case is ignored but blanks are not trimmed, so "c04r11" runs and "C04R11 " is an unknown
    // code. An unknown code passes silently, while a known code whose member is not registered
    // raises 438.
    const DispatchCase cases[] = {
        {"C04R11", "PrintReport_C04R11", "QvInformes.CReportC04", 0},
        {"c04r11", "PrintReport_C04R11", "QvInformes.CReportC04", 0},
        {"C04R40", "PrintReport_C04R39", "QvInformes.CReportC04", 0},
        {"C09R01", "PrintReport_C09R01", "QvInformes.CReportC09", 0},
        {" C04R11", "", "", 0},
        {"C04R11 ", "", "", 0},
        {"XYZ", "", "", 0},
        {"", "", "", 0},
        {"C06R02", "", "", 438},
        {"C07R51", "", "", 438},
    };
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(c.objectName);
        // The same host serves all the rows, so earlier runs must go for the count of one below to
        // belong to this row.
        g_runs.clear();
        const auto error = build(QString::fromLatin1(c.objectName));
        if (c.error) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->number(), c.error);
            EXPECT_EQ(error->source(), QStringLiteral("[QvInformes.Build]"));
        } else {
            EXPECT_FALSE(error) << qPrintable(error ? error->toString() : QString());
        }
        if (*c.member) {
            ASSERT_EQ(g_runs.size(), 1);
            EXPECT_EQ(g_runs[0].member, QString::fromLatin1(c.member));
            EXPECT_EQ(g_runs[0].className, QString::fromLatin1(c.className));
        } else {
            EXPECT_TRUE(g_runs.isEmpty());
        }
        // Checked after failures too: the busy pointer has to be given back when Build leaves by
        // an error.
        EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
    }
}

TEST_F(DispatchTest, ReportsNotBuiltYetRaise438FromBuild)
{
    // Every code whose member no part of the module registers.
    int checked = 0;
    for (const DispatchRow &row : DispatchTable()) {
        // Skips whatever is registered, the members added by SetUp included, so the loop adapts as
        // more reports are registered.
        if (FindReportMember(row.member))
            continue;
        SCOPED_TRACE(qPrintable(row.code));
        const auto error = build(row.code);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->number(), 438);
        EXPECT_EQ(error->source(), QStringLiteral("[QvInformes.Build]"));
        EXPECT_TRUE(error->description().contains(row.member)) << qPrintable(error->description());
        // The object created for the request stays held.
        ASSERT_TRUE(host->categoryObject());
        EXPECT_EQ(host->categoryObject()->className(), row.className);
        ++checked;
    }
    // Keeps the test from passing without having checked a single code.
    EXPECT_GE(checked, 2);
}

TEST_F(DispatchTest, FailedSettingsLoadRaises5AndKeepsTheNewApplicationName)
{
    // A first successful Build gives the host a report object, so that the failed one below has
    // something it could wrongly replace.
    ASSERT_FALSE(build(QStringLiteral("C04R11")));
    const qv::ObjectPtr held = host->categoryObject();
    fake::Database::instance().answers.clear(); // the parameter table is empty
    host->set(QStringLiteral("ApplicationName"), QStringLiteral("AUDITORIA2"));
    g_runs.clear();
    const auto error = build(QStringLiteral("C09R01"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 5);
    EXPECT_EQ(error->source(), QStringLiteral("[QvInformes.Build]"));
    EXPECT_TRUE(error->description().startsWith(QStringLiteral("Invalid procedure call or argument")));
    // The new name is stored before the load that fails and is not rolled back. The report object
    // is handled only after the load, so the old one is still held and no member ran.
    EXPECT_EQ(Settings().mApplicationName, QStringLiteral("AUDITORIA2"));
    EXPECT_TRUE(g_runs.isEmpty());
    EXPECT_EQ(host->categoryObject(), held);
    EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
}

TEST_F(DispatchTest, BuildWithoutPropertiesForwardsStartValues)
{
    ASSERT_FALSE(build(QStringLiteral("C04R11")));
    ASSERT_EQ(g_runs.size(), 1);
    EXPECT_EQ(g_runs[0].exportFormat, 0);
    EXPECT_EQ(g_runs[0].paperSize, 0);
    EXPECT_EQ(g_runs[0].paperOrientation, 0);
    EXPECT_EQ(g_runs[0].fileSource, QString());
    EXPECT_FALSE(g_runs[0].preview);
    EXPECT_EQ(Settings().mApplicationName, QString());
    // The first database call carries the application name as its first value, here the empty
    // string since the host set none.
    EXPECT_EQ(fake::Database::instance().calls.first().value(0), qv::Variant(QString()));
}

TEST_F(DispatchTest, ForwardsTheRequestAndKeepsTheHostsFileSource)
{
    auto picture = std::make_shared<fake::Procedure>(); // any object will do
    host->set(QStringLiteral("ApplicationName"), QStringLiteral("QVA"));
    host->set(QStringLiteral("ExportFormat"), 2);
    host->set(QStringLiteral("PaperSize"), 9);
    host->set(QStringLiteral("PaperOrientation"), 2);
    host->set(QStringLiteral("Preview"), true);
    host->set(QStringLiteral("FileSource"), QStringLiteral("/tmp/host.pdf"));
    host->set(QStringLiteral("ReportFilter"), QStringLiteral("AuditoriaId = '7'"));
    host->set(QStringLiteral("PictureReport"), qv::ObjectPtr(picture));
    ASSERT_FALSE(build(QStringLiteral("C04R11")));
    ASSERT_EQ(g_runs.size(), 1);
    EXPECT_EQ(g_runs[0].exportFormat, 2);
    EXPECT_EQ(g_runs[0].paperSize, 9);
    EXPECT_EQ(g_runs[0].paperOrientation, 2);
    EXPECT_TRUE(g_runs[0].preview);
    EXPECT_EQ(g_runs[0].filter, QStringLiteral("AuditoriaId = '7'"));
    EXPECT_EQ(g_runs[0].picture.toObject(), picture);
    EXPECT_EQ(Settings().mApplicationName, QStringLiteral("QVA"));
    // The report member wrote another path into its own FileSource while running. The host still
    // shows the path it was given, so forwarding goes one way only.
    EXPECT_EQ(host->get(QStringLiteral("FileSource")), qv::Variant(QStringLiteral("/tmp/host.pdf")));
    EXPECT_EQ(host->get(QStringLiteral("PictureReport")).toObject(), picture);
}

TEST_F(DispatchTest, NextKnownCodeReleasesTheOldReportFirstUnknownCodeKeepsIt)
{
    ASSERT_FALSE(build(QStringLiteral("C04R11")));
    std::weak_ptr<qv::Object> first = g_runs[0].self;
    bool firstGoneWhileSecondRan = false;
    // Looked at from inside the second report, because after Build returns it could no longer be
    // told whether the first went before or after the second ran.
    g_during = [&](CReportCategory &) { firstGoneWhileSecondRan = first.expired(); };
    ASSERT_FALSE(build(QStringLiteral("C09R01")));
    EXPECT_TRUE(firstGoneWhileSecondRan);
    g_during = nullptr;
    const qv::ObjectPtr second = host->categoryObject();
    // An unknown code leaves the held report alone; release happens only once a known code is
    // found.
    ASSERT_FALSE(build(QStringLiteral("XYZ")));
    EXPECT_EQ(host->categoryObject(), second);
    // Kill answers false although it does its work, so the empty holder on the next line is the
    // real check. The object itself lives on through the local pointer until the test ends.
    EXPECT_FALSE(host->Kill());
    EXPECT_FALSE(host->categoryObject());
}

// Regression: a Build arriving from a modal window of a running report used
// to release the report it was running in.
TEST_F(DispatchTest, SecondBuildWhileAReportRunsDoesNotFreeTheRunningReport)
{
    bool aliveAfterNestedBuild = false;
    // Runs inside the C04R11 member and starts C09R01 on the same host. This makes the host give
    // up its hold on C04R11 while that member is still on the call stack, so something else must
    // keep the object alive until the member returns.
    g_during = [&](CReportCategory &running) {
        g_during = nullptr;
        std::weak_ptr<qv::Object> self = running.weak_from_this();
        host->set(QStringLiteral("ObjectName"), QStringLiteral("C09R01"));
        host->Build();
        // Read while the outer member is still running, the only moment at which an early release
        // would do harm.
        aliveAfterNestedBuild = !self.expired();
        running.FileSource = QStringLiteral("still usable");
    };
    ASSERT_FALSE(build(QStringLiteral("C04R11")));
    EXPECT_TRUE(aliveAfterNestedBuild);
    EXPECT_EQ(g_runs.size(), 2);
    // The nested Build decides what the host holds in the end; the outer one does not put its own
    // report back when it finishes.
    EXPECT_EQ(host->categoryObject()->className(), QStringLiteral("QvInformes.CReportC09"));
}

TEST_F(DispatchTest, KillSendCommonValuesAndFormResizeBeforeAnyBuild)
{
    // Called twice, as Kill must also cope with having nothing to release. None of these calls may
    // create a report object.
    EXPECT_EQ(host->call(QStringLiteral("Kill")), qv::Variant(false));
    EXPECT_EQ(host->call(QStringLiteral("Kill")), qv::Variant(false));
    EXPECT_EQ(host->call(QStringLiteral("SendCommonValues")), qv::Variant(false));
    EXPECT_EQ(host->call(QStringLiteral("FormResize")), qv::Variant(false));
    EXPECT_FALSE(host->categoryObject());
}

TEST_F(DispatchTest, HostInterfaceInSlotOrder)
{
    // Compared in order, as for the categories. The entry object has ApplicationName, ObjectName
    // and ReportId ahead of the settings it shares with them, so a new setting has to be placed in
    // both lists.
    const QStringList expected = {
        "ApplicationName", "ObjectName", "ReportId", "Preview", "PrintWithCutGroup", "PrintWithTotal",
        "PrintWithLogo", "ExportFormat", "PaperSize", "PaperOrientation", "FontName", "FontSize",
        "FileSource", "PictureReport", "ReportParameter", "ReportFilter", "ControlCutGroup",
        "ControlCutSum", "SumaryTotal", "Build", "SendCommonValues", "Kill", "FormResize"};
    EXPECT_EQ(host->memberNames(), expected);
    // Write-only values cannot be read back.
    EXPECT_THROW(host->get(QStringLiteral("ObjectName")), qv::AutomationError);
}

TEST_F(DispatchTest, EntryObjectReachableByClassName)
{
    // The fixture makes its host directly; this checks the other way in, by registered name.
    const qv::ObjectPtr obj = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->className(), QStringLiteral("QvInformes.CObject"));
}

} // namespace
