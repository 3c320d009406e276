// The consoles' search result as the grid's rows: the 32 result columns in
// the grid's order, read from the record set as the grid draws them, so a
// large result is not held twice.
#pragma once
#include "data/ClientRecordset.h"
#include "grid/GridRowSource.h"

#include <QSet>

#include <memory>

namespace QvSeguimiento {

class ConsoleRows : public qv::grid::GridRowSource
{
public:
    static constexpr int kColumnCount = 32;
    // The result column shown at each grid position.
    static const char *const kColumns[kColumnCount];

    // The rows the set shows now (its filter applied); later moves and
    // filters of the set do not change them. Throws std::runtime_error
    // naming a result column the set lacks.
    // The rows of observations in `left` are not shown.
    static std::shared_ptr<ConsoleRows> of(const qv::data::RecordsetPtr &set, const QSet<qint64> &left = {});

    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int column) const override;

private:
    std::shared_ptr<const qv::data::ClientRecordset> m_set;
    QList<int> m_rows; // stored rows of m_set, in the order shown
    int m_fields[kColumnCount] = {};
};

} // namespace QvSeguimiento
