// The two follow-up screens over the 32-column observation grid: the console
// FObservacionesSeguimiento ("M01SOG", "M02SOG", "M03SOG"), which searches
// the main observations of every audit, and its twin FAuditoriasSeguimiento
// ("M01INF"), which lists those of one audit. ObservationConsole holds what
// both share: the grid and its fill, the filter panel, the state menu, the
// pop-up actions and the data access.
#pragma once
#include "consoles/ConsoleQueries.h"
#include "register/ObservationGuard.h"
#include "data/Recordset.h"
#include "runtime/ScreenForm.h"

#include <QList>
#include <QSet>
#include <QStringList>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace qv::grid {
class Grid;
}
namespace qv::widgets {
class CaptionFrame;
class ComboBox;
class TabControl;
class TextBox;
class Toolbar;
} // namespace qv::widgets

namespace QvSeguimiento {

class QVLabel;
class QVSlider;

class ObservationConsole : public ScreenForm
{
    Q_OBJECT
public:
    explicit ObservationConsole(QWidget *parent = nullptr);
    ~ObservationConsole() override;

    void Form_Resize() override;

    // The grid from the loaded observations (filtered when the filter is on).
    bool FillGridObservaciones();
    // State change of the current row's observation to item k's state.
    bool ChangeEstado(int k);
    // The register over the same host window, "CON" or "ADM".
    bool OpenRegister(const QString &mode);
    // Filter panel over the loaded observations.
    void ApplyFilter();
    void ClearFilter();
    void FilterSlider_Change(QVSlider *slider);
    // The grid's visible columns and the last search's query as a list
    // report: previewed, or exported in `format` when `toFile`.
    bool PrintGridReport(bool toFile, int format);
    // The query the list report lists; empty where the screen has none.
    virtual QString ReportSource() const { return {}; }
    // Requests on the selected observations: through the system with the
    // notice mail, and by the desktop mail program with a report attached.
    bool PedidoQuovant();
    bool PedidoMail();
    // Ids of the selected data rows, in grid order.
    QStringList SelectedObservaciones() const;
    // "'12' , '15' , ": every id quoted, each followed by the separator.
    static QString RequestListText(const QStringList &ids);
    static QString MailBody();
    static QString RequestReportQuery(const QString &idList);
    // The reports module's report attached to a mail request; empty: the
    // screen's own request report.
    virtual QString AttachmentReport() const { return {}; }
    // The observation id of grid row `row`; -1 for a heading or no row.
    double RowObservacionId(int row) const;
    // Whether observations `ids` are all still stored; when some are gone
    // (another process deleted them), the person is told and their rows
    // dropped; when the command would store something (`stores`: a
    // request), that nothing was. A read that fails counts as stored: the
    // command's own write then tells its failure.
    bool StillListed(const QList<double> &ids, bool stores = true);
    // The rows of observations found gone leave the grid, and stay out of
    // its later fills from the same search (the filter panel's).
    void DropObservations(const QList<qint64> &ids);
    // The numbers the grid shows for observations `ids` ("Número").
    ObservationGuard::Numbers ShownNumbers(const QList<qint64> &ids) const;

    qv::ObjectPtr procedure() const { return mProcedure; }
    qv::data::RecordsetPtr GetData(const QString &query);
    // Whether the last data call failed (not merely returned no rows).
    bool LastCallFailed() const;
    QString ErrDescription() const;

    // State
    qv::data::RecordsetPtr mSearchResult;
    double mObservacionActual = -1;
    QStringList mRiesgos;
    QStringList mResoluciones{QStringLiteral("N/A"), QStringLiteral("Alta"), QStringLiteral("Media"),
                              QStringLiteral("Baja")};
    bool mIsLoaded = false;
    // Grouping key(s) of the last fill.
    QStringList mGroupKeys;
    // Observations found gone since the screen was made: never listed again.
    QSet<qint64> mGone;

    // Shared controls
    qv::widgets::Toolbar *TBarMain = nullptr;
    qv::widgets::CaptionFrame *QVHeader = nullptr;
    qv::widgets::CaptionFrame *QVContainerData = nullptr;
    qv::widgets::Toolbar *TBarDetail = nullptr;
    qv::grid::Grid *GRDetail = nullptr;
    qv::widgets::CaptionFrame *QVFilter = nullptr;
    QVSlider *QVSliderFilterDA = nullptr;
    QVSlider *QVSliderFilterRI = nullptr;
    QVSlider *QVSliderFilterFR = nullptr;
    QVLabel *lblFilterDA = nullptr;
    QVLabel *lblFilterRI = nullptr;
    QVLabel *lblFilterFR = nullptr;
    QPushButton *cmdClearFilter = nullptr;
    QPushButton *cmdApplyFilter = nullptr;
    QStatusBar *STBar = nullptr;

    QMenu *mnuPopUp = nullptr;
    QList<QAction *> mnuEstado;
    QAction *mnuResuestasView = nullptr;
    QAction *mnuPedido01 = nullptr;
    QAction *mnuPedido02 = nullptr;
    QAction *mnuObservacionDetalle = nullptr;
    QAction *mnuObservacionAdmin = nullptr;
    QMenu *mnuReportes = nullptr;
    QAction *mnuReportView = nullptr;
    QAction *mnuReportPDF = nullptr;
    QAction *mnuReportXLS = nullptr;
    QAction *mnuReportDOC = nullptr;
    QAction *mnuReportPrint = nullptr;

protected:
    // Builds the data panel, filter panel, toolbar and menus; the header is
    // the screen's own.
    void CreateSharedControls(const QString &headerCaption);
    // Grid columns from the dictionary; false when it has no rows.
    bool ConfigureGrid();
    // The state menu from TipoEstadosSeguimiento; `granted(k)` enables item
    // k. False without rows or with more than twelve.
    bool LoadStateMenu(const std::function<void(int k, const QString &estado)> &eachState,
                       const std::function<bool(int k)> &granted);
    // The register items by the user's permission rows.
    void LoadRights();
    // The risk-name table and the filter sliders; false without risks.
    bool LoadFilterLists(int diasMax);
    void PopupAt(const QPoint &globalPos);
    // Whether the related observations follow a state change.
    virtual bool ChangesRelated() const = 0;
    // The header's controls for its width, once the header is placed.
    virtual void LayoutHeader() = 0;
    virtual void MainButton(const QString &key) = 0;
    // The commands both screens share; true when `key` was one of them.
    bool SharedButton(const QString &key, int position, const QPoint &point, bool fromArrow);
    void DetailButton(const QString &key);
    // The filter caption of days overdue after a clear.
    virtual QString ClearedDaysCaption() const { return QStringLiteral("Mas de [ 0 ] Dias de Atraso"); }
    void ConnectShared();
    // No mail is out and the screen does no work: it takes a command.
    bool Idle() const;
    void Inform(const QString &text) const;
    // One request row per observation of `ids`, all or none.
    ObservationGuard::Outcome WriteRequests(const QStringList &ids, const QString &auditadoId, const QString &pedido);
};

class FObservacionesSeguimiento : public ObservationConsole
{
    Q_OBJECT
public:
    explicit FObservacionesSeguimiento(QWidget *parent = nullptr);

    bool hasMode() const override { return true; }
    void setMode(const QString &mode) override { mMode = mode; }
    bool MakeForm() override;

    bool ApplyDictionary();
    bool LoadLists();
    bool ClearScreen();
    // The search controls as the query sees them.
    ConsoleQueries::SearchState SearchState() const;
    bool SearchObservaciones();

    QString mMode;
    int mDiasAtraso = 0;
    QString mSearchQuery;

    QList<QCheckBox *> chkEstadoId;
    QVLabel *lblEntidadId = nullptr;
    QVLabel *lblSucursalId = nullptr;
    QVLabel *lblProcesoId = nullptr;
    qv::widgets::ComboBox *cboEntidadId = nullptr;
    qv::widgets::ComboBox *cboSucursalId = nullptr;
    qv::widgets::ComboBox *cboCicloId = nullptr;
    qv::widgets::ComboBox *cboProcesoId = nullptr;
    qv::widgets::ComboBox *cboRiesgoId = nullptr;
    qv::widgets::ComboBox *cboFResolucionId = nullptr;
    qv::widgets::ComboBox *cboGerenciaId = nullptr;
    qv::widgets::ComboBox *cboTipoObservacionId = nullptr;
    qv::widgets::ComboBox *cboAuditadoId = nullptr;
    qv::widgets::ComboBox *cboAuditorId = nullptr;
    qv::widgets::ComboBox *cboTipoSolucionId = nullptr;
    QVSlider *QVSDiasAtraso = nullptr;
    QVLabel *lblDiasAtraso = nullptr;
    qv::widgets::TabControl *TData = nullptr;
    qv::widgets::CaptionFrame *QVData[3] = {};
    QRadioButton *optViewAs[3] = {};

    void cboEntidadId_Click();
    void cboCicloId_Click();
    void QVSDiasAtraso_Change();
    QString ReportSource() const override { return mSearchQuery; }
    QString AttachmentReport() const override;

protected:
    bool ChangesRelated() const override { return true; }
    void LayoutHeader() override;
    void MainButton(const QString &key) override;
    QString ClearedDaysCaption() const override
    {
        return QStringLiteral("Mas de [ 0 ] Dias de Atraso          ");
    }

private:
    void CreateHeader();
    QList<qv::widgets::ComboBox *> combos() const;
};

class FAuditoriasSeguimiento : public ObservationConsole
{
    Q_OBJECT
public:
    explicit FAuditoriasSeguimiento(QWidget *parent = nullptr);

    bool hasMode() const override { return true; }
    void setMode(const QString &mode) override { mMode = mode; }
    bool MakeForm() override;

    bool ApplyDictionary();
    bool LoadLists();
    bool ClearScreen();
    // Chooses audit `auditoriaId` and lists its observations.
    bool SelectAuditoria(const QString &auditoriaId);
    bool LoadAuditoriaObservaciones();
    // The audits whose `column` is like `text` (all audits for an empty
    // column); one match is taken without the dialog.
    bool SearchAuditoria(const QString &column = QString(), const QString &text = QString());

    QString mMode;
    QString mAuditoriaId;
    QString mAuditoriaNumero;
    QString mAuditoria;

    QVLabel *lblAuditoriaId = nullptr;
    QVLabel *lblAuditoriaNumero = nullptr;
    QVLabel *lblAuditoria = nullptr;
    qv::widgets::TextBox *txtAuditoriaId = nullptr;
    qv::widgets::TextBox *txtAuditoriaNumero = nullptr;
    qv::widgets::TextBox *txtAuditoria = nullptr;

protected:
    bool ChangesRelated() const override { return false; }
    void LayoutHeader() override;
    void MainButton(const QString &key) override;
};

} // namespace QvSeguimiento
