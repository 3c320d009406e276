// The register's frame: its controls, the screen protocol, the collapsible
// header, the tab switching and the layout.
#include "register/FObservacionesABM.h"
#include "register/ObservationTrail.h"

#include "controls/QVLabel.h"
#include "grid/Grid.h"
#include "runtime/GridDictionary.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QvSeguimientoLog.h"
#include "runtime/ScreenFrames.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"

#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace QvSeguimiento {

using namespace qv::widgets;

namespace {

// Geometry in twips; a negative size leaves the control as it was.
int Left(const QWidget *w) { return tw(w->x()); }
// Like its neighbours, it converts Qt's whole pixels to twips, so a value read back can differ
// slightly from the one placed. The layout sums below are exact in twips and only near in pixels.
int Top(const QWidget *w) { return tw(w->y()); }
int Width(const QWidget *w) { return tw(w->width()); }
int Height(const QWidget *w) { return tw(w->height()); }
void SetLeft(QWidget *w, int left) { w->move(px(left), w->y()); }
// The height stays as it is. The guard matters in narrow windows: the width worked out for
// txtAuditoria, for instance, is the header's less 7900, so below 7900 twips it turns negative and
// the box keeps its last usable width.
void SetWidth(QWidget *w, int width)
{
    if (width >= 0)
        w->resize(px(width), w->height());
}

// A separator is a plain frame with a background colour and no size of its own. The caller gives
// it its thickness through Place, 30 twips wherever one is created here.
QFrame *Line(QWidget *parent, const char *name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setStyleSheet(QStringLiteral("background-color: #CDD3BC;"));
    return line;
}

// The position in this list is the tab number used across the screen: GridTable, ApplyTabButtons
// and the QVDetail and GRDetail arrays rely on 3 being Riesgo, 5 Recom., 7 Pedidos and 8 Relac.
// Moving or inserting a caption means renumbering them all. The spaces are part of the caption.
const char *const kTabCaptions[FObservacionesABM::kTabs] = {
    "  General  ", "  Obs.  ", "  C.Auditor  ", "  Riesgo  ", "  Consec.  ",
    "  Recom.  ", "  C.Auditado  ", "  Pedidos  ", "  Relac.  "};

} // namespace

// Besides naming the table, the answer decides whether a tab has a grid: CreateControls makes one
// where the name is not empty and leaves GRDetail[k] null elsewhere. NewObservacion uses grids 3,
// 5 and 7 without a null check, so those three must go on returning a name.
QString FObservacionesABM::GridTable(int index)
{
    switch (index) {
    case 3:
        return QStringLiteral("ObservacionesSeguimientoRiesgos");
    case 5:
        return QStringLiteral("ObservacionesSeguimientoRecomendaciones");
    case 7:
        return QStringLiteral("ObservacionesSeguimientoPedidos");
    case 8:
        return QStringLiteral("ObservacionesSeguimientoRelacionadas");
    default:
        return {};
    }
}

// Controls and menus exist before ConnectEvents runs. The lists and the record are left to
// MakeForm, so a freshly built screen is still empty.
FObservacionesABM::FObservacionesABM(QWidget *parent) : ScreenForm(parent)
{
    setObjectName(QStringLiteral("FObservacionesABM"));
    ApplyScreenLook(this);
    CreateControls();
    CreateMenus();
    ConnectEvents();
}

FObservacionesABM::~FObservacionesABM() = default;

// The positions given here are starting values in twips. Form_Resize recomputes many of them from
// the window size, but lefts, tops and sizes it doesn't set, such as the 900 top of TContainer,
// are read back and kept, so changing them here does change the final layout.
void FObservacionesABM::CreateControls()
{
    TBarMain = new Toolbar(this);
    TBarMain->setObjectName(QStringLiteral("TBarMain"));
    // Buttons are found later by these keys, not by their place: SetToolbarByMode switches
    // BTN_NEW, BTN_SAV, BTN_VAL and BTN_PRO by name, so a renamed key has to be renamed there too.
    TBarMain->addButton(QStringLiteral("BTN_KIL"), QStringLiteral("Salir"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_NEW"), QStringLiteral("Generar una Nueva Observación"));
    TBarMain->addButton(QStringLiteral("BTN_SAV"), QStringLiteral("Grabar Observación"));
    TBarMain->addButton(QStringLiteral("BTN_CLE"), QStringLiteral("Limpiar Pantalla"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_FIN"), QStringLiteral("Buscar Observaciones (Todas)"));
    TBarMain->addButton(QStringLiteral("BTN_FAC"), QStringLiteral("Buscar Observaciones (Solo Activas)"));
    TBarMain->addSeparatorItem();
    TBarMain->addDropDownButton(QStringLiteral("BTN_VAL"), QStringLiteral("Acciones"));
    TBarMain->addSeparatorItem();
    TBarMain->addDropDownButton(QStringLiteral("BTN_PRO"), QStringLiteral("Administración de Prorrogas"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_ACC"), QStringLiteral("Histórico de Acciones"));
    TBarMain->addSeparatorItem();
    TBarMain->addDropDownButton(QStringLiteral("BTN_REP"));
    TBarMain->addSeparatorItem();
    Place(TBarMain, 50, 45, 11175, 480);

    CreateHeader();

    QVContainerData = MakeCaptionFrame(this, QStringLiteral("QVContainerData"),
                                       QStringLiteral("Detalle de la Observacion"), FrameLook::Data);
    Place(QVContainerData, 200, 2900, 11000, 5000);

    TBarDetail = new Toolbar(QVContainerData);
    TBarDetail->setObjectName(QStringLiteral("TBarDetail"));
    TBarDetail->addButton(QStringLiteral("ATT_OBS"), QStringLiteral("Atributos de la Observación"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("ADD_RIE"), QStringLiteral("Agregar un Tipo de Riesgo"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("ADD_REC"), QStringLiteral("Agregar Recomendacion"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("ADD_PED"), QStringLiteral("Agregar Pedido"));
    TBarDetail->addButton(QStringLiteral("VIE_RES"), QStringLiteral("Administrar Respuestas"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("FIN_ROW"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("ADD_REL"), QStringLiteral("Relacionar Observación"));
    TBarDetail->addButton(QStringLiteral("DEL_REL"), QStringLiteral("Quitar Relación"));
    // From this separator on come the five entries that DisableDetailButtons leaves out by
    // counting back from the end: two buttons and three separators. Adding or removing an entry
    // from here on means changing its 5; entries added further left need no change there.
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("EXP_XLS"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("CFG_GRD"));
    TBarDetail->addSeparatorItem();
    Place(TBarDetail, 100, 350, 10800, 480);

    TContainer = new TabControl(QVContainerData);
    TContainer->setObjectName(QStringLiteral("TContainer"));
    for (const char *caption : kTabCaptions)
        TContainer->addTab(QString::fromUtf8(caption));
    Place(TContainer, 200, 900, 10600, 3800);

    // The panels are children of the screen, not of the tab control, which has no pages of its own
    // to show them in. ShowSelectedTab therefore shows and hides them, and Form_Resize lays them
    // over the tab area.
    for (int k = 0; k < kTabs; ++k) {
        auto *panel = new CaptionFrame(this);
        panel->setObjectName(QStringLiteral("QVDetail%1").arg(k));
        panel->setCaptionVisible(false);
        FrameColours c;
        c.back = OleColour(16514555);
        c.border = OleColour(10198161);
        panel->setColours(c);
        QVDetail[k] = panel;
        // Tabs without a table keep a null grid, which loops over GRDetail have to skip.
        if (!GridTable(k).isEmpty()) {
            auto *grid = new qv::grid::Grid(panel);
            grid->setObjectName(QStringLiteral("GRDetail%1").arg(k));
            GRDetail[k] = grid;
        }
    }
    // Editors start disabled and are switched on when there is a record to work on, by MakeForm,
    // NewObservacion or SetEditingState. The tab numbers passed below, 1, 2, 4 and 6, are ones for
    // which GridTable returns nothing, so an editor and a grid don't share a panel.
    auto editor = [this](int k, const char *name) {
        auto *e = new QVEditorCtl(QVDetail[k]);
        e->setObjectName(QString::fromLatin1(name));
        QFont f(QStringLiteral("Verdana"));
        f.setPointSizeF(9.75);
        e->setFont(f);
        e->setEnabled(false);
        return e;
    };
    rtfDescripcion = editor(1, "rtfDescripcion");
    rtfComentarioAuditor = editor(2, "rtfComentarioAuditor");
    rtfConsecuencia = editor(4, "rtfConsecuencia");
    rtfComentarioAuditado = editor(6, "rtfComentarioAuditado");
    CreateGeneralPanel(QVDetail[0]);

    STBar = new QStatusBar(this);
    STBar->setObjectName(QStringLiteral("STBar"));
    STBar->setSizeGripEnabled(false);
}

// The fields are children of the header frame, so their coordinates count from its corner and they
// move with it. Form_Resize later moves the right-hand fields to follow the header's width.
void FObservacionesABM::CreateHeader()
{
    QVHeader = MakeCaptionFrame(this, QStringLiteral("QVHeader"),
                                QStringLiteral("Datos Principales de la Observacion"), FrameLook::Search);
    Place(QVHeader, 200, 700, 11000, 2100);

    // Captions go through fromUtf8 because some carry accents, as in "Auditoría"; fromLatin1 would
    // garble them. Object names are plain ASCII, so either would do for them.
    auto label = [this](QWidget *parent, const char *name, const char *caption, int left, int top, int width) {
        auto *l = new QVLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setCaption(QString::fromUtf8(caption));
        Place(l, left, top, width, 285);
        return l;
    };
    auto combo = [](QWidget *parent, const char *name, int left, int top, int width) {
        auto *c = new ComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        Place(c, left, top, width, 315);
        return c;
    };
    auto text = [](QWidget *parent, const char *name, int left, int top, int width) {
        auto *t = new TextBox(parent);
        t->setObjectName(QString::fromLatin1(name));
        Place(t, left, top, width, 315);
        return t;
    };
    auto date = [](QWidget *parent, const char *name, int left, int top) {
        auto *d = new DatePicker(parent);
        d->setObjectName(QString::fromLatin1(name));
        Place(d, left, top, 1500, 315);
        return d;
    };
    QWidget *h = QVHeader;
    lblEntidadId = label(h, "lblEntidadId", "Entidad", 200, 450, 1700);
    cboEntidadId = combo(h, "cboEntidadId", 2000, 420, 4500);
    lblEstadoId = new QLabel(QStringLiteral("Estado"), h);
    lblEstadoId->setObjectName(QStringLiteral("lblEstadoId"));
    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblEstadoId->setFont(bold);
    lblEstadoId->setAlignment(Qt::AlignCenter);
    lblEstadoId->setStyleSheet(QStringLiteral("color: #414732;"));
    Place(lblEstadoId, 6700, 450, 3700, 300);
    LineObservacionH1 = Line(h, "LineObservacionH1");
    Place(LineObservacionH1, 200, 850, 10600, 30);

    lblAuditoriaId = label(h, "lblAuditoriaId", "Auditoría", 200, 980, 1700);
    txtAuditoriaId = text(h, "txtAuditoriaId", 2000, 950, 1200);
    txtAuditoria = text(h, "txtAuditoria", 3300, 950, 4000);
    // At this starting position the list overlaps txtAuditoria, which runs from 3300 to 7300.
    // Form_Resize separates the two once the header's real width is known.
    cboEjercicioId = combo(h, "cboEjercicioId", 6200, 950, 2400);
    dtpAuditoriaFecha = date(h, "dtpAuditoriaFecha", 8700, 950);
    LineObservacionH2 = Line(h, "LineObservacionH2");
    Place(LineObservacionH2, 200, 1350, 10600, 30);

    lblObservacionSeguimientoNumero = label(h, "lblObservacionSeguimientoNumero", "Número", 200, 1480, 1700);
    txtObservacionSeguimientoNumero = text(h, "txtObservacionSeguimientoNumero", 2000, 1450, 1200);
    lblCorreccion = label(h, "lblCorreccion", "Corrección", 4000, 1480, 2600);
    dtpCorreccionEstimada = date(h, "dtpCorreccionEstimada", 7100, 1450);
    dtpCorreccionReal = date(h, "dtpCorreccionReal", 8700, 1450);

    lblObservacion = label(h, "lblObservacion", "Observación", 200, 1830, 1700);
    txtObservacion = text(h, "txtObservacion", 2000, 1800, 8200);
    // This setter is given pixels, hence px, while Place takes twips. The last row ends at 1800 +
    // 315 = 2115, beyond the 2100 the frame was placed with, so the expanded height has to be the
    // larger 2250 for txtObservacion to fit.
    QVHeader->setExpandedHeight(px(2250));
}

// Coordinates are relative to the panel passed in, QVDetail[0]. LineObservacion4 divides it into
// two columns, and Form_Resize moves that line to the middle and shifts the right column with it,
// so a control added on the right must be added to the lists there as well.
void FObservacionesABM::CreateGeneralPanel(QWidget *p)
{
    auto label = [p](const char *name, const char *caption, int left, int top, int width) {
        auto *l = new QVLabel(p);
        l->setObjectName(QString::fromLatin1(name));
        l->setCaption(QString::fromUtf8(caption));
        Place(l, left, top, width, 285);
        return l;
    };
    auto combo = [p](const char *name, int left, int top, int width) {
        auto *c = new ComboBox(p);
        c->setObjectName(QString::fromLatin1(name));
        Place(c, left, top, width, 315);
        return c;
    };
    picCicloId = new QLabel(p);
    picCicloId->setObjectName(QStringLiteral("picCicloId"));
    Place(picCicloId, 200, 200, 480, 480);
    lblPlanId = label("lblPlanId", "Plan", 800, 230, 1500);
    cboPlanId = combo("cboPlanId", 2400, 200, 2600);
    lblCicloId = label("lblCicloId", "Ciclo", 800, 630, 1500);
    cboCicloId = combo("cboCicloId", 2400, 600, 2600);
    lblProcesoId = label("lblProcesoId", "Proceso", 800, 1030, 1500);
    cboProcesoId = combo("cboProcesoId", 2400, 1000, 2600);
    lblObjetivoId = label("lblObjetivoId", "Objetivo", 800, 1430, 1500);
    cboObjetivoId = combo("cboObjetivoId", 2400, 1400, 2600);
    lblTareaId = label("lblTareaId", "Tarea", 800, 1830, 1500);
    cboTareaId = combo("cboTareaId", 2400, 1800, 2600);
    LineObservacion3 = Line(p, "LineObservacion3");
    Place(LineObservacion3, 800, 2250, 4200, 30);
    lblTipoObservacionId = label("lblTipoObservacionId", "Tipo de Observ.", 800, 2430, 1500);
    cboTipoObservacionId = combo("cboTipoObservacionId", 2400, 2400, 2600);
    lblPCTAvance = label("lblPCTAvance", "Grado de Avance", 800, 2830, 1500);
    cboPCTAvance = combo("cboPCTAvance", 4000, 2800, 1000);

    LineObservacion4 = Line(p, "LineObservacion4");
    Place(LineObservacion4, 5300, 100, 30, 3100);
    picPersonaId = new QLabel(p);
    picPersonaId->setObjectName(QStringLiteral("picPersonaId"));
    Place(picPersonaId, 10000, 200, 480, 480);
    lblAuditor = label("lblAuditor", "Auditor", 5600, 230, 1500);
    lblAuditor->setFontBold(true);
    // A label acts as the search button. QLabel has no clicked signal, so a click has to be picked
    // up from its mouse events.
    ISearchAuditorId = new QLabel(QStringLiteral("..."), p);
    ISearchAuditorId->setObjectName(QStringLiteral("ISearchAuditorId"));
    ISearchAuditorId->setCursor(Qt::PointingHandCursor);
    Place(ISearchAuditorId, 7000, 200, 300, 315);
    cboAuditorId = combo("cboAuditorId", 7400, 200, 2400);
    lblAuditado = label("lblAuditado", "Auditado", 5600, 630, 1500);
    lblAuditado->setFontBold(true);
    ISearchAuditadoId = new QLabel(QStringLiteral("..."), p);
    ISearchAuditadoId->setObjectName(QStringLiteral("ISearchAuditadoId"));
    ISearchAuditadoId->setCursor(Qt::PointingHandCursor);
    Place(ISearchAuditadoId, 7000, 600, 300, 315);
    cboAuditadoId = combo("cboAuditadoId", 7400, 600, 2400);
    LineObservacion1 = Line(p, "LineObservacion1");
    Place(LineObservacion1, 5600, 1050, 4900, 30);
    lblSucursalId = label("lblSucursalId", "Sucursal", 5600, 1230, 1500);
    cboSucursalId = combo("cboSucursalId", 7400, 1200, 2400);
    lblGerenciaId = label("lblGerenciaId", "Gerencia Auditada", 5600, 1630, 1700);
    cboGerenciaId = combo("cboGerenciaId", 7400, 1600, 2400);
    LineObservacion2 = Line(p, "LineObservacion2");
    Place(LineObservacion2, 5600, 2050, 4900, 30);
    lblRiesgoFResolucion = label("lblRiesgoFResolucion", "Riesgo/F.Resoluc.", 5600, 2230, 1700);
    // Two lists share one label and the space of one: 1150 + 100 + 1150 makes the 2400 of the
    // lists above. Form_Resize keeps the same split with a gap of 100.
    cboRiesgoId = combo("cboRiesgoId", 7400, 2200, 1150);
    cboFResolucionId = combo("cboFResolucionId", 8650, 2200, 1150);
    lblTipoSolucionId = label("lblTipoSolucionId", "Tipo Solución", 5600, 2630, 1700);
    cboTipoSolucionId = combo("cboTipoSolucionId", 7400, 2600, 2400);
}

// The menus belong to the screen and the actions to their menus, so Qt deletes them and the
// pointers kept here must not be deleted by hand. mnuEstado and mnuProrrogaEdit are lists holding
// one first entry, while the other actions are single pointers.
void FObservacionesABM::CreateMenus()
{
    mnuEstados = new QMenu(this);
    mnuEstados->setObjectName(QStringLiteral("mnuEstados"));
    mnuEstado << mnuEstados->addAction(QStringLiteral("Cambiar a Estado (Estado)"));
    mnuProrroga = new QMenu(this);
    mnuProrroga->setObjectName(QStringLiteral("mnuProrroga"));
    mnuProrrogaAdd = mnuProrroga->addAction(QStringLiteral("Prorrogar la Fecha de Corrección"));
    mnuProrroga->addSeparator();
    mnuProrrogaEdit << mnuProrroga->addAction(QStringLiteral("Editar Prorroga"));
    mnuProrrogaSep02 = mnuProrroga->addSeparator();
    mnuProrrogaView = mnuProrroga->addAction(QStringLiteral("Ver Prorrogas"));
    mnuObservacionSeguimientoId = new QMenu(this);
    mnuObservacionLoad = mnuObservacionSeguimientoId->addAction(QStringLiteral("Ver Observacion en Pantalla"));
    mnuReportes = new QMenu(this);
    mnuReportView = mnuReportes->addAction(QStringLiteral("Vista Previa del Informe"));
    mnuReportPrint = mnuReportes->addAction(QStringLiteral("Imprimir Informe por Impresora"));
}

// The search goes through the whole tree below the screen, header and panels included, so a newly
// added control is found without being registered. SetEditingState relies on this to lock the
// screen in "CON" mode; a control parented elsewhere would stay editable.
QList<ComboBox *> FObservacionesABM::combos() const { return findChildren<ComboBox *>(); }
QList<TextBox *> FObservacionesABM::textBoxes() const { return findChildren<TextBox *>(); }
QList<DatePicker *> FObservacionesABM::datePickers() const { return findChildren<DatePicker *>(); }
QList<QVEditorCtl *> FObservacionesABM::editors() const { return findChildren<QVEditorCtl *>(); }

// The caller sets the observation's key in mObservacionActual beforehand: above 0 that observation
// is loaded, otherwise the screen comes up cleared. mIsLoaded turns true only after the last step,
// so a refused procedure, a failed list load or an exception, which is logged and not passed on,
// leaves it false.
bool FObservacionesABM::MakeForm()
{
    mIsLoaded = false;
    try {
        mSearchBase.clear();
        if (!CreateProcedure())
            return false;
        ApplyDictionary();
        if (!LoadLists())
            return false;
        QVHeader->setCollapsible(true);
        QVHeader->setExpandedState(1);
        TContainer->setSelectedTab(0);
        // Called directly so that the panels and detail buttons match tab 0 even if selecting a
        // tab that is already current raises no event.
        ShowSelectedTab();
        EmbedAndShow();
        if (mObservacionActual.ObservacionSeguimientoId > 0) {
            rtfDescripcion->setEnabled(true);
            LoadObservacion(mObservacionActual.ObservacionSeguimientoId);
        } else {
            ClearScreen();
        }
        // Laid out again at the end because Qt reports the status bar as visible only once the
        // screen around it is shown. A layout made before that reserves no height for it.
        Form_Resize();
        mIsLoaded = true;
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FObservacionesABM.MakeForm:" << e.what();
    }
    return false;
}

void FObservacionesABM::Form_Unload()
{
    mRecordset.reset();
    mRecordsetAux.reset();
    ScreenForm::Form_Unload();
}

void FObservacionesABM::resizeEvent(QResizeEvent *event)
{
    ScreenForm::resizeEvent(event);
    Form_Resize();
}

// Works by position, counting from 1. With separators counted, TBarDetail holds 18 entries, so the
// loop stops at 18 - 5 = 13, which is DEL_REL, and leaves the export and grid settings buttons as
// they were.
void FObservacionesABM::DisableDetailButtons()
{
    for (int pos = 1; pos <= TBarDetail->buttonCount() - 5; ++pos) {
        TBarDetail->setButtonEnabled(pos, false);
        TBarDetail->setButtonState(pos, Toolbar::StateDisabled);
    }
}

// Switches everything off first and then turns on what the tab allows, so nothing stays lit from
// the tab before. It reads the observation's key, the mode and the selected tab, and must be
// called after a change to one of them. With a saved observation on tab 7, for example, ATT_OBS,
// ADD_PED and VIE_RES come on; with key -1 or in "CON" mode none do.
void FObservacionesABM::ApplyTabButtons()
{
    DisableDetailButtons();
    if (mObservacionActual.ObservacionSeguimientoId == -1 || mMode == QLatin1String("CON"))
        return;
    QStringList keys{QStringLiteral("ATT_OBS")};
    switch (TContainer->selectedTab()) {
    case 3:
        keys << QStringLiteral("ADD_RIE");
        break;
    case 5:
        keys << QStringLiteral("ADD_REC");
        break;
    case 7:
        keys << QStringLiteral("ADD_PED") << QStringLiteral("VIE_RES");
        break;
    case 8:
        keys << QStringLiteral("ADD_REL") << QStringLiteral("DEL_REL");
        break;
    default:
        break;
    }
    for (const QString &key : keys)
        TBarDetail->setButton(key, true, Toolbar::StateNormal);
}

// Exactly one panel is visible for a valid tab. The buttons follow afterwards, since they depend
// on the same selection.
void FObservacionesABM::ShowSelectedTab()
{
    const int selected = TContainer->selectedTab();
    for (int k = 0; k < kTabs; ++k)
        QVDetail[k]->setVisible(k == selected);
    ApplyTabButtons();
}

// Works from the outside in: toolbar, header, data frame, panels, then the contents of the panels.
// Later steps read back sizes set by earlier ones, so the order counts. m_inResize stops a nested
// call, and it is cleared only on the last line: an early return added in between would block
// every later layout.
void FObservacionesABM::Form_Resize()
{
    if (m_inResize || !TBarMain)
        return;
    m_inResize = true;
    const int W = Width(this);
    const int H = Height(this);
    SetLeft(TBarMain, 50);
    TBarMain->move(px(50), px(45));
    SetWidth(TBarMain, W - 300);

    const int barH = Height(TBarMain);
    // The toolbar starts at 45, so 245 leaves a gap of 200 below it: with a bar 480 high the
    // header starts at 725.
    QVHeader->move(px(200), px(barH + 245));
    SetWidth(QVHeader, W - 600);
    const int hw = Width(QVHeader);
    SetWidth(lblEstadoId, hw - Left(lblEstadoId) - 600);
    // Placed from right to left, as each field is measured from the one already set. With a header
    // 11200 wide the date goes to 11200 - 1500 - 600 = 9100 and the list to 9100 - 2400 - 50 =
    // 6650. The text box gets 11200 - 3300 - 1500 - 2400 - 700 = 3300, ending at 6600, just short
    // of the list.
    SetLeft(dtpAuditoriaFecha, hw - Width(dtpAuditoriaFecha) - 600);
    SetLeft(cboEjercicioId, Left(dtpAuditoriaFecha) - Width(cboEjercicioId) - 50);
    SetWidth(txtAuditoria, hw - Left(txtAuditoria) - Width(dtpAuditoriaFecha) - Width(cboEjercicioId) - 700);
    // The real correction date lines up under the audit date, so this has to follow the lines
    // above. The estimated date and then the label are set leftwards from it: 9100, 7500 and 4900
    // in the same example.
    SetLeft(dtpCorreccionReal, Left(dtpAuditoriaFecha));
    SetLeft(dtpCorreccionEstimada, Left(dtpCorreccionReal) - Width(dtpCorreccionEstimada) - 100);
    SetLeft(lblCorreccion, Left(dtpCorreccionEstimada) - Width(lblCorreccion));
    SetWidth(txtObservacion, hw - Left(txtObservacion) - 600);
    for (QFrame *line : {LineObservacionH1, LineObservacionH2}) {
        SetLeft(line, 200);
        SetWidth(line, hw - 400);
    }

    // The header's current height is used, so collapsing it gives its space to the detail,
    // provided this method runs again afterwards. Top and height add up so that the data frame
    // ends 245 above the status bar, or above the window's lower edge when the bar is hidden.
    const int headH = Height(QVHeader);
    const int statusH = STBar->isVisible() ? Height(STBar) : 0;
    Place(QVContainerData, Left(QVHeader), headH + barH + 400, hw, H - barH - headH - statusH - 645);
    // setGeometry takes pixels, so this line uses height() and width() directly and not the twips
    // in H and W.
    STBar->setGeometry(0, height() - STBar->sizeHint().height(), width(), STBar->sizeHint().height());
    const int fw = Width(QVContainerData);
    const int fh = Height(QVContainerData);
    SetWidth(TBarDetail, fw - 200);
    Place(TContainer, 200, Top(TContainer), hw - 400, fh - 1200);

    // Being children of the screen, the panels need the data frame's own position added to their
    // offsets. The sums leave 400 on the left, right and bottom of the frame, which keeps them
    // inside the tab control: that one stops 200 from the sides and, with its top at 900, 300 from
    // the bottom.
    const int detailBarH = Height(TBarDetail);
    for (int k = 0; k < kTabs; ++k)
        Place(QVDetail[k], Left(QVContainerData) + 400, Top(QVContainerData) + detailBarH + 1000, fw - 800,
              fh - detailBarH - 1400);
    // The panels were all given the same size just above, so panel 0 can stand for them, and
    // editors on hidden tabs are already in place when their tab is chosen.
    const int pw = Width(QVDetail[0]);
    const int ph = Height(QVDetail[0]);
    for (QVEditorCtl *e : {rtfDescripcion, rtfComentarioAuditor, rtfConsecuencia, rtfComentarioAuditado})
        Place(e, 150, 150, pw - 300, ph - 300);

    // The "General" panel: classification on the left, people on the right.
    const int half = pw / 2;
    Place(LineObservacion4, half, 100, 30, ph - 300);
    SetLeft(picPersonaId, pw - Width(picPersonaId) - 200);
    for (QWidget *w : {static_cast<QWidget *>(lblAuditor), static_cast<QWidget *>(lblAuditado),
                       static_cast<QWidget *>(lblSucursalId), static_cast<QWidget *>(lblGerenciaId),
                       static_cast<QWidget *>(lblRiesgoFResolucion), static_cast<QWidget *>(lblTipoSolucionId)})
        SetLeft(w, half + 300);
    // Lists start 300 after lblAuditor and stop 400 before the picture. With a panel 10400 wide,
    // half is 5200, the lists start at 5200 + 300 + 1500 + 300 = 7300 and are 10400 - 7300 - 600 -
    // 480 = 2020 wide, ending at 9320, with the picture at 9720.
    const int comboLeft = Left(lblAuditor) + Width(lblAuditor) + 300;
    const int comboWidth = pw - comboLeft - 600 - Width(picPersonaId);
    for (ComboBox *c : {cboAuditorId, cboAuditadoId, cboSucursalId, cboGerenciaId, cboTipoSolucionId}) {
        SetLeft(c, comboLeft);
        SetWidth(c, comboWidth);
    }
    SetLeft(ISearchAuditorId, comboLeft - Width(ISearchAuditorId) - 20);
    SetLeft(ISearchAuditadoId, Left(ISearchAuditorId));
    SetLeft(cboRiesgoId, comboLeft);
    // Both halves together end where the other lists do: in the example above (2020 - 100) / 2 =
    // 960 each, the second starting at 8360 and ending at 9320.
    SetWidth(cboRiesgoId, (comboWidth - 100) / 2);
    SetLeft(cboFResolucionId, Left(cboRiesgoId) + Width(cboRiesgoId) + 100);
    SetWidth(cboFResolucionId, Width(cboRiesgoId));
    for (QFrame *line : {LineObservacion1, LineObservacion2}) {
        SetLeft(line, Left(lblAuditor));
        SetWidth(line, Left(picPersonaId) + Width(picPersonaId) - Left(lblAuditor));
    }
    for (ComboBox *c : {cboPlanId, cboCicloId, cboProcesoId, cboObjetivoId, cboTareaId, cboTipoObservacionId})
        SetWidth(c, half - Left(c) - 600);
    // Keeps its own width and is aligned by its right edge with the list above, so the loop before
    // it must have set that list's width. With half at 5200 the lists are 2200 wide and end at
    // 4600, which puts this one at 3600.
    SetLeft(cboPCTAvance, Left(cboTipoObservacionId) + Width(cboTipoObservacionId) - Width(cboPCTAvance));
    SetWidth(LineObservacion3, half - 300 - Left(LineObservacion3));

    for (int k = 0; k < kTabs; ++k) {
        qv::grid::Grid *grid = GRDetail[k];
        if (!grid)
            continue;
        // Runs for hidden tabs too, so a grid already has its size when its tab is selected. The
        // column widths are applied after the grid has been resized.
        Place(grid, 200, 200, Width(QVDetail[k]) - 200, Height(QVDetail[k]) - 400);
        ApplyDictionaryWidths(grid);
    }
    m_inResize = false;
}

} // namespace QvSeguimiento
