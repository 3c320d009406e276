// Font substitution and the cache of twips-sized fonts and metrics.
#include "report/Fonts.h"

#include <QHash>
#include <QImage>
#include <QPainter>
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

QTextOption textOption(int flags)
{
    QTextOption o(Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    o.setWrapMode(!(flags & Qt::TextWordWrap)       ? QTextOption::ManualWrap
                  : (flags & Qt::TextWrapAnywhere) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                   : QTextOption::WordWrap);
    return o;
}

QRectF textBounds(const FontSpec &font, const QRectF &box, int flags, const QString &text)
{
    // Font metrics alone would break a long word anywhere, not only where it must.
    if (!(flags & Qt::TextWrapAnywhere))
        return twipsMetrics(font).boundingRect(box, flags, text);
    // Font metrics take no layout option, a painter does. The font's size is
    // in pixels, so the device's resolution does not change the measure. Kept
    // for the life of the process: opening a painter per measure is slow.
    struct Measurer
    {
        QImage device{1, 1, QImage::Format_ARGB32_Premultiplied};
        QPainter painter{&device};
    };
    static Measurer *m = new Measurer;
    m->painter.setFont(entry(font).font);
    return m->painter.boundingRect(box, text, textOption(flags));
}

double grownTextHeight(const Control &c, const QString &text)
{
    const int flags = Qt::AlignLeft | Qt::AlignTop
                      | (c.wordWrap && c.multiLine ? Qt::TextWordWrap | Qt::TextWrapAnywhere : 0);
    return textBounds(c.font, QRectF(0, 0, c.width, 1e9), flags, text).height();
}

} // namespace qv::report
