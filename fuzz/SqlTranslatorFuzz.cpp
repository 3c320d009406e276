// libFuzzer target over the T-SQL translation: any text is tokenized, parsed
// and rewritten for SQLite or refused with a reason; a text that translates
// must translate again to the same SQLite text.
#include "data/SqlTranslator.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qv::data::Translation first = qv::data::translateSql(text);
    if (!first.ok) {
        if (first.error.isEmpty()) {
            fprintf(stderr, "refused without a reason: %s\n", qPrintable(text));
            abort();
        }
        return 0;
    }
    const qv::data::Translation again = qv::data::translateSql(text);
    if (!again.ok || again.sql != first.sql) {
        fprintf(stderr, "translation is not stable for: %s\n", qPrintable(text));
        abort();
    }
    return 0;
}
