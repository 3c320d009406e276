// The PDF writing shared by the PDF export and unattended printing.
#pragma once
#include "report/PageDocument.h"

#include <QPageLayout>

namespace qv::report {

QPageLayout pageLayoutOf(const PageDocument &doc);
// Throws std::runtime_error, saying why, when the file cannot be written
// whole; the earlier file of that name then stays.
void writePdf(const PageDocument &doc, const QString &fileName);

} // namespace qv::report
