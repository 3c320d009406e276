// What the format readers share inside the layer: the reason a reading
// stops (Spanish for a person, English for the log), the reading in progress
// (limits, progress, the test hook) and the readers' entry points.
#pragma once
#include "workbook/Workbook.h"

#include <QByteArray>
#include <QString>

namespace qv::workbook::detail {

class CellStore;

// Why a reading stopped. `es` is the clause that follows «el archivo «x» »
// ("está dañado: ..."); `en` the reason for the log. Empty: no failure.
struct Failure
{
    QString es;
    QString en;
    bool failed() const { return !en.isEmpty(); }
};

// A damaged file; `esWhat` says what in Spanish when a person can use it.
Failure damaged(const QString &en, const QString &esWhat = {});
// A limit passed: `esWhat` is what there is too much of ("celdas con datos"),
// `enWhat` the same in English.
Failure overLimit(qint64 limit, const QString &esWhat, const QString &enWhat);
// A count in the Spanish way (2.000.000).
QString spanishNumber(qint64 n);

// A reading in progress: its limits, and its progress told to the caller
// (and to the test hook) as bytes are read.
class ReadContext
{
public:
    explicit ReadContext(const ReadOptions &options);
    const ReadLimits &limits() const { return m_options.limits; }
    const TableShape &table() const { return m_options.table; }
    // The bytes the reading expects to go through, for the share done.
    void setTotal(qint64 bytes) { m_total = bytes; }
    void advance(qint64 bytes);
    // Progress told directly, in thousandths.
    void tell(int permille);
    // Takes `bytes` of inflated parts from the reading's budget
    // (ReadLimits::inflatedBytes), before they are read; the failure once
    // the parts claimed pass it.
    Failure claimInflated(qint64 bytes, const QString &parts);
    // The caller asked the reading to stop; and the failure that says so.
    bool cancelled() const { return m_options.cancel && m_options.cancel->load(std::memory_order_relaxed); }
    static Failure cancellation();

private:
    const ReadOptions &m_options;
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_claimed = 0;
    int m_told = -1;
};

// The readers; each fills the store or returns why it could not.
Failure readXlsx(const QString &path, CellStore &store, ReadContext &context);
Failure readXls(const QString &path, CellStore &store, ReadContext &context);

} // namespace qv::workbook::detail
