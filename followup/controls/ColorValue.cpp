// System colour indexes mapped onto the roles of the application palette.
#include "controls/ColorValue.h"

#include <QGuiApplication>
#include <QPalette>

namespace QvSeguimiento {

namespace {
QPalette::ColorRole roleOf(quint32 index)
{
    switch (index) {
    case 1: return QPalette::Dark;        // desktop
    case 5: return QPalette::Base;        // window background
    case 6: return QPalette::Shadow;      // window frame
    case 7: return QPalette::Text;        // menu text
    case 8: return QPalette::WindowText;  // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;     // button face
    case 16: return QPalette::Mid;        // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;      // button highlight
    case 21: return QPalette::Shadow;     // 3-D dark shadow
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return QPalette::Window;
    }
}
} // namespace

QColor resolveColor(qint64 value)
{
    const quint32 v = quint32(value);
    if (v & kSystemColorFlag) {
        QColor c = QGuiApplication::palette().color(QPalette::Active, roleOf(v & 0x7FFFFFFFu));
        c.setAlpha(255);
        return c;
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace QvSeguimiento
