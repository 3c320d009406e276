// The follow-up screens' common look: lengths in twips, the screen's font,
// back colour and designed size, and the caption frames (the search or header
// frame and the data frame) in the colours the screens are designed with (OLE
// values, 0x00BBGGRR).
#pragma once
#include "widgets/CaptionFrame.h"
#include "widgets/FrameDrawing.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace QvSeguimiento {

inline QColor OleColour(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// Screens are designed in twips; 15 twips make a pixel.
constexpr int kTwips = 15;
inline int px(int twips) { return twips / kTwips; }
inline int tw(int pixels) { return pixels * kTwips; }

// Sets a control's geometry given in twips. A negative size, as a window
// too small for the layout leaves, shrinks the control to nothing: kept at
// its old size it would spill over its neighbours.
inline void Place(QWidget *w, int left, int top, int width, int height)
{
    if (w)
        w->setGeometry(px(left), px(top), px(std::max(width, 0)), px(std::max(height, 0)));
}

// Verdana 8.25, the pale blue back and the designed size of a screen.
inline void ApplyScreenLook(QWidget *screen)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    screen->setFont(font);
    screen->setAutoFillBackground(true);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, OleColour(0xFCF4EF));
    screen->setPalette(palette);
    screen->resize(px(11475), px(8430));
}

enum class FrameLook { Search, Data };

inline qv::widgets::FrameColours FrameColoursOf(FrameLook look)
{
    qv::widgets::FrameColours c;
    if (look == FrameLook::Search) {
        c.headerLight = OleColour(14740200);
        c.headerDark = OleColour(12768977);
        c.back = OleColour(16054519);
        c.border = OleColour(12374989);
        c.text = OleColour(3295041);
    } else {
        c.headerLight = OleColour(15523027);
        c.headerDark = OleColour(14334632);
        c.back = OleColour(16777215);
        c.border = OleColour(14070944);
        c.text = OleColour(4925975);
    }
    return c;
}

inline qv::widgets::CaptionFrame *MakeCaptionFrame(QWidget *parent, const QString &name, const QString &caption,
                                                   FrameLook look)
{
    auto *frame = new qv::widgets::CaptionFrame(parent);
    frame->setObjectName(name);
    frame->setCaption(caption);
    frame->setColours(FrameColoursOf(look));
    return frame;
}

} // namespace QvSeguimiento
