// The PDF writing shared by the PDF export and unattended printing.
#pragma once
#include "report/PageDocument.h"

#include <QPageLayout>

namespace qv::report {

QPageLayout pageLayoutOf(const PageDocument &doc);
// Throws std::runtime_error when the file cannot be written.
void writePdf(const PageDocument &doc, const QString &fileName);

} // namespace qv::report
