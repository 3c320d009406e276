/*
 * Builds a grid's columns from dictionary rows, gives the grid its named styles and keeps column
 * widths proportional to the grid. Each row passes through a working copy of a column, which is
 * written back even when reading the row fails halfway. The row's percentage share is kept in the
 * column's userValue, and the later resizing step works from that value, so the columns must be
 * configured first. Failures surface as a false result, except in drop-down lists, where an
 * unreadable item is dropped. The last two functions convert values between the database and the
 * cells, and the query-filled lists use the first of them for their keys.
 */
#include "runtime/GridDictionary.h"

#include "automation/AutomationError.h"
#include "data/KDProcedure.h"
#include "runtime/MFunciones.h"
#include "runtime/ModuleSettings.h"
#include "runtime/MFunctions.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>

namespace QvSeguimiento {

using qv::grid::GridColumn;
using qv::grid::GridStyle;

namespace {


// Null and text that is no number give no code: the row's setting is skipped.
int codeOf(const qv::Variant &value)
{
    // The -1 matches no case in applyRow's switches: the data type then stays as the screen type
    // left it, and the alignment becomes left.
    return value.isNumeric() ? int(value.toInt()) : -1;
}

// An item "value:text", or "id - text" with a whole-number id as the
// screens' lists write it; any other item is its own value, without text.
void fillLiteralList(GridColumn &column, const QString &list)
{
    // Whitespace is required on both sides of the dash, so "3 - Closed" gives value 3 with text
    // Closed, while "A-1" or "3-1" stays whole.
    static const QRegularExpression idAndText(QStringLiteral("^\\s*(-?\\d+)\\s+-\\s+(.*)$"));
    const QStringList items = list.split(QLatin1Char('|'));
    // Replaces the 20 rows applyRow set beforehand; lists filled by a query keep the 20.
    column.dropDownRows = int(items.size());
    for (const QString &item : items) {
        const QRegularExpressionMatch m = idAndText.match(item);
        // A colon wins over the dash form: "5 - 10:Range" is split at the colon, giving the value
        // "5 - 10".
        if (!item.contains(QLatin1Char(':')) && m.hasMatch())
            column.valueItems.append({m.captured(1), m.captured(2).trimmed()});
        else
            column.valueItems.append({GetToken(item, QStringLiteral(":"), 0), GetToken(item, QStringLiteral(":"), 1)});
    }
}

// A query that fails or finds nothing leaves the list empty; a row whose
// item cannot be read is skipped.
void fillQueryList(GridColumn &column, const qv::Variant &sentence, qv::data::KDProcedure &procedure)
{
    const QString text = QvInformes::ValueOrEmpty(sentence).toText();
    const auto rows = procedure.getData(Settings().mApplicationName, text, qv::Variant(),
                                        qv::data::KDProcedure::CommandText);
    if (!rows)
        return;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        // The try sits inside the loop so that one bad row costs just its own item and moveNext
        // still runs. Errors from moving through the rows are not caught here and end the whole
        // configuration.
        try {
            column.valueItems.append({CellValue(rows->value(0)), rows->value(1).toText()});
        } catch (const qv::AutomationError &) {
        }
    }
}

// Order matters: the screen type sets editor and value type first, then SQLDataType may overwrite
// the value type and data kind. A CheckBox with type 11 stays a Boolean value with number data,
// but a DTPicker with type 200 ends up as text.
void applyRow(GridColumn &column, qv::data::Recordset &row, int gridWidth, qv::data::KDProcedure &procedure)
{
    const QString screenType = row.value(QStringLiteral("ScreenType")).toText();
    if (screenType == QLatin1String("CheckBox")) {
        column.valueType = qv::grid::BooleanValue;
        column.editorKind = qv::grid::CheckBoxEditor;
    } else if (screenType == QLatin1String("ComboBox")) {
        column.editorKind = qv::grid::DropDownListEditor;
        column.dropDownRows = 20;
        const qv::Variant sentence = row.value(QStringLiteral("RelationSentence"));
        // The bar alone decides: text containing one is split into items, anything else is run as
        // a query. A literal list of a single item therefore needs a bar too, and a query must not
        // contain one.
        if (sentence.toText().contains(QLatin1Char('|'), Qt::CaseInsensitive))
            fillLiteralList(column, sentence.toText());
        else
            fillQueryList(column, sentence, procedure);
    } else if (screenType == QLatin1String("ListBox")) {
        column.editorKind = qv::grid::DropDownListEditor;
    } else if (screenType == QLatin1String("DTPicker")) {
        column.valueType = qv::grid::DateValue;
        column.dataKind = qv::grid::DateData;
    } else if (screenType == QLatin1String("PGBar")) {
        column.editorKind = qv::grid::NoEditor;
        column.valueType = qv::grid::IntegerValue;
        column.style.foreground = qv::grid::colourFromOle(12374989);
        column.style.fillMode = qv::grid::VerticalGradient;
        column.style.borderSides = 0;
        column.progressBar = true;
    }

    switch (codeOf(row.value(QStringLiteral("SQLDataType")))) {
    case 11: case 131: case 6: case 3:   // boolean, numeric, currency, integer
        column.dataKind = qv::grid::NumberData;
        column.style.formatText = QStringLiteral("FormatText Event");
        break;
    case 135:                            // time stamp
        column.dataKind = qv::grid::DateData;
        column.valueType = qv::grid::DateValue;
        break;
    case 200: case 201:                  // variable and long text
        column.dataKind = qv::grid::TextData;
        column.valueType = qv::grid::TextValue;
        break;
    default:
        break;
    }

    switch (codeOf(row.value(QStringLiteral("Alignment")))) {
    case 1: column.style.textAlignment = qv::grid::AlignCentre; break;
    case 2: column.style.textAlignment = qv::grid::AlignRight; break;
    default: column.style.textAlignment = qv::grid::AlignLeft; break;
    }

    column.caption = row.value(QStringLiteral("FieldCaption")).toString();
    const qv::Variant enabled = row.value(QStringLiteral("IsEnabled"));
    // Editing is opened here but never closed: a null or false IsEnabled leaves readOnly as the
    // new column came.
    if (!enabled.isNull() && enabled.toBool())
        column.readOnly = false;
    const bool visible = row.value(QStringLiteral("IsVisible")).toBool();
    column.hidden = !visible;
    const double share = row.value(QStringLiteral("ColumnWidth")).toDouble();
    // A share of 25 in a grid 12000 twips wide gives 3000 twips.
    column.width = qRound(share * gridWidth / 100.0);
    // Remembered for ApplyDictionaryWidths, which has no access to the dictionary rows. A hidden
    // column stores 0, so it takes no part in later sharing.
    column.userValue = visible ? share : 0.0;
    column.maxLength = WholeNumber(row.value(QStringLiteral("Length")));
}

GridStyle bordered(GridStyle style)
{
    style.background = Qt::white;
    style.background2 = Qt::white;
    style.borderColor = Qt::black;
    style.borderSides = qv::grid::AllBorders;
    return style;
}

// Clears the picture flag along with setting the gradient; font, borders and text colour pass
// through for the caller to set.
GridStyle shaded(GridStyle style, quint32 background, quint32 background2)
{
    style.hasPicture = false;
    style.background = qv::grid::colourFromOle(background);
    style.background2 = qv::grid::colourFromOle(background2);
    style.fillMode = qv::grid::VerticalGradient;
    return style;
}

GridStyle selection(GridStyle style, quint32 background, quint32 background2, quint32 border)
{
    style = shaded(style, background, background2);
    style.foreground = Qt::black;
    style.borderColor = qv::grid::colourFromOle(border);
    style.borderSides = qv::grid::BorderTop | qv::grid::BorderBottom;
    style.bold = true;
    return style;
}

} // namespace

bool ApplyGridStyles(qv::grid::Grid *grid)
{
    if (!grid)
        return false;
    using Change = GridStyle (*)(GridStyle);
    // Each entry pairs a style name with a function that edits a copy of the grid's current style,
    // so whatever the function does not assign is kept.
    const std::pair<const char *, Change> changes[] = {
        {"Frozen", bordered},
        {"Normal", bordered},
        {"GridBackground",
         [](GridStyle s) {
             s.background = Qt::white;
             s.background2 = qv::grid::colourFromOle(16577775);
             return s;
         }},
        {"Heading",
         [](GridStyle s) {
             s = shaded(s, 14334632, 15523027);
             s.foreground = qv::grid::colourFromOle(8072450);
             s.borderSides = 0;
             s.fontFamily = QStringLiteral("verdana");
             s.fontPointSize = 9;
             s.bold = true;
             return s;
         }},
        {"Selection", [](GridStyle s) { return selection(s, 15662333, 14481402, 6739425); }},
        {"InactiveSelection", [](GridStyle s) { return selection(s, 16316407, 15855598, 14078671); }},
        {"Tip",
         [](GridStyle s) {
             s.background = qv::grid::colourFromOle(65535);
             s.background2 = qv::grid::colourFromOle(255);
             return s;
         }},
    };
    // All in one pass: each style set alone restyles and re-measures the view.
    QList<QPair<QString, GridStyle>> styles;
    for (const auto &[name, change] : changes) {
        const QString styleName = QString::fromLatin1(name);
        // All styles are read before any is set, so one entry's change cannot leak into another's
        // starting point.
        styles.append({styleName, change(grid->style(styleName))});
    }
    return grid->setStyles(styles);
}

bool ConfigureGridFromDictionary(qv::grid::Grid *grid, const qv::data::RecordsetPtr &fields)
{
    if (!grid)
        return false;
    // An editable grid; screens showing read-only data switch editing off again.
    grid->setAllowEdit(true);
    grid->setAllowAddRows(true);
    grid->setAllowDeleteRows(true);
    // Shares of the width that cut no date or number and leave no room over.
    grid->setFillView(true);
    if (!fields)
        return false;

    qv::data::KDProcedure procedure;
    try {
        // Measured once over the whole grid, whereas ApplyDictionaryWidths shares out the narrower
        // width from ColumnsWidthTwips.
        const int gridWidth = grid->widthTwips();
        for (fields->moveFirst(); !fields->isEOF(); fields->moveNext()) {
            // The name is read before addColumn runs, so a row whose FieldName cannot be read adds
            // no column.
            const int index = grid->addColumn(fields->value(QStringLiteral("FieldName")).toString());
            GridColumn column = grid->column(index);
            // What the row set before a failure stays with the column.
            struct WriteBack
            {
                // Declared after the column it refers to, hence destroyed before it; the
                // destructor runs at the normal end of each pass and also while an exception
                // leaves the loop.
                qv::grid::Grid *grid;
                int index;
                GridColumn &column;
                ~WriteBack() { grid->setColumn(index, column); }
            } writeBack{grid, index, column};
            applyRow(column, *fields, gridWidth, procedure);
        }
    } catch (const qv::AutomationError &) {
        return false;
    }
    return ApplyGridStyles(grid);
}

int ColumnsWidthTwips(const qv::grid::Grid *grid)
{
    // The grid must not be null here; ApplyDictionaryWidths checks that before calling.
    const QTableView *view = grid->view();
    // The scroll bar's room is deducted whether or not it is showing, so its appearance does not
    // change the shares. With 820 pixels, a frame of 1 and a bar of 18, 800 pixels remain, or
    // 12000 twips.
    int pixels = grid->width() - 2 * view->frameWidth()
               - view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // isHidden tells whether the header was hidden explicitly; isVisible would also be false while
    // the window has not been shown yet.
    if (!view->verticalHeader()->isHidden())
        pixels -= view->verticalHeader()->width();
    // The floor of 0 keeps a very small grid from producing negative column widths.
    return std::max(0, pixels) * 15; // twips a pixel, as the grid counts them
}

void ApplyDictionaryWidths(qv::grid::Grid *grid)
{
    if (!grid)
        return;
    const int gridWidth = ColumnsWidthTwips(grid);
    for (int i = 0; i < grid->columnCount(); ++i) {
        GridColumn column = grid->column(i);
        // Computed from the stored share, not the present width, so rounding does not build up
        // over repeated resizes. A width changed by hand is overwritten.
        column.width = qRound(column.userValue.toDouble() * gridWidth / 100.0);
        grid->setColumn(i, column);
    }
}

QVariant CellValue(const qv::Variant &value)
{
    switch (value.type()) {
    case qv::Variant::Type::Bool: return value.toBool();
    case qv::Variant::Type::Int: return value.toInt();
    case qv::Variant::Type::Double: return value.toDouble();
    case qv::Variant::Type::Date: return value.toDateTime();
    case qv::Variant::Type::String: return value.toString();
    // Types not listed also become an invalid QVariant, just like Empty and Null.
    default: return {};
    }
}

qv::Variant VariantOfCell(const QVariant &cell)
{
    switch (cell.typeId()) {
    // An empty cell comes back as Null, so a value that was Empty before CellValue does not return
    // as Empty.
    case QMetaType::UnknownType: return qv::Variant::null();
    case QMetaType::Bool: return cell.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // The four integer types share one 64-bit form, so the cell's original integer width is not
    // preserved.
    case QMetaType::ULongLong: return qint64(cell.toLongLong());
    case QMetaType::Double: return cell.toDouble();
    case QMetaType::QDateTime: return cell.toDateTime();
    case QMetaType::QDate: return cell.toDate();
    // Types without a case of their own, such as float, go back as text.
    default: return cell.toString();
    }
}

} // namespace QvSeguimiento
