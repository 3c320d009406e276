// QVSlider: an owner-drawn slider between Min and Max, horizontal or
// vertical, with optional ticks and labels; moved by dragging the thumb or
// by the arrow keys. Its look comes from BackColor, ForeColor and
// TabSelectColor through a palette that follows its state. Pixels.
#pragma once
#include "controls/MQVSlider.h"
#include "controls/PropertyBag.h"

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace QvSeguimiento {

class QVSlider : public QWidget
{
    Q_OBJECT
public:
    enum VisualState { Normal, Hover, Pressed, Disabled, Idle };

    explicit QVSlider(QWidget *parent = nullptr);

    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag);

    qint64 BackColor() const { return mBackColor; }
    void setBackColor(qint64 v);
    qint64 ForeColor() const { return mForeColor; }
    void setForeColor(qint64 v);
    qint64 TabSelectColor() const { return mTabSelectColor; }
    void setTabSelectColor(qint64 v);
    // Enabled and Font are the widget's own (setEnabled, setFont).
    int Orientation() const { return mOrientation; }
    void setOrientation(int v); // 1 horizontal, 2 vertical
    int TickStyle() const { return mTickStyle; }
    void setTickStyle(int v);   // 0 none, 1 ticks, 2 with quarters, 3 labelled, 4 all labelled
    int Min() const { return mMin; }
    void setMin(int v);
    int Max() const { return mMax; }
    void setMax(int v);
    int Value() const { return mValue; }
    void setValue(int v);
    qint16 ID() const { return 11; }

    // What the control shows, and its state, for the screens and tests.
    QImage surface() const { return mSurface; }
    VisualState state() const { return mState; }
    const SliderPalette &palette12() const { return mPalette; }
    int ValueToPixel(int v);
    int PixelToValue(int p) const;

signals:
    void Click();
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int &Shift);
    void ValueChange();
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void keyReleaseEvent(QKeyEvent *) override;

private:
    void setColour(qint64 &member, qint64 v, const QString &name);
    void BuildPalette();
    void Redraw();
    void DrawTrack(class QPainter &p);
    void DrawTicks(QPainter &p);
    void DrawTickLabel(QPainter &p, int value, int pos, bool signPosition, quint32 colour);
    void DrawThumb(QPainter &p);
    void ApplySizeRule();
    void MousePos_Timer();
    int length() const;
    int track() const { return length() - 20; }

    qint64 mBackColor = 0xFFFFFF;
    qint64 mForeColor = 0xC00000;
    qint64 mTabSelectColor = 38631;
    int mOrientation = 1;
    int mTickStyle = 0;
    int mMin = 0, mMax = 10, mValue = 5;

    SliderPalette mPalette{};
    VisualState mState = Idle;
    bool mFocus = false;
    bool mPressed = false;
    int mThumbOrigin = 0;  // pixels along the track
    QPoint mCursorMark;    // screen pixels
    QTimer MousePos;
    QImage mSurface;
    bool mSizing = false;
};

} // namespace QvSeguimiento
