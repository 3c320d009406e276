// What a widget really paints, for tests: every text drawn, with the font it
// is drawn in and its box, read back from the paint calls of a render; and
// the faults a reader would see in a grid's heading row: a caption drawn
// over its neighbour, or wider than its section and neither wrapped nor
// elided. Boxes are in pixels from the rendered widget's top-left corner.
#pragma once
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

namespace qv::grid {
class Grid;
}

namespace qv::grid::testing {

struct PaintedText
{
    QString text;
    QFont font;
    QRectF box; // advance width by ascent + descent, at the drawn baseline
};

// Every text the widget and its children draw when rendered now.
QList<PaintedText> paintedTexts(QWidget *widget);

// One text per fault of the grid's heading row, naming the caption:
//   "Nombre de la Auditoría" drawn over its neighbour (x 120-262, section 120-220)
//   "Factibilidad" is 84 px wide in its font, its section 60 px, and it is neither wrapped nor elided
// Hidden sections and a grid not shown have none.
QStringList headingFaults(const Grid &grid);

// One text per date or number a grid's rows in view do not show whole: a
// cell whose text has a digit and no letter, elided or wider (in the font
// it is painted in) than its section. Sections the view shows only in part
// are left to scrolling.
//   row 3 "Fecha": "10/02/2009" painted as "10/02/…" (section 58 px)
//   row 3 "Auditoría": "2009001" is 61 px wide in its font, its section 55 px
QStringList cutValueFaults(const Grid &grid);

// One text per fault of the columns keyed `keys` (each must be a shown
// column): a column not wholly inside the view as it is scrolled now, its
// caption not painted whole (on one line or two), and a cell of a row in
// view whose text is not painted whole or is wider than its section,
// whatever the text (a state "En Proceso" painted as "En …").
//   "EstadoId" lies at x 1012-1080, the view shows 0-1000
//   "DiasAtraso": its caption "Días de Atraso" painted as "Días de…" (section 40 px)
//   "EstadoId" row 2: "En Proceso" painted as "En …" (section 31 px)
//   "Nada" is no shown column
QStringList wholeColumnFaults(const Grid &grid, const QStringList &keys);

// One text per column of texts keyed `keys` (each must be a shown column)
// narrower than a reader needs to tell its rows apart: its section under
// twelve average characters of the widest font its cells in view are
// painted in, or under the widest of those cells' texts where that is less.
//   "Observacion" is 40 px wide; 12 average characters of its font take 79 px
//   "Nada" is no shown column
QStringList narrowTextFaults(const Grid &grid, const QStringList &keys);

} // namespace qv::grid::testing
