// Opening a workbook: the format told by content, the reading's limits and
// progress, and the reasons of a refusal in both tongues.
#include "workbook/Workbook.h"

#include "workbook/CellStore_p.h"
#include "workbook/WorkbookReading_p.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace qv::workbook {

namespace {
// The hook lives in a static made at first use, and the reference lets setReadHook replace the
// very object that ReadContext::tell runs. No lock guards it, so it must not be replaced while
// another thread is reading.
std::function<void()> &readHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void testing::setReadHook(std::function<void()> hook)
{
    readHook() = std::move(hook);
}

QString Cell::shownText() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Text:
        return text;
    case Kind::Number:
        // The finite test and the 1e15 bound come before the cast because a double outside the
        // range of qint64 has no defined conversion. 0.5 goes on to the general form as "0.5", and
        // 1e15 itself comes out as "1e+15".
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

Workbook::Workbook() : d(std::make_unique<detail::CellStore>()) {}
// Defined here, where CellStore is a complete type, as unique_ptr needs to delete it.
Workbook::~Workbook() = default;

int Workbook::lastRow() const { return d->lastRow(); }
qint64 Workbook::tableRows() const { return d->tableRows(); }
int Workbook::lastColumn(int row) const { return d->lastColumn(row); }
qint64 Workbook::cellCount() const { return d->count(); }
Cell Workbook::cell(int row, int column) const { return d->cell(row, column); }
Cell::Kind Workbook::kind(int row, int column) const { return d->kind(row, column); }

std::unique_ptr<Workbook> Workbook::open(const QString &path, const ReadOptions &options, ReadError *error)
{
    detail::ReadContext context(options);
    // Every refusal leaves through here, so both texts are built in one place; a null error is
    // allowed and only the null result tells of the failure.
    auto failed = [&](const detail::Failure &f) -> std::unique_ptr<Workbook> {
        if (error) {
            error->message = QStringLiteral("el archivo «%1» %2").arg(QFileInfo(path).fileName(), f.es);
            error->detail = QStringLiteral("%1: %2").arg(path, f.en);
            error->cancelled = context.cancelled();
        }
        return nullptr;
    };
    context.tell(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed({QFileInfo::exists(path) ? QStringLiteral("no se puede abrir") : QStringLiteral("no existe"),
                       QStringLiteral("cannot be opened (%1)").arg(file.errorString())});
    // The size is rounded up to whole megabytes for the person: one byte over 256 MB reads as 257,
    // not as 256 against a limit of 256.
    if (file.size() > kMaxFileSize)
        return failed({QStringLiteral("ocupa %1 MB, más de los %2 MB que se leen")
                           .arg(detail::spanishNumber((file.size() + 1024 * 1024 - 1) / (1024 * 1024)),
                                detail::spanishNumber(kMaxFileSize / (1024 * 1024))),
                       QStringLiteral("%1 bytes, more than the %2 a workbook may have").arg(file.size()).arg(kMaxFileSize)});
    const QByteArray head = file.read(8);
    file.close();
    static const QByteArray ole2("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    auto book = std::make_unique<Workbook>();
    // The limits and the table's shape must be in the store before a reader starts to fill it.
    book->d->setLimits(options.limits, options.table);
    detail::Failure reason;
    if (head == ole2)
        reason = detail::readXls(path, *book->d, context);
    else if (head.startsWith("PK\x03\x04"))
        reason = detail::readXlsx(path, *book->d, context);
    else
        return failed({QStringLiteral("no es un libro de Excel (ni .xls ni .xlsx)"),
                       QStringLiteral("not a workbook (neither an OLE2 file nor a zip archive)")});
    // Finishing runs only on a store filled without failure, and its own refusal takes the same
    // way out as a reader's.
    if (!reason.failed())
        reason = book->d->finish();
    if (reason.failed())
        return failed(reason);
    context.tell(1000);
    return book;
}

std::unique_ptr<Workbook> Workbook::open(const QString &path, QString *error)
{
    ReadError why;
    auto book = open(path, ReadOptions{}, &why);
    if (!book && error)
        *error = why.detail;
    return book;
}

namespace detail {

// The English reason must not be empty: Failure::failed() looks at it alone, so an empty one would
// pass for success.
Failure damaged(const QString &en, const QString &esWhat)
{
    return {esWhat.isEmpty() ? QStringLiteral("está dañado") : QStringLiteral("está dañado: %1").arg(esWhat), en};
}

QString spanishNumber(qint64 n)
{
    return QLocale(QLocale::Spanish, QLocale::Argentina).toString(n);
}

Failure overLimit(qint64 limit, const QString &esWhat, const QString &enWhat)
{
    return {QStringLiteral("tiene más de %1 %2, el máximo que se lee").arg(spanishNumber(limit), esWhat),
            QStringLiteral("more than %1 %2, the limit read").arg(limit).arg(enWhat)};
}

ReadContext::ReadContext(const ReadOptions &options) : m_options(options) {}

void ReadContext::advance(qint64 bytes)
{
    m_done += bytes;
    // Without a total no share can be told. Multiplying before dividing keeps the thousandths, 300
    // of 400 bytes giving 750, and the cap holds the share at 1000 when more bytes pass than were
    // expected.
    if (m_total > 0)
        tell(int(std::min<qint64>(m_done, m_total) * 1000 / m_total));
}

Failure ReadContext::claimInflated(qint64 bytes, const QString &parts)
{
    // Claims add up over the whole reading. A negative size counts as zero, so it cannot give
    // budget back; a sum exactly at the limit still passes.
    m_claimed += std::max<qint64>(bytes, 0);
    const qint64 limit = m_options.limits.inflatedBytes;
    if (m_claimed <= limit)
        return {};
    return {QStringLiteral("se descomprime en más de %1 MB, el máximo que se lee").arg(spanishNumber(limit / (1024 * 1024))),
            QStringLiteral("its parts inflate to %1 bytes or more (%2), more than the %3 read").arg(m_claimed).arg(parts).arg(limit)};
}

Failure ReadContext::cancellation()
{
    return {QStringLiteral("no se terminó de leer: se canceló la lectura"), QStringLiteral("reading cancelled")};
}

void ReadContext::tell(int permille)
{
    // A repeated value is dropped, so many small advances cause few calls. m_told starts at -1,
    // which lets the first 0 through.
    if (permille == m_told)
        return;
    m_told = permille;
    if (readHook())
        readHook()();
    if (m_options.progress)
        m_options.progress(permille);
}

QDateTime serialToDateTime(double serial, bool system1904)
{
    // NaN would slip past both comparisons, hence the finite test; a refused serial gives a null
    // date.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    // The 1900 system counts a 29 February 1900 that never was: from day 61
    // on its days start a day earlier.
    QDate epoch = system1904 ? QDate(1904, 1, 1) : (serial < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30));
    const double whole = std::floor(serial);
    // The fraction becomes milliseconds of the day: 1.5 in the 1900 system is 1 January 1900 at
    // 12:00. A fraction of 0.999999999 rounds to 86400000, which is no valid time of day, so the
    // day is carried below.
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
