// The word-processor step of export format 5, through LibreOffice headless
// in a private profile, so that parallel conversions never share one.
#include "runtime/SaveAsWordDocument.h"

#include "system/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace QvInformes {

QString WordDocumentName(const QString &rtfFile) { return rtfFile.left(rtfFile.size() - 4) + QStringLiteral(".doc"); }

bool SaveAsWordDocument(const QString &rtfFile, QString *error)
{
    const QString target = WordDocumentName(rtfFile);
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
    soffice.start(program, {QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--convert-to"), QStringLiteral("doc"), QStringLiteral("--outdir"),
                            work.path(), input});
    if (!soffice.waitForStarted(30000)) {
        *error = QStringLiteral("the word processor '%1' could not be started").arg(program);
        return false;
    }
    if (!soffice.waitForFinished(180000)) {
        soffice.kill();
        soffice.waitForFinished(5000);
        *error = QStringLiteral("the word processor did not finish converting %1").arg(rtfFile);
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
    if (!qv::sys::OutputFile::write(target, converted.readAll(), &why)) {
        *error = QStringLiteral("cannot write %1: %2").arg(target, why);
        return false;
    }
    QFile::remove(rtfFile);
    return true;
}

} // namespace QvInformes
