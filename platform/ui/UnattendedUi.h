// The unattended UI service: records every modal window and answers it
// from a script. Questions (Yes/No, OK/Cancel) are declined unless
// `answerYes` is set; Retry is never chosen unless scripted; a print dialog
// ("print") prints unless scripted otherwise (a script may answer it with
// the name of a PDF file to print into).
#pragma once
#include "ui/UiServices.h"

#include <QList>
#include <functional>

namespace qv::ui {

class UnattendedUi : public UiServices
{
public:
    // Puts a new unattended service in force and returns it; UiServices owns it
    // until another service is installed.
    static UnattendedUi *install();

    bool isUnattended() const override { return true; }
    QString runModal(QDialog *dialog, Shown what, const std::function<QString()> &pressed) override;
    std::optional<QString> browseForFolder(QWidget *parent, const QString &title,
                                           const QString &startFolder = {}) override;
    std::optional<QString> openFileName(QWidget *parent, const QString &title,
                                        const QString &filter, const QString &startFolder = {}) override;
    std::optional<QString> saveFileName(QWidget *parent, const QString &title,
                                        const QString &filter, const QString &suggested = {}) override;
    // Records "open-file" or "save-file"; a multiple answer lists its paths
    // one to a line.
    std::optional<QStringList> chooseFiles(QWidget *parent, const FileRequest &request) override;
    void showPreview(QWidget *window, const QString &caption, int pages, bool modal) override;
    // Runs the same mail program (tests put a stand-in first on PATH) and,
    // when it took the draft, records "mail": subject as title, body as
    // text, the attachments as buttons.
    bool openMailDraft(const MailDraft &draft, QString *error = nullptr) override;

    // Scripted answers, taken in order; when none is left the defaults below apply.
    void queueAnswer(const QString &answer) { m_answers << answer; }
    // Default answer for a question (Yes and No offered): Yes when true.
    bool answerYes = false;
    // Default folder answer; empty means the folder dialog is cancelled.
    QString folder;
    // Default file answer for open and save dialogs; empty means cancelled.
    QString file;
    // Print every record to standard error as it happens.
    bool echo = false;
    // Runs for every modal window a caller built, before its answer is
    // taken: a test fills the dialog (or queues the answer) here.
    std::function<void(QDialog *dialog, const Shown &what)> onDialog;
    // Runs for every preview window before it is closed again: a test works
    // the window here as a person would while it is open.
    std::function<void(QWidget *window, const Shown &what)> onPreview;

    const QList<Shown> &shown() const { return m_shown; }
    // The texts of what was shown of one kind ("message", ...), in order.
    QStringList shownTexts(const QString &kind) const
    {
        QStringList texts;
        for (const Shown &s : m_shown)
            if (s.kind == kind)
                texts << s.text;
        return texts;
    }
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QString nextAnswer(const Shown &what);
    void record(const Shown &what);
    QList<Shown> m_shown;
    QStringList m_answers;
};

} // namespace qv::ui
