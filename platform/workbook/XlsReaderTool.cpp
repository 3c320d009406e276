// qv-xls-reader FILE: the cells of the first worksheet of a .xls file on
// standard output, one "row<TAB>column<TAB>kind<TAB>value" line each after a
// first line "OK" (or "ERR<TAB>reason"). The workbook layer runs it so that a
// fault of FreeXL on a damaged file ends this process, not the screen.
#include "workbook/Workbook.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: qv-xls-reader FILE\n", stderr);
        return 2;
    }
    const QByteArray out = qv::workbook::detail::xlsCells(QString::fromLocal8Bit(argv[1]));
    return std::fwrite(out.constData(), 1, size_t(out.size()), stdout) == size_t(out.size()) ? 0 : 1;
}
