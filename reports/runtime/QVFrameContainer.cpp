// Drawing of the message box's framed panel.
#include "runtime/QVFrameContainer.h"
#include "widgets/FrameDrawing.h"

#include <QMouseEvent>
#include <QPainter>

namespace QvInformes {

// Keeps a caption and one accent colour and passes both to the shared frame painter on each
// repaint. The setters store the value and ask for an update, so drawing happens later, in
// paintEvent. A mouse press is ignored, which lets Qt offer it to the parent widget.
QVFrameContainer::QVFrameContainer(QWidget *parent) : QFrame(parent), m_borderColor(Qt::darkBlue)
{
    setObjectName(QStringLiteral("QVContainer"));
    setAutoFillBackground(false);
}

void QVFrameContainer::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void QVFrameContainer::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void QVFrameContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    qv::widgets::FrameColours colours;
    // The fills are all white, so m_borderColor shows only in the border and the text.
    colours.back = colours.headerLight = colours.headerDark = Qt::white;
    colours.border = colours.text = m_borderColor;
    qv::widgets::paintCaptionFrame(p, rect(), m_caption, font(), colours, kCaptionHeight);
}

void QVFrameContainer::mousePressEvent(QMouseEvent *event)
{
    // The window below handles the drag.
    event->ignore();
}

} // namespace QvInformes
