// The named styles the screens' group rows are painted in: the heading
// row white bold on blue, the footer row (when shown) brown on light grey.
#include "runtime/GridGroups.h"

#include "grid/Grid.h"

namespace QvSeguimiento {

void SetGroupStyles(qv::grid::Grid *grid)
{
    auto style = [](quint32 back, quint32 text) {
        qv::grid::GridStyle s;
        s.background = qv::grid::colourFromOle(back);
        s.foreground = qv::grid::colourFromOle(text);
        s.fontFamily = QStringLiteral("Verdana");
        s.fontPointSize = 8;
        s.bold = true;
        s.textAlignment = qv::grid::AlignLeft;
        return s;
    };
    grid->setStyles({{QStringLiteral("GroupHeader"), style(14334632, 16777215)},
                     {QStringLiteral("GroupFooter"), style(15200237, 3295041)}});
}

} // namespace QvSeguimiento
