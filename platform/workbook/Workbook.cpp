#include "workbook/Workbook.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace qv::workbook {

QString Cell::shownText() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text;
    case Kind::Number:
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    case Kind::Date:
        if (date.time() == QTime(0, 0))
            return date.date().toString(QStringLiteral("yyyy-MM-dd"));
        return date.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return {};
}

Cell Workbook::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size())
        return {};
    const QList<Cell> &cells = m_rows.at(row - 1);
    if (column < 1 || column > cells.size())
        return {};
    return cells.at(column - 1);
}

void Workbook::setCell(int row, int column, Cell value)
{
    if (row < 1 || column < 1 || value.isEmpty())
        return;
    if (m_rows.size() < row)
        m_rows.resize(row);
    QList<Cell> &cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    cells[column - 1] = std::move(value);
}

void Workbook::trim()
{
    while (!m_rows.isEmpty()) {
        const QList<Cell> &last = m_rows.constLast();
        bool any = false;
        for (const Cell &c : last)
            any = any || !c.isEmpty();
        if (any)
            break;
        m_rows.removeLast();
    }
}

std::unique_ptr<Workbook> Workbook::open(const QString &path, QString *error)
{
    auto failed = [&](const QString &reason) -> std::unique_ptr<Workbook> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return nullptr;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot be opened (%1)").arg(file.errorString()));
    if (file.size() > kMaxFileSize)
        return failed(QStringLiteral("%1 bytes, more than the %2 a workbook may have")
                          .arg(file.size()).arg(kMaxFileSize));
    const QByteArray head = file.read(8);
    file.close();
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    auto book = std::make_unique<Workbook>();
    QString reason;
    if (head == ole2)
        reason = detail::readXls(path, *book);
    else if (head.startsWith("PK\x03\x04"))
        reason = detail::readXlsx(path, *book);
    else
        return failed(QStringLiteral("not a workbook (neither an OLE2 file nor a zip archive)"));
    if (!reason.isEmpty())
        return failed(reason);
    book->trim();
    return book;
}

namespace detail {

QDateTime serialToDateTime(double serial, bool system1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    // The 1900 system counts a 29 February 1900 that never was: from day 61
    // on its days start a day earlier.
    QDate epoch = system1904 ? QDate(1904, 1, 1) : (serial < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const double whole = std::floor(serial);
    qint64 ms = qint64(std::llround((serial - whole) * 86400000.0));
    QDate day = epoch.addDays(qint64(whole));
    if (ms >= 86400000) {  // rounding up to the next midnight
        day = day.addDays(1);
        ms = 0;
    }
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace detail
} // namespace qv::workbook
