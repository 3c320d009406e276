// Drawing of the message box's framed panel.
#include "runtime/QVFrameContainer.h"

#include <QMouseEvent>
#include <QPainter>

namespace QvInformes {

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
    p.fillRect(rect(), Qt::white);
    // Caption bar: the title in the border colour over a thin rule.
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_borderColor);
    p.drawText(QRect(8, 0, width() - 40, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    p.drawLine(4, kCaptionHeight, width() - 5, kCaptionHeight);
    p.setPen(QPen(m_borderColor, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void QVFrameContainer::mousePressEvent(QMouseEvent *event)
{
    // The window below handles the drag.
    event->ignore();
}

} // namespace QvInformes
