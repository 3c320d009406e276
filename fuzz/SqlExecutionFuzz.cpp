// libFuzzer target over translated SQL run on a small in-memory database:
// any text the T-SQL translation accepts is run against tables holding the
// kinds of value the suite stores (texts with accents and trailing blanks,
// dates as text, numbers, nulls), so the SQL-Server functions, the QV
// collation and LIKE meet whatever the rewriter makes of the input. It runs
// translated without and with the tables' kinds told, and the two must give
// the same rows (TranslationComparison.h); a run that fails must say why,
// and every value of a result must read back.
#include "TranslationComparison.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString difference = qv::fuzz::translationDifference(text);
    if (!difference.isEmpty()) {
        fprintf(stderr, "the two translations differ: %s\n%s\n", qPrintable(difference), qPrintable(text.left(2000)));
        abort();
    }
    return 0;
}
