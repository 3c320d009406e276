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

#include "system/DatabaseFiles.h"
#include "system/OutputFile.h"
#include "system/SystemInfo.h"
#include "system/UserNotice.h"
#include "system/WordProcessorProfile.h"
#include "system/WorkFolder.h"
#include "system/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <climits>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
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

QString WordDocumentNotPrepared(const QString &docFile, const QString &why)
{
    return QStringLiteral("el documento \"%1\" no se pudo preparar en la carpeta temporal \"%2\": %3")
        .arg(QDir::toNativeSeparators(docFile), QDir::toNativeSeparators(qv::sys::tempFolder()), why);
}

int WordConversionLimitMs(qint64 rtfBytes)
{
    constexpr qint64 perMiB = 30000;
    return int(std::clamp(rtfBytes / (1024 * 1024) * perMiB, qint64(kWordConversionLimitMs), qint64(INT_MAX)));
}

QString WordDocumentLengthWarning(const QString &docFile, qint64 rtfBytes)
{
    if (rtfBytes <= kWordDocumentLongRtfBytes)
        return {};
    return QStringLiteral("Advertencia: el documento \"%1\" es tan extenso que un procesador de textos puede no "
                          "conservar sus páginas al abrirlo (hojas de más, con el encabezado y las tablas "
                          "desarmados); el mismo informe exportado como RTF sí las conserva")
        .arg(QDir::toNativeSeparators(docFile));
}

namespace {

QString notConverted(const QString &docFile, const QString &why)
{
    return QStringLiteral("el documento \"%1\" no se pudo convertir: %2").arg(QDir::toNativeSeparators(docFile), why);
}

// A copy whose failure carries the system's error (QFile::copy's does not).
bool copyFile(const QString &from, const QString &to, int *code)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *code = errno;
        return false;
    }
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        *code = errno;
        ::close(in);
        return false;
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            ok = false;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                *code = w < 0 ? errno : ENOSPC;
                ok = false;
            } else {
                done += w;
            }
        }
        if (!ok)
            break;
    }
    ::close(in);
    if (::close(out) != 0 && ok) {
        *code = errno;
        ok = false;
    }
    return ok;
}

} // namespace

bool SaveAsWordDocument(const QString &rtfFile, const QString &docFile, WordConversionFailure *failure, int timeoutMs)
{
    // The database's own name is refused before a conversion that may take
    // minutes, not by the last write after it.
    if (const QString refused = qv::sys::openDatabaseFileRefusal(docFile, true); !refused.isEmpty()) {
        qv::sys::tellUser(refused);
        *failure = {QStringLiteral("%1 is a file of the open database").arg(docFile), {}};
        return false;
    }
    qv::sys::WorkFolder work(QString::fromLatin1(kWordWorkFolderPrefix));
    if (!work.isValid()) {
        *failure = {QStringLiteral("no working folder for the conversion: %1").arg(work.errorString()),
                    WordDocumentNotPrepared(docFile, qv::sys::writeFailureCause(work.errorCode()))};
        return false;
    }
    // LibreOffice's own temporary files (luNNNN.tmp) go into the folder
    // too, so a killed conversion leaves them where the next export sweeps.
    const QString scratch = work.filePath(QStringLiteral("tmp"));
    if (::mkdir(QFile::encodeName(scratch).constData(), 0700) != 0) {
        const int code = errno;
        *failure = {QStringLiteral("no working folder for the conversion in %1").arg(work.path()),
                    WordDocumentNotPrepared(docFile, qv::sys::writeFailureCause(code))};
        return false;
    }
    // LibreOffice names its output after the input; a copy with a known name
    // keeps that apart from the name the report asked for.
    const QString input = work.filePath(QStringLiteral("document.rtf"));
    if (int code = 0; !copyFile(rtfFile, input, &code)) {
        *failure = {QStringLiteral("cannot copy %1 to %2: %3")
                        .arg(rtfFile, input, QString::fromLocal8Bit(strerror(code))),
                    WordDocumentNotPrepared(docFile, qv::sys::writeFailureCause(code))};
        return false;
    }
    QString program = qEnvironmentVariable("QUOVANT_SOFFICE");
    if (program.isEmpty())
        program = QStringLiteral("soffice");
    LifeLine lifeLine;
    if (!lifeLine.isValid()) {
        const QString why = QString::fromLocal8Bit(strerror(errno));
        *failure = {QStringLiteral("no pipe to watch the word processor with: %1").arg(why),
                    notConverted(docFile,
                                 QStringLiteral("el sistema no dio cómo vigilar el procesador de textos (%1)").arg(why))};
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
        *failure = {QStringLiteral("the word processor '%1' could not be started: %2").arg(program, soffice.errorString()),
                    notConverted(docFile, QStringLiteral("el procesador de textos \"%1\" (LibreOffice) no se pudo iniciar; "
                                                         "no está instalado, no está en el PATH o no se puede ejecutar")
                                              .arg(program))};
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
        *failure = {QStringLiteral("the word processor did not finish converting %1 within %2 s")
                        .arg(rtfFile)
                        .arg(timeoutMs / 1000),
                    notConverted(docFile, QStringLiteral("el procesador de textos no terminó en %1 segundos")
                                              .arg(std::max(1, timeoutMs / 1000)))};
        return false;
    }
    const QString output = work.filePath(QStringLiteral("document.doc"));
    if (soffice.exitStatus() != QProcess::NormalExit || soffice.exitCode() != 0 || !QFileInfo::exists(output)) {
        const QString why = soffice.exitStatus() != QProcess::NormalExit
                                ? QStringLiteral("el procesador de textos terminó de forma anormal")
                            : soffice.exitCode() != 0
                                ? QStringLiteral("el procesador de textos terminó con error (código %1)")
                                      .arg(soffice.exitCode())
                                : QStringLiteral("el procesador de textos terminó sin producir el documento");
        *failure = {QStringLiteral("the word processor could not convert %1: %2")
                        .arg(rtfFile, QString::fromLocal8Bit(soffice.readAll()).trimmed()),
                    notConverted(docFile, why)};
        return false;
    }
    QFile converted(output);
    if (!converted.open(QIODevice::ReadOnly)) {
        *failure = {QStringLiteral("cannot read the converted %1: %2").arg(output, converted.errorString()),
                    notConverted(docFile, QStringLiteral("no se pudo leer el documento convertido en la carpeta temporal"))};
        return false;
    }
    QString why;
    // The output file tells the person why, naming the .doc.
    if (!qv::sys::OutputFile::write(docFile, converted.readAll(), &why)) {
        *failure = {QStringLiteral("cannot write %1: %2").arg(docFile, why), {}};
        return false;
    }
    return true;
}

} // namespace QvInformes
