// Placement, shape, gradient, frame and mixing of the balloon tool-tip.
#include "controls/TipDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cmath>

namespace QvSeguimiento {

// Works out a tip's window position, cuts its outline as a region, and computes gradient colours
// and the mix with a screen copy. The signed stem offsets from placeTip go into buildTipShape,
// where their signs choose the stem's corner; its outline can then be reduced to a frame.
// Measuring and drawing text share one way of splitting lines, so sizes and output agree. Rounding
// sends halves to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int roundEven(double v)
{
    return int(std::nearbyint(v)); // default rounding mode: halves to even
}

TipPlacement placeTip(QPoint p, int w, int h, QSize screen, bool balloon)
{
    // The sign added below tells the side and the size tells the stem's height. The 17 must match
    // the one in buildTipShape.
    const int s = balloon ? 17 : 2;
    TipPlacement t;
    // Touching the edge still fits: on a width of 800, x 680 with w 120 stays right, and 681 opens
    // left.
    if (p.x() + w > screen.width()) {
        t.stemX = -s;
        t.tipLeft = p.x() - w;
    } else {
        t.stemX = s;
        t.tipLeft = p.x() + 1;
    }
    // Tested first, so a tip that would cross the bottom goes above even when there is little room
    // there. Otherwise below is chosen only with less than h + 20 above.
    if (p.y() + h > screen.height()) {
        t.stemY = -s;
        t.tipTop = p.y() - h;
    } else if (p.y() - h - 20 < 0) {
        t.stemY = s;
        t.tipTop = p.y() + 1;
    } else {
        t.stemY = -s;
        t.tipTop = p.y() - h;
    }
    // Shifts the window back so the stem's point ends up beside the pointer. For (100, 300) and
    // 120 x 40, left is 101 - 17 = 84, top is 260 - 17 = 243, and the height is 57.
    t.window = QRect(t.tipLeft - t.stemX, t.tipTop + t.stemY, w, h + std::abs(t.stemY));
    return t;
}

QRegion buildTipShape(int w, int h, int stemX, int stemY, bool balloon, QRegion *outline)
{
    if (!balloon) {
        const QRegion r(0, 0, w, h + std::abs(stemY));
        if (outline)
            *outline = r;
        return r;
    }
    const int ht = h + 17;
    const bool top = stemY > 0;
    const bool left = stemX > 0;
    const int t0 = top ? 17 : 0;
    const int b = t0 + h;
    // First row of the 17-row strip that holds the stem, above or below the body.
    const int band = top ? 0 : h;
    // Rectangles of [x0, x1) x [y0, y1).
    auto span = [](int x0, int x1, int y0, int y1) { return QRegion(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)); };

    QRegion r(0, 0, w, ht);
    // Clears the strip except for the stem's columns: 18 to 34 on the left, w - 35 to w - 18 on
    // the right.
    r -= left ? span(0, 18, band, band + 17) : span(w - 17, w, band, band + 17);
    r -= left ? span(35, w, band, band + 17) : span(0, w - 35, band, band + 17);
    // Slants the stem, counting from its outermost row. On the left, row 0 loses columns 19 to 34
    // and keeps only 18; each further row keeps one more.
    for (int c = 0; c <= (left ? 15 : 17); ++c) {
        const int row = top ? c : ht - 1 - c;
        r -= left ? span(c + 19, 35, row, row + 1) : span(w - 35, w - 18 - c, row, row + 1);
    }
    // Rounded corners: pixels removed per row, from the corner's side.
    const int topLeft[5] = {5, 4, 2, 1, 1};
    const int other[5] = {5, 3, 2, 1, 1};
    for (int i = 0; i < 5; ++i)
        r -= span(0, topLeft[i], t0 + i, t0 + i + 1);
    for (int i = 0; i < 5; ++i)
        r -= span(0, other[i], b - 1 - i, b - i);
    for (int i = 0; i < 5; ++i)
        r -= span(w - other[i], w, t0 + i, t0 + i + 1);
    // Starts at 1 because the bottom row is cut in two steps, 3 pixels and then 2, with the
    // outline copied between them.
    for (int i = 1; i < 5; ++i)
        r -= span(w - other[i], w, b - 1 - i, b - i);
    r -= span(w - 3, w, b - 1, b);
    if (outline)
        *outline = r;
    r -= span(w - 5, w - 3, b - 1, b); // the last step: the outline keeps these two
    return r;
}

QRegion frameOf(const QRegion &region)
{
    // A pixel is inner when its four direct neighbours are in the region too; diagonals do not
    // count. A 3 x 3 square leaves a frame of 8.
    const QRegion inner = region & region.translated(1, 0) & region.translated(-1, 0)
                          & region.translated(0, 1) & region.translated(0, -1);
    return region - inner;
}

void paintGradient(QImage &image, QRgb start, QRgb end, bool horizontal)
{
    const int span = horizontal ? image.width() : image.height();
    if (span <= 0)
        return;
    const float s[3] = {float(qRed(start)), float(qGreen(start)), float(qBlue(start))};
    const float e[3] = {float(qRed(end)), float(qGreen(end)), float(qBlue(end))};
    float step[3];
    // Divides by the full span, so the end colour belongs to the line just outside the image. From
    // 0 to 100 over 11 columns, the last visible one gets 90.9, rounded to 91.
    for (int c = 0; c < 3; ++c)
        step[c] = (e[c] - s[c]) / float(span);
    QPainter p(&image);
    for (int i = 0; i <= span; ++i) {
        int ch[3];
        for (int c = 0; c < 3; ++c)
            ch[c] = std::clamp(roundEven(double(s[c] + float(i) * step[c])), 0, 255);
        p.setPen(QColor(ch[0], ch[1], ch[2]));
        if (horizontal)
            p.drawLine(i, 0, i, image.height() - 1);
        else
            p.drawLine(0, i, image.width() - 1, i);
    }
}

void blendWithScreen(QImage &painted, const QImage &screen, int alpha)
{
    // The result indexes a table of 101 percentages, so both `a` and 100 - a must stay within 0 to
    // 100.
    const int a = std::clamp(alpha, 0, 100);
    // Lookup tables, filled anew for every showing; small enough to keep on the stack's heap.
    static thread_local std::array<std::array<quint8, 101>, 256> pct;
    for (int v = 0; v < 256; ++v)
        for (int q = 0; q <= 100; ++q)
            pct[v][q] = quint8(roundEven((double(v) / 100.0) * double(q)));
    // Both shares are rounded separately; the limit keeps a sum above 255 from wrapping round to a
    // dark value.
    auto sum = [](int x, int y) { return quint8(std::min(x + y, 255)); };

    // The loop reads whole QRgb pixels, which needs 32-bit rows in both images.
    painted = painted.convertToFormat(QImage::Format_RGB32);
    const QImage back = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < painted.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(painted.scanLine(y));
        // Where the screen copy is smaller than the tip, black is mixed in.
        const QRgb *sl = y < back.height() ? reinterpret_cast<const QRgb *>(back.constScanLine(y)) : nullptr;
        for (int x = 0; x < painted.width(); ++x) {
            const QRgb sp = (sl && x < back.width()) ? sl[x] : qRgb(0, 0, 0);
            const QRgb tp = line[x];
            line[x] = qRgb(sum(pct[qRed(sp)][100 - a], pct[qRed(tp)][a]),
                           sum(pct[qGreen(sp)][100 - a], pct[qGreen(tp)][a]),
                           sum(pct[qBlue(sp)][100 - a], pct[qBlue(tp)][a]));
        }
    }
}

namespace {
QStringList linesOf(const QString &text)
{
    // A lone line feed does not split. Empty text yields one empty line, so it still measures one
    // line high.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // a closing line break opens no further line
    return lines;
}
} // namespace

QSize measureText(const QFont &font, const QString &text)
{
    const QFontMetrics fm(font);
    const QStringList lines = linesOf(text);
    int w = 0;
    for (const QString &l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    // Uses the same line height as drawText; the two must change together.
    return QSize(w, fm.height() * int(lines.size()));
}

void drawText(QPainter &p, int x, int y, const QString &text)
{
    // The font comes from the painter, so it must be set beforehand to the one that was measured.
    const QFontMetrics fm(p.font());
    int top = y;
    for (const QString &l : linesOf(text)) {
        // `y` is the top of the text, while the painter wants the baseline.
        p.drawText(x, top + fm.ascent(), l);
        top += fm.height();
    }
}

} // namespace QvSeguimiento
