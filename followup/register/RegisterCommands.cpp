// The register's commands: the two toolbars' dispatchers with the guard that
// keeps a related observation unchanged, the questions, the drop-down menus,
// the grid export and the column layout; also the screen's events wired to
// their handlers and its data access.
#include "register/FObservacionesABM.h"

#include "automation/AutomationError.h"
#include "automation/Object.h"
#include "data/KDProcedure.h"
#include "grid/Grid.h"
#include "register/ObservationTrail.h"
#include "register/RegisterWriters.h"
#include "runtime/FGridLayout.h"
#include "runtime/GridExport.h"
#include "runtime/MCommonDialog.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/SystemInfo.h"
#include "ui/UiServices.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace QvSeguimiento {

using namespace qv::widgets;
namespace W = RegisterWriters;

namespace {

const QString kTitle = QStringLiteral("Quovant");

// A label that reports its clicks (the pickers' pictures).
class ClickFilter : public QObject
{
public:
    // `parent` owns the filter, so it lives as long as the form whose handler it calls.
    ClickFilter(QObject *parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}
    // Returns false so that the label still handles the event itself; the click is observed, not
    // consumed. It reacts to the release of the left button and ignores the other buttons.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_onClick();
        return false;
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// Without a data-access object this throws, whereas Execute returns false, so callers need to be
// ready for both. The arguments are positional. A result that is not a record set comes back as
// nullptr.
qv::data::RecordsetPtr FObservacionesABM::GetData(const QString &query)
{
    if (!mProcedure)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet, QStringLiteral("mProcedure"));
    qv::VariantList args{Settings().mApplicationName, query, qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant result = mProcedure->callRef(QStringLiteral("GetData"), args);
    return result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
}

bool FObservacionesABM::Execute(const QString &command)
{
    if (!mProcedure)
        return false;
    qv::VariantList args{Settings().mApplicationName, command, qv::Variant::null(), 1};
    return mProcedure->callRef(QStringLiteral("Execute"), args).toBool();
}

// Must run after the controls, menus and grids exist, and once per form: a second call would
// connect every handler again and run each command twice. The form is the context object of the
// connections, so they end with it.
void FObservacionesABM::ConnectEvents()
{
    connect(TBarMain, &Toolbar::buttonClicked, this,
            [this](int pos, const QString &key, const QPoint &point, bool flag) {
                TBarMain_ButtonClick(pos, key, point, flag);
            });
    connect(TBarDetail, &Toolbar::buttonClicked, this,
            [this](int pos, const QString &key, const QPoint &, bool) { TBarDetail_ButtonClick(pos, key); });
    connect(TContainer, &TabControl::tabSelected, this, [this](int) { ShowSelectedTab(); });
    for (CaptionFrame *frame : {QVHeader}) {
        // Folding or unfolding the header changes the room left for the rest. Until mIsLoaded is
        // set the signal is ignored, so the layout is not computed on a form still being built.
        connect(frame, &CaptionFrame::expanded, this, [this] {
            if (mIsLoaded)
                Form_Resize();
        });
        connect(frame, &CaptionFrame::collapsed, this, [this] {
            if (mIsLoaded)
                Form_Resize();
        });
    }
    // `activated` reports a choice by the user and not a setCurrentIndex from code, so filling
    // these lists in the program does not set off their handlers.
    connect(cboEntidadId, &QComboBox::activated, this, [this] { cboEntidadId_Click(); });
    connect(cboPlanId, &QComboBox::activated, this, [this] { cboPlanId_Click(); });
    connect(cboCicloId, &QComboBox::activated, this, [this] { cboCicloId_Click(); });
    connect(cboProcesoId, &QComboBox::activated, this, [this] { cboProcesoId_Click(); });
    connect(cboObjetivoId, &QComboBox::activated, this, [this] { cboObjetivoId_Click(); });
    ISearchAuditorId->installEventFilter(new ClickFilter(this, [this] { ISearchAuditorId_Click(); }));
    ISearchAuditadoId->installEventFilter(new ClickFilter(this, [this] { ISearchAuditadoId_Click(); }));
    connect(txtObservacionSeguimientoNumero, &TextBox::keyPressed, this,
            [this](int code) { txtObservacionSeguimientoNumero_KeyPress(code); });
    connect(txtObservacion, &TextBox::keyPressed, this, [this](int code) { txtObservacion_KeyPress(code); });
    // The checks made when the toolbar opened the menu are partly repeated here, at the moment the
    // item is chosen. The new state is passed as the item's position in mnuEstado, so the order of
    // that list matters.
    connect(mnuEstados, &QMenu::triggered, this, [this](QAction *item) {
        if (!ObservationTrail::MailInProgress() && !Unsaved())
            W::ChangeEstado(*this, int(mnuEstado.indexOf(item)));
    });
    connect(mnuProrroga, &QMenu::triggered, this, [this](QAction *item) {
        if (!ObservationTrail::MailInProgress() && !Unsaved())
            W::ProrrogaMenu_Click(*this, item);
    });
    // Waits for a mail in progress like the other menus, but does not ask for a saved observation.
    connect(mnuObservacionLoad, &QAction::triggered, this, [this] {
        if (!ObservationTrail::MailInProgress())
            W::LoadRelatedObservation(*this);
    });
    // Some tabs have no grid, hence the test. `k` is captured by value, so the shared handlers
    // learn which tab's grid was used.
    for (int k = 0; k < kTabs; ++k) {
        if (!GRDetail[k])
            continue;
        connect(GRDetail[k], &qv::grid::Grid::rowDoubleClicked, this, [this, k](int) { GRDetail_DblClick(k); });
        connect(GRDetail[k], &qv::grid::Grid::mouseButtonPressed, this,
                [this, k](Qt::MouseButton button, int, int, const QPoint &globalPos) {
                    GRDetail_MouseDown(k, button, globalPos);
                });
    }
}

void FObservacionesABM::ShowInformation(const QString &text)
{
    QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento);
}

// True for the return value 6 and false for any other.
bool FObservacionesABM::AskYes(const QString &text)
{
    return QvInformes::ShowMessage(text, 36, kTitle, QvInformes::ModuleBuild::Seguimiento) == 6;
}

// Covers both an empty selection (-1) and a current row beyond the end of the grid, and shows
// `message` in either case. The grid itself must exist; it is not tested here.
bool FObservacionesABM::RowChosen(int grid, const QString &message)
{
    const int row = GRDetail[grid]->currentRow();
    if (row >= 0 && row < GRDetail[grid]->rowCount())
        return true;
    ShowInformation(message);
    return false;
}

// True means the command must stop and the user has already been told why, so callers just leave.
// A relation id of 0 means the observation is not related to another.
bool FObservacionesABM::Guarded()
{
    if (mObservacionActual.ObservacionRelacionId == 0)
        return false;
    ShowInformation(QStringLiteral("No se Puede Modificar la Observacion Actual, ya que se Encuentra Relacionada"));
    return true;
}

// Works like Guarded: true stops the command after showing the message. An id counts as saved from
// 1 upwards, so both 0 and -1 are unsaved.
bool FObservacionesABM::Unsaved()
{
    if (mObservacionActual.ObservacionSeguimientoId > 0)
        return false;
    ShowInformation(QStringLiteral("Atención, Primero Debe Grabar la Observación"));
    return true;
}

// Opens `menu` for the toolbar button `key`, which stays drawn as pressed until PopupMenu returns.
// With `flag` set, `point` is taken as the menu's corner in toolbar coordinates. Otherwise
// point.x() marks the right edge and the menu hangs below the bar: with the bar at 0, a point at
// 300 and a menu 120 wide, it starts at 180.
void FObservacionesABM::DropDown(const QString &key, QMenu *menu, const QPoint &point, bool flag)
{
    const int pos = TBarMain->position(key);
    TBarMain->setButtonState(pos, Toolbar::StatePressed);
    QPoint at;
    if (flag) {
        at = TBarMain->mapToGlobal(point);
    } else {
        const int right = TBarMain->x() + point.x();
        at = mapToGlobal(QPoint(right - menu->sizeHint().width(), TBarMain->y() + TBarMain->height()));
    }
    PopupMenu(menu, at);
    TBarMain->setButtonState(pos, Toolbar::StateNormal);
}

// Runs the command named by `key`; an unknown key does nothing. An exception from a handler ends
// that command and goes to the log, so it does not reach Qt's event loop.
void FObservacionesABM::TBarMain_ButtonClick(int, const QString &key, const QPoint &point, bool flag)
{
    // While a notice mail is out the screen takes no command.
    if (ObservationTrail::MailInProgress())
        return;
    try {
        if (key == QLatin1String("BTN_KIL")) {
            KillForm();
        } else if (key == QLatin1String("BTN_NEW")) {
            NewObservacion();
        } else if (key == QLatin1String("BTN_SAV")) {
            if (Guarded())
                return;
            // The order matters: a related observation is refused before any question, validation
            // starts after the user says yes, and saving needs both.
            if (AskYes(QStringLiteral("Desea Guardar los datos de la Observación?")) && W::ValidateObservacion(*this))
                W::SaveObservacion(*this);
        } else if (key == QLatin1String("BTN_CLE")) {
            if (AskYes(QStringLiteral("Desea Limpiar los datos de la Ventana?")))
                ClearScreen();
        } else if (key == QLatin1String("BTN_FIN") || key == QLatin1String("BTN_FAC")) {
            if (key == QLatin1String("BTN_FIN"))
                SearchObservaciones();
            else
                SearchObservacionesRaiz();
            // Both searches end on the first tab. ShowSelectedTab is called outright, so the tab
            // is refreshed even if it was already the selected one.
            TContainer->setSelectedTab(0);
            ShowSelectedTab();
        } else if (key == QLatin1String("BTN_VAL")) {
            // Guarded comes first and stops the test when it is true, so the user sees at most one
            // of the two messages.
            if (!Guarded() && !Unsaved())
                DropDown(key, mnuEstados, point, flag);
        } else if (key == QLatin1String("BTN_PRO")) {
            if (!Guarded() && !Unsaved())
                DropDown(key, mnuProrroga, point, flag);
        } else if (key == QLatin1String("BTN_ACC")) {
            // An observation with id -1 is passed over without a message, unlike the menus above,
            // which explain themselves through Unsaved.
            if (!Guarded() && mObservacionActual.ObservacionSeguimientoId != -1)
                W::ShowActionHistory(*this);
        } else if (key == QLatin1String("BTN_REP")) {
            DropDown(key, mnuReportes, point, flag);
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "TBarMain" << key << e.what();
    }
}

void FObservacionesABM::TBarDetail_ButtonClick(int, const QString &key)
{
    if (ObservationTrail::MailInProgress())
        return;
    // Every detail but the export and the column layout is written under the
    // observation's key: none before the observation has one.
    static const QStringList kWriters{QStringLiteral("ATT_OBS"), QStringLiteral("ADD_RIE"), QStringLiteral("ADD_REC"),
                                      QStringLiteral("ADD_PED"), QStringLiteral("VIE_RES"), QStringLiteral("ADD_REL"),
                                      QStringLiteral("DEL_REL")};
    // The key is tested first because Unsaved shows a message; in the other order, exporting a
    // grid from a new observation would bring it up.
    if (kWriters.contains(key) && Unsaved())
        return;
    try {
        // Adding and removing relations use this flag instead of Guarded, so that each can refuse
        // with its own sentence.
        const bool related = mObservacionActual.ObservacionRelacionId != 0;
        if (key == QLatin1String("ATT_OBS")) {
            if (!Guarded())
                W::EditAtributos(*this);
        } else if (key == QLatin1String("ADD_RIE")) {
            if (!Guarded())
                W::AddRiesgo(*this);
        } else if (key == QLatin1String("ADD_REC")) {
            if (!Guarded())
                W::AddRecomendacion(*this);
        } else if (key == QLatin1String("ADD_PED")) {
            if (!Guarded())
                W::AddPedido(*this);
        } else if (key == QLatin1String("VIE_RES")) {
            // Answering needs a chosen request in grid 7. A related observation is refused first,
            // without asking for a row.
            if (!Guarded() && RowChosen(7, QStringLiteral("Atención, Seleccione en la Grilla el Pedido a Responder")))
                W::EditRespuesta(*this);
        } else if (key == QLatin1String("ADD_REL")) {
            if (related)
                ShowInformation(QStringLiteral("No se Pueden Relacionar Observaciones a la Actual"));
            else
                W::AddRelacion(*this);
        } else if (key == QLatin1String("DEL_REL")) {
            // Three hurdles in order: the observation is not itself related, a row of grid 8 is
            // chosen, and the user confirms. Failing one skips the rest.
            if (related)
                ShowInformation(QStringLiteral("No se Pueden Quitar las Relaciones a la Observacion Actual"));
            else if (RowChosen(8, QStringLiteral("Atención, Seleccione en la Grilla la Observación Relacionada a Quitar"))
                     && AskYes(QStringLiteral("Desea Quitar de la Observación la Relación?")))
                W::DeleteRelacion(*this);
        } else if (key == QLatin1String("EXP_XLS")) {
            ExportSelectedGrid();
        } else if (key == QLatin1String("CFG_GRD")) {
            // The selected tab may be none at all or one without a grid; the command then ends
            // quietly.
            const int tab = TContainer->selectedTab();
            if (tab < 0 || tab >= kTabs || !GRDetail[tab])
                return;
            FGridLayout layout(this);
            // The layout dialog receives the visible caption of the tab as its table name, so
            // renaming a tab also changes the name handed over here.
            layout.mTable = TContainer->tabText(tab);
            layout.mGrid = GRDetail[tab];
            layout.ShowForm();
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "TBarDetail" << key << e.what();
    }
}

bool FObservacionesABM::ExportSelectedGrid()
{
    // The range is checked before indexing, as no tab may be selected. In that case, or on a tab
    // without a grid, the export receives nullptr, and its result is returned as it is.
    const int tab = TContainer->selectedTab();
    return ExportGridToFile(this, tab >= 0 && tab < kTabs ? GRDetail[tab] : nullptr);
}

} // namespace QvSeguimiento
