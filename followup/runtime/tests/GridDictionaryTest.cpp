// Grid set-up from DictionaryFields rows of a scratch copy of the demo
// database: one fixture table whose rows cover the editor kinds, list
// sources, data types, alignments and visibility, read as a table of cases.
#include "RuntimeFixture.h"

#include "data/KDProcedure.h"
#include "runtime/GridDictionary.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTableView>

namespace QvSeguimiento::test {

using namespace qv::grid;

namespace {

// 600 pixels: 9000 twips.
constexpr int kGridPixels = 600;

class GridDictionaryTest : public RuntimeFixture
{
protected:
    qv::data::RecordsetPtr fields(const QString &table)
    {
        qv::data::KDProcedure procedure;
        return procedure.getData(QString(),
                                 QStringLiteral("Select * From DictionaryFields Where TableName = '%1' Order By FieldId")
                                     .arg(table),
                                 qv::Variant(), qv::data::KDProcedure::CommandText);
    }

    // FieldId, FieldName, FieldCaption, ScreenType, RelationSentence,
    // SQLDataType, Alignment, ColumnWidth, Length, IsEnabled, IsVisible.
    void addField(const QString &values)
    {
        exec(QStringLiteral("Insert Into DictionaryFields (TableName, FieldId, FieldName, FieldCaption, ScreenType, "
                            "RelationSentence, SQLDataType, Alignment, ColumnWidth, Length, IsEnabled, IsVisible) "
                            "Values ('Prueba', %1)")
                 .arg(values));
    }

    Grid grid;
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        grid.resize(kGridPixels, 300);
    }
};

struct ColumnCase
{
    const char *row;  // the dictionary row after TableName
    const char *key;
    int editorKind;
    int valueType;
    int dataKind;
    int alignment;
    int items;        // value items; -1: not checked
    int dropDownRows;
    bool readOnly;
    bool hidden;
    int width;        // twips on a 9000-twip grid
    double userValue;
};

const ColumnCase kCases[] = {
    // A check box over a boolean field: numeric data, Boolean values.
    {"1, 'Activa', 'Activa', 'CheckBox', Null, 11, 1, 10, 1, 1, 1", "Activa",
     CheckBoxEditor, BooleanValue, NumberData, AlignCentre, 0, 8, false, false, 900, 10},
    // A literal list with a leading "|": an empty first item; rows shown = items.
    {"2, 'Prioridad', 'Prioridad', 'ComboBox', '|0:N/A|1:Alta|2:Media|3:Baja', 3, 2, 10, 3, 1, 1", "Prioridad",
     DropDownListEditor, DefaultValue, NumberData, AlignRight, 5, 5, false, false, 900, 10},
    // A list box takes no items, even from a literal list.
    {"3, 'Lista', 'Lista', 'ListBox', '1:Uno|2:Dos', 200, 0, 10, 20, 1, 1", "Lista",
     DropDownListEditor, TextValue, TextData, AlignLeft, 0, 8, false, false, 900, 10},
    // Editor kinds compare exactly: a small-letter check box is plain text.
    {"4, 'Marca', 'Marca', 'checkbox', Null, 201, 7, 10, 50, 0, 1", "Marca",
     NoEditor, TextValue, TextData, AlignLeft, 0, 8, true, false, 900, 10},
    {"5, 'Fecha', 'Fecha', 'DTPicker', Null, 135, 2, 10, 10, 1, 1", "Fecha",
     NoEditor, DateValue, DateData, AlignRight, 0, 8, false, false, 900, 10},
    {"6, 'Avance', '% Avance', 'PGBar', Null, 3, 2, 10, 3, 1, 1", "Avance",
     NoEditor, IntegerValue, NumberData, AlignRight, 0, 8, false, false, 900, 10},
    // A query list from the database: the four risks; rows shown stay 20.
    {"7, 'RiesgoId', 'Riesgo', 'ComboBox', 'Select RiesgoId , Riesgo From Riesgos', 3, 1, 10, 10, 1, 1",
     "RiesgoId", DropDownListEditor, DefaultValue, NumberData, AlignCentre, 4, 20, false, false, 900, 10},
    // A failing query leaves the list empty and the set-up goes on.
    {"8, 'Nada', 'Nada', 'ComboBox', 'Select X From TablaInexistente', 202, 1, 10, 10, 1, 1", "Nada",
     DropDownListEditor, DefaultValue, DefaultData, AlignCentre, 0, 20, false, false, 900, 10},
    // Hidden: width still from ColumnWidth, user value 0.
    {"9, 'Oculta', 'Oculta', 'TextBox', Null, 5, 0, 25, 10, 0, 0", "Oculta",
     NoEditor, DefaultValue, DefaultData, AlignLeft, 0, 8, true, true, 2250, 0},
};

} // namespace

TEST_F(GridDictionaryTest, EachRowBuildsItsColumnInOrder)
{
    for (const ColumnCase &c : kCases)
        addField(QString::fromUtf8(c.row));
    // A column that was there before stays first.
    grid.addColumn(QStringLiteral("Previa"));

    ASSERT_TRUE(ConfigureGridFromDictionary(&grid, fields(QStringLiteral("Prueba"))));
    ASSERT_EQ(grid.columnCount(), int(std::size(kCases)) + 1);
    EXPECT_EQ(grid.column(0).key, QStringLiteral("Previa"));
    EXPECT_TRUE(grid.allowEdit());
    for (int i = 0; i < int(std::size(kCases)); ++i) {
        const ColumnCase &c = kCases[i];
        const GridColumn column = grid.column(i + 1);
        SCOPED_TRACE(c.key);
        EXPECT_EQ(column.key, QString::fromUtf8(c.key));
        EXPECT_EQ(column.editorKind, c.editorKind);
        EXPECT_EQ(column.valueType, c.valueType);
        EXPECT_EQ(column.dataKind, c.dataKind);
        EXPECT_EQ(column.style.textAlignment, c.alignment);
        EXPECT_EQ(int(column.valueItems.size()), c.items);
        EXPECT_EQ(column.dropDownRows, c.dropDownRows);
        EXPECT_EQ(column.readOnly, c.readOnly);
        EXPECT_EQ(column.hidden, c.hidden);
        EXPECT_EQ(column.width, c.width);
        EXPECT_DOUBLE_EQ(column.userValue.toDouble(), c.userValue);
    }

    const GridColumn priority = grid.column(2);
    EXPECT_EQ(priority.valueItems[0].value.toString(), QString());
    EXPECT_EQ(priority.valueItems[0].text, QString());
    EXPECT_EQ(priority.valueItems[2].value.toString(), QStringLiteral("1"));
    EXPECT_EQ(priority.valueItems[2].text, QStringLiteral("Alta"));
    const GridColumn risk = grid.column(7);
    EXPECT_EQ(risk.valueItems[1].value.toInt(), 2);
    EXPECT_EQ(risk.valueItems[1].text, QStringLiteral("Medio"));
    EXPECT_EQ(grid.column(6).caption, QStringLiteral("% Avance"));
    EXPECT_EQ(grid.column(6).style.foreground, QColor(205, 211, 188));
    EXPECT_TRUE(grid.column(6).progressBar); // a bar, not a text colour only
    EXPECT_FALSE(grid.column(5).progressBar);
    EXPECT_EQ(grid.column(1).style.formatText, QStringLiteral("FormatText Event"));
    // On screen: the hidden column takes no room; the date's share (60
    // pixels) would cut a date, so its column is as wide as a date needs
    // (in the bold of a selected row too, once the styles are in).
    QApplication::processEvents();
    EXPECT_TRUE(grid.view()->isColumnHidden(9));
    EXPECT_TRUE(grid.fillsView());
    EXPECT_GT(grid.valueWidth(5), 900 / Grid::kTwipsPerPixel);
    EXPECT_EQ(grid.view()->columnWidth(5), grid.valueWidth(5));
}

TEST_F(GridDictionaryTest, NamedStylesGiveTheGridItsLook)
{
    addField(QStringLiteral("1, 'Id', 'Nº', 'TextBox', Null, 3, 2, 50, 10, 0, 1"));
    ASSERT_TRUE(ConfigureGridFromDictionary(&grid, fields(QStringLiteral("Prueba"))));

    const GridStyle heading = grid.style(QStringLiteral("Heading"));
    EXPECT_EQ(heading.background, QColor(168, 186, 218));
    EXPECT_EQ(heading.background2, QColor(211, 220, 236));
    EXPECT_EQ(heading.foreground, QColor(2, 45, 123));
    EXPECT_EQ(heading.fontFamily.value_or(QString()), QStringLiteral("verdana"));
    EXPECT_EQ(heading.fontPointSize.value_or(0), 9);
    EXPECT_TRUE(heading.bold.value_or(false));
    const GridStyle selection = grid.style(QStringLiteral("Selection"));
    EXPECT_EQ(selection.background, QColor(253, 252, 238));
    EXPECT_EQ(selection.borderColor, QColor(225, 213, 102));
    EXPECT_EQ(selection.borderSides, 10);
    EXPECT_EQ(grid.style(QStringLiteral("InactiveSelection")).borderColor, QColor(207, 210, 214));
    EXPECT_EQ(grid.style(QStringLiteral("GridBackground")).background2, QColor(239, 244, 252));
    EXPECT_EQ(grid.style(QStringLiteral("Tip")).background, QColor(255, 255, 0));
    EXPECT_EQ(grid.style(QStringLiteral("Normal")).borderSides, 15);

    // Rendered: the heading's gradient starts from its first colour at the top.
    grid.show();
    const QImage image = grid.grab().toImage();
    const QRect header = grid.view()->horizontalHeader()->geometry();
    const QColor top = image.pixelColor(header.left() + grid.view()->columnWidth(0) - 4, header.top());
    // Gradient steps may round a channel by one.
    EXPECT_NEAR(top.red(), 168, 2);
    EXPECT_NEAR(top.green(), 186, 2);
    EXPECT_NEAR(top.blue(), 218, 2);
}

TEST_F(GridDictionaryTest, FailuresStopTheSetUpAndKeepWhatWasBuilt)
{
    // Nothing for a record set: no column, no style, but the grid is editable.
    EXPECT_FALSE(ConfigureGridFromDictionary(&grid, nullptr));
    EXPECT_EQ(grid.columnCount(), 0);
    EXPECT_TRUE(grid.allowEdit());

    struct Case
    {
        const char *second; // the failing row
        const char *why;
    };
    const Case cases[] = {
        {"2, 'SinTitulo', Null, 'TextBox', Null, 200, 1, 10, 10, 1, 1", "null caption"},
        {"2, 'SinLargo', 'Largo', 'TextBox', Null, 200, 1, 10, Null, 1, 1", "null length"},
        {"2, 'SinAncho', 'Ancho', 'TextBox', Null, 200, 1, Null, 10, 1, 1", "null width"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        exec(QStringLiteral("Delete From DictionaryFields Where TableName = 'Prueba'"));
        addField(QStringLiteral("1, 'Id', 'Nº', 'TextBox', Null, 3, 2, 10, 10, 0, 1"));
        addField(QString::fromUtf8(c.second));
        addField(QStringLiteral("3, 'Nunca', 'Nunca', 'TextBox', Null, 3, 2, 10, 10, 0, 1"));
        Grid g;
        g.resize(kGridPixels, 300);
        EXPECT_FALSE(ConfigureGridFromDictionary(&g, fields(QStringLiteral("Prueba"))));
        // The failing row's column stays with what it got; the next row is never read.
        ASSERT_EQ(g.columnCount(), 2);
        EXPECT_EQ(g.column(0).caption, QStringLiteral("Nº"));
        EXPECT_EQ(g.column(1).style.textAlignment, AlignCentre);
        EXPECT_EQ(g.column(1).dataKind, TextData);
        EXPECT_FALSE(g.style(QStringLiteral("Heading")).background.isValid());
    }
}

TEST_F(GridDictionaryTest, DemoDetailGridsAndWidthsFollowTheGrid)
{
    ASSERT_TRUE(ConfigureGridFromDictionary(&grid, fields(QStringLiteral("ObservacionesSeguimientoRiesgos"))));
    QStringList keys;
    for (int i = 0; i < grid.columnCount(); ++i)
        keys << grid.column(i).key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("ObservacionSeguimientoId"), QStringLiteral("TipoRiesgoId"),
                                 QStringLiteral("RiesgoId"), QStringLiteral("Comentario"),
                                 QStringLiteral("Usuario"), QStringLiteral("FechaAlta"),
                                 QStringLiteral("FechaModificacion")}));
    EXPECT_TRUE(grid.column(0).hidden);
    EXPECT_EQ(grid.column(1).valueItems.size(), 4);
    EXPECT_EQ(grid.column(3).width, 40 * 9000 / 100);

    // Twice as wide: every shown column takes its share of what the columns
    // share, the hidden one 0; shown, the last column ends inside the grid.
    grid.resize(kGridPixels * 2, 300);
    ApplyDictionaryWidths(&grid);
    const int shared = ColumnsWidthTwips(&grid);
    EXPECT_GT(shared, 16000);
    EXPECT_LT(shared, 18000 - 16 * 15);
    EXPECT_EQ(grid.column(3).width, qRound(40 * shared / 100.0));
    EXPECT_EQ(grid.column(1).width, qRound(25 * shared / 100.0));
    EXPECT_EQ(grid.column(0).width, 0);
    // Columns summing to 100 per cent (the related observations'), shown:
    // the last one ends inside the grid, no scrolling needed to read it.
    Grid related;
    related.resize(kGridPixels, 300);
    ASSERT_TRUE(ConfigureGridFromDictionary(&related, fields(QStringLiteral("ObservacionesSeguimientoRelacionadas"))));
    related.show();
    ApplyDictionaryWidths(&related);
    QApplication::processEvents();
    EXPECT_EQ(related.view()->horizontalScrollBar()->maximum(), 0);
}

// The dictionary's lists of numbers read "id - text" (the schema's tests
// hold every list to it); the grid reads such an item as its id and text.
TEST_F(GridDictionaryTest, AnIdAndTextItemGivesTheGridItsIdAndText)
{
    // Factibilidad 3 shows "Fácil".
    ASSERT_TRUE(ConfigureGridFromDictionary(&grid, fields(QStringLiteral("ObservacionesSeguimientoDetail"))));
    int column = -1;
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.column(i).key == QLatin1String("FResolucionId"))
            column = i;
    ASSERT_GE(column, 0);
    const GridColumn resolution = grid.column(column);
    ASSERT_EQ(resolution.valueItems.size(), 4);
    EXPECT_EQ(resolution.valueItems[3].value.toString(), QStringLiteral("3"));
    EXPECT_EQ(resolution.valueItems[3].text, QStringLiteral("Fácil"));
    EXPECT_EQ(resolution.displayText(3), QStringLiteral("Fácil"));
}

} // namespace QvSeguimiento::test
