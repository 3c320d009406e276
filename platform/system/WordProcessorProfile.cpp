#include "system/WordProcessorProfile.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace qv::sys {

QString wordProcessorProfile(const QString &folder)
{
    const QString user = QDir(folder).filePath(QStringLiteral("user"));
    const QString settings = QDir(user).filePath(QStringLiteral("registrymodifications.xcu"));
    if (!QFile::exists(settings) && QDir().mkpath(user)) {
        // LibreOffice compares the record's major and minor numbers with its
        // own; one above any release it will have keeps the self-test off
        // whatever version is installed.
        QFile f(settings);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                    "<item oor:path=\"/org.openoffice.Setup/Product\">"
                    "<prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>9999.9</value></prop></item>\n"
                    "</oor:items>\n");
    }
    return QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(QDir(folder).absolutePath()).toString();
}

} // namespace qv::sys
