// What both follow-up screens share: the data panel with its grid and filter
// panel, the pop-up menu, the grid fill, the state change and the opening of
// the register.
#include "consoles/ObservationConsole.h"
#include "consoles/ConsoleRows.h"

#include "automation/AutomationError.h"

#include "controls/QVLabel.h"
#include "controls/QVSlider.h"
#include "data/SqlQuote.h"
#include "grid/Grid.h"
#include "register/FObservacionesABM.h"
#include "register/ObservationGuard.h"
#include "register/ObservationTrail.h"
#include "register/RegisterWriters.h"
#include "runtime/GridDictionary.h"
#include "runtime/GridGroups.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "runtime/MFunciones.h"
#include "ui/UiServices.h"
#include "runtime/ScreenFrames.h"
#include "widgets/CaptionFrame.h"
#include "widgets/Toolbar.h"

#include "runtime/MFunctions.h" // QvInformes helpers

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace QvSeguimiento {

using namespace qv::widgets;
namespace T = ObservationTrail;

namespace {

const QString kTitle = QStringLiteral("Quovant");

} // namespace

// Construction applies the look and nothing else. Every control pointer stays null until
// CreateSharedControls runs, so a screen has to call that before ConnectShared, Form_Resize or any
// method that touches the grid.
ObservationConsole::ObservationConsole(QWidget *parent) : ScreenForm(parent)
{
    ApplyScreenLook(this);
}

ObservationConsole::~ObservationConsole() = default;

void ObservationConsole::Inform(const QString &text) const
{
    QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento);
}

// Builds the controls without connecting them; ConnectShared does that. Each control gets a Qt
// parent, which deletes it with the screen. Positions passed to Place are relative to that parent,
// so the detail toolbar, the grid and the filter panel are measured from the corner of
// QVContainerData, not of the window.
void ObservationConsole::CreateSharedControls(const QString &headerCaption)
{
    TBarMain = new Toolbar(this);
    TBarMain->setObjectName(QStringLiteral("TBarMain"));
    TBarMain->addButton(QStringLiteral("BTN_KIL"), QStringLiteral("Salir"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_CLE"), QStringLiteral("Limpiar Pantalla"));
    TBarMain->addButton(QStringLiteral("BTN_FIN"), QStringLiteral("Buscar Observaciones"));
    TBarMain->addSeparatorItem();
    TBarMain->addDropDownButton(QStringLiteral("BTN_REP"));
    Place(TBarMain, 50, 45, 11175, 480);

    QVHeader = MakeCaptionFrame(this, QStringLiteral("QVHeader"), headerCaption, FrameLook::Search);

    QVContainerData = MakeCaptionFrame(this, QStringLiteral("QVContainerData"),
                                       QStringLiteral("Observaciones Pendientes de Responder"), FrameLook::Data);

    TBarDetail = new Toolbar(QVContainerData);
    TBarDetail->setObjectName(QStringLiteral("TBarDetail"));
    TBarDetail->addButton(QStringLiteral("EXP_XLS"));
    TBarDetail->addButton(QStringLiteral("CFG_GRD"));
    Place(TBarDetail, 100, 350, 10800, 480);

    GRDetail = new qv::grid::Grid(QVContainerData);
    GRDetail->setObjectName(QStringLiteral("GRDetail"));

    QVFilter = MakeCaptionFrame(QVContainerData, QStringLiteral("QVFilter"),
                                QStringLiteral("Filtro"), FrameLook::Search);
    // The slider and label helpers share one left edge and width, so a caller gives only the top.
    // Each label sits 300 above its slider and each pair starts 700 below the one before: 400 and
    // 700, 1100 and 1400, 1800 and 2100.
    auto slider = [this](const char *name, int top) {
        auto *s = new QVSlider(QVFilter);
        s->setObjectName(QString::fromLatin1(name));
        Place(s, 200, top, 3000, 300);
        return s;
    };
    auto label = [this](const char *name, int top) {
        auto *l = new QVLabel(QVFilter);
        l->setObjectName(QString::fromLatin1(name));
        Place(l, 200, top, 3000, 285);
        return l;
    };
    lblFilterDA = label("lblFilterDA", 400);
    QVSliderFilterDA = slider("QVSliderFilterDA", 700);
    lblFilterRI = label("lblFilterRI", 1100);
    QVSliderFilterRI = slider("QVSliderFilterRI", 1400);
    lblFilterFR = label("lblFilterFR", 1800);
    QVSliderFilterFR = slider("QVSliderFilterFR", 2100);
    cmdClearFilter = new QPushButton(QStringLiteral("&Limpiar"), QVFilter);
    cmdClearFilter->setObjectName(QStringLiteral("cmdClearFilter"));
    Place(cmdClearFilter, 200, 2550, 1400, 360);
    cmdApplyFilter = new QPushButton(QStringLiteral("&Aplicar"), QVFilter);
    cmdApplyFilter->setObjectName(QStringLiteral("cmdApplyFilter"));
    Place(cmdApplyFilter, 1800, 2550, 1400, 360);
    // The expanded height is wanted in pixels, hence px(), while Place takes the unconverted
    // figure. Both use 3100 and have to change together, or the panel would reopen at another
    // height than the one it was placed with.
    QVFilter->setExpandedHeight(px(3100));
    Place(QVFilter, 7400, 0, 3400, 3100);

    STBar = new QStatusBar(this);
    STBar->setObjectName(QStringLiteral("STBar"));
    STBar->setSizeGripEnabled(false);

    mnuPopUp = new QMenu(this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    // One placeholder item is put in the list and at the top of the menu. LoadStateMenu renames it
    // for the first state and inserts the others straight after it, so it has to remain the first
    // action of mnuPopUp.
    mnuEstado << mnuPopUp->addAction(QStringLiteral("Cambiar a Estado (Estado)"));
    mnuPopUp->addSeparator();
    mnuResuestasView = mnuPopUp->addAction(QStringLiteral("Ver Respuestas"));
    mnuResuestasView->setEnabled(false);
    mnuPopUp->addSeparator();
    mnuPedido01 = mnuPopUp->addAction(QStringLiteral("Realizar Pedido Sobre la Observación (Via Quovant)"));
    mnuPedido02 = mnuPopUp->addAction(QStringLiteral("Realizar Pedido Sobre la Observación (Via MSOutlook)"));
    mnuPopUp->addSeparator();
    mnuObservacionDetalle = mnuPopUp->addAction(QStringLiteral("Ver Detalle de la Observacion"));
    mnuObservacionAdmin = mnuPopUp->addAction(QStringLiteral("Administrar la Observacion"));
    mnuReportes = new QMenu(this);
    mnuReportes->setObjectName(QStringLiteral("mnuReportes"));
    mnuReportView = mnuReportes->addAction(QStringLiteral("Vista Previa del Informe"));
    mnuReportPDF = mnuReportes->addAction(QStringLiteral("Exportar Informe a PDF"));
    mnuReportXLS = mnuReportes->addAction(QStringLiteral("Exportar Informe a Excel"));
    mnuReportDOC = mnuReportes->addAction(QStringLiteral("Exportar Informe a Word"));
    mnuReportPrint = mnuReportes->addAction(QStringLiteral("Imprimir Informe por Impresora"));
}

// Two independent conditions: the mail flag is asked of ObservationTrail without naming a screen,
// while isWorking() is this screen's own. The command handlers ask again at each click, because
// the answer can change while the menu or a toolbar is already on show.
bool ObservationConsole::Idle() const { return !T::MailInProgress() && !isWorking(); }

// Needs the controls of CreateSharedControls, since it connects to them directly. It should run
// once per screen: a second run would connect every lambda again and each click would then act
// twice. The state items are not connected here but in LoadStateMenu, which creates them.
void ObservationConsole::ConnectShared()
{
    connect(TBarMain, &Toolbar::buttonClicked, this,
            [this](int position, const QString &key, const QPoint &point, bool fromArrow) {
                // While a mail is out or a report is built the screen takes
                // no other command.
                if (!Idle())
                    return;
                // Clearing is confirmed first, and only an answer of 6 passes the key on to the
                // screen's MainButton. The return keeps a declined clear from reaching the general
                // dispatch below.
                if (key == QLatin1String("BTN_CLE")) {
                    if (QvInformes::ShowMessage(QStringLiteral("Desea Limpiar los datos de la Ventana?"), 36, kTitle,
                                                QvInformes::ModuleBuild::Seguimiento)
                        == 6)
                        MainButton(key);
                    return;
                }
                // The shared commands get the first look at the key. Only a key that SharedButton
                // does not recognise falls through to the screen's own MainButton, so a key
                // handled in both places would never reach the screen.
                if (!SharedButton(key, position, point, fromArrow))
                    MainButton(key);
            });
    connect(TBarDetail, &Toolbar::buttonClicked, this, [this](int, const QString &key, const QPoint &, bool) {
        if (Idle())
            DetailButton(key);
    });
    // The three sliders share one handler, and the lambda captures its slider by value so that
    // FilterSlider_Change can tell which one moved. Unlike the two filter buttons, slider moves
    // are passed on without asking Idle().
    for (QVSlider *slider : {QVSliderFilterDA, QVSliderFilterRI, QVSliderFilterFR})
        connect(slider, &QVSlider::ValueChange, this, [this, slider] { FilterSlider_Change(slider); });
    connect(cmdApplyFilter, &QPushButton::clicked, this, [this] {
        if (Idle())
            ApplyFilter();
    });
    connect(cmdClearFilter, &QPushButton::clicked, this, [this] {
        if (Idle())
            ClearFilter();
    });
    // The grid has already made the row under the pointer current, keeping
    // the selection when the row was in it: the state change and the
    // register act on that row, the requests on every row selected.
    connect(GRDetail, &qv::grid::Grid::mouseButtonPressed, this,
            [this](Qt::MouseButton button, int row, int, const QPoint &at) {
                // An empty grid has no pop-up.
                if (button != Qt::RightButton || row < 0 || GRDetail->rowCount() == 0 || !Idle())
                    return;
                PopupAt(at);
            });
    connect(mnuPedido01, &QAction::triggered, this, [this] {
        if (Idle())
            PedidoQuovant();
    });
    connect(mnuPedido02, &QAction::triggered, this, [this] {
        if (Idle())
            PedidoMail();
    });
    connect(mnuObservacionDetalle, &QAction::triggered, this, [this] { OpenRegister(QStringLiteral("CON")); });
    connect(mnuObservacionAdmin, &QAction::triggered, this, [this] { OpenRegister(QStringLiteral("ADM")); });
    // Opening or folding the header changes its height, and everything below is placed from that
    // height, so the whole layout is redone. Before mIsLoaded is set these signals are ignored.
    connect(QVHeader, &CaptionFrame::expanded, this, [this] {
        if (mIsLoaded)
            Form_Resize();
    });
    connect(QVHeader, &CaptionFrame::collapsed, this, [this] {
        if (mIsLoaded)
            Form_Resize();
    });
}

void ObservationConsole::PopupAt(const QPoint &globalPos)
{
    // Not modal: the item chosen runs its action, and closing the menu
    // changes nothing.
    mnuPopUp->popup(globalPos);
}

// Runs a query through the data object's GetData. A missing data object throws, so callers outside
// a try block pass that exception on. A result that is not an object, or is an object of another
// type than Recordset, comes back as nullptr; callers therefore test the pointer before the row
// count.
qv::data::RecordsetPtr ObservationConsole::GetData(const QString &query)
{
    if (!mProcedure)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet, QStringLiteral("mProcedure"));
    qv::VariantList args{Settings().mApplicationName, query, qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant result = mProcedure->callRef(QStringLiteral("GetData"), args);
    return result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
}

// Without a data object this answers false, because no call has been made that could have failed.
// It tells about the latest call only, so ask it before running another query.
bool ObservationConsole::LastCallFailed() const
{
    return mProcedure && mProcedure->get(QStringLiteral("LastCallFailed")).toBool();
}

QString ObservationConsole::ErrDescription() const { return T::ErrDescription(mProcedure); }

// Works from top to bottom in the units of Place: tw() converts pixels to them and px() converts
// back. The order matters, because each height is read again after its control has been placed and
// then positions the next one. LayoutHeader runs between placing the header and reading its
// height.
void ObservationConsole::Form_Resize()
{
    const int W = tw(width());
    const int H = tw(height());
    Place(TBarMain, 50, 45, W - 300, tw(TBarMain->height()));
    const int barH = tw(TBarMain->height());
    Place(QVHeader, 200, barH + 245, W - 600, tw(QVHeader->height()));
    LayoutHeader();
    const int headH = tw(QVHeader->height());
    const int statusH = tw(STBar->height());
    // The panel takes what the toolbar, header and status bar leave. With H 9000, barH 480, headH
    // 3000 and statusH 300 its top is 3880 and its height 4575, so it ends at 8455. That leaves
    // 245 above the status bar, which is the 645 taken off here less the 400 in the top.
    Place(QVContainerData, 200, headH + barH + 400, W - 600, H - barH - headH - statusH - 645);
    const int dataW = tw(QVContainerData->width());
    const int dataH = tw(QVContainerData->height());
    Place(TBarDetail, 100, 350, dataW - 200, tw(TBarDetail->height()));
    const int detailH = tw(TBarDetail->height());
    // The grid starts 500 plus the toolbar height down and is 600 plus that height shorter than
    // the panel, so a margin of 100 stays at the bottom whatever the panel's size.
    Place(GRDetail, 200, detailH + 500, dataW - 400, dataH - detailH - 600);
    ApplyDictionaryWidths(GRDetail);
    // The filter panel is kept against the right edge of the data panel and only its horizontal
    // position changes. It lies over the toolbar and grid, both children of the same parent, so it
    // is raised to stay on top of them.
    QVFilter->move(px(dataW - tw(QVFilter->width())), QVFilter->y());
    QVFilter->raise();
    // Plain pixels throughout: width(), height() and sizeHint() are Qt values and setGeometry
    // takes them as they are, so no conversion belongs here.
    STBar->setGeometry(0, height() - STBar->sizeHint().height(), width(), STBar->sizeHint().height());
}

// Also false when ConfigureGridFromDictionary refuses the rows, not just when there are none.
// Pending events are processed before it returns, so slots and repaints can run inside this call.
bool ObservationConsole::ConfigureGrid()
{
    const QString query = QStringLiteral("Select * From DictionaryFields Where TableName = '")
        + QStringLiteral("ObservacionesSeguimientoDetail") + QStringLiteral("' Order By FieldId");
    auto rows = GetData(query);
    if (!rows || rows->recordCount() == 0)
        return false;
    if (!ConfigureGridFromDictionary(GRDetail, rows))
        return false;
    ApplyDictionaryWidths(GRDetail);
    QCoreApplication::processEvents();
    return true;
}

// Expects mnuEstado to hold just the placeholder item, so it is meant to run once per screen. The
// row checks come before the first change, so a refusal leaves the menu as it was. `eachState` may
// be empty, but `granted` is called for every row and an empty one would throw.
bool ObservationConsole::LoadStateMenu(const std::function<void(int, const QString &)> &eachState,
                                       const std::function<bool(int)> &granted)
{
    auto rows = GetData(QStringLiteral("Select * From TipoEstadosSeguimiento Order By EstadoId"));
    if (!rows || rows->recordCount() == 0)
        return false;
    // Twelve boxes and items: a thirteenth state has nowhere to go.
    if (rows->recordCount() > 12)
        return false;
    int k = 0;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext(), ++k) {
        // A null or empty name becomes an empty string, so that state still gets its item and
        // keeps its position. Skipping it would shift every later item onto the wrong state
        // number.
        const qv::Variant v = rows->value(QStringLiteral("Estado"));
        const QString estado = v.isNull() || v.isEmpty() ? QString() : v.toText();
        if (k > 0) {
            auto *added = new QAction(mnuPopUp);
            // The new item goes in front of whatever stands at position k, which is the separator
            // after the states. With one item in the menu, k = 1 is that separator; once the
            // second state is in, the separator has moved to 2, ready for k = 2. The state items
            // thus stay together in EstadoId order.
            mnuPopUp->insertAction(mnuPopUp->actions().at(k), added);
            mnuEstado << added;
        }
        QAction *item = mnuEstado[k];
        item->setText(QStringLiteral("Cambiar a Estado ( ") + estado + QStringLiteral(" )"));
        item->setEnabled(granted(k));
        if (eachState)
            eachState(k, estado);
        // The lambda runs long after the loop has ended, so it captures its own copy of the
        // position by value.
        const int index = k;
        connect(item, &QAction::triggered, this, [this, index] { ChangeEstado(index); });
    }
    return true;
}

// An administrator returns at once and both register items keep the enabled state they were
// created with. For anyone else each item is set explicitly, and one without a permission row is
// disabled.
void ObservationConsole::LoadRights()
{
    if (Settings().mIsAdministrator)
        return;
    const QString user = QvInformes::GetWindowsUserName();
    // Calls the data object directly instead of through GetData(), because the first argument here
    // is "QVS" rather than the application name, which goes into the rights query. A missing
    // result counts as not granted.
    auto granted = [&](const QString &menu) {
        qv::VariantList args{QStringLiteral("QVS"),
                             ConsoleQueries::RightsQuery(Settings().mApplicationName, menu, user),
                             qv::Variant::null(), true, 0, 1, 0};
        const qv::Variant result = mProcedure->callRef(QStringLiteral("GetData"), args);
        auto rows = result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
        return rows && rows->recordCount() > 0;
    };
    mnuObservacionAdmin->setEnabled(granted(QStringLiteral("SEGM01|M01NEW")));
    mnuObservacionDetalle->setEnabled(granted(QStringLiteral("SEGM01|M01CON")));
}

// `diasMax` becomes the upper end of the days slider. Without risks it returns before touching the
// old names, captions or slider ranges.
bool ObservationConsole::LoadFilterLists(int diasMax)
{
    auto rows = GetData(QStringLiteral("Select RiesgoId , Riesgo From Riesgos Where IsEnabled = 1"));
    if (!rows || rows->recordCount() == 0)
        return false;
    // The names are stored by RiesgoId, so a first pass finds the highest id to size the list. Ids
    // 1, 2 and 4 give top = 4 and five entries, with 0 and 3 left empty. The second pass can then
    // assign by index, and any code reading the list has to expect empty names at such gaps.
    int top = 0;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        top = std::max(top, int(rows->value(QStringLiteral("RiesgoId")).toInt()));
    mRiesgos = QStringList();
    for (int i = 0; i <= top; ++i)
        mRiesgos << QString();
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        const int id = int(rows->value(QStringLiteral("RiesgoId")).toInt());
        if (id >= 0)
            mRiesgos[id] = rows->value(QStringLiteral("Riesgo")).toText();
    }
    lblFilterDA->setCaption(QStringLiteral("Mas de [ 0 ] Dias de Atraso"));
    lblFilterRI->setCaption(QStringLiteral("Riesgo [  ]"));
    lblFilterFR->setCaption(QString::fromUtf8("F.Resolución [  ]"));
    // The risk slider moves over ids, from 1 to the highest one, so it can stop on an id that has
    // no enabled risk. The resolution slider's 0 to 3 matches the four entries of mResoluciones;
    // adding a name there means raising this limit too.
    auto set = [](QVSlider *s, int lo, int hi, int value) {
        s->setMin(lo);
        s->setMax(hi);
        s->setValue(value);
        s->setBackColor(16054519);
        s->setForeColor(3295041);
        s->setTabSelectColor(12374989);
    };
    set(QVSliderFilterDA, 0, diasMax, 0);
    set(QVSliderFilterRI, 1, top, 1);
    set(QVSliderFilterFR, 0, 3, 1);
    return true;
}

// Rows and groups are removed first, so a null or empty result leaves an empty grid without old
// grouping, and that still counts as success. The group keys are added once the rows are in. An
// exception is shown to the person and gives false, by which time the old rows may already be
// gone.
bool ObservationConsole::FillGridObservaciones()
{
    try {
        GRDetail->removeAllRows();
        GRDetail->removeAllGroups();
        if (mSearchResult && mSearchResult->recordCount() > 0) {
            // Read through: the result is not copied into the grid.
            GRDetail->setRows(ConsoleRows::of(mSearchResult, mGone));
            for (const QString &key : mGroupKeys)
                GRDetail->addGroup(key);
        }
        SetGroupStyles(GRDetail);
        GRDetail->setAllowEdit(false);
        GRDetail->setEnabled(true);
        return true;
    } catch (const std::exception &e) {
        Inform(QStringLiteral("Atención se ha producido un error el la carga de Observaciones [")
               + QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
    return false;
}

// Also -1 when the id cell does not convert to a number. Callers treat any negative value as no
// observation.
double ObservationConsole::RowObservacionId(int row) const
{
    if (row < 0 || row >= GRDetail->rowCount() || GRDetail->isHeading(row))
        return -1;
    bool ok = false;
    const double id = GRDetail->cell(row, QStringLiteral("ObservacionSeguimientoId")).toDouble(&ok);
    return ok ? id : -1;
}

// False means nothing was changed, either because there was no valid item or row or because the
// store failed. True also covers the person declining, since that is no failure. The comment is
// asked for before the confirmation, so declining discards it. An exception is only logged.
bool ObservationConsole::ChangeEstado(int k)
{
    try {
        if (k < 0 || k >= mnuEstado.size())
            return false;
        const int row = GRDetail->currentRow();
        const double id = RowObservacionId(row);
        if (id < 0)
            return false;
        mObservacionActual = id;
        // The item's position stands for the state: item 0 stores state 1, item 2 stores state 3.
        // The menu is loaded in EstadoId order, so this holds as long as the ids run from 1
        // without gaps.
        const int estado = k + 1;
        const bool regulariza = RegisterWriters::StateRegularizes(mProcedure, estado);
        const QString comentario = T::EditComentario(this, QStringLiteral("Comentario de Cambio de Estado"),
                                                     QStringLiteral("Comentario"), false);
        if (QvInformes::ShowMessage(QString::fromUtf8("Desea Cambiar el Estado de la Observación?"), 36, kTitle,
                                    QvInformes::ModuleBuild::Seguimiento) != 6)
            return true;
        // The observation, its related ones (on the console) and the entry
        // change together.
        const ObservationGuard::Outcome outcome = RegisterWriters::StoreStateChange(
            mProcedure, id, estado, regulariza, mnuEstado[k]->text(), comentario, ChangesRelated());
        if (!outcome.done) {
            // The message is built before the rows are dropped, because ShownNumbers reads the
            // numbers from the grid and would find nothing afterwards.
            Inform(ObservationGuard::UndoneText(outcome, RegisterWriters::StateChangeFailureText(),
                                                ShownNumbers(outcome.gone)));
            DropObservations(outcome.gone);
            return false;
        }
        // The grid is not refilled after a change; the state number is written into the row that
        // was current when the command started.
        GRDetail->setCell(row, QStringLiteral("EstadoId"), estado);
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "ChangeEstado" << e.what();
    }
    return false;
}

bool ObservationConsole::StillListed(const QList<double> &ids, bool stores)
{
    bool readFailed = false;
    const QList<qint64> gone = ObservationGuard::Missing(mProcedure, ids, &readFailed);
    if (gone.isEmpty())
        return true;
    // As in ChangeEstado, tell first and drop afterwards, since the shown numbers come from the
    // rows about to be removed.
    Inform(ObservationGuard::GoneText(gone, ShownNumbers(gone), stores));
    DropObservations(gone);
    return false;
}

void ObservationConsole::DropObservations(const QList<qint64> &ids)
{
    for (qint64 id : ids)
        mGone.insert(id);
    // Goes from the last row to the first, so that removing a row does not shift those still to be
    // checked. Going forward, removing row 3 would bring row 4 to position 3 and the loop would
    // step over it.
    for (int row = GRDetail->rowCount() - 1; row >= 0; --row)
        if (ids.contains(qint64(RowObservacionId(row))))
            GRDetail->removeRow(row);
}

// Stops as soon as each id has its number, so it rarely needs the whole grid. An id with no row in
// the grid simply has no entry in the result.
ObservationGuard::Numbers ObservationConsole::ShownNumbers(const QList<qint64> &ids) const
{
    ObservationGuard::Numbers numbers;
    for (int row = 0; row < GRDetail->rowCount() && numbers.size() < ids.size(); ++row) {
        const qint64 id = qint64(RowObservacionId(row));
        if (ids.contains(id))
            numbers.insert(id, GRDetail->cell(row, QStringLiteral("ObservacionSeguimientoNumero")).toString());
    }
    return numbers;
}

// With a heading or no row current the id is -1: the check for deleted observations is skipped and
// the register is opened with -1. Host window, mode and id are all set before MakeForm. False
// means the observation was gone or an exception was logged.
bool ObservationConsole::OpenRegister(const QString &mode)
{
    try {
        const double id = RowObservacionId(GRDetail->currentRow());
        // A row whose observation is gone would open an empty register.
        // Opening the register stores nothing yet.
        if (id >= 0 && !StillListed({id}, false))
            return false;
        auto *form = new FObservacionesABM();
        form->HWndContainer = HWndContainer;
        form->setMode(mode);
        form->setObservacionSeguimientoId(id);
        form->MakeForm();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "OpenRegister" << e.what();
    }
    return false;
}

} // namespace QvSeguimiento
