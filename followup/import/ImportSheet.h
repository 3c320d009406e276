// The rows of a workbook as the spreadsheet import reads them: the first
// sheet's rows from row 2 up to the first row blank in columns A to D, each
// giving its 31 columns to the grid position of the same number. The grid
// reads them through from the workbook's cells (kept once, as UTF-8), never
// as a copy of its own.
#pragma once
#include "grid/GridRowSource.h"
#include "workbook/Workbook.h"

#include <QDateTime>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace QvSeguimiento {

class ImportSheet : public qv::grid::GridRowSource
{
public:
    static constexpr int kColumns = 31;
    // Data rows taken at most: more than a person types into a workbook by
    // hand, few enough to be read and kept calmly.
    static constexpr int kMaxRows = 100000;

    // What a reading gave: the sheet, or why there is none.
    struct Reading
    {
        std::shared_ptr<const ImportSheet> sheet;
        QString reason;  // Spanish, the clause after the failure's sentence
        QString detail;  // English, for the log
        bool cancelled = false;
    };

    // Reads the workbook at `path` and checks its date cells; safe on any
    // thread. `progress` is told thousandths as the file is read; once
    // `cancel` turns true the reading stops as cancelled. Exceptions (a
    // failed allocation) go to the caller.
    static Reading read(const QString &path, const std::function<void(int)> &progress, const std::atomic<bool> *cancel);
    // How the workbook is read: its 31 columns, as a table from row 2 keyed
    // by A to D of at most kMaxRows rows, with room for all of them filled.
    static qv::workbook::ReadOptions readOptions();

    int rowCount() const override { return m_rows; }
    // Position 0 and those past 31 are null; 4, 23 and 24 a date (the rule
    // of WorkbookDate); the others the cell's text without its outer blanks.
    QVariant value(int row, int column) const override;
    // The headings (sheet row 1) of columns 1 to 31.
    const QStringList &headings() const { return m_headings; }

private:
    explicit ImportSheet(std::unique_ptr<qv::workbook::Workbook> book);

    std::unique_ptr<qv::workbook::Workbook> m_book;
    int m_rows = 0;
    QStringList m_headings;
};

// A workbook date cell (4, 23, 24) as the grid takes it: a date cell gives
// its date; a text or number of exactly 8 characters is yyyymmdd (false when
// they form no date); anything else is 1900-01-01. `out` may be null, to
// check the cell only.
bool WorkbookDate(const qv::workbook::Workbook &book, int row, int column, QDateTime *out);

} // namespace QvSeguimiento
