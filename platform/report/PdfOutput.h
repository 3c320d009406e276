// The PDF writing shared by the PDF export and printing into a file.
#pragma once
#include "report/PageDocument.h"

#include <QList>
#include <QPageLayout>

namespace qv::report {

QPageLayout pageLayoutOf(const PageDocument &doc);
// Every page on the report's own paper, as the PDF export writes it.
void writePdf(const PageDocument &doc, const QString &fileName);
// The pages of `plan` (indexes, in the order painted, a page as often as
// it is named) on `layout`'s paper, through the output file: written whole
// or not at all. Throws OutputError naming the file when it cannot be
// written; the earlier file of that name then stays, and the person has
// been told why.
void writePdf(const PageDocument &doc, const QString &fileName, const QList<int> &plan, const QPageLayout &layout);

} // namespace qv::report
