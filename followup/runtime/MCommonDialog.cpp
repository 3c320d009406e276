// The file dialogs and their one-shot centring.
#include "runtime/MCommonDialog.h"

#include "system/SystemInfo.h"
#include "ui/UiServices.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace QvSeguimiento {
namespace {

// Size in characters of the blank-padded text fields in the record; ShowOpenDialog adds it to the
// length of the previous choice rather than cutting that choice.
constexpr int kBufferLength = 2048;
const QChar kNul(u'\0');

// Moves the first top-level window shown after it is installed, then goes.
class CenteringHook : public QObject
{
public:
    CenteringHook(qint16 mode, QWidget *owner) : m_onOwner(mode == -1), m_owner(owner) {}

    // Sees the events of every object in the application's main thread, because it is installed on
    // qApp. It returns false on each path, so the window still receives its own Show event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show also reaches objects that are not widgets, such as QWindow; the cast below is valid
        // only after this test.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        // Child widgets get Show events too, and the owner itself may be shown first; neither may
        // use up the single move.
        if (!window->isWindow() || window == m_owner)
            return false;
        QRect over;
        // m_owner is a QPointer, so an owner destroyed in the meantime reads as null and the
        // screen is used instead.
        if (m_onOwner && m_owner)
            over = m_owner->window()->frameGeometry();
        else if (const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
            over = screen->geometry();
        // With no screen to measure against, the window stays where it is, but the hook is still
        // spent.
        if (over.isValid())
            window->move(CenteredPosition(over, window->frameGeometry()));
        RemoveCenteringHook();
        return false;
    }

private:
    bool m_onOwner;
    QPointer<QWidget> m_owner;
};

// Returns a reference to the static pointer, so installing and removing can assign through it.
CenteringHook *&hook()
{
    static CenteringHook *installed = nullptr;
    return installed;
}

// The text up to the first NUL, without the blanks the buffer is padded with.
QString beforeNul(const QString &buffer)
{
    const qsizetype nul = buffer.indexOf(kNul);
    return (nul < 0 ? buffer : buffer.left(nul)).trimmed();
}

FileDialogResult cancelled()
{
    FileDialogResult r;
    r.Cancelled = -1;
    return r;
}

// Fills both the result and the record. For C:\Datos\a.xls the folder becomes "C:\Datos\", 9
// characters, so nFileOffset is 9. A drive root already ends in a separator and gets no second
// one.
FileDialogResult oneFile(OpenFileName &rec, const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    FileDialogResult r;
    r.FolderPath = folder.endsWith(QDir::separator()) ? folder : folder + QDir::separator();
    r.FileNames = QStringList{info.fileName()};
    r.FileCount = 1;
    rec.lpstrFile = r.FolderPath + info.fileName() + kNul;
    rec.nFileOffset = quint16(r.FolderPath.size());
    rec.lpstrFileTitle = info.fileName();
    return r;
}

// The folder carries no added separator here: C:\Datos with a.xls and b.xls gives "C:\Datos", NUL,
// "a.xls", NUL, "b.xls", NUL, NUL. The first name starts at 8 + 1 = 9. `paths` must not be empty,
// and the folder of its first entry is taken for them all.
FileDialogResult severalFiles(OpenFileName &rec, const QStringList &paths)
{
    FileDialogResult r;
    r.FolderPath = QDir::toNativeSeparators(QFileInfo(paths.first()).absolutePath());
    rec.lpstrFile = r.FolderPath + kNul;
    for (const QString &p : paths) {
        r.FileNames << QFileInfo(p).fileName();
        rec.lpstrFile += r.FileNames.last() + kNul;
    }
    rec.lpstrFile += kNul;
    rec.nFileOffset = quint16(r.FolderPath.size() + 1);
    rec.lpstrFileTitle.clear();
    // Only the count is capped to fit 16 bits; FileNames keeps every name.
    r.FileCount = qint16(qMin<qsizetype>(r.FileNames.size(), 32767));
    return r;
}

// Turns the record into a request for the UI service. Multiple choice counts only when opening and
// the overwrite question only when saving, whatever else Flags holds. An empty `start` falls back
// to the record's initial folder.
std::optional<QStringList> runDialog(OpenFileName &rec, bool save, qint16 mode, QWidget *owner, const QString &start)
{
    qv::ui::FileRequest request;
    request.save = save;
    request.multiple = !save && (rec.Flags & OFN_ALLOWMULTISELECT);
    request.confirmOverwrite = save && (rec.Flags & OFN_OVERWRITEPROMPT);
    request.title = rec.lpstrTitle;
    request.filter = QtFilter(rec.lpstrFilter);
    request.start = start.isEmpty() ? qv::sys::nativePath(rec.lpstrInitialDir) : start;
    request.defaultSuffix = rec.lpstrDefExt;
    InstallCenteringHook(mode, owner);
    const auto chosen = qv::ui::UiServices::instance().chooseFiles(owner, request);
    // A dialog that never showed must not leave the hook to move the next
    // window that does.
    RemoveCenteringHook();
    return chosen;
}

// Resets only these fields; filter, title, initial folder and extension stay as the caller set
// them.
void prepare(OpenFileName &rec, QWidget *owner)
{
    rec.lStructSize = 76;
    rec.hwndOwner = owner;
    rec.lpstrFileTitle = QString(kBufferLength, QLatin1Char(' '));
    rec.nMaxFileTitle = kBufferLength;
}

} // namespace

OpenFileName &mOpenFileName()
{
    static OpenFileName record;
    return record;
}

FileDialogResult ShowOpenDialog(QWidget *owner, qint16 centringMode)
{
    OpenFileName &rec = mOpenFileName();
    prepare(rec, owner);
    // The dialog starts on the previous choice (its first path or folder).
    const QString previous = beforeNul(rec.lpstrFile);
    // The previous choice is put back before the padding, so after a cancel the next open dialog
    // still starts there. With 20 characters kept, nMaxFile is 20 + 2047 + 1 = 2068.
    rec.lpstrFile = previous + QString(kBufferLength - 1, QLatin1Char(' ')) + kNul;
    rec.nMaxFile = quint32(rec.lpstrFile.size());
    // Replaces any flags the caller set. kOpenFlags includes OFN_ALLOWMULTISELECT, which is why
    // several files can come back.
    rec.Flags = kOpenFlags;
    const auto chosen = runDialog(rec, false, centringMode, owner, previous);
    if (!chosen || chosen->isEmpty())
        return cancelled();
    return chosen->size() == 1 ? oneFile(rec, chosen->first()) : severalFiles(rec, *chosen);
}

FileDialogResult ShowSaveDialog(QWidget *owner, qint16 centringMode)
{
    OpenFileName &rec = mOpenFileName();
    prepare(rec, owner);
    // Unlike opening, saving forgets the previous choice, even when it is then cancelled, and
    // starts in lpstrInitialDir.
    rec.lpstrFile = QString(kBufferLength - 1, QLatin1Char(' ')) + kNul;
    rec.nMaxFile = kBufferLength;
    if (rec.Flags == 0)
        rec.Flags = kSaveDefaultFlags;
    const auto chosen = runDialog(rec, true, centringMode, owner, {});
    if (!chosen || chosen->isEmpty())
        return cancelled();
    return oneFile(rec, chosen->first());
}

// Uses widths and heights because QRect's right() is one less than left plus width. A dialog 801
// wide over 1920 from 0 gives 960 - 400.5 = 559.5, which rounds to 560; halves go to the even
// pixel in the default rounding mode.
QPoint CenteredPosition(const QRect &over, const QRect &dialog)
{
    const double x = over.left() + over.width() / 2.0 - dialog.width() / 2.0;
    const double y = over.top() + over.height() / 2.0 - dialog.height() / 2.0;
    return QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
}

void InstallCenteringHook(qint16 centringMode, QWidget *owner)
{
    RemoveCenteringHook();
    hook() = new CenteringHook(centringMode, owner);
    qApp->installEventFilter(hook());
}

bool CenteringHookInstalled() { return hook() != nullptr; }

// Does nothing when no hook is installed, so runDialog may call it after the hook has removed
// itself. Deletion is deferred because the call can come from inside the hook's own eventFilter.
void RemoveCenteringHook()
{
    if (CenteringHook *h = hook()) {
        hook() = nullptr;
        qApp->removeEventFilter(h);
        h->deleteLater();
    }
}

QString QtFilter(const QString &filter)
{
    const QStringList parts = filter.split(kNul);
    QStringList out;
    // Steps by whole pairs, so the empty part after a closing NUL is ignored. "Excel (*.xls)",
    // NUL, "*.xls;*.xlsx", NUL becomes "Excel (*.xls *.xlsx)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        // Qt reads the patterns from the last parentheses of the description.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (description.endsWith(QLatin1Char(')')) && open >= 0)
            description = description.left(open).trimmed();
        out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace QvSeguimiento
