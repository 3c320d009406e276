// The balloon tool-tip: placement beside the pointer, the balloon's shape,
// gradient and mixing arithmetic, the painted tip, and the hover cycle
// driven by the target's timer events.
#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "controls/CToolTipBaloon.h"
#include "controls/ColorValue.h"
#include "controls/TipDrawing.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

TEST(BalloonGeometry, PlacementBesideThePointer)
{
    const QSize screen(800, 600);
    struct Case { QPoint p; int w, h; bool balloon; int stemX, stemY; QRect window; };
    const Case cases[] = {
        // Room above: the tip goes above, stem at the bottom, right of the pointer.
        {{100, 300}, 120, 40, true, 17, -17, QRect(84, 243, 120, 57)},
        // P.x + W equal to the screen's width stays right; one more opens left.
        {{680, 300}, 120, 40, true, 17, -17, QRect(664, 243, 120, 57)},
        {{681, 300}, 120, 40, true, -17, -17, QRect(578, 243, 120, 57)},
        // Less than H + 20 below the top: below the pointer, stem on top.
        {{100, 59}, 120, 40, true, 17, 17, QRect(84, 77, 120, 57)},
        {{100, 60}, 120, 40, true, 17, -17, QRect(84, 3, 120, 57)},
        // No room below either: above all the same.
        {{100, 590}, 120, 700, true, 17, -17, QRect(84, -127, 120, 717)},
        // Plain rectangle: offsets of 2.
        {{100, 10}, 120, 40, false, 2, 2, QRect(99, 13, 120, 42)},
    };
    for (const Case &c : cases) {
        const TipPlacement t = placeTip(c.p, c.w, c.h, screen, c.balloon);
        EXPECT_EQ(t.stemX, c.stemX) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(t.stemY, c.stemY) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(t.window, c.window) << c.p.x() << "," << c.p.y();
    }
    // The stem's point lies next to the pointer: (P.x + 2, P.y + 18) right and below.
    const TipPlacement t = placeTip({100, 59}, 120, 40, screen, true);
    QRegion outline;
    const QRegion shape = buildTipShape(120, 40, t.stemX, t.stemY, true, &outline);
    EXPECT_TRUE(shape.contains(QPoint(100 + 2, 59 + 18) - t.window.topLeft()));
}

TEST(BalloonGeometry, StemAndCornersOfTheShape)
{
    const int W = 200, H = 50;
    QRegion outline;
    // Stem left, on top: the outermost row keeps column 18 only, the row next
    // to the body columns 18 to 34.
    QRegion shape = buildTipShape(W, H, 17, 17, true, &outline);
    auto row = [&shape, W](int y) {
        QList<int> cols;
        for (int x = 0; x < W; ++x)
            if (shape.contains(QPoint(x, y)))
                cols << x;
        return cols;
    };
    EXPECT_EQ(row(0), QList<int>({18}));
    EXPECT_EQ(row(16).size(), 17);
    EXPECT_EQ(row(16).first(), 18);
    EXPECT_EQ(row(16).last(), 34);
    EXPECT_EQ(row(17).first(), 5) << "top-left corner removes 5";
    EXPECT_EQ(row(18).first(), 4);
    EXPECT_EQ(row(17).last(), W - 6) << "top-right corner removes 5";
    EXPECT_EQ(row(17 + H - 1).last(), W - 6) << "bottom-right corner removes 5";
    EXPECT_EQ(row(17 + H - 2).last(), W - 4);
    // The outline still holds the last two pixels.
    EXPECT_TRUE(outline.contains(QPoint(W - 5, 17 + H - 1)));
    EXPECT_TRUE(outline.contains(QPoint(W - 4, 17 + H - 1)));
    EXPECT_FALSE(shape.contains(QPoint(W - 5, 17 + H - 1)));

    // Stem right, at the bottom: outermost row keeps W - 18 only.
    shape = buildTipShape(W, H, -17, -17, true, &outline);
    EXPECT_EQ(row(H + 16), QList<int>({W - 18}));
    EXPECT_EQ(row(H).first(), W - 34) << "the row next to the body loses W - 35";
    EXPECT_EQ(row(H).last(), W - 18);

    // Plain rectangle: the whole window.
    EXPECT_EQ(buildTipShape(W, H, 2, 2, false, &outline), QRegion(0, 0, W, H + 2));
}

TEST(BalloonGeometry, GradientAndMixArithmetic)
{
    QImage img(11, 3, QImage::Format_RGB32);
    paintGradient(img, qRgb(0, 0, 0), qRgb(100, 200, 5), true);
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(10, 1), qRgb(91, 182, 5)) << "span is the width; column W is outside";
    EXPECT_EQ(img.pixel(5, 0), qRgb(45, 91, 2)) << "45.45, 90.9, 2.27";

    QImage tip(2, 1, QImage::Format_RGB32);
    tip.setPixel(0, 0, qRgb(200, 5, 255));
    tip.setPixel(1, 0, qRgb(1, 2, 3));
    QImage black(2, 1, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage half = tip;
    blendWithScreen(half, black, 50);
    // 2.5 rounds to the even 2; 2.55 x 50 lies just below 127.5 in double precision.
    EXPECT_EQ(half.pixel(0, 0), qRgb(100, 2, 127));
    QImage full = tip;
    blendWithScreen(full, black, 100);
    EXPECT_EQ(full.pixel(0, 0), tip.pixel(0, 0));
    QImage none = tip;
    QImage white(2, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    blendWithScreen(none, white, 0);
    EXPECT_EQ(none.pixel(1, 0), qRgb(255, 255, 255));
}

class Balloon : public ::testing::Test
{
protected:
    void SetUp() override
    {
        target.setGeometry(200, 300, 60, 30);
        target.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
        pointAt(QPoint(10, 10));
    }
    void pointAt(QPoint local)
    {
        QCursor::setPos(target.mapToGlobal(local));
        QApplication::processEvents();
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            QTimerEvent e(4242); // any identifier counts
            QApplication::sendEvent(&target, &e);
        }
    }
    void hover()
    {
        // The real mouse move starts the 1 ms timer; the test counts its own ticks
        // and sends no event between them, so the real ones cannot interfere.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QCursor::pos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &move);
        tick(); // the first tick takes the pointer's position
    }
    QWidget target;
    CToolTipBaloon balloon;
};

TEST_F(Balloon, ComesUpAfterDelayStillTicksAndGoesAfterKillTime)
{
    balloon.ShowToolTip(&target, QStringLiteral("Title"), QStringLiteral("Line one\r\nLine two"), 0, 100);
    EXPECT_TRUE(balloon.Alive);
    balloon.DelayTime = 25;
    balloon.KillTime = 30; // above DelayTime, or the waiting cycle would reach the kill step first
    hover();
    tick(25);
    EXPECT_EQ(balloon.tipWindow(), nullptr);
    tick();
    ASSERT_NE(balloon.tipWindow(), nullptr) << "the 26th still tick shows the tip";
    EXPECT_TRUE(balloon.tipWindow()->isVisible());
    tick(30);
    EXPECT_NE(balloon.tipWindow(), nullptr);
    tick();
    EXPECT_EQ(balloon.tipWindow(), nullptr) << "destroyed on the 31st tick after the showing";
    EXPECT_FALSE(balloon.Alive);
    EXPECT_EQ(balloon.DelayTime, 100) << "properties back to their initial values";
    EXPECT_EQ(balloon.KillTime, 500);
    tick(200);
    EXPECT_EQ(balloon.tipWindow(), nullptr) << "no tip again while the pointer stays";

    // An expired tip still recorded: the next ShowToolTip only clears it.
    balloon.ShowToolTip(&target, QStringLiteral("T"), QStringLiteral("x"), 0, 100);
    EXPECT_FALSE(balloon.Alive);
    balloon.ShowToolTip(&target, QStringLiteral("T"), QStringLiteral("x"), 0, 100);
    EXPECT_TRUE(balloon.Alive);
}

TEST_F(Balloon, MovementRestartsTheCountAndLeavingEndsTheCycle)
{
    balloon.ShowToolTip(&target, QStringLiteral("Title"), QStringLiteral("Text"), 0, 100);
    balloon.DelayTime = 25;
    balloon.Shadow = true;
    hover();
    tick(20);
    QCursor::setPos(target.mapToGlobal(QPoint(20, 12))); // no events processed: only the position moves
    tick();
    EXPECT_EQ(balloon.tickCount(), 0);
    tick(25);
    EXPECT_EQ(balloon.tipWindow(), nullptr);
    tick();
    ASSERT_NE(balloon.tipWindow(), nullptr);

    QCursor::setPos(QPoint(5, 5)); // off the target
    tick();
    EXPECT_EQ(balloon.tipWindow(), nullptr);
    EXPECT_FALSE(balloon.tipRecorded());
    EXPECT_FALSE(balloon.isHovering());
    EXPECT_FALSE(balloon.Shadow);
    EXPECT_EQ(balloon.DelayTime, 100);
}

TEST_F(Balloon, ClickHidesTheTipAndLeavesTheObjectArmed)
{
    balloon.ShowToolTip(&target, QStringLiteral("Title"), QStringLiteral("Text"), 0, 100);
    balloon.DelayTime = 3;
    hover();
    tick(4);
    ASSERT_NE(balloon.tipWindow(), nullptr);
    QTest::mousePress(&target, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(balloon.tipWindow(), nullptr);
    EXPECT_TRUE(balloon.Alive);
    EXPECT_TRUE(balloon.isShown());
    tick(300);
    EXPECT_EQ(balloon.tipWindow(), nullptr) << "no tip until the pointer has left once";

    // ShowToolTip with a tip on screen removes it without arming.
    CToolTipBaloon other;
    other.ShowToolTip(&target, QStringLiteral("T"), QStringLiteral("x"), 0, 100);
    other.DelayTime = 1;
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QCursor::pos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    tick(3);
    ASSERT_NE(other.tipWindow(), nullptr);
    other.ShowToolTip(&target, QStringLiteral("T"), QStringLiteral("x"), 0, 100);
    EXPECT_EQ(other.tipWindow(), nullptr);
    EXPECT_TRUE(other.Alive);
}

TEST_F(Balloon, PaintsFillOutlineIconAndText)
{
    balloon.ShowToolTip(&target, QStringLiteral("Title"), QStringLiteral("Some help"), CToolTipBaloon::TTI_INFO, 100);
    balloon.BackColor = 0x00FFFF; // yellow
    balloon.TextColor = 0x800000; // dark blue
    QCursor::setPos(target.mapToGlobal(QPoint(30, 15)));
    hover();
    balloon.DelayTime = 0;
    tick();
    // Without a move the first tick only takes the position; the next shows.
    if (!balloon.tipWindow())
        tick();
    ASSERT_NE(balloon.tipWindow(), nullptr);
    const QImage img = balloon.tipImage();
    const QSize body = balloon.bodySize();
    EXPECT_EQ(img.size(), QSize(body.width(), body.height() + 17));
    // Above the pointer, stem at the bottom: body rows [0, H).
    EXPECT_EQ(img.pixel(body.width() / 2, 0), qRgb(0, 0, 128)) << "outline on the top edge";
    EXPECT_EQ(img.pixel(body.width() - 3, 3), qRgb(255, 255, 0)) << "solid fill";
    EXPECT_EQ(img.pixel(18, body.height() + 16), qRgb(0, 0, 128)) << "the stem's outermost pixel";
    // The icon: 16 pixels at (12, 8), not the fill colour everywhere.
    bool iconSeen = false;
    for (int y = 8; y < 24; ++y)
        for (int x = 12; x < 28; ++x)
            iconSeen = iconSeen || img.pixel(x, y) != qRgb(255, 255, 0);
    EXPECT_TRUE(iconSeen);
    // Some text pixels in the text colour under the title.
    int textPixels = 0;
    for (int y = body.height() / 2; y < body.height() - 2; ++y)
        for (int x = 10; x < body.width() - 10; ++x)
            textPixels += img.pixel(x, y) != qRgb(255, 255, 0);
    EXPECT_GT(textPixels, 10);
    EXPECT_EQ(balloon.tipWindow()->geometry().size(), img.size());
}

TEST_F(Balloon, KillTimeNotAboveDelayTimeResetsTheWaitingCycle)
{
    balloon.ShowToolTip(&target, QStringLiteral("Title"), QStringLiteral("Text"), 0, 100);
    balloon.DelayTime = 200;
    balloon.KillTime = 150;
    hover();
    tick(150);
    EXPECT_EQ(balloon.tipWindow(), nullptr);
    EXPECT_EQ(balloon.DelayTime, 100) << "the kill step came first and reset the properties";
    EXPECT_TRUE(balloon.Alive);
    tick();
    EXPECT_NE(balloon.tipWindow(), nullptr) << "the count is past the new DelayTime: the next still tick shows";
}

TEST_F(Balloon, MeasuringTitleIconAndEmptyTitle)
{
    const QFontMetrics fm(balloon.Font);
    balloon.ShowToolTip(&target, QString(), QStringLiteral("one\r\ntwo"), 0, 100);
    EXPECT_EQ(balloon.bodySize().height(), fm.height() + 2 * fm.height()) << "empty title: one blank line, no 13";
    balloon.ShowToolTip(&target, QString(), QStringLiteral("one\r\ntwo"), CToolTipBaloon::TTI_ERROR, 100);
    const int withIcon = balloon.bodySize().height();
    EXPECT_EQ(withIcon, 3 * fm.height() + 16);
    balloon.ShowToolTip(&target, QStringLiteral("T"), QStringLiteral("x"), 0, 100);
    EXPECT_EQ(balloon.bodySize().height(), 2 * fm.height() + 13);
    EXPECT_FALSE(balloon.Font.bold()) << "the font is left regular";

    // Gradients write the resolved colours back.
    balloon.BackStyle = CToolTipBaloon::TTGdtV;
    balloon.DelayTime = 0;
    hover();
    tick(2);
    ASSERT_NE(balloon.tipWindow(), nullptr);
    EXPECT_FALSE(isSystemColor(balloon.GradientColorStart));
    EXPECT_EQ(quint32(balloon.GradientColorStart), resolveColorValue(0x80000018));
}

TEST_F(Balloon, AutomationClassAndOverflow)
{
    qv::ObjectPtr o = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CToolTipBaloon"));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->get(QStringLiteral("DelayTime")).toInt(), 100);
    EXPECT_EQ(o->get(QStringLiteral("TextColor")).toInt(), 0x80000012);
    o->set(QStringLiteral("IconSize"), 72);
    EXPECT_EQ(o->get(QStringLiteral("IconSize")).toInt(), 72);

    try {
        balloon.ShowToolTip(&target, QStringLiteral("T"), QStringLiteral("x"), 0, 256);
        FAIL() << "no overflow";
    } catch (const qv::AutomationError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_FALSE(balloon.Alive);
}
