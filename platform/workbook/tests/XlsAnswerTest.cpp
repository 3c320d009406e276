// The caller's reading of qv-xls-reader's answer: whole answers give their
// cells, however the pieces are cut; anything the program would never write
// (a crash half-way, a stray line, a row past the sheet) refuses the file.
#include "workbook/CellStore_p.h"
#include "workbook/XlsAnswer_p.h"

#include <gtest/gtest.h>

using namespace qv::workbook::detail;
using qv::workbook::ReadOptions;

namespace {

// One row of the table. Both strings are UTF-8 ended by a zero byte, so a zero byte cannot be part
// of an answer here.
struct AnswerCase
{
    const char *answer;
    const char *cells;  // "r,c=shown" joined by " | "; or "! " and a part of the English reason
};

// A failure names its case by position from 1, so a row put in the middle shifts the numbers after
// it. The refused rows 1048577 and 0 and column 16385 lie just outside a sheet of 1048576 rows by
// 16384 columns, and 2010-02-30 is well formed but no day of the calendar.
const AnswerCase kAnswers[] = {
    // 1-4: what the program writes
    {"OK\t2\t3\n1\t1\tt\tNúmero\n1\t3\tn\t20091231\n2\t2\td\t2010-03-15T16:20:00.000\nEND\n",
     "1,1=Número | 1,3=20091231 | 2,2=2010-03-15 16:20:00"},
    {"OK\t1\t1\n1\t1\tt\tuno\\tdos\\nbarra\\\\\nEND\n", "1,1=uno\tdos\nbarra\\"},
    {"OK\t0\t0\nEND\n", ""},
    {"ERR\testá protegido con contraseña\tthe workbook is protected by a password\n", "! the workbook is protected by a password"},
    // 5-: what it never writes
    {"OK\t2\t2\n1\t1\tt\tmedio\n", "! ends before its end"},
    {"OK\t2\t2\n1\t1\tt\tmedio", "! a last line without its end"},
    {"1\t1\tt\tsin cabecera\nEND\n", "! no OK with the sheet's size first"},
    {"OK\n1\t1\tt\tx\nEND\n", "! no OK with the sheet's size first"},
    {"OK\t2\t2\n1048577\t1\tn\t1\nEND\n", "! a cell line without row, column and kind"},
    {"OK\t2\t2\n1\t16385\tn\t1\nEND\n", "! a cell line without row, column and kind"},
    {"OK\t2\t2\n0\t1\tn\t1\nEND\n", "! a cell line without row, column and kind"},
    {"OK\t2\t2\n-1\t1\tn\t1\nEND\n", "! a cell line without row, column and kind"},
    {"OK\t2\t2\n1\t1\tn\tuno\nEND\n", "! a number that does not read"},
    {"OK\t2\t2\n1\t1\td\t2010-02-30\nEND\n", "! a date that does not read"},
    {"OK\t2\t2\n1\t1\tt\tbarra\\x\nEND\n", "! an escape it does not know"},
    {"OK\t2\t2\n1\t1\tq\tx\nEND\n", "! a kind of cell it does not know"},
    {"OK\t2\t2\n1\t1\tt\tx\ty\nEND\n", "! a cell line without row, column and kind"},
    {"OK\t2\t2\nEND\n1\t1\tt\ttarde\n", "! a line after END"},
    {"OK\t2\t2\nERR\tsolo uno\n", "! a refusal without both its reasons"},
};

// Reads the answer in slices of at most piece bytes and writes the result in the table's notation.
// The piece must be above zero, or the loop would not advance. Store and context are new on each
// call, so no case sees another's cells.
QString Outcome(const QByteArray &answer, qsizetype piece)
{
    ReadOptions options;
    ReadContext context(options);
    CellStore store;
    XlsAnswer reader(store, context);
    Failure f;
    // Stops at the first failure, so a later slice cannot replace its reason. The min shortens the
    // last slice: 12 bytes in pieces of 5 go as 5, 5 and 2.
    for (qsizetype at = 0; at < answer.size() && !f.failed(); at += piece)
        f = reader.feed(QByteArrayView(answer).sliced(at, std::min(piece, answer.size() - at)));
    // An answer that breaks off can only be found here, since feed cannot know that nothing more
    // will come.
    if (!f.failed())
        f = reader.finish();
    // Cells stored before the failure are left out of the result.
    if (f.failed())
        return QStringLiteral("! ") + f.en;
    store.finish();
    QStringList cells;
    // Rows and columns count from 1, as in the answer. Gaps are skipped, so 1,2 in the first case
    // leaves no mark.
    for (int r = 1; r <= store.lastRow(); ++r)
        for (int c = 1; c <= store.lastColumn(r); ++c)
            if (!store.cell(r, c).isEmpty())
                cells << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(store.cell(r, c).shownText());
    return cells.join(QStringLiteral(" | "));
}

TEST(XlsAnswer, WholeAnswersGiveTheirCellsAndAnyOtherRefusesTheFile)
{
    int number = 0;
    for (const AnswerCase &c : kAnswers) {
        ++number;
        const QByteArray answer(c.answer);
        const QString expected = QString::fromUtf8(c.cells);
        // Pieces of one byte cut inside escapes, numbers and the two bytes of "ú"; pieces of five
        // put the cuts elsewhere.
        for (qsizetype piece : {answer.size(), qsizetype(1), qsizetype(5)}) {
            const QString got = Outcome(answer, piece);
            // The table holds only a part of the reason, so contains is enough; the "! " is asked
            // for apart, so that a cell with the same words does not pass as a refusal.
            if (expected.startsWith(QLatin1String("! ")))
                EXPECT_TRUE(got.startsWith(QLatin1String("! ")) && got.contains(expected.mid(2)))
                    << "case " << number << " in pieces of " << piece << ": " << got.toStdString();
            else
                EXPECT_EQ(got, expected) << "case " << number << " in pieces of " << piece;
        }
    }
}

TEST(XlsAnswer, ALineLongerThanAnyCellRefusesTheFileBeforeItEnds)
{
    ReadOptions options;
    ReadContext context(options);
    CellStore store;
    XlsAnswer reader(store, context);
    // The cell line is left open on purpose: with no line end in what follows, its text only
    // grows. The assertion shows that the start alone is accepted.
    ASSERT_FALSE(reader.feed("OK\t1\t1\n1\t1\tt\t").failed());
    const QByteArray piece(1024 * 1024, 'a');
    Failure f;
    // At most 8 MiB are fed and finish is never called, so the refusal has to come from feed while
    // the line is still open.
    for (int i = 0; i < 8 && !f.failed(); ++i)
        f = reader.feed(QByteArrayView(piece));
    EXPECT_TRUE(f.en.contains(QStringLiteral("a line longer than"))) << f.en.toStdString();
}

} // namespace
