// Section properties by name and the control list.
#include "report/Section.h"

#include "automation/AutomationError.h"
#include "report/Layout.h"

namespace qv::report {

// Publishes a band's fields under names, as closures that read and write the members directly, and
// keeps its controls in the order they were added. The closures capture this, so a section has to
// stay at one address for as long as its properties are used. Name, Kind and Controls get a getter
// alone.
Section::Section(SectionKind kind, const QString &name) : m_kind(kind), m_name(name)
{
    addProperty(QStringLiteral("Name"), [this] { return Variant(m_name); });
    addProperty(QStringLiteral("Kind"), [this] { return Variant(sectionKindName(m_kind)); });
    addProperty(QStringLiteral("Height"), [this] { return Variant(height); },
                [this](const Variant &v) { height = int(v.toInt()); });
    addProperty(QStringLiteral("Visible"), [this] { return Variant(visible); },
                [this](const Variant &v) { visible = v.toBool(); });
    addProperty(QStringLiteral("DataField"), [this] { return Variant(dataField); },
                [this](const Variant &v) { dataField = v.toText(); });
    addProperty(QStringLiteral("NewPage"), [this] { return Variant(newPage); },
                [this](const Variant &v) { newPage = int(v.toInt()); });
    addProperty(QStringLiteral("CanGrow"), [this] { return Variant(canGrow); },
                [this](const Variant &v) { canGrow = v.toBool(); });
    addProperty(QStringLiteral("Controls"), [this] {
        // The list is built anew at each read, but its entries are the section's own controls,
        // shared and not copied.
        VariantList list;
        for (const auto &c : m_controls)
            list << Variant(ObjectPtr(c));
        return Variant(list);
    });
}

ControlPtr Section::addControl(ControlKind kind, const QString &name)
{
    // Tested before anything is built, so a refused name leaves both lists as they were. The test
    // and the registration below need the layout: setLayout has to come first for names to be held
    // unique.
    if (m_layout && m_layout->findObject(name))
        throw AutomationError(5, QStringLiteral("QvReport"),
                              QStringLiteral("A control named '%1' already exists in %2")
                                  .arg(name, m_layout->name()));
    auto c = std::make_shared<Control>(kind, name);
    // A plain pointer back: holding a control does not keep its section alive.
    c->setSection(this);
    m_controls << c;
    if (m_layout)
        m_layout->registerName(name, c);
    return c;
}

ControlPtr Section::control(const QString &name) const
{
    for (const auto &c : m_controls)
        if (c->name().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace qv::report
