// What a run's pages show a reader, read from the page model rather than
// from the PDF: every text inside its field, the controls of one designed
// row on one line, no heading left as the last thing on a page. Each item's
// section, control and rectangle are read against the designed top and
// the band the run kept for it.
#pragma once
#include "report/PageDocument.h"

#include <QStringList>

namespace qv::report::testing {

// One text per fault found, naming the page and the controls:
//   page 2: FComentarios "Gerencia de la" runs out of its field
//   page 2: FComentarios "Gerencia de la" runs below its field
//   page 1: lblAuditores not on the row of FAuditores (Detail, designed at 1200)
//           (a text of the row lower or higher by more than a third of a line)
//   page 3: heading GRPTareaIdH last on the page (a page that ended full,
//           not at a page break or new page its layout asked for)
// A heading is a group header, or a sub-report's report header (the
// report's own opens the run).
QStringList pageModelFaults(const PageDocument &doc);

} // namespace qv::report::testing
