// A host window handed to a module as an automation value, and read back.
#include "automation/AutomationError.h"
#include "ui/WindowObject.h"

#include <gtest/gtest.h>

using namespace qv;
using qv::ui::WindowObject;

TEST(WindowObject, WrapsAndUnwrapsTheHostWindow)
{
    auto *container = new QWidget;
    const Variant hwnd = WindowObject::wrap(container);
    ASSERT_TRUE(hwnd.isObject());
    EXPECT_EQ(hwnd.toObject()->className(), "Quovant.Window");
    EXPECT_EQ(WindowObject::widgetOf(hwnd), container);
    const Variant copy = hwnd; // a screen keeps it in HWndContainer and reads it back
    EXPECT_EQ(WindowObject::widgetOf(copy), container);

    delete container;
    EXPECT_EQ(WindowObject::widgetOf(hwnd), nullptr) << "a closed host window must not dangle";
}

TEST(WindowObject, OtherValuesHoldNoWindow)
{
    EXPECT_EQ(WindowObject::widgetOf(Variant()), nullptr);
    EXPECT_EQ(WindowObject::widgetOf(Variant::null()), nullptr);
    EXPECT_EQ(WindowObject::widgetOf(Variant(123456)), nullptr); // a bare handle number
    EXPECT_EQ(WindowObject::widgetOf(Variant(ObjectPtr())), nullptr);
}
