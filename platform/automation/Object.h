// Base of every object reachable by name: a table of properties and methods
// looked up without regard to letter case, and events that a holder can
// listen to. Derived classes fill the table in their constructor.
#pragma once
#include "automation/Variant.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace qv {

class Object : public std::enable_shared_from_this<Object>
{
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant &)>;
    // Arguments arrive by reference: a member may write back (ByRef).
    using Method = std::function<Variant(VariantList &)>;
    using EventHandler = std::function<void(const QString &event, VariantList &args)>;

    Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object();

    // The class name it was created by ("QvInformes.CObject").
    virtual QString className() const = 0;

    // Each throws AutomationError 438 (member not supported), naming the
    // member and the class, when the table has no such entry.
    Variant get(const QString &name);
    void set(const QString &name, const Variant &value);
    Variant call(const QString &name, VariantList args = {});
    Variant callRef(const QString &name, VariantList &args);

    bool hasProperty(const QString &name) const;
    bool hasMethod(const QString &name) const;
    // Member names in the order they were declared.
    QStringList memberNames() const { return m_order; }

    // Events raised by the object reach every connected handler, in order.
    int connectEvents(EventHandler handler);
    void disconnectEvents(int id);

protected:
    void addProperty(const QString &name, Getter get, Setter set = {});
    void addMethod(const QString &name, Method method);
    void raiseEvent(const QString &name, VariantList args = {});
    void raiseEventRef(const QString &name, VariantList &args);

private:
    struct Member
    {
        Getter get;
        Setter set;
        Method call;
    };
    const Member *find(const QString &name) const;
    [[noreturn]] void unsupported(const QString &name) const;

    QHash<QString, Member> m_members; // key: lower-case name
    QStringList m_order;
    QList<std::pair<int, EventHandler>> m_handlers;
    int m_nextHandler = 1;
};

} // namespace qv
