// Layout files: JSON, one object per layout with its own properties, its
// sections in report order and each section's controls; every key besides
// "name", "kind", "sections" and "controls" is a property set by name.
#include "automation/AutomationError.h"
#include "report/Layout.h"
#include "system/OutputFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qv::report {

namespace {

// Reads a layout from JSON and writes it back, going through the members that objects publish by
// name. Loading creates the layout, sets its own and its printer's properties, then adds each
// section and its controls, setting their properties as it goes. Errors from parsing, unknown
// kinds, names and property setters are raised again as error 321 with the file's name. Saving
// compares each object with a newly constructed one and writes only the differences, so loading
// relies on the constructors to supply what the file omits. Changing a constructor's default
// therefore changes what existing files mean.
Variant fromJson(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return Variant(v.toBool());
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // JSON has one number type, so whole values become integers: 1440 gives an Int, 12.5 a
        // Double. The bound lies just under 2^53, up to which a double holds every integer
        // exactly.
        if (d == std::floor(d) && std::abs(d) < 9e15)
            return Variant(qint64(d));
        return Variant(d);
    }
    case QJsonValue::String: return Variant(v.toString());
    // Null, arrays and objects come out as an empty value.
    default: return Variant();
    }
}

// Integers are written as doubles, and fromJson turns them back into integers. Types with no case
// here, dates among them, become null.
QJsonValue toJson(const Variant &v)
{
    switch (v.type()) {
    case Variant::Type::Bool: return v.toBool();
    case Variant::Type::Int: return double(v.toInt());
    case Variant::Type::Double: return v.toDouble();
    case Variant::Type::String: return v.toString();
    default: return QJsonValue();
    }
}

// Marked as never returning, so callers can go on to use a kind that is filled in only when its
// name was recognized.
[[noreturn]] void bad(const QString &file, const QString &what)
{
    throw AutomationError(321, QStringLiteral("QvReport"), QStringLiteral("Layout file %1: %2").arg(file, what));
}

void applyProperties(qv::Object &o, const QJsonObject &json, const QStringList &skip, const QString &file)
{
    // QJsonObject goes through its keys in sorted order, not the file's, so a property can't count
    // on another having been set before it by standing earlier in the file.
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Skipped keys must match in exact case here, while changedProperties ignores case.
        if (skip.contains(it.key()))
            continue;
        try {
            o.set(it.key(), fromJson(it.value()));
        } catch (const AutomationError &e) {
            bad(file, QStringLiteral("%1: %2").arg(it.key(), e.description()));
        }
    }
}

// Settable properties whose value differs from a fresh object's.
QJsonObject changedProperties(qv::Object &o, qv::Object &fresh, const QStringList &skip)
{
    QJsonObject out;
    for (const QString &name : o.memberNames()) {
        if (skip.contains(name, Qt::CaseInsensitive) || !o.hasProperty(name))
            continue;
        Variant v, d;
        try {
            v = o.get(name);
            d = fresh.get(name);
        } catch (const AutomationError &) {
            continue;
        }
        // Objects and arrays aren't written as properties, and a value equal to the default is
        // left out: a top margin of 1440 is omitted, one of 720 is written.
        if (v.isObject() || v.isArray() || v == d)
            continue;
        try {
            // Tries the setter on the throwaway object, so the one being saved isn't modified.
            fresh.set(name, v); // read-only members refuse
        } catch (const AutomationError &) {
            continue;
        }
        out.insert(name, toJson(v));
    }
    return out;
}

} // namespace

LayoutPtr Layout::fromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        bad(fileName, f.errorString());
    QJsonParseError err;
    const QJsonDocument json = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !json.isObject())
        bad(fileName, err.errorString());
    const QJsonObject root = json.object();
    // The file's name is used when it is loaded directly; create() replaces it with the name it
    // was asked for.
    auto layout = std::make_shared<Layout>(root.value(QStringLiteral("name")).toString(QStringLiteral("Layout")));
    applyProperties(*layout, root, {QStringLiteral("name"), QStringLiteral("sections"), QStringLiteral("Printer")}, fileName);
    // A file without a printer entry yields an empty object here, so the printer keeps its
    // defaults.
    applyProperties(*layout->m_printer, root.value(QStringLiteral("Printer")).toObject(), {}, fileName);
    for (const QJsonValue &sv : root.value(QStringLiteral("sections")).toArray()) {
        const QJsonObject so = sv.toObject();
        SectionKind kind;
        if (!sectionKindFromName(so.value(QStringLiteral("kind")).toString(), &kind))
            bad(fileName, QStringLiteral("section kind '%1'").arg(so.value(QStringLiteral("kind")).toString()));
        const QString name = so.value(QStringLiteral("name")).toString();
        SectionPtr s;
        if (kind == SectionKind::GroupFooter) {
            // Footers follow the file's order; appended after the others.
            if (layout->findObject(name))
                bad(fileName, QStringLiteral("duplicate name '%1'").arg(name));
            s = std::make_shared<Section>(kind, name);
            s->setLayout(layout.get());
            // Goes before the first page or report footer, or at the end if there is neither.
            // After a page header, a detail and a page footer, the index is 2. Files therefore
            // list group footers innermost first, unlike addGroup, which puts each new footer
            // ahead of the others.
            int at = int(layout->m_sections.size());
            for (int i = 0; i < layout->m_sections.size(); ++i)
                if (layout->m_sections[i]->kind() == SectionKind::PageFooter
                    || layout->m_sections[i]->kind() == SectionKind::ReportFooter) {
                    at = i;
                    break;
                }
            layout->m_sections.insert(at, s);
            layout->registerName(name, s);
        } else {
            try {
                s = layout->addSection(kind, name);
            } catch (const AutomationError &e) {
                // Raised again so that the message names the file as well as the duplicate
                // section.
                bad(fileName, e.description());
            }
        }
        // The controls are an array of objects rather than a property, and the loop below builds
        // them.
        applyProperties(*s, so, {QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("controls")}, fileName);
        for (const QJsonValue &cv : so.value(QStringLiteral("controls")).toArray()) {
            const QJsonObject co = cv.toObject();
            ControlKind ck;
            if (!controlKindFromName(co.value(QStringLiteral("kind")).toString(), &ck))
                bad(fileName, QStringLiteral("control kind '%1'").arg(co.value(QStringLiteral("kind")).toString()));
            ControlPtr c;
            try {
                c = s->addControl(ck, co.value(QStringLiteral("name")).toString());
            } catch (const AutomationError &e) {
                bad(fileName, e.description());
            }
            applyProperties(*c, co, {QStringLiteral("name"), QStringLiteral("kind")}, fileName);
        }
    }
    return layout;
}

void Layout::saveToFile(const QString &fileName) const
{
    QJsonObject root;
    root.insert(QStringLiteral("name"), m_name);
    Layout fresh;
    // Reading members by name needs a non-const object; changedProperties calls only getters on it
    // and sets values only on the fresh one.
    auto *self = const_cast<Layout *>(this);
    // The name and printer are written separately, and reading the pages could start a run of the
    // report in the middle of a save.
    const QStringList skipLayout{QStringLiteral("Name"), QStringLiteral("Printer"), QStringLiteral("Pages")};
    // registerName makes sections and controls members of the layout too; their names are skipped
    // here because they are written under the sections.
    QJsonObject props = changedProperties(*self, fresh, skipLayout + m_names.keys());
    for (auto it = props.begin(); it != props.end(); ++it)
        root.insert(it.key(), it.value());
    Printer freshPrinter;
    root.insert(QStringLiteral("Printer"), changedProperties(*m_printer, freshPrinter, {}));
    QJsonArray sections;
    for (const auto &s : m_sections) {
        QJsonObject so;
        so.insert(QStringLiteral("name"), s->name());
        so.insert(QStringLiteral("kind"), sectionKindName(s->kind()));
        // Built with the same kind and name, so that only what was set after construction counts
        // as a change.
        Section freshSection(s->kind(), s->name());
        const QJsonObject sp = changedProperties(*s, freshSection, {QStringLiteral("Name"), QStringLiteral("Kind")});
        for (auto it = sp.begin(); it != sp.end(); ++it)
            so.insert(it.key(), it.value());
        QJsonArray controls;
        for (const auto &c : s->controls()) {
            QJsonObject co;
            co.insert(QStringLiteral("name"), c->name());
            co.insert(QStringLiteral("kind"), controlKindName(c->kind()));
            Control freshControl(c->kind(), c->name());
            // The members listed here are passed over before being read, so their values never
            // reach the file.
            const QJsonObject cp = changedProperties(
                *c, freshControl, {QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("Picture"),
                                   QStringLiteral("object"), QStringLiteral("Recordset")});
            for (auto it = cp.begin(); it != cp.end(); ++it)
                co.insert(it.key(), it.value());
            controls.append(co);
        }
        // Written even when empty. Sections are saved in their current order, which loading needs
        // to nest the group footers as before.
        so.insert(QStringLiteral("controls"), controls);
        sections.append(so);
    }
    root.insert(QStringLiteral("sections"), sections);
    QString error;
    if (!qv::sys::OutputFile::write(fileName, QJsonDocument(root).toJson(QJsonDocument::Indented), &error))
        throw AutomationError(75, QStringLiteral("QvReport"),
                              QStringLiteral("Cannot write the layout file %1: %2").arg(fileName, error));
}

} // namespace qv::report
