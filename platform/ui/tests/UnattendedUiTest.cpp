// The unattended UI service: which button it presses, which folder or file
// it answers, what it records, and that it never shows or waits.
#include "ui/BusyPointer.h"
#include "ui/UnattendedUi.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace qv::ui;

namespace {

// The answer starts empty and the page count at zero, so whatever the tests later read there was
// filled in by the service.
Shown question(QStringList buttons)
{
    return Shown{QStringLiteral("message"), QStringLiteral("Quovant"), QStringLiteral("¿Confirma?"),
                 std::move(buttons), {}, 0};
}

} // namespace

// The table fixes the order of preference. Without answerYes, "No" wins over "Cancel", which wins
// over "OK"; with it, "Yes" or "OK" is pressed where offered. Retry and Cancel give "Cancel" under
// both settings, so answerYes does not turn into a retry. An empty button list gives an empty
// answer.
TEST(UnattendedUi, DefaultAnswersDeclineUnlessToldYes)
{
    struct Case
    {
        QStringList buttons;
        const char *withoutYes;
        const char *withYes;
    };
    const QList<Case> cases{
        {{"Yes", "No"}, "No", "Yes"},
        {{"Yes", "No", "Cancel"}, "No", "Yes"},
        {{"OK"}, "OK", "OK"},
        {{"OK", "Cancel"}, "Cancel", "OK"},
        {{"Retry", "Cancel"}, "Cancel", "Cancel"},
        {{"Abort", "Retry", "Ignore"}, "Abort", "Abort"},
        {{}, "", ""},
    };
    for (const Case &c : cases) {
        for (const bool yes : {false, true}) {
            // A new service for each combination keeps the record at one entry and the script
            // empty.
            UnattendedUi ui;
            ui.answerYes = yes;
            QDialog dialog;
            // "X" stands in no row of the table, so a result taken from the callback instead of
            // the button rules would fail the comparison.
            const QString pressed = ui.runModal(&dialog, question(c.buttons), [] { return QStringLiteral("X"); });
            const char *expected = yes ? c.withYes : c.withoutYes;
            EXPECT_EQ(pressed, QString::fromLatin1(expected)) << c.buttons.join('/').toStdString() << " yes=" << yes;
            EXPECT_FALSE(dialog.isVisible());
            // ASSERT, not EXPECT: first() on an empty list is not allowed, so the test must stop
            // here.
            ASSERT_EQ(ui.shown().size(), 1);
            EXPECT_EQ(ui.shown().first().answer, pressed);
            EXPECT_EQ(ui.shown().first().buttons, c.buttons);
        }
    }
}

// One script serves message boxes and folder dialogs alike: each call takes the next queued
// answer, whatever its kind, and falls back on the configured defaults when none is left.
TEST(UnattendedUi, QueuedAnswersComeFirstInOrder)
{
    UnattendedUi ui;
    ui.answerYes = true;
    ui.folder = QStringLiteral("/srv/informes");
    ui.queueAnswer(QStringLiteral("No"));
    ui.queueAnswer(QStringLiteral("Retry"));
    ui.queueAnswer(QStringLiteral("/tmp/otra"));

    // "No" comes back although answerYes is set, which shows the script is consulted before the
    // default.
    EXPECT_EQ(ui.runModal(nullptr, question({"Yes", "No"}), {}), "No");
    EXPECT_EQ(ui.runModal(nullptr, question({"Retry", "Cancel"}), {}), "Retry");
    // The third queued answer is taken as a path and wins over the configured folder.
    EXPECT_EQ(ui.browseForFolder(nullptr, QStringLiteral("Carpeta")), std::optional<QString>("/tmp/otra"));
    // Script spent: the defaults again.
    EXPECT_EQ(ui.runModal(nullptr, question({"Yes", "No"}), {}), "Yes");
    EXPECT_EQ(ui.browseForFolder(nullptr, QStringLiteral("Carpeta")), std::optional<QString>("/srv/informes"));
    EXPECT_EQ(ui.shown().size(), 5);

    ui.queueAnswer(QStringLiteral("Yes"));
    ui.clear();
    EXPECT_TRUE(ui.shown().isEmpty());
    // With answerYes off the default is "No", so a "Yes" here could only be the queued answer
    // surviving clear().
    ui.answerYes = false;
    EXPECT_EQ(ui.runModal(nullptr, question({"Yes", "No"}), {}), "No") << "clear() drops the script too";
}

// A cancelled dialog returns nullopt to its caller but still leaves a record, with an empty
// answer. The record keeps the order of the calls, so the indexes below follow them: 0 to 2 are
// cancelled, 3 and 4 are answered.
TEST(UnattendedUi, FolderAndFileDialogsAnswerOrCancel)
{
    UnattendedUi ui;
    // Nothing configured: every dialog is cancelled, and that is recorded.
    EXPECT_EQ(ui.browseForFolder(nullptr, QStringLiteral("Seleccione la carpeta")), std::nullopt);
    EXPECT_EQ(ui.openFileName(nullptr, QStringLiteral("Abrir"), QStringLiteral("Excel (*.xls *.xlsx)")),
              std::nullopt);
    EXPECT_EQ(ui.saveFileName(nullptr, QStringLiteral("Guardar"), QStringLiteral("PDF (*.pdf)")), std::nullopt);

    ui.folder = QStringLiteral("/tmp/salida");
    ui.file = QStringLiteral("/tmp/libro.xlsx");
    EXPECT_EQ(ui.browseForFolder(nullptr, QStringLiteral("Seleccione la carpeta")),
              std::optional<QString>("/tmp/salida"));
    EXPECT_EQ(ui.openFileName(nullptr, QStringLiteral("Abrir"), QStringLiteral("Excel (*.xls *.xlsx)")),
              std::optional<QString>("/tmp/libro.xlsx"));

    const QList<Shown> &s = ui.shown();
    // The indexing below needs all five entries, so a shorter list ends the test here.
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(s[0].kind, "folder");
    EXPECT_EQ(s[0].title, "Seleccione la carpeta");
    EXPECT_EQ(s[0].answer, "");
    EXPECT_EQ(s[1].kind, "open-file");
    // For file dialogs the filter is kept in the text field.
    EXPECT_EQ(s[1].text, "Excel (*.xls *.xlsx)");
    EXPECT_EQ(s[2].kind, "save-file");
    EXPECT_EQ(s[3].answer, "/tmp/salida");
    EXPECT_EQ(s[4].answer, "/tmp/libro.xlsx");
}

TEST(UnattendedUi, PreviewIsRecordedAndClosed)
{
    UnattendedUi ui;
    QWidget preview;
    preview.show();
    // The last argument asks for a modal preview, yet the call must come back with nobody there to
    // close the window.
    ui.showPreview(&preview, QStringLiteral("Orden de Trabajo"), 3, true);
    EXPECT_FALSE(preview.isVisible());
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().kind, "preview");
    EXPECT_EQ(ui.shown().first().title, "Orden de Trabajo");
    EXPECT_EQ(ui.shown().first().pages, 3);
    ui.showPreview(nullptr, QStringLiteral("Sin ventana"), 0, false); // no window: only recorded
    EXPECT_EQ(ui.shown().size(), 2);
}

// The service is global to the process, so the test ends by removing its own; otherwise later
// tests would get the unattended one.
TEST(UiServices, InstalledServiceServesUntilRemoved)
{
    EXPECT_FALSE(UiServices::instance().isUnattended());
    auto service = std::make_unique<UnattendedUi>();
    // Taken before the move, which leaves the unique_ptr empty; it serves to compare identity
    // only.
    UnattendedUi *raw = service.get();
    UiServices::install(std::move(service));
    EXPECT_EQ(&UiServices::instance(), raw);
    EXPECT_TRUE(UiServices::instance().isUnattended());
    UiServices::install(nullptr);
    EXPECT_FALSE(UiServices::instance().isUnattended());
}

// Qt keeps override cursors on a stack. If each setBusy(true) pushed one, a single setBusy(false)
// would leave the second hourglass showing; a null overrideCursor() proves the stack is empty.
TEST(BusyPointer, OneResetEndsAnyNumberOfBusyCalls)
{
    BusyPointer::setBusy(true);
    BusyPointer::setBusy(true);
    EXPECT_TRUE(BusyPointer::isBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    BusyPointer::setBusy(false);
    EXPECT_FALSE(BusyPointer::isBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        // Leaving the block ends the busy state through the scope's destructor.
        BusyScope busy;
        EXPECT_TRUE(BusyPointer::isBusy());
    }
    EXPECT_FALSE(BusyPointer::isBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A click the person gives while a call holds the event loop reaches the
// window system's queue, to be delivered once the call returns. A call that
// waited drops it (the pointer busy meanwhile); one that returned at once
// leaves the queue alone.
TEST(BlockingCall, AClickGivenDuringAWaitIsDroppedAndOneBeforeAShortCallIsNot)
{
    struct Case
    {
        const char *what;
        bool waits; // the call lasts past BlockingCall::kWaitMs
        int clicks;
    };
    const Case cases[] = {{"a call that waited", true, 0}, {"a call that returned at once", false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QPushButton button(QStringLiteral("Aceptar"));
        button.resize(200, 60);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        QWindow *window = button.windowHandle();
        // The centre of the 200 by 60 button.
        const QPointF at(100, 30);
        const QPointF global = button.mapToGlobal(at.toPoint());
        // The click as the window system hands it over: queued from another
        // thread (each half waits there until this thread takes it).
        std::atomic<bool> pressing{false};
        std::thread person([&] {
            // Set before the first event because that call blocks; the flag can only say the press
            // is about to be queued.
            pressing = true;
            qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, 1);
            qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, 2);
        });
        const auto pressQueued = [&] {
            // Sleeps instead of running events, which would deliver the click too early.
            while (!pressing)
                QThread::msleep(1);
            // Gives the other thread time to get from the flag into the queue.
            QThread::msleep(50);
        };
        if (c.waits) {
            BlockingCall call;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            QElapsedTimer held;
            held.start();
            pressQueued();
            // Tops the wait up to twice the threshold, counting the time pressQueued already took.
            // The floor of zero matters because msleep takes an unsigned number, and a negative
            // one would become a huge wait.
            QThread::msleep(std::max<qint64>(0, 2 * BlockingCall::kWaitMs - held.elapsed()));
        } else {
            // The press is queued before the call begins, and the call ends at once with its
            // block.
            pressQueued();
            BlockingCall call;
        }
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // Whatever is still queued reaches the button now, the release too.
        QTest::qWait(200);
        // Joined only after events have run: the thread is held until this one takes its events,
        // so joining earlier would lock both.
        person.join();
        EXPECT_EQ(clicks, c.clicks);
    }
    // An hourglass shown before stays after.
    BusyPointer::setBusy(true);
    {
        BlockingCall call;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    BusyPointer::setBusy(false);
}

TEST(UiServices, InteractiveModalPreviewHoldsTheCallerUntilClosed)
{
    // Makes sure the interactive service answers, whatever ran before.
    UiServices::install(nullptr);
    QWidget preview; // a plain window, not a dialog
    bool closedByUser = false;
    // A zero timer fires only once an event loop runs, and the test starts none itself, so it can
    // fire only inside showPreview. The flag being set afterwards proves that the call waited.
    QTimer::singleShot(0, &preview, [&] {
        closedByUser = true;
        preview.close();
    });
    // With the preview as context, this timer is dropped when the widget goes out of scope.
    QTimer::singleShot(5000, &preview, &QWidget::hide); // never hang the suite
    UiServices::instance().showPreview(&preview, QStringLiteral("Vista previa"), 1, true);
    EXPECT_TRUE(closedByUser) << "returned before the preview was closed";
    EXPECT_FALSE(preview.isVisible());
}

// The callback runs before the answer is chosen, so a test can fill in the dialog and queue the
// button for that same dialog.
TEST(UnattendedUi, DialogCallbackSeesTheDialogBeforeTheAnswer)
{
    UnattendedUi ui;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FBuscar"));
    QString seenTitle;
    QDialog *seen = nullptr;
    ui.onDialog = [&](QDialog *d, const Shown &what) {
        seen = d;
        seenTitle = what.title;
        d->setProperty("filled", true);
        ui.queueAnswer(QStringLiteral("OK"));
    };
    Shown what{QStringLiteral("dialog"), QStringLiteral("Buscar"), {}, {QStringLiteral("OK"), QStringLiteral("Cancel")}, {}, 0};
    // Without the callback's answer the default would cancel.
    EXPECT_EQ(ui.runModal(&dialog, what, [] { return QString(); }), QStringLiteral("OK"));
    EXPECT_EQ(seen, &dialog);
    EXPECT_EQ(seenTitle, QStringLiteral("Buscar"));
    EXPECT_TRUE(dialog.property("filled").toBool());
    EXPECT_EQ(ui.shown().first().answer, QStringLiteral("OK"));
}
