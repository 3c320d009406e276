// The report category classes: settings, life cycle, the file members and
// the paper list.
#include "FakeData.h"

#include "runtime/CReportC04.h"
#include "runtime/CReportCategory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

// Every test starts from a reset fake database and without a paper source. The source is set
// through a static member, so it would outlast a test; TearDown clears it because the paper test
// installs a lambda that refers to its own local data.
class CategoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        fake::Database::instance().reset();
        CReportCategory::setPaperSource(nullptr);
    }
    void TearDown() override { CReportCategory::setPaperSource(nullptr); }
    // Goes through the class registry, as a caller that knows only the name would: "C04" asks for
    // "QvInformes.CReportC04". The cast leaves a null pointer when the object is not a report
    // category, which is why callers assert the result before using it.
    static std::shared_ptr<CReportCategory> create(const char *category)
    {
        return std::dynamic_pointer_cast<CReportCategory>(
            qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CReport") + QLatin1String(category)));
    }
};

// The loop leaves out C03, whose name must raise an error instead of giving an object. Each of the
// others must also come with its data procedure already set, which holds while the fake database
// lets it be created.
TEST_F(CategoryTest, EveryCategoryClassIsCreatableByNameExceptThree)
{
    for (const char *c : {"C00", "C01", "C02", "C04", "C05", "C06", "C07", "C08", "C09"}) {
        SCOPED_TRACE(c);
        const auto r = create(c);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->className(), QStringLiteral("QvInformes.CReport") + QLatin1String(c));
        EXPECT_TRUE(r->mProcedure);
    }
    EXPECT_THROW(qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CReportC03")), qv::AutomationError);
}

// The header's presence decides at compile time which branch is built, so a build without the
// class reports a skipped test and not a failure.
TEST_F(CategoryTest, RichTextParagraphClassIsCreatableByNameOnceBuilt)
{
#if __has_include("runtime/CRTFJustify.h")
    const qv::ObjectPtr justify = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CRTFJustify"));
    ASSERT_TRUE(justify);
    EXPECT_TRUE(justify->hasMethod(QStringLiteral("Justify")));
    EXPECT_TRUE(justify->hasMethod(QStringLiteral("SetTabs")));
#else
    GTEST_SKIP() << "the rich-text paragraph class is not in this build";
#endif
}

TEST_F(CategoryTest, SettingsSlotsThenReportMembersThenSharedMembers)
{
    const auto r = create("C00");
    // The comparison is by position as well as by name: settings first, then the one report member
    // of C00, then the four members every listed category shares. Adding or moving a member has to
    // be matched here.
    const QStringList expected = {
        "Preview", "PrintWithCutGroup", "PrintWithTotal", "PrintWithLogo", "ExportFormat", "PaperSize",
        "PaperOrientation", "FontName", "FontSize", "FileSource", "PictureReport", "ReportParameter",
        "ReportFilter", "ControlCutGroup", "ControlCutSum", "SumaryTotal", "PrintReport_C00R01",
        "ExecuteReport", "RetrievePDFInBytes", "KillReport", "GetPapers"};
    EXPECT_EQ(r->memberNames(), expected);
}

TEST_F(CategoryTest, StartValuesAndReadBack)
{
    const auto r = create("C04");
    EXPECT_EQ(r->get(QStringLiteral("FileSource")), qv::Variant(QString()));
    EXPECT_TRUE(r->get(QStringLiteral("PictureReport")).isEmpty());
    auto picture = std::make_shared<fake::Procedure>();
    r->set(QStringLiteral("PictureReport"), qv::ObjectPtr(picture));
    EXPECT_EQ(r->get(QStringLiteral("PictureReport")).toObject(), picture);
    r->set(QStringLiteral("ControlCutGroup"), QStringLiteral("anything"));
    // Read from the field because reading this setting by name is not among those allowed; only
    // the write goes through the name.
    EXPECT_EQ(r->ControlCutGroup, qv::Variant(QStringLiteral("anything")));
    // Only FileSource and PictureReport can be read.
    EXPECT_THROW(r->get(QStringLiteral("ExportFormat")), qv::AutomationError);
}

// A report member of these two categories answers true without a single database call, while
// ExecuteReport answers false. The C07 member at the end shows the other outcome: calling it
// raises an error.
TEST_F(CategoryTest, MembersOfCategoriesZeroAndTwoDoNothingAndExecuteReportNeedsALayout)
{
    for (const char *c : {"C00", "C02"}) {
        const auto r = create(c);
        const QString member = QStringLiteral("PrintReport_%1R01").arg(QLatin1String(c));
        EXPECT_EQ(r->call(member), qv::Variant(true));
        EXPECT_EQ(r->call(QStringLiteral("ExecuteReport")), qv::Variant(false));
        EXPECT_TRUE(fake::Database::instance().calls.isEmpty());
    }
    EXPECT_THROW(create("C07")->call(QStringLiteral("PrintReport_C07R51")), qv::AutomationError);
}

TEST_F(CategoryTest, CreatedEvenWithoutTheDataComponent)
{
    // Must be set before the object is created, since creation is when the procedure is obtained.
    // The failure shows only as a null mProcedure; the category object itself still exists.
    fake::Database::instance().creatable = false;
    const auto r = create("C04");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->mProcedure);
}

TEST_F(CategoryTest, RetrieveAndKillTheFileFileSourceNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RC04R11.pdf"));
    QByteArray bytes;
    // The product is cut to one byte, and 7 has no factor in common with 256, so a thousand bytes
    // pass through every byte value, zeros and those above 127 included.
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i * 7));
    {
        // The block closes the file, and so flushes it, before the report reads it back.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto r = create("C04");
    r->set(QStringLiteral("FileSource"), path);
    EXPECT_EQ(r->RetrievePDFInBytes(), bytes);
    const qv::VariantList byName = r->call(QStringLiteral("RetrievePDFInBytes")).toArray();
    ASSERT_EQ(byName.size(), 1000);
    // The direct call gives raw bytes, but the call by name gives an array of numbers. Element 3
    // is 3 * 7 = 21.
    EXPECT_EQ(byName[3].toInt(), qint64(uchar(char(21))));
    // KillReport answers false whether it deleted the file, found none or had no name to work
    // with, so only the file's absence proves the deletion.
    EXPECT_EQ(r->call(QStringLiteral("KillReport")), qv::Variant(false));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(r->RetrievePDFInBytes().isEmpty());
    EXPECT_EQ(r->call(QStringLiteral("KillReport")), qv::Variant(false)); // missing file
    r->set(QStringLiteral("FileSource"), QString());
    EXPECT_EQ(r->call(QStringLiteral("KillReport")), qv::Variant(false));
    EXPECT_TRUE(r->call(QStringLiteral("RetrievePDFInBytes")).toArray().isEmpty());

    // An existing file of no length must read as empty, the same result as a missing one.
    QFile empty(dir.filePath(QStringLiteral("empty.pdf")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    r->set(QStringLiteral("FileSource"), empty.fileName());
    EXPECT_TRUE(r->RetrievePDFInBytes().isEmpty());
}

// Codes the printer offers, in its order -> the columns listed.
struct PaperCase
{
    // Both lists hold paper codes. A code above 41 is dropped and the rest keep their places: 1,
    // 9, 256, 5 becomes 1, 9, 5, not sorted.
    QList<int> offered;
    QList<int> listed;
};

TEST_F(CategoryTest, PaperListKeepsThePrintersOrderAndCodesUpTo41)
{
    const PaperCase cases[] = {
        {{1, 9, 256, 5}, {1, 9, 5}},
        {{41, 42}, {41}},
        {{300, 256}, {}},
        {{}, {}},
    };
    const auto r = create("C06");
    for (const PaperCase &c : cases) {
        CReportCategory::setPaperSource([&c] { return c.offered; });
        // Asked twice, so that a list that grew from one call to the next would fail the size
        // check.
        for (int call = 0; call < 2; ++call) {
            const qv::Variant papers = r->call(QStringLiteral("GetPapers"));
            ASSERT_TRUE(papers.isArray());
            // With no code left, the result is one empty array and not a pair of empty columns, so
            // there is nothing to index below.
            if (c.listed.isEmpty()) {
                EXPECT_TRUE(papers.toArray().isEmpty());
                continue;
            }
            // The result is held by column: element 0 has the codes and element 1 the names,
            // matched by position.
            ASSERT_EQ(papers.toArray().size(), 2);
            const qv::VariantList codes = papers.toArray()[0].toArray();
            const qv::VariantList names = papers.toArray()[1].toArray();
            ASSERT_EQ(codes.size(), c.listed.size());
            for (int k = 0; k < c.listed.size(); ++k) {
                EXPECT_EQ(codes[k].toInt(), c.listed[k]);
                EXPECT_EQ(names[k].toString(), r->mPaperNames.at(c.listed[k]));
            }
        }
    }
    // The names are indexed by paper code, so codes 1 to 41 need 42 entries, with entry 0 left
    // blank.
    ASSERT_EQ(r->mPaperNames.size(), 42);
    EXPECT_EQ(r->mPaperNames[0], QString());
    EXPECT_EQ(r->mPaperNames[1], QStringLiteral("Letter, 8 1/2 x 11 in"));
    EXPECT_EQ(r->mPaperNames[5], QStringLiteral("Legal, 8 1/2 x 14 in"));
    EXPECT_EQ(r->mPaperNames[9], QStringLiteral("A4, 210 x 297 mm"));
    EXPECT_EQ(r->mPaperNames[41], QStringLiteral("German Legal Fanfold, 8 1/2 x 13 in"));
}

TEST_F(CategoryTest, PaperListOfTheRealDefaultPrinterNeverFails)
{
    // SetUp left no paper source, so the answer depends on the machine. Only its shape can be
    // checked: empty, or the two columns.
    const qv::Variant papers = create("C01")->GetPapers();
    ASSERT_TRUE(papers.isArray());
    EXPECT_TRUE(papers.toArray().isEmpty() || papers.toArray().size() == 2);
}

} // namespace
