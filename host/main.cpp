// quovant: stands in for the suite's menu application. Drives the modules
// through their entry objects, created by class name.
#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("report")) {
        try {
            qv::ObjectPtr obj = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
            obj->set(QStringLiteral("ObjectName"), args.value(1));
            obj->call(QStringLiteral("Build"));
        } catch (const qv::AutomationError &e) {
            std::fprintf(stderr, "quovant: %s\n", e.toString().toLocal8Bit().constData());
            return 2;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: quovant report CODE\n");
    return 1;
}
