// The file dialogs of the follow-up screens: one to choose files to open and
// one to choose a file to save, centred over the owner window or on the
// screen. Callers fill the module-wide record mOpenFileName (filter, initial
// folder, title, flags), call ShowOpenDialog or ShowSaveDialog and read a
// FileDialogResult. The dialogs run through the UI service.
#pragma once
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace QvSeguimiento {

// Dialog flags (the operating system's names).
enum OpenFileFlags : quint32 {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_CREATEPROMPT = 0x2000,
    OFN_EXPLORER = 0x80000,
    OFN_NODEREFERENCELINKS = 0x100000,
    OFN_LONGNAMES = 0x200000,
};
inline constexpr quint32 kOpenFlags = 0x382204;
inline constexpr quint32 kSaveDefaultFlags = 0x280006;

// One record per process; what callers set and what the last dialog
// returned stay in it until overwritten.
struct OpenFileName
{
    quint32 lStructSize = 0;
    QPointer<QWidget> hwndOwner;
    // Pairs of description and pattern, each ended by a NUL.
    QString lpstrFilter;
    quint32 nFilterIndex = 0;
    // The choice: the full path of one file, or the folder, a NUL, and each
    // name followed by a NUL, with a second NUL after the last.
    QString lpstrFile;
    quint32 nMaxFile = 0;
    // The bare name of one chosen file; blank after a multiple choice.
    QString lpstrFileTitle;
    quint32 nMaxFileTitle = 0;
    QString lpstrInitialDir;
    QString lpstrTitle;
    // Save: the extension a name typed without one gets ("xlsx").
    QString lpstrDefExt;
    quint32 Flags = 0;
    // Position of the first name in lpstrFile (0-based).
    quint16 nFileOffset = 0;
};
OpenFileName &mOpenFileName();

struct FileDialogResult
{
    qint16 FileCount = 0;
    // Bare names, in the dialog's order; empty when cancelled.
    QStringList FileNames;
    // One file: the folder with its trailing separator; several files: the
    // folder without it; "" when cancelled.
    QString FolderPath;
    // -1 when the dialog returned without a choice, 0 otherwise.
    qint16 Cancelled = 0;
};

// Mode -1 centres the dialog over the owner's window, any other mode on the screen.
FileDialogResult ShowOpenDialog(QWidget *owner, qint16 centringMode);
FileDialogResult ShowSaveDialog(QWidget *owner, qint16 centringMode);

// The top-left corner that centres `dialog` over `over` (both whole window
// rectangles), rounded to the nearest pixel.
QPoint CenteredPosition(const QRect &over, const QRect &dialog);

// The one-shot centring: moves the next top-level window that is shown on
// this thread, then removes itself. Installing a new one replaces the old.
void InstallCenteringHook(qint16 centringMode, QWidget *owner);
bool CenteringHookInstalled();
void RemoveCenteringHook();

// "Excel Files (*.xls)\0*.xls" as a Qt filter ("Excel Files (*.xls)").
QString QtFilter(const QString &filter);

} // namespace QvSeguimiento
