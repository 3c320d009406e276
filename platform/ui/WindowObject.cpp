// Wrapping and unwrapping of host windows passed through automation values.
#include "ui/WindowObject.h"

namespace qv::ui {

WindowObject::WindowObject(QWidget *widget) : m_widget(widget) {}

Variant WindowObject::wrap(QWidget *widget)
{
    return Variant(ObjectPtr(std::make_shared<WindowObject>(widget)));
}

QWidget *WindowObject::widgetOf(const Variant &value)
{
    if (!value.isObject() || value.isBlank()) // "Nothing" holds no window
        return nullptr;
    const auto window = std::dynamic_pointer_cast<WindowObject>(value.toObject());
    return window ? window->widget() : nullptr;
}

} // namespace qv::ui
