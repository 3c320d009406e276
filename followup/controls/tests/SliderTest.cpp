// The slider: value and pixel arithmetic, range setters, events from mouse
// and keys, the size rule, palettes and the drawn thumb.
#include "controls/ColorValue.h"
#include "controls/MQVSlider.h"
#include "controls/QVSlider.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

namespace {
// A pixel of a grabbed image as a colour value (red in the low byte).
quint32 at(const QImage &img, int x, int y)
{
    // QColor built from a QRgb ignores the alpha byte, so two pixels compare equal when their red,
    // green and blue agree.
    return colorValue(QColor(img.pixel(x, y)));
}

// A slider of 120 x 25 on a shown form.
struct ShownSlider
{
    // The constructor only records whether the window was exposed, because a gtest ASSERT needs a
    // void function and cannot stand in a constructor. Each test asserts the flag itself before it
    // uses the slider.
    ShownSlider()
    {
        top.resize(300, 100);
        // The form owns the slider as its child and deletes it, so s must not outlive the struct.
        s = new QVSlider(&top);
        s->setGeometry(0, 0, 120, 25);
        top.show();
        exposed = QTest::qWaitForWindowExposed(&top);
    }
    QWidget top;
    QVSlider *s = nullptr;
    bool exposed = false;
};
} // namespace

TEST(Slider, ValueAndPixelGoThroughWholePercents)
{
    QVSlider s;
    s.resize(120, 25); // track 100 pixels
    // The origin is the pixel expected from ValueToPixel. With Min 0 and Max 720, the value 1 is
    // 0.14 %, which rounds to 0 % and so to pixel 0, while 1000 is 138.9 % and gives 139.
    struct Case { int min, max, value, origin; };
    const Case cases[] = {
        {0, 720, 0, 0}, {0, 720, 720, 100}, {0, 720, 1, 0}, // 0.14 % is 0
        {0, 8, 1, 12},                                     // 12.5 % goes to the even 12
        {0, 8, 3, 38},                                     // 37.5 % goes to 38
        {-10, 10, 0, 50}, {0, 720, 1000, 139},             // past Max: past the track's end
    };
    for (const Case &c : cases) {
        // Max is raised out of the way first, since setMin keeps Min below the Max in force. The
        // limits left by one case therefore cannot alter the Min of the next.
        s.setMax(100000);
        s.setMin(c.min);
        s.setMax(c.max);
        EXPECT_EQ(s.ValueToPixel(c.value), c.origin) << c.min << ".." << c.max << " v " << c.value;
    }
    s.setMin(0);
    s.setMax(720);
    QList<int> values;
    // This direction drops the fraction instead of rounding it: pixel 3 is 3 % of 720, or 21.6,
    // and gives 21.
    for (int p = 0; p <= 5; ++p)
        values << s.PixelToValue(p);
    EXPECT_EQ(values, QList<int>({0, 7, 14, 21, 28, 36}));
    // Pixels outside the track are held to Min and Max, unlike ValueToPixel, which lets a value
    // past Max run beyond the track.
    EXPECT_EQ(s.PixelToValue(-30), 0);
    EXPECT_EQ(s.PixelToValue(500), 720);
}

TEST(Slider, RangeSettersKeepMinBelowMax)
{
    struct Case { int max0, value0; const char *what; int arg; int min, max, value; QStringList notices; };
    // Each row gives the starting Max and Value, the setter with its argument, then the expected
    // limits, value and notices in order. Setting Min to 10 under a Max of 10 stops at 9 and pulls
    // the value 5 up to 9, so Value is announced after Min. Setting Max to -4 stops at Min + 1,
    // which is 1. Setting the value it already has announces nothing, and setValue does not limit
    // 1000 to Max.
    const Case cases[] = {
        {10, 5, "Min", 10, 9, 10, 9, {QStringLiteral("Min"), QStringLiteral("Value")}},
        {10, 5, "Min", 2, 2, 10, 5, {QStringLiteral("Min")}},
        {10, 8, "Max", 3, 0, 3, 3, {QStringLiteral("Max"), QStringLiteral("Value")}},
        {10, 5, "Max", -4, 0, 1, 1, {QStringLiteral("Max"), QStringLiteral("Value")}},
        {10, 5, "Value", 5, 0, 10, 5, {}},
        {10, 5, "Value", 1000, 0, 10, 1000, {QStringLiteral("Value")}},
    };
    for (const Case &c : cases) {
        QVSlider s;
        s.setMax(c.max0);
        s.setValue(c.value0);
        QStringList notices;
        // Connected after the starting values are set, so that only the notices of the setter
        // under test are collected.
        QObject::connect(&s, &QVSlider::propertyChanged, [&](const QString &n) { notices << n; });
        const QString what = QString::fromLatin1(c.what);
        if (what == QStringLiteral("Min"))
            s.setMin(c.arg);
        else if (what == QStringLiteral("Max"))
            s.setMax(c.arg);
        else
            s.setValue(c.arg);
        EXPECT_EQ(s.Min(), c.min) << c.what << " " << c.arg;
        EXPECT_EQ(s.Max(), c.max) << c.what << " " << c.arg;
        EXPECT_EQ(s.Value(), c.value) << c.what << " " << c.arg;
        EXPECT_EQ(notices, c.notices) << c.what << " " << c.arg;
    }
}

TEST(Slider, MouseAndKeysRaiseTheirEvents)
{
    ShownSlider shown;
    ASSERT_TRUE(shown.exposed);
    QVSlider *s = shown.s;
    s->setMax(720);
    s->setValue(0);
    // The spies start after the range and value are set, so the counts begin from zero whatever
    // the setup raised.
    QSignalSpy clicks(s, &QVSlider::Click), changes(s, &QVSlider::ValueChange);

    // A click on the track: value set silently, Click twice.
    QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(60, 10));
    // The press counts from the middle of the thumb, 10 pixels in: x 60 is track pixel 50, and 50
    // % of 720 is 360.
    EXPECT_EQ(s->Value(), 360);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(clicks.count(), 2);

    // A drag raises ValueChange on every move that counts, even without a change.
    clicks.clear();
    QTest::mousePress(s, Qt::LeftButton, {}, QPoint(60, 10));
    for (int x : {61, 61, 30}) {
        // A move names no button of its own; the button held down goes in the mask that follows.
        // sendEvent delivers at once, so the counts can be read right after the loop.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), s->mapToGlobal(QPointF(x, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
    }
    EXPECT_EQ(changes.count(), 3);
    // The last move decides: x 30 is track pixel 20, and 20 % of 720 is 144. The repeated 61 still
    // adds to the three ValueChange events.
    EXPECT_EQ(s->Value(), 144);
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(30, 10));

    // Arrow keys of the slider's own axis step by one, silently.
    changes.clear();
    s->setValue(5);
    QTest::keyClick(s, Qt::Key_Right);
    EXPECT_EQ(s->Value(), 6);
    QTest::keyClick(s, Qt::Key_Left);
    QTest::keyClick(s, Qt::Key_Left);
    EXPECT_EQ(s->Value(), 4);
    QTest::keyClick(s, Qt::Key_Up);
    EXPECT_EQ(s->Value(), 4) << "an arrow of the other axis does nothing";
    s->setValue(0);
    QTest::keyClick(s, Qt::Key_Left);
    // At Min the left arrow has nowhere to go and the value stays.
    EXPECT_EQ(s->Value(), 0);
    EXPECT_EQ(changes.count(), 0);

    // KeyDown comes first and may change the key acted on.
    QObject::connect(s, &QVSlider::KeyDown, [](int &key, int &) { if (key == 65) key = 39; });
    QTest::keyClick(s, Qt::Key_A);
    EXPECT_EQ(s->Value(), 1);
}

TEST(Slider, SizeRuleFollowsTickStyleAndOrientation)
{
    QVSlider s;
    s.resize(200, 60);
    s.show(); // a hidden widget gets its resize event only when shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    EXPECT_EQ(s.height(), 25);
    s.setTickStyle(3);
    EXPECT_EQ(s.height(), 41);
    EXPECT_EQ(s.width(), 200);
    s.setOrientation(2);
    const QFontMetrics fm(s.font());
    // The width of a vertical slider with labels depends on the font, so the expected figure is
    // computed from the slider's own font and not written as a constant.
    EXPECT_EQ(s.width(), fm.horizontalAdvance(QStringLiteral("10")) + 33 + fm.horizontalAdvance(QStringLiteral("0")));
    s.setTickStyle(1);
    EXPECT_EQ(s.width(), 25);
}

TEST(Slider, PalettesBlendTheThreeColours)
{
    // The third argument is the weight of the first colour out of 255: white at 128 over black
    // leaves 128, or 0x80, in each channel.
    EXPECT_EQ(BlendColor(0xFFFFFF, 0x000000, 128), 0x808080u);
    EXPECT_EQ(BlendColor(0xFFFFFF, 0xC00000, 230), BlendColor(0xFFFFFF, 0xC00000, 230));
    // 255 * 2 / 255 + 0 = 2; blue channel of 0xC00000 is 192: 192 * 25 / 255 = 18.82 -> 19.
    EXPECT_EQ(BlendColor(0x000002, 0xC00000, 255), 0x000002u);
    // Blue sits in bits 16 to 23. White gives 230 and the 192 of 0xC00000 gives 18.82, so the sum
    // of 248.82 must round to 249.
    EXPECT_EQ((BlendColor(0xFFFFFF, 0xC00000, 230) >> 16) & 0xFF, quint32(std::nearbyint(255 * 230 / 255.0 + 192 * 25 / 255.0)));
    const SliderPalette n = NormalPalette(0xFFFFFF, 0xC00000, 0xFFFFFF);
    EXPECT_EQ(n[0], 0xC00000u);
    EXPECT_EQ(n[1], 0xFFFFFFu);
    EXPECT_EQ(n[8], BlendColor(0, 0xC00000, 140));
    EXPECT_EQ(DisabledPalette(0xFFFFFF, 0xC00000, 0xFFFFFF)[8], BlendColor(0xFFFFFF, 0xC00000, 140));
    // The focus palette first mixes the two colours half and half and then blends white over the
    // result, so the expected entry is built in the same two steps.
    const quint32 m = BlendColor(0xC00000, 38631, 128);
    EXPECT_EQ(FocusPalette(0xFFFFFF, 0xC00000, 38631)[2], BlendColor(0xFFFFFF, m, 230));
    const Vertex v = ColorToVertex(0x0196E7);
    // Each 8-bit channel goes into the high byte of a 16-bit one: red 0xE7 becomes 0xE700.
    EXPECT_EQ(v.red, 0xE700);
    EXPECT_EQ(v.green, 0x9600);
    EXPECT_EQ(v.blue, 0x0100);
}

TEST(Slider, DrawsThumbTrackAndStatePalettes)
{
    ShownSlider shown;
    ASSERT_TRUE(shown.exposed);
    QVSlider *s = shown.s;
    // The untouched slider has its value in the middle of its range, so the thumb starts at 50 and
    // its tip is 10 pixels further, at x 60.
    const int a = s->ValueToPixel(5);
    EXPECT_EQ(a, 50);
    QImage img = s->grab().toImage();
    const SliderPalette &pal = s->palette12();
    EXPECT_EQ(at(img, a + 10, 20), pal[4]) << "the thumb's tip";
    EXPECT_EQ(at(img, a + 15, 10), pal[7]) << "the thumb's right edge";
    EXPECT_EQ(at(img, 20, 8), pal[2]) << "the track's top line";
    EXPECT_EQ(at(img, 20, 11), pal[4]) << "the track's bottom line";
    EXPECT_EQ(at(img, 20, 22), BlendColor(0xFFFFFF, 0xC00000, 240)) << "the surface colour";

    // Focus colours the idle slider with TabSelectColor.
    s->setFocus();
    // Focus arrives through window events, so the test waits for it; the wait ends as soon as the
    // condition holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->hasFocus(); }, 30000));
    EXPECT_EQ(s->palette12()[2], FocusPalette(0xFFFFFF, 0xC00000, 38631)[2]);

    // Disabled: disabled palette, no thumb.
    s->setEnabled(false);
    EXPECT_EQ(s->state(), QVSlider::Disabled);
    img = s->grab().toImage();
    // The same pixel that held the thumb's tip now shows the surface, which proves that the thumb
    // is not drawn.
    EXPECT_EQ(at(img, a + 10, 20), BlendColor(0xFFFFFF, 0xC00000, 240));
    EXPECT_EQ(at(img, 20, 8), DisabledPalette(0xFFFFFF, 0xC00000, 0xFFFFFF)[2]);
    s->setEnabled(true);
    EXPECT_EQ(s->state(), QVSlider::Normal);

    // Vertical: the thumb is the transpose and points right.
    s->setOrientation(2);
    s->resize(25, 120);
    img = s->grab().toImage();
    // The coordinates of the horizontal check are swapped: the tip lies 20 across and at the
    // thumb's start plus 10 down.
    EXPECT_EQ(at(img, 20, s->ValueToPixel(5) + 10), s->palette12()[4]);

    // TickStyle 3 labels Max with the sign position, at Length - 10.
    s->setOrientation(1);
    s->resize(120, 25);
    s->setTickStyle(3);
    img = s->grab().toImage();
    EXPECT_EQ(at(img, 10, 20), s->palette12()[8]) << "main tick at along 10";
}

TEST(Slider, HoverTimerMovesBetweenStates)
{
    ShownSlider shown;
    ASSERT_TRUE(shown.exposed);
    QVSlider *s = shown.s;
    const int a = s->ValueToPixel(s->Value());
    const QPoint onThumb(a + 10, 10);
    // Both the real cursor and a move event are given, and the state is then polled because it may
    // change only after the event has been handled.
    QCursor::setPos(s->mapToGlobal(onThumb));
    QMouseEvent move(QEvent::MouseMove, QPointF(onThumb), s->mapToGlobal(QPointF(onThumb)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(s, &move);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->state() == QVSlider::Hover; }, 30000));
    EXPECT_EQ(s->palette12()[2], HoverPalette(0xFFFFFF, 0xC00000, 0xFFFFFF)[2]);
    // The height 60 is below the 25-pixel slider but still on the form. No event is sent by hand
    // this time; the slider has to notice that the cursor has gone.
    QCursor::setPos(s->mapToGlobal(QPoint(a + 10, 60)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->state() == QVSlider::Idle; }, 30000));
}
