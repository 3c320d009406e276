// The word-processor step of export format 5, through LibreOffice headless
// in a private profile, so that parallel conversions never share one. The
// converter runs in a session of its own: LibreOffice's launcher starts the
// real converter as a child, and ending only the launcher would leave that
// child converting on as an orphan.
#include "runtime/SaveAsWordDocument.h"

#include "system/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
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

} // namespace

QString WordDocumentName(const QString &rtfFile) { return rtfFile.left(rtfFile.size() - 4) + QStringLiteral(".doc"); }

bool SaveAsWordDocument(const QString &rtfFile, const QString &docFile, QString *error, int timeoutMs)
{
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("no working folder for the conversion: %1").arg(work.errorString());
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
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.setChildProcessModifier([] { ::setsid(); });
    soffice.start(program, {QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"),
                            work.path(), input});
    if (!soffice.waitForStarted(30000)) {
        *error = QStringLiteral("the word processor '%1' could not be started").arg(program);
        return false;
    }
    const qint64 group = soffice.processId();
    const bool finished = soffice.waitForFinished(timeoutMs);
    // Whatever the launcher did, nothing of the conversion outlives it.
    endGroup(group);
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
