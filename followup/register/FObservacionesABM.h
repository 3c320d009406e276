// FObservacionesABM: the register screen of one observation under follow-up
// ("M01NEW" to administer, "M01CON" to consult): its header, classification,
// long texts and the grids of its risks, recommendations, requests and
// related observations, driven by two keyed toolbars. The members live in
// one file per concern: frame, set-up, lists, searches, loading and grids,
// editing state, commands.
#pragma once
#include "data/Recordset.h"
#include "register/ObservacionRecord.h"
#include "runtime/ScreenForm.h"

#include <QList>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;

namespace qv::grid {
class Grid;
}
namespace qv::widgets {
class CaptionFrame;
class ComboBox;
class DatePicker;
class TabControl;
class TextBox;
class Toolbar;
} // namespace qv::widgets

namespace QvSeguimiento {

class QVEditorCtl;
class QVLabel;

class FObservacionesABM : public ScreenForm
{
    Q_OBJECT
public:
    static constexpr int kTabs = 9;
    // The grids' dictionary tables, by tab.
    static QString GridTable(int index);

    explicit FObservacionesABM(QWidget *parent = nullptr);
    ~FObservacionesABM() override;

    // Screen protocol (RegisterFrame.cpp)
    bool hasMode() const override { return true; }
    void setMode(const QString &mode) override { mMode = mode; }
    QString Mode() const { return mMode; }
    // The observation MakeForm loads when above 0.
    void setObservacionSeguimientoId(double key) { mObservacionActual.ObservacionSeguimientoId = key; }
    bool MakeForm() override;
    void Form_Resize() override;
    void ShowSelectedTab();

    // Set-up from the dictionary (RegisterSetup.cpp)
    bool ApplyDictionary();
    bool LoadLists();
    bool ClearScreen();
    // A date picker the dictionary locks (its field not enabled) stays locked.
    static bool DictionaryLocked(const QWidget *picker);

    // Lists and pickers (RegisterLists.cpp)
    void cboEntidadId_Click();
    void cboPlanId_Click();
    void cboCicloId_Click();
    void cboProcesoId_Click();
    void cboObjetivoId_Click();
    void ISearchAuditorId_Click();
    void ISearchAuditadoId_Click();
    void txtObservacionSeguimientoNumero_KeyPress(int code);
    void txtObservacion_KeyPress(int code);
    void GRDetail_DblClick(int index);
    void GRDetail_MouseDown(int index, Qt::MouseButton button, const QPoint &globalPos);

    // Searches (RegisterSearch.cpp)
    bool SearchObservacionesRaiz();
    bool SearchObservaciones();
    bool SearchByNumero(const QString &text);
    bool SearchByNombre(const QString &text);

    // Loading and the detail grids (RegisterLoad.cpp)
    bool LoadObservacion(double key);
    bool LoadRecomendacionesGrid();
    bool LoadPedidosGrid();
    bool LoadRiesgosGrid();
    bool LoadRelacionadasGrid();
    // The auditee's comment as the related grid's "Respuesta" shows it: plain text.
    static QString AnswerText(const qv::Variant &comentarioAuditado);

    // Editing state (RegisterEditing.cpp)
    bool NewObservacion();
    bool SetEditingState();
    bool SetToolbarByMode();

    // Commands (RegisterCommands.cpp)
    void TBarMain_ButtonClick(int position, const QString &key, const QPoint &point, bool flag);
    void TBarDetail_ButtonClick(int position, const QString &key);
    // The grid of the selected tab to a workbook (or delimited text); the
    // file named by the save dialog.
    bool ExportSelectedGrid();

    // The screen's data-access object, for the record writers.
    qv::ObjectPtr procedure() const { return mProcedure; }
    // Data access through mProcedure with the module's application key.
    qv::data::RecordsetPtr GetData(const QString &query);
    bool Execute(const QString &command);

    // Module-level state
    QString mMode;
    ObservacionRecord mObservacionActual;
    qv::data::RecordsetPtr mRecordset;
    qv::data::RecordsetPtr mRecordsetAux;
    QString mSearchBase;
    qv::Variant mSearchResult;
    bool mIsLoaded = false;

    // Controls
    qv::widgets::Toolbar *TBarMain = nullptr;
    qv::widgets::CaptionFrame *QVHeader = nullptr;
    qv::widgets::CaptionFrame *QVContainerData = nullptr;
    qv::widgets::Toolbar *TBarDetail = nullptr;
    qv::widgets::TabControl *TContainer = nullptr;
    qv::widgets::CaptionFrame *QVDetail[kTabs] = {};
    qv::grid::Grid *GRDetail[kTabs] = {};
    QStatusBar *STBar = nullptr;

    QVLabel *lblEntidadId = nullptr;
    qv::widgets::ComboBox *cboEntidadId = nullptr;
    QLabel *lblEstadoId = nullptr;
    QVLabel *lblAuditoriaId = nullptr;
    qv::widgets::TextBox *txtAuditoriaId = nullptr;
    qv::widgets::TextBox *txtAuditoria = nullptr;
    qv::widgets::ComboBox *cboEjercicioId = nullptr;
    qv::widgets::DatePicker *dtpAuditoriaFecha = nullptr;
    QVLabel *lblObservacionSeguimientoNumero = nullptr;
    qv::widgets::TextBox *txtObservacionSeguimientoNumero = nullptr;
    QVLabel *lblCorreccion = nullptr;
    qv::widgets::DatePicker *dtpCorreccionEstimada = nullptr;
    qv::widgets::DatePicker *dtpCorreccionReal = nullptr;
    QVLabel *lblObservacion = nullptr;
    qv::widgets::TextBox *txtObservacion = nullptr;
    QFrame *LineObservacionH1 = nullptr;
    QFrame *LineObservacionH2 = nullptr;

    QVEditorCtl *rtfDescripcion = nullptr;
    QVEditorCtl *rtfComentarioAuditor = nullptr;
    QVEditorCtl *rtfConsecuencia = nullptr;
    QVEditorCtl *rtfComentarioAuditado = nullptr;

    // "General" panel
    QLabel *picCicloId = nullptr;
    QVLabel *lblPlanId = nullptr;
    qv::widgets::ComboBox *cboPlanId = nullptr;
    QVLabel *lblCicloId = nullptr;
    qv::widgets::ComboBox *cboCicloId = nullptr;
    QVLabel *lblProcesoId = nullptr;
    qv::widgets::ComboBox *cboProcesoId = nullptr;
    QVLabel *lblObjetivoId = nullptr;
    qv::widgets::ComboBox *cboObjetivoId = nullptr;
    QVLabel *lblTareaId = nullptr;
    qv::widgets::ComboBox *cboTareaId = nullptr;
    QFrame *LineObservacion3 = nullptr;
    QVLabel *lblTipoObservacionId = nullptr;
    qv::widgets::ComboBox *cboTipoObservacionId = nullptr;
    QVLabel *lblPCTAvance = nullptr;
    qv::widgets::ComboBox *cboPCTAvance = nullptr;
    QFrame *LineObservacion4 = nullptr;
    QLabel *picPersonaId = nullptr;
    QVLabel *lblAuditor = nullptr;
    QLabel *ISearchAuditorId = nullptr;
    qv::widgets::ComboBox *cboAuditorId = nullptr;
    QVLabel *lblAuditado = nullptr;
    QLabel *ISearchAuditadoId = nullptr;
    qv::widgets::ComboBox *cboAuditadoId = nullptr;
    QFrame *LineObservacion1 = nullptr;
    QVLabel *lblSucursalId = nullptr;
    qv::widgets::ComboBox *cboSucursalId = nullptr;
    QVLabel *lblGerenciaId = nullptr;
    qv::widgets::ComboBox *cboGerenciaId = nullptr;
    QFrame *LineObservacion2 = nullptr;
    QVLabel *lblRiesgoFResolucion = nullptr;
    qv::widgets::ComboBox *cboRiesgoId = nullptr;
    qv::widgets::ComboBox *cboFResolucionId = nullptr;
    QVLabel *lblTipoSolucionId = nullptr;
    qv::widgets::ComboBox *cboTipoSolucionId = nullptr;

    // Pop-up menus
    QMenu *mnuEstados = nullptr;
    QList<QAction *> mnuEstado;
    QMenu *mnuProrroga = nullptr;
    QAction *mnuProrrogaAdd = nullptr;
    QList<QAction *> mnuProrrogaEdit;
    QAction *mnuProrrogaSep02 = nullptr;
    QAction *mnuProrrogaView = nullptr;
    QMenu *mnuObservacionSeguimientoId = nullptr;
    QAction *mnuObservacionLoad = nullptr;
    QMenu *mnuReportes = nullptr;
    QAction *mnuReportView = nullptr;
    QAction *mnuReportPrint = nullptr;

    // Every combo box, text box, date picker and editor, in creation order.
    QList<qv::widgets::ComboBox *> combos() const;
    QList<qv::widgets::TextBox *> textBoxes() const;
    QList<qv::widgets::DatePicker *> datePickers() const;
    QList<QVEditorCtl *> editors() const;

protected:
    void Form_Unload() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void CreateHeader();
    void CreateGeneralPanel(QWidget *panel);
    void CreateMenus();
    void ConnectEvents();
    // Shows a drop-down menu of the main toolbar by the toolbar's report.
    void DropDown(const QString &key, QMenu *menu, const QPoint &point, bool flag);
    // The guard: true (after the message) when the observation on screen
    // hangs under another one.
    bool Guarded();
    // The guard of every command that writes under the observation's key or
    // mails about it: true (after asking to save first) while the
    // observation on screen has no key yet, from "Nueva" to its first save.
    bool Unsaved();
    // Whether detail grid `grid` has a row chosen; if not, says `message`.
    bool RowChosen(int grid, const QString &message);
    // Disables the detail buttons up to "DEL_REL" (state 5).
    void DisableDetailButtons();
    // Enables the detail buttons the selected tab allows.
    void ApplyTabButtons();
    // Replaces the extension items by those of the observation `key`.
    bool RebuildExtensionItems(double key);
    void FillControls();
    // Refills the lists that hang on `parent` (entity, plan, cycle, process
    // or objective) for its current choice; events wait for the caller.
    void RefillBelow(qv::widgets::ComboBox *parent);
    void PopupMenu(QMenu *menu, const QPoint &globalPos);
    void ShowInformation(const QString &text);
    bool AskYes(const QString &text);
    bool m_inResize = false;
};

} // namespace QvSeguimiento
