// The search dialog on a copy of the demo database: the clause built from
// the quick text, the two conditions and the column filters; the query and
// its outcomes at show time; pages, filters, column marks and sorting; and
// the modal run driven offscreen: choosing a row, accepting, cancelling.
#include "RuntimeFixture.h"
#include "SearchDriver.h"
#include "controls/QVAnimatedGif.h"
#include "runtime/FSearch.h"
#include "system/SystemInfo.h"
#include "ui/UnattendedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace QvSeguimiento::test {

namespace {

// Installs the unattended UI service for every test, so ShowForm comes back without waiting for a
// user and what it showed can be read from `ui` afterwards. Tests then go on to click the buttons
// of the dialog object, which still holds its grids and pages.
class SearchTest : public RuntimeFixture
{
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        ui = qv::ui::UnattendedUi::install();
    }
    void TearDown() override
    {
        qv::ui::UiServices::install(nullptr);
        RuntimeFixture::TearDown();
    }

    // Rows 1..n: even keys belong to the logged-on user; row i was made i
    // months ago (ISO text, as the database keeps dates).
    void makeRows(int n)
    {
        exec(QStringLiteral("Create Table Muestras (MuestraId Integer, Nombre Text, Usuario Text, FechaAlta Text)"));
        QStringList values;
        // One arg(i) fills both places marked %1. For i = 2 the row is (2, 'Fila 2', 'mfernandez',
        // ...). The added day puts row 6 one day inside the six months that the date box looks
        // back.
        for (int i = 1; i <= n; ++i)
            values << QStringLiteral("(%1, 'Fila %1', '%2', '%3')")
                          .arg(i)
                          .arg(i % 2 ? QStringLiteral("otro") : QStringLiteral("mfernandez"))
                          .arg(QDate::currentDate().addMonths(-i).addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
        // With no rows the Insert would end after Values, which is no valid statement, so n = 0
        // leaves the table empty.
        if (n > 0)
            exec(QStringLiteral("Insert Into Muestras Values ") + values.join(QLatin1Char(',')));
    }

    // Shown and cancelled by the unattended service: the dialog keeps its
    // first page, ready to be driven by its buttons.
    void open(FSearch &s, const QString &sentence = QStringLiteral("Select * From Muestras"),
              const QString &key = QStringLiteral("MuestraId"))
    {
        // The sentence and the key column have to be in place before ShowForm, which builds and
        // runs its query from them.
        s.mSentence = sentence;
        s.mFieldName = key;
        s.ShowForm();
    }

    // Reads only the rows now in the grid, which is one page and not the whole result, from top to
    // bottom.
    QStringList column(const FSearch &s, const char *key)
    {
        QStringList out;
        for (int r = 0; r < s.GRDetail->rowCount(); ++r)
            out << s.GRDetail->cell(r, QString::fromLatin1(key)).toString();
        return out;
    }
    static QStringList keys(int from, int to)
    {
        QStringList out;
        // Both ends are included and the direction follows from their order: keys(45, 26) gives
        // the 20 keys of a full page downwards, keys(6, 25) gives 20 keys upwards. The test `from
        // >= to` keeps its value during the loop, as only k changes.
        for (int k = from; from >= to ? k >= to : k <= to; from >= to ? --k : ++k)
            out << QString::number(k);
        return out;
    }
    // Holds the texts recorded since the last ui->clear(), so a test that counts messages has to
    // clear first.
    QStringList messages() const { return ui->shownTexts(QStringLiteral("message")); }

    // Set by SetUp and not deleted here. SearchModalTest takes the service out again, so its tests
    // must not read this pointer or messages().
    qv::ui::UnattendedUi *ui = nullptr;
};

// The tests compare whole strings, so both texts must equal the dialog's wording letter for
// letter.
const QString kNoData = QStringLiteral("No se han encontrado datos para la consulta");
const QString kNothingToShow = QStringLiteral("No existe información para Mostar en el Buscador");

} // namespace

// Builds the clause without showing the dialog. Only the text of the clause is checked and it is
// never run, so it may name columns that table T lacks: C, Usuario and FechaAlta.
TEST_F(SearchTest, WhereClauseFromConditionsQuickTextAndColumnFilters)
{
    exec(QStringLiteral("Create Table T (A Text, B Text)"));
    exec(QStringLiteral("Insert Into T Values ('1','2')"));
    const QString since = QDate::currentDate().addMonths(-6).toString(QStringLiteral("yyyy-MM-dd"));
    struct Case
    {
        const char *name;
        bool user, date;
        QString quick, onC;
        QString where;
    };
    // The quick text becomes one Like per result column, joined by Or. As soon as another
    // condition joins it, that group gets brackets, because And binds tighter than Or and the last
    // Like would otherwise let in rows of other users. A single group stays without brackets.
    // Blanks count in the comparison, including the doubled and the trailing ones. A quote is
    // doubled, so o'k is searched as o''k.
    const Case cases[] = {
        {"nothing", false, false, {}, {}, {}},
        {"quick text alone", false, false, "abc", {}, "Where A Like '%abc%' Or B Like '%abc%'"},
        {"user, quick text, column filter", true, false, "abc", "x",
         "Where Usuario = 'mfernandez' And ( A Like '%abc%' Or B Like '%abc%' )  And ( C Like '%x%' ) "},
        {"quick text and column filter", false, false, "abc", "x",
         "Where ( A Like '%abc%' Or B Like '%abc%' ) And ( C Like '%x%' ) "},
        {"column filter alone", false, false, {}, "x", "Where C Like '%x%'"},
        {"date box", false, true, {}, {}, "Where FechaAlta >= '" + since + "'"},
        {"both boxes", true, true, {}, {},
         "Where Usuario = 'mfernandez' And FechaAlta >= '" + since + "'"},
        {"a quote is looked for", false, false, "o'k", {}, "Where A Like '%o''k%' Or B Like '%o''k%'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case keeps ticks and texts of the case before out of the clause.
        FSearch s;
        s.mSentence = QStringLiteral("Select A , B From T");
        s.mFieldName = QStringLiteral("A");
        // The order matters: the query supplies the columns, the result grid is set up from them,
        // and the filter grid must exist before its rows are changed below. A failing step ends
        // the whole test, not just this case.
        ASSERT_TRUE(s.RunQuery());
        ASSERT_TRUE(s.SetUpResultGrid());
        ASSERT_TRUE(s.SetUpFilterGrid());
        // A third filter row, for a column the result does not have.
        s.GRFilter->setRowCount(3);
        // Columns A and B take filter rows 0 and 1, so the added one is row 2. For the cases
        // without a column filter its "Desde" cell stays empty and must add nothing to the clause.
        s.GRFilter->setCell(2, QStringLiteral("Columna"), QStringLiteral("C"));
        s.GRFilter->setCell(2, QStringLiteral("Desde"), c.onC);
        // Box 0 is the condition on the user, box 1 the one on the date.
        s.chkFilter[0]->setChecked(c.user);
        s.chkFilter[1]->setChecked(c.date);
        s.txtSortKey->setText(c.quick);
        s.BuildWhere();
        EXPECT_EQ(s.mWhere, c.where);
    }
}

// The number of rows decides what ShowForm does: with none it gives a message, with one it returns
// that row's key, and only with more does it open the dialog.
TEST_F(SearchTest, ShowingRunsTheQueryAndAnswersAtOnceForNoneOrOneRow)
{
    makeRows(3);
    struct Case
    {
        const char *name;
        QString sentence;
        bool shown;
        QString result, message;
        QString finalSentence;
        // Cases that list six values get this key; only the case about letter case gives its own.
        QString key = QStringLiteral("MuestraId");
    };
    // A failing query cannot be told from an empty one by the outcome. The key column is matched
    // with its letter case, so "muestraid" finds no value and the result stays empty, though the
    // dialog is still skipped. In the last case the base query is wrapped to limit it to 500 rows,
    // newest key first, and its own order is dropped; the blank before the cut clause remains,
    // hence two blanks before the bracket.
    const Case cases[] = {
        {"no rows: message, nothing shown", "Select * From Muestras Where MuestraId > 9", false, {}, kNoData, {}},
        {"a failing query: the same", "Select * From NoSuchTable", false, {}, kNoData, {}},
        {"one row: its key, nothing shown", "Select * From Muestras Where MuestraId = 2", false, "2", {}, {}},
        {"one row: the key column named in another case", "Select * From Muestras Where MuestraId = 2", false, {}, {},
         {}, "muestraid"},
        {"an order-by clause in lower case is cut", "Select * From Muestras order by Nombre", true, {}, {},
         "Select Top 500 * From ( Select * From Muestras  ) A  Order By MuestraId Desc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The service is shared by all cases, so the records of the case before would be counted
        // again without this.
        ui->clear();
        FSearch s;
        open(s, c.sentence, c.key);
        EXPECT_EQ(s.oReturn.toText(), c.result);
        // Each comparison adds 1 or 0, so this counts the dialogs and leaves the messages out.
        int dialogs = 0;
        for (const auto &shown : ui->shown())
            dialogs += shown.kind == QLatin1String("dialog");
        EXPECT_EQ(dialogs, c.shown ? 1 : 0);
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // An empty expected sentence means that the case does not check it.
        if (!c.finalSentence.isEmpty())
            EXPECT_EQ(s.mFinalSentence, c.finalSentence);
    }
}

TEST_F(SearchTest, TheRegistersBaseQueryOnTheDemoDatabase)
{
    FSearch s;
    // Runs one statement through the dialog's own data access and returns the first field of the
    // first row, or an empty value when no recordset comes back.
    auto one = [&](const QString &sql) {
        qv::VariantList args{QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), true, 0, 1, 0};
        const qv::Variant result = s.dataAccess()->callRef(QStringLiteral("GetData"), args);
        auto rows = std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject());
        return rows ? rows->value(0) : qv::Variant();
    };
    const QString base =
        one(QStringLiteral("Select SearchString From DictionaryTables Where TableName = 'ObservacionesSeguimiento'")).toText();
    ASSERT_FALSE(base.isEmpty());
    // The expected numbers are asked from the database itself, so the test holds when the demo
    // data changes.
    const qint64 count = one(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")).toInt();
    const qint64 newest = one(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toInt();
    // With a single row the dialog would answer at once and there would be no grid to look at.
    ASSERT_GT(count, 1);

    open(s, base, QStringLiteral("ObservacionSeguimientoId"));
    // Holds only while the table has at most 500 rows, since the query keeps no more than that.
    EXPECT_EQ(s.totalRows(), count);
    EXPECT_EQ(s.GRDetail->cell(0, QStringLiteral("ObservacionSeguimientoId")).toLongLong(), newest);
    EXPECT_GE(s.GRDetail->columnIndex(QStringLiteral("Estado")), 0);
    EXPECT_GE(s.GRDetail->columnIndex(QStringLiteral("Sucursal")), 0);

    // A quick text that only the newest observation's number holds.
    const QString number = s.GRDetail->cell(0, QStringLiteral("ObservacionSeguimientoNumero")).toString();
    ASSERT_FALSE(number.isEmpty());
    s.txtSortKey->setText(number);
    s.cmdFilterApply->click();
    // Bounds and not an exact 1, because Like finds the number anywhere inside a value and other
    // rows may contain it too.
    EXPECT_GE(s.totalRows(), 1);
    EXPECT_LT(s.totalRows(), count);
    EXPECT_EQ(s.GRDetail->cell(0, QStringLiteral("ObservacionSeguimientoId")).toLongLong(), newest);
}

// Dates and decimals of the result show as the regional settings write
// them, not as the database keeps them.
TEST_F(SearchTest, ValuesShowAsTheRegionalSettingsWriteThem)
{
    // Fecha and Nota hold the same text in row 1 but differ in declared type, which shows that the
    // type of the column decides on the conversion and not the look of the value.
    exec(QStringLiteral("Create Table Importes (ImporteId Integer, Fecha Datetime, Monto Numeric, Nota Text)"));
    exec(QStringLiteral("Insert Into Importes Values (1, '2009-08-07', 12.5, '2009-08-07'), "
                        "(2, '2010-01-02 10:30:00', 3, 'a')"));
    FSearch s;
    open(s, QStringLiteral("Select * From Importes"), QStringLiteral("ImporteId"));
    ASSERT_EQ(s.GRDetail->rowCount(), 2);
    // The text on screen comes from the view's model, so the test reads that and not the grid's
    // cell().
    const QAbstractItemModel *model = s.GRDetail->findChild<QTableView *>()->model();
    auto shown = [&](int row, const char *key) {
        return model->index(row, s.GRDetail->columnIndex(QString::fromLatin1(key))).data().toString();
    };
    // Keys run downwards, so row 0 is ImporteId 2. The time is written only where the value has
    // one: row 1 shows just its date.
    EXPECT_EQ(shown(0, "Fecha"), QStringLiteral("02/01/2010 10:30:00"));
    EXPECT_EQ(shown(1, "Fecha"), QStringLiteral("07/08/2009"));
    EXPECT_EQ(shown(1, "Monto"), QStringLiteral("12,5"));
    EXPECT_EQ(shown(0, "Monto"), QStringLiteral("3"));
    EXPECT_EQ(shown(1, "Nota"), QStringLiteral("2009-08-07")); // a text stays as written
}

TEST_F(SearchTest, ConditionBoxesFollowTheBaseQuery)
{
    makeRows(3);
    struct Case
    {
        QString sentence;
        bool user, date;
    };
    // A box is enabled only if the base query brings its column, and the letter case of the name
    // does not matter: both fechaalta and USUARIO count.
    const Case cases[] = {
        {"Select MuestraId , Nombre From Muestras", false, false},
        {"Select MuestraId , fechaalta From Muestras", false, true},
        {"Select MuestraId , USUARIO , FechaAlta From Muestras", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sentence.toStdString());
        FSearch s;
        open(s, c.sentence);
        EXPECT_EQ(s.chkFilter[0]->isEnabled(), c.user);
        EXPECT_EQ(s.chkFilter[1]->isEnabled(), c.date);
    }
}

TEST_F(SearchTest, PagesOfTheKeptRowsNewestFirst)
{
    makeRows(45);
    FSearch s;
    open(s);
    // The checks below read column 1 and filter row 3, so the test stops here if the columns are
    // not the four of the table.
    ASSERT_EQ(s.GRDetail->columnCount(), 4);
    EXPECT_EQ(s.GRDetail->column(1).caption, QStringLiteral("Nombre"));
    EXPECT_TRUE(s.GRDetail->column(1).readOnly);
    EXPECT_EQ(s.cboPageSize->count(), 6);
    EXPECT_EQ(s.cboPageSize->currentText(), QStringLiteral("20"));
    // The filter grid has one row for each result column, in the same order, and the marks start
    // ticked.
    EXPECT_EQ(s.GRFilter->rowCount(), 4);
    EXPECT_EQ(s.GRFilter->cell(3, QStringLiteral("Columna")).toString(), QStringLiteral("FechaAlta"));
    EXPECT_TRUE(s.GRFilter->cell(3, QStringLiteral("Seleccionado")).toBool());

    struct Step
    {
        const char *name;
        // A pointer to member lets the table name a button before any dialog exists. Null stands
        // for the state right after opening.
        QPushButton *FSearch::*button;
        int page;
        QStringList rows;
    };
    // The steps share one dialog and each starts where the one before ended, so they cannot be
    // reordered. 45 rows at 20 a page give pages of 20, 20 and 5.
    const Step steps[] = {
        {"first page", nullptr, 1, keys(45, 26)},
        {"< on page 1 does nothing", &FSearch::cmdPrevious, 1, keys(45, 26)},
        {">", &FSearch::cmdNext, 2, keys(25, 6)},
        {">> to the last page", &FSearch::cmdLast, 3, keys(5, 1)},
        {"> on the last page does nothing", &FSearch::cmdNext, 3, keys(5, 1)},
        {"<", &FSearch::cmdPrevious, 2, keys(25, 6)},
        {"<<", &FSearch::cmdFirst, 1, keys(45, 26)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.button)
            (s.*step.button)->click();
        EXPECT_EQ(s.currentPage(), step.page);
        EXPECT_EQ(s.txtPageNumber->text(), QString::number(step.page));
        EXPECT_EQ(s.txtPageCount->text(), QStringLiteral("3"));
        EXPECT_EQ(column(s, "MuestraId"), step.rows);
    }

    // A new page size keeps the page number.
    s.cmdNext->click();
    const int forty = s.cboPageSize->findText(QStringLiteral("40"));
    s.cboPageSize->setCurrentIndex(forty);
    // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the test has
    // to emit it for the dialog to react.
    emit s.cboPageSize->activated(forty);
    EXPECT_EQ(s.pageSize(), 40);
    EXPECT_EQ(s.txtPageCount->text(), QStringLiteral("2"));
    // Still page 2, but now of 40 rows each: it starts at the 41st row, and the keys left are 5 to
    // 1.
    EXPECT_EQ(column(s, "MuestraId"), keys(5, 1));
}

TEST_F(SearchTest, PageCountsAndTheRowLimit)
{
    struct Case
    {
        int rows, pages, lastPageRows;
    };
    // 21 rows leave one on a second page, while 40 and 20 fill their last page exactly and must
    // not add an empty one. Of 600 rows 500 are kept, which makes 25 pages.
    for (const Case c : {Case{21, 2, 1}, Case{40, 2, 20}, Case{20, 1, 20}, Case{600, 25, 20}}) {
        SCOPED_TRACE(c.rows);
        // makeRows creates the table anew, which would fail while the one of the last case exists.
        exec(QStringLiteral("Drop Table If Exists Muestras"));
        makeRows(c.rows);
        FSearch s;
        open(s);
        EXPECT_EQ(s.totalRows(), std::min(c.rows, 500));
        EXPECT_EQ(s.pageCount(), c.pages);
        s.cmdLast->click();
        EXPECT_EQ(s.GRDetail->rowCount(), c.lastPageRows);
    }
}

TEST_F(SearchTest, FiltersApplyOnlyWhenAskedAndFallBackWhenNothingMatches)
{
    makeRows(30);
    FSearch s;
    open(s);
    // Typing, ticking and a column value change nothing by themselves.
    QTest::keyClicks(s.txtSortKey, QStringLiteral("Fila 1"));
    s.chkFilter[0]->setChecked(true);
    EXPECT_EQ(s.totalRows(), 30);

    s.cmdFilterApply->click();
    // Keys 10..19 and 1 contain "Fila 1"; of those the user's are the even ones.
    EXPECT_EQ(column(s, "MuestraId"), (QStringList{"18", "16", "14", "12", "10"}));

    // Clearing runs the query again by itself; no click on apply is needed to get the 30 rows
    // back.
    s.cmdFilterClear->click();
    EXPECT_TRUE(s.txtSortKey->text().isEmpty());
    EXPECT_FALSE(s.chkFilter[0]->isChecked());
    EXPECT_EQ(s.totalRows(), 30);

    // Filter row 1 belongs to Nombre, the second result column.
    s.GRFilter->setCell(1, QStringLiteral("Desde"), QStringLiteral("Fila 2"));
    s.cmdFilterApply->click();
    EXPECT_EQ(s.totalRows(), 11); // 2 and 20..29

    // Nothing matches: the quick text and the boxes go, the column filter stays.
    ui->clear();
    s.txtSortKey->setText(QStringLiteral("zzz"));
    s.cmdFilterApply->click();
    // One message for the search that found nothing. The repeated search with the column filter
    // alone finds its 11 rows and adds none.
    EXPECT_EQ(messages(), QStringList{kNoData});
    EXPECT_TRUE(s.txtSortKey->text().isEmpty());
    EXPECT_EQ(s.totalRows(), 11);

    // Not even the column filter matches: both messages, an empty grid.
    ui->clear();
    s.GRFilter->setCell(1, QStringLiteral("Desde"), QStringLiteral("nada"));
    s.cmdFilterApply->click();
    // The first message is for the search as asked, the second for the repeat with only the column
    // filter, and the third says that nothing is left to show.
    EXPECT_EQ(messages(), (QStringList{kNoData, kNoData, kNothingToShow}));
    EXPECT_EQ(s.GRDetail->rowCount(), 0);
}

TEST_F(SearchTest, ColumnMarksHideAndShowResultColumnsOnApply)
{
    makeRows(5);
    FSearch s;
    open(s);
    const int nombre = FSearch::FindColumnByCaption(s.GRDetail, QStringLiteral("Nombre"));
    // Nombre is column 1 of the result and also row 1 of the filter grid, the row whose mark is
    // changed below.
    ASSERT_EQ(nombre, 1);
    EXPECT_EQ(FSearch::FindColumnByCaption(s.GRDetail, QStringLiteral("Otra")), -1);

    s.GRFilter->setCell(1, QStringLiteral("Seleccionado"), false);
    EXPECT_FALSE(s.GRDetail->column(nombre).hidden);
    s.cmdFilterApply->click();
    EXPECT_TRUE(s.GRDetail->column(nombre).hidden);
    s.cmdFilterClear->click();
    // Clearing leaves the marks alone, so a hidden column stays hidden until it is ticked and
    // applied again.
    EXPECT_TRUE(s.GRDetail->column(nombre).hidden);
    s.GRFilter->setCell(1, QStringLiteral("Seleccionado"), true);
    s.cmdFilterApply->click();
    EXPECT_FALSE(s.GRDetail->column(nombre).hidden);
}

TEST_F(SearchTest, HeadingClicksSortTheShownPage)
{
    makeRows(25);
    FSearch s;
    open(s);
    const int nombre = s.GRDetail->columnIndex(QStringLiteral("Nombre"));
    const int id = s.GRDetail->columnIndex(QStringLiteral("MuestraId"));
    emit s.GRDetail->headingClicked(id);
    // The first click sorts upwards, the second downwards. 6 comes before 10 here, so keys are
    // sorted as numbers and not as text.
    EXPECT_EQ(column(s, "MuestraId"), keys(6, 25)); // only the shown page
    emit s.GRDetail->headingClicked(id);
    EXPECT_EQ(column(s, "MuestraId"), keys(25, 6));
    emit s.GRDetail->headingClicked(nombre);
    // Names sort as text, so among "Fila 6" to "Fila 25" the first is "Fila 10".
    EXPECT_EQ(column(s, "Nombre").first(), QStringLiteral("Fila 10"));
    // The next fill gives the query's order back.
    s.cmdNext->click();
    s.cmdPrevious->click();
    EXPECT_EQ(column(s, "MuestraId"), keys(25, 6));
}

TEST_F(SearchTest, UnattendedAnswers)
{
    makeRows(5);
    {
        FSearch s;
        open(s); // the service declines
        EXPECT_TRUE(s.oReturn.isEmpty());
        EXPECT_EQ(s.resultCode(), ResultCancelled);
        ASSERT_FALSE(ui->shown().isEmpty());
        EXPECT_EQ(ui->shown().last().title, QStringLiteral("Buscador"));
    }
    {
        // "OK" is "&Aceptar" on the current row.
        ui->queueAnswer(QStringLiteral("OK"));
        // The answer is queued before ShowForm runs, because the service has to reply during that
        // call.
        FSearch s;
        open(s);
        EXPECT_EQ(s.resultCode(), ResultAccepted);
        // The filter lists the keys of the shown page joined by bars, in the order of the grid.
        EXPECT_EQ(s.oReturnFilter, QStringLiteral("5|4|3|2|1"));
    }
}

TEST_F(SearchTest, WaitPictureLiesBesideTheModuleAndPlays)
{
    makeRows(5);
    FSearch s;
    open(s);
    const QString file = s.IType->strGifFileName();
    EXPECT_TRUE(file.endsWith(QStringLiteral("/QV_qvtGIF01.gif")));
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    EXPECT_EQ(s.IType->UserDelay(), 100);
    EXPECT_EQ(s.IType->frames().size(), 4);
    // The dialog is no longer on screen, so isVisible would be false for both pictures. isHidden
    // tells which one was hidden on its own.
    EXPECT_FALSE(s.IType->isHidden());
    EXPECT_TRUE(s.IType2->isHidden());
}

// The modal run with the interactive service: the test acts on the dialog
// while it is on screen.
class SearchModalTest : public SearchTest
{
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // Takes out the service that the base SetUp installed, so ShowForm really waits in its
        // modal loop. TearDown installs null once more.
        qv::ui::UiServices::install(nullptr);
    }

    // `drive` runs from a timer inside the modal loop, so its checks are done before this returns
    // the dialog's result code.
    int show(FSearch &s, const std::function<void(FSearch &)> &drive)
    {
        s.mSentence = QStringLiteral("Select * From Muestras");
        s.mFieldName = QStringLiteral("MuestraId");
        return showSearch(s, drive);
    }
};

TEST_F(SearchModalTest, ChoosingAcceptingAndCancelling)
{
    makeRows(30);
    struct Case
    {
        const char *name;
        std::function<void(FSearch &)> drive;
        int code;
        QString result, filter;
    };
    auto doubleClickRow = [](FSearch &s, int row) {
        auto *view = s.GRDetail->findChild<QTableView *>();
        // visualRect is in viewport coordinates, so the mouse events must go to the viewport and
        // not to the view.
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // 30 rows put keys 10 to 1 on page 2, so row 2 there is key 8 and row 1 is key 9. Accepting
    // returns the filter of the whole page, starting at 10 although the current row is 9.
    // Cancelling returns no key even if a row was current.
    const Case cases[] = {
        {"double-click on a row of page 2", [&](FSearch &s) {
             QTest::mouseClick(s.cmdNext, Qt::LeftButton);
             doubleClickRow(s, 2);
         }, ResultAccepted, "8", {}},
        {"&Aceptar", [](FSearch &s) {
             s.cmdNext->click();
             s.GRDetail->setCurrentRow(1);
             QTest::mouseClick(s.cmdAceptar, Qt::LeftButton);
         }, ResultAccepted, "9", "10|9|8|7|6|5|4|3|2|1"},
        {"&Cancelar after browsing", [](FSearch &s) {
             s.cmdNext->click();
             s.GRDetail->setCurrentRow(1);
             QTest::mouseClick(s.cmdCancelar, Qt::LeftButton);
         }, ResultCancelled, {}, {}},
        {"X", [](FSearch &s) { QTest::mouseClick(s.cmdQuit, Qt::LeftButton); }, ResultCancelled, {}, {}},
        {"&Aceptar without a current row stays open", [](FSearch &s) {
             s.GRDetail->setCurrentRow(-1);
             s.cmdAceptar->click();
             EXPECT_TRUE(s.isVisible());
             s.cmdCancelar->click();
         }, ResultCancelled, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FSearch s;
        EXPECT_EQ(show(s, c.drive), c.code);
        EXPECT_EQ(s.oReturn.toText(), c.result);
        // An empty filter means not checked, so the double-click case says nothing about it.
        if (!c.filter.isEmpty())
            EXPECT_EQ(s.oReturnFilter, c.filter);
    }
}

TEST_F(SearchModalTest, MaximisingWidensTheGridsAndKeepsTheNavigationRowAtTheBottom)
{
    makeRows(30);
    FSearch s;
    show(s, [](FSearch &d) {
        // Taken before maximising, as the later checks only compare against these widths.
        const int gridWidth = d.GRDetail->width(), filterWidth = d.GRFilter->width();
        d.cmdMaximizar->click();
        QTest::qWait(50);
        d.resize(d.width() + 300, d.height() + 200); // offscreen may not maximise
        EXPECT_GT(d.GRDetail->width(), gridWidth);
        EXPECT_GT(d.GRFilter->width(), filterWidth);
        // Positions are compared with each other and not with fixed pixels, since the final size
        // depends on the platform; one pixel of difference is allowed.
        EXPECT_NEAR(d.cmdLast->geometry().right(), d.GRDetail->geometry().right(), 1);
        EXPECT_LT(d.cmdFirst->x(), d.cmdPrevious->x());
        EXPECT_GT(d.cmdFirst->y(), d.GRDetail->geometry().bottom());
        EXPECT_LT(d.cmdFirst->geometry().bottom(), d.QVSearch01->height());
        EXPECT_FALSE(d.QVSearch01->isHidden());
        // Changing the tab must hide the first search page and show the second.
        d.TContainer->setCurrentIndex(1);
        EXPECT_TRUE(d.QVSearch01->isHidden());
        EXPECT_FALSE(d.QVSearch02->isHidden());
        d.cmdCancelar->click();
    });
}

} // namespace QvSeguimiento::test
