// libFuzzer target over .xls files read the way the screen reads them: the
// file goes to the program qv-xls-reader (FreeXL, a library of the system,
// in a process of its own) and its answer is read back. A crash of the
// program is contained when the file is refused with its reasons; those are
// counted and told at the end. The fuzzer sees this process's coverage only.
#include "WorkbookChecks.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct Tally
{
    long read = 0;
    long refused = 0;
    long contained = 0;
    ~Tally()
    {
        std::fprintf(stderr, "fuzz_xls: %ld read, %ld refused, %ld reader crashes contained\n", read, refused, contained);
    }
};
Tally tally;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (size < 8 || QByteArrayView(reinterpret_cast<const char *>(data), 8) != ole2)
        return 0;
    const QString file = qv::fuzz::inputFile(data, size, "xls");
    qv::workbook::ReadError error;
    const auto book = qv::workbook::Workbook::open(file, qv::workbook::ReadOptions{}, &error);
    if (!book) {
        if (error.message.isEmpty() || error.detail.isEmpty())
            abort();
        ++tally.refused;
        if (error.detail.contains(QStringLiteral("the .xls reader stopped on it")))
            ++tally.contained;
        return 0;
    }
    ++tally.read;
    qv::fuzz::checkCells(*book, qv::workbook::Workbook::kMaxColumns);
    return 0;
}
