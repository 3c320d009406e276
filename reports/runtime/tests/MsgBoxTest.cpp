// The message box: button sets of both builds, result codes under the
// unattended UI, the fade-in and its beep, dragging, and a screenshot.
#include "runtime/FQVMsgBox.h"
#include "runtime/MFunctions.h"

#include "HeadingCheck.h"
#include "ui/UnattendedUi.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWheelEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

class MsgBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = qv::ui::UnattendedUi::install();
    }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }
    qv::ui::UnattendedUi *ui = nullptr;
};

// QVButtons -> visible buttons left to right, in each build.
struct SetCase
{
    int buttons;
    QStringList informes;
    QStringList seguimiento;
};

TEST_F(MsgBoxTest, ButtonSetsOfBothBuilds)
{
    const SetCase cases[] = {
        {0, {"OK"}, {"Cancel", "OK"}},
        {64, {"OK"}, {"Cancel", "OK"}},
        {7, {"OK"}, {"Cancel", "OK"}},
        {1, {"OK", "Cancel"}, {"OK", "Cancel"}},
        {2, {"Abort", "Retry", "Ignore"}, {"Abort", "Retry", "Ignore"}},
        {3, {"Yes", "No", "Cancel"}, {"Yes", "No", "Cancel"}},
        {4, {"Yes", "No"}, {"Yes", "No"}},
        {36, {"Yes", "No"}, {"Yes", "No"}},
        {5, {"Retry", "Cancel"}, {"Retry", "Cancel"}},
        {6, {"Yes", "Print", "No"}, {"Yes", "Print", "No"}},
    };
    for (const SetCase &c : cases) {
        SCOPED_TRACE(c.buttons);
        for (ModuleBuild build : {ModuleBuild::Informes, ModuleBuild::Seguimiento}) {
            FQVMsgBox box(build);
            box.QVButtons = c.buttons;
            box.Load();
            EXPECT_EQ(box.visibleButtonRoles(), build == ModuleBuild::Informes ? c.informes : c.seguimiento);
            EXPECT_FALSE(box.cmdQuit->isHidden());
            EXPECT_FALSE(box.IType->isHidden()); // one picture for every icon value
            // Every set ends at 6615 twips.
            int right = 0;
            for (QPushButton *b : box.findChildren<QPushButton *>())
                if (!b->isHidden() && b != box.cmdQuit)
                    right = std::max(right, b->x());
            EXPECT_EQ(right, FQVMsgBox::px(6615));
        }
    }
}

// Scripted answer -> code ShowMessage returns.
TEST_F(MsgBoxTest, ShowMessageReturnsTheCodeOfTheButtonPressed)
{
    const std::tuple<int, const char *, int> cases[] = {
        {36, "Yes", 6}, {36, "No", 3}, {36, "Close", 1}, {64, "OK", 4}, {64, "Close", 1},
        {1, "Cancel", 1}, {2, "Abort", 0}, {2, "Retry", 5}, {2, "Ignore", 2}, {6, "Print", 7},
        {64, "", 0},      // closed any other way
        {64, "Yes", 0},   // an answer the box does not offer
    };
    for (const auto &[buttons, answer, code] : cases) {
        SCOPED_TRACE(answer);
        ui->queueAnswer(QString::fromLatin1(answer));
        EXPECT_EQ(ShowMessage(QStringLiteral("¿Continuar?"), buttons, QStringLiteral("Quovant")), code);
    }
    EXPECT_EQ(FQVMsgBox::current(), nullptr);
}

TEST_F(MsgBoxTest, UnattendedRecordsTheMessageAndAnswersWithItsDefault)
{
    EXPECT_EQ(ShowMessage(QStringLiteral("La Exportación Finalizó con Éxito"), 64,
                          QString::fromUtf8(kModuleTitle)), FQVMsgBox::OK);
    EXPECT_EQ(ShowMessage(QStringLiteral("¿Borrar?"), 36, QStringLiteral("Quovant")), FQVMsgBox::No);
    ui->answerYes = true;
    EXPECT_EQ(ShowMessage(QStringLiteral("¿Borrar?"), 4, QStringLiteral("Quovant")), FQVMsgBox::Yes);
    ASSERT_EQ(ui->shown().size(), 3);
    const qv::ui::Shown &first = ui->shown()[0];
    EXPECT_EQ(first.kind, QStringLiteral("message"));
    EXPECT_EQ(first.title, QStringLiteral("Quovant - Módulo de Informes y Reportes"));
    EXPECT_EQ(first.text, QStringLiteral("La Exportación Finalizó con Éxito"));
    EXPECT_EQ(first.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 0, QStringLiteral("Quovant"), ModuleBuild::Seguimiento), FQVMsgBox::OK);
    EXPECT_EQ(ui->shown().last().buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("OK")}));
}

TEST_F(MsgBoxTest, FadeReachesFullOpacityAndBeepsOnce)
{
    const std::tuple<ModuleBuild, int, int> cases[] = {
        {ModuleBuild::Informes, 7, 50},
        {ModuleBuild::Seguimiento, 25, 20},
    };
    for (const auto &[build, ticks, firstAlpha] : cases) {
        FQVMsgBox box(build);
        box.QVButtons = 64;
        box.Load();
        EXPECT_EQ(box.alpha(), 10);
        EXPECT_TRUE(box.tmrFade->isActive());
        EXPECT_EQ(box.tmrFade->interval(), 100);
        // The fade is driven by hand alone: a tick of the live timer on a
        // busy machine would count twice.
        box.tmrFade->stop();
        ASSERT_FALSE(box.tmrFade->isActive());
        box.fadeTick();
        EXPECT_EQ(box.alpha(), firstAlpha);
        for (int t = 2; t < ticks; ++t)
            box.fadeTick();
        EXPECT_LT(box.alpha(), 255);
        EXPECT_EQ(box.beeps(), 0);
        box.fadeTick();
        EXPECT_GE(box.alpha(), 255);
        EXPECT_FALSE(box.tmrFade->isActive());
        EXPECT_EQ(box.beeps(), 1);
        EXPECT_DOUBLE_EQ(box.windowOpacity(), 1.0);
        box.fadeTick(); // a late tick
        EXPECT_EQ(box.beeps(), 1);
    }
}

TEST_F(MsgBoxTest, ButtonPressedDuringTheFadeClosesWithoutBeep)
{
    FQVMsgBox box;
    box.QVButtons = 4;
    box.Load();
    box.tmrFade->stop();
    ASSERT_FALSE(box.tmrFade->isActive());
    box.fadeTick();
    // Still fading when the button is pressed (no event runs a tick between).
    box.tmrFade->start();
    box.cmdYes->click();
    EXPECT_EQ(box.resultCode(), FQVMsgBox::Yes);
    EXPECT_FALSE(box.tmrFade->isActive());
    EXPECT_EQ(box.beeps(), 0);
}

TEST_F(MsgBoxTest, DraggingTheBackgroundOrThePanelMovesTheBox)
{
    FQVMsgBox box;
    box.QVButtons = 64;
    box.Load();
    box.move(100, 100);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    // Press on the panel (passed on to the form), move, release.
    QWidget *panel = box.QVContainer;
    const QPoint grip(200, 120);
    const QPoint topRule(2, FQVMsgBox::px(20) + 1), bottomRule(200, box.height() - FQVMsgBox::px(25) - 1);
    QImage shot = box.grab().toImage();
    EXPECT_NE(shot.pixelColor(topRule), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(bottomRule), QColor(Qt::black));
    QTest::mousePress(panel, Qt::LeftButton, {}, grip);
    // The press draws the two thin rules where the panel leaves the form uncovered.
    shot = box.grab().toImage();
    EXPECT_EQ(shot.pixelColor(topRule), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(bottomRule), QColor(Qt::black));
    QMouseEvent move(QEvent::MouseMove, QPointF(box.mapFromGlobal(panel->mapToGlobal(grip) + QPoint(30, 20))),
                     QPointF(panel->mapToGlobal(grip) + QPoint(30, 20)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QTest::mouseRelease(&box, Qt::LeftButton, {}, box.mapFromGlobal(panel->mapToGlobal(grip) + QPoint(30, 20)));
    EXPECT_EQ(box.pos(), start + QPoint(30, 20));
    // Other buttons do nothing.
    QTest::mousePress(&box, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(box.pos(), start + QPoint(30, 20));
    box.close();
}

TEST_F(MsgBoxTest, ScreenshotAtFullOpacityShowsTitleTextAndButtons)
{
    FQVMsgBox box;
    box.QVButtons = 36;
    box.Load();
    MakeLayered(&box);
    EXPECT_DOUBLE_EQ(box.windowOpacity(), 0.0);
    box.QVContainer->setCaption(QString::fromUtf8(kModuleTitle));
    box.LMessage->setText(QStringLiteral("No Hay Información para el Reporte Seleccionado"));
    box.tmrFade->stop();
    while (box.alpha() < 255)
        box.fadeTick();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage shot = box.grab().toImage();
    shot.save(QStringLiteral(QUOVANT_BINARY_DIR "/FQVMsgBox.png"));
    EXPECT_EQ(shot.size(), QSize(519, 154) * shot.devicePixelRatio());

    const auto darkIn = [&shot](QRect r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    // The form's blue shows at the left edge, outside the panel.
    EXPECT_EQ(shot.pixelColor(1, 70), QColor(0x2E, 0x43, 0x98));
    // Title in the caption bar, the message, the picture and two buttons.
    EXPECT_GT(darkIn(QRect(12, 4, 200, 16)), 20);
    EXPECT_GT(darkIn(box.LMessage->geometry().translated(box.QVContainer->pos())), 50);
    EXPECT_GT(darkIn(box.IType->geometry().translated(box.QVContainer->pos())), 50);
    EXPECT_GT(darkIn(box.cmdYes->geometry().translated(box.QVContainer->pos())), 5);
    EXPECT_GT(darkIn(box.cmdNo->geometry().translated(box.QVContainer->pos())), 5);
    EXPECT_EQ(darkIn(QRect(box.QVContainer->x() + FQVMsgBox::px(945), box.cmdYes->y(), 40, 15)), 0); // no OK
    box.close();
}

namespace {

QString linesOf(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Línea %1 del mensaje").arg(i);
    return lines.join(QStringLiteral("\r\n"));
}

// Where the message paints `text` (one of its lines), in the label's own
// coordinates; empty when it paints no such line.
QRectF paintedLine(FQVMsgBox &box, const QString &text)
{
    for (const qv::grid::testing::PaintedText &t : qv::grid::testing::paintedTexts(box.LMessage))
        if (t.text.trimmed() == text)
            return t.box;
    return {};
}

// The part of the label a reader sees, in the label's coordinates: as far as
// its scroll area (when it scrolls) and the box show it.
QRectF messageShown(FQVMsgBox &box)
{
    QRect shown = box.LMessage->rect();
    if (box.messageScrolls()) {
        const QWidget *viewport = box.LMessage->parentWidget();
        shown &= QRect(box.LMessage->mapFrom(viewport, QPoint(0, 0)), viewport->size());
    }
    shown &= QRect(box.LMessage->mapFrom(&box, QPoint(0, 0)), box.size());
    return shown;
}

} // namespace

// A message of up to four lines keeps the box's own size; a longer one grows
// the box downwards, buttons with it, and shows its last line; past two
// thirds of the screen it scrolls, and the wheel brings the last line in.
TEST_F(MsgBoxTest, ALongMessageGrowsTheBoxAndScrollsPastTwoThirdsOfTheScreen)
{
    const int tallest = QGuiApplication::primaryScreen()->availableGeometry().height() * 2 / 3;
    const std::tuple<int, bool, bool> cases[] = {
        // lines, grows, scrolls
        {1, false, false},
        {4, false, false},
        {12, true, false},
        {80, true, true},
    };
    for (const auto &[lines, grows, scrolls] : cases) {
        SCOPED_TRACE(lines);
        FQVMsgBox box(ModuleBuild::Seguimiento);
        box.QVButtons = 36;
        box.Load();
        const QPoint yes = box.cmdYes->pos();
        const QPoint no = box.cmdNo->pos();
        box.LMessage->setText(linesOf(lines));
        EXPECT_EQ(FQVMsgBox::MessageLines(box.LMessage->text()), lines);
        box.FitMessage();
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_EQ(box.width() * 15, 7785);
        EXPECT_EQ(box.height() * 15 > 2310, grows) << box.height();
        EXPECT_GE(box.height() * 15, 2310);
        EXPECT_LE(box.height(), std::max(154, tallest));
        EXPECT_EQ(box.messageScrolls(), scrolls);
        // Same buttons in the same order and places across; lower by the growth.
        EXPECT_EQ(box.visibleButtonRoles(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        const int growth = box.height() - 154;
        EXPECT_EQ(box.cmdYes->pos(), yes + QPoint(0, growth));
        EXPECT_EQ(box.cmdNo->pos(), no + QPoint(0, growth));
        EXPECT_EQ(box.cmdQuit->y(), FQVMsgBox::px(45));

        const QString last = QStringLiteral("Línea %1 del mensaje").arg(lines);
        if (scrolls) {
            auto *viewport = box.LMessage->parentWidget();
            for (int turn = 0; turn < 2 * lines; ++turn) {
                QWheelEvent wheel(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &wheel);
            }
        }
        const QRectF line = paintedLine(box, last);
        ASSERT_FALSE(line.isEmpty()) << "the last line is not painted";
        const QRectF shown = messageShown(box);
        EXPECT_TRUE(shown.contains(line)) << "line at " << line.top() << "-" << line.bottom() << ", shown "
                                          << shown.top() << "-" << shown.bottom();
        // Nothing of the message runs under the buttons.
        EXPECT_LE(box.LMessage->mapTo(&box, shown.bottomLeft().toPoint()).y(),
                  box.cmdYes->mapTo(&box, QPoint(0, 0)).y());
        box.close();
    }
}

// The box shown for real, as the interactive service runs it: the fade runs
// on its own timer, Escape does not close it, a message raised while it is
// up gets a box of its own and hands the module's reference back, and the
// X answers 1.
TEST(MsgBoxModalTest, RealModalRun)
{
    qv::ui::UiServices::install(nullptr);
    FQVMsgBox *outer = nullptr;
    FQVMsgBox *inner = nullptr;
    bool shownAfterEscape = false, fadedIn = false, outerBackAfterInner = false;
    int innerCode = -1;
    int centreOffset = -1;
    QTimer::singleShot(0, [&] {
        outer = FQVMsgBox::current();
        if (!outer)
            return;
        centreOffset = (outer->geometry().center() - outer->screen()->geometry().center()).manhattanLength();
        QTest::keyClick(outer, Qt::Key_Escape);
        shownAfterEscape = outer->isVisible();
        fadedIn = QTest::qWaitFor([&] { return outer->beeps() == 1; }, 5000);
        QTimer::singleShot(0, [&] {
            inner = FQVMsgBox::current();
            if (inner)
                inner->cmdYes->click();
        });
        innerCode = ShowMessage(QStringLiteral("¿Continuar?"), 4, QStringLiteral("Quovant"));
        outerBackAfterInner = FQVMsgBox::current() == outer && outer->isVisible();
        outer->cmdQuit->click();
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("No Hay Información para el Reporte Seleccionado"), 64,
                          QString::fromUtf8(kModuleTitle)), FQVMsgBox::Cancel);
    ASSERT_TRUE(outer);
    EXPECT_TRUE(shownAfterEscape);
    EXPECT_GE(centreOffset, 0);
    EXPECT_LE(centreOffset, 2); // centred on the screen
    EXPECT_TRUE(fadedIn);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(innerCode, FQVMsgBox::Yes);
    EXPECT_TRUE(outerBackAfterInner);
    EXPECT_EQ(FQVMsgBox::current(), nullptr);

    // Closed by any other way than a button: the code of Abort.
    QTimer::singleShot(0, [] {
        if (FQVMsgBox *box = FQVMsgBox::current())
            box->close();
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("x"), 64, QStringLiteral("Quovant")), FQVMsgBox::Abort);
}

// Return, and the keypad's Enter, press the default button of the set as in
// any dialog of the desktop: the first of the set as a desktop message box
// orders it (OK, Abort, Yes, Retry), wherever it stands here, OK beside
// Cancel in the follow-up module's box included. A key the box does not
// take leaves it open, and the X closes it (1).
TEST(MsgBoxModalTest, ReturnPressesTheDefaultButton)
{
    qv::ui::UiServices::install(nullptr);
    const struct
    {
        int buttons;
        Qt::Key key;
        int code;
    } cases[] = {
        {64, Qt::Key_Return, FQVMsgBox::OK},     {0, Qt::Key_Return, FQVMsgBox::OK},
        {1, Qt::Key_Return, FQVMsgBox::OK},      {2, Qt::Key_Return, FQVMsgBox::Abort},
        {3, Qt::Key_Return, FQVMsgBox::Yes},     {36, Qt::Key_Return, FQVMsgBox::Yes},
        {5, Qt::Key_Return, FQVMsgBox::Retry},   {6, Qt::Key_Return, FQVMsgBox::Yes},
        {64, Qt::Key_Enter, FQVMsgBox::OK},      {36, Qt::Key_Enter, FQVMsgBox::Yes},
    };
    for (ModuleBuild build : {ModuleBuild::Informes, ModuleBuild::Seguimiento}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.buttons) + (c.key == Qt::Key_Enter ? " Enter" : " Return")
                         + (build == ModuleBuild::Informes ? " QvInformes" : " QvSeguimiento"));
            bool closedByTheKey = false;
            QTimer::singleShot(0, [&] {
                FQVMsgBox *box = FQVMsgBox::current();
                if (!box)
                    return;
                QTest::keyClick(box, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
                closedByTheKey = !box->isVisible();
                if (!closedByTheKey)
                    box->cmdQuit->click();
            });
            const int code = ShowMessage(QString::fromUtf8("La Exportación Finalizó con Éxito"), c.buttons,
                                         QString::fromUtf8(kModuleTitle), build);
            EXPECT_TRUE(closedByTheKey);
            EXPECT_EQ(code, c.code);
        }
    }
}

} // namespace
