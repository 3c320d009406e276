// The column-layout dialog driven offscreen over a caller's grid: what the
// list shows, and what "&Aplicar", "&Aceptar" and "&Cancelar" leave in the
// caller's grid.
#include "runtime/FGridLayout.h"

#include "ui/UnattendedUi.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace QvSeguimiento::test {

using namespace qv::grid;

namespace {

// Builds a grid of three columns, hands its address to the dialog and checks what the dialog's
// buttons write back to it. ShowForm or LoadColumnList must run first, because it copies the
// grid's columns into FlexData, one list row per column in the same order. A test then changes
// list cells by row and field key, clicks a button and reads the grid's columns again. Fixture,
// dialog and test share the one grid, so a written value shows at once through grid.column().
class GridLayoutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With this UI installed, ShowForm returns without a user and the dialog is recorded in
        // shown().
        ui = qv::ui::UnattendedUi::install();
        grid.resize(600, 200);
        const char *keys[] = {"EventoId", "Evento", "Fecha"};
        for (int i = 0; i < 3; ++i) {
            // The grid starts empty, so the index addColumn returns equals i, which setColumn
            // relies on below.
            GridColumn column = grid.column(grid.addColumn(QString::fromLatin1(keys[i])));
            column.caption = QString::fromLatin1(keys[i]) + QStringLiteral(" título");
            // Widths of 1500, 3000 and 4500 differ, so a list row read from the wrong column shows
            // up: row 2 has to give 4500.
            column.width = 1500 * (i + 1);
            column.style.textAlignment = AlignLeft;
            grid.setColumn(i, column);
        }
        grid.setRowCount(2);
        dialog.mTable = QStringLiteral("Eventos");
        dialog.mGrid = &grid;
    }

    QVariant listCell(int row, const char *key) { return dialog.FlexData->cell(row, QString::fromLatin1(key)); }
    void setListCell(int row, const char *key, const QVariant &value)
    {
        // A fatal assertion in a helper leaves only the helper; the calling test goes on after the
        // recorded failure.
        ASSERT_TRUE(dialog.FlexData->setCell(row, QString::fromLatin1(key), value));
    }

    qv::ui::UnattendedUi *ui = nullptr;
    Grid grid;
    // Declared after the grid it points to, so it is destroyed first.
    FGridLayout dialog;
};

} // namespace

TEST_F(GridLayoutDialogTest, ListShowsTheGridsColumns)
{
    // No LoadColumnList here: ShowForm has to fill the list by itself.
    dialog.ShowForm();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("dialog"));
    EXPECT_EQ(dialog.frameCaption(), QStringLiteral("Parametrización de la Tabla : Eventos"));

    ASSERT_EQ(dialog.FlexData->rowCount(), 3);
    EXPECT_EQ(listCell(1, "FColumnId").toString(), QStringLiteral("Evento"));
    EXPECT_EQ(listCell(1, "FCaption").toString(), QStringLiteral("Evento título"));
    EXPECT_TRUE(listCell(1, "FVisible").toBool());
    EXPECT_EQ(listCell(2, "FWidth").toInt(), 4500);
    EXPECT_EQ(listCell(0, "FAlign").toInt(), AlignLeft);
    // The key is shown, not edited; the alignment shows its name.
    EXPECT_TRUE(dialog.FlexData->column(0).readOnly);
    // cell() gives the stored alignment number; the name the user reads comes from the view's
    // model, so that is asked here.
    const QAbstractItemModel *list = dialog.FlexData->view()->model();
    EXPECT_EQ(list->index(0, 4).data().toString(), QStringLiteral("Izquierda"));
    EXPECT_EQ(list->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Visibilidad"));
}

// A fixed tool window, not the program's main kind: no minimise or
// maximise box, titled for its table as its frame is.
TEST_F(GridLayoutDialogTest, AFixedToolWindowTitledForItsTable)
{
    dialog.ShowForm();
    const Qt::WindowFlags flags = dialog.windowFlags();
    // Qt::Tool shares bits with other window types, so the masked type is compared whole instead
    // of testing a single flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes leave the user nothing to resize.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parametrización de la Tabla : Eventos"));
}

TEST_F(GridLayoutDialogTest, ApplyWritesAtOnceAndCancelKeepsIt)
{
    dialog.LoadColumnList();
    setListCell(1, "FVisible", false);
    dialog.cmdAplicar->click();
    EXPECT_TRUE(grid.column(1).hidden);
    EXPECT_TRUE(grid.view()->isColumnHidden(1));
    EXPECT_EQ(dialog.result(), 0); // still open

    setListCell(0, "FCaption", QStringLiteral("Nº"));
    dialog.cmdCancelar->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    EXPECT_TRUE(grid.column(1).hidden);                     // applied before: stays
    EXPECT_EQ(grid.column(0).caption, QStringLiteral("EventoId título")); // not applied: gone
}

TEST_F(GridLayoutDialogTest, AcceptWritesEachChangeAndNothingElse)
{
    // A copy taken before the edit, to show below that the unedited properties come back
    // unchanged.
    const GridColumn before = grid.column(2);
    dialog.LoadColumnList();
    setListCell(2, "FCaption", QStringLiteral("Día"));
    dialog.cmdAceptar->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    const GridColumn after = grid.column(2);
    EXPECT_EQ(after.caption, QStringLiteral("Día"));
    // The header the user sees is read as well as the stored column, since a caption could be
    // stored without being shown.
    EXPECT_EQ(grid.view()->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Día"));
    EXPECT_EQ(after.key, before.key);
    EXPECT_EQ(after.hidden, before.hidden);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.style.textAlignment, before.style.textAlignment);
}

TEST_F(GridLayoutDialogTest, AlignmentChosenInTheListEditor)
{
    dialog.LoadColumnList();
    dialog.show();
    QTableView *view = dialog.FlexData->view();
    const QModelIndex align = view->model()->index(1, 4);
    view->setCurrentIndex(align);
    view->edit(align);
    // Qt's item views make a cell's editor a child of the viewport, which is how the open combo
    // box is found.
    auto *combo = view->viewport()->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 4);
    // This changes only the open editor; the list's cell is not written by the test, so the click
    // has to bring the choice in.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Centro")));
    // Pressing "&Aplicar" with the editor still open takes what it shows.
    dialog.cmdAplicar->click();
    EXPECT_EQ(grid.column(1).style.textAlignment, AlignCentre);
    EXPECT_EQ(grid.view()->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignHCenter | Qt::AlignVCenter);
}

TEST_F(GridLayoutDialogTest, EntriesThatCannotApplyKeepTheOldValue)
{
    struct Case
    {
        const char *key;
        QVariant entry;
    };
    // Widths that are text, empty or negative, and alignments that are empty, outside the four
    // choices or given by name instead of number.
    const Case cases[] = {
        {"FWidth", QStringLiteral("ancho")},
        {"FWidth", QVariant()},
        {"FWidth", -10},
        {"FAlign", QString()},
        {"FAlign", 7},
        {"FAlign", QStringLiteral("Centro")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.entry.toString().toStdString());
        // Reloading drops the entry the previous case left in the list.
        dialog.LoadColumnList();
        setListCell(0, c.key, c.entry);
        // In the alignment cases the same row also gets a good width, 2000, which must still be
        // written: a refused cell does not hold back its neighbour. In the width cases this
        // repeats the bad entry, and 1500 stays.
        setListCell(0, "FWidth", c.key == std::string("FWidth") ? c.entry : QVariant(2000));
        dialog.cmdAplicar->click();
        EXPECT_EQ(grid.column(0).width, c.key == std::string("FWidth") ? 1500 : 2000);
        EXPECT_EQ(grid.column(0).style.textAlignment, AlignLeft);
        // The alignment cases leave 2000 in the grid; the width goes back to 1500, which later
        // cases expect as the old value.
        GridColumn reset = grid.column(0);
        reset.width = 1500;
        grid.setColumn(0, reset);
    }
}

TEST_F(GridLayoutDialogTest, WithoutAGridTheListIsEmpty)
{
    dialog.mGrid = nullptr;
    dialog.ShowForm();
    EXPECT_EQ(dialog.FlexData->rowCount(), 0);
    dialog.cmdAceptar->click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));

    // A grid destroyed while the dialog holds it reads as no grid.
    auto *gone = new Grid;
    // With a column in it, a grid still being read would give one row, so the empty list below
    // means something.
    gone->addColumn(QStringLiteral("A"));
    dialog.mGrid = gone;
    delete gone;
    dialog.LoadColumnList();
    EXPECT_EQ(dialog.FlexData->rowCount(), 0);
}

} // namespace QvSeguimiento::test
