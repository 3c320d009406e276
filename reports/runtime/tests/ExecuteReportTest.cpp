// ExecuteReport: every export format written to the named file, the
// temporary name when none is named, formats that write nothing, and the
// word-processor step of format 5.
#include "FakeData.h"
#include "FakeEngine.h"

#include "runtime/CReportC04.h"
#include "runtime/SaveAsWordDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExecuteReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        fakeengine::installExporters();
        fakeengine::Exporter::failing().clear();
        report = std::make_shared<CReportC04>();
        layout = std::make_shared<fakeengine::Layout>(QStringLiteral("RC04R99"), QStringList{});
        report->mReport = layout;
        qputenv("TEMP", temp.path().toLocal8Bit());
        qputenv("QUOVANT_USER", "ana");
    }
    void TearDown() override
    {
        qunsetenv("TEMP");
        qunsetenv("QUOVANT_USER");
        qunsetenv("QUOVANT_SOFFICE");
    }
    QTemporaryDir out, temp;
    std::shared_ptr<CReportC04> report;
    std::shared_ptr<fakeengine::Layout> layout;
};

// Format -> file name given and what the file holds.
TEST_F(ExecuteReportTest, EachFormatWritesTheNamedFile)
{
    const std::tuple<int, const char *, QByteArray> cases[] = {
        {0, "RC04R99.txt", "txt"},
        {1, "RC04R99.rdf", "page document"},
        {2, "RC04R99.pdf", "pdf"},
        {3, "RC04R99.rtf", "{\\rtf1\\ansi Informe de prueba\\par }"},
        {4, "RC04R99.xlsx", "xlsx"},
        {6, "RC04R99.htm", "html"},
        {2, "any.name", "pdf"}, // the given name is used whatever its extension
    };
    for (const auto &[format, name, content] : cases) {
        SCOPED_TRACE(name);
        layout->calls.clear();
        report->ExportFormat = format;
        report->FileSource = out.filePath(QString::fromLatin1(name));
        EXPECT_EQ(report->call(QStringLiteral("ExecuteReport")), qv::Variant(true));
        EXPECT_EQ(readAll(report->FileSource), content);
        EXPECT_EQ(layout->calls, QStringList{QStringLiteral("Run")});
        EXPECT_EQ(report->FileSource, out.filePath(QString::fromLatin1(name)));
    }
    EXPECT_EQ(fakeengine::Exporter::lastVersion(), qv::Variant(7)); // the spreadsheet filter got Version 7
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(ExecuteReportTest, WithoutAFileNameWritesAUniqueTemporaryFile)
{
    report->ExportFormat = 2;
    ASSERT_TRUE(report->ExecuteReport());
    const QString first = report->FileSource;
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(temp.path()).absolutePath());
    EXPECT_TRUE(first.endsWith(QStringLiteral(".PDF")));
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("RGana")));
    EXPECT_EQ(report->RetrievePDFInBytes(), QByteArray("pdf"));
    // A second export in the same minute gets a name of its own.
    report->FileSource.clear();
    ASSERT_TRUE(report->ExecuteReport());
    EXPECT_NE(report->FileSource, first);
    EXPECT_EQ(readAll(first), QByteArray("pdf"));
    report->KillReport();
    EXPECT_FALSE(QFile::exists(report->FileSource));
    EXPECT_TRUE(QFile::exists(first));
}

// Format -> extension of the temporary file written when no file is named.
TEST_F(ExecuteReportTest, TemporaryFileTakesTheExtensionOfItsFormat)
{
    const std::pair<int, const char *> cases[] = {
        {0, ".TXT"}, {1, ".RDF"}, {2, ".PDF"}, {3, ".RTF"}, {4, ".XLSX"}, {6, ".HTM"},
    };
    for (const auto &[format, extension] : cases) {
        SCOPED_TRACE(extension);
        report->ExportFormat = format;
        report->FileSource.clear();
        ASSERT_TRUE(report->ExecuteReport());
        EXPECT_TRUE(report->FileSource.endsWith(QString::fromLatin1(extension))) << qPrintable(report->FileSource);
        EXPECT_EQ(QFileInfo(report->FileSource).absolutePath(), QDir(temp.path()).absolutePath());
        EXPECT_FALSE(report->RetrievePDFInBytes().isEmpty());
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(ExecuteReportTest, FormatsOutsideTheTableRunTheLayoutAndWriteNothing)
{
    for (int format : {7, -1}) {
        layout->calls.clear();
        report->ExportFormat = format;
        report->FileSource.clear();
        EXPECT_TRUE(report->ExecuteReport());
        EXPECT_EQ(layout->calls, QStringList{QStringLiteral("Run")});
        EXPECT_TRUE(report->FileSource.isEmpty());
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(ExecuteReportTest, NoLayoutOrAFailingFilterGivesFalse)
{
    report->mReport.reset();
    report->ExportFormat = 2;
    EXPECT_FALSE(report->ExecuteReport());
    report->mReport = layout;
    fakeengine::Exporter::failing() << QStringLiteral("pdf");
    report->FileSource = out.filePath(QStringLiteral("RC04R99.pdf"));
    EXPECT_FALSE(report->ExecuteReport());
}

// The empty file that reserved the temporary name does not outlive a failed
// export; a named file the export did not write is not the export's to remove.
TEST_F(ExecuteReportTest, AFailedExportLeavesNoEmptyTemporaryFile)
{
    fakeengine::Exporter::failing() << QStringLiteral("pdf");
    report->ExportFormat = 2;
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_FALSE(report->FileSource.isEmpty());
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QString named = out.filePath(QStringLiteral("RC04R99.pdf"));
    QFile earlier(named);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    report->FileSource = named;
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_TRUE(QFile::exists(named));
}

// Regression: a failed conversion used to delete the RTF and report success.
TEST_F(ExecuteReportTest, FailedDocConversionKeepsTheRtfAndGivesFalse)
{
    qputenv("QUOVANT_SOFFICE", "/bin/false");
    report->ExportFormat = 5;
    report->FileSource = out.filePath(QStringLiteral("RC04R99.rtf"));
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_TRUE(QFile::exists(report->FileSource));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("RC04R99.doc"))));
    qputenv("QUOVANT_SOFFICE", "/nonexistent/soffice");
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_TRUE(QFile::exists(report->FileSource));
}

TEST_F(ExecuteReportTest, DocFormatLeavesOnlyTheDocBesideTheNamedRtf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    report->ExportFormat = 5;
    report->FileSource = out.filePath(QStringLiteral("RC04R99.rtf"));
    ASSERT_TRUE(report->ExecuteReport());
    const QString doc = out.filePath(QStringLiteral("RC04R99.doc"));
    ASSERT_TRUE(QFile::exists(doc));
    EXPECT_FALSE(QFile::exists(report->FileSource));
    EXPECT_EQ(report->FileSource, out.filePath(QStringLiteral("RC04R99.rtf")));
    // A Word 97 document is an OLE compound file.
    EXPECT_TRUE(readAll(doc).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_TRUE(report->RetrievePDFInBytes().isEmpty());

    // Without a named file the .doc stands beside the temporary RTF.
    report->FileSource.clear();
    ASSERT_TRUE(report->ExecuteReport());
    EXPECT_TRUE(report->FileSource.endsWith(QStringLiteral(".RTF")));
    EXPECT_FALSE(QFile::exists(report->FileSource));
    EXPECT_TRUE(QFile::exists(WordDocumentName(report->FileSource)));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 1);
}

TEST(WordDocumentNameTest, DropsTheLastFourCharacters)
{
    EXPECT_EQ(WordDocumentName(QStringLiteral("/out/RC04R01.rtf")), QStringLiteral("/out/RC04R01.doc"));
    EXPECT_EQ(WordDocumentName(QStringLiteral("/tmp/RGana09150712_001.RTF")), QStringLiteral("/tmp/RGana09150712_001.doc"));
}

} // namespace
