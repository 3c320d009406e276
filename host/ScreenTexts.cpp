/*
 * Collects the texts by a depth-first walk in which a widget's own text comes before those of its
 * children, all appended to one list that visibleTexts owns and collect passes down.
 */
#include "ScreenTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QWidget>

namespace qv::host {

namespace {

void collect(const QWidget *w, QStringList *out)
{
    // A hidden widget ends the walk for its whole branch, so the pages of a tab that is not
    // showing add nothing.
    if (!w->isVisible())
        return;
    // Blank texts are dropped, but the rest keep their surrounding spaces.
    auto add = [out](const QString &text) {
        if (!text.trimmed().isEmpty())
            *out << text;
    };
    // Frames that draw their own caption publish it as a property.
    const QVariant caption = w->property("caption");
    // A widget without the property returns an invalid QVariant, which this type test rejects.
    if (caption.typeId() == QMetaType::QString)
        add(caption.toString());
    if (auto *label = qobject_cast<const QLabel *>(w))
        add(label->text());
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        add(button->text());
    else if (auto *group = qobject_cast<const QGroupBox *>(w))
        add(group->title());
    else if (auto *tabs = qobject_cast<const QTabBar *>(w))
        for (int i = 0; i < tabs->count(); ++i)
            add(tabs->tabText(i));
    for (const QObject *child : w->children())
        if (child->isWidgetType())
            collect(static_cast<const QWidget *>(child), out);
}

} // namespace

QStringList visibleTexts(const QWidget *root)
{
    QStringList texts;
    if (root)
        collect(root, &texts);
    return texts;
}

} // namespace qv::host
