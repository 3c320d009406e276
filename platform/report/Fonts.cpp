// Font substitution and the cache of twips-sized fonts and metrics.
#include "report/Fonts.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace qv::report {

QString freeFontFamily(const QString &family)
{
    const QString f = family.trimmed().toLower();
    if (f == u"verdana" || f == u"ms sans serif" || f == u"tahoma" || f == u"microsoft sans serif"
        || f == u"ms shell dlg" || f.isEmpty())
        return QStringLiteral("DejaVu Sans");
    if (f == u"arial" || f == u"helvetica" || f == u"arial narrow")
        return QStringLiteral("Liberation Sans");
    if (f == u"times new roman" || f == u"times" || f == u"ms serif")
        return QStringLiteral("Liberation Serif");
    if (f == u"courier new" || f == u"courier")
        return QStringLiteral("Liberation Mono");
    return family;
}

size_t qHash(const FontSpec &f, size_t seed = 0)
{
    return ::qHash(f.name, seed) ^ ::qHash(int(f.size * 100)) ^ (f.bold ? 1 : 0) ^ (f.italic ? 2 : 0)
           ^ (f.underline ? 4 : 0);
}

namespace {
struct Entry
{
    QFont font;
    std::shared_ptr<QFontMetricsF> metrics;
};
QHash<FontSpec, Entry> &cache()
{
    static QHash<FontSpec, Entry> c;
    return c;
}
Entry &entry(const FontSpec &wanted)
{
    auto &c = cache();
    auto it = c.find(wanted);
    if (it == c.end()) {
        Entry e;
        e.font = QFont(freeFontFamily(wanted.name));
        e.font.setPixelSize(std::max(1, int(std::lround(wanted.size * kTwipsPerPoint))));
        e.font.setBold(wanted.bold);
        e.font.setItalic(wanted.italic);
        e.font.setUnderline(wanted.underline);
        e.metrics = std::make_shared<QFontMetricsF>(e.font);
        it = c.insert(wanted, std::move(e));
    }
    return it.value();
}
} // namespace

QFont twipsFont(const FontSpec &wanted)
{
    return entry(wanted).font;
}

const QFontMetricsF &twipsMetrics(const FontSpec &wanted)
{
    return *entry(wanted).metrics;
}

} // namespace qv::report
