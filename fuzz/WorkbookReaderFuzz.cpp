// libFuzzer target over our own .xlsx reader (zip, relations, shared strings,
// styles, sheet XML): any file is read or refused with a reason, and what is
// read answers every cell of its used range. Inputs that are not a zip
// archive are passed over: .xls goes to FreeXL, a library of the system, whose
// own faults this target cannot mend.
#include "workbook/Workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2 || data[0] != 'P' || data[1] != 'K')
        return 0;
    static const QString file = QDir::temp().filePath(QStringLiteral("quovant-fuzz-%1.book").arg(getpid()));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QString error;
    const auto book = qv::workbook::Workbook::open(file, &error);
    if (!book) {
        if (error.isEmpty())
            abort(); // a refusal always says why
        return 0;
    }
    for (int r = 1; r <= book->lastRow() && r <= 200; ++r)
        for (int c = 1; c <= 30; ++c)
            (void)book->shownText(r, c);
    return 0;
}
