// Every modal window the modules open (message box, folder browser, file
// dialogs, preview) goes through one service. The interactive service shows
// it for real; the unattended one (command line, tests) records what would
// have been shown and answers from a script, without waiting for anybody.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace qv::ui {

// A file dialog with the choices the simple calls leave fixed.
struct FileRequest
{
    bool save = false;
    bool multiple = false;         // open: several files may be chosen
    bool confirmOverwrite = true;  // save: ask before replacing a file
    QString title;
    QString filter;                // Qt filter ("Excel Files (*.xls)")
    QString start;                 // folder, or a file to start on
    QString defaultSuffix;         // save: added to a name typed without one ("xlsx")
};

// A new message for the desktop mail program, left for the user to complete
// and send. Empty fields are not passed.
struct MailDraft
{
    QString to;
    QString subject;
    QString body;
    QStringList attachments; // full paths
};

// What a modal window showed, for the record and for scripted answers.
struct Shown
{
    QString kind;        // "message", "folder", "open-file", "save-file", "preview", "dialog", "mail", "print"
    QString title;       // window title or caption
    QString text;        // message text, or the file filter
    QStringList buttons; // button roles offered: "OK", "Cancel", "Yes", "No", "Abort",
                         // "Retry", "Ignore", "Print"
    QString answer;      // the button pressed, or the path chosen; "" when cancelled
    int pages = 0;       // pages of a preview
};

class UiServices
{
public:
    virtual ~UiServices();

    // The service in force; interactive unless one was installed.
    static UiServices &instance();
    static void install(std::unique_ptr<UiServices> service);

    // The folder last chosen in a folder dialog of either service, so that a
    // caller can find what a module wrote there; empty after forgetting.
    static QString lastFolderChosen();
    static void forgetFolderChosen();
    virtual bool isUnattended() const = 0;

    // Runs a modal window the caller built. Interactive: exec() and return
    // `pressed()`'s answer. Unattended: record `what` and return the scripted
    // button without showing anything. Returns the button role pressed
    // ("" when the window was closed).
    virtual QString runModal(QDialog *dialog, Shown what, const std::function<QString()> &pressed) = 0;

    // The folder chosen, or nothing when cancelled.
    virtual std::optional<QString> browseForFolder(QWidget *parent, const QString &title,
                                                   const QString &startFolder = {}) = 0;
    virtual std::optional<QString> openFileName(QWidget *parent, const QString &title,
                                                const QString &filter, const QString &startFolder = {}) = 0;
    virtual std::optional<QString> saveFileName(QWidget *parent, const QString &title,
                                                const QString &filter, const QString &suggested = {}) = 0;

    // The files chosen (full paths, in the dialog's order), or nothing when
    // cancelled. The default goes through openFileName / saveFileName.
    virtual std::optional<QStringList> chooseFiles(QWidget *parent, const FileRequest &request);

    // A preview window: interactive shows it (modal when `modal`) and returns
    // at once or when it closes; unattended records caption and page count.
    virtual void showPreview(QWidget *window, const QString &caption, int pages, bool modal) = 0;

    // Opens `draft` in the desktop mail program: runs "xdg-email --utf8
    // [--subject S] --body B [--attach F]... [to]" found on PATH and waits a
    // bounded time for it. False with the program's error text when it cannot
    // be started, does not finish or exits with an error.
    virtual bool openMailDraft(const MailDraft &draft, QString *error = nullptr);

    // A notice from a layer without windows of its own (qv::sys::tellUser,
    // which the services take over when loaded): a warning with OK, through
    // runModal, so unattended it is recorded as a "message" titled
    // "Quovant". From another thread it waits for the windows' thread; with
    // no screen to show it on (offscreen, no application) it goes to the log.
    void showNotice(const QString &text);

protected:
    static void noteFolderChosen(const QString &folder);
};

} // namespace qv::ui
