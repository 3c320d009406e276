// FObservacionesImportacion ("M01IMP"): the observations of closed audits
// that are not under follow-up yet, found with the screen's filters, marked
// in the grid and incorporated into follow-up.
#pragma once
#include "data/Recordset.h"
#include "import/ImportQueries.h"
#include "runtime/ScreenForm.h"

// The header holds only pointers to these types, so the names are enough here; code that uses the
// widgets must include their own headers.
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QRadioButton;
class QStatusBar;

namespace qv::grid {
class Grid;
}
namespace qv::widgets {
class CaptionFrame;
class ComboBox;
class Toolbar;
} // namespace qv::widgets

namespace QvSeguimiento {

class QVLabel;

class FObservacionesImportacion : public ScreenForm
{
    Q_OBJECT
public:
    // This sizes chkRiesgoId, so code that walks the boxes should use it as its bound.
    static constexpr int kRiskBoxes = 6;

    explicit FObservacionesImportacion(QWidget *parent = nullptr);
    ~FObservacionesImportacion() override;

    bool MakeForm() override;
    void Form_Resize() override;

    bool ApplyDictionary();
    bool LoadLists();
    void ClearScreen();
    // The filters as the controls hold them now.
    ImportQueries::SearchFilters Filters() const;
    bool SearchObservaciones(bool skipQuestion);
    bool FillGridObservaciones();
    bool IncorporateObservaciones();
    // A double holds whole numbers exactly up to 2^53, well past the range of the qint32 used for
    // the other ids.
    bool WriteIncorporationHistory(double id);

    void TBarMain_ButtonClick(int position, const QString &key);
    void TBarDetail_ButtonClick(int position, const QString &key);
    void cboEntidadId_Click();
    void cboCicloId_Click();
    void IAuditorialId_Click();
    void mnuObservacionDetalle_Click();
    void MarkSelected(int value);
    bool ExportGrid();

    qv::data::RecordsetPtr mRecordset;
    // The two ids start from different values, -1 here and 0 for the next, so they cannot share
    // one test for the initial state.
    qint32 mEntidadId = -1;
    qint32 mCicloId = 0;
    bool mMade = false;

    // The control pointers, arrays included, are null until assigned, so a method that may run
    // before the controls exist must not follow them.
    qv::widgets::Toolbar *TBarMain = nullptr;
    qv::widgets::CaptionFrame *QVHeader = nullptr;
    QVLabel *lblEntidadId = nullptr;
    QVLabel *lblEjercicioId = nullptr;
    QVLabel *lblCicloId = nullptr;
    QVLabel *lblProcesoId = nullptr;
    QVLabel *lblAuditoriaId = nullptr;
    qv::widgets::ComboBox *cboEntidadId = nullptr;
    qv::widgets::ComboBox *cboEjercicioId = nullptr;
    qv::widgets::ComboBox *cboCicloId = nullptr;
    qv::widgets::ComboBox *cboProcesoId = nullptr;
    qv::widgets::ComboBox *cboAuditoriaId = nullptr;
    QLabel *IAuditorialId = nullptr;
    QCheckBox *chkRiesgoId[kRiskBoxes] = {};
    QRadioButton *optViewAs[3] = {};
    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;
    qv::widgets::CaptionFrame *QVContainerData = nullptr;
    qv::widgets::Toolbar *TBarDetail = nullptr;
    qv::grid::Grid *GRDetail = nullptr;
    QStatusBar *STBar = nullptr;
    QMenu *mnuPopUp = nullptr;

protected:
    // Qt calls this only for objects on which the filter was installed; returning true keeps the
    // event from reaching them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    QList<qv::widgets::ComboBox *> combos() const;
};

} // namespace QvSeguimiento
