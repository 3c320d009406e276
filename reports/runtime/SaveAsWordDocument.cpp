// The word-processor step of export format 5, through LibreOffice headless
// in a private profile, so that parallel conversions never share one. The
// converter runs in a session of its own: LibreOffice's launcher starts the
// real converter as a child, and ending only the launcher would leave that
// child converting on as an orphan.
//
// The group also ends when this process dies without ending it (killed,
// crashed): the launcher gets SIGKILL from the kernel as its parent goes,
// and a watchdog forked into the group waits on a pipe that only this
// process holds open for writing. The kernel closes it with the process,
// the watchdog reads its end and kills the group, itself included.
#include "runtime/SaveAsWordDocument.h"

#include "system/OutputFile.h"
#include "system/WordProcessorProfile.h"
#include "system/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace QvInformes {
namespace {

// Ends every process of the converter's group (the group's id is the
// launcher's pid, as it started a session of its own).
void endGroup(qint64 group)
{
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
}

// The pipe whose closing tells the watchdog that this process is gone;
// both ends close on exec, so no program started later keeps it open.
struct LifeLine
{
    int fd[2] = {-1, -1};
    LifeLine()
    {
        if (::pipe2(fd, O_CLOEXEC) != 0)
            fd[0] = fd[1] = -1;
    }
    ~LifeLine()
    {
        closeEnd(0);
        closeEnd(1);
    }
    void closeEnd(int end)
    {
        if (fd[end] >= 0)
            ::close(fd[end]);
        fd[end] = -1;
    }
    bool isValid() const { return fd[0] >= 0; }
};

// Runs in the forked child before it becomes the launcher: only calls that
// are safe between fork and exec. The watchdog keeps nothing of the child's
// but the pipe's read end, so it holds no output channel of the launcher.
void watchedSession(int readEnd, pid_t parent)
{
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) // the parent died before the signal was armed
        ::_exit(127);
    const pid_t watchdog = ::fork();
    if (watchdog < 0)
        ::_exit(127);
    if (watchdog > 0)
        return;
    if (::dup2(readEnd, 0) < 0)
        ::_exit(0);
    if (::syscall(SYS_close_range, 1U, ~0U, 0U) != 0)
        for (int fd = 1; fd < 65536; ++fd)
            ::close(fd);
    char byte;
    while (::read(0, &byte, 1) < 0 && errno == EINTR) {
    }
    ::kill(0, SIGKILL);
    ::_exit(0);
}

} // namespace

QString WordDocumentName(const QString &rtfFile)
{
    // The RTF's own extension gives way to ".doc"; a name with an extension
    // of another kind is the caller's choice and stays as given.
    const QString name = QFileInfo(rtfFile).fileName();
    if (rtfFile.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        return rtfFile.left(rtfFile.size() - 4) + QStringLiteral(".doc");
    if (name.lastIndexOf(QLatin1Char('.')) > 0)
        return rtfFile;
    return rtfFile + QStringLiteral(".doc");
}

bool SaveAsWordDocument(const QString &rtfFile, const QString &docFile, QString *error, int timeoutMs)
{
    qv::sys::WorkFolder work(QString::fromLatin1(kWordWorkFolderPrefix));
    if (!work.isValid()) {
        *error = QStringLiteral("no working folder for the conversion: %1").arg(work.errorString());
        return false;
    }
    // LibreOffice's own temporary files (luNNNN.tmp) go into the folder
    // too, so a killed conversion leaves them where the next export sweeps.
    const QString scratch = work.filePath(QStringLiteral("tmp"));
    if (!QDir().mkdir(scratch)) {
        *error = QStringLiteral("no working folder for the conversion in %1").arg(work.path());
        return false;
    }
    // LibreOffice names its output after the input; a copy with a known name
    // keeps that apart from the name the report asked for.
    const QString input = work.filePath(QStringLiteral("document.rtf"));
    if (!QFile::copy(rtfFile, input)) {
        *error = QStringLiteral("cannot read %1").arg(rtfFile);
        return false;
    }
    QString program = qEnvironmentVariable("QUOVANT_SOFFICE");
    if (program.isEmpty())
        program = QStringLiteral("soffice");
    LifeLine lifeLine;
    if (!lifeLine.isValid()) {
        *error = QStringLiteral("no pipe to watch the word processor with: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    QProcess soffice;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), scratch);
    soffice.setProcessEnvironment(environment);
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.setChildProcessModifier([readEnd = lifeLine.fd[0], parent = ::getpid()] { watchedSession(readEnd, parent); });
    soffice.start(program, {qv::sys::wordProcessorProfile(work.filePath(QStringLiteral("profile"))),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"),
                            work.path(), input});
    lifeLine.closeEnd(0);
    if (!soffice.waitForStarted(30000)) {
        *error = QStringLiteral("the word processor '%1' could not be started").arg(program);
        return false;
    }
    const qint64 group = soffice.processId();
    const bool finished = soffice.waitForFinished(timeoutMs);
    // Whatever the launcher did, nothing of the conversion outlives it (the
    // watchdog included, which keeps the group's id from being reused).
    endGroup(group);
    lifeLine.closeEnd(1);
    if (!finished) {
        soffice.waitForFinished(5000);
        *error = QStringLiteral("the word processor did not finish converting %1 within %2 s")
                     .arg(rtfFile)
                     .arg(timeoutMs / 1000);
        return false;
    }
    const QString output = work.filePath(QStringLiteral("document.doc"));
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFileInfo::exists(output)) {
        *error = QStringLiteral("the word processor could not convert %1: %2")
                     .arg(rtfFile, QString::fromLocal8Bit(soffice.readAll()).trimmed());
        return false;
    }
    QFile converted(output);
    if (!converted.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the converted %1: %2").arg(output, converted.errorString());
        return false;
    }
    QString why;
    if (!qv::sys::OutputFile::write(docFile, converted.readAll(), &why)) {
        *error = QStringLiteral("cannot write %1: %2").arg(docFile, why);
        return false;
    }
    return true;
}

} // namespace QvInformes
