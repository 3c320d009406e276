// The grid's heading row: captions laid out inside their sections in the
// font they are drawn in, wrapped or elided, and section sizes kept for the
// process.
#include "grid/GridHeader_p.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QToolTip>

#include <algorithm>

namespace qv::grid {

namespace {

constexpr int kMaxCaptionLines = 2;

bool fitsIn(const QFontMetrics &metrics, const QStringList &lines, int width)
{
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
}

// A caption's pieces a line may end after: its words, and inside a word
// written as one name ("ObservacionSeguimientoId", a query's column) the
// parts its capitals begin. `joined`: the piece goes on the word before it.
struct Piece
{
    QString text;
    bool joined = false;
};

QList<Piece> piecesOf(const QString &caption)
{
    QList<Piece> pieces;
    for (const QString &word : caption.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        qsizetype from = 0;
        for (qsizetype i = 1; i < word.size(); ++i) {
            if (word[i - 1].isLower() && word[i].isUpper()) {
                pieces << Piece{word.mid(from, i - from), from > 0};
                from = i;
            }
        }
        pieces << Piece{word.mid(from), from > 0};
    }
    return pieces;
}

// The pieces from `first` up to (not including) `last`, as the caption
// writes them.
QString textOf(const QList<Piece> &pieces, qsizetype first, qsizetype last)
{
    QString text;
    for (qsizetype i = first; i < last; ++i) {
        if (i > first && !pieces[i].joined)
            text += QLatin1Char(' ');
        text += pieces[i].text;
    }
    return text;
}

// Pieces laid greedily onto lines of at most `width` pixels; a piece wider
// than the width stands alone on its line.
QStringList wrapPieces(const QList<Piece> &pieces, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > start && metrics.horizontalAdvance(textOf(pieces, start, i + 1)) > width) {
            lines << textOf(pieces, start, i);
            start = i;
        }
    }
    if (start < pieces.size())
        lines << textOf(pieces, start, pieces.size());
    return lines;
}

} // namespace

QString fitCaption(const QString &caption, const QFontMetrics &metrics, int width, bool *elided)
{
    if (elided)
        *elided = false;
    const QStringList given = caption.split(QLatin1Char('\n'));
    if (fitsIn(metrics, given, width))
        return caption;
    if (elided)
        *elided = true;
    const QList<Piece> pieces = piecesOf(caption);
    const QStringList lines = wrapPieces(pieces, metrics, width);
    if (lines.size() <= kMaxCaptionLines && fitsIn(metrics, lines, width)) {
        if (elided)
            *elided = false;
        return lines.join(QLatin1Char('\n'));
    }
    const QString simplified = caption.simplified();
    if (lines.isEmpty() || metrics.horizontalAdvance(lines.first()) > width)
        return metrics.elidedText(simplified, Qt::ElideRight, qMax(0, width));
    // The first line is where the caption starts; the rest of it follows.
    const QString rest = simplified.mid(lines.first().size()).trimmed();
    return lines.first() + QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, width);
}

int wholeCaptionWidth(const QString &caption, const QFontMetrics &metrics)
{
    const auto widest = [&](const QStringList &lines) {
        int w = 0;
        for (const QString &line : lines)
            w = std::max(w, metrics.horizontalAdvance(line));
        return w;
    };
    // Lines of its own fit as they stand.
    int best = widest(caption.split(QLatin1Char('\n')));
    // Two lines cut between two pieces: the greedy wrap of fitCaption puts
    // at least as much on the first line, so the rest fits on the second.
    const QList<Piece> pieces = piecesOf(caption);
    for (qsizetype cut = 1; cut <= pieces.size(); ++cut)
        best = std::min(best, widest({textOf(pieces, 0, cut), textOf(pieces, cut, pieces.size())}));
    return best;
}

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Qt's own eliding measures in the widget's font before the style has
    // its say; the captions are fitted here instead.
    setTextElideMode(Qt::ElideNone);
    // A new width may need another line for its caption, or one less.
    connect(this, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int) {
        headerDataChanged(Qt::Horizontal, logicalIndex, logicalIndex);
    });
}

QString GridHeader::shownCaption(int logicalIndex, bool *elided) const
{
    const QString caption = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                                    : QString();
    return fitCaption(caption, fontMetrics(), sectionSize(logicalIndex) - labelInset(), elided);
}

int GridHeader::wholeSectionWidth(int logicalIndex) const
{
    if (!model())
        return 0;
    ensurePolished();
    const QString caption = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    return caption.trimmed().isEmpty() ? 0 : wholeCaptionWidth(caption, fontMetrics()) + labelInset();
}

int GridHeader::labelInset() const
{
    if (m_labelInset < 0) {
        ensurePolished();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(0, 0, 200, 20);
        m_labelInset = option.rect.width() - style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
    }
    return m_labelInset;
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *source = model();
    if (!source || isSortIndicatorShown()
        || source->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid()
        || source->headerData(logicalIndex, orientation(), Qt::FontRole).isValid()
        || source->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    ensurePolished();
    const QString shown = shownCaption(logicalIndex);
    const QVariant alignment = source->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    const QString key = shown + QChar(0) + QString::number(int(qvariant_cast<Qt::Alignment>(alignment))) + QChar(0)
                        + QString::number(logicalDpiY()) + QChar(0) + QString::number(devicePixelRatioF())
                        + context();
    static QHash<QString, QSize> sizes;
    const auto known = sizes.constFind(key);
    if (known != sizes.constEnd())
        return *known;
    // As Qt measures a section, but with the caption as it is shown.
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    option.fontMetrics = fontMetrics();
    option.text = shown;
    const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    if (sizes.size() > 4096)
        sizes.clear();
    sizes.insert(key, size);
    return size;
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->text = shownCaption(logicalIndex);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // Whatever the style does with a caption, it stays inside its section.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
}

bool GridHeader::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int section = logicalIndexAt(help->pos());
        bool elided = false;
        if (section >= 0)
            shownCaption(section, &elided);
        if (elided) {
            const QRect area(sectionViewportPosition(section), 0, sectionSize(section), viewport()->height());
            QToolTip::showText(help->globalPos(), model()->headerData(section, orientation()).toString(),
                               viewport(), area);
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}

bool GridHeader::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
    case QEvent::ParentChange:
        m_context.clear();
        m_labelInset = -1;
        break;
    default:
        break;
    }
    return QHeaderView::event(event);
}

QString GridHeader::context() const
{
    if (m_context.isEmpty()) {
        m_context = QChar(0) + font().key() + QChar(0) + QString::fromLatin1(style()->metaObject()->className())
                    + QChar(0) + QApplication::style()->name() + QChar(0) + qApp->styleSheet()
                    + QChar(isEnabled() ? '1' : '0') + QChar(isActiveWindow() ? '1' : '0');
        for (const QWidget *w = this; w; w = w->parentWidget())
            m_context += QChar(0) + w->styleSheet();
    }
    return m_context;
}

} // namespace qv::grid
