// The interactive UI service and the process-wide choice of service.
#include "ui/UiServices.h"

#include "ui/FileDialogs.h"
#include "system/UserNotice.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace qv::ui {
namespace {

// Shows the program's modal windows for real and holds the single service that callers reach
// through UiServices::instance(). File requests all end in chooseFiles, which builds and runs one
// dialog; folder choices are also noted for lastFolderChosen(). Notices from lower layers arrive
// through a sink set at load time and go to the log or, on the application's thread, through
// runModal. The base class adds a mail draft handover that blocks its caller while an external
// program runs.
class InteractiveUi : public UiServices
{
public:
    bool isUnattended() const override { return false; }

    QString runModal(QDialog *dialog, Shown, const std::function<QString()> &pressed) override
    {
        // `pressed` is asked only after exec() returns, when the dialog's result is settled;
        // without it the answer is empty, the same as a closed window.
        dialog->exec();
        return pressed ? pressed() : QString();
    }

    std::optional<QString> browseForFolder(QWidget *parent, const QString &title,
                                           const QString &startFolder) override
    {
        // The temporary dialog lives until the end of this statement, so it is destroyed before
        // the choice is used.
        const auto chosen = runFileDialog(*makeFolderDialog(parent, title, startFolder));
        if (!chosen)
            return std::nullopt;
        noteFolderChosen(chosen->first());
        return chosen->first();
    }

    std::optional<QString> openFileName(QWidget *parent, const QString &title,
                                        const QString &filter, const QString &startFolder) override
    {
        FileRequest request;
        request.title = title;
        request.filter = filter;
        request.start = startFolder;
        const auto chosen = chooseFiles(parent, request);
        // first() is valid here: runFileDialog returns nothing rather than an empty list.
        return chosen ? std::optional<QString>(chosen->first()) : std::nullopt;
    }

    std::optional<QString> saveFileName(QWidget *parent, const QString &title,
                                        const QString &filter, const QString &suggested) override
    {
        FileRequest request;
        request.save = true;
        request.title = title;
        request.filter = filter;
        request.start = suggested;
        const auto chosen = chooseFiles(parent, request);
        return chosen ? std::optional<QString>(chosen->first()) : std::nullopt;
    }

    // Must stay overridden: openFileName and saveFileName above call it, while the base version
    // calls them, so without this one they would recurse without end.
    std::optional<QStringList> chooseFiles(QWidget *parent, const FileRequest &request) override
    {
        return runFileDialog(*makeFileDialog(parent, request));
    }

    void showPreview(QWidget *window, const QString &, int, bool modal) override
    {
        if (!modal) {
            window->show();
            return;
        }
        if (auto *dlg = qobject_cast<QDialog *>(window)) {
            dlg->exec();
            return;
        }
        // A modal preview that is a plain window must still hold the caller
        // until it closes: the caller releases the report right after.
        window->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        // Declared after the loop, so it is destroyed first and never holds a pointer to a dead
        // loop.
        HideWatcher watcher(window, &loop);
        // Covers a window deleted while the loop runs.
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        window->show();
        // A window already hidden again during show() has spent its quit() on a loop not yet
        // running; entering the loop then would wait for a Hide that has passed.
        if (window->isVisible())
            loop.exec();
    }

private:
    // Ends a local event loop when the watched window is hidden or closed.
    class HideWatcher : public QObject
    {
    public:
        HideWatcher(QWidget *window, QEventLoop *loop) : m_window(window), m_loop(loop)
        {
            window->installEventFilter(this);
        }
        ~HideWatcher() override
        {
            // The QPointer is null if the window died first, so the filter is removed only from a
            // living window.
            if (m_window)
                m_window->removeEventFilter(this);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (watched == m_window && event->type() == QEvent::Hide)
                m_loop->quit();
            return false;
        }

    private:
        QPointer<QWidget> m_window;
        QEventLoop *m_loop;
    };
};

// Built on first use, so it is ready even for a call made while other statics are being
// initialised.
std::unique_ptr<UiServices> &current()
{
    static std::unique_ptr<UiServices> service = std::make_unique<InteractiveUi>();
    return service;
}

} // namespace

UiServices::~UiServices() = default;

// Loaded with the services, the notices of the lower layers come here.
const bool kNoticesShown = [] {
    // Looks the service up for each notice, so one installed later receives them too.
    sys::setUserNoticeSink([](const QString &text) { UiServices::instance().showNotice(text); });
    return true;
}();

void UiServices::showNotice(const QString &text)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // An unattended service skips the offscreen test, since its runModal records the notice
    // instead of showing it.
    if (!app || (!isUnattended() && QGuiApplication::platformName() == QLatin1String("offscreen"))) {
        qWarning().noquote() << text;
        return;
    }
    if (QThread::currentThread() != app->thread()) {
        // Returns to the caller at once; the text travels by value and the service is looked up
        // again when the notice is shown.
        QMetaObject::invokeMethod(app, [text] { UiServices::instance().showNotice(text); }, Qt::QueuedConnection);
        return;
    }
    const QString title = QStringLiteral("Quovant");
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    // Answers "OK" however the box was closed, Escape included.
    runModal(&box, Shown{QStringLiteral("message"), title, text, {QStringLiteral("OK")}, {}, 0},
             [] { return QStringLiteral("OK"); });
}

// Gives at most one path, even when `multiple` is set; only the title, filter and start are passed
// on.
std::optional<QStringList> UiServices::chooseFiles(QWidget *parent, const FileRequest &r)
{
    const std::optional<QString> one =
        r.save ? saveFileName(parent, r.title, r.filter, r.start) : openFileName(parent, r.title, r.filter, r.start);
    if (!one)
        return std::nullopt;
    return QStringList{*one};
}

UiServices &UiServices::instance() { return *current(); }

namespace {
// Separate from the folder in which FileDialogs starts its dialogs: forgetting one leaves the
// other as it was.
QString &folderChosen()
{
    static QString folder;
    return folder;
}
} // namespace

QString UiServices::lastFolderChosen() { return folderChosen(); }
void UiServices::forgetFolderChosen() { folderChosen().clear(); }
void UiServices::noteFolderChosen(const QString &folder) { folderChosen() = folder; }

// Destroys the previous service, so a reference kept from instance() must not be used afterwards.
// Null brings the interactive service back.
void UiServices::install(std::unique_ptr<UiServices> service)
{
    current() = service ? std::move(service) : std::make_unique<InteractiveUi>();
}

bool UiServices::openMailDraft(const MailDraft &draft, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return fail(QStringLiteral("xdg-email: not found on PATH"));
    // Arguments go to the program as a list, without a shell, so spaces and quotes in a subject or
    // path need no escaping.
    QStringList args{QStringLiteral("--utf8")};
    if (!draft.subject.isEmpty())
        args << QStringLiteral("--subject") << draft.subject;
    // Passed even when empty, unlike the subject and the address.
    args << QStringLiteral("--body") << draft.body;
    for (const QString &file : draft.attachments)
        args << QStringLiteral("--attach") << file;
    if (!draft.to.isEmpty())
        args << draft.to;
    QProcess mail;
    mail.start(program, args);
    // The waits block the calling thread: at worst 10 s to start, 60 s to finish and 1 s after the
    // kill, 71 s in all.
    if (!mail.waitForStarted(10000))
        return fail(QStringLiteral("xdg-email: ") + mail.errorString());
    // The program hands the draft over and returns; a mail client that does
    // not give it back within the bound counts as a failure.
    if (!mail.waitForFinished(60000)) {
        mail.kill();
        // Lets the killed process be collected before `mail` is destroyed.
        mail.waitForFinished(1000);
        return fail(QStringLiteral("xdg-email: no answer within 60 s"));
    }
    if (mail.exitStatus() != QProcess::NormalExit || mail.exitCode() != 0) {
        QString text = QString::fromLocal8Bit(mail.readAllStandardError()).trimmed();
        // A silent failure still gets a text: exit code 3 with nothing on stderr gives "xdg-email:
        // exit code 3".
        if (text.isEmpty())
            text = QStringLiteral("xdg-email: exit code %1").arg(mail.exitCode());
        return fail(text);
    }
    // Clears what an earlier failed call may have left in the caller's string.
    if (error)
        error->clear();
    return true;
}

} // namespace qv::ui
