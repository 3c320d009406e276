// One data column of a Grid: its key, caption and geometry, how its cells
// are edited and shown, and a free user value that callers keep with it
// (the follow-up screens keep the column's width share in percent there).
#pragma once
#include "grid/GridStyle.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qv::grid {

// The editor a cell opens with.
enum EditorKind { NoEditor = 0, CheckBoxEditor = 2, DropDownListEditor = 4 };

// What the cells hold, for display and editing.
enum DataKind { DefaultData = 0, NumberData = 2, TextData = 3, DateData = 5 };

// Value types of the cells, numbered as automation variant types.
enum ValueType { DefaultValue = 0, IntegerValue = 3, DateValue = 7, TextValue = 8, BooleanValue = 11 };

struct ValueItem
{
    QVariant value;
    QString text;
};

struct GridColumn
{
    QString key;
    QString caption;
    bool hidden = false;
    // Twips; 15 twips to a pixel on screen.
    int width = 1500;
    // New columns are read-only; a caller opens the ones the user may edit.
    bool readOnly = true;
    // 0: no limit.
    int maxLength = 0;
    int valueType = DefaultValue;
    int dataKind = DefaultData;
    QVariant userValue;
    GridStyle style;
    int editorKind = NoEditor;
    int dropDownRows = 8;
    QList<ValueItem> valueItems;
    // Cells draw a bar across the cell filled to their value (0 to 100) in
    // the style's text colour, the value written over it in the grid's.
    bool progressBar = false;
    // Order of the last sort by this column: 0 none, 1 ascending, 2 descending.
    int sortOrder = 0;

    // The text shown for a cell value: the item's text for a value in the
    // list; else a date, or a number with decimals, as the regional settings
    // write it (a date column shows the date alone); else the value itself.
    QString displayText(const QVariant &value) const;
};

// A list of codes whose values a reader tells apart only when they are
// whole (a state, a risk level: "En Proceso" and "En Revisión" both cut to
// "En …"): at most one drop-down's worth of items, each keyed by a whole
// number and none longer than a short phrase. A list of names is not one:
// people are keyed by their codes ("E100"), and branches and managements
// go by longer names.
constexpr int kShortListItems = 20;
constexpr int kShortListChars = 24;
bool isShortList(const GridColumn &column);

} // namespace qv::grid
