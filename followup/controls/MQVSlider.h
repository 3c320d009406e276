// Colour functions of the slider: system colours resolved, two colours
// blended by a weight, gradient vertices, gradient rectangles and the four
// 12-colour palettes its look is computed from.
#pragma once
#include <QtGlobal>
#include <array>

class QPainter;

namespace QvSeguimiento {

using SliderPalette = std::array<quint32, 12>;

// The colour itself, or for a system-colour reference the system colour.
quint32 ResolveColor(qint64 colour);
// Per channel c1 * weight / 255 + c2 * (255 - weight) / 255, halves to even.
quint32 BlendColor(qint64 c1, qint64 c2, int weight);
struct Vertex { quint16 red, green, blue; };
Vertex ColorToVertex(quint32 colour);
// Gradient over (x, y) .. (x + width, y + height); mode 0 left to right, 1 top to bottom.
void FillGradientRect(QPainter &p, int x, int y, int width, int height, quint32 colour1, quint32 colour2, int mode);

SliderPalette NormalPalette(qint64 back, qint64 fore, qint64 white);
SliderPalette HoverPalette(qint64 back, qint64 fore, qint64 white);
SliderPalette DisabledPalette(qint64 back, qint64 fore, qint64 white);
SliderPalette FocusPalette(qint64 back, qint64 fore, qint64 tabSelect);

} // namespace QvSeguimiento
