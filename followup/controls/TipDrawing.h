// The balloon tool-tip's geometry and pixels, apart from its timing: where
// the tip goes beside the pointer, the shape of the balloon with its stem,
// the painting of fill, outline, icon and texts, and the mix with the screen.
// All sizes in pixels.
#pragma once
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

namespace QvSeguimiento {

struct TipPlacement
{
    int stemX = 0;   // > 0: tip right of the pointer
    int stemY = 0;   // > 0: tip below the pointer, stem on top
    int tipLeft = 0; // provisional position before the stem correction
    int tipTop = 0;
    QRect window;    // final window rectangle on the screen
};

// Placement for pointer `p`, body `w` x `h`, on a screen of `screen`.
TipPlacement placeTip(QPoint p, int w, int h, QSize screen, bool balloon);

// Shape of a tip of body `w` x `h`; `outline` receives the path the frame
// follows (for the balloon, the shape before its very last corner step).
QRegion buildTipShape(int w, int h, int stemX, int stemY, bool balloon, QRegion *outline);

// The pixels inside `region` that touch its edge, as a 1-pixel frame.
QRegion frameOf(const QRegion &region);

// Rounds halves to the even neighbour, as the tip's arithmetic does.
int roundEven(double v);

// Vertical (horizontal == false) or horizontal gradient from `start` to `end`
// over the whole image, one line per step, span + 1 lines.
void paintGradient(QImage &image, QRgb start, QRgb end, bool horizontal);

// Mix of the painted tip with the screen copy: per byte
// min(255, round(screen * (100 - alpha) / 100) + round(tip * alpha / 100)).
// Alpha above 100 is clamped (it lies outside the percentage table).
void blendWithScreen(QImage &painted, const QImage &screen, int alpha);

// Content size of one multi-line text (lines at CR LF, no wrapping).
QSize measureText(const QFont &font, const QString &text);
void drawText(class QPainter &p, int x, int y, const QString &text);

} // namespace QvSeguimiento
