// Column storage of record sets.
#include "data/RecordColumns.h"

#include <QSet>
#include <cstring>

namespace qv::data {

namespace {
// A text cell's word: its offset in the column's text (40 bits) and its
// length in bytes (24 bits). A text longer than a chunk is kept apart.
constexpr int kLengthBits = 24;
constexpr qint64 kMaxLength = (qint64(1) << kLengthBits) - 1;
constexpr qint64 kMaxOffset = (qint64(1) << (63 - kLengthBits)) - 1;
static_assert(memory::kChunkBytes <= size_t(kMaxLength));
} // namespace

void RecordColumns::placeText(Column &c, size_t at, const char *utf8, qsizetype bytes)
{
    if (size_t(bytes) > memory::kChunkBytes || qint64(c.text.size()) > kMaxOffset) {
        c.kind[at] = LongText;
        c.word[at] = c.longTexts.size();
        c.longTexts.append(QByteArray(utf8, bytes));
        return;
    }
    const qint64 offset = qint64(c.text.appendTogether(utf8, size_t(bytes)));
    c.kind[at] = Text;
    c.word[at] = (offset << kLengthBits) | bytes;
}

void RecordColumns::addColumn()
{
    Column c;
    c.kind.grow(size_t(m_rows), Null);
    c.word.grow(size_t(m_rows), 0);
    m_columns.push_back(std::move(c));
}

void RecordColumns::appendNull(int column)
{
    Column &c = m_columns[size_t(column)];
    c.kind.push_back(Null);
    c.word.push_back(0);
}

void RecordColumns::appendInt(int column, qint64 value)
{
    Column &c = m_columns[size_t(column)];
    c.kind.push_back(Int);
    c.word.push_back(value);
}

void RecordColumns::appendDouble(int column, double value)
{
    Column &c = m_columns[size_t(column)];
    qint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    c.kind.push_back(Double);
    c.word.push_back(bits);
}

void RecordColumns::appendText(int column, const char *utf8, int bytes)
{
    Column &c = m_columns[size_t(column)];
    c.kind.push_back(Text);
    c.word.push_back(0);
    placeText(c, c.kind.size() - 1, utf8, bytes);
}

void RecordColumns::appendDate(int column, const QDateTime &value)
{
    Column &c = m_columns[size_t(column)];
    c.kind.push_back(Date);
    c.word.push_back(qint64(c.dates.size()));
    c.dates.push_back(value);
}

void RecordColumns::append(int column, const Variant &value)
{
    Column &c = m_columns[size_t(column)];
    c.kind.push_back(Null);
    c.word.push_back(0);
    put(c, c.kind.size() - 1, value);
}

void RecordColumns::appendRow(const QList<Variant> &row)
{
    for (int c = 0; c < columnCount(); ++c)
        append(c, c < row.size() ? row[c] : Variant::null());
    endRow();
}

void RecordColumns::put(Column &c, size_t at, const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
        c.kind[at] = Empty;
        return;
    case Variant::Type::Null:
        c.kind[at] = Null;
        return;
    case Variant::Type::Bool:
        c.kind[at] = Bool;
        c.word[at] = value.toBool() ? 1 : 0;
        return;
    case Variant::Type::Int:
        c.kind[at] = Int;
        c.word[at] = value.toInt();
        return;
    case Variant::Type::Double: {
        const double d = value.toDouble();
        c.kind[at] = Double;
        std::memcpy(&c.word[at], &d, sizeof d);
        return;
    }
    case Variant::Type::Date:
        c.kind[at] = Date;
        c.word[at] = qint64(c.dates.size());
        c.dates.push_back(value.toDateTime());
        return;
    case Variant::Type::String: {
        // A changed text is placed anew; the old bytes stay unused.
        const QByteArray utf8 = value.toString().toUtf8();
        placeText(c, at, utf8.constData(), utf8.size());
        return;
    }
    default:
        break;
    }
    c.kind[at] = Other;
    c.word[at] = c.others.size();
    c.others.append(value);
}

Variant RecordColumns::value(int row, int column) const
{
    const Column &c = m_columns[size_t(column)];
    const qint64 w = c.word[size_t(row)];
    switch (c.kind[size_t(row)]) {
    case Empty:
        return Variant();
    case Null:
        return Variant::null();
    case Bool:
        return Variant(w != 0);
    case Int:
        return Variant(w);
    case Double: {
        double d;
        std::memcpy(&d, &w, sizeof d);
        return Variant(d);
    }
    case Date:
        return Variant(c.dates[size_t(w)]);
    case Text:
    case LongText: {
        QByteArrayView utf8;
        this->utf8(row, column, &utf8);
        if (utf8.size() < kSharedTextBytes)
            return Variant(QString::fromUtf8(utf8));
        return Variant(m_shared.text(cellKey(row, column), utf8.data(), int(utf8.size())));
    }
    default:
        return c.others[w];
    }
}

bool RecordColumns::utf8(int row, int column, QByteArrayView *text) const
{
    const Column &c = m_columns[size_t(column)];
    const qint64 w = c.word[size_t(row)];
    switch (c.kind[size_t(row)]) {
    case Text: {
        const qsizetype bytes = qsizetype(w & kMaxLength);
        *text = bytes ? QByteArrayView(&c.text[size_t(w >> kLengthBits)], bytes) : QByteArrayView("", 0);
        return true;
    }
    case LongText:
        *text = QByteArrayView(c.longTexts[w]);
        return true;
    default:
        return false;
    }
}

void RecordColumns::setValue(int row, int column, const Variant &value)
{
    Column &c = m_columns[size_t(column)];
    const quint64 cell = cellKey(row, column);
    m_shared.forget(cell);
    put(c, size_t(row), value);
    // A long text given whole is kept as given: its reads share the caller's copy.
    QByteArrayView utf8;
    if (this->utf8(row, column, &utf8) && utf8.size() >= kSharedTextBytes)
        m_shared.keep(cell, value.toString());
}

RecordColumns::SharedTexts &RecordColumns::SharedTexts::operator=(const SharedTexts &)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_texts.clear();
    m_order.clear();
    m_bytes = 0;
    return *this;
}

QString RecordColumns::SharedTexts::text(quint64 cell, const char *utf8, int bytes)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_texts.constFind(cell);
    if (found != m_texts.constEnd())
        return *found;
    const QString decoded = QString::fromUtf8(utf8, bytes);
    insert(cell, decoded);
    return decoded;
}

void RecordColumns::SharedTexts::keep(quint64 cell, const QString &text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    insert(cell, text);
}

void RecordColumns::SharedTexts::forget(quint64 cell)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const auto found = m_texts.constFind(cell);
    if (found == m_texts.constEnd())
        return;
    m_bytes -= found->size() * qint64(sizeof(QChar));
    m_texts.erase(found);
}

void RecordColumns::SharedTexts::insert(quint64 cell, const QString &text)
{
    const qint64 size = text.size() * qint64(sizeof(QChar));
    if (size > kSharedTextBudget)
        return;
    const auto old = m_texts.constFind(cell);
    if (old != m_texts.constEnd()) {
        m_bytes -= old->size() * qint64(sizeof(QChar));
        m_texts.erase(old);
    }
    // Cells forgotten leave their places behind; past a point they are swept.
    if (m_order.size() > 2 * size_t(m_texts.size()) + 64) {
        std::deque<quint64> live;
        QSet<quint64> seen;
        for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
            if (m_texts.contains(*it) && !seen.contains(*it)) {
                seen.insert(*it);
                live.push_front(*it);
            }
        }
        m_order.swap(live);
    }
    while (m_bytes + size > kSharedTextBudget && !m_order.empty()) {
        // A cell forgotten, or kept again later, may stand here more than once.
        const auto found = m_texts.constFind(m_order.front());
        m_order.pop_front();
        if (found != m_texts.constEnd()) {
            m_bytes -= found->size() * qint64(sizeof(QChar));
            m_texts.erase(found);
        }
    }
    m_texts.insert(cell, text);
    m_order.push_back(cell);
    m_bytes += size;
}

QList<Variant> RecordColumns::row(int row) const
{
    QList<Variant> out;
    out.reserve(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        out.append(value(row, c));
    return out;
}

} // namespace qv::data
