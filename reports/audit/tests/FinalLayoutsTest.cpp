// The final report's layouts run in memory: the outline numbers of its six
// chapters, the rich texts of the observation chapters and the date lines
// of the letter head.
#include "MemoryRecordset.h"

#include "report/Layout.h"
#include "runtime/ReportSettings.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit::test;
using qv::Variant;
using qv::report::Layout;
using qv::report::LayoutPtr;

namespace {

// One detail row for a chapter. Row{1, 1} leaves descripcion at its default, so only the tests
// that care about the text have to give it.
struct Row
{
    int ciclo, proceso;
    QString descripcion = QStringLiteral("Texto");
};

// A chapter layout bound as the report binds it, over rows in cycle and
// process order.
LayoutPtr runChapter(const QString &name, const QList<Row> &rows)
{
    // Values are stored by position, so their order here must match the column names given to the
    // recordset below. Rows are numbered "Fila 1", "Fila 2" and so on across all groups, without
    // restarting.
    QList<qv::VariantList> data;
    int n = 0;
    for (const Row &r : rows)
        data << qv::VariantList{Variant(qint64(r.ciclo)), Variant(QStringLiteral("Ciclo %1").arg(r.ciclo)),
                                Variant(qint64(r.proceso)), Variant(QStringLiteral("Proceso %1").arg(r.proceso)),
                                Variant(QStringLiteral("Fila %1").arg(++n)), Variant(r.descripcion),
                                Variant(QStringLiteral("Comentario"))};
    auto rs = std::make_shared<MemoryRecordset>(
        QStringList{QStringLiteral("CicloId"), QStringLiteral("Ciclo"), QStringLiteral("ProcesoId"), QStringLiteral("Proceso"),
                    QStringLiteral("Observacion"), QStringLiteral("Descripcion"), QStringLiteral("ComentarioAuditor")},
        data);
    LayoutPtr l = Layout::create(name);
    l->control(QStringLiteral("DQVT"))->setProperty(QStringLiteral("Recordset"), Variant(qv::ObjectPtr(rs)));
    // Header and footer of a group are bound to the same field, so both follow the same change of
    // value: CicloId for the outer group, ProcesoId for the inner one.
    for (const char *s : {"GRPCicloIdH", "GRPCicloIdF"})
        l->section(QLatin1String(s))->setProperty(QStringLiteral("DataField"), QStringLiteral("CicloId"));
    for (const char *s : {"GRPProcesoIdH", "GRPProcesoIdF"})
        l->section(QLatin1String(s))->setProperty(QStringLiteral("DataField"), QStringLiteral("ProcesoId"));
    // Chapters come in two kinds, told apart by whether the layout has an FTarea control. Both
    // read the same Observacion column, so one set of rows serves every chapter.
    const bool tasks = l->control(QStringLiteral("FTarea")) != nullptr;
    l->control(tasks ? QStringLiteral("FTarea") : QStringLiteral("FObservacion"))
        ->setProperty(QStringLiteral("DataField"), QStringLiteral("Observacion"));
    // Not every chapter has to carry a description or a comment, so these two are bound only where
    // the layout has the control.
    if (l->control(QStringLiteral("FDescripcion")))
        l->control(QStringLiteral("FDescripcion"))->setProperty(QStringLiteral("DataField"), QStringLiteral("Descripcion"));
    if (l->control(QStringLiteral("FComentarioAuditor")))
        l->control(QStringLiteral("FComentarioAuditor"))->setProperty(QStringLiteral("DataField"), QStringLiteral("ComentarioAuditor"));
    l->width = 11906;
    // The recordset and all the bindings are in place before the run. The pages that numbers() and
    // textsOf() read are its result.
    l->run();
    return l;
}

// The outline numbers as printed, in page order.
QStringList numbers(Layout &l)
{
    // Cycle, process and row numbers are all picked by the ending "Numero" of their control names,
    // so one list shows how the three levels interleave. Trimming leaves the bare number to
    // compare.
    QStringList out;
    for (const auto &page : l.pages()->pages)
        for (const auto &item : page.items)
            if (item.control.endsWith(QLatin1String("Numero")))
                out << item.text.trimmed();
    return out;
}

// Returns one entry for each time the control was printed, over all pages. The text is left
// untrimmed because the letter test compares trailing blanks; callers that don't care trim it
// themselves.
QStringList textsOf(Layout &l, const QString &control)
{
    QStringList out;
    for (const auto &page : l.pages()->pages)
        for (const auto &item : page.items)
            if (item.control == control)
                out << item.text;
    return out;
}

// Two cycles: processes of three rows and one row, then one process of two.
const QList<Row> TwoCycles{{1, 1}, {1, 1}, {1, 1}, {1, 2}, {2, 1}, {2, 1}};

TEST(FinalChapters, OutlineNumbersRestartWithEveryCycleAndProcess)
{
    // Traced over TwoCycles: cycle 1 gives A., its first process 1. with rows a) to c), its second
    // process 2. with a fresh a). Cycle 2 gives B., and the process number goes back to 1.
    const QStringList full{"A.", "1.", "a)", "b)", "c)", "2.", "a)", "B.", "1.", "a)", "b)"};
    // The pending chapters print at their stored heights: their height-0
    // cycle and process headings take no room, yet still count.
    const QStringList rowsOnly{"a)", "b)", "c)", "a)", "a)", "b)"};
    const struct
    {
        const char *layout;
        QStringList expected;
    } cases[] = {
        {"RC04R38SR01", full}, {"RC04R38SR02", rowsOnly}, {"RC04R38SR03", full},
        {"RC04R39SR01A", full}, {"RC04R39SR01B", rowsOnly}, {"RC04R39SR01C", full},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        LayoutPtr l = runChapter(QLatin1String(c.layout), TwoCycles);
        // In the rows-only chapters the fourth and fifth rows are both a): the unseen process and
        // cycle headings have still restarted the letters.
        EXPECT_EQ(numbers(*l), c.expected);
    }
}

// There are 26 letters, so the 27th cycle and the 27th and 28th rows repeat the last one instead
// of running on into other characters or going blank.
TEST(FinalChapters, PastTheLastLetterTheNumberKeepsItsText)
{
    QList<Row> cycles, rows;
    // Each cycle holds a single row, so every row opens a new cycle heading and 27 of them print.
    for (int c = 1; c <= 27; ++c)
        cycles << Row{c, 1};
    // All rows share one cycle and one process, so nothing restarts the letters before they run
    // out.
    for (int r = 1; r <= 28; ++r)
        rows << Row{1, 1};
    for (const char *layout : {"RC04R38SR01", "RC04R39SR01C"}) {
        SCOPED_TRACE(layout);
        LayoutPtr byCycle = runChapter(QLatin1String(layout), cycles);
        const QStringList cycleLetters = textsOf(*byCycle, QStringLiteral("FCicloNumero"));
        ASSERT_EQ(cycleLetters.size(), 27);
        EXPECT_EQ(cycleLetters.at(0).trimmed(), QStringLiteral("A."));
        EXPECT_EQ(cycleLetters.at(25).trimmed(), QStringLiteral("Z."));
        EXPECT_EQ(cycleLetters.at(26).trimmed(), QStringLiteral("Z."));

        LayoutPtr byRow = runChapter(QLatin1String(layout), rows);
        // RC04R39SR01C is a task chapter and numbers its rows in another control than RC04R38SR01.
        const QString rowField = QLatin1String(layout) == QLatin1String("RC04R39SR01C") ? QStringLiteral("FTareaNumero")
                                                                                      : QStringLiteral("FObservacionNumero");
        const QStringList rowLetters = textsOf(*byRow, rowField);
        ASSERT_EQ(rowLetters.size(), 28);
        EXPECT_EQ(rowLetters.at(1).trimmed(), QStringLiteral("b)"));
        // Index 25 is the 26th row, the first to reach z); the next two must stay there.
        for (int i : {25, 26, 27})
            EXPECT_EQ(rowLetters.at(i).trimmed(), QStringLiteral("z)")) << i;
    }
}

// The text goes in through the Descripcion column and is read back from FDescripcionRTF, so this
// covers the whole way from stored value to printed words. Line breaks come back as a single \n,
// and RTF markup disappears.
TEST(FinalChapters, DescriptionsShowAsRichTextWithTheirOwnCharacters)
{
    const struct
    {
        const char *stored;
        const char *shown;
    } cases[] = {
        // Backslashes and braces of plain text are its characters, not markup.
        {"Ruta C:\\temp\\new {x} fin", "Ruta C:\\temp\\new {x} fin"},
        {"Primera línea\r\nSegunda línea", "Primera línea\nSegunda línea"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0 Con \\b negrita\\b0 .\\par }", "Con negrita."},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char *layout : {"RC04R38SR01", "RC04R39SR01A"}) {
            LayoutPtr l = runChapter(QLatin1String(layout), {Row{1, 1, QString::fromUtf8(c.stored)}});
            const QStringList shown = textsOf(*l, QStringLiteral("FDescripcionRTF"));
            // With one row the control prints exactly once, even when the description is empty.
            ASSERT_EQ(shown.size(), 1) << layout;
            EXPECT_EQ(shown.first().trimmed(), QString::fromUtf8(c.shown)) << layout;
        }
    }
}

// An empty location still leaves its comma in front of the date. Text that is no date leaves the
// location and comma alone on the date line, and an empty month line.
TEST(FinalLetter, DateLinesFollowTheLocationAndTheReportDate)
{
    const struct
    {
        const char *location;
        const char *fecha;
        const char *dateLine;
        const char *monthLine;
    } cases[] = {
        {"Córdoba", "2010-09-08", "Córdoba, miércoles, septiembre 08, 2010", "septiembre, 2010"},
        {"", "2010-09-08", ", miércoles, septiembre 08, 2010", "septiembre, 2010"},
        {"Córdoba", "no es fecha", "Córdoba, ", ""},
    };
    const QString saved = QvInformes::Settings().mEntidadLocation;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fecha);
        // The location reaches the letter through the settings, not through a control, so it is
        // set before the layouts are created and run.
        QvInformes::Settings().mEntidadLocation = QString::fromUtf8(c.location);
        for (const char *layout : {"RC04R38", "RC04R39"}) {
            LayoutPtr l = Layout::create(QLatin1String(layout));
            // The letter needs no recordset here: the date is put into FFecha as text, and both
            // printed lines are derived from it during the run.
            l->control(QStringLiteral("FFecha"))->setProperty(QStringLiteral("Text"), QString::fromUtf8(c.fecha));
            l->width = 11906;
            l->run();
            const QStringList line = textsOf(*l, QStringLiteral("FFechaInforme"));
            ASSERT_EQ(line.size(), 1) << layout;
            EXPECT_EQ(line.first(), QString::fromUtf8(c.dateLine)) << layout;
            const QStringList month = textsOf(*l, QStringLiteral("FAuditoriaMes"));
            // The month may print more than once, so only its first appearance is compared,
            // whereas the date line must appear exactly once. For an invalid date the item must
            // still be there, with empty text.
            ASSERT_FALSE(month.isEmpty()) << layout;
            EXPECT_EQ(month.first(), QString::fromUtf8(c.monthLine)) << layout;
        }
    }
    QvInformes::Settings().mEntidadLocation = saved;
}

} // namespace
