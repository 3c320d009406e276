// Reads back the texts a widget paints through a paint engine that records
// them, and checks a grid's heading row against its sections.
#include "HeadingCheck.h"

#include "grid/Grid.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintEngine>
#include <QPainter>
#include <QTableView>
#include <QTextItem>

#include <algorithm>

namespace qv::grid::testing {

namespace {

// Draws nothing; keeps each text item with its font and box.
class RecordingEngine : public QPaintEngine
{
public:
    // Claims every feature so that QPainter hands text and transforms over as they are, instead of
    // emulating what an engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // In paint order; the helpers that join split texts rely on it.
    QList<PaintedText> texts;

    // QPainter paints nothing on a device whose engine refuses to begin.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    // QPainter reports state changes before the drawing that depends on them. Only the transform
    // is kept, since the font arrives with each text item.
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // `p` lies on the baseline, so the box starts one ascent above it. With p at (10, 20),
        // width 40, ascent 12 and descent 3, the box is 40 x 15 from (10, 8), its bottom at 23.
        const QRectF local(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // The transform carries the offset of the child being painted, so mapping the box puts the
        // texts of all children in the rendered widget's own pixels.
        texts.append({item.text(), item.font(), m_transform.mapRect(local)});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    // The base class passes each drawPolygon overload on to the other, so at least one of them has
    // to be overridden.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    // Identity until the painter reports another.
    QTransform m_transform;
};

// A device of the widget's size and resolution, so fonts measure as on screen.
class RecordingDevice : public QPaintDevice
{
public:
    // The widget is borrowed and must outlive the device, since metric() asks it each time.
    explicit RecordingDevice(const QWidget *like) : m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingEngine &engine() const { return m_engine; }

protected:
    // Point sizes turn into pixels through these resolutions: at 96 dpi a 9 point font is 12
    // pixels high. Answers differing from the widget's would change every recorded width.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return m_like->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY: return m_like->logicalDpiY();
        // One device pixel per widget pixel, even on a high-density screen, so that boxes compare
        // directly with section positions and widths.
        case PdmDevicePixelRatio: return 1;
        // The same ratio of 1 in the fixed-point form Qt divides by devicePixelRatioFScale().
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *m_like;
    // Mutable because paintEngine() is const, yet has to give out an engine that painting changes.
    mutable RecordingEngine m_engine;
};

// Rounds both ends to whole pixels for the messages: 119.6 and 262.3 give "120-262".
QString span(double from, double to) { return QStringLiteral("%1-%2").arg(qRound(from)).arg(qRound(to)); }

} // namespace

// Renders at once and returns the list by value, since the device and its engine end with the
// call. A later scroll or resize is not reflected; the caller has to read again.
QList<PaintedText> paintedTexts(QWidget *widget)
{
    RecordingDevice device(widget);
    // DrawChildren is needed because a header or a table paints its contents in its viewport, a
    // child widget. Leaving out DrawWindowBackground only drops a fill, which the recorder would
    // ignore.
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.engine().texts;
}

// Renders the header once, gives each section the texts that start inside it, and judges them on
// two counts: whether a text runs past the right edge, and whether a caption too wide for its
// section was painted unchanged on one line.
QStringList headingFaults(const Grid &grid)
{
    QStringList faults;
    QHeaderView *header = grid.view()->horizontalHeader();
    if (!header->isVisible())
        return faults;
    const QList<PaintedText> texts = paintedTexts(header);
    const QAbstractItemModel *model = header->model();
    // `section` is the logical index, the one that headerData() and the position calls both take.
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section) || header->sectionSize(section) <= 0)
            continue;
        const double left = header->sectionViewportPosition(section);
        const double right = left + header->sectionSize(section);
        // A section partly in sight is still checked; one with left -100 and size 100 ends at 0
        // and is skipped.
        if (right <= 0 || left >= header->width())
            continue; // scrolled out of sight
        const QString caption = model->headerData(section, Qt::Horizontal).toString();
        QStringList pieces;
        QList<int> baselines; // a text split into items keeps one baseline; a wrapped one has two
        QFont font = header->font();
        for (const PaintedText &t : texts) {
            const double start = t.box.left();
            // A text belongs to a section by its left edge, with half a pixel allowed for
            // rounding: in section 120-220 a start at 119.5 counts and one at 220 does not. The
            // right edge is left out of this test, because running past it is the fault looked
            // for.
            if (start < left - 0.5 || start >= right)
                continue;
            pieces << t.text;
            // The rounded bottom of the box stands for the line: items of one font share their
            // descent, so equal bottoms mean equal baselines.
            if (!baselines.contains(qRound(t.box.bottom())))
                baselines << qRound(t.box.bottom());
            font = t.font;
            // For a section ending at 220, a text ending at 262 is a fault and one ending at 220.4
            // is not. Each text item is judged by itself, so a split caption can give more than
            // one fault.
            if (t.box.right() > right + 0.5)
                faults << QStringLiteral("\"%1\" drawn over its neighbour (x %2, section %3)")
                              .arg(caption, span(t.box.left(), t.box.right()), span(left, right));
        }
        // Measures the whole caption on one line in the font really painted, not what was painted,
        // which may be shorter after eliding.
        const double width = QFontMetricsF(font, header).horizontalAdvance(caption);
        // Spaces are dropped on both sides because a wrapped caption loses the one at its break:
        // "Nombre de la" and "Auditoría" still match the full caption. An elided text carries "…"
        // and does not match.
        const bool whole = pieces.join(QString()).simplified().remove(QLatin1Char(' '))
                           == QString(caption).simplified().remove(QLatin1Char(' '));
        // A caption with its own line breaks is left out, since its width on a single line says
        // nothing about the room it needs.
        const bool oneLine = !caption.contains(QLatin1Char('\n'));
        const bool wrapped = baselines.size() > 1;
        if (width > right - left && whole && !wrapped && oneLine)
            faults << QStringLiteral("\"%1\" is %2 px wide in its font, its section %3 px, and it is neither "
                                     "wrapped nor elided")
                          .arg(caption)
                          .arg(qRound(width))
                          .arg(qRound(right - left));
    }
    return faults;
}

// The texts painted in one cell (left edge in its column, middle in its row),
// joined; `font` becomes the last one's.
static QString paintedInCell(const QList<PaintedText> &texts, const QRect &cell, QFont &font)
{
    // Stays empty when nothing was painted in the cell, and `font` then keeps the caller's value;
    // callers set it to the view's font beforehand.
    QString painted;
    for (const PaintedText &t : texts) {
        const double middle = t.box.center().y();
        // Uses left + width and top + height because QRect's right() and bottom() lie one pixel
        // short of them. The middle of the text decides the row, so a tall font reaching into the
        // next row still counts for its own.
        if (t.box.left() < cell.left() - 0.5 || t.box.left() >= cell.left() + cell.width() || middle < cell.top()
            || middle >= cell.top() + cell.height())
            continue;
        painted += t.text;
        font = t.font;
    }
    return painted;
}

// Compares, cell by cell, the model's text with the text painted there, then measures it in the
// painted font. Rows cut by the view's top or bottom edge are included; columns cut at its sides
// are not.
QStringList cutValueFaults(const Grid &grid)
{
    QStringList faults;
    const QTableView *view = grid.view();
    if (!view->isVisible())
        return faults;
    QWidget *viewport = view->viewport();
    const QList<PaintedText> texts = paintedTexts(viewport);
    const QAbstractItemModel *model = view->model();
    // "10/02/2009" and "12,5" qualify; "OS-2144" has letters, and an empty text has no digit.
    const auto valueLike = [](const QString &text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })
               && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    };
    for (int row = 0; row < model->rowCount(); ++row) {
        const int top = view->rowViewportPosition(row);
        const int height = view->rowHeight(row);
        if (view->isRowHidden(row) || top + height <= 0 || top >= viewport->height())
            continue;
        for (int column = 0; column < model->columnCount(); ++column) {
            // A cell within a span, such as a group heading, may use the room of several columns,
            // so one column's width does not bind it.
            if (view->isColumnHidden(column) || view->columnSpan(row, column) > 1)
                continue;
            const int left = view->columnViewportPosition(column);
            const int width = view->columnWidth(column);
            if (width <= 0 || left < 0 || left + width > viewport->width())
                continue;
            const QString shown = model->data(model->index(row, column)).toString();
            if (!valueLike(shown))
                continue;
            QFont font = view->font();
            const QString painted = paintedInCell(texts, QRect(left, top, width, height), font);
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            const double needed = QFontMetricsF(font, viewport).horizontalAdvance(shown);
            // Two tests are needed: an elided value differs from the model's text, while one cut
            // off by clipping is recorded in full and shows only by its width, as 61 px in a
            // section of 55.
            if (painted != shown)
                faults << QStringLiteral("row %1 \"%2\": \"%3\" painted as \"%4\" (section %5 px)")
                              .arg(row)
                              .arg(caption, shown, painted)
                              .arg(width);
            else if (needed > width)
                faults << QStringLiteral("row %1 \"%2\": \"%3\" is %4 px wide in its font, its section %5 px")
                              .arg(row)
                              .arg(caption, shown)
                              .arg(qRound(needed))
                              .arg(width);
        }
    }
    return faults;
}

// The shown column keyed `key`; -1, and a fault, for none.
static int shownColumn(const Grid &grid, const QString &key, QStringList &faults)
{
    const QTableView *view = grid.view();
    const int column = grid.columnIndex(key);
    // The index is tested first because an unknown key gives -1, which the view must not be asked
    // about. A column of no width counts as not shown.
    if (column >= 0 && !view->isColumnHidden(column) && view->columnWidth(column) > 0)
        return column;
    faults << QStringLiteral("\"%1\" is no shown column").arg(key);
    return -1;
}

// The rows in sight, each with its top and height in the viewport's
// pixels, but those whose cell of `column` spans other columns.
struct RowInView
{
    // The loops unpack these by position as [row, top, height]. All three are int, so a change of
    // order here would still compile and silently swap them.
    int row, top, height;
};
// Walks all the model's rows and keeps those at least partly in the viewport's height. The column
// matters only for the span test.
static QList<RowInView> rowsInView(const QTableView *view, int column)
{
    QList<RowInView> rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const int top = view->rowViewportPosition(row);
        const int height = view->rowHeight(row);
        if (!view->isRowHidden(row) && top + height > 0 && top < view->viewport()->height()
            && view->columnSpan(row, column) <= 1)
            rows.append({row, top, height});
    }
    return rows;
}

// Takes the painted texts once, then checks each key in turn: shown at all, wholly inside the
// view, caption whole, cells whole. A column failing one of the first two gives that single fault
// and is not examined further.
QStringList wholeColumnFaults(const Grid &grid, const QStringList &keys)
{
    QStringList faults;
    const QTableView *view = grid.view();
    QWidget *viewport = view->viewport();
    const QList<PaintedText> texts = paintedTexts(viewport);
    QHeaderView *header = view->horizontalHeader();
    // The header is rendered apart from the cells, so these boxes are in the header's pixels and
    // are compared with section positions, not with the viewport's columns.
    const QList<PaintedText> captions = header->isVisible() ? paintedTexts(header) : QList<PaintedText>();
    const QAbstractItemModel *model = view->model();
    // Makes a caption wrapped over two lines equal to its one-line form, while the "…" of an
    // elided one stays and tells them apart.
    const auto bare = [](QString text) { return text.remove(QLatin1Char(' ')).remove(QLatin1Char('\n')); };
    for (const QString &key : keys) {
        const int column = shownColumn(grid, key, faults);
        if (column < 0)
            continue;
        const int left = view->columnViewportPosition(column);
        const int width = view->columnWidth(column);
        if (left < 0 || left + width > viewport->width()) {
            faults << QStringLiteral("\"%1\" lies at x %2, the view shows 0-%3")
                          .arg(key, span(left, left + width))
                          .arg(viewport->width());
            continue;
        }
        if (header->isVisible()) {
            const QString caption = model->headerData(column, Qt::Horizontal).toString();
            const int from = header->sectionViewportPosition(column);
            QString painted;
            for (const PaintedText &t : captions)
                if (t.box.left() >= from - 0.5 && t.box.left() < from + header->sectionSize(column))
                    painted += t.text;
            if (bare(painted) != bare(caption))
                faults << QStringLiteral("\"%1\": its caption \"%2\" painted as \"%3\" (section %4 px)")
                              .arg(key, caption, painted)
                              .arg(width);
        }
        for (const auto &[row, top, height] : rowsInView(view, column)) {
            const QString shown = model->data(model->index(row, column)).toString();
            // An empty cell has nothing to cut.
            if (shown.isEmpty())
                continue;
            QFont font = view->font();
            const QString painted = paintedInCell(texts, QRect(left, top, width, height), font);
            const double needed = QFontMetricsF(font, viewport).horizontalAdvance(shown);
            if (painted != shown)
                faults << QStringLiteral("\"%1\" row %2: \"%3\" painted as \"%4\" (section %5 px)")
                              .arg(key)
                              .arg(row)
                              .arg(shown, painted)
                              .arg(width);
            else if (needed > width)
                faults << QStringLiteral("\"%1\" row %2: \"%3\" is %4 px wide in its font, its section %5 px")
                              .arg(key)
                              .arg(row)
                              .arg(shown)
                              .arg(qRound(needed))
                              .arg(width);
        }
    }
    return faults;
}

// Finds the width a reader needs from the cells in view, then compares the column with it. Unlike
// wholeColumnFaults, it accepts elided texts and columns partly out of view.
QStringList narrowTextFaults(const Grid &grid, const QStringList &keys)
{
    QStringList faults;
    const QTableView *view = grid.view();
    QWidget *viewport = view->viewport();
    const QList<PaintedText> texts = paintedTexts(viewport);
    const QAbstractItemModel *model = view->model();
    for (const QString &key : keys) {
        const int column = shownColumn(grid, key, faults);
        if (column < 0)
            continue;
        const int left = view->columnViewportPosition(column);
        const int width = view->columnWidth(column);
        // The fonts its cells in view are painted in, and their texts.
        QList<QFont> fonts;
        QStringList shown;
        for (const auto &[row, top, height] : rowsInView(view, column)) {
            QFont font = view->font();
            // Only a cell that painted something tells its font; the model's text is gathered
            // below in either case.
            if (!paintedInCell(texts, QRect(left, top, width, height), font).isEmpty())
                fonts << font;
            shown << model->data(model->index(row, column)).toString();
        }
        // With nothing painted, the view's font stands in, so that the averages below are not left
        // at 0.
        if (fonts.isEmpty())
            fonts << view->font();
        double average = 0;
        double widest = 0;
        for (const QFont &font : fonts) {
            const QFontMetricsF metrics(font, viewport);
            average = std::max(average, metrics.averageCharWidth());
            // Every text is measured in every font found, so `widest` is the largest need of any
            // pairing.
            for (const QString &text : shown)
                widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        const double readable = 12 * average;
        // The smaller need decides. With 12 characters taking 79 px, a column of 40 fails if its
        // widest text takes 200; if that text takes 50, a column of 55 passes and one of 45 fails,
        // the message then naming the 50. Columns whose texts are all empty need 0 and pass.
        if (width < std::min(readable, widest))
            faults << (widest < readable ? QStringLiteral("\"%1\" is %2 px wide; its widest text takes %3 px")
                                               .arg(key)
                                               .arg(width)
                                               .arg(qRound(widest))
                                         : QStringLiteral("\"%1\" is %2 px wide; 12 average characters of its "
                                                          "font take %3 px")
                                               .arg(key)
                                               .arg(width)
                                               .arg(qRound(readable)));
    }
    return faults;
}

} // namespace qv::grid::testing
