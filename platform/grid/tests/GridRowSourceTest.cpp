// Rows read through from a source: every operation of the grid gives the
// same cells, texts and exports as on rows whose cells were copied in, a
// written cell becomes the grid's own without touching the source, and the
// grid lets go of the source when its rows go.
#include "grid/Grid.h"
#include "grid/GridRowSource.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace qv::grid;

namespace {

// Id, cycle (repeated), a text in mixed case with gaps, a date with gaps,
// a risk listed by value items; rows out of every order.
class TableSource : public GridRowSource
{
public:
    TableSource()
    {
        const char *const texts[] = {"beta", "Alfa", "gamma", "alfa", "Delta", ""};
        for (int i = 0; i < 23; ++i) {
            const int id = (i * 7) % 23 + 1;
            QVariant text = i % 6 == 5 ? QVariant() : QVariant(QString::fromLatin1(texts[i % 6]));
            QVariant date = i % 4 == 3 ? QVariant() : QVariant(QDate(2010, 1 + i % 12, 1 + (i * 5) % 28));
            rows.append({id, 1 + (i * 3) % 4, text, date, 1 + i % 2});
        }
    }
    int rowCount() const override { return int(rows.size()); }
    QVariant value(int row, int column) const override { return rows.value(row).value(column); }
    QList<QList<QVariant>> rows;
};

void addColumns(Grid &grid)
{
    grid.resize(700, 400);
    for (const char *key : {"Id", "CicloId", "Texto", "Fecha", "RiesgoId"}) {
        GridColumn column = grid.column(grid.addColumn(QString::fromLatin1(key)));
        column.caption = QString::fromLatin1(key);
        column.width = 1500;
        if (column.key == QLatin1String("Fecha"))
            column.dataKind = DateData;
        if (column.key == QLatin1String("RiesgoId"))
            column.valueItems = {{1, QStringLiteral("Alta")}, {2, QStringLiteral("Media")}};
        grid.setColumn(grid.columnCount() - 1, column);
    }
}

// Everything a reader of the grid sees: kinds, cells, shown texts, and the export.
QStringList seen(Grid &grid)
{
    QStringList lines;
    const QAbstractItemModel *model = grid.view()->model();
    for (int row = 0; row < grid.rowCount(); ++row) {
        QString line = QStringLiteral("%1/%2:").arg(grid.rowType(row)).arg(grid.isHeading(row));
        for (int c = 0; c < grid.columnCount(); ++c)
            line += QStringLiteral("|%1=%2").arg(grid.cell(row, c).toString(), model->index(row, c).data().toString());
        lines << line;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("filas.csv"));
    if (!grid.exportToDelimited(path, QStringLiteral(";")))
        return {QStringLiteral("export failed")};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    lines << QString::fromUtf8(file.readAll());
    return lines;
}

} // namespace

TEST(GridRowSource, ReadThroughRowsSortGroupAndExportAsCopiedRows)
{
    struct Case
    {
        const char *name;
        std::function<void(Grid &)> steps;
    };
    const Case cases[] = {
        {"as read", [](Grid &) {}},
        {"text ascending, then date descending",
         [](Grid &g) {
             g.sortRows(2, 1);
             g.sortRows(3, 2);
         }},
        {"grouped by cycle, sorted by text inside",
         [](Grid &g) {
             g.addGroup(QStringLiteral("CicloId"));
             g.sortRows(2, 1);
         }},
        {"two levels, then ungrouped",
         [](Grid &g) {
             g.addGroup(QStringLiteral("CicloId"));
             g.addGroup(QStringLiteral("RiesgoId"));
             g.removeAllGroups();
         }},
        {"a cell written, then sorted and grouped by it",
         [](Grid &g) {
             g.setCell(4, 1, 9);
             g.setCell(7, QStringLiteral("Texto"), QStringLiteral("Zeta"));
             g.sortRows(1, 2);
             g.addGroup(QStringLiteral("CicloId"));
         }},
        {"rows added and cut",
         [](Grid &g) {
             g.setRowCount(25);
             g.setRowCells(24, {99, 1, QStringLiteral("nueva")});
             g.setRowCount(24);
             g.sortRows(0, 2);
         }},
        {"grouped before the rows come", [](Grid &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto source = std::make_shared<TableSource>();
        const auto original = source->rows;
        Grid through;
        Grid copied;
        addColumns(through);
        addColumns(copied);
        const bool groupedFirst = QLatin1String(c.name).startsWith(QLatin1String("grouped before"));
        if (groupedFirst) {
            through.addGroup(QStringLiteral("RiesgoId"));
            copied.addGroup(QStringLiteral("RiesgoId"));
        }
        through.setRows(source);
        copied.setRowCount(source->rowCount());
        for (int row = 0; row < source->rowCount(); ++row)
            copied.setRowCells(row, source->rows[row]);
        if (groupedFirst) {
            copied.removeAllGroups();
            copied.addGroup(QStringLiteral("RiesgoId"));
        }
        c.steps(through);
        c.steps(copied);
        EXPECT_EQ(seen(through), seen(copied));
        EXPECT_EQ(source->rows, original); // the source is never written
    }
}

TEST(GridRowSource, AnEditedCellIsTheGridsOwnAndTravelsWithItsRow)
{
    auto source = std::make_shared<TableSource>();
    Grid grid;
    addColumns(grid);
    GridColumn text = grid.column(2);
    text.readOnly = false;
    grid.setColumn(2, text);
    grid.setAllowEdit(true);
    grid.setRows(source);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // A person edits row 1's text: F2, a new text, Enter.
    QSignalSpy changed(&grid, &Grid::cellChanged);
    QTableView *view = grid.view();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 2));
    QTest::keyClick(view, Qt::Key_F2);
    auto *line = view->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("Omega"));
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on a queued call
    ASSERT_EQ(changed.count(), 1);

    const int id = grid.cell(1, 0).toInt();
    EXPECT_EQ(grid.cell(1, 2).toString(), QStringLiteral("Omega"));
    EXPECT_EQ(grid.cell(1, 3), source->rows[1][3]); // the rest of the row as it was
    EXPECT_EQ(source->rows[1][2].toString(), QStringLiteral("Alfa"));

    // Sorted by text descending, "Omega" comes first with its own row.
    grid.sortRows(2, 2);
    EXPECT_EQ(grid.cell(0, 2).toString(), QStringLiteral("Omega"));
    EXPECT_EQ(grid.cell(0, 0).toInt(), id);
    EXPECT_EQ(grid.view()->model()->index(0, 4).data().toString(), QStringLiteral("Media"));
}

TEST(GridRowSource, TheGridLetsGoOfTheSourceWhenItsRowsGo)
{
    struct Case
    {
        const char *name;
        std::function<void(Grid &)> drop;
        int rowsLeft;
    };
    const Case cases[] = {
        {"all rows removed", [](Grid &g) { g.removeAllRows(); }, 0},
        {"row count to zero", [](Grid &g) { g.setRowCount(0); }, 0},
        {"another source", [](Grid &g) { g.setRows(std::make_shared<TableSource>()); }, 23},
        {"no source", [](Grid &g) { g.setRows(nullptr); }, 0},
        // Rows stay, emptied, as with copied cells.
        {"new columns",
         [](Grid &g) {
             QList<GridColumn> columns;
             for (int c = 0; c < g.columnCount(); ++c)
                 columns << g.column(c);
             g.setColumns(columns);
         },
         23},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid;
        addColumns(grid);
        auto source = std::make_shared<TableSource>();
        std::weak_ptr<TableSource> held = source;
        grid.setRows(std::move(source));
        ASSERT_EQ(grid.rowCount(), 23);
        c.drop(grid);
        EXPECT_TRUE(held.expired());
        EXPECT_EQ(grid.rowCount(), c.rowsLeft);
        if (QLatin1String(c.name) == QLatin1String("new columns"))
            EXPECT_FALSE(grid.cell(0, 0).isValid());
    }
}

// Rows removed one by one from a grid grouped on two levels: after each,
// the grid reads as one filled with the rows left (a cell written stays
// with its row, a group left empty has no heading), and the rows selected
// stay selected. A heading is no row to remove.
TEST(GridRowSource, ARemovedRowLeavesTheOthersAsTheyWere)
{
    auto source = std::make_shared<TableSource>();
    Grid grid;
    addColumns(grid);
    grid.setRows(source);
    grid.addGroup(QStringLiteral("CicloId"));
    grid.addGroup(QStringLiteral("RiesgoId"));
    const auto rowOf = [&grid](int id) {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (!grid.isHeading(row) && grid.cell(row, 0).toInt() == id)
                return row;
        return -1;
    };
    grid.setCell(rowOf(5), 2, QStringLiteral("Zeta"));
    grid.setRowSelected(rowOf(9), true);
    ASSERT_TRUE(grid.isHeading(0));
    EXPECT_FALSE(grid.removeRow(0));
    EXPECT_FALSE(grid.removeRow(grid.rowCount()));

    QList<QList<QVariant>> left = source->rows;
    // Every row but the selected one, in an order that empties groups on
    // both levels on the way.
    for (const int id : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 5}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(grid.removeRow(rowOf(id)));
        left.removeIf([id](const QList<QVariant> &row) { return row[0].toInt() == id; });
        Grid expected;
        addColumns(expected);
        expected.setRowCount(int(left.size()));
        for (int row = 0; row < int(left.size()); ++row)
            expected.setRowCells(row, left[row]);
        expected.addGroup(QStringLiteral("CicloId"));
        expected.addGroup(QStringLiteral("RiesgoId"));
        for (int row = 0; row < expected.rowCount(); ++row)
            if (!expected.isHeading(row) && expected.cell(row, 0).toInt() == 5)
                expected.setCell(row, 2, QStringLiteral("Zeta"));
        EXPECT_EQ(seen(grid), seen(expected));
        EXPECT_TRUE(grid.isRowSelected(rowOf(9)));
    }
    ASSERT_TRUE(grid.removeRow(rowOf(9)));
    EXPECT_EQ(grid.rowCount(), 0);
}
