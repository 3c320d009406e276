// A framed panel with a caption bar that may collapse to the bar alone: a
// click on the bar of a collapsible frame toggles it, and the frame says so
// (expanded / collapsed) after changing its height.
#pragma once
#include "widgets/FrameDrawing.h"

#include <QFrame>
#include <QPointer>

namespace qv::widgets {

class CaptionFrame : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    static constexpr int kCaptionHeight = 22;

    explicit CaptionFrame(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // No caption bar at all (the tab panels).
    void setCaptionVisible(bool visible);
    bool captionVisible() const { return m_captionVisible; }
    void setColours(const FrameColours &colours);
    FrameColours colours() const { return m_colours; }

    void setCollapsible(bool collapsible) { m_collapsible = collapsible; }
    bool collapsible() const { return m_collapsible; }
    // 1 expanded, 0 collapsed. The expanded height is the one last set
    // while expanded.
    int expandedState() const { return m_expanded ? 1 : 0; }
    void setExpandedState(int state);
    int expandedHeight() const { return m_expandedHeight; }
    void setExpandedHeight(int height);

signals:
    void expanded();
    void collapsed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    FrameColours m_colours;
    bool m_captionVisible = true;
    bool m_collapsible = false;
    bool m_expanded = true;
    int m_expandedHeight = 0;
    QList<QPointer<QWidget>> m_hidden;
};

} // namespace qv::widgets
