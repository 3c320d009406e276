// Name-table dispatch for automation objects.
#include "automation/Object.h"

#include "automation/AutomationError.h"

namespace qv {

Object::~Object() = default;

void Object::addProperty(const QString &name, Getter get, Setter set)
{
    // Creates an empty entry for a new name; an entry with none of its three functions is how the
    // next line knows the name has not been listed yet.
    Member &m = m_members[name.toLower()];
    if (!m.get && !m.set && !m.call)
        m_order << name;
    m.get = std::move(get);
    m.set = std::move(set);
}

void Object::addMethod(const QString &name, Method method)
{
    Member &m = m_members[name.toLower()];
    if (!m.get && !m.set && !m.call)
        m_order << name;
    // Only the call is set, so a property of the same name keeps its getter and setter in the
    // shared entry.
    m.call = std::move(method);
}

const Object::Member *Object::find(const QString &name) const
{
    auto it = m_members.constFind(name.toLower());
    return it == m_members.constEnd() ? nullptr : &it.value();
}

void Object::unsupported(const QString &name) const
{
    throw AutomationError::standard(AutomationError::MemberNotSupported,
                                    QStringLiteral("'%1' of %2").arg(name, className()));
}

Variant Object::get(const QString &name)
{
    const Member *m = find(name);
    if (m && m->get)
        return m->get();
    // A method read as if it were a property is called without arguments; the list exists because
    // methods take theirs by reference.
    if (m && m->call) {
        VariantList none;
        return m->call(none);
    }
    unsupported(name);
}

void Object::set(const QString &name, const Variant &value)
{
    const Member *m = find(name);
    // A property declared without a setter is read-only, and writing it gives the same error 438
    // as an unknown name.
    if (!m || !m->set)
        unsupported(name);
    m->set(value);
}

Variant Object::call(const QString &name, VariantList args)
{
    // The list is this call's own copy, so whatever the method writes back is lost; callers that
    // need it use callRef().
    return callRef(name, args);
}

Variant Object::callRef(const QString &name, VariantList &args)
{
    const Member *m = find(name);
    if (m && m->call)
        return m->call(args);
    // A property may be read with call syntax, but only without arguments.
    if (m && m->get && args.isEmpty())
        return m->get();
    unsupported(name);
}

bool Object::hasProperty(const QString &name) const
{
    const Member *m = find(name);
    return m && (m->get || m->set);
}

bool Object::hasMethod(const QString &name) const
{
    const Member *m = find(name);
    return m && m->call;
}

int Object::connectEvents(EventHandler handler)
{
    // Ids count up from 1 and are not given out again after a disconnect, so an old id can't
    // remove a newer handler.
    const int id = m_nextHandler++;
    m_handlers.append({id, std::move(handler)});
    return id;
}

void Object::disconnectEvents(int id)
{
    m_handlers.removeIf([id](const auto &h) { return h.first == id; });
}

void Object::raiseEvent(const QString &name, VariantList args)
{
    raiseEventRef(name, args);
}

void Object::raiseEventRef(const QString &name, VariantList &args)
{
    const auto handlers = m_handlers; // a handler may disconnect itself
    // All handlers share one argument list: each sees what the earlier ones wrote, and the raiser
    // gets the final state. A handler connected during the event waits for the next one, and one
    // disconnected meanwhile is still called.
    for (const auto &h : handlers)
        h.second(name, args);
}

} // namespace qv
