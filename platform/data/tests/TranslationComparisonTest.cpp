// The comparison the sqlrun fuzz target makes of a text's two
// translations (fuzz/TranslationComparison.h): a planted difference between
// them is caught, and what may differ without fault is let through.
#include "TranslationComparison.h"

#include <gtest/gtest.h>

using namespace qv::fuzz;

namespace {

struct Pair
{
    const char *name;
    const char *withoutSchema;
    const char *withSchema;
    bool limited;
    bool differ;
};

const Pair kPairs[] = {
    // A plain form that turned the number into text, beside the server's rule.
    {"planted", "Select ObservacionId From Observaciones Where qv_cmp(AuditoriaId, 999999) > 0",
     "Select ObservacionId From Observaciones Where AuditoriaId > 999999", false, true},
    {"fewer rows", "Select EntidadId From Entidades Where EntidadId > 2",
     "Select EntidadId From Entidades Where EntidadId > 3", false, true},
    {"one side fails", "Select EntidadId From Entidades", "Select qv_cmp(Entidad, 1) From Entidades", false, true},
    {"a value differs", "Select 'a' COLLATE QV", "Select 'A' COLLATE QV", false, true},
    {"same rows", "Select EntidadId From Entidades Where EntidadId > 2",
     "Select EntidadId From Entidades Where qv_cmp(EntidadId, 2) > 0", false, false},
    // Without an Order By the order is the plan's.
    {"another order", "Select EntidadId From Entidades Order By EntidadId",
     "Select EntidadId From Entidades Order By EntidadId Desc", false, false},
    // Which n rows come first may follow the plan.
    {"limited", "Select EntidadId From Entidades LIMIT 2", "Select EntidadId From Entidades Order By 1 Desc LIMIT 2",
     true, false},
    {"limited, fewer rows", "Select EntidadId From Entidades LIMIT 2", "Select EntidadId From Entidades LIMIT 1", true,
     true},
    {"both fail", "Select qv_cmp(Entidad, 1) From Entidades", "Select 1 / qv_div(1, 0)", false, false},
    // A write on one side does not reach the other's database.
    {"writes", "Update Entidades Set Entidad = 'x'", "Update Entidades Set Entidad = 'x'", false, false},
};

TEST(TranslationComparisonTest, ADifferenceInTheRowsIsCaught)
{
    for (const Pair &p : kPairs) {
        SCOPED_TRACE(p.name);
        const RunResult a = runOnFuzzDatabase(QString::fromUtf8(p.withoutSchema));
        const RunResult b = runOnFuzzDatabase(QString::fromUtf8(p.withSchema));
        EXPECT_EQ(!resultDifference(a, b, p.limited).isEmpty(), p.differ)
            << resultDifference(a, b, p.limited).toStdString();
    }
    // Writes change nothing the next run reads.
    EXPECT_EQ(runOnFuzzDatabase(QStringLiteral("Select Entidad From Entidades Where EntidadId = 1")).rows,
              QStringList{QStringLiteral("Banco Central")});
}

TEST(TranslationComparisonTest, ARunStoppedForTimeGivesNoVerdict)
{
    RunResult stopped;
    stopped.failed = stopped.interrupted = true;
    stopped.error = QStringLiteral("interrupted");
    EXPECT_TRUE(resultDifference(stopped, runOnFuzzDatabase(QStringLiteral("Select 1")), false).isEmpty());
    const RunResult joined = runOnFuzzDatabase(QStringLiteral(
        "Select Count(*) From Observaciones A, Observaciones B, Observaciones C, Observaciones D, Observaciones E, "
        "Observaciones F, Observaciones G, Observaciones H, Observaciones I"));
    EXPECT_TRUE(joined.interrupted) << joined.error.toStdString();
}

// The texts the target feeds in: one comparison, one answer, whether the
// translator knows the column's kind or not.
TEST(TranslationComparisonTest, BothTranslationsOfATextAnswerAlike)
{
    for (const char *text : {"Select ObservacionId From Observaciones Where AuditoriaId > 999999",
                             "Select ObservacionId From Observaciones Where EntidadId = 1 And AuditoriaId In (2009001, 1)",
                             "Select * From ( Select * From Observaciones ) A Where A.RiesgoId >= 1 Order By 1",
                             "Select EntidadId From Entidades Where Entidad = 12"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(translationDifference(QString::fromUtf8(text)), QString());
    }
}

} // namespace
