// The look of the group rows of the follow-up screens' grids (the consoles
// and the audit-observation import group their rows by audit or by cycle
// and process): a heading row white on blue in bold Verdana 8.
#pragma once

namespace qv::grid {
class Grid;
}

namespace QvSeguimiento {

// Sets the grid's "GroupHeader" and "GroupFooter" styles.
void SetGroupStyles(qv::grid::Grid *grid);

} // namespace QvSeguimiento
