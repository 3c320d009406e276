// A host window as an automation value. The host writes it into a follow-up
// entry object's `hwnd`; the screen re-parents itself into the widget it
// wraps. The reference goes null, not dangling, when the window is deleted.
#pragma once
#include "automation/Object.h"

#include <QPointer>
#include <QWidget>

namespace qv::ui {

class WindowObject : public qv::Object
{
public:
    explicit WindowObject(QWidget *widget);
    QString className() const override { return QStringLiteral("Quovant.Window"); }

    QWidget *widget() const { return m_widget; }

    // An object reference wrapping `widget`, ready for a property write.
    static Variant wrap(QWidget *widget);
    // The widget a value refers to; nullptr when the value holds no
    // WindowObject or its window is gone.
    static QWidget *widgetOf(const Variant &value);

private:
    QPointer<QWidget> m_widget;
};

} // namespace qv::ui
