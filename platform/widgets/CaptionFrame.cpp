/*
 * Folds a captioned panel down to its bar and back, and paints it from the stored caption and
 * colours. A click on the bar and a call from code both go through setExpandedState, which hides
 * or shows the direct children, resizes, and signals last. The list of children hidden by the fold
 * links one change to the next.
 */
#include "widgets/CaptionFrame.h"

#include <QMouseEvent>
#include <QPainter>

namespace qv::widgets {

CaptionFrame::CaptionFrame(QWidget *parent) : QFrame(parent) {}

void CaptionFrame::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void CaptionFrame::setCaptionVisible(bool visible)
{
    m_captionVisible = visible;
    update();
}

void CaptionFrame::setColours(const FrameColours &colours)
{
    m_colours = colours;
    update();
}

void CaptionFrame::setExpandedHeight(int height)
{
    m_expandedHeight = height;
    if (m_expanded)
        resize(width(), height);
}

void CaptionFrame::setExpandedState(int state)
{
    const bool expand = state != 0;
    // Zero means no height was set yet; the current one must be taken before the collapse
    // overwrites it.
    if (m_expandedHeight == 0)
        m_expandedHeight = height();
    if (expand == m_expanded)
        return;
    m_expanded = expand;
    // Only what the collapse hid comes back.
    if (!expand) {
        m_hidden.clear();
        for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->isHidden()) {
                // Children already hidden stay out of the list, so expanding does not reveal them.
                // The guarded pointers turn null if a child is deleted meanwhile.
                m_hidden << child;
                child->hide();
            }
    } else {
        for (const QPointer<QWidget> &child : std::as_const(m_hidden))
            if (child)
                child->show();
        m_hidden.clear();
    }
    // Collapsed, this is 22 + 2 = 24 pixels.
    resize(width(), expand ? m_expandedHeight : kCaptionHeight + 2);
    if (expand)
        emit expanded();
    else
        emit collapsed();
}

void CaptionFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_captionVisible) {
        p.fillRect(rect(), m_colours.back);
        p.setPen(m_colours.border);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, hence
        // the -1.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    paintCaptionFrame(p, rect(), m_caption, font(), m_colours, kCaptionHeight);
}

void CaptionFrame::mousePressEvent(QMouseEvent *event)
{
    if (m_collapsible && m_captionVisible && event->button() == Qt::LeftButton
        && event->position().y() < kCaptionHeight) {
        setExpandedState(m_expanded ? 0 : 1);
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

} // namespace qv::widgets
