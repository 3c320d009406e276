// A writer of one output file in a process of its own, for the tests of
// killed and concurrent writers: writes half of SIZE bytes of CHAR to
// TARGET, prints "half", waits for a line on its standard input, then writes
// the rest and commits. Exit status 0 when the file was committed.
#include "system/OutputFile.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TARGET CHAR SIZE\n", argv[0]);
        return 2;
    }
    const qint64 size = std::stoll(argv[3]);
    const QByteArray half(size / 2, argv[2][0]), rest(size - size / 2, argv[2][0]);
    qv::sys::OutputFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open() || file.device()->write(half) != half.size()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    std::printf("half\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    file.device()->write(rest);
    if (!file.commit()) {
        std::fprintf(stderr, "%s\n", qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
