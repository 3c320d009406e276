// What both engine benchmarks share: the report-throughput data read from
// its TSV file, and the RBENCH layout's code-behind (registered on load).
#pragma once
#include "../tests/FakeRecordset.h"

#include <QString>
#include <memory>

// The rows of a TSV file, its first line naming the columns; null when the
// file cannot be read.
std::shared_ptr<FakeRecordset> readTsv(const QString &file);
