// The grid rule of the follow-up screens: a grid's columns come from the
// DictionaryFields rows of a table, never from code. Callers select the rows
// ("Select * From DictionaryFields Where TableName = '...' Order By FieldId")
// and, when the grid changes size, give the columns back their share of it.
#pragma once
#include "data/Recordset.h"
#include "grid/Grid.h"

namespace QvSeguimiento {

// Appends one column per row, in the record set's order, and gives the grid
// its named styles; the grid then fills its view (Grid::setFillView), so a
// share that would cut a date, a number, a state or another value of a short
// list, or its caption, is widened at the expense of the columns of texts,
// and the last column takes what the shares leave. False when `fields` is
// nothing or a row cannot be applied (the columns appended so far stay; the
// styles are then not set).
bool ConfigureGridFromDictionary(qv::grid::Grid *grid, const qv::data::RecordsetPtr &fields);

// The module's look of every grid: the seven named styles with the
// dictionary grids' colours and heading font. False when the grid does not
// know one of the names.
bool ApplyGridStyles(qv::grid::Grid *grid);

// Every column's width back to its dictionary share of the columns' width
// (below); hidden columns keep a share of 0.
void ApplyDictionaryWidths(qv::grid::Grid *grid);
// The width the columns share, in twips: the grid less its row selectors,
// its frame and the room of an upright scroll bar, so that columns summing
// to 100 per cent end inside the grid and the last one is never cut.
int ColumnsWidthTwips(const qv::grid::Grid *grid);

// A database value as a grid cell holds it (Empty and Null: no value), and back.
QVariant CellValue(const qv::Variant &value);
qv::Variant VariantOfCell(const QVariant &cell);

} // namespace QvSeguimiento
