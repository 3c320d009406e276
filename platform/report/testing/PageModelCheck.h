// What a run's pages show a reader, read from the page model rather than
// from the PDF: every text inside its field, the controls of one designed
// row on one line, no heading left as the last thing on a page, no footer
// as the first, no caption at a page's foot without its field, no page
// footer at the paper's edge, no page with nothing between its header and
// footer. Each item's section, control and rectangle are read against the
// designed top and the band the run kept for it.
#pragma once
#include "report/PageDocument.h"

#include <QStringList>

namespace qv::report::testing {

// One text per fault found, naming the page and the controls:
//   page 2: FComentarios "Gerencia de la" runs out of its field
//   page 2: FComentarios "Gerencia de la" runs below its field
//   page 2: lblEvento "Evento" drawn below its band (GRPAuditoriaIdH)
//           (a glyph under the foot of the band it was placed in)
//   page 1: FEntidad "Banco Regional del Centro S.A. —..." runs past the margin
//           (a line drawn in the page's left or right margin)
//   page 1: lblAuditores not on the row of FAuditores (Detail, designed at 1200)
//           (a text of the row lower or higher by more than a third of a line)
//   page 3: heading GRPTareaIdH last on the page (a page that ended full,
//           not at a page break or new page its layout asked for, with
//           something above the heading)
//   page 4: footer GRPGerenciaIdF first on the page (after a page that
//           ended full; a footer that runs on from the page before is not)
//   page 2: empty body (nothing to read outside the page header and
//           footer, on a report of more than one page: rules, lines and
//           empty boxes alone are an empty body)
//   page 1: lblAuditados "Copia de Este Informe :" left at the page's foot,
//           FAuditados on the next page (a caption the last text of its
//           band on a page, the text under it the band's first on the next)
//   page 3: FPaginas "10" ends 1.3 mm from the paper's edge (a page
//           footer's ink in the 5 mm at the paper's foot that printers
//           leave blank)
// A heading is a group header, or a sub-report's report header (the
// report's own opens the run); a footer a group footer or a report footer.
// Only items that show something count.
QStringList pageModelFaults(const PageDocument &doc);

} // namespace qv::report::testing
