// The search dialog: its form in twips, the queries it builds on the
// caller's base query, the page fill, the filters and the choice of a row.
#include "runtime/FSearch.h"

#include "controls/QVAnimatedGif.h"
#include "runtime/GridDictionary.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVFrameContainer.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/Clock.h"
#include "system/SystemInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabBar>

#include <optional>

namespace QvSeguimiento {

using qv::grid::Grid;
using qv::grid::GridColumn;

namespace {
constexpr int kWidth = 13170, kHeight = 8130;
constexpr int kFade = 20;
// Goes into the "Select Top" of RunQuery, so a search holds at most this many rows whatever the
// base query would return.
constexpr int kRowLimit = 500;
// Has to be one of the items in the Tag of cboPageSize; otherwise findText in ShowForm gives -1
// and the combo shows no choice.
constexpr int kFirstPageSize = 20;
// Keys of the filter grid's three columns. The code reads cells by these keys, not by the
// captions: the kValue column, for one, is headed "Valor".
const QString kSelected = QStringLiteral("Seleccionado");
const QString kColumn = QStringLiteral("Columna");
const QString kValue = QStringLiteral("Desde");

// The line is a frameless widget filled with the window colour of its own palette, so its
// thickness is simply the height given to it, 2 pixels in LayoutControls.
QFrame *makeLine(QWidget *parent, const char *name, const QColor &colour)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    return line;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLineEdit *makeText(QWidget *parent, const char *name, bool readOnly)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    return box;
}

// A typed text goes inside a quoted SQL literal: a quote is doubled so that
// it is looked for, never ends the literal.
QString literal(const QString &typed)
{
    // replace() changes the string in place, so it works on a copy: O'Neil becomes O''Neil, which
    // the database reads as one quote inside the literal.
    QString text = typed;
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// Pending events run after a fill so the fade and the wait picture move
// on; clicks and keys wait until the fill is complete, so a page is never
// left half written.
void letEventsRun() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

// Ties the override cursor to a scope. Qt keeps these cursors on a stack, so each set needs one
// restore; the destructor gives it on every return path, and the cursor of ShowPage can nest
// inside that of ShowForm.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

// Creates the controls, connects them, styles the result grid, lays everything out and then loads
// the form. Form_Load has to come after cboPageSize exists with its Tag, since that is where its
// items come from. Many positions given here are 0 because LayoutControls computes them.
FSearch::FSearch(QWidget *parent) : FDialog(QStringLiteral("FSearch"), kFade, kWidth, kHeight, parent)
{
    setWindowTitle(QStringLiteral("Consulta"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    setFont(verdana);
    QVContainer->setCaption(QStringLiteral("Buscador"));
    const QColor blue(0x2E, 0x43, 0x98);

    cmdMaximizar = makeButton("cmdMaximizar", QStringLiteral("-"), QVContainer);
    cmdMaximizar->setGeometry(0, px(60), px(300), px(270));
    cmdQuit->setGeometry(0, px(60), px(300), px(270));

    IType = new QVAnimatedGif(QVContainer);
    IType->setObjectName(QStringLiteral("IType"));
    IType->setGeometry(px(180), px(540), px(510), px(510));
    IType2 = makeLabel(QVContainer, "IType2", {});
    // The label lies exactly over the picture's area, so just one of the two is meant to show at a
    // time.
    IType2->setGeometry(IType->geometry());
    IType2->hide();

    // This is a bare strip of tabs without pages. The panels QVSearch01 and QVSearch02 are
    // separate frames on the same rectangle, and SelectTab shows the one that belongs to the tab.
    TContainer = new QTabBar(QVContainer);
    TContainer->setObjectName(QStringLiteral("TContainer"));
    TContainer->addTab(QStringLiteral("  &Resultado   "));
    TContainer->addTab(QStringLiteral("   &Filtro Avanzado   "));
    TContainer->move(px(1020), px(480));
    TContainer->setExpanding(false);

    QVSearch01 = new QvInformes::QVFrameContainer(QVContainer);
    QVSearch01->setObjectName(QStringLiteral("QVSearch01"));
    QVSearch01->setGeometry(px(1140), px(840), px(11670), px(5880));
    QVSearch01->hide();
    Label4 = makeLabel(QVSearch01, "Label4", QStringLiteral("Buscador Rápido de Información"));
    QFont bold = font();
    bold.setBold(true);
    Label4->setFont(bold);
    Label4->move(px(120), px(60));
    txtSortKey = makeText(QVSearch01, "txtSortKey", false);
    txtSortKey->setGeometry(px(120), px(300), px(11400), px(315));
    LineC1 = makeLine(QVSearch01, "LineC1", QColor(0xCD, 0xD3, 0xBC));
    LineC1->setGeometry(0, px(780), px(11670), 2);
    LineC2 = makeLine(QVSearch01, "LineC2", QColor(0xCD, 0xD3, 0xBC));
    GRDetail = new Grid(QVSearch01);
    GRDetail->setObjectName(QStringLiteral("GRDetail"));
    GRDetail->move(px(120), px(900));
    const QColor navColour(0x02, 0x2D, 0x7B); // 8072450
    auto navButton = [&](const char *name, const QString &caption) {
        QPushButton *b = makeButton(name, caption, QVSearch01);
        b->setFont(bold);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, navColour);
        b->setPalette(p);
        b->resize(px(495), px(330));
        return b;
    };
    cmdFirst = navButton("cmdFirst", QStringLiteral("<<"));
    cmdPrevious = navButton("cmdPrevious", QStringLiteral("<"));
    cmdNext = navButton("cmdNext", QStringLiteral(">"));
    cmdLast = navButton("cmdLast", QStringLiteral(">>"));
    cmdFirst->move(px(120), 0);
    cmdPrevious->move(px(660), 0);
    lblPaginas = makeLabel(QVSearch01, "lblPaginas", QStringLiteral("Página"));
    txtPageNumber = makeText(QVSearch01, "txtPageNumber", true);
    txtPageNumber->resize(px(615), px(315));
    lblDivision = makeLabel(QVSearch01, "lblDivision", QStringLiteral("/"));
    txtPageCount = makeText(QVSearch01, "txtPageCount", true);
    txtPageCount->resize(px(615), px(315));
    lblPageSize = makeLabel(QVSearch01, "lblPageSize", QStringLiteral("Registros Por Pagina"));
    cboPageSize = new QComboBox(QVSearch01);
    cboPageSize->setObjectName(QStringLiteral("cboPageSize"));
    // Filled from its Tag when the form loads, as every combo of the dialogs.
    cboPageSize->setProperty("Tag", QStringLiteral("10|20|40|60|80|100"));
    cboPageSize->resize(px(900), px(315));

    QVSearch02 = new QvInformes::QVFrameContainer(QVContainer);
    QVSearch02->setObjectName(QStringLiteral("QVSearch02"));
    QVSearch02->setGeometry(QVSearch01->geometry());
    QVSearch02->hide();
    GRFilter = new Grid(QVSearch02);
    GRFilter->setObjectName(QStringLiteral("GRFilter"));
    GRFilter->move(px(120), px(120));

    // The index has a fixed meaning across the class: 0 is the condition on the user, 1 the one on
    // the entry date. ShowForm and BuildWhere rely on it.
    chkFilter[0] = new QCheckBox(QStringLiteral("Solo con mi Usuario de Quovant"), QVContainer);
    chkFilter[1] = new QCheckBox(QStringLiteral("Alta en los Ultimos 6 Meses"), QVContainer);
    chkFilter[1]->setLayoutDirection(Qt::RightToLeft);
    for (int i = 0; i < 2; ++i) {
        chkFilter[i]->setObjectName(QStringLiteral("chkFilter%1").arg(i));
        // Gives the boxes their real width now, because LayoutControls places the second one from
        // its right edge.
        chkFilter[i]->adjustSize();
    }
    cmdFilterClear = makeButton("cmdFilterClear", QStringLiteral("&Limpiar Filtros"), QVContainer);
    cmdFilterApply = makeButton("cmdFilterApply", QStringLiteral("&Aplicar Filtros"), QVContainer);
    cmdFilterClear->setGeometry(px(1140), 0, px(1605), px(330));
    cmdFilterApply->setGeometry(px(2805), 0, px(1605), px(330));
    cmdCancelar = makeButton("cmdCancelar", QStringLiteral("&Cancelar"), QVContainer);
    cmdAceptar = makeButton("cmdAceptar", QStringLiteral("&Aceptar"), QVContainer);
    cmdCancelar->resize(px(1185), px(330));
    cmdAceptar->resize(px(1185), px(330));
    Line1 = makeLine(QVContainer, "Line1", blue);
    Line2 = makeLine(QVContainer, "Line2", QColor(0xA0, 0xB4, 0xD6));

    // Connected after the tabs were added: adding the first tab already emits currentChanged, and
    // both panels should stay hidden until ShowForm.
    connect(TContainer, &QTabBar::currentChanged, this, &FSearch::SelectTab);
    connect(GRDetail, &Grid::headingClicked, this, &FSearch::SortByHeading);
    // A double click chooses the row directly, without going through Accept, so oReturnFilter is
    // not filled on this path.
    connect(GRDetail, &Grid::rowDoubleClicked, this, [this](int) { Selection(); });
    connect(cmdAceptar, &QPushButton::clicked, this, &FSearch::Accept);
    connect(cmdCancelar, &QPushButton::clicked, this, &FSearch::cancelDialog);
    connect(cmdFilterApply, &QPushButton::clicked, this, &FSearch::ApplyFilters);
    connect(cmdFilterClear, &QPushButton::clicked, this, &FSearch::ClearFilters);
    connect(cmdFirst, &QPushButton::clicked, this, &FSearch::FirstPage);
    connect(cmdPrevious, &QPushButton::clicked, this, &FSearch::PreviousPage);
    connect(cmdNext, &QPushButton::clicked, this, &FSearch::NextPage);
    connect(cmdLast, &QPushButton::clicked, this, &FSearch::LastPage);
    // activated is emitted for the user's choice and not for setCurrentIndex, so ShowForm can
    // preset the combo without filling the page twice.
    connect(cboPageSize, &QComboBox::activated, this, [this](int) { ChangePageSize(); });
    connect(cmdMaximizar, &QPushButton::clicked, this, &FSearch::ToggleMaximised);

    // The module's look before the result grid is first polished: set
    // later, it would restyle it a second time. The filter grid takes it when
    // its tab is first opened: until then nothing of it is drawn.
    ApplyGridStyles(GRDetail);
    LayoutControls();
    Form_Load();
}

FSearch::~FSearch() = default;

// Runs the query, builds both grids from its fields, fills the first page and then shows the
// dialog. ResultNone has two meanings here: a step failed, or the query gave a single row and no
// dialog was needed, in which case the value is already in oReturn.
int FSearch::ShowForm()
{
    // Held in an optional so that the wait cursor can be dropped before the modal run, not at the
    // end of the method.
    std::optional<WaitCursor> wait(std::in_place);
    // RunQuery nests this sentence as a subquery and adds its own order; SQL Server refuses an
    // ORDER BY inside a plain subquery, so it is cut off together with all that follows it.
    const int orderBy = mSentence.toUpper().indexOf(QLatin1String("ORDER BY"));
    if (orderBy >= 0)
        mSentence = mSentence.left(orderBy);
    const QString upper = mSentence.toUpper();
    // Cleared before RunQuery, because BuildWhere turns a ticked box into a condition.
    chkFilter[0]->setChecked(false);
    chkFilter[1]->setChecked(false);
    // The boxes filter on the columns Usuario and FechaAlta, so each is offered only when the base
    // query mentions its column. The search runs on the upper-case text, so the query's own
    // spelling does not matter.
    chkFilter[0]->setEnabled(upper.contains(QLatin1String("USUARIO")));
    chkFilter[1]->setEnabled(upper.contains(QLatin1String("FECHAALTA")));

    // The order matters: RunQuery supplies the record set whose field names the two grid set-ups
    // read. The first failure ends the call.
    if (!RunQuery() || !SetUpResultGrid() || !SetUpFilterGrid())
        return ResultNone;
    m_currentPage = 1;
    m_pageSize = kFirstPageSize;
    // The combo is set to the size used for the first page, so that both agree when the dialog
    // opens.
    cboPageSize->setCurrentIndex(cboPageSize->findText(QString::number(kFirstPageSize)));
    if (!ShowPage())
        return ResultNone;
    // From here on the user may have to act, so the normal cursor comes back.
    wait.reset();

    if (m_totalRows == 1) {
        // One row is the answer: nothing to choose from.
        mRecordSource->moveFirst();
        if (mRecordSource->fieldIndex(mFieldName) >= 0) {
            for (int f = 0; f < mRecordSource->fieldCount(); ++f) {
                if (mRecordSource->fieldName(f) == mFieldName)
                    oReturn = mRecordSource->value(f);
            }
        }
        hide();
        return ResultNone;
    }
    StartWaitAnimation();
    TContainer->setCurrentIndex(0);
    // Called directly as well, since setCurrentIndex emits nothing when tab 0 is already current,
    // and then neither panel would be shown.
    SelectTab(0);
    return runModal();
}

// Wraps the base query with the filters and fetches the rows. True means that mRecordSource holds
// at least one row; on an error or an empty result it is null, m_totalRows is 0 and the user has
// been told.
bool FSearch::RunQuery()
{
    BuildWhere();
    // Descending order decides which rows survive the limit: of a larger result, the 500 with the
    // highest mFieldName are kept.
    mOrderBy = QStringLiteral("Order By ") + mFieldName + QStringLiteral(" Desc");
    // With the base query "Select Id From T", the key Id and no filter, this gives "Select Top 500
    // * From ( Select Id From T ) A  Order By Id Desc". The alias A is required for a subquery in
    // From.
    mFinalSentence = QStringLiteral("Select Top ") + QString::number(kRowLimit) + QStringLiteral(" * From ( ")
                     + mSentence + QStringLiteral(" ) A ") + mWhere + QStringLiteral(" ") + mOrderBy;
    // Dropped before the call, so that a failed query cannot leave the rows of the previous one on
    // offer.
    mRecordSource.reset();
    m_totalRows = 0;
    try {
        // Without a data-access object the block is skipped and the search ends like one without
        // data.
        if (qv::ObjectPtr procedure = dataAccess()) {
            qv::VariantList args{Settings().mApplicationName, mFinalSentence, qv::Variant::null(), true, 0, 1, 0};
            const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
            // The cast gives null when the returned object is no record set, which the check below
            // treats as no data.
            if (result.isObject())
                mRecordSource = std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject());
        }
    } catch (const std::exception &e) {
        // The error goes to the log alone; the user sees the same message as for an empty result.
        qCWarning(lcQvSeguimiento) << "FSearch query:" << e.what();
        mRecordSource.reset();
    }
    if (mRecordSource && mRecordSource->recordCount() > 0) {
        m_totalRows = mRecordSource->recordCount();
        return true;
    }
    mRecordSource.reset();
    QvInformes::ShowMessage(QStringLiteral("No se han encontrado datos para la consulta"), 64,
                            QStringLiteral("Quovant"), QvInformes::ModuleBuild::Seguimiento);
    return false;
}

// Builds mWhere from three sources: the two check boxes, the quick-search text and the values of
// the filter grid. Conditions within the quick search, and within the filter grid, are
// alternatives joined by Or; the sources themselves are joined by And. With nothing set, mWhere is
// empty. Six months back from a day the target month lacks gives that month's last day.
void FSearch::BuildWhere()
{
    QString boxes;
    const bool byUser = chkFilter[0]->isChecked(), byDate = chkFilter[1]->isChecked();
    const QString user = QStringLiteral("Usuario = '") + literal(QvInformes::GetWindowsUserName()) + QStringLiteral("'");
    // Dates are kept as ISO texts in the database: the bound is written the
    // same way so that the comparison orders them.
    const QString since = QStringLiteral("FechaAlta >= '")
                          + qv::sys::today().addMonths(-6).toString(QStringLiteral("yyyy-MM-dd"))
                          + QStringLiteral("'");
    if (byUser && byDate)
        boxes = QStringLiteral("Where ") + user + QStringLiteral(" And ") + since;
    else if (byUser)
        boxes = QStringLiteral("Where ") + user;
    else if (byDate)
        boxes = QStringLiteral("Where ") + since;

    QStringList quick;
    const QString typed = txtSortKey->text();
    if (!typed.isEmpty()) {
        // Looks for the text in each column of the result grid, hidden ones included. With columns
        // Id and Nombre and the text ab, this gives "Id Like '%ab%' Or Nombre Like '%ab%'". Before
        // the first query the grid has no columns, so nothing is added.
        for (int c = 0; c < GRDetail->columnCount(); ++c)
            quick << GRDetail->column(c).key + QStringLiteral(" Like '%") + literal(typed) + QStringLiteral("%'");
    }
    QStringList columns;
    // Only the value decides whether a row filters; its tick plays no part here and just shows or
    // hides the column in ApplyColumnSelection.
    for (int r = 0; r < GRFilter->rowCount(); ++r) {
        const QString value = GRFilter->cell(r, kValue).toString();
        if (!value.isEmpty())
            columns << GRFilter->cell(r, kColumn).toString() + QStringLiteral(" Like '%") + literal(value)
                           + QStringLiteral("%'");
    }

    mWhere = boxes;
    // The first part opens the clause without brackets; a later one is bracketed, because And
    // binds tighter than Or and would otherwise take just the first alternative.
    auto append = [this](const QString &part) {
        if (mWhere.isEmpty())
            mWhere = QStringLiteral("Where ") + part;
        else
            mWhere += QStringLiteral(" And ( ") + part + QStringLiteral(" ) ");
    };
    const QString quickPart = quick.join(QStringLiteral(" Or "));
    if (!quick.isEmpty()) {
        // Without a box ticked, the quick part comes first and the column part will follow with
        // And, so its Or list needs brackets already: "Where ( Id Like '%a%' Or Nombre Like '%a%'
        // ) And ( Nombre Like '%b%' ) ".
        if (mWhere.isEmpty() && !columns.isEmpty())
            mWhere = QStringLiteral("Where ( ") + quickPart + QStringLiteral(" )");
        else
            append(quickPart);
    }
    if (!columns.isEmpty())
        append(columns.join(QStringLiteral(" Or ")));
}

// Replaces the grid's rows by those of m_currentPage and refreshes the page numbers. It works on
// the record set already fetched, so turning a page runs no query. False means that there is no
// record set; the grid is then empty.
bool FSearch::ShowPage()
{
    WaitCursor wait;
    GRDetail->removeAllRows();
    if (!mRecordSource) {
        QvInformes::ShowMessage(QStringLiteral("No existe información para Mostar en el Buscador"), 64,
                                QStringLiteral("Quovant"), QvInformes::ModuleBuild::Seguimiento);
        return false;
    }
    // The range is half open: page 3 of 45 rows at 20 a page gives first 40 and last 45, so five
    // rows, numbered 40 to 44 in the record set and 0 to 4 in the grid.
    const int first = (m_currentPage - 1) * m_pageSize;
    const int last = std::min(m_currentPage * m_pageSize, m_totalRows);
    if (first < last) {
        GRDetail->setRowCount(last - first);
        // Each field goes to the first column of its name; a later field of
        // the same name overwrites an earlier one.
        const int fields = mRecordSource->fieldCount();
        // The column of each field is looked up once per page instead of once per cell; a field
        // without a column gets a negative index and is skipped below.
        QList<int> target(fields);
        for (int f = 0; f < fields; ++f)
            target[f] = GRDetail->columnIndex(mRecordSource->fieldName(f));
        QList<QVariant> cells;
        for (int r = first; r < last; ++r) {
            // An absolute position, so the page does not depend on where an earlier fill left the
            // record set.
            mRecordSource->setPosition(r);
            // Blanked for each row, so that no value of the row before can remain in a column
            // without a field.
            cells.fill(QVariant(), GRDetail->columnCount());
            for (int f = 0; f < fields; ++f) {
                if (target[f] >= 0)
                    cells[target[f]] = CellValue(QvInformes::ValueOrEmpty(mRecordSource->value(f)));
            }
            GRDetail->setRowCells(r - first, cells);
        }
        // The wait picture moves once the page is in: a row takes
        // microseconds, and a pass per row cost more than the fill itself.
        letEventsRun();
    }
    // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3. Rows that fit on one page, or no
    // rows at all, count as one page.
    m_pageCount = m_totalRows <= m_pageSize ? 1 : (m_totalRows + m_pageSize - 1) / m_pageSize;
    txtPageNumber->setText(QString::number(m_currentPage));
    txtPageCount->setText(QString::number(m_pageCount));
    return true;
}

bool FSearch::SetUpResultGrid()
{
    if (!mRecordSource)
        return false;
    // The look first (already the grid's own: nothing to redo), while the
    // grid has no headings to measure again.
    const bool styled = ApplyGridStyles(GRDetail);
    // About 19% of the grid's width for each column, so five columns take up some 95%. A grid of
    // 10000 twips gives 9500 and then 1900.
    const int width = GRDetail->widthTwips() * 95 / 100 * 20 / 100;
    QList<GridColumn> columns;
    for (int f = 0; f < mRecordSource->fieldCount(); ++f) {
        GridColumn column;
        column.key = mRecordSource->fieldName(f);
        column.style.textAlignment = qv::grid::AlignLeft;
        // The caption equals the field name, and ApplyColumnSelection depends on it: it finds a
        // column by comparing the caption with the field name listed in the filter grid.
        column.caption = column.key;
        column.readOnly = true;
        column.width = width;
        columns << column;
    }
    GRDetail->setColumns(columns);
    // A look that could not be applied counts as a failure and keeps ShowForm from showing the
    // dialog, although the columns are set.
    return styled;
}

// Lists the fields of the query, one row each, ticked as visible and without a value. The rows are
// made anew, so ticks and values from an earlier run are gone.
bool FSearch::SetUpFilterGrid()
{
    if (!mRecordSource)
        return false;
    GRFilter->removeAllRows();
    // Three columns of a quarter each leave the last quarter of the width free.
    const int width = GRFilter->widthTwips() / 4;
    const struct
    {
        QString key, caption;
        bool editable;
    } kinds[] = {{kSelected, kSelected, true}, {kColumn, kColumn, false}, {kValue, QStringLiteral("Valor"), true}};
    QList<GridColumn> columns;
    for (const auto &c : kinds) {
        GridColumn column;
        column.key = c.key;
        column.caption = c.caption;
        column.readOnly = !c.editable;
        column.width = width;
        if (c.key == kSelected) {
            column.valueType = qv::grid::BooleanValue;
            column.editorKind = qv::grid::CheckBoxEditor;
        }
        columns << column;
    }
    GRFilter->setColumns(columns);
    GRFilter->setAllowEdit(true);
    const int n = mRecordSource->fieldCount();
    GRFilter->setRowCount(n);
    for (int f = 0; f < n; ++f) {
        // The three values follow the order of kinds: the tick, the field name and the empty
        // value. A row that starts ticked leaves its column visible.
        GRFilter->setRowCells(
            f, {true, CellValue(QvInformes::ValueOrEmpty(mRecordSource->fieldName(f))), QString()});
    }
    // Already on show: its look now, as it is drawn.
    if (!QVSearch02->isHidden())
        StyleFilterGrid();
    return true;
}

// Gives the first column whose caption matches exactly, case included, or -1 for no match or no
// grid.
int FSearch::FindColumnByCaption(const Grid *grid, const QString &caption)
{
    if (!grid)
        return -1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->column(c).caption == caption)
            return c;
    }
    return -1;
}

// Carries the ticks of the filter grid over to the result grid. Columns are only hidden, never
// removed, so their keys stay available to BuildWhere and to the choice of a row.
bool FSearch::ApplyColumnSelection()
{
    GRFilter->commitEdit();
    for (int r = 0; r < GRFilter->rowCount(); ++r) {
        const int at = FindColumnByCaption(GRDetail, GRFilter->cell(r, kColumn).toString());
        // A listed field that has no column in the result grid is passed over.
        if (at < 0)
            continue;
        GridColumn column = GRDetail->column(at);
        column.hidden = !GRFilter->cell(r, kSelected).toBool();
        GRDetail->setColumn(at, column);
    }
    return true;
}

void FSearch::StartWaitAnimation()
{
    IType->show();
    IType2->hide();
    // The address of a function of this class stands for the module whose folder is wanted. It has
    // to be a static one: a pointer to a non-static member cannot be cast to const void *.
    const QString folder = qv::sys::moduleFolder(reinterpret_cast<const void *>(&FSearch::FindColumnByCaption));
    const QString file = QDir(folder).filePath(QStringLiteral("QV_qvtGIF01.gif"));
    IType->setStrGifFileName(file);
    // The frames are loaded here so that the picture really moves (loading
    // resets the delay); a missing or broken file leaves the area blank and
    // the dialog works as usual.
    IType->LoadGif(false);
    IType->setUserDelay(100);
    IType->StartTimer();
}

void FSearch::ApplyFilters()
{
    // Has to come before RunQuery: BuildWhere reads the cells, and a value still being typed would
    // be missed.
    GRFilter->commitEdit();
    // The chain stops at the first failure, so column ticks are applied only after a query that
    // found rows.
    if (RunQuery() && ApplyColumnSelection() && ShowPage())
        return;
    // The filters gave nothing to show: the quick text and both boxes are cleared and the query
    // runs once more, so that the user is not left with the filters that failed.
    txtSortKey->clear();
    chkFilter[0]->setChecked(false);
    chkFilter[1]->setChecked(false);
    RunQuery();
    ShowPage();
}

void FSearch::ClearFilters()
{
    GRFilter->commitEdit();
    txtSortKey->clear();
    chkFilter[0]->setChecked(false);
    chkFilter[1]->setChecked(false);
    // Only the values are emptied; the ticks stay, and so does the visibility of the columns.
    for (int r = 0; r < GRFilter->rowCount(); ++r)
        GRFilter->setCell(r, kValue, QString());
    if (RunQuery())
        ShowPage();
}

// Puts the current row into oReturn in one of two shapes and marks the choice in m_chosen. False
// leaves both untouched: no current row, or no column for mFieldName when a single value is
// wanted.
bool FSearch::chooseCurrentRow()
{
    const int row = GRDetail->currentRow();
    if (row < 0 || row >= GRDetail->rowCount())
        return false;
    // With mKeySimple off, the answer is the one value of the key column; with it on, the whole
    // row goes out.
    if (!mKeySimple) {
        if (GRDetail->columnIndex(mFieldName) < 0)
            return false;
        oReturn = VariantOfCell(GRDetail->cell(row, mFieldName));
    } else {
        qv::VariantList lines;
        // One pair of caption and value per column, in grid order: a row with Id 7 and Nombre Ana
        // gives ((Id, 7), (Nombre, Ana)). Hidden columns are included.
        for (int c = 0; c < GRDetail->columnCount(); ++c)
            lines << qv::Variant(qv::VariantList{GRDetail->column(c).caption,
                                                 VariantOfCell(GRDetail->cell(row, c))});
        oReturn = qv::Variant(lines);
    }
    // Tells readOutputs that the row is already taken, and clearOutputs to leave oReturn alone.
    m_chosen = true;
    return true;
}

void FSearch::Selection()
{
    if (chooseCurrentRow())
        acceptDialog();
}

// Joins the keys of the rows now in the grid, that is of the page shown and not of the whole
// result. Three rows with keys 9, 7 and 4 give "9|7|4". An empty grid or a missing key column
// gives false and leaves oReturnFilter as it was.
bool FSearch::fillReturnFilter()
{
    if (GRDetail->rowCount() == 0 || GRDetail->columnIndex(mFieldName) < 0)
        return false;
    QStringList keys;
    for (int r = 0; r < GRDetail->rowCount(); ++r)
        keys << GRDetail->cell(r, mFieldName).toString();
    oReturnFilter = keys.join(QLatin1Char('|'));
    return true;
}

void FSearch::Accept()
{
    // The list of keys is a precondition: without it the row is not chosen and the dialog stays
    // open.
    if (fillReturnFilter())
        Selection();
}

void FSearch::readOutputs()
{
    // Accepted without a click on the dialog (the unattended service's
    // "OK"): as "&Aceptar" on the current row.
    if (!m_chosen && fillReturnFilter())
        chooseCurrentRow();
}

// Without a chosen row the answer is emptied, so that a value left from an earlier search cannot
// pass for a result.
void FSearch::clearOutputs()
{
    if (!m_chosen)
        oReturn = qv::Variant();
}

// Does no range check of its own; the four navigation methods test the page before they call it.
void FSearch::goToPage(int page)
{
    m_currentPage = page;
    ShowPage();
}

void FSearch::FirstPage()
{
    // On the first page already, there is nothing to refill; the same test guards PreviousPage.
    if (m_currentPage > 1)
        goToPage(1);
}

void FSearch::PreviousPage()
{
    if (m_currentPage > 1)
        goToPage(m_currentPage - 1);
}

void FSearch::NextPage()
{
    // m_pageCount comes from the last ShowPage, so the limit follows the current query and page
    // size.
    if (m_currentPage < m_pageCount)
        goToPage(m_currentPage + 1);
}

void FSearch::LastPage()
{
    if (m_currentPage < m_pageCount)
        goToPage(m_pageCount);
}

void FSearch::ChangePageSize()
{
    bool ok = false;
    const int size = cboPageSize->currentText().toInt(&ok);
    // A text that is no positive number keeps the old size, which also keeps ShowPage from
    // dividing by zero.
    if (ok && size > 0)
        m_pageSize = size;
    ShowPage();
}

void FSearch::SelectTab(int index)
{
    // Both panels go first because they share one rectangle; an index other than 0 or 1, such as
    // the -1 of a strip without a current tab, leaves both hidden.
    QVSearch01->hide();
    QVSearch02->hide();
    if (index == 0)
        QVSearch01->show();
    else if (index == 1) {
        // Styled just before it is first shown, so it does not appear in the default look.
        StyleFilterGrid();
        QVSearch02->show();
    }
}

void FSearch::StyleFilterGrid()
{
    // The flag is set only on success, so a failed attempt is repeated when the tab is next
    // opened.
    if (!m_filterStyled)
        m_filterStyled = ApplyGridStyles(GRFilter);
}

void FSearch::SortByHeading(int column)
{
    if (column < 0 || column >= GRDetail->columnCount())
        return;
    // A column sorted with order 1 switches to 2, and any other state starts at 1, so repeated
    // clicks alternate.
    const int order = GRDetail->column(column).sortOrder == 1 ? 2 : 1;
    // Sorts the rows in the grid, which are one page; the next ShowPage fills them again in the
    // order of the query.
    GRDetail->sortRows(column, order);
}

void FSearch::resizeEvent(QResizeEvent *event)
{
    FDialog::resizeEvent(event);
    LayoutControls();
}

// Recomputes all that depends on the frame's size, from the outside in: frame, tabs and check
// boxes, bottom buttons, panels, and then what lies inside each panel. Edges are read back from
// the widgets with twips(), so a control has to be sized before another is placed by it.
void FSearch::LayoutControls()
{
    // The rules are in twips, as the form was drawn.
    const QSize frame = LayoutFrame(cmdMaximizar);
    const int W = frame.width(), H = frame.height();

    const int tabLeft = twips(TContainer->x()), tabTop = twips(TContainer->y());
    const int tabW = W - tabLeft - 200, tabH = H - 1700;
    // The strip is kept to its natural height, while tabH still stands for the full area. With H
    // 8100, tabH is 6400 and the area, starting at 480, ends at 6880, so the check boxes go to
    // 6930.
    TContainer->resize(px(tabW), std::min(px(tabH), TContainer->sizeHint().height()));
    // The tab control spans both panels: the check boxes stand below it,
    // under the panels, not below the strip of tabs, where they covered the
    // quick-search caption and the filter grid's heading.
    const int tabBottom = tabTop + tabH;
    chkFilter[0]->move(px(tabLeft + 1000), px(tabBottom + 50));
    chkFilter[1]->move(px(tabLeft + tabW - twips(chkFilter[1]->width()) - 1000), px(tabBottom + 50));

    const int buttonH = twips(cmdFilterClear->height());
    // With H 8100 and buttons 330 high, the line lies at 7370 and the buttons start at 7570, 200
    // below it and 200 above the frame's bottom.
    const int line1Y = H - buttonH - 400;
    Line1->setGeometry(px(180), px(line1Y), px(W - 200 - 180), 2);
    // The height is the end minus the top of 420, so the upright line passes Line1 by 300.
    Line2->setGeometry(px(900), px(420), 2, px(line1Y + 300 - 420));
    const int buttonTop = H - buttonH - 200;
    cmdFilterClear->move(cmdFilterClear->x(), px(buttonTop));
    cmdFilterApply->move(cmdFilterApply->x(), px(buttonTop));
    const int acceptLeft = W - twips(cmdAceptar->width()) - 200;
    cmdAceptar->move(px(acceptLeft), px(buttonTop));
    cmdCancelar->move(px(acceptLeft - twips(cmdCancelar->width()) - 20), px(buttonTop));

    const int panelLeft = twips(QVSearch01->x());
    // With H 8100 the panels are 5900 high and, from their top at 840, end at 6740, which leaves
    // room for the check boxes at 6930.
    const int P = W - panelLeft - 300, Q = H - 2200;
    QVSearch01->resize(px(P), px(Q));
    QVSearch02->resize(px(P), px(Q));
    const int sortLeft = twips(txtSortKey->x());
    const int sortW = P - sortLeft - 100;
    txtSortKey->resize(px(sortW), txtSortKey->height());
    LineC1->resize(px(P) - LineC1->x(), 2);
    const int navH = twips(cmdFirst->height());
    // The separator lies 150 above the navigation row: with Q 5900 and buttons 330 high it is at
    // 5370, and the row starts at 5520.
    const int lineC2Y = Q - navH - 200;
    LineC2->setGeometry(0, px(lineC2Y), px(P), 2);

    const int navTop = Q - navH - 50;
    // Sets just the height of the row; the x of everything but "<<" and "<" is worked out further
    // down.
    for (QWidget *w : {static_cast<QWidget *>(cmdFirst), static_cast<QWidget *>(cmdPrevious),
                       static_cast<QWidget *>(txtPageNumber), static_cast<QWidget *>(txtPageCount),
                       static_cast<QWidget *>(cboPageSize), static_cast<QWidget *>(cmdNext),
                       static_cast<QWidget *>(cmdLast)})
        w->move(w->x(), px(navTop));
    const int gridLeft = twips(GRDetail->x()), gridTop = twips(GRDetail->y());
    // The grid ends 200 above the separator: 5370 - 900 - 200 = 4270. The bound of 0 keeps a very
    // low window from giving a negative height.
    GRDetail->resize(px(sortW), px(std::max(0, lineC2Y - gridTop - 200)));
    // The right group is built leftwards from the grid's right edge: ">>", then ">", then the page
    // size with its label.
    const int lastLeft = gridLeft + sortW - twips(cmdLast->width());
    cmdLast->move(px(lastLeft), px(navTop));
    const int nextLeft = lastLeft - twips(cmdNext->width()) - 40;
    cmdNext->move(px(nextLeft), px(navTop));
    // The labels take their text's width first, since the fields beside them are placed by it.
    lblPaginas->adjustSize();
    lblDivision->adjustSize();
    lblPageSize->adjustSize();
    const int pagesLeft = twips(cmdPrevious->x()) + 2000;
    lblPaginas->move(px(pagesLeft), px(navTop + 50));
    // QRect::right() is x + width - 1, hence the + 1 to reach the first free pixel before the gap
    // is added.
    txtPageNumber->move(lblPaginas->geometry().right() + 1 + px(50), px(navTop));
    lblDivision->move(txtPageNumber->geometry().right() + 1 + px(50), px(navTop + 50));
    txtPageCount->move(lblDivision->geometry().right() + 1 + px(50), px(navTop));
    const int comboLeft = nextLeft - twips(cboPageSize->width()) - 2000;
    cboPageSize->move(px(comboLeft), px(navTop));
    // The label is placed by its own width so that it ends where the combo begins.
    lblPageSize->move(px(comboLeft) - lblPageSize->width(), px(navTop + 50));

    const int filterLeft = twips(GRFilter->x()), filterTop = twips(GRFilter->y());
    GRFilter->resize(px(std::max(0, P - filterLeft - 200)), px(std::max(0, Q - filterTop - 200)));
    // Lets pending paint and timer events run after the move; clicks and keys are held back, so no
    // handler started by the user can run in the middle of a resize.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace QvSeguimiento
