// Class factory table and on-demand loading of module libraries.
#include "automation/ClassRegistry.h"

#include "automation/AutomationError.h"
#include "system/SystemInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <dlfcn.h>

namespace qv {
namespace {

// The tables behind the static methods of ClassRegistry. Keys are lower case in both hashes, so
// lookups must lower the name first; names keeps the spelling of the first registration, in that
// order.
struct Registry
{
    QHash<QString, ClassRegistry::Factory> factories; // key: lower-case class name
    QStringList names;
    // From module to library name, without the "lib" and ".so" that loadModule() adds. Two modules
    // may share one library, as the last two do.
    QHash<QString, QString> libraries{
        {QStringLiteral("qvinformes"), QStringLiteral("QvInformes")},
        {QStringLiteral("qvseguimiento"), QStringLiteral("QvSeguimiento")},
        {QStringLiteral("kdpoolconnection"), QStringLiteral("qv_data")},
        {QStringLiteral("adodb"), QStringLiteral("qv_data")},
    };
    QStringList loadErrors;
};

// Created on first use, so a class that registers while its library's static objects are being set
// up finds the tables ready, whatever the order of that set-up.
Registry &registry()
{
    static Registry r;
    return r;
}

// Tries the library in each folder of the search path until one loads. The error text is written
// only when the result is false.
bool loadModule(const QString &module, QString *error)
{
    const QString lib = registry().libraries.value(module.toLower());
    if (lib.isEmpty()) {
        *error = QStringLiteral("no library serves module '%1'").arg(module);
        return false;
    }
    const QString file = QStringLiteral("lib%1.so").arg(lib);
    QStringList tried;
    for (const QString &dir : ClassRegistry::moduleSearchPath()) {
        const QString path = dir + QLatin1Char('/') + file;
        if (!QFileInfo::exists(path))
            continue;
        // Loading runs the library's static initialisers, and with them the QV_REGISTER_CLASS
        // lines, so its classes are in the table when dlopen returns. RTLD_NOW makes an unresolved
        // function fail here and not at its first call; RTLD_GLOBAL offers the symbols to
        // libraries loaded later.
        if (dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL))
            return true;
        // A file that exists but does not load is noted, and the next folder still gets its turn.
        tried << QString::fromLocal8Bit(dlerror());
    }
    *error = tried.isEmpty() ? QStringLiteral("%1 not found in %2")
                                   .arg(file, ClassRegistry::moduleSearchPath().join(QLatin1Char(':')))
                             : tried.join(QStringLiteral("; "));
    return false;
}

} // namespace

void ClassRegistry::registerClass(const QString &className, Factory factory)
{
    Registry &r = registry();
    const QString key = className.toLower();
    // Registering a name again replaces its factory but must not list the class twice.
    if (!r.factories.contains(key))
        r.names << className;
    r.factories.insert(key, std::move(factory));
}

bool ClassRegistry::isRegistered(const QString &className)
{
    return registry().factories.contains(className.toLower());
}

QStringList ClassRegistry::registeredClasses() { return registry().names; }

ObjectPtr ClassRegistry::createObject(const QString &className)
{
    Registry &r = registry();
    const QString key = className.toLower();
    QString why;
    if (!r.factories.contains(key)) {
        const int dot = className.indexOf(QLatin1Char('.'));
        // Refuses a name without a dot (-1) and one that begins with it (0). In
        // "QvInformes.CObject" the dot is at 10 and the module is the ten characters before it.
        if (dot <= 0) {
            why = QStringLiteral("not a class name");
        } else if (!loadModule(className.left(dot), &why)) {
            // why says what failed to load
        } else if (!r.factories.contains(key)) {
            why = QStringLiteral("module '%1' has no such class").arg(className.left(dot));
        }
    }
    // Looked up only after any loading, since registrations made by the library could invalidate
    // an earlier iterator.
    if (auto it = r.factories.constFind(key); it != r.factories.constEnd()) {
        if (ObjectPtr obj = it.value()())
            return obj;
        why = QStringLiteral("its factory returned no object");
    }
    throw AutomationError::standard(AutomationError::CannotCreateObject,
                                    QStringLiteral("'%1' (%2)").arg(className, why));
}

void ClassRegistry::setModuleLibrary(const QString &module, const QString &libraryName)
{
    registry().libraries.insert(module.toLower(), libraryName);
}

QStringList ClassRegistry::moduleSearchPath()
{
    QStringList dirs;
    const QString env = qEnvironmentVariable("QUOVANT_MODULE_PATH");
    // Empty parts are dropped, so "/a::/b" gives just /a and /b.
    if (!env.isEmpty())
        dirs << env.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The application object may not exist yet, for instance while static objects are set up; the
    // program's own link in /proc then gives the folder.
    if (QCoreApplication::instance())
        dirs << QCoreApplication::applicationDirPath();
    else
        dirs << QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
    // Its address lies inside this library, which tells moduleFolder() whose folder is wanted.
    static const int anchor = 0;
    dirs << sys::moduleFolder(&anchor);
    // The first of equal folders stays, so the order of preference is kept.
    dirs.removeDuplicates();
    return dirs;
}

} // namespace qv
