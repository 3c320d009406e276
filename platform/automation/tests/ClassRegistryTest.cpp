// Objects created by class name from a library loaded at run time, and
// members reached by name.
#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Returns 0 when f finishes without an error, so comparing the result with 429 or 438 also fails
// when nothing is thrown. Only AutomationError is caught, and description keeps its earlier text
// unless one arrives.
int errorNumberOf(const std::function<void()> &f, QString *description = nullptr)
{
    try {
        f();
    } catch (const AutomationError &e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

} // namespace

TEST(ClassRegistry, CreatesObjectFromModuleLoadedAtRunTime)
{
    ClassRegistry::setModuleLibrary(QStringLiteral("QvTestModule"), QStringLiteral("QvTestModule"));
    // Naming the library does not load it. This holds only while nothing in the process has
    // created a class from the module, so the test has to run before the others here.
    EXPECT_FALSE(ClassRegistry::isRegistered(QStringLiteral("QvTestModule.CThing")));
    // The lower-case name must still find the class, while className() answers with the spelling
    // the class itself gives.
    ObjectPtr thing = ClassRegistry::createObject(QStringLiteral("qvtestmodule.cthing"));
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->className(), QStringLiteral("QvTestModule.CThing"));

    thing->set(QStringLiteral("name"), QStringLiteral("Quovant"));
    EXPECT_EQ(thing->get(QStringLiteral("NAME")).toString(), QStringLiteral("Quovant"));

    // The list is a named variable because Greet writes into it: it reads "Ana" first, then
    // replaces element 0, which is checked below.
    VariantList args{QStringLiteral("Ana")};
    EXPECT_EQ(thing->callRef(QStringLiteral("Greet"), args).toString(),
              QStringLiteral("Hola Ana, soy Quovant"));
    EXPECT_EQ(args.at(0).toString(), QStringLiteral("greeted"));
}

TEST(ClassRegistry, UnknownClassGives429NamingIt)
{
    QString description;
    EXPECT_EQ(errorNumberOf([] { ClassRegistry::createObject(QStringLiteral("QvNada.CObject")); },
                            &description),
              429);
    EXPECT_TRUE(description.contains(QStringLiteral("QvNada.CObject"))) << description.toStdString();

    ClassRegistry::setModuleLibrary(QStringLiteral("QvTestModule"), QStringLiteral("QvTestModule"));
    // Here the library is known and holds CThing but no CNone, so the same 429 must carry a
    // different reason.
    EXPECT_EQ(errorNumberOf([] { ClassRegistry::createObject(QStringLiteral("QvTestModule.CNone")); },
                            &description),
              429);
    EXPECT_TRUE(description.contains(QStringLiteral("no such class"))) << description.toStdString();
}

TEST(ClassRegistry, UnknownMemberGives438)
{
    ClassRegistry::setModuleLibrary(QStringLiteral("QvTestModule"), QStringLiteral("QvTestModule"));
    ObjectPtr thing = ClassRegistry::createObject(QStringLiteral("QvTestModule.CThing"));
    QString description;
    // Call, set and get each look the name up, and each must answer 438 for a name CThing never
    // added.
    EXPECT_EQ(errorNumberOf([&] { thing->call(QStringLiteral("PrintReport_C06R02")); }, &description), 438);
    EXPECT_TRUE(description.contains(QStringLiteral("PrintReport_C06R02")));
    EXPECT_EQ(errorNumberOf([&] { thing->set(QStringLiteral("Nope"), 1); }), 438);
    EXPECT_EQ(errorNumberOf([&] { thing->get(QStringLiteral("Nope")); }), 438);
}
