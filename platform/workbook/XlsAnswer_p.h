// The answer of qv-xls-reader, the program that reads a .xls with FreeXL in
// a process of its own, one line at a time:
//   OK<TAB>rows<TAB>columns            the sheet's size, first
//   row<TAB>column<TAB>kind<TAB>value  a cell; kind n (number), d (ISO date), t (text)
//   END                                the answer is whole
//   ERR<TAB>spanish<TAB>english        the file is refused (in place of any line)
// Texts escape "\\", tab, line feed and carriage return with a backslash.
// The program writes it (writeXlsAnswer); the caller reads it (XlsAnswer),
// trusting nothing: a reader that stopped half-way leaves an answer without
// END, and any line that does not read refuses the file.
#pragma once
#include "workbook/WorkbookReading_p.h"

#include <cstdio>
#include <string>

namespace qv::workbook::detail {

class CellStore;

class XlsAnswer
{
public:
    static constexpr qsizetype kMaxLine = 4 * 1024 * 1024;

    XlsAnswer(CellStore &store, ReadContext &context) : m_store(store), m_context(context) {}
    // The next piece of the answer, cut anywhere; a failure ends the reading.
    Failure feed(QByteArrayView piece);
    // No more comes: a failure unless the answer was whole.
    Failure finish();
    bool isDone() const { return m_state != Head && m_state != Cells; }

private:
    Failure line(QByteArrayView line);
    Failure unreadable(const QString &why) const;

    CellStore &m_store;
    ReadContext &m_context;
    std::string m_partial;
    std::string m_text;
    enum { Head, Cells, Whole, Refused } m_state = Head;
    qint64 m_rows = 0;
    qint64 m_lines = 0;
    Failure m_refusal;
};

// What qv-xls-reader runs: reads `path` with FreeXL in this process and
// writes the answer to `out`; false when writing failed.
bool writeXlsAnswer(const QString &path, std::FILE *out);

} // namespace qv::workbook::detail
