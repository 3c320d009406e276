// The slider's colour functions and palettes.
#include "controls/MQVSlider.h"

#include "controls/ColorValue.h"
#include "controls/TipDrawing.h"

#include <QLinearGradient>
#include <QPainter>

namespace QvSeguimiento {

quint32 ResolveColor(qint64 colour)
{
    return resolveColorValue(colour);
}

quint32 BlendColor(qint64 c1, qint64 c2, int weight)
{
    const quint32 a = ResolveColor(c1), b = ResolveColor(c2);
    quint32 out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        // Weight 255 gives c1 alone and 0 gives c2 alone. Channels 200 and 100 at weight 128 give
        // 100.39 + 49.80, rounded to 150.
        const int v = roundEven(x * weight / 255.0 + y * (255 - weight) / 255.0);
        // A weight outside 0 to 255 can push a channel out of its byte and into its neighbour,
        // hence the clamp.
        out |= quint32(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

Vertex ColorToVertex(quint32 colour)
{
    // Each channel goes into the high byte, 0xFF becoming 0xFF00; FillGradientRect shifts it back
    // without loss.
    return {quint16((colour & 0xFF) << 8), quint16(((colour >> 8) & 0xFF) << 8), quint16(((colour >> 16) & 0xFF) << 8)};
}

void FillGradientRect(QPainter &p, int x, int y, int width, int height, quint32 colour1, quint32 colour2, int mode)
{
    const Vertex a = ColorToVertex(colour1), b = ColorToVertex(colour2);
    QLinearGradient g(x, y, mode == 0 ? x + width : x, mode == 0 ? y : y + height);
    g.setColorAt(0, QColor(a.red >> 8, a.green >> 8, a.blue >> 8));
    g.setColorAt(1, QColor(b.red >> 8, b.green >> 8, b.blue >> 8));
    p.fillRect(QRect(x, y, width, height), g);
}

namespace {
SliderPalette build(qint64 b, qint64 f, qint64 mix, const int w[7], bool disabledShade)
{
    SliderPalette p;
    // Entries 9 to 11 are not assigned below and keep the back colour.
    p.fill(ResolveColor(b));
    p[0] = ResolveColor(f);
    p[1] = ResolveColor(b);
    for (int i = 0; i < 6; ++i)
        p[2 + i] = BlendColor(b, mix, w[i]);
    // Normally mixed over black: a mix channel of 255 at weight 140 gives 115. The disabled shade
    // starts from the back colour instead, so a back channel of 200 gives 225.
    p[8] = BlendColor(disabledShade ? b : 0, mix, w[6]);
    return p;
}
} // namespace

SliderPalette NormalPalette(qint64 back, qint64 fore, qint64)
{
    static const int w[7] = {230, 190, 170, 220, 200, 120, 140};
    return build(back, fore, fore, w, false);
}

SliderPalette HoverPalette(qint64 back, qint64 fore, qint64)
{
    // The first three weights are each 15 above the normal ones, which moves those entries nearer
    // the back colour.
    static const int w[7] = {245, 205, 185, 220, 200, 120, 140};
    return build(back, fore, fore, w, false);
}

SliderPalette DisabledPalette(qint64 back, qint64 fore, qint64)
{
    static const int w[7] = {200, 190, 180, 220, 200, 120, 140};
    return build(back, fore, fore, w, true);
}

SliderPalette FocusPalette(qint64 back, qint64 fore, qint64 tabSelect)
{
    static const int w[7] = {230, 190, 170, 220, 200, 120, 140};
    // The mix colour is about half fore, half tabSelect; with both equal the result matches
    // NormalPalette.
    SliderPalette p = build(back, fore, BlendColor(fore, tabSelect, 128), w, false);
    p[0] = ResolveColor(fore);
    return p;
}

} // namespace QvSeguimiento
