// Scripted answers for modal windows; nothing here ever blocks.
#include "ui/UnattendedUi.h"

#include <QDialog>
#include <QWidget>
#include <cstdio>

namespace qv::ui {

UnattendedUi *UnattendedUi::install()
{
    // The raw pointer is taken before the move, which leaves `owned` null.
    auto owned = std::make_unique<UnattendedUi>();
    UnattendedUi *service = owned.get();
    UiServices::install(std::move(owned));
    return service;
}

void UnattendedUi::record(const Shown &what)
{
    // Appended before the echo check, so shown() lists the window whether or not echo is on.
    m_shown << what;
    if (!echo)
        return;
    // With every part present a line reads "[message] Quovant: Save? {Yes/No} -> No"; empty parts
    // are left out. Both values go into one arg() call, so a "%1" inside a title is not
    // substituted.
    QString line = QStringLiteral("[%1] %2").arg(what.kind, what.title);
    if (!what.text.isEmpty())
        line += QStringLiteral(": ") + what.text;
    if (!what.buttons.isEmpty())
        line += QStringLiteral(" {%1}").arg(what.buttons.join(QLatin1Char('/')));
    if (what.kind == QLatin1String("preview"))
        line += QStringLiteral(" (%1 pages)").arg(what.pages);
    if (!what.answer.isEmpty())
        line += QStringLiteral(" -> ") + what.answer;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString UnattendedUi::nextAnswer(const Shown &what)
{
    // One queue serves modal, folder and file windows alike, so a script must queue answers in the
    // order the windows come up. The answer is not checked against the buttons offered.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    // Decline unless told to accept, and never choose Retry: a failing step
    // retried by a script that always says Retry would never end.
    const auto has = [&](const char *b) { return what.buttons.contains(QLatin1String(b)); };
    // Tested before the loop below: Yes, No and Cancel with `answerYes` false gives No, where the
    // loop alone would give Cancel.
    if (has("Yes") && has("No"))
        return answerYes ? QStringLiteral("Yes") : QStringLiteral("No");
    if (has("OK") && has("Cancel"))
        return answerYes ? QStringLiteral("OK") : QStringLiteral("Cancel");
    // The print dialog follows a print the caller asked for: it prints
    // (with no printer, into the folder's PDF file).
    if (what.kind == QLatin1String("print") && has("Print"))
        return QStringLiteral("Print");
    // The order decides: Abort, Retry, Ignore gives Abort, and Retry, Cancel gives Cancel.
    for (const char *b : {"OK", "Cancel", "Abort", "No"})
        if (has(b))
            return QString::fromLatin1(b);
    return what.buttons.isEmpty() ? QString() : what.buttons.first();
}

// Returns without running the dialog or calling the `pressed` callback.
QString UnattendedUi::runModal(QDialog *dialog, Shown what, const std::function<QString()> &)
{
    // Runs before nextAnswer(), so an answer queued by the hook can serve this very window.
    if (onDialog)
        onDialog(dialog, what);
    what.answer = nextAnswer(what);
    record(what);
    return what.answer;
}

std::optional<QString> UnattendedUi::browseForFolder(QWidget *, const QString &title, const QString &)
{
    Shown s{QStringLiteral("folder"), title, {}, {}, {}, 0};
    // A queued answer wins over `folder` even when empty, which scripts a cancel.
    s.answer = m_answers.isEmpty() ? folder : m_answers.takeFirst();
    record(s);
    if (s.answer.isEmpty())
        return std::nullopt;
    noteFolderChosen(s.answer);
    return s.answer;
}

std::optional<QString> UnattendedUi::openFileName(QWidget *, const QString &title,
                                                  const QString &filter, const QString &)
{
    Shown s{QStringLiteral("open-file"), title, filter, {}, {}, 0};
    s.answer = m_answers.isEmpty() ? file : m_answers.takeFirst();
    // Recorded before the empty check, so cancelled dialogs are listed too.
    record(s);
    if (s.answer.isEmpty())
        return std::nullopt;
    return s.answer;
}

std::optional<QString> UnattendedUi::saveFileName(QWidget *, const QString &title,
                                                  const QString &filter, const QString &)
{
    Shown s{QStringLiteral("save-file"), title, filter, {}, {}, 0};
    s.answer = m_answers.isEmpty() ? file : m_answers.takeFirst();
    record(s);
    if (s.answer.isEmpty())
        return std::nullopt;
    return s.answer;
}

std::optional<QStringList> UnattendedUi::chooseFiles(QWidget *, const FileRequest &r)
{
    Shown s{r.save ? QStringLiteral("save-file") : QStringLiteral("open-file"), r.title, r.filter, {}, {}, 0};
    s.answer = m_answers.isEmpty() ? file : m_answers.takeFirst();
    record(s);
    if (s.answer.isEmpty())
        return std::nullopt;
    // "a", an empty line and "b" give two paths; a single-file request keeps just "a", while the
    // record holds the whole answer.
    QStringList paths = s.answer.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!r.multiple && paths.size() > 1)
        paths = paths.mid(0, 1);
    return paths;
}

void UnattendedUi::showPreview(QWidget *window, const QString &caption, int pages, bool)
{
    Shown s{QStringLiteral("preview"), caption, {}, {}, {}, pages};
    record(s);
    // The record already exists here, so the hook finds this preview in shown().
    if (window && onPreview)
        onPreview(window, s);
    if (window)
        window->close();
}

bool UnattendedUi::openMailDraft(const MailDraft &draft, QString *error)
{
    // The qualified call runs the base version instead of recursing; a failed draft leaves no
    // record.
    if (!UiServices::openMailDraft(draft, error))
        return false;
    // The recipients fill the answer slot, so echo prints them after the arrow; no queued answer
    // is used.
    Shown s{QStringLiteral("mail"), draft.subject, draft.body, draft.attachments, draft.to, 0};
    record(s);
    return true;
}

} // namespace qv::ui
