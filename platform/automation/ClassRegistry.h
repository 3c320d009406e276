// Creation of objects by class name ("QvInformes.CObject"). Classes register
// a factory when their library loads; a class whose library is not loaded
// yet has it loaded from the module folder the first time it is asked for,
// so one module reaches another without linking against it.
#pragma once
#include "automation/Object.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class ClassRegistry
{
public:
    using Factory = std::function<ObjectPtr()>;

    static void registerClass(const QString &className, Factory factory);
    static bool isRegistered(const QString &className);
    static QStringList registeredClasses();

    // Throws AutomationError 429 naming the class when it cannot be created.
    static ObjectPtr createObject(const QString &className);

    // Which library serves the classes of a module (the text before the
    // first '.' of a class name): "QvInformes" -> "QvInformes" loads
    // libQvInformes.so. Every module of the suite is mapped by default.
    static void setModuleLibrary(const QString &module, const QString &libraryName);
    // Folders searched for module libraries: $QUOVANT_MODULE_PATH (':'-separated),
    // then the folder of the running program, then the folder of this library.
    static QStringList moduleSearchPath();
};

// Registers `Type` (default-constructible Object) under `name` when the
// library that holds this line loads.
#define QV_REGISTER_CLASS(name, Type)                                                   \
    namespace {                                                                         \
    const bool qvRegistered_##Type = [] {                                               \
        ::qv::ClassRegistry::registerClass(QStringLiteral(name),                        \
                                           [] { return std::make_shared<Type>(); });    \
        return true;                                                                    \
    }();                                                                                \
    }

} // namespace qv
