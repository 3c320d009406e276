// The drawing of a framed panel with a caption bar, shared by the message
// box's frame and the screens' caption frames.
#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace qv::widgets {

struct FrameColours
{
    QColor back = Qt::white;
    QColor headerLight = Qt::white; // caption bar, top
    QColor headerDark = Qt::white;  // caption bar, bottom
    QColor border = Qt::darkBlue;
    QColor text = Qt::darkBlue;
};

// Fills `rect` with the back colour, draws the caption bar `captionHeight`
// pixels high with the caption in bold, a rule under it and the border.
void paintCaptionFrame(QPainter &painter, const QRect &rect, const QString &caption, const QFont &font,
                       const FrameColours &colours, int captionHeight);

} // namespace qv::widgets
