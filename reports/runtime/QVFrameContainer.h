// QVFrameContainer: the framed panel with a caption bar that the message box
// lays its controls on (the maker's frame control). Its caption takes the
// message's title; a mouse press on it goes on to the window below.
#pragma once
#include <QColor>
#include <QFrame>

namespace QvInformes {

class QVFrameContainer : public QFrame
{
    Q_OBJECT
public:
    explicit QVFrameContainer(QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setBorderColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    // Height of the caption bar, in pixels.
    static constexpr int kCaptionHeight = 24;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    QColor m_borderColor;
};

} // namespace QvInformes
