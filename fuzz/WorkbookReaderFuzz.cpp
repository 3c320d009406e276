// libFuzzer target over our own .xlsx reader (zip, relations, shared strings,
// styles, sheet XML through the scanner): any file is read or refused with a
// reason for a person and one for the log, and what is read answers every
// cell it keeps. Inputs that are not a zip archive are passed over: .xls has
// targets of its own (xls, xlsanswer).
#include "WorkbookChecks.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || data[0] != 'P' || data[1] != 'K')
        return 0;
    const QString file = qv::fuzz::inputFile(data, size, "book");
    // Limits small enough that a bomb in a few kilobytes is refused quickly.
    qv::workbook::ReadOptions options;
    options.limits.cells = 200000;
    options.limits.textBytes = 16 * 1024 * 1024;
    options.limits.columns = 1 + int(size % qv::workbook::Workbook::kMaxColumns);
    qv::workbook::ReadError error;
    const auto book = qv::workbook::Workbook::open(file, options, &error);
    if (!book) {
        if (error.message.isEmpty() || error.detail.isEmpty())
            abort(); // a refusal always says why, to both
        return 0;
    }
    qv::fuzz::checkCells(*book, options.limits.columns);
    return 0;
}
