// QVAnimatedGif: plays an animated GIF. LoadGif cuts the file into frames
// (GifFrames.h); a timer composes each frame on a canvas with its position,
// transparency and disposal and copies the canvas to the control's surface.
#pragma once
#include "controls/GifFrames.h"
#include "controls/PropertyBag.h"

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace QvSeguimiento {

class QVAnimatedGif : public QWidget
{
    Q_OBJECT
public:
    explicit QVAnimatedGif(QWidget *parent = nullptr);
    ~QVAnimatedGif() override;

    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    QString strGifFileName() const { return mGifFileName; }
    void setStrGifFileName(const QString &v);
    int UserDelay() const { return mUserDelay; }
    void setUserDelay(int v); // above 1000 stored as 1000, 0 or less as 1 (milliseconds)
    qint64 BackColor() const { return mBackColor; }
    void setBackColor(qint64 v);
    QPixmap Picture() const { return mPicture; }
    void setPicture(const QPixmap &v);
    QPixmap MaskPicture() const { return mMaskPicture; }
    void setMaskPicture(const QPixmap &v);
    qint64 MaskColor() const { return mMaskColor; }
    void setMaskColor(qint64 v);
    qint16 BorderStyle() const { return mBorderStyle; }
    void setBorderStyle(qint16 v);

    bool StopRender = true;
    bool ChangeTransparentColor = true;
    int NumberofFrames = 0;   // index of the last frame
    int CurrentFrame = 0;     // the frame the next tick draws
    bool DisplaySavedGifFileName = false;

    void StartTimer();
    void StopTimer();
    void StopGif();
    void LoadGif(bool getFname);
    void PaintGif(int curframe);
    void RenderGif(int ctr);
    void SetBackColor();
    void Refresh() { update(); }

    // What the control shows and holds, for tests and callers.
    QImage surface() const { return mSurface; }
    QImage canvas() const { return mCanvas; }
    const QList<GifFrame> &frames() const { return mLayout.frames; }
    const GifLayout &layout() const { return mLayout; }
    int timerInterval() const { return Timer1.isActive() ? Timer1.interval() : 0; }

signals:
    void Resize();
    void propertyChanged(const QString &name);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void LoadFrames();
    void ResetFrames();
    void PrepareCanvas();
    void ClearSurface();
    QColor NearestColor(qint64 colour) const;
    void DrawTransparentFrame(const GifFrame &frame, QRgb transparent);
    void Timer1_Timer();
    void copyCanvasToSurface();

    QString mGifFileName;
    int mUserDelay = 0;
    qint64 mBackColor = 0x8000000F;
    QPixmap mPicture, mMaskPicture;
    qint64 mMaskColor = 0x8000000F;
    qint16 mBorderStyle = 0;

    GifLayout mLayout;
    QImage mCanvas;   // logical screen, width rounded up to 32 pixels
    QImage mSurface;  // what the control shows
    QTimer Timer1;
};

} // namespace QvSeguimiento
