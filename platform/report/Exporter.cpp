// Exporter members by name and the registry of formats.
#include "report/Exporter.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "report/Layout.h"

#include <QMap>

namespace qv::report {

namespace {
// Keeps a table from format key to class name and factory, and gives exporters their members by
// name. Registration fills this table and the class registry with the same factory, so a filter
// can be made by either route. Export by name finds the pages in its argument and passes them to
// the exportPages of the concrete filter.
struct Entry
{
    QString className;
    std::function<ExporterPtr()> factory;
};
QMap<QString, Entry> &formatsTable()
{
    // Built at the first call, so a registration run during static initialisation finds it ready.
    static QMap<QString, Entry> t;
    return t;
}
} // namespace

Exporter::Exporter()
{
    addProperty(QStringLiteral("FileName"), [this] { return Variant(fileName); },
                [this](const Variant &v) { fileName = v.toText(); });
    addProperty(QStringLiteral("Version"), [this] { return Variant(version); },
                [this](const Variant &v) { version = int(v.toInt()); });
    addMethod(QStringLiteral("Export"), [this](VariantList &a) {
        ObjectPtr o = a.value(0).toObject();
        // Pages are taken as they are; a layout is accepted too and supplies its own.
        if (auto pages = std::dynamic_pointer_cast<PageDocument>(o))
            exportPages(*pages);
        else if (auto layout = std::dynamic_pointer_cast<Layout>(o))
            exportPages(*layout->pages());
        else
            throw AutomationError::standard(AutomationError::TypeMismatch,
                                            QStringLiteral("Export of %1 takes the pages").arg(className()));
        return Variant();
    });
}

QString Exporter::className() const
{
    // The key is not lowered here, though registration lowers it: format() must return lower case,
    // or the name comes back empty.
    return formatsTable().value(format()).className;
}

ExporterPtr Exporter::create(const QString &format)
{
    auto it = formatsTable().constFind(format.toLower());
    if (it == formatsTable().constEnd())
        throw AutomationError::standard(AutomationError::CannotCreateObject,
                                        QStringLiteral("export filter '%1'").arg(format));
    return it->factory();
}

void Exporter::registerExporter(const QString &format, const QString &className,
                                std::function<ExporterPtr()> factory)
{
    // A second registration under the same key, in whatever case, replaces the first.
    formatsTable().insert(format.toLower(), Entry{className, factory});
    ClassRegistry::registerClass(className, [factory] { return ObjectPtr(factory()); });
}

QStringList Exporter::formats()
{
    return formatsTable().keys();
}

void Exporter::fail(const QString &what) const
{
    throw AutomationError(75, className(), what);
}

} // namespace qv::report
