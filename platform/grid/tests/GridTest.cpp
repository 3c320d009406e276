#include "grid/Grid.h"
#include "grid/GridRowSource.h"
#include "system/RegionalSettings.h"
#include "GridInput.h"
#include "HeadingCheck.h"

#include <QComboBox>
#include <QDate>
#include <QScrollBar>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <QHelpEvent>
#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv::grid;
namespace check = qv::grid::testing;

namespace {

// A grid of three columns and three rows, the middle column hidden.
struct SmallGrid
{
    Grid grid;
    SmallGrid()
    {
        grid.resize(600, 200);
        for (const char *key : {"Id", "Secreto", "Riesgo"}) {
            GridColumn column = grid.column(grid.addColumn(QString::fromLatin1(key)));
            column.caption = QString::fromLatin1(key).toUpper();
            column.width = 1500;
            grid.setColumn(grid.columnCount() - 1, column);
        }
        GridColumn hidden = grid.column(1);
        hidden.hidden = true;
        grid.setColumn(1, hidden);
        GridColumn risk = grid.column(2);
        risk.valueItems = {{1, QStringLiteral("Alta")}, {2, QStringLiteral("Media")}};
        risk.editorKind = DropDownListEditor;
        risk.style.textAlignment = AlignRight;
        grid.setColumn(2, risk);
        grid.setRowCount(3);
        for (int row = 0; row < 3; ++row) {
            grid.setCell(row, 0, row + 10);
            grid.setCell(row, QStringLiteral("Riesgo"), row + 1);
        }
    }
    QModelIndex at(int row, int column) { return grid.view()->model()->index(row, column); }
};

QColor pixel(const QImage &image, const QPoint &point) { return image.pixelColor(point); }

// Gradients and blending may be off by a step or two per channel.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

} // namespace

TEST(Grid, CellsByPositionAndKeyStayInsideTheGrid)
{
    SmallGrid g;
    EXPECT_EQ(g.grid.columnCount(), 3);
    EXPECT_EQ(g.grid.columnIndex(QStringLiteral("Riesgo")), 2);
    EXPECT_EQ(g.grid.columnIndex(QStringLiteral("riesgo")), -1); // keys compare exactly
    EXPECT_EQ(g.grid.cell(1, 0).toInt(), 11);
    EXPECT_EQ(g.grid.cell(2, QStringLiteral("Riesgo")).toInt(), 3);
    EXPECT_FALSE(g.grid.cell(3, 0).isValid());
    EXPECT_FALSE(g.grid.cell(0, QStringLiteral("Nada")).isValid());
    EXPECT_FALSE(g.grid.setCell(3, 0, 1));
    EXPECT_FALSE(g.grid.setCell(0, QStringLiteral("Nada"), 1));

    g.grid.setRowCount(5);
    EXPECT_EQ(g.grid.rowCount(), 5);
    EXPECT_EQ(g.grid.cell(1, 0).toInt(), 11); // growing keeps the rows there
    EXPECT_FALSE(g.grid.cell(4, 0).isValid());
    g.grid.removeAllRows();
    EXPECT_EQ(g.grid.rowCount(), 0);
    EXPECT_EQ(g.grid.columnCount(), 3);
}

// What a cell shows: a value item's text, else dates and decimals as the
// regional settings write them, whatever the column's kind.
TEST(Grid, CellsShowValueItemsAndRegionalDatesAndNumbers)
{
    SmallGrid g;
    EXPECT_EQ(g.at(0, 2).data(Qt::DisplayRole).toString(), QStringLiteral("Alta"));
    EXPECT_EQ(g.at(2, 2).data(Qt::DisplayRole).toString(), QStringLiteral("3")); // no item: the value
    EXPECT_EQ(g.at(0, 2).data(Qt::EditRole).toInt(), 1);

    const qv::sys::RegionalSettings saved = qv::sys::RegionalSettings::current();
    struct Case
    {
        const char *locale;
        int dataKind;
        QVariant value;
        const char *shown;
    };
    const QDateTime midnight(QDate(2009, 8, 7), QTime(0, 0));
    const Case cases[] = {
        {"es_AR", DefaultData, midnight, "07/08/2009"},
        {"es_AR", DefaultData, QDateTime(QDate(2009, 8, 7), QTime(14, 5, 9)), "07/08/2009 14:05:09"},
        {"es_AR", DateData, QDateTime(QDate(2009, 8, 7), QTime(14, 5, 9)), "07/08/2009"},
        {"es_AR", DateData, QDate(2024, 3, 5), "05/03/2024"},
        {"es_AR", DateData, QStringLiteral("2024-03-05"), "05/03/2024"},
        {"es_AR", DefaultData, 12.5, "12,5"},
        {"es_AR", DefaultData, 1234567.25, "1234567,25"},
        {"es_AR", DefaultData, 12.0, "12"},
        {"es_AR", DefaultData, 12, "12"},
        {"es_AR", DefaultData, QStringLiteral("2009-08-07"), "2009-08-07"}, // a text stays as written
        {"en_US", DefaultData, midnight, "08/07/2009"},
        {"en_US", DefaultData, 12.5, "12.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.shown);
        qv::sys::RegionalSettings::setCurrent(qv::sys::RegionalSettings::forLocale(QString::fromLatin1(c.locale)));
        GridColumn column = g.grid.column(0);
        column.dataKind = c.dataKind;
        g.grid.setColumn(0, column);
        g.grid.setCell(0, 0, c.value);
        EXPECT_EQ(g.at(0, 0).data(Qt::DisplayRole).toString(), QString::fromUtf8(c.shown));
    }
    qv::sys::RegionalSettings::setCurrent(saved);
}

TEST(Grid, RowsKeepKindHeadingAndSelection)
{
    SmallGrid g;
    g.grid.setRowType(1, 2);
    g.grid.setHeading(2, true);
    EXPECT_EQ(g.grid.rowType(0), 0);
    EXPECT_EQ(g.grid.rowType(1), 2);
    EXPECT_TRUE(g.grid.isHeading(2));
    EXPECT_FALSE(g.grid.isHeading(7));

    g.grid.setRowSelected(0, true);
    g.grid.setRowSelected(2, true);
    EXPECT_EQ(g.grid.selectedRows(), (QList<int>{0, 2}));
    g.grid.setRowSelected(0, false);
    EXPECT_EQ(g.grid.selectedRows(), (QList<int>{2}));
    g.grid.setCurrentRow(1);
    EXPECT_EQ(g.grid.currentRow(), 1);
}

TEST(Grid, EditingNeedsTheGridSwitchAndAnOpenColumn)
{
    SmallGrid g;
    const auto editable = [&](int column) { return bool(g.at(0, column).flags() & Qt::ItemIsEditable); };
    EXPECT_FALSE(editable(0)); // new grid: no editing
    g.grid.setAllowEdit(true);
    EXPECT_FALSE(editable(0)); // new column: read-only
    GridColumn open = g.grid.column(0);
    open.readOnly = false;
    open.maxLength = 4;
    g.grid.setColumn(0, open);
    EXPECT_TRUE(editable(0));
    g.grid.setAllowEdit(false);
    EXPECT_FALSE(editable(0));

    // The real editors: a length limit on text, a drop-down of the value items.
    g.grid.setAllowEdit(true);
    GridColumn list = g.grid.column(2);
    list.readOnly = false;
    g.grid.setColumn(2, list);
    g.grid.setCell(0, 0, QStringLiteral("texto"));
    g.grid.show();
    g.grid.view()->edit(g.at(0, 0));
    auto *line = g.grid.view()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->maxLength(), 4);
    g.grid.commitEdit();

    g.grid.view()->setCurrentIndex(g.at(1, 2));
    g.grid.view()->edit(g.at(1, 2));
    auto *combo = g.grid.view()->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Media"));
    QSignalSpy changed(&g.grid, &Grid::cellChanged);
    combo->setCurrentIndex(0);
    g.grid.commitEdit();
    EXPECT_EQ(g.grid.cell(1, 2).toInt(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST(Grid, UnknownStyleNameIsRefused)
{
    Grid grid;
    GridStyle style;
    style.background = Qt::red;
    EXPECT_FALSE(grid.setStyle(QStringLiteral("Encabezado"), style));
    EXPECT_FALSE(grid.hasStyle(QStringLiteral("Encabezado")));
    for (const QString &name : Grid::styleNames())
        EXPECT_TRUE(grid.setStyle(name, style)) << name.toStdString();
}

// The columns, the cells and several styles at once end as one at a time.
TEST(Grid, ColumnsRowsAndStylesAtOnce)
{
    SmallGrid one;
    Grid all;
    all.resize(600, 200);
    QList<GridColumn> columns;
    for (int c = 0; c < one.grid.columnCount(); ++c)
        columns << one.grid.column(c);
    all.setColumn(0, columns[0]); // no column yet: nothing
    all.setColumns(columns);
    all.setRowCount(3);
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(all.setRowCells(row, {row + 10, QVariant(), row + 1}));
    ASSERT_EQ(all.columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(all.column(c).key, one.grid.column(c).key);
        EXPECT_EQ(all.view()->isColumnHidden(c), one.grid.view()->isColumnHidden(c));
        EXPECT_EQ(all.view()->columnWidth(c), one.grid.view()->columnWidth(c));
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(all.cell(row, c), one.grid.cell(row, c));
    }
    EXPECT_EQ(all.view()->model()->data(all.view()->model()->index(1, 2)).toString(), QStringLiteral("Media"));

    // A shorter row keeps the later cells; a longer one, or a row outside, changes nothing.
    EXPECT_TRUE(all.setRowCells(0, {99}));
    EXPECT_EQ(all.cell(0, 0).toInt(), 99);
    EXPECT_EQ(all.cell(0, 2).toInt(), 1);
    EXPECT_FALSE(all.setRowCells(1, {1, 2, 3, 4}));
    EXPECT_FALSE(all.setRowCells(3, {1}));
    EXPECT_EQ(all.cell(1, 0).toInt(), 11);

    // New columns keep the rows, emptied.
    all.setColumns({columns[2]});
    EXPECT_EQ(all.rowCount(), 3);
    EXPECT_FALSE(all.cell(0, 0).isValid());

    GridStyle red;
    red.background = Qt::red;
    EXPECT_FALSE(all.setStyles({{QStringLiteral("Normal"), red}, {QStringLiteral("Encabezado"), red}}));
    EXPECT_FALSE(all.style(QStringLiteral("Normal")).background.isValid());
    EXPECT_TRUE(all.setStyles({{QStringLiteral("Normal"), red}, {QStringLiteral("Tip"), red}}));
    EXPECT_EQ(all.style(QStringLiteral("Tip")).background, QColor(Qt::red));
}

// A grid given no style is drawn in the look a style set gives it.
TEST(Grid, ANewGridIsDrawnInItsOwnLook)
{
    SmallGrid plain;
    SmallGrid styled;
    ASSERT_TRUE(styled.grid.setStyle(QStringLiteral("Normal"), styled.grid.style(QStringLiteral("Normal"))));
    EXPECT_EQ(plain.grid.grab().toImage(), styled.grid.grab().toImage());
}

// The heading row's height follows the heading font and the captions.
TEST(Grid, HeadingHeightFollowsItsFontAndCaptions)
{
    SmallGrid g;
    g.grid.show();
    QHeaderView *header = g.grid.view()->horizontalHeader();
    auto heightWith = [&](qreal points, const QString &caption) {
        GridStyle heading = g.grid.style(QStringLiteral("Heading"));
        heading.fontPointSize = points;
        EXPECT_TRUE(g.grid.setStyle(QStringLiteral("Heading"), heading));
        GridColumn column = g.grid.column(0);
        column.caption = caption;
        g.grid.setColumn(0, column);
        QCoreApplication::processEvents();
        return header->sizeHint().height();
    };
    const int small = heightWith(8, QStringLiteral("ID"));
    EXPECT_GT(heightWith(24, QStringLiteral("ID")), small + 10);
    EXPECT_EQ(heightWith(8, QStringLiteral("ID")), small);
    EXPECT_GT(heightWith(8, QStringLiteral("Dos\nlíneas")), small + 5);
}

TEST(Grid, MouseButtonReportsTheCellUnderThePointer)
{
    SmallGrid g;
    g.grid.show();
    QSignalSpy pressed(&g.grid, &Grid::mouseButtonPressed);
    QTableView *view = g.grid.view();
    const QPoint inRow1 = view->visualRect(g.at(1, 2)).center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, inRow1);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(view->viewport()->width() - 2,
                                                                   view->viewport()->height() - 2));
    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(pressed[0][1].toInt(), 1);
    EXPECT_EQ(pressed[0][2].toInt(), 2);
    EXPECT_EQ(pressed[1][1].toInt(), -1); // below the rows
}

// Rows chosen with the mouse as in a list, and the right click of a pop-up:
// on a chosen row it keeps every chosen row and makes that one current, on
// another row it chooses that row alone. Each step starts from the one before.
TEST(Grid, ARightClickKeepsTheRowsChosenWhenItFallsOnOne)
{
    SmallGrid g;
    g.grid.setRowCount(5);
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    QSignalSpy pressed(&g.grid, &Grid::mouseButtonPressed);
    // What the signal's receiver finds when the right button goes down.
    QList<int> selectedAtSignal;
    int currentAtSignal = -2;
    QObject::connect(&g.grid, &Grid::mouseButtonPressed, [&](Qt::MouseButton button, int, int, const QPoint &) {
        if (button == Qt::RightButton) {
            selectedAtSignal = g.grid.selectedRows();
            currentAtSignal = g.grid.currentRow();
        }
    });
    struct Step
    {
        const char *what;
        int row;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QList<int> selected;
        int current;
    };
    const Step steps[] = {
        {"click", 1, Qt::LeftButton, {}, {1}, 1},
        {"Ctrl+click", 3, Qt::LeftButton, Qt::ControlModifier, {1, 3}, 3},
        {"Ctrl+click", 4, Qt::LeftButton, Qt::ControlModifier, {1, 3, 4}, 4},
        {"right click on a chosen row", 1, Qt::RightButton, {}, {1, 3, 4}, 1},
        {"right click on another chosen row", 3, Qt::RightButton, {}, {1, 3, 4}, 3},
        {"right click on a row not chosen", 2, Qt::RightButton, {}, {2}, 2},
        {"Shift+click", 4, Qt::LeftButton, Qt::ShiftModifier, {2, 3, 4}, 4},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(check::clickRow(g.grid, step.row, step.button, step.modifiers));
        EXPECT_EQ(g.grid.selectedRows(), step.selected);
        EXPECT_EQ(g.grid.currentRow(), step.current);
        if (step.button == Qt::RightButton) {
            EXPECT_EQ(selectedAtSignal, step.selected);
            EXPECT_EQ(currentAtSignal, step.current);
            EXPECT_EQ(pressed.last()[1].toInt(), step.row);
        }
    }
    EXPECT_TRUE(g.grid.rowRect(7).isEmpty());
}

// A row style's text colour says what the row is; selecting the row keeps
// it, as it keeps the style's boldness.
TEST(Grid, ASelectedRowKeepsItsRowStyleColour)
{
    SmallGrid g;
    GridStyle selection;
    selection.background = QColor(253, 252, 238);
    selection.foreground = Qt::black;
    ASSERT_TRUE(g.grid.setStyles({{QStringLiteral("Selection"), selection},
                                  {QStringLiteral("InactiveSelection"), selection}}));
    GridStyle main;
    main.foreground = QColor(0, 0, 255);
    main.bold = true;
    ASSERT_TRUE(g.grid.addRowStyle(QStringLiteral("RaizSI"), main));
    ASSERT_TRUE(g.grid.addStyleCondition(QStringLiteral("RaizSI"), QStringLiteral("Riesgo"), Grid::OperatorEqual, 2));
    for (int row = 0; row < 3; ++row)
        g.grid.setCell(row, 0, QStringLiteral("MMMMMMMM"));
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    ASSERT_TRUE(check::clickRow(g.grid, 1));
    ASSERT_TRUE(check::clickRow(g.grid, 2, Qt::LeftButton, Qt::ControlModifier));
    ASSERT_EQ(g.grid.selectedRows(), (QList<int>{1, 2}));
    QCoreApplication::processEvents();
    const QImage image = g.grid.grab().toImage();
    // Pixels of the text in the first cell of a row: blue-ish or dark.
    auto inks = [&](int row) {
        const QRect cell = g.grid.view()->visualRect(g.at(row, 0)).translated(
            g.grid.view()->viewport()->mapTo(&g.grid, QPoint(0, 0)));
        int blue = 0, black = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c = image.pixelColor(x, y);
                blue += c.blue() > 150 && c.red() < 100 && c.green() < 100;
                black += c.blue() < 80 && c.red() < 80 && c.green() < 80;
            }
        return std::pair{blue, black};
    };
    const auto [mainBlue, mainBlack] = inks(1); // selected, of the row style
    const auto [otherBlue, otherBlack] = inks(2); // selected, no row style
    EXPECT_GT(mainBlue, 20);
    EXPECT_LT(mainBlack, mainBlue / 4);
    EXPECT_EQ(otherBlue, 0);
    EXPECT_GT(otherBlack, 20);
}

TEST(Grid, RenderedOffscreenWithItsStylesAndColumns)
{
    SmallGrid g;
    GridStyle heading;
    heading.background = QColor(168, 186, 218);
    heading.background2 = QColor(168, 186, 218);
    heading.fillMode = VerticalGradient;
    heading.foreground = QColor(2, 45, 123);
    heading.bold = true;
    ASSERT_TRUE(g.grid.setStyle(QStringLiteral("Heading"), heading));
    GridStyle normal;
    normal.background = QColor(250, 250, 210);
    ASSERT_TRUE(g.grid.setStyle(QStringLiteral("Normal"), normal));
    GridStyle selection;
    selection.background = QColor(253, 252, 238);
    selection.foreground = Qt::black;
    ASSERT_TRUE(g.grid.setStyle(QStringLiteral("Selection"), selection));
    ASSERT_TRUE(g.grid.setStyle(QStringLiteral("InactiveSelection"), selection));
    g.grid.setRowSelected(2, true);
    g.grid.show();
    QCoreApplication::processEvents();

    QTableView *view = g.grid.view();
    // Hidden column: no room on screen; widths in twips at 15 to a pixel.
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_EQ(view->columnWidth(0), 100);
    EXPECT_EQ(view->columnViewportPosition(2), 100);
    EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));

    const QImage image = g.grid.grab().toImage();
    const QPoint origin = view->viewport()->mapTo(&g.grid, QPoint(0, 0));
    const QRect header = view->horizontalHeader()->geometry();
    // The heading background, clear of the caption text.
    EXPECT_PRED2(near, pixel(image, header.topLeft() + QPoint(view->columnWidth(0) - 6, header.height() / 2)),
                 QColor(168, 186, 218));
    // An unselected cell takes the Normal background, a selected row the Selection one.
    const QRect cell0 = view->visualRect(g.at(0, 0)).translated(origin);
    const QRect cell2 = view->visualRect(g.at(2, 0)).translated(origin);
    EXPECT_PRED2(near, pixel(image, cell0.topRight() + QPoint(-4, 4)), QColor(250, 250, 210));
    EXPECT_PRED2(near, pixel(image, cell2.topRight() + QPoint(-4, 4)), QColor(253, 252, 238));
    // The value item's text is painted: dark pixels inside the right-aligned "Alta" cell.
    const QRect risk = view->visualRect(g.at(0, 2)).translated(origin);
    int dark = 0;
    for (int x = risk.left(); x <= risk.right(); ++x)
        for (int y = risk.top(); y <= risk.bottom(); ++y)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
}

TEST(Grid, RowsSortByAColumnAndKeepTheirKind)
{
    SmallGrid g;
    g.grid.setRowType(0, 3);
    g.grid.sortRows(0, 2);
    EXPECT_EQ(g.grid.cell(0, 0).toInt(), 12);
    EXPECT_EQ(g.grid.cell(2, 0).toInt(), 10);
    EXPECT_EQ(g.grid.rowType(2), 3); // the row's kind travels with it
    EXPECT_EQ(g.grid.cell(2, 2).toInt(), 1);
    EXPECT_EQ(g.grid.column(0).sortOrder, 2);

    // Text without regard to case, empty cells first, equal values in their order.
    const QVariant texts[] = {QStringLiteral("beta"), QVariant(), QStringLiteral("Alfa")};
    for (int row = 0; row < 3; ++row)
        g.grid.setCell(row, 1, texts[row]);
    g.grid.sortRows(1, 1);
    EXPECT_FALSE(g.grid.cell(0, 1).isValid());
    EXPECT_EQ(g.grid.cell(1, 1).toString(), QStringLiteral("Alfa"));
    EXPECT_EQ(g.grid.cell(2, 1).toString(), QStringLiteral("beta"));

    g.grid.sortRows(1, 7); // no such order: nothing moves
    EXPECT_EQ(g.grid.cell(1, 1).toString(), QStringLiteral("Alfa"));
    EXPECT_EQ(g.grid.column(1).sortOrder, 1);

    g.grid.show();
    QSignalSpy clicked(&g.grid, &Grid::headingClicked);
    QHeaderView *header = g.grid.view()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
}

TEST(Grid, GroupsPutAHeadingRowBeforeEachValue)
{
    Grid grid;
    grid.resize(600, 300);
    for (const char *key : {"ObservacionId", "CicloId", "ProcesoId"}) {
        GridColumn column = grid.column(grid.addColumn(QString::fromLatin1(key)));
        column.caption = QString::fromLatin1(key).chopped(2);
        grid.setColumn(grid.columnCount() - 1, column);
    }
    // Observation, cycle, process; rows out of group order.
    const int data[][3] = {{1, 2, 1}, {2, 1, 1}, {3, 2, 2}, {4, 1, 1}, {5, 2, 1}};
    grid.setRowCount(5);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column)
            grid.setCell(row, column, data[row][column]);

    EXPECT_FALSE(grid.addGroup(QStringLiteral("Nada")));
    ASSERT_TRUE(grid.addGroup(QStringLiteral("CicloId")));
    ASSERT_TRUE(grid.addGroup(QStringLiteral("ProcesoId")));
    EXPECT_EQ(grid.groupKeys(), (QStringList{QStringLiteral("CicloId"), QStringLiteral("ProcesoId")}));

    // Heading rows read as -1; data rows as their observation, in their order.
    QList<int> shown;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const bool heading = grid.isHeading(row);
        EXPECT_EQ(grid.rowType(row) != 0, heading);
        shown << (heading ? -1 : grid.cell(row, 0).toInt());
    }
    EXPECT_EQ(shown, (QList<int>{-1, -1, 2, 4, -1, -1, 1, 5, -1, 3}));
    const QAbstractItemModel *model = grid.view()->model();
    EXPECT_EQ(model->index(0, 0).data().toString(), QStringLiteral("Ciclo: 1"));
    EXPECT_EQ(model->index(1, 0).data().toString(), QStringLiteral("    Proceso: 1"));
    EXPECT_EQ(grid.view()->columnSpan(0, 0), 3);
    EXPECT_FALSE(model->index(0, 0).flags() & Qt::ItemIsEditable);

    // Rendered with the group heading style.
    GridStyle groupHeader;
    groupHeader.background = QColor(168, 186, 218);
    groupHeader.foreground = Qt::white;
    ASSERT_TRUE(grid.setStyle(QStringLiteral("GroupHeader"), groupHeader));
    grid.show();
    const QImage image = grid.grab().toImage();
    const QRect first = grid.view()->visualRect(model->index(0, 2))
                            .translated(grid.view()->viewport()->mapTo(&grid, QPoint(0, 0)));
    EXPECT_EQ(image.pixelColor(first.center()), QColor(168, 186, 218));

    grid.removeAllGroups();
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_TRUE(grid.groupKeys().isEmpty());
    EXPECT_FALSE(grid.isHeading(0));
    EXPECT_EQ(grid.view()->columnSpan(0, 0), 1);
}

TEST(Grid, RowStylesFollowTheirConditions)
{
    SmallGrid g;
    GridStyle main;
    main.bold = true;
    main.foreground = colourFromOle(0xFF0000);
    GridStyle other;
    other.bold = false;
    EXPECT_FALSE(g.grid.addRowStyle(QStringLiteral("Normal"), main)); // the grid's own names stay its own
    ASSERT_TRUE(g.grid.addRowStyle(QStringLiteral("RaizSI"), main));
    ASSERT_TRUE(g.grid.addRowStyle(QStringLiteral("RaizNO"), other));
    EXPECT_FALSE(g.grid.addRowStyle(QStringLiteral("RaizSI"), other));
    EXPECT_FALSE(g.grid.addStyleCondition(QStringLiteral("RaizSI"), QStringLiteral("Nada"), Grid::OperatorEqual, 0));
    EXPECT_FALSE(g.grid.addStyleCondition(QStringLiteral("Nada"), QStringLiteral("Id"), Grid::OperatorEqual, 0));
    EXPECT_FALSE(g.grid.addStyleCondition(QStringLiteral("RaizSI"), QStringLiteral("Id"), 5, 0));
    ASSERT_TRUE(g.grid.addStyleCondition(QStringLiteral("RaizSI"), QStringLiteral("Riesgo"), Grid::OperatorEqual, 2));
    ASSERT_TRUE(g.grid.addStyleCondition(QStringLiteral("RaizNO"), QStringLiteral("Riesgo"), Grid::OperatorNotEqual, 2));
    g.grid.setCell(2, QStringLiteral("Riesgo"), QStringLiteral("2")); // text compares as its number
    struct Case
    {
        int row;
        const char *style;
    };
    for (const Case &c : {Case{0, "RaizNO"}, Case{1, "RaizSI"}, Case{2, "RaizSI"}}) {
        EXPECT_EQ(g.grid.rowStyle(c.row), QString::fromLatin1(c.style)) << c.row;
        const QFont font = g.at(c.row, 0).data(Qt::FontRole).value<QFont>();
        EXPECT_EQ(font.bold(), QLatin1String(c.style) == QLatin1String("RaizSI")) << c.row;
    }
    EXPECT_EQ(g.at(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(g.grid.rowStyle(7), QString());
}

TEST(Grid, ExportsToDelimitedText)
{
    SmallGrid g;
    g.grid.setCell(0, 0, QStringLiteral("a;b"));
    g.grid.setCell(1, 0, QStringLiteral("dice \"si\""));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datos.csv"));
    ASSERT_TRUE(g.grid.exportToDelimited(path, QStringLiteral(";")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Hidden columns stay out; value items show their text.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("ID;RIESGO\n\"a;b\";Alta\n\"dice \"\"si\"\"\";Media\n12;3\n"));
    EXPECT_FALSE(g.grid.exportToDelimited(dir.filePath(QStringLiteral("no/such/folder.csv")), QStringLiteral(";")));
}

// Read back by another program: numbers are numbers, dates are dates shown
// dd/mm/yyyy (with the time when they have one), value items and texts are
// the text the cell shows, the hidden column and group heading rows stay out.
TEST(Grid, ExportsToAWorkbook)
{
    SmallGrid g;
    GridColumn when = g.grid.column(g.grid.addColumn(QStringLiteral("Fecha")));
    when.caption = QStringLiteral("FECHA");
    g.grid.setColumn(3, when);
    g.grid.setCell(0, 3, QDate(2010, 6, 30));
    g.grid.setCell(1, 3, QDateTime(QDate(2009, 3, 31), QTime(0, 0)));
    g.grid.setCell(2, 3, QDateTime(QDate(2009, 3, 31), QTime(14, 5)));
    g.grid.setCell(2, 0, 2.5);
    g.grid.setCell(1, 0, QStringLiteral("0012"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datos.xlsx"));
    ASSERT_TRUE(g.grid.exportToWorkbook(path));
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(open(sys.argv[1],'rb')).active\n"
        "for r in ws.iter_rows():\n"
        "    print('|'.join('' if c.value is None else type(c.value).__name__+':'+str(c.value)+\n"
        "        (' '+c.number_format if c.is_date else '') for c in r))\n");
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).toStdString(),
              "str:ID|str:RIESGO|str:FECHA\n"
              "int:10|str:Alta|datetime:2010-06-30 00:00:00 dd/mm/yyyy\n"
              "str:0012|str:Media|datetime:2009-03-31 00:00:00 dd/mm/yyyy\n"
              "float:2.5|int:3|datetime:2009-03-31 14:05:00 dd/mm/yyyy hh:mm:ss\n");
    EXPECT_FALSE(g.grid.exportToWorkbook(dir.filePath(QStringLiteral("no/such/folder.xlsx"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no/such/folder.xlsx"))));
}

namespace {

// A grid with the follow-up screens' heading look: bold Verdana 9, centred
// captions, one column a case.
struct HeadingGrid
{
    Grid grid;
    HeadingGrid()
    {
        grid.resize(900, 200);
        GridStyle heading;
        heading.background = QColor(168, 186, 218);
        heading.foreground = QColor(2, 45, 123);
        heading.fontFamily = QStringLiteral("Verdana");
        heading.fontPointSize = 9;
        heading.bold = true;
        EXPECT_TRUE(grid.setStyle(QStringLiteral("Heading"), heading));
    }
    void setColumns(const QList<QPair<QString, int>> &captionsAndPixels)
    {
        QList<GridColumn> columns;
        for (const auto &c : captionsAndPixels) {
            GridColumn column;
            column.key = column.caption = c.first;
            column.width = c.second * Grid::kTwipsPerPixel;
            column.style.textAlignment = AlignCentre;
            columns << column;
        }
        grid.setColumns(columns);
        grid.show();
        QCoreApplication::processEvents();
    }
    QHeaderView *header() const { return grid.view()->horizontalHeader(); }
    // The texts painted inside a section, top line first.
    QList<check::PaintedText> painted(int section) const
    {
        const int left = header()->sectionViewportPosition(section);
        QList<check::PaintedText> inside;
        for (const check::PaintedText &t : check::paintedTexts(header()))
            if (t.box.left() >= left - 0.5 && t.box.left() < left + header()->sectionSize(section))
                inside << t;
        return inside;
    }
    // The tool-tip shown for the pointer resting on a section.
    QString toolTip(int section)
    {
        QToolTip::hideText();
        const QPoint at(header()->sectionViewportPosition(section) + 3, header()->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, header()->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

} // namespace

// Each caption is laid out in the font it is painted in and painted inside
// its section: whole when it fits, on two lines when its words fit them,
// else elided with the whole caption as its tool-tip.
TEST(GridHeading, CaptionsStayInsideTheirSections)
{
    HeadingGrid g;
    enum Shown { Whole, Wrapped, Elided };
    struct Case
    {
        const char *caption;
        int pixels;
        Shown shown;
        int lines;
    };
    const Case cases[] = {
        {"Riesgo", 120, Whole, 1},
        {"Nº", 30, Whole, 1},
        {"Nombre de la Auditoría", 110, Wrapped, 2},
        // A query's column name, one word: cut before a capital.
        {"ObservacionSeguimientoId", 115, Wrapped, 2},
        {"Factibilidad", 45, Elided, 1},
        {"Fecha de Corrección Estimada", 70, Elided, 2}, // the first words whole, the rest elided
        {"ObservacionSeguimientoNumero", 115, Elided, 2}, // "Observacion" whole, the rest elided
        {"Observación", 0, Whole, 0}, // a section of no width shows nothing
    };
    QList<QPair<QString, int>> columns;
    for (const Case &c : cases)
        columns << qMakePair(QString::fromUtf8(c.caption), c.pixels);
    g.setColumns(columns);
    EXPECT_EQ(check::headingFaults(g.grid).join(QLatin1Char('\n')).toStdString(), "");

    const QFont drawn = g.header()->font();
    EXPECT_EQ(drawn.family(), QStringLiteral("Verdana"));
    EXPECT_TRUE(drawn.bold());
    EXPECT_EQ(drawn.pointSizeF(), 9);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.caption);
        const QList<check::PaintedText> texts = g.painted(i);
        if (c.pixels == 0) {
            EXPECT_TRUE(texts.isEmpty());
            continue;
        }
        ASSERT_FALSE(texts.isEmpty());
        QList<int> baselines;
        QString joined;
        for (const check::PaintedText &t : texts) {
            // Painted in the font the header measures with, and inside the section.
            EXPECT_EQ(t.font.family(), drawn.family());
            EXPECT_EQ(t.font.bold(), drawn.bold());
            EXPECT_EQ(t.font.pointSizeF(), drawn.pointSizeF());
            EXPECT_LE(t.box.right(), g.header()->sectionViewportPosition(i) + c.pixels + 0.5);
            if (!baselines.contains(qRound(t.box.bottom())))
                baselines << qRound(t.box.bottom());
            joined += t.text;
        }
        EXPECT_EQ(baselines.size(), c.lines) << "lines painted";
        EXPECT_EQ(joined.contains(QChar(0x2026)), c.shown == Elided) << joined.toStdString();
        EXPECT_EQ(g.toolTip(i), c.shown == Elided ? QString::fromUtf8(c.caption) : QString());
    }
}

// The heading row takes a second line while a caption needs it, and gives
// it back when its column is widened.
TEST(GridHeading, HeadingRowTakesASecondLineOnlyWhileACaptionNeedsIt)
{
    HeadingGrid g;
    g.setColumns({{QStringLiteral("Riesgo"), 120}, {QStringLiteral("Sucursal"), 120}});
    const int oneLine = g.header()->height();
    GridColumn narrow = g.grid.column(1);
    narrow.caption = QStringLiteral("Fecha Sucursal");
    narrow.width = 60 * Grid::kTwipsPerPixel;
    g.grid.setColumn(1, narrow);
    QCoreApplication::processEvents();
    EXPECT_GE(g.header()->height(), oneLine + QFontMetrics(g.header()->font()).height() - 2);
    EXPECT_EQ(check::headingFaults(g.grid).join(QLatin1Char('\n')).toStdString(), "");

    narrow.width = 200 * Grid::kTwipsPerPixel;
    g.grid.setColumn(1, narrow);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.header()->height(), oneLine);
}

// The check reads the font a style sheet paints with, not the widget's own.
TEST(GridHeading, PaintedTextsCarryTheFontTheyArePaintedIn)
{
    QLabel label(QStringLiteral("Buscador"));
    label.setStyleSheet(QStringLiteral("font: bold 14pt \"Verdana\";"));
    label.resize(300, 40);
    label.show();
    const QList<check::PaintedText> texts = check::paintedTexts(&label);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].text, QStringLiteral("Buscador"));
    EXPECT_TRUE(texts[0].font.bold());
    EXPECT_EQ(texts[0].font.pointSizeF(), 14);
    EXPECT_NEAR(texts[0].box.width(), QFontMetricsF(texts[0].font, &label).horizontalAdvance(QStringLiteral("Buscador")),
                1);
}

namespace {

// The grid `width` x `height` on screen, filling its view; the room it has,
// in twips, for its columns' shares.
int ShowFilling(Grid &grid, int width, int height)
{
    grid.resize(width, height);
    grid.setFillView(true);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    return grid.view()->viewport()->width() * Grid::kTwipsPerPixel;
}

// Rows read through: an audit number and a date a row, one row far down
// holding a longer number than every other.
class AuditRows : public GridRowSource
{
public:
    explicit AuditRows(int count, int longRow) : m_count(count), m_longRow(longRow) {}
    int rowCount() const override { return m_count; }
    QVariant value(int row, int column) const override
    {
        if (column == 0)
            return row == m_longRow ? QStringLiteral("200900123456789") : QString::number(2009000 + row % 1000);
        if (column == 1)
            return QDate(2009, 1 + row % 12, 1 + row % 28);
        return QStringLiteral("Observación número %1 del informe").arg(row);
    }

private:
    int m_count;
    int m_longRow;
};

// A grid of an audit number, a date and a text, each given a width too
// narrow for a number or a date but for the text.
void auditColumns(Grid &grid)
{
    QList<GridColumn> columns;
    for (const auto &[key, width] : {std::pair{"Auditoria", 450}, std::pair{"Fecha", 450}, std::pair{"Texto", 3000}}) {
        GridColumn column;
        column.key = QString::fromLatin1(key);
        column.caption = column.key;
        column.width = width;
        columns << column;
    }
    columns[1].dataKind = DateData;
    grid.setColumns(columns);
}

} // namespace

// A grid that fills its view widens a column whose width would cut its
// dates or numbers to its widest one (a date by its pattern), takes what
// that costs from the wide text column, and gives the last column what the
// others leave; one that does not fill its view cuts them.
TEST(GridFit, DatesAndNumbersShowWholeAndTheLastColumnTakesTheRest)
{
    for (const bool fill : {false, true}) {
        SCOPED_TRACE(fill);
        Grid grid;
        grid.resize(500, 200);
        grid.setFillView(fill);
        auditColumns(grid);
        grid.setRows(std::make_shared<AuditRows>(5, -1));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
        const QStringList faults = check::cutValueFaults(grid);
        if (!fill) {
            EXPECT_EQ(faults.size(), 10) << faults.join('\n').toStdString();
            continue;
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        const QTableView *view = grid.view();
        EXPECT_GT(grid.valueWidth(0), 30);
        EXPECT_EQ(view->columnWidth(0), grid.valueWidth(0));
        EXPECT_EQ(view->columnWidth(1), grid.valueWidth(1));
        EXPECT_EQ(grid.valueWidth(2), 0); // a text with letters counts for nothing
        // The last column ends at the view's edge: nothing empty, nothing to scroll.
        EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        // Twice as wide: the asked widths grow, the last column still fills.
        grid.resize(1000, 200);
        QApplication::processEvents();
        EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());

        // Too narrow for the text: it is cut, and its tool-tip holds it
        // whole; a whole date shows none.
        grid.resize(250, 200);
        QApplication::processEvents();
        const auto toolTip = [&](int column) {
            QToolTip::hideText();
            const QPoint at = view->visualRect(view->model()->index(0, column)).center();
            QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        EXPECT_EQ(toolTip(1), QString());
        EXPECT_EQ(toolTip(2), QStringLiteral("Observación número 0 del informe"));
        EXPECT_TRUE(check::cutValueFaults(grid).isEmpty());
    }
}

// A large grid is measured on some of its rows; a longer number drawn
// later widens its column then, as the reader scrolls to it.
TEST(GridFit, ALongerNumberScrolledIntoViewWidensItsColumn)
{
    Grid grid;
    grid.resize(500, 200);
    grid.setFillView(true);
    auditColumns(grid);
    grid.setRows(std::make_shared<AuditRows>(20000, 12345));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();
    const int measured = grid.valueWidth(0);
    QTableView *view = grid.view();
    // Scrolled as a person scrolls, until the row is drawn.
    view->scrollTo(view->model()->index(12345, 0));
    view->viewport()->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.valueWidth(0) > measured; }));
    QApplication::processEvents();
    EXPECT_EQ(view->columnWidth(0), grid.valueWidth(0));
    EXPECT_TRUE(check::cutValueFaults(grid).isEmpty()) << check::cutValueFaults(grid).join('\n').toStdString();
}

// A grid of a number, an observation's code ("OS-2144"), a date, a state
// from a short list, the days overdue (a number under a caption of three
// words), a name from a list of people and an observation, its widths
// shares of the view: under the whole of it, the whole, over it, and the
// whole of a view narrower than the values and readable names need. The
// numbers, code, dates and states are whole, their captions too, and the
// names readable, whatever the shares; the columns fill the view unless
// they ask for more, when they keep what they asked and the grid scrolls;
// a view too narrow scrolls, its scroll bar at the start.
TEST(GridFit, ValueColumnsStayWholeWhateverTheShares)
{
    const QStringList values{QStringLiteral("Id"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
                             QStringLiteral("Estado"), QStringLiteral("Dias")};
    const QStringList names{QStringLiteral("Nombre"), QStringLiteral("Observacion")};
    const QStringList states{QStringLiteral("Pendiente"), QStringLiteral("En Proceso"),
                             QStringLiteral("En Revisión"), QStringLiteral("Asumida por la Gerencia")};
    struct Case
    {
        const char *why;
        int gridWidth;
        double scale; // of shares adding up to 100
        bool fills;   // the columns end at the view's edge
        bool scrolls;
    };
    const Case cases[] = {
        {"shares of 80 % leave room", 900, 0.8, true, false},
        {"shares of 100 %", 900, 1.0, true, false},
        {"shares of 130 % keep their widths", 900, 1.3, false, true},
        {"a view narrower than the values and names", 300, 1.0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Grid grid;
        const int room = ShowFilling(grid, c.gridWidth, 260);
        QTableView *view = grid.view();
        QList<GridColumn> columns;
        const struct
        {
            const char *key;
            const char *caption;
            int share;
        } shares[] = {// a share narrower than the heading row draws any section
                      {"Id", "Nº", 2},
                      {"Numero", "Número", 3},
                      {"Fecha", "Fecha", 8},
                      {"Estado", "Estado", 7},
                      {"Dias", "Días de Atraso", 4},
                      {"Nombre", "Auditado", 26},
                      {"Observacion", "Observación", 50}};
        int asked = 0;
        for (const auto &s : shares) {
            GridColumn column;
            column.key = QString::fromLatin1(s.key);
            column.caption = QString::fromUtf8(s.caption);
            column.width = qRound(s.share * c.scale * room / 100.0);
            asked += column.width / Grid::kTwipsPerPixel;
            columns << column;
        }
        columns[0].dataKind = NumberData;
        columns[2].dataKind = DateData;
        columns[3].editorKind = DropDownListEditor;
        for (int k = 0; k < states.size(); ++k)
            columns[3].valueItems.append({k + 1, states[k]});
        columns[4].dataKind = NumberData;
        // People listed by their codes: a column of names, not of values.
        columns[5].editorKind = DropDownListEditor;
        columns[5].valueItems = {{QStringLiteral("E500"), QStringLiteral("María de los Ángeles Etchegaray Villanueva")},
                                 {QStringLiteral("E101"), QStringLiteral("Silvia Muñoz")}};
        grid.setColumns(columns);
        grid.setRowCount(8);
        for (int row = 0; row < 8; ++row)
            grid.setRowCells(row, {row + 1, QStringLiteral("OS-%1").arg(2140 + row), QDate(2009, 1 + row, 10 + row),
                                   row % 4 + 1, row * 3, QStringLiteral("E500"),
                                   QStringLiteral("Arqueo de caja sin firma del responsable de la sucursal")});
        grid.setRowSelected(3, true);
        QApplication::processEvents();

        int total = 0;
        for (int i = 0; i < grid.columnCount(); ++i)
            total += view->columnWidth(i);
        const int shown = view->viewport()->width();
        if (c.fills) {
            EXPECT_EQ(total, shown);
        }
        if (c.scale > 1) {
            EXPECT_EQ(total, asked); // what the shares asked, the texts giving what the values took
        }
        EXPECT_EQ(view->horizontalScrollBar()->maximum() > 0, c.scrolls);
        EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
        if (!c.scrolls) {
            EXPECT_EQ(check::wholeColumnFaults(grid, values).join('\n').toStdString(), "");
            EXPECT_EQ(check::narrowTextFaults(grid, names).join('\n').toStdString(), "");
        } else {
            // Each scrolled to as a person scrolls: whole, or readable, once in view.
            for (const QString &key : values + names) {
                view->scrollTo(view->model()->index(0, grid.columnIndex(key)));
                QApplication::processEvents();
                const QStringList faults = values.contains(key) ? check::wholeColumnFaults(grid, {key})
                                                                : check::narrowTextFaults(grid, {key});
                EXPECT_EQ(faults.join('\n').toStdString(), "");
            }
        }
        // In the wide view the name had more than a reader needs: it gave
        // the values what they took beyond the room.
        const int nameAsked = columns[5].width / Grid::kTwipsPerPixel;
        if (c.scale >= 1 && c.gridWidth == 900) {
            EXPECT_LT(view->columnWidth(5), nameAsked);
        }
    }
}

// A column of names (people listed by their codes) or of short texts takes
// no more than its widest text and its caption need, where texts of another
// column are cut: what its share leaves goes to those, in proportion to
// their shares, and the columns still fill the view. Where no text is cut,
// or the names need their share, the shares stand.
TEST(GridFit, ANameColumnLeavesWhatItsLongestNameDoesNotNeedToTheCutTexts)
{
    const QString longName = QStringLiteral("María de los Ángeles Etchegaray Villanueva");
    const QString longText = QStringLiteral("Solicitamos informar las acciones adoptadas para regularizar la observación");
    struct Case
    {
        const char *why;
        QString name, request, answer;
        bool narrowed; // the name's column takes what its name needs
    };
    const Case cases[] = {
        {"a short name beside cut texts", QStringLiteral("Silvia Muñoz"), longText, longText, true},
        {"a short name, the answer empty", QStringLiteral("Silvia Muñoz"), longText, QString(), true},
        {"a name that needs its share", longName, longText, longText, false},
        {"no text cut", QStringLiteral("Silvia Muñoz"), QStringLiteral("Informar"), QStringLiteral("Hecho"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        Grid grid;
        const int room = ShowFilling(grid, 600, 200);
        QTableView *view = grid.view();
        QList<GridColumn> columns;
        for (const auto &[key, share] : {std::pair{"Auditado", 40}, {"Pedido", 30}, {"Respuesta", 30}}) {
            GridColumn column;
            column.key = column.caption = QString::fromLatin1(key);
            column.width = share * room / 100;
            columns << column;
        }
        columns[0].editorKind = DropDownListEditor;
        columns[0].valueItems = {{QStringLiteral("E1"), c.name}};
        grid.setColumns(columns);
        grid.setRowCount(3);
        for (int row = 0; row < 3; ++row)
            grid.setRowCells(row, {QStringLiteral("E1"), c.request, c.answer});
        QApplication::processEvents();

        const int asked = columns[0].width / Grid::kTwipsPerPixel;
        const int width = view->columnWidth(0);
        EXPECT_EQ(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());
        if (!c.narrowed) {
            EXPECT_GE(width, asked);
            continue;
        }
        EXPECT_EQ(check::wholeColumnFaults(grid, {QStringLiteral("Auditado")}).join('\n').toStdString(), "");
        EXPECT_LT(width, asked / 2);
        EXPECT_LE(width, QFontMetrics(view->font()).horizontalAdvance(c.name) * 1.3 + 12);
        // The request takes the rest; an empty answer's column takes nothing of it.
        EXPECT_GT(view->columnWidth(1), columns[1].width / Grid::kTwipsPerPixel);
        // (the last column takes the pixels the shares' rounding leaves)
        if (c.answer.isEmpty()) {
            EXPECT_NEAR(view->columnWidth(2), columns[2].width / Grid::kTwipsPerPixel, 3);
        } else {
            EXPECT_NEAR(view->columnWidth(1), view->columnWidth(2), 3);
        }
    }
}

// A column counts as one of values when every cell shows a number, a date
// or a code (one word of at most 24 characters with a digit), whatever its
// first character; a single name among them makes it a column of texts.
// Beside a long text in a narrow view, a column of values keeps its values
// whole and a column of texts a readable width.
TEST(GridFit, CodesAreValuesAndNamesAreTexts)
{
    const struct
    {
        const char *why;
        QStringList cells;
        bool values;
    } cases[] = {
        {"observation numbers", {"OS-2144", "OS-7", "OS-30215"}, true},
        {"audit codes starting with a letter", {"G000043", "S0902"}, true},
        {"audit codes of digits", {"2009001", "2009901"}, true},
        {"a code of 24 characters", {"ABCDEFGHIJKLMNOPQRSTUVW1"}, true},
        {"a word of 25 characters", {"ABCDEFGHIJKLMNOPQRSTUVWX1"}, false},
        {"names with a number", {"Auditoría de sucursal 1", "Auditoría de sucursal 22"}, false},
        {"words without a digit", {"Caja", "Créditos"}, false},
        {"codes and one name", {"G000043", "G000044", "Sucursal 3"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        Grid grid;
        grid.resize(260, 200);
        grid.setFillView(true);
        QList<GridColumn> columns;
        for (const char *key : {"Celda", "Texto"}) {
            GridColumn column;
            column.key = QString::fromLatin1(key);
            column.caption = column.key;
            column.width = 60 * Grid::kTwipsPerPixel;
            columns << column;
        }
        grid.setColumns(columns);
        grid.setRowCount(int(c.cells.size()));
        for (int row = 0; row < c.cells.size(); ++row)
            grid.setRowCells(row, {c.cells[row], QStringLiteral("Observación de la sucursal número %1").arg(row)});
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        QApplication::processEvents();
        EXPECT_EQ(grid.valueWidth(0) > 0, c.values);
        EXPECT_EQ(grid.readableWidth(0) > 0, !c.values);
        const QString key = QStringLiteral("Celda");
        const QStringList faults = c.values ? check::wholeColumnFaults(grid, {key}) : check::narrowTextFaults(grid, {key});
        EXPECT_EQ(faults.join('\n').toStdString(), "");
        grid.view()->scrollTo(grid.view()->model()->index(0, 1));
        QApplication::processEvents();
        EXPECT_EQ(check::narrowTextFaults(grid, {QStringLiteral("Texto")}).join('\n').toStdString(), "");
    }
}

// A progress-bar cell at 0, 37 and 100 paints a bar across that share of
// its width in the style's colour, with its value over it in a dark,
// readable colour; selected, the bar stays.
TEST(GridBar, ACellPaintsABarFilledToItsValue)
{
    const QColor barColour(205, 211, 188);
    Grid grid;
    grid.resize(400, 200);
    QList<GridColumn> columns;
    GridColumn name;
    name.key = QStringLiteral("Nombre");
    name.width = 1500;
    GridColumn progress;
    progress.key = QStringLiteral("Avance");
    progress.caption = QStringLiteral("% Avance");
    progress.width = 3000;
    progress.progressBar = true;
    progress.valueType = IntegerValue;
    progress.style.foreground = barColour;
    progress.style.textAlignment = AlignRight;
    columns << name << progress;
    grid.setColumns(columns);
    const int values[] = {0, 37, 100};
    grid.setRowCount(3);
    for (int row = 0; row < 3; ++row)
        grid.setRowCells(row, {QStringLiteral("Fila %1").arg(row), values[row]});
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setRowSelected(2, true);
    QApplication::processEvents();

    const QTableView *view = grid.view();
    const QImage shot = view->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(values[row]);
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        // A column of the cell is the bar's when any of its pixels is.
        int filled = 0;
        int dark = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) {
            bool bar = false;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                bar = bar || c == barColour;
                dark += qGray(c.rgb()) < 100;
            }
            filled += bar;
        }
        EXPECT_NEAR(filled, cell.width() * values[row] / 100.0, 1.0) << "cell " << cell.width() << " px";
        EXPECT_GT(dark, 10); // the value, written over the bar
    }
}
