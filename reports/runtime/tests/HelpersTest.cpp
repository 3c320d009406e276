// The shared helper functions: padding, blanking, items of a text, the
// temporary export name, the folder browser and the rich-text conversion.
#include "runtime/MFunctions.h"

#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

struct PadCase
{
    // Surrounding blanks do not count: " 5 " at width 3 is cut to "5" first and then padded to
    // "005".
    const char *text;
    // A minimum, not a limit: "123" at width 2 comes back whole.
    int width;
    // One copy goes in for each missing character, whatever the fill's own length: "5" at width 5
    // lacks four, so "ab" is put in four times and the result has nine characters.
    const char *fill;
    const char *expected;
    // PadText writes to its fill argument: the word "null", in either case, is replaced by one
    // blank in the caller's variable too.
    const char *fillAfter;
};

TEST(HelpersTest, PadText)
{
    const PadCase cases[] = {
        {"7", 2, "0", "07", "0"},
        {"7", 2, "null", " 7", " "},
        {"7", 3, "NULL", "  7", " "},
        {"123", 2, "0", "123", "0"},
        {" 5 ", 3, "0", "005", "0"},
        {"5", 5, "ab", "abababab5", "ab"},
        {"", 2, "0", "00", "0"},
        {"12", 2, "0", "12", "0"},
    };
    for (const PadCase &c : cases) {
        SCOPED_TRACE(c.text);
        // A named variable for each row, because the call may change it and the second check reads
        // it afterwards.
        QString fill = QString::fromLatin1(c.fill);
        EXPECT_EQ(PadText(QString::fromLatin1(c.text), c.width, fill), QString::fromLatin1(c.expected));
        EXPECT_EQ(fill, QString::fromLatin1(c.fillAfter));
    }
}

TEST(HelpersTest, ValueOrEmpty)
{
    // Day zero of OLE dates. At midnight it counts as no value, while 9:30 on the same day is a
    // real time and is kept.
    const QDateTime zeroDay(QDate(1899, 12, 30), QTime(0, 0));
    // The number 0 is a value and stays, unlike the texts "00:00:00" and "12:00:00", which become
    // empty.
    const std::pair<qv::Variant, qv::Variant> cases[] = {
        {qv::Variant(), QString()},
        {qv::Variant::null(), QString()},
        {qv::Variant(zeroDay), QString()},
        {QStringLiteral("00:00:00"), QString()},
        {QStringLiteral("12:00:00"), QString()},
        {qv::Variant(QDate(2010, 9, 8)), qv::Variant(QDate(2010, 9, 8))},
        {qv::Variant(0), qv::Variant(0)},
        {QStringLiteral("Abierta"), QStringLiteral("Abierta")},
        {QString(), QString()},
        {qv::Variant(QDateTime(QDate(1899, 12, 30), QTime(9, 30))), qv::Variant(QDateTime(QDate(1899, 12, 30), QTime(9, 30)))},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(qPrintable(value.typeName() + QLatin1Char(' ') + value.toText()));
        EXPECT_EQ(ValueOrEmpty(value), expected);
    }
}

struct TokenCase
{
    const char *text;
    const char *delimiter;
    // Counted from 0; a negative index or one past the last item gives an empty text, not an
    // error.
    int index;
    // Matters only when the delimiter does not occur: item 0 of "A" is then empty instead of "A".
    // "x=1=2" is split as usual with it set.
    bool singleMeansNone;
    const char *expected;
};

TEST(HelpersTest, GetToken)
{
    // Items come back trimmed, and the delimiter is matched with its case: " And " does not split
    // "a and b", so item 1 is empty.
    const TokenCase cases[] = {
        {"A = 5", "=", 1, false, "5"},
        {"A = 5", "=", 2, false, ""},
        {"A = 5", "=", 0, false, "A"},
        {"A", "=", 0, true, ""},
        {"A", "=", 0, false, "A"},
        {"", "=", 0, false, ""},
        {"A = 5", "=", -1, false, ""},
        {"EntidadId = '1'", "=", 1, false, "'1'"},
        {"a And b And c", " And ", 2, false, "c"},
        {"a and b", " And ", 1, false, ""},
        {"x=1=2", "=", 2, true, "2"},
    };
    for (const TokenCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetToken(QString::fromLatin1(c.text), QString::fromLatin1(c.delimiter), c.index, c.singleMeansNone),
                  QString::fromLatin1(c.expected));
    }
}

// Regression: two exports of one minute used to get one name, and the
// second deleted the first file.
TEST(HelpersTest, TempFileNamesAreNewAndNeverDeleteAnExport)
{
    // The user's name becomes part of the file name, which the pattern below relies on.
    qputenv("QUOVANT_USER", "ana");
    QTemporaryDir dir;
    const QString first = TempFileName(dir.path(), QStringLiteral("PDF"));
    {
        // The inner block closes the file, so its bytes are written out before the next name is
        // asked for.
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("first export");
    }
    const QString second = TempFileName(dir.path(), QStringLiteral("PDF"));
    EXPECT_NE(first, second);
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("first export"));
    const QRegularExpression form(QStringLiteral("^RGana\\d{8}_\\d{3,}\\.PDF$"));
    EXPECT_TRUE(form.match(QFileInfo(first).fileName()).hasMatch()) << qPrintable(first);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(dir.path()).absolutePath());
    // A folder that does not exist gives an empty name.
    EXPECT_TRUE(TempFileName(dir.filePath(QStringLiteral("missing/folder")), QStringLiteral("PDF")).isEmpty());

    // The .doc left by a converted RTF keeps its stem from being given out
    // again, also by another process whose count starts afresh.
    const QString rtf = TempFileName(dir.path(), QStringLiteral("RTF"));
    const QString stem = rtf.left(rtf.lastIndexOf(QLatin1Char('_')) + 1);
    // The count after the last underscore, so a name ending in _003.RTF gives 3.
    const int used = QFileInfo(rtf).completeBaseName().section(QLatin1Char('_'), -1).toInt();
    // Takes the next twenty counts with .doc files only: after 3, these are 004 to 023. No .RTF
    // exists under them, so a check of the requested extension alone would hand one out.
    for (int n = used + 1; n <= used + 20; ++n) {
        QFile doc(stem + QStringLiteral("%1.doc").arg(n, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    }
    const QString next = TempFileName(dir.path(), QStringLiteral("RTF"));
    EXPECT_FALSE(next.isEmpty());
    // Dropping four characters removes ".RTF" and leaves the stem the .doc would share.
    EXPECT_FALSE(QFile::exists(next.left(next.size() - 4) + QStringLiteral(".doc"))) << qPrintable(next);
    qunsetenv("QUOVANT_USER");
}

TEST(HelpersTest, BrowseForFolderAnswersOrCancels)
{
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->folder = QStringLiteral("/srv/informes");
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Open Folder")), QStringLiteral("/srv/informes"));
    // An empty folder stands for a cancelled dialog.
    ui->folder.clear();
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Open Folder")), QString());
    // The cancelled call is recorded as well. The size is asserted because the next line indexes
    // the list.
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Open Folder"));
    // The installed services outlive the test body, so they are taken out for the tests that
    // follow.
    qv::ui::UiServices::install(nullptr);
}

TEST(HelpersTest, RtfToTextLeavesPlainTextAlone)
{
    EXPECT_EQ(RtfToText(QStringLiteral("abc")), QStringLiteral("abc"));
#ifdef QV_HAVE_RICHTEXT
    // The closing \par can leave a line break at the end, hence the trim.
    EXPECT_EQ(RtfToText(QStringLiteral("{\\rtf1\\ansi abc\\par }")).trimmed(), QStringLiteral("abc"));
#endif
}

} // namespace
