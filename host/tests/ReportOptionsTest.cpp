// The report command line: what each option writes into the entry object,
// and the command lines that are refused.
#include "ReportOptions.h"

#include <gtest/gtest.h>

using namespace qv::host;

namespace {

// "Name=value(Type);..." in write order.
QString written(const ReportOptions &o)
{
    // The whole list goes into one text, so a single comparison checks names, values, types and
    // write order together. The type name is part of it because a 2 stored as text would read
    // 2(String), not 2(Long).
    QStringList parts;
    for (const auto &[name, value] : reportProperties(o))
        parts << QStringLiteral("%1=%2(%3)").arg(name, value.toText(), value.typeName());
    return parts.join(QLatin1Char(';'));
}

// What every row of the first table must begin with, since each of them asks for the report
// C04R01. The two properties are expected ahead of whatever the options add.
const QString Head = QStringLiteral("ApplicationName=QvInformes(String);ObjectName=C04R01(String)");

} // namespace

// Each row is parsed and its properties are turned into text by written(), then compared with Head
// plus the row's tail. A property that is missing, extra, out of order or of another type fails
// the row.
TEST(ReportOptions, EachOptionWritesItsProperty)
{
    struct Case
    {
        QStringList args;
        // Starts with a semicolon when not empty, because it is appended straight to Head.
        QString tail; // properties after ApplicationName and ObjectName
    };
    const QList<Case> cases{
        // Nothing given: nothing written, so ExportFormat, PaperSize and
        // PaperOrientation keep their start value 0 (text export, A4 portrait).
        {{"C04R01"}, ""},
        {{"C04R01", "--format", "txt"}, ";ExportFormat=0(Long)"},
        {{"C04R01", "--format", "preview"}, ";Preview=True(Boolean);ExportFormat=1(Long)"},
        {{"C04R01", "--format", "print"}, ";Preview=False(Boolean);ExportFormat=1(Long)"},
        {{"C04R01", "--format", "pdf"}, ";ExportFormat=2(Long)"},
        {{"C04R01", "--format=RTF"}, ";ExportFormat=3(Long)"},
        {{"C04R01", "--format", "xls"}, ";ExportFormat=4(Long)"},
        {{"C04R01", "--format", "doc"}, ";ExportFormat=5(Long)"},
        {{"C04R01", "--format", "htm"}, ";ExportFormat=6(Long)"},
        {{"C04R01", "--paper", "letter"}, ";PaperSize=1(Long)"},
        {{"C04R01", "--paper", "legal"}, ";PaperSize=5(Long)"},
        {{"C04R01", "--paper", "a3"}, ";PaperSize=8(Long)"},
        {{"C04R01", "--paper", "A4"}, ";PaperSize=9(Long)"},
        {{"C04R01", "--orientation", "portrait"}, ";PaperOrientation=1(Long)"},
        {{"C04R01", "--orientation", "landscape"}, ";PaperOrientation=2(Long)"},
        {{"C04R01", "--file", "/tmp/x.pdf"}, ";FileSource=/tmp/x.pdf(String)"},
        {{"C04R01", "--parameter", "2024"}, ";ReportParameter=2024(String)"},
        // The filter is a condition by contract: passed on as given, even
        // when it looks like an option.
        {{"C04R01", "--filter", "AuditoriaId = 'A-1' And Anio = 2024"},
         ";ReportFilter=AuditoriaId = 'A-1' And Anio = 2024(String)"},
        {{"C04R01", "--filter", "--yes"}, ";ReportFilter=--yes(String)"},
        {{"C04R01", "--filter="}, ";ReportFilter=(String)"},
        // Options in any order, the code anywhere, the last repeat wins.
        {{"--format", "pdf", "--paper", "a4", "C04R01", "--orientation", "landscape", "--format", "xls"},
         ";ExportFormat=4(Long);PaperSize=9(Long);PaperOrientation=2(Long)"},
        // Options that touch no property.
        {{"C04R01", "--out", "out", "--db", "x.sqlite", "--yes"}, ""},
    };
    for (const Case &c : cases) {
        // Fresh for each row, so that an option set by one command line can't show up in the next.
        ReportOptions o;
        QString error;
        // A refusal ends the test here, as the options of a refused line say nothing about what
        // would be written. The comparison below only records its failure and lets the later rows
        // run.
        ASSERT_TRUE(parseReportArguments(c.args, &o, &error)) << c.args.join(' ').toStdString() << ": "
                                                              << error.toStdString();
        EXPECT_EQ(written(o), Head + c.tail) << c.args.join(' ').toStdString();
    }
}

// These values are read from the fields of the options, not from the property list, and both ways
// of giving a value are used: --out=informes and --db followed by its file.
TEST(ReportOptions, HostSettingsAreKeptApart)
{
    ReportOptions o;
    QString error;
    ASSERT_TRUE(parseReportArguments({"c04r11", "--out=informes", "--db", "otra.sqlite", "--yes"}, &o, &error));
    EXPECT_EQ(o.code, "c04r11"); // the module upper-cases it itself
    EXPECT_EQ(o.outFolder, "informes");
    EXPECT_EQ(o.database, "otra.sqlite");
    EXPECT_TRUE(o.answerYes);

    // The same object is parsed into again on purpose: the checks below hold only if the parser
    // clears the yes, the folder and the database left by the first call.
    ASSERT_TRUE(parseReportArguments({"C04R11"}, &o, &error));
    EXPECT_FALSE(o.answerYes);
    EXPECT_TRUE(o.outFolder.isEmpty());
    EXPECT_TRUE(o.database.isEmpty());
}

TEST(ReportOptions, RefusedCommandLinesSayWhy)
{
    struct Case
    {
        QStringList args;
        // A piece of the expected message, looked for anywhere in it. A row may therefore stop
        // early, as the one for --orientation does after the list of accepted values.
        const char *says;
    };
    const QList<Case> cases{
        {{}, "report code is needed"},
        {{"--format", "pdf"}, "report code is needed"},
        {{"C04R01", "C04R02"}, "unexpected argument 'C04R02'"},
        {{"C04R01", "--format", "xlsx"}, "--format must be one of doc|htm|pdf|preview|print|rtf|txt|xls, not 'xlsx'"},
        {{"C04R01", "--format"}, "--format needs a value"},
        {{"C04R01", "--paper", "a5"}, "--paper must be one of a3|a4|legal|letter, not 'a5'"},
        {{"C04R01", "--orientation", "sideways"}, "--orientation must be one of landscape|portrait"},
        {{"C04R01", "--out", ""}, "--out needs a folder"},
        {{"C04R01", "--file="}, "--file needs a path"},
        {{"C04R01", "--db", ""}, "--db needs a database file"},
        {{"C04R01", "--yes=no"}, "--yes takes no value"},
        {{"C04R01", "--preview"}, "unknown option '--preview'"},
    };
    for (const Case &c : cases) {
        ReportOptions o;
        QString error;
        // Failures are recorded without stopping, so one run shows every row that is wrongly
        // accepted or gives another message.
        EXPECT_FALSE(parseReportArguments(c.args, &o, &error)) << c.args.join(' ').toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says)))
            << c.args.join(' ').toStdString() << " said: " << error.toStdString();
    }
}
