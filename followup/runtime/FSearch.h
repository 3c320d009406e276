// FSearch: the module's search and selection dialog. The caller hands it a
// base query and the name of its key column; the dialog pages through at
// most 500 rows of it, newest key first, lets the user narrow them (quick
// text, two ready-made conditions, per-column filters) and gives back the
// key of the row chosen in oReturn (empty when nothing was chosen).
#pragma once
#include "automation/Variant.h"
#include "data/Recordset.h"
#include "grid/Grid.h"
#include "runtime/FDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabBar;

namespace QvSeguimiento {

class QVAnimatedGif;

class FSearch : public FDialog
{
    Q_OBJECT
public:
    explicit FSearch(QWidget *parent = nullptr);
    ~FSearch() override;

    qv::data::RecordsetPtr mRecordSource;
    QString mSentence;
    QString mFieldName;
    double mFieldValue = 0;
    bool mKeySimple = false;
    qv::Variant oReturn;
    QString oReturnFilter;
    QString mOrderBy;
    QString mWhere;
    QString mFinalSentence;

    // Runs the first query and shows the dialog modally unless it brought
    // nothing or exactly one row (that row's key is then chosen at once).
    // The outcome is oReturn; the result code carries nothing for callers.
    int ShowForm();

    bool RunQuery();
    void BuildWhere();
    bool ShowPage();
    bool SetUpResultGrid();
    bool SetUpFilterGrid();
    bool ApplyColumnSelection();
    // Position of the first data column with that caption; -1 when none.
    static int FindColumnByCaption(const qv::grid::Grid *grid, const QString &caption);
    void StartWaitAnimation();

    void ApplyFilters();
    void ClearFilters();
    void Selection();
    void Accept();
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    void ChangePageSize();
    void SelectTab(int index);
    void SortByHeading(int column);

    int pageSize() const { return m_pageSize; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    int totalRows() const { return m_totalRows; }

    QVAnimatedGif *IType = nullptr;
    QLabel *IType2 = nullptr;
    QTabBar *TContainer = nullptr;
    QvInformes::QVFrameContainer *QVSearch01 = nullptr;
    QvInformes::QVFrameContainer *QVSearch02 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *txtSortKey = nullptr;
    QFrame *LineC1 = nullptr;
    QFrame *LineC2 = nullptr;
    qv::grid::Grid *GRDetail = nullptr;
    QPushButton *cmdFirst = nullptr;
    QPushButton *cmdPrevious = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdLast = nullptr;
    QLabel *lblPaginas = nullptr;
    QLineEdit *txtPageNumber = nullptr;
    QLabel *lblDivision = nullptr;
    QLineEdit *txtPageCount = nullptr;
    QLabel *lblPageSize = nullptr;
    QComboBox *cboPageSize = nullptr;
    qv::grid::Grid *GRFilter = nullptr;
    QCheckBox *chkFilter[2] = {nullptr, nullptr};
    QPushButton *cmdFilterClear = nullptr;
    QPushButton *cmdFilterApply = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAceptar = nullptr;
    QPushButton *cmdMaximizar = nullptr;
    QFrame *Line1 = nullptr;
    QFrame *Line2 = nullptr;

protected:
    void readOutputs() override;
    void clearOutputs() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool chooseCurrentRow();
    bool fillReturnFilter();
    void goToPage(int page);
    void LayoutControls();
    void StyleFilterGrid();

    int m_pageSize = 20;
    int m_currentPage = 1;
    int m_pageCount = 0;
    int m_totalRows = 0;
    bool m_chosen = false;
    bool m_filterStyled = false;
};

} // namespace QvSeguimiento
