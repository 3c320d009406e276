// FObservacionesImportacionExcel ("M02IMP"): the rows of a workbook's first
// sheet read into a grid and stored as observations under follow-up; an
// administrator may also empty the follow-up tables.
#pragma once
#include "data/Recordset.h"
#include "runtime/ScreenForm.h"

#include <atomic>

class QShortcut;
class QStatusBar;

namespace qv::grid {
class Grid;
}
namespace qv::widgets {
class CaptionFrame;
class ProgressBar;
class Toolbar;
} // namespace qv::widgets

namespace QvSeguimiento {

class FObservacionesImportacionExcel : public ScreenForm
{
    Q_OBJECT
public:
    explicit FObservacionesImportacionExcel(QWidget *parent = nullptr);
    ~FObservacionesImportacionExcel() override;

    bool MakeForm() override;
    // Stops a reading in progress, then unloads once it has ended.
    bool KillForm() override;
    void Form_Resize() override;

    bool ApplyDictionary();
    bool LoadLists();
    void ClearScreen();
    // Asks for the file, then reads it.
    bool ReadWorkbook();
    // Reads the workbook at `path` into the grid: all rows or, on a failure
    // of any kind, none (with the failure message and its reason). The file
    // is read off the window's thread, the bar moving; "Limpiar Pantalla",
    // Escape or "Salir" stop it, leaving the screen clear and saying nothing.
    bool ReadWorkbookFile(const QString &path);
    bool IncorporateObservaciones();
    bool DeleteAllObservaciones();

    void TBarMain_ButtonClick(int position, const QString &key);

    qv::data::RecordsetPtr mRecordset;

    qv::widgets::Toolbar *TBarMain = nullptr;
    qv::widgets::CaptionFrame *QVHeader = nullptr;
    qv::grid::Grid *GRDetail = nullptr;
    qv::widgets::ProgressBar *QVProgressBar = nullptr;
    QStatusBar *STBar = nullptr;

private:
    // The reading itself; false with the reason (Spanish) and the detail
    // (English) when the workbook is refused. Exceptions go to the caller.
    bool ReadRows(const QString &path, QString *reason, QString *detail);
    // Where a stored value came from, for the message of a failed store.
    QString SheetPlace(int gridRow, const QString &key) const;

    // The headings (sheet row 1) of the workbook the grid holds, by column.
    QStringList mHeadings;
    // A workbook is being read, and whether it is to stop.
    bool mReading = false;
    std::atomic<bool> mCancelRead{false};
    QShortcut *mCancelKey = nullptr;
};

} // namespace QvSeguimiento
