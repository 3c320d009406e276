// The slider: value and pixel arithmetic, drawing into a kept image, mouse,
// keyboard and the 1 ms hover timer.
#include "controls/QVSlider.h"

#include "controls/ColorValue.h"
#include "controls/TipDrawing.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace QvSeguimiento {

// Holds a value between two limits and turns it into pixels and back, painting the result into a
// kept image that paint events merely copy. Property setters, focus changes and the hover timer
// change a field, rebuild the palette where colours or state are involved, and then redraw; that
// order matters because the drawing reads the palette. Drawing the thumb also records where it
// lies, and mouse moves use that record for their hit test. A move on the thumb starts the timer,
// which then decides between the hover, pressed and idle looks until the pointer moves off.
QVSlider::QVSlider(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and hovering over the thumb
    // could not start the timer.
    setMouseTracking(true);
    MousePos.setInterval(1);
    MousePos.setTimerType(Qt::PreciseTimer);
    connect(&MousePos, &QTimer::timeout, this, [this] { MousePos_Timer(); });
    BuildPalette();
    Redraw();
}

int QVSlider::length() const
{
    // Any orientation but 2 measures along the width. track() takes 20 off this, 10 pixels of
    // margin at each end.
    return mOrientation == 2 ? height() : width();
}

// Properties -----------------------------------------------------------------

void QVSlider::setColour(qint64 &member, qint64 v, const QString &name)
{
    // `member` refers to the colour field itself. There is no test for an equal value, so the
    // signal goes out on every call, and its handlers run before the palette and image are
    // renewed.
    member = v;
    emit propertyChanged(name);
    BuildPalette();
    Redraw();
}

void QVSlider::setBackColor(qint64 v) { setColour(mBackColor, v, QStringLiteral("BackColor")); }
void QVSlider::setForeColor(qint64 v) { setColour(mForeColor, v, QStringLiteral("ForeColor")); }
void QVSlider::setTabSelectColor(qint64 v) { setColour(mTabSelectColor, v, QStringLiteral("TabSelectColor")); }

void QVSlider::setOrientation(int v)
{
    mOrientation = v;
    emit propertyChanged(QStringLiteral("Orientation"));
    // Orientation decides which dimension is fixed, so the size is adjusted first; ApplySizeRule
    // ends with the redraw.
    ApplySizeRule();
}

void QVSlider::setTickStyle(int v)
{
    mTickStyle = v;
    emit propertyChanged(QStringLiteral("TickStyle"));
    ApplySizeRule();
}

void QVSlider::setMin(int v)
{
    // Keeps Min below Max, since the difference is a divisor in ValueToPixel. With Max at 10,
    // setMin(12) stores 9. To move a range upwards, set Max first.
    mMin = v >= mMax ? mMax - 1 : v;
    emit propertyChanged(QStringLiteral("Min"));
    if (mValue < mMin) {
        mValue = mMin;
        emit propertyChanged(QStringLiteral("Value"));
    }
    Redraw();
}

void QVSlider::setMax(int v)
{
    // Mirror of setMin: with Min at 0, setMax(-3) stores 1, and a Value of 5 is then lowered to 1.
    // To move a range downwards, set Min first.
    mMax = v <= mMin ? mMin + 1 : v;
    emit propertyChanged(QStringLiteral("Max"));
    if (mValue > mMax) {
        mValue = mMax;
        emit propertyChanged(QStringLiteral("Value"));
    }
    Redraw();
}

void QVSlider::setValue(int v)
{
    // An equal value ends here, so handlers that set the value again do not loop and no redraw is
    // spent.
    if (v == mValue)
        return;
    mValue = v; // not clamped: a value past Max is drawn past the track's end
    emit propertyChanged(QStringLiteral("Value"));
    Redraw();
}

void QVSlider::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        emit propertyChanged(QStringLiteral("Enabled"));
        // The widget's enabled flag has already changed when this event arrives, so BuildPalette
        // can read it to enter or leave the Disabled state.
        BuildPalette();
        Redraw();
    } else if (e->type() == QEvent::FontChange) {
        emit propertyChanged(QStringLiteral("Font"));
        Redraw();
    }
    QWidget::changeEvent(e);
}

// Arithmetic -------------------------------------------------------------------

int QVSlider::ValueToPixel(int v)
{
    // Positions go through a whole percentage, halves to even, so there are at most 101 places
    // between Min and Max. For 0 to 3 on a track of 180, value 1 gives 33 percent, then 59.4, cut
    // to 59.
    const int percent = v == mMin ? 0 : roundEven(double(v - mMin) / double(mMax - mMin) * 100.0);
    // Each call overwrites the thumb's recorded position, even when the pixel is wanted for a
    // tick. The thumb must therefore be the last thing converted in a redraw.
    mThumbOrigin = int(std::trunc(double(percent) * track() / 100.0));
    return mThumbOrigin;
}

int QVSlider::PixelToValue(int p) const
{
    // Takes pixels from the track's start, so callers subtract the 10-pixel margin first. On a
    // track of 180 with 0 to 10, pixel 100 gives 55.6, rounded to 56 percent, then 5.6, cut to 5.
    const int percent = p == 0 ? 0 : roundEven(double(p) / double(track()) * 100.0);
    const int value = mMin + int(std::trunc(double(percent) * double(mMax - mMin) / 100.0));
    // Pixels before or beyond the track end up at Min or Max, so a drag may leave the widget.
    return std::clamp(value, mMin, std::max(mMin, mMax));
}

// Palette and drawing -------------------------------------------------------------

void QVSlider::BuildPalette()
{
    // Disabled overrides whatever state was set. Enabling again leads to Normal, not to the state
    // held before.
    if (!isEnabled())
        mState = Disabled;
    else if (mState == Disabled)
        mState = Normal;
    switch (mState) {
    case Hover: mPalette = HoverPalette(mBackColor, mForeColor, 0xFFFFFF); break;
    case Disabled: mPalette = DisabledPalette(mBackColor, mForeColor, 0xFFFFFF); break;
    case Idle:
        // Focus colours appear only in the Idle state; Normal and Pressed both fall to the default
        // case and look the same with or without focus.
        mPalette = mFocus ? FocusPalette(mBackColor, mForeColor, mTabSelectColor)
                          : NormalPalette(mBackColor, mForeColor, 0xFFFFFF);
        break;
    default: mPalette = NormalPalette(mBackColor, mForeColor, 0xFFFFFF); break;
    }
}

namespace {
QColor rgb(quint32 v) { return resolveColor(qint64(v)); }

// Lines as the platform draws them: the end point is left out.
void line(QPainter &p, QPoint a, QPoint b, quint32 colour)
{
    // Equal ends must draw nothing, whereas drawLine would set one pixel.
    if (a == b)
        return;
    // The sign of each direction pulls the end back by one pixel. From (8, 8) to (92, 8) the
    // columns 8 to 91 are set; a diagonal is shortened on both axes.
    const int sx = (b.x() > a.x()) - (b.x() < a.x());
    const int sy = (b.y() > a.y()) - (b.y() < a.y());
    p.setPen(rgb(colour));
    p.drawLine(a, b - QPoint(sx, sy));
}
} // namespace

void QVSlider::Redraw()
{
    // A QImage without area is null and cannot be painted on, so an empty widget keeps one pixel.
    const QSize s = size().isEmpty() ? QSize(1, 1) : size();
    if (mSurface.size() != s)
        mSurface = QImage(s, QImage::Format_RGB32);
    mSurface.fill(rgb(BlendColor(mBackColor, mForeColor, 240)));
    // With any other orientation only the background is shown.
    if (mOrientation == 1 || mOrientation == 2) {
        QPainter p(&mSurface);
        // Ticks come before the thumb so that the thumb covers them and its ValueToPixel call is
        // the last one. A disabled slider has no thumb.
        DrawTrack(p);
        DrawTicks(p);
        if (isEnabled())
            DrawThumb(p);
    }
    update();
}

void QVSlider::DrawTrack(QPainter &p)
{
    const bool h = mOrientation == 1;
    // Swaps the axes for a vertical slider, so one set of coordinates serves both: (8, 9) along
    // and across becomes x 9, y 8.
    auto P = [h](int along, int across) { return h ? QPoint(along, across) : QPoint(across, along); };
    const int L = length();
    line(p, P(8, 8), P(L - 8, 8), mPalette[2]);
    line(p, P(8, 9), P(L - 8, 9), mPalette[3]);
    line(p, P(8, 10), P(L - 8, 10), mPalette[3]);
    line(p, P(8, 11), P(L - 8, 11), mPalette[4]);
    line(p, P(7, 9), P(7, 11), mPalette[2]);
    line(p, P(L - 8, 9), P(L - 8, 11), mPalette[4]);
}

void QVSlider::DrawTicks(QPainter &p)
{
    if (mTickStyle < 1 || mTickStyle > 4)
        return;
    const bool h = mOrientation == 1;
    auto P = [h](int along, int across) { return h ? QPoint(along, across) : QPoint(across, along); };
    const int L = length();
    // Middle and quarters are cut to whole values before conversion. For 0 to 10 they are 5, 2 and
    // 7, so the quarter ticks sit at 20 and 70 percent.
    const int mid = mMin + (mMax - mMin) / 2;
    const int q1 = mMin + int(std::trunc((mMax - mMin) / 4.0));
    const int q3 = mMin + int(std::trunc((mMax - mMin) / 4.0 * 3));
    // The 10 is the margin before the track. At length 200 the track is 180, so 50 percent gives
    // 90 and the tick stands at 100.
    const int midPos = ValueToPixel(mid) + 10;
    for (int at : {10, L - 10, midPos})
        line(p, P(at, 15), P(at, 25), mPalette[8]);
    int q1Pos = 0, q3Pos = 0;
    // Style 4 labels reuse these positions below, so they must be set for it as well as for style
    // 2.
    if (mTickStyle == 2 || mTickStyle == 4) {
        q1Pos = ValueToPixel(q1) + 10;
        q3Pos = ValueToPixel(q3) + 10;
        line(p, P(q1Pos, 15), P(q1Pos, 20), mPalette[4]);
        line(p, P(q3Pos, 15), P(q3Pos, 20), mPalette[4]);
    }
    if (mTickStyle == 3 || mTickStyle == 4) {
        const quint32 c = mTickStyle == 3 ? mPalette[0] : mPalette[8];
        DrawTickLabel(p, mid, midPos, false, c);
        if (mTickStyle == 4) {
            DrawTickLabel(p, q1, q1Pos, false, c);
            DrawTickLabel(p, q3, q3Pos, false, c);
        }
        DrawTickLabel(p, mMax, roundEven(L - 10), true, c);
        DrawTickLabel(p, mMin, 10, true, c);
    }
}

void QVSlider::DrawTickLabel(QPainter &p, int value, int pos, bool signPosition, quint32 colour)
{
    // The end labels get a leading space where a minus sign would stand: 5 becomes " 5" while -5
    // stays. The space counts in the width used for centring.
    const QString text = (signPosition && value >= 0 ? QStringLiteral(" ") : QString()) + QString::number(value);
    const QFontMetrics fm(font());
    const int along = pos - fm.horizontalAdvance(text) / 2;
    p.setFont(font());
    p.setPen(rgb(colour));
    const QPoint topLeft = mOrientation == 1 ? QPoint(along, 26) : QPoint(26, along);
    // drawText expects the baseline, so the ascent is added to the wanted top edge.
    p.drawText(topLeft + QPoint(0, fm.ascent()), text);
}

void QVSlider::DrawThumb(QPainter &p)
{
    // Stores the origin that mouseMoveEvent tests against. The thumb's point lies 10 pixels
    // further along, in line with the tick of the same value.
    const int a = ValueToPixel(mValue);
    const bool h = mOrientation == 1;
    auto P = [h, a](int x, int y) { return h ? QPoint(a + x, y) : QPoint(y, a + x); };
    const SliderPalette &c = mPalette;
    auto ln = [&](int x1, int y1, int x2, int y2, int e) { line(p, P(x1, y1), P(x2, y2), c[e]); };
    auto pt = [&](std::initializer_list<std::pair<int, int>> pts, int e) {
        p.setPen(rgb(c[e]));
        for (const auto &q : pts)
            p.drawPoint(P(q.first, q.second));
    };
    ln(15, 4, 15, 15, 7);
    ln(6, 3, 15, 3, 4);
    ln(5, 4, 5, 15, 4);
    // Rectangles cannot go through P, so position and size are swapped by hand, and the gradient's
    // last argument changes with them. Both fills come before the details, which overwrite some of
    // their pixels.
    if (h) {
        FillGradientRect(p, a + 6, 4, 9, 3, c[3], c[4], 1);
        p.fillRect(QRect(a + 6, 7, 7, 8), rgb(c[2]));
    } else {
        FillGradientRect(p, 4, a + 6, 3, 9, c[3], c[4], 0);
        p.fillRect(QRect(7, a + 6, 8, 7), rgb(c[2]));
    }
    ln(14, 6, 14, 14, 4);
    ln(13, 7, 13, 14, 3);
    ln(5, 15, 8, 18, 3);
    ln(8, 15, 12, 15, 2);
    // Lines leave out their end pixel, so many ends and corners are set one by one. Later points
    // win where they overlap: (9, 17) is set here and again in the final call.
    pt({{9, 16}, {10, 16}, {9, 17}}, 2);
    pt({{15, 15}, {14, 16}}, 7);
    pt({{13, 14}}, 3);
    pt({{12, 14}, {12, 15}}, 6);
    pt({{12, 16}}, 3);
    pt({{11, 16}}, 6);
    pt({{11, 17}}, 3);
    pt({{10, 17}}, 6);
    pt({{10, 18}}, 3);
    pt({{14, 14}, {13, 15}, {12, 17}, {11, 18}, {13, 17}, {11, 19}}, 4);
    pt({{14, 15}, {13, 16}, {12, 18}}, 7);
    ln(6, 14, 9, 17, 5);
    ln(6, 15, 9, 18, 5);
    pt({{8, 18}, {9, 19}, {10, 20}}, 4);
    pt({{9, 18}, {10, 19}}, 3);
    pt({{9, 17}}, 6);
}

void QVSlider::ApplySizeRule()
{
    // resize() can call resizeEvent at once, which leads back here; the flag stops that inner
    // call, and a single redraw follows at the end.
    if (mSizing)
        return;
    mSizing = true;
    // Ticks end at pixel 24 across, so 25 is enough without labels. Label text starts at 26, which
    // needs the larger size.
    const bool small = mTickStyle >= 0 && mTickStyle <= 2;
    if (mOrientation == 1) {
        resize(width(), small ? 25 : 41);
    } else if (mOrientation == 2) {
        const QFontMetrics fm(font());
        resize(small ? 25 : fm.horizontalAdvance(QString::number(mMax)) + 33 + fm.horizontalAdvance(QString::number(mMin)),
               height());
    }
    mSizing = false;
    Redraw();
}

void QVSlider::resizeEvent(QResizeEvent *)
{
    // Restores the fixed dimension after a resize from outside and redraws the image at the new
    // size.
    ApplySizeRule();
}

void QVSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, mSurface);
}

// Focus, mouse and keys -------------------------------------------------------------

void QVSlider::focusInEvent(QFocusEvent *e)
{
    mFocus = true;
    BuildPalette();
    Redraw();
    QWidget::focusInEvent(e);
}

void QVSlider::focusOutEvent(QFocusEvent *e)
{
    mFocus = false;
    BuildPalette();
    Redraw();
    QWidget::focusOutEvent(e);
}

void QVSlider::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    mPressed = true;
    if (mOrientation == 1 || mOrientation == 2) {
        const QPoint pos = e->position().toPoint();
        // A press anywhere moves the value to the pointer at once. It is reported through
        // propertyChanged; ValueChange is emitted only by dragging.
        setValue(PixelToValue((mOrientation == 1 ? pos.x() : pos.y()) - 10));
    }
}

void QVSlider::mouseMoveEvent(QMouseEvent *e)
{
    if (mOrientation != 1 && mOrientation != 2)
        return;
    const QPoint pos = e->position().toPoint();
    const int along = mOrientation == 1 ? pos.x() : pos.y();
    const int across = mOrientation == 1 ? pos.y() : pos.x();
    // The bounds are exclusive: 6 to 14 pixels past the origin along the track, and 4 to 19
    // across.
    const bool onThumb = mThumbOrigin + 5 < along && along < mThumbOrigin + 15 && 3 < across && across < 20;
    // Once pressed, the pointer may leave the thumb. Unpressed moves off it leave the mark at its
    // last place, which is how the timer notices the departure.
    if (!mPressed && !onThumb)
        return;
    mCursorMark = e->globalPosition().toPoint();
    if (!MousePos.isActive())
        MousePos.start();
    // Compares the whole button set, so a drag pauses while another button is held too.
    if (e->buttons() == Qt::LeftButton) {
        setValue(PixelToValue(along - 10));
        emit ValueChange();
    }
}

void QVSlider::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const bool pressed = mPressed;
    // Cleared before the signals, so a handler that runs events no longer finds the button
    // pressed.
    mPressed = false;
    if (pressed) {
        emit Click();
        if (rect().contains(e->position().toPoint()))
            emit Click(); // the control's own click follows the release
    }
}

void QVSlider::MousePos_Timer()
{
    const QPoint now = QCursor::pos();
    // A shift of one pixel on either axis still counts as resting. Two or more ends the cycle, and
    // the next move on the thumb starts it again.
    if (std::abs(now.x() - mCursorMark.x()) >= 2 || std::abs(now.y() - mCursorMark.y()) >= 2) {
        mState = Idle;
        BuildPalette();
        Redraw();
        MousePos.stop();
    } else if (mPressed) {
        mState = Pressed;
        BuildPalette();
        Redraw();
        // Repeats with each tick while the button is held and the pointer rests.
        emit Click();
    } else {
        mState = Hover;
        BuildPalette();
        Redraw();
    }
    // Lets the repaint appear now. Other handlers may run inside this call, so code placed after
    // it must expect changed state.
    QCoreApplication::processEvents();
}

namespace {
int keyCodeOf(const QKeyEvent *e)
{
    // Arrows get fixed numbers because keyPressEvent compares with 37 to 40, whatever native codes
    // the platform sends.
    switch (e->key()) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
    }
    if (e->nativeVirtualKey() != 0)
        return int(e->nativeVirtualKey());
    return e->key() & 0xFFFF;
}
int shiftOf(const QKeyEvent *e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    // Adds up as bits: Shift with Ctrl gives 3, all three give 7.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}
} // namespace

void QVSlider::keyPressEvent(QKeyEvent *e)
{
    int keyCode = keyCodeOf(e);
    int shift = shiftOf(e);
    emit KeyDown(keyCode, shift); // a handler may change the key acted on
    // Min lies at the left or top, so Left and Up count down. Unlike setValue, these steps are
    // limited: Right on a value of 12 with Max 10 brings it back to 10.
    if ((mOrientation == 1 && keyCode == 37) || (mOrientation == 2 && keyCode == 38))
        setValue(std::max(mValue - 1, mMin));
    else if ((mOrientation == 1 && keyCode == 39) || (mOrientation == 2 && keyCode == 40))
        setValue(std::min(mValue + 1, mMax));
    // Only the first UTF-16 unit is sent, and keys without text send nothing.
    if (!e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        emit KeyPress(ascii);
    }
}

void QVSlider::keyReleaseEvent(QKeyEvent *e)
{
    int keyCode = keyCodeOf(e);
    int shift = shiftOf(e);
    emit KeyUp(keyCode, shift);
}

// Design-time properties ----------------------------------------------------------

void QVSlider::InitProperties()
{
    // Fields are set directly, without their signals, and before setFont, whose change event may
    // redraw from them.
    mBackColor = 0xFFFFFF;
    mForeColor = 0xC00000;
    mTabSelectColor = 38631;
    mOrientation = 1;
    mTickStyle = 0;
    mMin = 0;
    mMax = 10;
    mValue = 5;
    setFont(parentWidget() ? parentWidget()->font() : QApplication::font());
    BuildPalette();
}

void QVSlider::ReadProperties(const PropertyBag &bag)
{
    auto read = [&bag](const char *key, const QVariant &def) { return bag.ReadProperty(QString::fromLatin1(key), def); };
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    // The setters are bypassed because their limits depend on order: loading 20 to 30 over 0 to 10
    // through setMin would store 9.
    mBackColor = read("BackColor", 0xFFFFFF).toLongLong();
    mForeColor = read("ForeColor", 0xC00000).toLongLong();
    // This and setFont may redraw at once, still with the earlier range; the calls at the end
    // bring the picture up to date.
    QWidget::setEnabled(read("Enabled", true).toBool());
    setFont(read("Font", ambient).value<QFont>());
    mTabSelectColor = read("TabSelectColor", 38631).toLongLong();
    mOrientation = read("Orientation", 1).toInt();
    mTickStyle = read("TickStyle", 0).toInt();
    mMin = read("Min", 0).toInt();
    mMax = read("Max", 10).toInt();
    mValue = read("Value", 5).toInt();
    // Stored values come as they are; a range without width would have no
    // pixel scale, so Max is kept above Min.
    if (mMax <= mMin)
        mMax = mMin + 1;
    BuildPalette();
    ApplySizeRule();
}

void QVSlider::WriteProperties(PropertyBag &bag)
{
    auto write = [&bag](const char *key, const QVariant &v, const QVariant &def) {
        bag.WriteProperty(QString::fromLatin1(key), v, def);
    };
    const QFont ambient = parentWidget() ? parentWidget()->font() : QApplication::font();
    // The last argument repeats the default used in ReadProperties; change both together.
    write("BackColor", mBackColor, 0xFFFFFF);
    write("ForeColor", mForeColor, 0xC00000);
    write("Enabled", isEnabled(), true);
    write("Font", font(), ambient);
    write("TabSelectColor", mTabSelectColor, 38631);
    write("Orientation", mOrientation, 1);
    write("TickStyle", mTickStyle, 0);
    write("Min", mMin, 0);
    write("Max", mMax, 10);
    write("Value", mValue, 5);
    BuildPalette();
    Redraw();
}

} // namespace QvSeguimiento
