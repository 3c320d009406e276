// qv-xls-reader FILE: the first worksheet of a .xls file read with FreeXL and
// written to standard output as the answer XlsAnswer_p.h describes. The
// workbook layer runs it so that a fault of FreeXL on a damaged file ends
// this process, not the screen.
#include "workbook/XlsAnswer_p.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: qv-xls-reader FILE\n", stderr);
        return 2;
    }
    return qv::workbook::detail::writeXlsAnswer(QString::fromLocal8Bit(argv[1]), stdout) ? 0 : 1;
}
