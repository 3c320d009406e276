// The animated-picture control: loading, composing frames on the canvas,
// the frame timer and the design-time properties.
#include "controls/QVAnimatedGif.h"

#include "controls/ColorValue.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace QvSeguimiento {

namespace {

// The frames of the last file cut, kept for the process: the search dialog
// loads the same wait picture every time it opens, and cutting it goes
// through a temporary file per frame. Used only for the very same bytes.
struct CutGif
{
    // The first three fields together are the key: LoadFrames reuses the layout only if name,
    // transparency switch and content all match.
    QString file;
    bool changeTransparentColor = false;
    QByteArray bytes;
    GifLayout layout;
};

// One slot, built on first use and shared by all controls of the process; cutting another file
// replaces what it held.
CutGif &lastCut()
{
    static CutGif cut;
    return cut;
}

} // namespace

QVAnimatedGif::QVAnimatedGif(QWidget *parent)
    : QWidget(parent)
{
    // Single shot because the wait differs from frame to frame: Timer1_Timer draws first and then
    // arms the next tick itself, so ticks can't pile up behind a slow frame.
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

QVAnimatedGif::~QVAnimatedGif() = default;

// Properties -------------------------------------------------------------------

void QVAnimatedGif::setStrGifFileName(const QString &v)
{
    // Only the name changes here. The frames already cut stay until LoadGif runs.
    mGifFileName = v;
    emit propertyChanged(QStringLiteral("strGifFileName"));
}

void QVAnimatedGif::setUserDelay(int v)
{
    mUserDelay = v > 1000 ? 1000 : v <= 0 ? 1 : v;
}

void QVAnimatedGif::setBackColor(qint64 v)
{
    mBackColor = v;
    update();
    emit propertyChanged(QStringLiteral("BackColor"));
}

// Kept for the container only: painting shows mSurface alone, so a new picture asks for no
// repaint.
void QVAnimatedGif::setPicture(const QPixmap &v)
{
    mPicture = v;
    emit propertyChanged(QStringLiteral("Picture"));
}

void QVAnimatedGif::setMaskPicture(const QPixmap &v)
{
    mMaskPicture = v;
    emit propertyChanged(QStringLiteral("MaskPicture"));
}

void QVAnimatedGif::setMaskColor(qint64 v)
{
    mMaskColor = v;
    emit propertyChanged(QStringLiteral("MaskColor"));
}

void QVAnimatedGif::setBorderStyle(qint16 v)
{
    mBorderStyle = v;
    update();
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

// Methods ----------------------------------------------------------------------

void QVAnimatedGif::StartTimer()
{
    if (mGifFileName.isEmpty())
        return;
    // Must be cleared before the tick comes, as Timer1_Timer gives up while it is set.
    // CurrentFrame is left alone, so play goes on from the frame where it stopped.
    StopRender = false;
    Timer1.start(250);
}

void QVAnimatedGif::StopTimer()
{
    StopRender = true;
    Timer1.stop(); // interval 0: idle
}

void QVAnimatedGif::StopGif()
{
    StopRender = true;
    StopTimer();
}

// Stops play before the frames go, so that no tick runs between the reset and the new load. It
// ends by drawing frame 0 with the timer still idle; StartTimer has to be called to animate.
void QVAnimatedGif::LoadGif(bool getFname)
{
    StopGif();
    ClearSurface();
    ResetFrames();
    if (getFname) {
        // With the name gone LoadFrames returns at once and the control stays blank. The name is
        // cleared before events are processed, so a paint handled there finds no file to load.
        mGifFileName.clear();
        QCoreApplication::processEvents();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadFrames();
    QApplication::restoreOverrideCursor();
    // Tested again because LoadFrames clears the name of a file without a GIF signature. A file
    // that can't be opened keeps its name, and RenderGif then returns for want of frames.
    if (!mGifFileName.isEmpty()) {
        setUserDelay(0);
        PaintGif(0);
    }
}

void QVAnimatedGif::PaintGif(int curframe)
{
    if (mGifFileName.isEmpty())
        return;
    StopRender = false;
    RenderGif(curframe);
}

QColor QVAnimatedGif::NearestColor(qint64 colour) const
{
    // A 32-bit surface shows every colour as it is.
    return resolveColor(colour);
}

void QVAnimatedGif::ClearSurface()
{
    // A control of size 0 x 0 still gets a 1 x 1 image, since a null image can be neither filled
    // nor painted on.
    if (mSurface.size() != size())
        mSurface = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    mSurface.fill(NearestColor(mBackColor));
    update();
}

void QVAnimatedGif::SetBackColor()
{
    // The test spares a needless ClearSurface, which would wipe the frame now showing.
    if (resolveColorValue(mBackColor) != 0) {
        mBackColor = 0;
        ClearSurface();
    }
}

void QVAnimatedGif::ResetFrames()
{
    mLayout.frames.clear();
    CurrentFrame = 0;
}

void QVAnimatedGif::PrepareCanvas()
{
    // Rounds up to a multiple of 32: a width of 100 gives 131 & ~31 = 128, and 128 stays 128.
    const int width = (mLayout.screenWidth + 31) & ~31;
    mCanvas = QImage(std::max(width, 1), std::max(mLayout.screenHeight, 1), QImage::Format_RGB32);
    mCanvas.fill(NearestColor(mBackColor));
}

void QVAnimatedGif::LoadFrames()
{
    ResetFrames();
    if (mGifFileName.isEmpty())
        return;
    QFile file(mGifFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file is read in full even when its cut is cached, because comparing the bytes is how a
    // file changed under the same name is noticed.
    QByteArray bytes = file.readAll();
    CutGif &last = lastCut();
    if (last.file == mGifFileName && last.changeTransparentColor == ChangeTransparentColor && last.bytes == bytes) {
        mLayout = last.layout;
        if (!mLayout.error.isEmpty())
            qWarning().noquote() << "QVAnimatedGif:" << mGifFileName << mLayout.error;
        NumberofFrames = int(mLayout.frames.size()) - 1;
        PrepareCanvas();
        return;
    }
    // Copied before walkGif gets the buffer, so that the cache key is the file as it lies on disk,
    // whatever the walk does to bytes.
    const QByteArray read = bytes;
    GifLayout layout;
    const GifWalk walk = walkGif(bytes, ChangeTransparentColor, layout);
    if (walk == GifWalk::NoSignature) {
        mGifFileName.clear();
        return;
    }
    mLayout = layout; // what was read stays, also after a failure
    if (!layout.error.isEmpty())
        qWarning().noquote() << "QVAnimatedGif:" << mGifFileName << layout.error;
    // The frames found so far stay listed but have no picture yet, and RenderGif refuses to draw
    // while the first picture is null.
    if (walk != GifWalk::Complete)
        return;
    NumberofFrames = int(mLayout.frames.size()) - 1;

    for (int k = 0; k < mLayout.frames.size(); ++k) {
        // A reference, so that the decoded picture lands in mLayout itself.
        GifFrame &frame = mLayout.frames[k];
        const QString name = MakeTempFileName(QDir::tempPath(), QStringLiteral(" %1").arg(k) + QChar(0), QStringLiteral("GIF"));
        QFile out(name);
        if (name.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        // Cut from bytes as walkGif left it, not from the copy kept for the cache.
        out.write(frameFile(bytes, mLayout, frame));
        out.close();
        QImageReader reader(name, "gif");
        QImage image = reader.read();
        if (image.isNull())
            return; // the file stays, as the failure left it
        QFile::remove(name);
        // Qt places the frame on the logical screen; keep the frame's own rectangle.
        if (image.size() != QSize(frame.width, frame.height))
            image = image.copy(frame.left, frame.top, frame.width, frame.height);
        // DrawTransparentFrame reads the scan lines as QRgb and tests their alpha, which needs
        // this 32-bit format.
        frame.picture = image.convertToFormat(QImage::Format_ARGB32);
    }
    // Reached only when every frame has its picture; the early returns above leave the cache as it
    // was, so a half-cut file is not handed out later.
    last = CutGif{mGifFileName, ChangeTransparentColor, read, mLayout};
    PrepareCanvas();
}

// Draws one frame over what the canvas already holds. A frame may cover only part of the screen or
// have clear pixels, so the result depends on the frames drawn before it.
void QVAnimatedGif::RenderGif(int ctr)
{
    if (mLayout.frames.isEmpty() || mLayout.frames.first().picture.isNull())
        return;
    if (ctr < 0 || ctr >= mLayout.frames.size() || mCanvas.isNull())
        return;
    const GifFrame &frame = mLayout.frames.at(ctr);
    if (frame.picture.isNull())
        return;
    if (frame.disposal == 2)
        mCanvas.fill(NearestColor(mBackColor));
    if (frame.transparent) {
        // The local buffer holds the last local table read.
        const QByteArray &table = frame.localTable ? mLayout.localTable : mLayout.globalTable;
        // Three bytes per table entry: index 5 takes bytes 15, 16 and 17. An index past the end of
        // the table counts as black.
        const int i = frame.transparentIndex;
        const QRgb colour = 3 * i + 2 < table.size()
                                ? qRgb(quint8(table.at(3 * i)), quint8(table.at(3 * i + 1)), quint8(table.at(3 * i + 2)))
                                : qRgb(0, 0, 0);
        DrawTransparentFrame(frame, colour);
        return;
    }
    {
        // The block ends this painter before copyCanvasToSurface reads the canvas.
        QPainter p(&mCanvas);
        // Source mode replaces the pixels under the frame instead of blending with them.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(frame.left, frame.top), frame.picture, QRect(0, 0, frame.width, frame.height));
    }
    copyCanvasToSurface();
}

void QVAnimatedGif::DrawTransparentFrame(const GifFrame &frame, QRgb transparent)
{
    // Pixels of the transparent colour (or left clear by the decoder) keep the canvas.
    const QImage &pic = frame.picture;
    for (int y = 0; y < frame.height && y < pic.height(); ++y) {
        // Frame positions become canvas positions: with left 10, column 3 lands in column 13. Rows
        // and columns outside the canvas are skipped, as writing to them would leave its memory.
        const int cy = frame.top + y;
        if (cy < 0 || cy >= mCanvas.height())
            continue;
        const QRgb *src = reinterpret_cast<const QRgb *>(pic.constScanLine(y));
        QRgb *dst = reinterpret_cast<QRgb *>(mCanvas.scanLine(cy));
        for (int x = 0; x < frame.width && x < pic.width(); ++x) {
            const int cx = frame.left + x;
            if (cx < 0 || cx >= mCanvas.width())
                continue;
            if (qAlpha(src[x]) == 0 || (src[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                continue;
            // The top byte is forced to 255, as Format_RGB32 expects.
            dst[cx] = src[x] | 0xFF000000;
        }
    }
    copyCanvasToSurface();
}

// Copies without scaling from the top left corner: a smaller control cuts the picture off, a
// larger one shows the back colour beyond it.
void QVAnimatedGif::copyCanvasToSurface()
{
    if (mSurface.size() != size())
        ClearSurface();
    QPainter p(&mSurface);
    p.drawImage(0, 0, mCanvas);
    p.end();
    update();
}

void QVAnimatedGif::Timer1_Timer()
{
    // Returning without arming the timer ends the play, so a caller can also stop it by setting
    // StopRender.
    if (StopRender)
        return;
    PaintGif(CurrentFrame);
    // Read before CurrentFrame moves on: the wait belongs to the frame just drawn.
    const int d = CurrentFrame >= 0 && CurrentFrame < mLayout.frames.size() ? mLayout.frames.at(CurrentFrame).delay : 0;
    // NumberofFrames is the last index, so three frames (2) run 0, 1, 2, 0.
    if (++CurrentFrame > NumberofFrames)
        CurrentFrame = 0;
    if (mUserDelay < 100)
        mUserDelay = 100;
    // The delay is in hundredths of a second. With a user delay of 100, a delay of 10 waits 10 *
    // 10 + 100 = 200 ms; from 500 on the file's delay is ignored and the wait is also 100 + 100 =
    // 200 ms.
    Timer1.start(d >= 500 ? mUserDelay + 100 : d * 10 + mUserDelay);
}

// Surface ----------------------------------------------------------------------

void QVAnimatedGif::paintEvent(QPaintEvent *)
{
    if (!mGifFileName.isEmpty()) {
        if (DisplaySavedGifFileName) {
            // Cleared before the call is queued, so that further paints don't queue a second load.
            DisplaySavedGifFileName = false;
            // Loading paints; never from inside a paint.
            QMetaObject::invokeMethod(this, [this] { LoadGif(false); }, Qt::QueuedConnection);
        }
    }
    QPainter p(this);
    if (mSurface.isNull())
        p.fillRect(rect(), NearestColor(mBackColor));
    else
        p.drawImage(0, 0, mSurface);
    if (mBorderStyle == 1) {
        p.setPen(palette().color(QPalette::Dark));
        // One pixel less each way, because a one-pixel pen draws the right and bottom edges just
        // outside the given rectangle.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void QVAnimatedGif::resizeEvent(QResizeEvent *)
{
    emit Resize();
}

// Design-time properties ----------------------------------------------------------

void QVAnimatedGif::ReadProperties(const PropertyBag &bag)
{
    auto read = [&bag](const char *key, const QVariant &def) { return bag.ReadProperty(QString::fromLatin1(key), def); };
    mBackColor = read("BackColor", qint64(0x8000000F)).toLongLong();
    mPicture = read("Picture", QPixmap()).value<QPixmap>();
    mMaskColor = read("MaskColor", qint64(0x8000000F)).toLongLong();
    mMaskPicture = read("MaskPicture", QPixmap()).value<QPixmap>();
    mBorderStyle = qint16(read("BorderStyle", 0).toInt());
    mGifFileName = read("strGifFileName", QString()).toString();
    // Nothing is loaded here; the first paint does it, and only if the stored name is an existing
    // file.
    DisplaySavedGifFileName = !mGifFileName.isEmpty() && QFileInfo(mGifFileName).isFile();
}

void QVAnimatedGif::WriteProperties(PropertyBag &bag) const
{
    auto write = [&bag](const char *key, const QVariant &v, const QVariant &def) {
        bag.WriteProperty(QString::fromLatin1(key), v, def);
    };
    // These defaults must match those in ReadProperties: a value equal to its default may be left
    // out of the bag and then comes back as the reader's default.
    write("BackColor", mBackColor, qint64(0x8000000F));
    write("Picture", mPicture, QPixmap());
    write("MaskColor", mMaskColor, qint64(0x8000000F));
    write("MaskPicture", mMaskPicture, QPixmap());
    write("BorderStyle", int(mBorderStyle), 0);
    write("strGifFileName", mGifFileName, QString());
}

} // namespace QvSeguimiento
