// libFuzzer target over the caller's reading of qv-xls-reader's answer, the
// protocol between the screen's process and the program that runs FreeXL:
// any answer, cut into pieces anywhere, gives cells or a refusal with both
// reasons, and the cells kept answer every question.
#include "WorkbookChecks.h"
#include "workbook/CellStore_p.h"
#include "workbook/XlsAnswer_p.h"

#include <cstdint>
#include <cstdlib>

using namespace qv::workbook::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte cuts the rest into pieces of its size (the pipe's reads).
    const qsizetype piece = 1 + data[0];
    const QByteArrayView answer(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    qv::workbook::ReadOptions options;
    options.limits.cells = 100000;
    ReadContext context(options);
    CellStore store;
    store.setLimits(options.limits);
    XlsAnswer reader(store, context);
    Failure f;
    for (qsizetype at = 0; at < answer.size() && !f.failed(); at += piece)
        f = reader.feed(answer.sliced(at, std::min(piece, answer.size() - at)));
    if (!f.failed())
        f = reader.finish();
    if (f.failed()) {
        if (f.es.isEmpty() || f.en.isEmpty())
            abort();
        return 0;
    }
    store.finish();
    qv::fuzz::checkCells(store, options.limits.columns);
    return 0;
}
