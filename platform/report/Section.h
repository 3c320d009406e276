// One band of a layout (report header, page header, group header or
// footer, detail, page footer, report footer) with its controls. Height in
// twips; a zero-height section prints nothing but still raises its event.
#pragma once
#include "automation/Object.h"
#include "report/Control.h"

#include <QList>

namespace qv::report {

class Layout;

class Section : public qv::Object
{
public:
    Section(SectionKind kind, const QString &name);
    QString className() const override { return QStringLiteral("QvReport.Section"); }

    SectionKind kind() const { return m_kind; }
    QString name() const { return m_name; }
    Layout *layout() const { return m_layout; }
    void setLayout(Layout *l) { m_layout = l; }

    // Adds a control of that kind; names are unique within the layout.
    ControlPtr addControl(ControlKind kind, const QString &name);
    ControlPtr control(const QString &name) const;
    const QList<ControlPtr> &controls() const { return m_controls; }

    void setProperty(const QString &name, const Variant &value) { set(name, value); }

    int height = 0;
    bool visible = true;
    QString dataField;   // group sections
    int newPage = 0;     // 0 none, 1 before, 2 after, 3 both
    // True: the section grows to hold its lowest control and what grown
    // controls push down. False: it prints at `height`, leaving out controls
    // whose top is at or below it and cutting those that cross it.
    bool canGrow = true;

private:
    SectionKind m_kind;
    QString m_name;
    Layout *m_layout = nullptr;
    QList<ControlPtr> m_controls;
};

using SectionPtr = std::shared_ptr<Section>;

} // namespace qv::report
