/*
 * Paints in layers, each step lying over the one before; the painter keeps the last font and pen
 * set here.
 */
#include "widgets/FrameDrawing.h"

#include <QLinearGradient>
#include <QPainter>

namespace qv::widgets {

void paintCaptionFrame(QPainter &p, const QRect &rect, const QString &caption, const QFont &font,
                       const FrameColours &colours, int captionHeight)
{
    p.fillRect(rect, colours.back);
    const QRect bar(rect.left(), rect.top(), rect.width(), captionHeight);
    // When both header colours equal the back colour, nothing is painted: the first fill already
    // covers the bar.
    if (colours.headerLight != colours.headerDark) {
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, colours.headerLight);
        g.setColorAt(1, colours.headerDark);
        p.fillRect(bar, g);
    } else if (colours.headerLight != colours.back) {
        p.fillRect(bar, colours.headerLight);
    }
    QFont f = font;
    f.setBold(true);
    p.setFont(f);
    p.setPen(colours.text);
    p.drawText(bar.adjusted(8, 0, -32, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    p.setPen(colours.border);
    p.drawLine(rect.left() + 4, rect.top() + captionHeight, rect.right() - 4, rect.top() + captionHeight);
    p.setPen(QPen(colours.border, 1));
    // A one-pixel pen draws a pixel beyond the width and height, so shrinking keeps the border
    // inside `rect`.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace qv::widgets
