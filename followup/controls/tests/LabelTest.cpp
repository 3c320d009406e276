// The hover label: caption colours under the pointer and the buttons, the
// help icon and its balloon, the layout rules and the design-time
// properties.
#include "controls/CToolTipBaloon.h"
#include "controls/ColorValue.h"
#include "controls/QVLabel.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QElapsedTimer>
#include <QTimerEvent>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

class Label : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setGeometry(100, 100, 400, 200);
        label = new QVLabel(&form);
        label->setObjectName(QStringLiteral("lblEstado"));
        label->move(20, 20);
        label->resize(150, 20);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    void moveOver(QWidget *w)
    {
        const QPoint local(w->width() / 2, w->height() / 2);
        QCursor::setPos(w->mapToGlobal(local));
        QMouseEvent move(QEvent::MouseMove, QPointF(local), QCursor::pos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QWidget form;
    QVLabel *label = nullptr;
};

TEST_F(Label, CaptionColoursFollowPointerAndButtons)
{
    label->setForeColor(0x000080); // dark red
    label->setCaption(QStringLiteral("Estado"));
    moveOver(label->caption());
    EXPECT_EQ(label->captionColor(), resolveColor(38631));
    EXPECT_TRUE(label->isTimerActive());

    QTest::mousePress(label->caption(), Qt::LeftButton);
    EXPECT_EQ(label->captionColor(), resolveColor(0x8000));
    QTest::mouseRelease(label->caption(), Qt::LeftButton);
    EXPECT_EQ(label->captionColor(), resolveColor(38631)) << "released while still over the caption";

    // Moving onto the help icon counts as leaving: the colour returns within 100 ms.
    label->setBallonToolTipText(QStringLiteral("Ayuda"));
    QCursor::setPos(label->helpIcon()->mapToGlobal(QPoint(8, 8)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isTimerActive(); }, 30000));
    EXPECT_EQ(label->captionColor(), resolveColor(0x000080));

    // A release after the timer saw the pointer elsewhere puts back the saved colour.
    moveOver(label->caption());
    QTest::mousePress(label->caption(), Qt::LeftButton);
    QCursor::setPos(QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label->isTimerActive(); }, 30000));
    QTest::mouseRelease(label->caption(), Qt::LeftButton);
    EXPECT_EQ(label->captionColor(), resolveColor(0x000080));

    // The caption as the screen shows it, in the hover colour.
    moveOver(label->caption());
    const QImage img = label->grab().toImage();
    int hoverPixels = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < label->caption()->width(); ++x)
            hoverPixels += QColor(img.pixel(x, y)) == resolveColor(38631);
    EXPECT_GT(hoverPixels, 5);
}

TEST_F(Label, HelpTextLinesIconAndLayout)
{
    label->setAutoSize(true);
    label->setCaption(QStringLiteral("Riesgo"));
    const QFontMetrics fm(label->font());
    EXPECT_FALSE(label->helpIcon()->isVisible());
    EXPECT_EQ(label->width(), (fm.horizontalAdvance(QStringLiteral("Riesgo")) * 15 + 300 + 7) / 15 + (20 + 7) / 15)
        << "caption text + 300 twips, control + 20 twips";

    label->setBallonToolTipText(QStringLiteral("Primera|Segunda"));
    EXPECT_EQ(label->BallonToolTipText(), QStringLiteral("Primera\r\nSegunda\r\n"));
    EXPECT_TRUE(label->helpIcon()->isVisible());
    EXPECT_EQ(label->height(), 16);
    EXPECT_EQ(label->helpIcon()->geometry().right(), label->width() - 1) << "the icon settles at the right end";

    label->setBallonToolTipText(QString());
    EXPECT_TRUE(label->helpIcon()->isVisible()) << "an empty text keeps the icon";
    label->setCaption(QStringLiteral("Riesgo"));
    EXPECT_EQ(label->height(), label->caption()->height()) << "laid out as having no help text";

    // Without AutoSize the caption takes the control's size plus 50 twips.
    QVLabel fixed(&form);
    fixed.resize(150, 30);
    fixed.setCaption(QStringLiteral("Fijo"));
    EXPECT_EQ(fixed.caption()->size(), QSize(153, 33));
    fixed.setBallonToolTipText(QStringLiteral("Ayuda"));
    EXPECT_EQ(fixed.size(), QSize(150, 30));
    EXPECT_LE(fixed.helpIcon()->geometry().right(), 149) << "the icon stays inside the control";
}

TEST_F(Label, HelpBalloonComesUpOverTheIcon)
{
    label->setBallonToolTipText(QStringLiteral("Primera|Segunda"));
    CToolTipBaloon *b = label->balloon();
    EXPECT_EQ(b->DelayTime, 25);
    EXPECT_EQ(b->BackStyle, CToolTipBaloon::TTGdtH);
    EXPECT_TRUE(b->Shadow);
    EXPECT_EQ(b->Font.family(), QStringLiteral("Verdana"));
    moveOver(label->helpIcon());
    EXPECT_TRUE(b->Alive);
    // The balloon watches the icon from the next event on.
    moveOver(label->helpIcon());
    for (int i = 0; i < 27 && !b->tipWindow(); ++i) {
        QTimerEvent e(1);
        QApplication::sendEvent(label->helpIcon(), &e);
    }
    ASSERT_NE(b->tipWindow(), nullptr);
    const QFontMetrics fm(b->Font);
    EXPECT_GE(b->bodySize().height(), 3 * fm.height() + 16 + 13) << "title, two lines of help and the icon";

    // Leaving ends the cycle; the balloon's own initial values hold from then on.
    QCursor::setPos(QPoint(5, 5));
    QTimerEvent e(1);
    QApplication::sendEvent(label->helpIcon(), &e);
    EXPECT_EQ(b->tipWindow(), nullptr);
    EXPECT_EQ(b->DelayTime, 100);
    EXPECT_FALSE(b->Shadow);
}

// A person rests the pointer on the help icon of a label that also carries
// a plain tool-tip, as the console's labels do: the balloon comes up, stays
// long enough to be read, and no plain tool-tip shows over the icon; over
// the caption the plain tool-tip still shows.
TEST_F(Label, OverTheHelpIconOnlyTheBalloonShowsAndStays)
{
    const QString help = QStringLiteral("Nivel de riesgo de la observación");
    label->setAutoSize(true);
    label->setCaption(QStringLiteral("Riesgo"));
    label->setToolTip(help);
    label->setBallonToolTipText(help);
    QToolTip::hideText();
    QWidget *icon = label->helpIcon();
    QTest::mouseMove(icon, QPoint(6, 8));
    QTest::mouseMove(icon, QPoint(8, 8)); // the balloon watches the icon from the second move on
    // Waited for in 1 ms steps, so that the hover timer ticks at its own pace.
    QElapsedTimer resting;
    resting.start();
    while (!label->balloon()->tipWindow() && resting.elapsed() < 30000)
        QTest::qWait(1);
    ASSERT_NE(label->balloon()->tipWindow(), nullptr) << "the balloon never came up";
    const qint64 cameUp = resting.elapsed();
    EXPECT_GE(cameUp, 300) << "26 ticks of the system timer, not 26 ms";
    EXPECT_EQ(label->balloon()->tipWindow()->windowTitle(), QStringLiteral("QvSeguimiento balloon"));
    // Past the moment a plain tool-tip would come up, the balloon is still there, alone.
    while (label->balloon()->tipWindow() && resting.elapsed() < cameUp + 1500)
        QTest::qWait(1);
    EXPECT_NE(label->balloon()->tipWindow(), nullptr) << "gone after " << resting.elapsed() - cameUp << " ms";
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();

    // Over the caption: the plain tool-tip, and the balloon goes.
    QTest::mouseMove(label->caption(), QPoint(4, 4));
    QTest::mouseMove(label->caption(), QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return label->balloon()->tipWindow() == nullptr; }, 30000));
    QToolTip::hideText();
}

TEST_F(Label, PropertiesWrittenAndReadWithTheirDefaults)
{
    label->setCaption(QStringLiteral("Auditor"));
    label->setForeColorDown(0);
    label->setBallonToolTipText(QStringLiteral("Ayuda"));
    QStringList notices;
    QObject::connect(label, &QVLabel::propertyChanged, [&](const QString &n) { notices << n; });
    label->setCaption(QStringLiteral("Auditor"));
    EXPECT_EQ(notices, QStringList({QStringLiteral("Caption"), QStringLiteral("ToolTipText")}));
    EXPECT_THROW(label->setAlignment(40000), std::exception);

    MemoryPropertyBag bag;
    label->WriteProperties(bag);
    const QStringList order = {"Alignment", "AutoSize", "Caption", "Enabled", "Font", "FontBold", "FontItalic",
                               "FontName", "FontSize", "FontStrikeOut", "FontUnderline", "ForeColor", "BackColor",
                               "BackStyle", "ForeColorDown", "ForeColorOver", "MouseIcon", "MousePointer",
                               "ToolTipText", "BaloonToolTipText"};
    EXPECT_EQ(bag.writtenKeys, order);
    EXPECT_FALSE(bag.values.contains(QStringLiteral("ForeColorDown"))) << "black equals the bag's default";
    EXPECT_EQ(bag.values.value(QStringLiteral("ForeColorOver")).toLongLong(), 38631);
    EXPECT_EQ(bag.values.value(QStringLiteral("BaloonToolTipText")).toString(), QStringLiteral("Ayuda"));
    ASSERT_TRUE(bag.values.contains(QStringLiteral("AutoSize")));
    EXPECT_FALSE(bag.values.value(QStringLiteral("AutoSize")).toBool());

    QVLabel loaded(&form);
    loaded.setObjectName(QStringLiteral("lblOtro"));
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.Caption(), QStringLiteral("Auditor"));
    EXPECT_EQ(loaded.ForeColorDown(), 0) << "a stored black reads back as black";
    EXPECT_EQ(loaded.ForeColorOver(), 38631);
    EXPECT_TRUE(loaded.Enabled());
    EXPECT_FALSE(loaded.helpIcon()->isVisible()) << "no icon until the screen sets the text";
    EXPECT_TRUE(loaded.BallonToolTipText().isEmpty());

    MemoryPropertyBag empty;
    QVLabel fresh(&form);
    fresh.setObjectName(QStringLiteral("lblNuevo"));
    fresh.ReadProperties(empty);
    EXPECT_EQ(fresh.Caption(), QStringLiteral("lblNuevo"));
    EXPECT_FALSE(fresh.Enabled());
    EXPECT_TRUE(fresh.AutoSize());
    EXPECT_EQ(fresh.ForeColor(), 12999969);
}
