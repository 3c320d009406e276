// Running number of the analytic reports' observation rows: 1, 2, 3 ...
// within each task, started again by every task header.
#pragma once
#include <QString>

namespace QvInformes::audit {

class ObservationNumbering
{
public:
    void reportStart() { m_counter = 0; }
    void taskHeader() { m_counter = 0; }
    // The number the next detail row shows.
    QString detail() { return QString::number(++m_counter); }

private:
    qint32 m_counter = 0;
};

} // namespace QvInformes::audit
