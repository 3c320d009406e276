// Colour values as the module's controls keep them: a 32-bit value that is
// either red + 256 x green + 65536 x blue, or, with the top bit set, a
// reference to a system colour by index, resolved from the desktop palette.
#pragma once
#include <QColor>
#include <QtGlobal>

namespace QvSeguimiento {

constexpr quint32 kSystemColorFlag = 0x80000000u;

inline bool isSystemColor(qint64 value) { return (quint32(value) & kSystemColorFlag) != 0; }

// Plain colour value of `c` (red in the low byte).
inline quint32 colorValue(const QColor &c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

// The colour `value` names; a system colour is looked up by the index in its
// low bits (button face 15, button text 18, info background 24, ...).
QColor resolveColor(qint64 value);

// The plain value of `value` (system colours resolved).
inline quint32 resolveColorValue(qint64 value) { return colorValue(resolveColor(value)); }

} // namespace QvSeguimiento
