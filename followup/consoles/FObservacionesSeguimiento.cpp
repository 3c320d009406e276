// The follow-up console: the search panel, its set-up by Mode, the search
// and the clearing.
#include "consoles/ObservationConsole.h"

#include "controls/QVLabel.h"
#include "controls/QVSlider.h"
#include "grid/Grid.h"
#include "runtime/ScreenFrames.h"
#include "runtime/FDialog.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/TabControl.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QRadioButton>

namespace QvSeguimiento {

using namespace qv::widgets;

namespace {

// Searches observations by many filters and shows them in the shared grid. CreateHeader builds the
// filter controls, and MakeForm gives them captions, lists and permitted states. On a search,
// SearchState copies the controls into a plain structure, from which ConsoleQueries builds the
// SQL; the result goes to mSearchResult and then to the grid. Choosing an entity refills the
// branch and cycle lists, and choosing a cycle refills the processes. The mode in mMode decides
// which states are offered, so it must be set before MakeForm runs.
const QString kTitle = QStringLiteral("Quovant");

} // namespace

// CreateHeader parents its controls to QVHeader and connects the shared report actions, so it
// comes after CreateSharedControls.
FObservacionesSeguimiento::FObservacionesSeguimiento(QWidget *parent) : ObservationConsole(parent)
{
    setObjectName(QStringLiteral("FObservacionesSeguimiento"));
    CreateSharedControls(QString::fromUtf8("Datos Principales Para Búsqueda"));
    CreateHeader();
    ConnectShared();
}

// Creates and places the filter controls, in twips, and connects their signals. Labels get only a
// name here: LoadLists finds them by it to set the caption, and ApplyDictionary to set the
// tooltip. Renaming a label therefore means changing those lookups too.
void FObservacionesSeguimiento::CreateHeader()
{
    QWidget *h = QVHeader;
    auto label = [](QWidget *p, const char *name, int left, int top, int width) {
        auto *l = new QVLabel(p);
        l->setObjectName(QString::fromLatin1(name));
        Place(l, left, top, width, 285);
        return l;
    };
    auto combo = [](QWidget *p, const char *name, int left, int top, int width) {
        auto *c = new ComboBox(p);
        c->setObjectName(QString::fromLatin1(name));
        Place(c, left, top, width, 315);
        return c;
    };
    label(h, "lblEntidadId", 200, 450, 1200);
    cboEntidadId = combo(h, "cboEntidadId", 1500, 420, 3000);
    label(h, "lblCicloId", 200, 850, 1200);
    cboCicloId = combo(h, "cboCicloId", 1500, 820, 3000);
    label(h, "lblSucursalId", 5000, 450, 1200);
    cboSucursalId = combo(h, "cboSucursalId", 6300, 420, 3000);
    label(h, "lblProcesoId", 5000, 850, 1200);
    cboProcesoId = combo(h, "cboProcesoId", 6300, 820, 3000);
    // Two columns of six: box 7 stands at left 3800, top 1300 + 1 * 300 = 1600. Only the first
    // starts checked. All stay hidden until LoadStateMenu reports a state for them in LoadLists.
    for (int k = 0; k < 12; ++k) {
        auto *box = new QCheckBox(h);
        box->setObjectName(QStringLiteral("chkEstadoId%1").arg(k));
        Place(box, k < 6 ? 200 : 3800, 1300 + (k % 6) * 300, 3500, 285);
        box->setChecked(k == 0);
        box->setVisible(false);
        chkEstadoId << box;
    }
    QVSDiasAtraso = new QVSlider(h);
    QVSDiasAtraso->setObjectName(QStringLiteral("QVSDiasAtraso"));
    Place(QVSDiasAtraso, 200, 3500, 4500, 300);
    lblDiasAtraso = label(h, "lblDiasAtraso", 200, 3200, 4500);
    TData = new TabControl(h);
    TData->setObjectName(QStringLiteral("TData"));
    for (const char *caption : {"  Filtros  ", "  Auditor/Auditado  ", "  Orden  "})
        TData->addTab(QString::fromUtf8(caption));
    Place(TData, 7400, 1300, 4600, 300);
    // The three panels share one position, so just one may be visible at a time; the tabSelected
    // handler below keeps it so.
    for (int i = 0; i < 3; ++i) {
        auto *panel = new CaptionFrame(h);
        panel->setObjectName(QStringLiteral("QVData%1").arg(i));
        panel->setCaptionVisible(false);
        Place(panel, 7450, 1650, 4500, 2000);
        QVData[i] = panel;
    }
    // The panels' labels carry a help icon beyond their caption: the combos
    // stand far enough right to leave room for it.
    constexpr int panelComboLeft = 2100;
    label(QVData[0], "lblRiesgoId", 100, 130, 1300);
    cboRiesgoId = combo(QVData[0], "cboRiesgoId", panelComboLeft, 100, 1700);
    label(QVData[0], "lblFResolucionId", 100, 530, 1300);
    cboFResolucionId = combo(QVData[0], "cboFResolucionId", panelComboLeft, 500, 1700);
    label(QVData[0], "lblGerenciaId", 100, 930, 1300);
    cboGerenciaId = combo(QVData[0], "cboGerenciaId", panelComboLeft, 900, 1700);
    label(QVData[0], "lblTipoObservacionId", 100, 1330, 1300);
    cboTipoObservacionId = combo(QVData[0], "cboTipoObservacionId", panelComboLeft, 1300, 1700);
    label(QVData[1], "lblAuditadoId", 100, 130, 1300);
    cboAuditadoId = combo(QVData[1], "cboAuditadoId", panelComboLeft, 100, 1700);
    label(QVData[1], "lblAuditorId", 100, 530, 1300);
    cboAuditorId = combo(QVData[1], "cboAuditorId", panelComboLeft, 500, 1700);
    label(QVData[1], "lblTipoSolucionId", 100, 930, 1300);
    cboTipoSolucionId = combo(QVData[1], "cboTipoSolucionId", panelComboLeft, 900, 1700);
    const char *const options[] = {"Sin Ordenamiento", "Ordenando Observaciones por Informe",
                                   "Ordenando Observaciones por Ciclo/Proceso"};
    for (int i = 0; i < 3; ++i) {
        optViewAs[i] = new QRadioButton(QString::fromUtf8(options[i]), QVData[2]);
        optViewAs[i]->setObjectName(QStringLiteral("optViewAs%1").arg(i));
        optViewAs[i]->setAutoExclusive(true);
        Place(optViewAs[i], 100, 100 + i * 400, 3100, 300);
    }
    QVHeader->setExpandedHeight(px(4000));
    Place(QVHeader, 200, 700, 11000, 4000);
    connect(TData, &TabControl::tabSelected, this, [this](int index) {
        for (int i = 0; i < 3; ++i)
            QVData[i]->setVisible(i == index);
    });
    // activated fires only when the user picks an item, not when code changes the combo. Filling
    // or clearing the lists therefore does not set off these handlers.
    connect(cboEntidadId, &QComboBox::activated, this, [this] { cboEntidadId_Click(); });
    connect(cboCicloId, &QComboBox::activated, this, [this] { cboCicloId_Click(); });
    connect(QVSDiasAtraso, &QVSlider::ValueChange, this, [this] { QVSDiasAtraso_Change(); });
    // Connects one menu item to a report run. toFile and format are captured by value, since the
    // item is triggered long after this function has ended.
    auto report = [this](QAction *item, bool toFile, int format) {
        connect(item, &QAction::triggered, this, [this, toFile, format] {
            // mBusy marks the form as in use while the report runs. If a close is pending in
            // mKillPending when it ends, KillForm runs only then, after the report has finished
            // with the form.
            mBusy = true;
            PrintGridReport(toFile, format);
            mBusy = false;
            if (mKillPending)
                KillForm();
        });
    };
    report(mnuReportView, false, 1);
    report(mnuReportPDF, true, 2);
    report(mnuReportXLS, true, 4);
    report(mnuReportDOC, true, 5);
    report(mnuReportPrint, false, 1);
}

// The search goes through all levels below the form, so it also finds the combos inside the tab
// panels.
QList<ComboBox *> FObservacionesSeguimiento::combos() const { return findChildren<ComboBox *>(); }

// Follows the same pattern as the audit view: the set-up calls stop at the first failure, and
// mIsLoaded turns true only at the end. Captions and lists are loaded before ClearScreen, which
// puts each filled combo on its first entry.
bool FObservacionesSeguimiento::MakeForm()
{
    mIsLoaded = false;
    try {
        mSearchQuery.clear();
        if (!CreateProcedure() || !ApplyDictionary() || !LoadLists())
            return false;
        QVHeader->setCollapsible(true);
        QVHeader->setExpandedState(1);
        QVFilter->setCollapsible(true);
        QVFilter->setExpandedState(0);
        TData->setSelectedTab(0);
        // Panel visibility is set by hand, so the first panel shows even if selecting tab 0 sends
        // no signal.
        for (int i = 0; i < 3; ++i)
            QVData[i]->setVisible(i == 0);
        ClearScreen();
        EmbedAndShow();
        Form_Resize();
        mIsLoaded = true;
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FObservacionesSeguimiento.MakeForm:" << e.what();
    }
    return false;
}

// Gives each header label its help text from the data dictionary. A row with FieldName RiesgoId
// goes to the label lblRiesgoId; rows with a null tip or no matching label are passed over.
bool FObservacionesSeguimiento::ApplyDictionary()
{
    auto rows = GetData(QStringLiteral("Select * From DictionaryFields Where TableName = '")
                        + QStringLiteral("ObservacionesSeguimientoDetail") + QStringLiteral("' Order By FieldId"));
    // A null result is allowed: the first expression then does nothing, the condition fails at
    // once, and the grid is still configured.
    for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext()) {
        const qv::Variant tip = rows->value(QStringLiteral("ToolTipText"));
        if (tip.isNull())
            continue;
        if (auto *label = findChild<QVLabel *>(QStringLiteral("lbl") + rows->value(QStringLiteral("FieldName")).toText())) {
            label->setAutoSize(true);
            label->setToolTip(tip.toText());
            label->setBallonToolTipText(tip.toText());
        }
    }
    return ConfigureGrid();
}

// Sets the captions, fills the combos from their tags, then applies the states by mode and loads
// the rights, the filter lists and the slider. A false from LoadStateMenu or LoadFilterLists ends
// it early, and MakeForm then fails.
bool FObservacionesSeguimiento::LoadLists()
{
    try {
        const struct
        {
            const char *name;
            const char *caption;
        } captions[] = {{"lblEntidadId", "Entidad"},        {"lblSucursalId", "Sucursal"},
                        {"lblCicloId", "Ciclo"},            {"lblProcesoId", "Proceso"},
                        {"lblRiesgoId", "Riesgo"},          {"lblFResolucionId", "F.Resolución"},
                        {"lblGerenciaId", "Gerencia"},      {"lblAuditadoId", "Auditado"},
                        {"lblAuditorId", "Auditor"},        {"lblTipoSolucionId", "T.Solución"},
                        {"lblTipoObservacionId", "T.Observacion"},
                        {"lblDiasAtraso", "Mas de [ 0 ] Dias de Atraso          "}};
        for (const auto &c : captions)
            if (auto *l = findChild<QVLabel *>(QString::fromLatin1(c.name)))
                l->setCaption(QString::fromUtf8(c.caption));
        // The tag tells the loop below how to fill a combo: either a query giving id and text, or
        // a fixed list marked by the character |. A query put here must not contain that
        // character, or it would be split as a list.
        cboEntidadId->setTag(QStringLiteral("Select EntidadId , Entidad From Entidades Where IsEnabled = 1"));
        cboRiesgoId->setTag(QStringLiteral("Select RiesgoId , Riesgo From Riesgos Where IsEnabled = 1"));
        cboFResolucionId->setTag(QStringLiteral("|0:N/A|1:Alta|2:Media|3:Baja"));
        cboGerenciaId->setTag(QStringLiteral("Select GerenciaId , Gerencia From Gerencias Where IsEnabled = 1"));
        cboTipoObservacionId->setTag(
            QStringLiteral("Select TipoObservacionId , TipoObservacion From TipoObservaciones Where IsEnabled = 1"));
        cboAuditadoId->setTag(QStringLiteral("Select EmpleadoId , Empleado From Empleados Where IsAuditor = 0"));
        cboAuditorId->setTag(QStringLiteral("Select EmpleadoId , Empleado From Empleados Where IsAuditor = 1"));
        cboTipoSolucionId->setTag(QStringLiteral("Select TipoSolucionId , TipoSolucion From TipoSoluciones"));
        // Cycle, branch and process get no tag in this method, because their contents depend on
        // the entity or cycle chosen; the click handlers fill them.
        for (ComboBox *combo : combos()) {
            const QString tag = combo->tag();
            if (tag.contains(QLatin1Char('|'))) {
                // "1:Alta" reads "1 - Alta", as the query items do.
                combo->clear();
                // The blank entry is added by hand because SkipEmptyParts drops the empty piece
                // before the leading |. The F.Resolución list thus has five entries: blank, 0 -
                // N/A, 1 - Alta, 2 - Media and 3 - Baja.
                combo->addItem(QString());
                for (const QString &item : tag.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                    combo->addItem(item.section(QLatin1Char(':'), 0, 0).trimmed() + QStringLiteral(" - ")
                                   + item.section(QLatin1Char(':'), 1).trimmed());
            } else if (!tag.isEmpty()) {
                auto rows = GetData(tag);
                QCoreApplication::processEvents();
                LoadRecordSetWithBlank(combo, rows);
            }
            // Lets the window handle pending events between one query and the next.
            QCoreApplication::processEvents();
        }

        const ModuleSettings &s = Settings();
        // Only modes S and A are restricted; in any other mode each state is granted and the list
        // is not looked at. States count from 0 here and from 1 in the lists, hence k + 1.
        auto granted = [this, &s](const QString &list, int k) {
            if (mMode == QLatin1String("S") || mMode == QLatin1String("A"))
                return StateGranted(list, k + 1);
            return true;
        };
        // Two different settings with nearly the same name: mEstadoNivel... governs which check
        // boxes are enabled, mEstadosNivel... which menu items are granted. A state may be open in
        // one and closed in the other.
        const QString boxes = mMode == QLatin1String("S") ? s.mEstadoNivelSup : s.mEstadoNivelAud;
        const QString items = mMode == QLatin1String("S") ? s.mEstadosNivelSup : s.mEstadosNivelAud;
        if (!LoadStateMenu(
                [&](int k, const QString &estado) {
                    chkEstadoId[k]->setText(estado);
                    // A state without a grant is still shown, but disabled, so the user sees that
                    // it exists.
                    chkEstadoId[k]->setVisible(true);
                    chkEstadoId[k]->setEnabled(granted(boxes, k));
                },
                [&](int k) { return granted(items, k); }))
            return false;
        LoadRights();
        if (!LoadFilterLists(365))
            return false;
        // Starts at 0, matching the caption set above, which already reads [ 0 ].
        mDiasAtraso = 0;
        QVSDiasAtraso->setMin(0);
        QVSDiasAtraso->setMax(365);
        QVSDiasAtraso->setValue(mDiasAtraso);
        QVSDiasAtraso->setBackColor(16054519);
        QVSDiasAtraso->setForeColor(3295041);
        QVSDiasAtraso->setTabSelectColor(12374989);
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "FObservacionesSeguimiento.LoadLists:" << e.what();
    }
    return false;
}

// Index 0 is the blank entry in the lists filled here, so the filters return to no choice; combos
// with no items are skipped. Setting the index from code does not emit activated, so no dependent
// list is queried again. The state boxes and the order options keep their values.
bool FObservacionesSeguimiento::ClearScreen()
{
    for (ComboBox *combo : combos())
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    GRDetail->removeAllRows();
    GRDetail->setEnabled(true);
    mDiasAtraso = 0;
    return false;
}

// Takes a copy of the controls, so both queries of one search are built from the same values even
// if the user changes something meanwhile.
ConsoleQueries::SearchState FObservacionesSeguimiento::SearchState() const
{
    ConsoleQueries::SearchState state;
    // A checked box counts even when disabled or hidden.
    for (int k = 0; k < 12; ++k)
        state.estados[k] = chkEstadoId[k]->isChecked();
    // The position in this array is the combo's index in ConsoleQueries, so the order must match
    // its numbering: cboRiesgoId, for example, is index 4. A combo added or moved there must be
    // added or moved here as well.
    const ComboBox *order[ConsoleQueries::ComboCount] = {
        cboEntidadId, cboSucursalId,        cboCicloId,        cboProcesoId, cboRiesgoId,  cboFResolucionId,
        cboGerenciaId, cboTipoObservacionId, cboTipoSolucionId, cboAuditorId, cboAuditadoId};
    for (int c = 0; c < ConsoleQueries::ComboCount; ++c)
        state.combos[c] = order[c]->currentText();
    state.diasAtraso = mDiasAtraso;
    // -1 means that no order option is checked, which is kept apart from option 0, Sin
    // Ordenamiento.
    state.viewAs = -1;
    for (int i = 0; i < 3; ++i)
        if (optViewAs[i]->isChecked()) {
            state.viewAs = i;
            break;
        }
    return state;
}

// Returns false only when the query fails or something throws. An empty result, or a large one the
// user declines to see, still counts as a completed search and gives true.
bool FObservacionesSeguimiento::SearchObservaciones()
{
    try {
        GRDetail->removeAllRows();
        mSearchQuery.clear();
        const ConsoleQueries::SearchState state = SearchState();
        // InnerQuery's text is kept in mSearchQuery while SearchQuery's is the one run. Both come
        // from the same state, so the kept text belongs to the rows found. It is cleared first so
        // that a failure while building it leaves no query of an earlier search.
        mSearchQuery = ConsoleQueries::InnerQuery(state);
        // Option 1 groups by audit, option 2 by cycle and then by process within it; otherwise
        // there are no groups. The keys are ready before FillGridObservaciones is called.
        mGroupKeys.clear();
        if (state.viewAs == 1)
            mGroupKeys << QStringLiteral("AuditoriaId");
        else if (state.viewAs == 2)
            mGroupKeys << QStringLiteral("CicloId") << QStringLiteral("ProcesoId");
        mSearchResult = GetData(ConsoleQueries::SearchQuery(state));
        // A failed query is no empty result.
        if (!mSearchResult && LastCallFailed()) {
            Inform(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [") + ErrDescription()
                   + QStringLiteral("]"));
            return false;
        }
        if (!mSearchResult || mSearchResult->recordCount() == 0) {
            // The empty set is dropped, so a null mSearchResult stands for no rows from here on.
            mSearchResult.reset();
            Inform(QStringLiteral("La Consulta Seleccionada no Tiene Resultados, Pruebe con otros Filtros"));
            QCoreApplication::processEvents();
            return true;
        }
        mSearchResult->moveFirst();
        const int n = mSearchResult->recordCount();
        // Up to 500 rows are shown at once; from 501 on the user is asked first, and only the
        // answer 6 fills the grid. After another answer the grid stays empty, though mSearchResult
        // keeps the rows.
        if (n <= 500
            || QvInformes::ShowMessage(QStringLiteral("La Consulta Seleccionada Tiene [ ") + QString::number(n)
                                           + QString::fromUtf8(" ] Desea Ver la Información"),
                                       4, kTitle, QvInformes::ModuleBuild::Seguimiento)
                == 6)
            FillGridObservaciones();
        QCoreApplication::processEvents();
        return true;
    } catch (const std::exception &e) {
        Inform(QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [")
               + QString::fromUtf8(e.what()) + QStringLiteral("]"));
    }
    return false;
}

namespace {
// Takes the id from an entry such as 12 - Norte: the part before the first hyphen, trimmed, gives
// 12. A blank entry or text that is not a number gives 0, so the queries built from it always hold
// a valid number.
QString IdText(const ComboBox *combo)
{
    bool ok = false;
    const qlonglong id = combo->currentText().section(QLatin1Char('-'), 0, 0).trimmed().toLongLong(&ok);
    return QString::number(ok ? id : 0);
}
} // namespace

void FObservacionesSeguimiento::cboEntidadId_Click()
{
    try {
        const QString id = IdText(cboEntidadId);
        // All three lists are emptied before the queries, so no branch, cycle or process of the
        // former entity remains if one of them fails or returns early.
        cboSucursalId->clear();
        cboCicloId->clear();
        cboProcesoId->clear();
        LoadRecordSetWithBlank(cboSucursalId,
                               GetData(QStringLiteral("Select SucursalId , Sucursal From EntidadesSucursales Where "
                                                      "EntidadId = ")
                                       + id + QStringLiteral(" And IsEnabled = 1")));
        QCoreApplication::processEvents();
        // Read only to see that the entity exists. For the blank entry the id is 0, and when no
        // such row is found the cycles stay empty.
        auto entity = GetData(QStringLiteral("Select * From Entidades Where EntidadId = ") + id);
        if (!entity || entity->recordCount() == 0)
            return;
        LoadRecordSetWithBlank(cboCicloId,
                               GetData(QStringLiteral("Select Distinct CicloId , Ciclo From Ciclos Where IsEnabled = 1")));
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "cboEntidadId" << e.what();
    }
}

// Processes depend on the cycle alone. The old ones are removed first, so none from another cycle
// can be left selected.
void FObservacionesSeguimiento::cboCicloId_Click()
{
    try {
        cboProcesoId->clear();
        LoadRecordSetWithBlank(cboProcesoId,
                               GetData(QStringLiteral("Select Distinct ProcesoId , Proceso From Procesos Where CicloId = ")
                                       + IdText(cboCicloId) + QStringLiteral(" And IsEnabled = 1")));
        QCoreApplication::processEvents();
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "cboCicloId" << e.what();
    }
}

QString FObservacionesSeguimiento::AttachmentReport() const { return Settings().mInformeAdjunto; }

// SearchState reads mDiasAtraso, not the slider, so the member has to follow each change. The
// caption repeats the wording from LoadLists with the new number, for example [ 30 ].
void FObservacionesSeguimiento::QVSDiasAtraso_Change()
{
    mDiasAtraso = QVSDiasAtraso->Value();
    lblDiasAtraso->setCaption(QStringLiteral("Mas de [ ") + QString::number(mDiasAtraso)
                              + QStringLiteral(" ] Dias de Atraso          "));
}

// Only these two toolbar keys are handled here; others are ignored.
void FObservacionesSeguimiento::MainButton(const QString &key)
{
    if (key == QLatin1String("BTN_CLE")) {
        ClearScreen();
    } else if (key == QLatin1String("BTN_FIN")) {
        SearchObservaciones();
    }
}

} // namespace QvSeguimiento
