// The entry object as the host drives it: menu codes dispatched to stand-in
// screens that keep the screen protocol, and the outcomes the host sees.
#include "RuntimeFixture.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "runtime/CObject.h"
#include "runtime/MenuDispatch.h"
#include "runtime/ModuleSettings.h"
#include "ui/BusyPointer.h"
#include "ui/WindowObject.h"

#include <QApplication>
#include <QPointer>

using namespace QvSeguimiento;
using QvSeguimiento::test::RuntimeFixture;

namespace {

// What the stand-in screens were asked, in order.
QStringList g_calls;
// Read by each FakeScreen when it is made. SetUp sets it back to true, so a test that clears it
// does not affect the next.
bool g_makeSucceeds = true;

// Stands in for a real screen: it logs each call under its object name and leaves procedure,
// embedding and unloading to ScreenForm, so those parts are really exercised.
class FakeScreen : public ScreenForm
{
public:
    explicit FakeScreen(bool withMode) : m_withMode(withMode) {}
    bool hasMode() const override { return m_withMode; }
    void setMode(const QString &mode) override
    {
        Mode = mode;
        g_calls << objectName() + QStringLiteral(".Mode=") + mode;
    }
    bool MakeForm() override
    {
        g_calls << objectName() + QStringLiteral(".MakeForm");
        // The procedure is created before the flag is looked at, so a screen told to fail has
        // already got that far. It returns before EmbedAndShow and therefore stays hidden.
        if (!CreateProcedure() || !g_makeSucceeds)
            return false;
        EmbedAndShow();
        return true;
    }
    void Form_Resize() override { g_calls << objectName() + QStringLiteral(".Form_Resize"); }
    bool hasProcedure() const { return bool(mProcedure); }
    QString Mode;

protected:
    void Form_Unload() override
    {
        g_calls << objectName() + QStringLiteral(".Form_Unload");
        // The base unload must still run after logging; the Kill test expects the procedure to be
        // gone afterwards.
        ScreenForm::Form_Unload();
    }

private:
    bool m_withMode;
};

const char *const kScreens[] = {"FObservacionesImportacion", "FObservacionesImportacionExcel", "FObservacionesABM",
                                "FAuditoriasSeguimiento", "FObservacionesSeguimiento"};

// Plays the host: it creates the entry object by its class name, sets its properties, and opens
// screens inside a plain container widget.
class DispatchTest : public RuntimeFixture
{
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        g_calls.clear();
        g_makeSucceeds = true;
        for (const char *name : kScreens) {
            // The prefix matches both import screens, which take no mode; the other three do. The
            // value is captured by copy because the factory runs later, after this loop variable
            // is gone.
            const bool withMode = !QLatin1String(name).startsWith(QLatin1String("FObservacionesImportacion"));
            RegisterScreen(QString::fromLatin1(name), [withMode] { return new FakeScreen(withMode); });
        }
        container.resize(800, 600);
        // The container has to be on screen, since a child of a hidden parent never counts as
        // visible and shownScreens would find nothing.
        container.show();
        entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
        entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&container));
    }
    void TearDown() override
    {
        // Releasing the entry unloads the screen it still holds, so it goes first, while the
        // container and the registrations exist. Screens are deleted later through the event
        // queue, and with no event loop running the deletions must be flushed by hand.
        entry.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char *name : kScreens)
            UnregisterScreen(QString::fromLatin1(name));
        RuntimeFixture::TearDown();
    }
    qv::Variant build(const QString &code)
    {
        entry->set(QStringLiteral("ObjectName"), code);
        return entry->call(QStringLiteral("Build"));
    }
    // Null when the entry holds no screen. The cast relies on every registered factory making a
    // FakeScreen.
    FakeScreen *held() const { return static_cast<FakeScreen *>(static_cast<CObject *>(entry.get())->screen()); }
    // Searches the container's children and not the entry, so it also finds earlier screens the
    // entry no longer holds.
    QList<FakeScreen *> shownScreens() const
    {
        QList<FakeScreen *> shown;
        for (FakeScreen *s : container.findChildren<FakeScreen *>())
            if (s->isVisible())
                shown << s;
        return shown;
    }

    // Declared before the entry, so it is destroyed after it.
    QWidget container;
    qv::ObjectPtr entry;
};

TEST_F(DispatchTest, EachMenuCodeOpensItsScreenWithItsMode)
{
    struct Case
    {
        const char *code;
        const char *screen; // nullptr: nothing opens
        const char *mode;   // nullptr: no mode set
    };
    // Codes match exactly: "m01sog" and " M01SOG" open nothing, although "M01SOG" does. One screen
    // can serve several codes and differ only by mode, as with G, S and A.
    const Case cases[] = {
        {"M01IMP", "FObservacionesImportacion", nullptr},
        {"M02IMP", "FObservacionesImportacionExcel", nullptr},
        {"M01NEW", "FObservacionesABM", "ADM"},
        {"M01CON", "FObservacionesABM", "CON"},
        {"M01INF", "FAuditoriasSeguimiento", nullptr}, // it has a mode, Build leaves it unset
        {"M01SOG", "FObservacionesSeguimiento", "G"},
        {"M02SOG", "FObservacionesSeguimiento", "S"},
        {"M03SOG", "FObservacionesSeguimiento", "A"},
        {"M01RES", nullptr, nullptr},
        {"m01sog", nullptr, nullptr},
        {" M01SOG", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Clears the previous row's screen, so that exactly one is expected below. The log is
        // emptied afterwards because the unloading writes to it.
        entry->call(QStringLiteral("Kill"));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_calls.clear();
        // Build returns false whether or not a screen opens, so the result says nothing and the
        // log and the container have to be checked.
        EXPECT_EQ(build(QString::fromLatin1(c.code)), qv::Variant(false));
        EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
        if (!c.screen) {
            EXPECT_TRUE(g_calls.isEmpty()) << g_calls.join(',').toStdString();
            EXPECT_TRUE(shownScreens().isEmpty());
            continue;
        }
        const QString screen = QString::fromLatin1(c.screen);
        QStringList expected;
        // The mode has to be set before MakeForm, and the log is compared in order. For "M01NEW"
        // it reads FObservacionesABM.Mode=ADM, then FObservacionesABM.MakeForm.
        if (c.mode)
            expected << screen + QStringLiteral(".Mode=") + QLatin1String(c.mode);
        expected << screen + QStringLiteral(".MakeForm");
        EXPECT_EQ(g_calls, expected);
        ASSERT_EQ(shownScreens().size(), 1);
        FakeScreen *s = shownScreens().first();
        EXPECT_EQ(s, held());
        EXPECT_EQ(s->objectName(), screen);
        EXPECT_EQ(qv::ui::WindowObject::widgetOf(s->HWndContainer), &container);
        EXPECT_EQ(s->geometry(), container.rect());
        EXPECT_TRUE(s->hasProcedure());
    }
}

TEST_F(DispatchTest, SettingsAndUserAreLoadedBeforeTheScreen)
{
    setUser(QStringLiteral("rnunez"));
    build(QStringLiteral("M02SOG"));
    EXPECT_EQ(Settings().mApplicationName, "QvSeguimiento");
    EXPECT_EQ(Settings().mProrrogaMax, 180);
    EXPECT_EQ(Settings().mUserLevel, 2);
    EXPECT_EQ(Settings().mEmpleado, "Ricardo Núñez");
    EXPECT_EQ(Settings().mListSeparator.toText().size(), 1);
}

TEST_F(DispatchTest, AnUnknownUserStillGetsTheScreenWithLevelMinusOne)
{
    setUser(QStringLiteral("admin"));
    build(QStringLiteral("M01SOG"));
    ASSERT_TRUE(Settings().mIsAdministrator);
    setUser(QStringLiteral("desconocido"));
    EXPECT_EQ(build(QStringLiteral("M01SOG")), qv::Variant(false));
    EXPECT_EQ(Settings().mUserLevel, -1);
    EXPECT_TRUE(Settings().mIsAdministrator); // left from the last load
    // The second Build adds a screen and leaves the first one open.
    EXPECT_EQ(shownScreens().size(), 2);
}

TEST_F(DispatchTest, ParametersThatCannotBeReadRaiseErrorFiveAndOpenNothing)
{
    // The first change removes every parameter; the second keeps them but puts text where a number
    // is needed. Both must end in the same error.
    for (const QString &change : {QStringLiteral("Delete From AplicationParameters;"),
                                  QStringLiteral("Update AplicationParameters Set ParameterValue = 'x' "
                                                 "Where ParameterId = 'HKEY_SEGUIMIENTO_PRORROGA_MAX';")}) {
        SCOPED_TRACE(change.toStdString());
        // The fixture is rebuilt by hand so that each change meets fresh data. Without it the
        // second change would run on the table the first one emptied.
        TearDown();
        SetUp();
        exec(change);
        try {
            build(QStringLiteral("M01SOG"));
            ADD_FAILURE() << "Build raised nothing";
        } catch (const qv::AutomationError &e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.source(), "[QvTessaS01.Build]");
            EXPECT_TRUE(e.description().startsWith("Invalid procedure call or argument")) << e.toString().toStdString();
        }
        // The busy pointer must be released on the error path too, and the failure must come
        // before any screen is created.
        EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
        EXPECT_TRUE(g_calls.isEmpty());
        EXPECT_EQ(held(), nullptr);
    }
}

TEST_F(DispatchTest, AScreenThatCannotBeMadeStaysHiddenAndNothingIsRaised)
{
    g_makeSucceeds = false;
    EXPECT_EQ(build(QStringLiteral("M01NEW")), qv::Variant(false));
    // The entry keeps the failed screen although it was never shown, so Kill can still reach and
    // delete it.
    ASSERT_NE(held(), nullptr);
    EXPECT_FALSE(held()->isVisible());
    EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
    QPointer<FakeScreen> hidden = held();
    entry->call(QStringLiteral("Kill"));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(hidden.isNull());
}

TEST_F(DispatchTest, AMenuCodeWhoseScreenIsNotBuiltOpensNothing)
{
    // The menu code itself stays known; only the screen behind it is gone. That is a different
    // path from an unknown code, with the same quiet outcome.
    UnregisterScreen(QStringLiteral("FObservacionesSeguimiento"));
    EXPECT_EQ(build(QStringLiteral("M01SOG")), qv::Variant(false));
    EXPECT_TRUE(g_calls.isEmpty());
    EXPECT_EQ(held(), nullptr);
    EXPECT_FALSE(qv::ui::BusyPointer::isBusy());
    EXPECT_EQ(entry->call(QStringLiteral("Resize")), qv::Variant(false));
    EXPECT_EQ(entry->call(QStringLiteral("Kill")), qv::Variant(false));
}

TEST_F(DispatchTest, ResizeAndKillReachOnlyTheLastScreen)
{
    build(QStringLiteral("M01SOG"));
    QPointer<FakeScreen> first = held();
    build(QStringLiteral("M01INF"));
    QPointer<FakeScreen> second = held();
    // Both screens must be alive and distinct here, or the checks below on which one is reached
    // would prove nothing.
    ASSERT_TRUE(first && second && first != second);
    EXPECT_EQ(shownScreens().size(), 2);

    g_calls.clear();
    container.resize(900, 700);
    EXPECT_EQ(entry->call(QStringLiteral("Resize")), qv::Variant(false));
    EXPECT_EQ(g_calls, QStringList{"FAuditoriasSeguimiento.Form_Resize"});
    EXPECT_EQ(second->geometry(), container.rect()); // screens fill their container

    g_calls.clear();
    EXPECT_EQ(entry->call(QStringLiteral("Kill")), qv::Variant(false));
    EXPECT_EQ(g_calls, QStringList{"FAuditoriasSeguimiento.Form_Unload"});
    // Unloading drops the procedure at once, while the widget itself lives until the deferred
    // deletion is flushed.
    EXPECT_FALSE(second->hasProcedure());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());

    // After Kill the entry holds nothing and does not fall back to the first screen, which is
    // still open.
    g_calls.clear();
    EXPECT_EQ(entry->call(QStringLiteral("Resize")), qv::Variant(false));
    EXPECT_EQ(entry->call(QStringLiteral("Kill")), qv::Variant(false));
    EXPECT_TRUE(g_calls.isEmpty());
}

TEST_F(DispatchTest, AScreenThatClosesItselfAndReleasingTheObject)
{
    build(QStringLiteral("M01CON"));
    QPointer<FakeScreen> closed = held();
    // The screen closes without the entry being told, so the Resize below must notice that it has
    // gone and not use a stale pointer.
    EXPECT_EQ(closed->KillForm(), false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(entry->call(QStringLiteral("Resize")), qv::Variant(false)); // nothing left to resize

    build(QStringLiteral("M01NEW"));
    QPointer<FakeScreen> open = held();
    g_calls.clear();
    entry.reset(); // the host releases the entry object
    // The unload is logged as soon as the entry is released, before any events are processed; only
    // the deletion waits for the queue.
    EXPECT_EQ(g_calls, QStringList{"FObservacionesABM.Form_Unload"});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
}

TEST_F(DispatchTest, TheHostInterfaceIsWriteOnly)
{
    for (const char *name : {"ObjectId", "ObjectLocation", "ReservedValue", "Parameters"})
        EXPECT_NO_THROW(entry->set(QString::fromLatin1(name), qint64(7))) << name;
    // The list is compared in order, so adding, removing or moving a member of the host interface
    // fails here.
    EXPECT_EQ(entry->memberNames(),
              (QStringList{"ApplicationName", "ObjectId", "ObjectName", "ObjectLocation", "hwnd", "ReservedValue",
                           "Parameters", "Build", "Kill", "Resize"}));
    EXPECT_THROW(entry->get(QStringLiteral("ObjectName")), qv::AutomationError);
}

} // namespace
