// FObservacionesImportacion: its controls, the screen protocol, the lists,
// the cascade of filters, the audit picker, the marking and the grid's
// toolbar.
#include "import/FObservacionesImportacion.h"

#include "controls/QVLabel.h"
#include "grid/Grid.h"
#include "import/ImportCommon.h"
#include "runtime/FDialog.h"
#include "runtime/FGridLayout.h"
#include "runtime/FSearch.h"
#include "runtime/GridDictionary.h"
#include "runtime/GridExport.h"
#include "runtime/MCommonDialog.h"
#include "runtime/MFunciones.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/SystemInfo.h"
#include "runtime/ScreenFrames.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/Toolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStatusBar>

namespace QvSeguimiento {

using namespace qv::widgets;

namespace {

// Makes a label at a spot given in twips inside its parent. It carries no text yet: LoadLists sets
// the captions, and Form_Resize moves the labels of the right half.
QVLabel *Label(QWidget *parent, const char *name, int left, int top)
{
    auto *l = new QVLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    Place(l, left, top, 1100, 255);
    return l;
}

// Makes an empty combo. The width of 3800 only holds until the first Form_Resize, which sets the
// width of all five combos from the header's.
ComboBox *Combo(QWidget *parent, const char *name, int left, int top)
{
    auto *c = new ComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    Place(c, left, top, 3800, 315);
    return c;
}

} // namespace

// Builds the controls only. Nothing is read from the database here: that waits for MakeForm, which
// has to be called before the screen is of use and can report failure through its result.
FObservacionesImportacion::FObservacionesImportacion(QWidget *parent) : ScreenForm(parent)
{
    setObjectName(QStringLiteral("FObservacionesImportacion"));
    ApplyScreenLook(this);
    CreateControls();
}

FObservacionesImportacion::~FObservacionesImportacion() = default;

// Builds every control once, with the positions for the initial layout, and then connects the
// signals. Controls made with QVHeader or QVContainerData as parent are placed relative to that
// frame, not to the screen. Each control has a Qt parent, which deletes it, so the destructor has
// nothing to do.
void FObservacionesImportacion::CreateControls()
{
    TBarMain = new Toolbar(this);
    TBarMain->setObjectName(QStringLiteral("TBarMain"));
    TBarMain->addButton(QStringLiteral("BTN_KIL"), QStringLiteral("Salir"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_CLE"), QStringLiteral("Limpiar Pantalla"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_VAL"), QStringLiteral("Incorporar Observaciones"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_FIN"), QStringLiteral("Buscar Observaciones"));
    TBarMain->addSeparatorItem();
    // No report menu here: the button shows no words and no arrow.
    const int reports = TBarMain->addDropDownButton(QStringLiteral("BTN_REP"));
    TBarMain->setButtonCaption(reports, QStringLiteral(" "));
    TBarMain->setDropDownArrow(reports, false);
    TBarMain->addSeparatorItem();
    Place(TBarMain, 50, 45, 11175, 480);

    QVHeader = MakeCaptionFrame(this, QStringLiteral("QVHeader"),
                                QStringLiteral("Datos Principales Para Búsqueda"), FrameLook::Search);
    Place(QVHeader, 200, 770, 10875, 3000);

    lblEntidadId = Label(QVHeader, "lblEntidadId", 480, 540);
    cboEntidadId = Combo(QVHeader, "cboEntidadId", 1680, 480);
    lblEjercicioId = Label(QVHeader, "lblEjercicioId", 6000, 540);
    cboEjercicioId = Combo(QVHeader, "cboEjercicioId", 7200, 480);
    lblCicloId = Label(QVHeader, "lblCicloId", 480, 900);
    cboCicloId = Combo(QVHeader, "cboCicloId", 1680, 840);
    lblProcesoId = Label(QVHeader, "lblProcesoId", 6000, 900);
    cboProcesoId = Combo(QVHeader, "cboProcesoId", 7200, 840);
    lblAuditoriaId = Label(QVHeader, "lblAuditoriaId", 480, 1440);
    IAuditorialId = new QLabel(QVHeader);
    IAuditorialId->setObjectName(QStringLiteral("IAuditorialId"));
    IAuditorialId->setText(QStringLiteral("…"));
    IAuditorialId->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the mouse release is caught in eventFilter. Without this
    // line the "…" would look clickable and do nothing.
    IAuditorialId->installEventFilter(this);
    Place(IAuditorialId, 1740, 1440, 255, 255);
    cboAuditoriaId = Combo(QVHeader, "cboAuditoriaId", 2040, 1380);

    Line1 = new QFrame(QVHeader);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Place(Line1, 200, 1260, 10400, 15);
    Line2 = new QFrame(QVHeader);
    Line2->setFrameShape(QFrame::HLine);
    Line2->setFrameShadow(QFrame::Plain);
    Place(Line2, 200, 1800, 10400, 15);

    const QString boxStyle = QStringLiteral("background-color: %1; color: %2;")
                                 .arg(OleColour(0xF4F8F7).name(), OleColour(0xC65D21).name());
    // The boxes fill two columns of three: box 4, for instance, stands at left 3060 and top 1920 +
    // (4 % 3) * 240 = 2160. The first two start checked. All start hidden, and LoadLists shows
    // just as many as there are risks, so a check on a box that gets no risk has no effect on the
    // search.
    for (int k = 0; k < kRiskBoxes; ++k) {
        auto *box = new QCheckBox(QStringLiteral("Riesgo"), QVHeader);
        box->setObjectName(QStringLiteral("chkRiesgoId_%1").arg(k));
        box->setStyleSheet(boxStyle);
        box->setChecked(k < 2);
        box->setVisible(false);
        Place(box, k < 3 ? 420 : 3060, 1920 + (k % 3) * 240, 3000, 240);
        chkRiesgoId[k] = box;
    }
    const char *const options[3] = {"Sin Ordenamiento", "Ordenando Observaciones por Informe",
                                    "Ordenando Observaciones por Ciclo/Proceso"};
    // None of the three options starts checked, so the grouping stays -1 until the user picks one.
    // They exclude one another because they share QVHeader as parent; moving one to another parent
    // would break that.
    for (int k = 0; k < 3; ++k) {
        auto *option = new QRadioButton(QString::fromUtf8(options[k]), QVHeader);
        option->setObjectName(QStringLiteral("optViewAs_%1").arg(k));
        option->setStyleSheet(boxStyle);
        option->setAutoExclusive(true);
        Place(option, 6600, 1920 + k * 300, 4000, 255);
        optViewAs[k] = option;
    }

    QVContainerData = MakeCaptionFrame(this, QStringLiteral("QVContainerData"),
                                       QStringLiteral("Observaciones Pendientes de Ingresar a Seguimiento"), FrameLook::Data);
    {
        // The colours are changed in a local copy of the Data look, so only this frame gets the
        // other background.
        auto colours = FrameColoursOf(FrameLook::Data);
        colours.back = OleColour(16577775);
        QVContainerData->setColours(colours);
    }
    Place(QVContainerData, 200, 4000, 10875, 4000);

    TBarDetail = new Toolbar(QVContainerData);
    TBarDetail->setObjectName(QStringLiteral("TBarDetail"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("EXP_XLS"));
    TBarDetail->addSeparatorItem();
    TBarDetail->addButton(QStringLiteral("CFG_GRD"));
    TBarDetail->addSeparatorItem();
    Place(TBarDetail, 100, 330, 10600, 420);

    GRDetail = new qv::grid::Grid(QVContainerData);
    GRDetail->setObjectName(QStringLiteral("GRDetail"));
    Place(GRDetail, 200, 900, 10400, 2900);

    STBar = new QStatusBar(this);
    STBar->setObjectName(QStringLiteral("STBar"));
    STBar->setSizeGripEnabled(false);

    mnuPopUp = new QMenu(this);
    mnuPopUp->setTitle(QStringLiteral("Pop Menu Observaciones"));
    connect(mnuPopUp->addAction(QStringLiteral("Detalle de la Observación")), &QAction::triggered, this,
            [this] { mnuObservacionDetalle_Click(); });
    mnuPopUp->addSeparator();
    // Both entries act on all selected rows through MarkSelected, while the detail entry above
    // works on the current row alone.
    connect(mnuPopUp->addAction(QStringLiteral("Marcar")), &QAction::triggered, this, [this] { MarkSelected(1); });
    connect(mnuPopUp->addAction(QStringLiteral("Desmarcar")), &QAction::triggered, this, [this] { MarkSelected(0); });

    connect(TBarMain, &Toolbar::buttonClicked, this,
            [this](int pos, const QString &key, const QPoint &, bool) { TBarMain_ButtonClick(pos, key); });
    connect(TBarDetail, &Toolbar::buttonClicked, this,
            [this](int pos, const QString &key, const QPoint &, bool) { TBarDetail_ButtonClick(pos, key); });
    // Folding the header changes its height, and the data frame below is laid out from that
    // height, so both signals ask for a new layout. Until MakeForm has set mMade they are ignored,
    // because MakeForm lays the screen out itself once it is embedded.
    connect(QVHeader, &CaptionFrame::expanded, this, [this] { if (mMade) Form_Resize(); });
    connect(QVHeader, &CaptionFrame::collapsed, this, [this] { if (mMade) Form_Resize(); });
    // QComboBox emits activated only for a choice made by the user. Setting an index from code, as
    // ClearScreen does, therefore doesn't start the cascade and its queries.
    connect(cboEntidadId, &QComboBox::activated, this, [this](int) { cboEntidadId_Click(); });
    connect(cboCicloId, &QComboBox::activated, this, [this](int) { cboCicloId_Click(); });
    // The menu opens only over a grid that has rows, and not while the screen is working; its
    // entries need a row to act on.
    connect(GRDetail, &qv::grid::Grid::mouseButtonPressed, this,
            [this](Qt::MouseButton button, int, int, const QPoint &at) {
                if (button == Qt::RightButton && !isWorking() && GRDetail->rowCount() > 0)
                    mnuPopUp->popup(at);
            });
}

// The five combos in the order LoadLists fills them and ClearScreen resets them. A combo added to
// the screen has to be added here to take part in both.
QList<ComboBox *> FObservacionesImportacion::combos() const
{
    return {cboEntidadId, cboEjercicioId, cboCicloId, cboProcesoId, cboAuditoriaId};
}

// Handles the release on the "…" label and returns true so that it goes no further. Every other
// event is left to the base class.
bool FObservacionesImportacion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == IAuditorialId && event->type() == QEvent::MouseButtonRelease) {
        IAuditorialId_Click();
        return true;
    }
    return ScreenForm::eventFilter(watched, event);
}

// Gets the screen ready in a fixed order. The procedure comes first because the queries run
// through it, then the grid's columns, then the lists. The layout comes after embedding, so that
// it works with the size the screen has by then. Any step that fails, or an exception, gives false
// and leaves mMade false, so folding the header does no layout.
bool FObservacionesImportacion::MakeForm()
{
    mMade = false;
    try {
        if (!CreateProcedure())
            return false;
        if (!ApplyDictionary())
            return false;
        if (!LoadLists())
            return false;
        QVHeader->setCollapsible(true);
        QVHeader->setExpandedState(1);
        ClearScreen();
        EmbedAndShow();
        Form_Resize();
        mMade = true;
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesImportacion.MakeForm:" << e.what();
    }
    return false;
}

// Sets up the grid's columns from the DictionaryFields rows of one table, in FieldId order. That
// order matters: FillGridObservaciones writes its cells by column position, so the rows here must
// follow the order of its field list. No rows read, or columns that cannot be configured, makes
// MakeForm fail.
bool FObservacionesImportacion::ApplyDictionary()
{
    auto fields = Import::GetData(mProcedure, QStringLiteral("Select * From DictionaryFields Where TableName = '")
                                                  + QStringLiteral("AuditoriasObservacionesProcesos")
                                                  + QStringLiteral("' Order By FieldId"));
    if (!fields || !ConfigureGridFromDictionary(GRDetail, fields))
        return false;
    ApplyDictionaryWidths(GRDetail);
    QCoreApplication::processEvents();
    return true;
}

// Sets the captions, fills the combos whose content depends on no other choice, and then gives
// each risk its check box. The exercise, cycle and process combos get no query here: they are
// filled when the user picks an entity or a cycle.
bool FObservacionesImportacion::LoadLists()
{
    lblEntidadId->setCaption(QStringLiteral("Entidad"));
    lblEjercicioId->setCaption(QStringLiteral("Ejercicio"));
    lblCicloId->setCaption(QStringLiteral("Ciclo"));
    lblProcesoId->setCaption(QStringLiteral("Proceso"));
    lblAuditoriaId->setCaption(QStringLiteral("Auditoria"));
    // The tag carries the query that fills the combo in the loop below. A combo whose tag is empty
    // is skipped there.
    cboEntidadId->setTag(QStringLiteral("Select EntidadId , Entidad From Entidades Where IsEnabled = 1"));
    cboAuditoriaId->setTag(
        QStringLiteral("Select AuditoriaId , AuditoriaNumero , Auditoria From AuditoriasHeader Where EstadoId = 5"));
    for (ComboBox *combo : combos()) {
        QCoreApplication::processEvents();
        // A tag with a bar in it goes to LoadArray as a list written out in place; any other tag
        // that isn't empty is run as a query. A query placed in a tag must therefore not contain a
        // bar.
        if (combo->tag().contains(QLatin1Char('|')))
            LoadArray(combo, combo->tag());
        else if (!combo->tag().isEmpty())
            LoadRecordSetWithBlank(combo, mRecordset = Import::GetData(mProcedure, combo->tag()));
        QCoreApplication::processEvents();
    }
    // The setting is appended as it stands after "In ", so it has to bring its own parentheses:
    // "(1,2)" gives "RiesgoId In (1,2)". When it is empty, every enabled risk is loaded.
    const QString risks = Settings().mRiesgoIncorporacion;
    mRecordset = Import::GetData(mProcedure, risks.isEmpty()
                                                 ? QStringLiteral("Select * From Riesgos Where IsEnabled = 1")
                                                 : QStringLiteral("Select * From Riesgos Where IsEnabled = 1 And RiesgoId In ")
                                                       + risks);
    if (!mRecordset)
        return false;
    int k = 0;
    for (mRecordset->moveFirst(); !mRecordset->isEOF(); mRecordset->moveNext(), ++k) {
        // There is a fixed number of boxes. One risk more than that fails the whole load, and with
        // it MakeForm, rather than leaving out a risk the user could not then search for.
        if (k >= kRiskBoxes)
            return false;
        // Filters reads the risk's id back from this property. The box's text is only for display
        // and plays no part in the query.
        chkRiesgoId[k]->setProperty("Tag", mRecordset->value(QStringLiteral("RiesgoId")).toText());
        chkRiesgoId[k]->setText(mRecordset->value(QStringLiteral("Riesgo")).toText());
        chkRiesgoId[k]->setVisible(true);
    }
    return true;
}

// Puts each combo that has entries back on its first one and empties the grid. The risk boxes and
// the grouping option keep their state, and so do the lists that the last entity and cycle loaded.
void FObservacionesImportacion::ClearScreen()
{
    for (ComboBox *combo : combos())
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    GRDetail->removeAllGroups();
    GRDetail->removeAllRows();
    GRDetail->setEnabled(true);
}

// Lays out the screen for its present size. The arithmetic is in twips: tw turns Qt's pixels into
// twips and px turns the results back. The parts depend on one another from top to bottom: the
// header stands below the toolbar, and the data frame takes what those two and the status bar
// leave.
void FObservacionesImportacion::Form_Resize()
{
    const int width = tw(this->width());
    const int height = tw(this->height());
    Place(TBarMain, 50, 45, width - 300, tw(TBarMain->height()));
    const int headerWidth = width - 600;
    // The height is kept as it is, because folding and unfolding the header changes it; only the
    // position and the width follow the window.
    QVHeader->setGeometry(px(200), px(tw(TBarMain->height()) + 245), px(headerWidth), QVHeader->height());
    // Each half of the header holds a label and a combo: the left combos
    // (from 1680) end 200 twips before the right labels, which stand 200
    // twips before their combos, 600 from the header's right edge. Halving
    // the width left after two labels made the left combos cover the right
    // labels.
    const int comboWidth = (headerWidth - tw(lblEjercicioId->width()) - 1680 - 3 * 200 - 600) / 2;
    for (ComboBox *c : {cboEntidadId, cboEjercicioId, cboCicloId, cboProcesoId})
        c->resize(px(comboWidth), c->height());
    // With a header of 11400 and labels of 1100, each combo gets (11400 - 1100 - 1680 - 600 - 600)
    // / 2 = 3710. The right combos then start at 11400 - 3710 - 600 = 7090 and end at 10800, and
    // their labels start at 7090 - 1100 - 200 = 5790.
    const int rightLeft = headerWidth - comboWidth - 600;
    cboEjercicioId->move(px(rightLeft), cboEjercicioId->y());
    cboProcesoId->move(px(rightLeft), cboProcesoId->y());
    lblEjercicioId->move(px(rightLeft - tw(lblEjercicioId->width()) - 200), lblEjercicioId->y());
    lblProcesoId->move(px(rightLeft - tw(lblProcesoId->width()) - 200), lblProcesoId->y());
    cboAuditoriaId->resize(px(headerWidth - tw(cboAuditoriaId->x()) - 600), cboAuditoriaId->height());
    Line1->resize(px(headerWidth - 400), Line1->height());
    Line2->resize(px(headerWidth - 400), Line2->height());
    // All three options use the width of the first, so their left edges line up.
    for (QRadioButton *o : optViewAs)
        o->move(px(headerWidth - tw(optViewAs[0]->width()) - 600), o->y());
    // With a toolbar of 480, a header of 3000, a status bar of 300 and a window 9000 high, the
    // frame starts at 3880 and is 4575 high. It ends at 8455, which is 245 above the status bar. A
    // folded header moves the frame up and makes it taller by the same amount.
    const int dataTop = tw(QVHeader->height()) + tw(TBarMain->height()) + 400;
    const int dataHeight = height - tw(TBarMain->height()) - tw(QVHeader->height()) - tw(STBar->height()) - 645;
    Place(QVContainerData, 200, dataTop, headerWidth, dataHeight);
    TBarDetail->resize(px(headerWidth - 200), TBarDetail->height());
    Place(GRDetail, 200, tw(TBarDetail->height()) + 500, headerWidth - 400,
          dataHeight - tw(TBarDetail->height()) - 600);
    for (QCheckBox *box : chkRiesgoId)
        box->resize(px(3000), box->height());
    STBar->setGeometry(0, this->height() - STBar->sizeHint().height(), this->width(), STBar->sizeHint().height());
    ApplyDictionaryWidths(GRDetail);
}

// Runs the button named by its key; the position serves only to reset the report button's state.
// Clicks made while the screen is working are dropped. An exception from any action ends here in
// the log, so it does not reach Qt's event loop.
void FObservacionesImportacion::TBarMain_ButtonClick(int position, const QString &key)
{
    if (isWorking())
        return;
    try {
        if (key == QLatin1String("BTN_KIL")) {
            KillForm();
        } else if (key == QLatin1String("BTN_CLE")) {
            if (Import::Ask(QStringLiteral("Desea Limpiar los datos de la Ventana?")))
                ClearScreen();
        } else if (key == QLatin1String("BTN_VAL")) {
            if (Import::Ask(QStringLiteral("Desea Incorporar las Observaciones Seleccionadas?"))) {
                // The list is read again whatever the incorporation returned, so the grid shows
                // the present state of the data and all marks are gone. Passing true leaves out
                // the question about large results, since the user has just been working with this
                // list.
                IncorporateObservaciones();
                SearchObservaciones(true);
            }
        } else if (key == QLatin1String("BTN_FIN")) {
            SearchObservaciones(false);
        } else if (key == QLatin1String("BTN_REP")) {
            TBarMain->setButtonState(position, 4);
            TBarMain->setButtonState(position, 0);
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesImportacion.TBarMain:" << e.what();
    }
}

void FObservacionesImportacion::TBarDetail_ButtonClick(int, const QString &key)
{
    if (isWorking())
        return;
    try {
        if (key == QLatin1String("EXP_XLS")) {
            ExportGrid();
        } else if (key == QLatin1String("CFG_GRD")) {
            // The dialog works on the live grid through a pointer, and it exists only within this
            // block.
            FGridLayout dialog(this);
            dialog.mTable = QStringLiteral("Observaciones");
            dialog.mGrid = GRDetail;
            dialog.ShowForm();
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesImportacion.TBarDetail:" << e.what();
    }
}

bool FObservacionesImportacion::ExportGrid() { return ExportGridToFile(this, GRDetail); }

// Reads the entity's id from the front of the combo's text, so "12 - Central" gives 12, and loads
// the exercises of that entity and the cycles of its plan. The blank entry gives -1 and returns
// early, leaving both lists as they were. Processes depend on the cycle and are loaded by
// cboCicloId_Click.
void FObservacionesImportacion::cboEntidadId_Click()
{
    if (isWorking())
        return;
    try {
        mEntidadId = -1;
        if (!cboEntidadId->currentText().isEmpty())
            mEntidadId = WholeNumber(GetToken(cboEntidadId->currentText(), QStringLiteral("-"), 0));
        if (mEntidadId == -1)
            return;
        mRecordset = Import::GetData(mProcedure, QStringLiteral("Select EjercicioId , Ejercicio From EntidadesEjercicios "
                                                                "Where IsEnabled = 1 And EntidadId = ")
                                                     + QString::number(mEntidadId));
        LoadRecordSetWithBlank(cboEjercicioId, mRecordset);
        mRecordset = Import::GetData(mProcedure, QStringLiteral("Select CicloId , Ciclo From Ciclos Where PlanId In ( "
                                                                "Select PlanId From Entidades Where EntidadId = ")
                                                     + QString::number(mEntidadId)
                                                     + QStringLiteral(" ) And IsEnabled = 1"));
        LoadRecordSetWithBlank(cboCicloId, mRecordset);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "cboEntidadId:" << e.what();
    }
}

// Loads the processes of the chosen cycle. Unlike the entity, a blank choice doesn't return early:
// the query runs with cycle 0, and its result replaces the processes listed before.
void FObservacionesImportacion::cboCicloId_Click()
{
    if (isWorking())
        return;
    try {
        mCicloId = 0;
        if (!cboCicloId->currentText().isEmpty())
            mCicloId = WholeNumber(GetToken(cboCicloId->currentText(), QStringLiteral("-"), 0));
        mRecordset = Import::GetData(mProcedure, QStringLiteral("Select Distinct ProcesoId , Proceso From Procesos Where CicloId = ")
                                                     + QString::number(mCicloId) + QStringLiteral(" And IsEnabled = 1"));
        LoadRecordSetWithBlank(cboProcesoId, mRecordset);
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "cboCicloId:" << e.what();
    }
}

// Lets the user look up an audit in a search window and then selects it in the combo. The query is
// the same as the combo's own in LoadLists; if one changes, the other must too, or the window
// could offer audits the combo does not hold. An empty result leaves the combo as it is.
void FObservacionesImportacion::IAuditorialId_Click()
{
    if (isWorking())
        return;
    try {
        FSearch search;
        search.mSentence =
            QStringLiteral("Select AuditoriaId , AuditoriaNumero , Auditoria From AuditoriasHeader Where EstadoId = 5");
        search.mFieldName = QStringLiteral("AuditoriaId");
        search.mFieldValue = 0;
        search.ShowForm();
        const QString chosen = search.oReturn.toText();
        if (!chosen.isEmpty())
            cboAuditoriaId->Find(chosen);
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "IAuditorialId:" << e.what();
    }
}

// Writes 1 or 0 into the Selection cell of each selected row. Headings and rows of a type other
// than 0 are passed over, since with grouping on the selection can include rows that stand for no
// observation.
void FObservacionesImportacion::MarkSelected(int value)
{
    if (isWorking())
        return;
    const int selection = GRDetail->columnIndex(QStringLiteral("Selection"));
    for (int row : GRDetail->selectedRows())
        if (GRDetail->rowType(row) == 0 && !GRDetail->isHeading(row))
            GRDetail->setCell(row, selection, value);
}

QVS_REGISTER_SCREEN("FObservacionesImportacion", FObservacionesImportacion)

} // namespace QvSeguimiento
