// The profile a headless conversion starts LibreOffice with: LibreOffice
// converts with it without running its graphics self-test (which writes
// GraphicsRenderTests.log into the profile, and took most of a small
// conversion's CPU), and a profile already there is used as it is.
#include "system/WordProcessorProfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using qv::sys::wordProcessorProfile;

namespace {

QString profileFolder(const QString &argument)
{
    const QString prefix = QStringLiteral("-env:UserInstallation=");
    return argument.startsWith(prefix) ? QUrl(argument.mid(prefix.size())).toLocalFile() : QString();
}

TEST(WordProcessorProfile, NamesTheFolderAndKeepsOneAlreadyThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name a URL must escape.
    const QString fresh = dir.filePath(QStringLiteral("perfil #1 ñ"));
    EXPECT_EQ(profileFolder(wordProcessorProfile(fresh)), fresh);
    EXPECT_TRUE(QFile::exists(fresh + QStringLiteral("/user/registrymodifications.xcu")));

    const QString kept = dir.filePath(QStringLiteral("kept"));
    QDir().mkpath(kept + QStringLiteral("/user"));
    QFile own(kept + QStringLiteral("/user/registrymodifications.xcu"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("<oor:items/>");
    own.close();
    EXPECT_EQ(profileFolder(wordProcessorProfile(kept)), kept);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("<oor:items/>"));
}

TEST(WordProcessorProfile, LibreOfficeConvertsWithoutItsSelfTest)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rtf = dir.filePath(QStringLiteral("carta.rtf"));
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi Se\\'f1or auditor\\par}");
    f.close();
    const QString profile = dir.filePath(QStringLiteral("profile"));
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(QStringLiteral("soffice"), {wordProcessorProfile(profile), QStringLiteral("--headless"),
                                              QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                                              QStringLiteral("--outdir"), dir.path(), rtf});
    ASSERT_TRUE(soffice.waitForFinished(180000)) << "soffice did not finish";
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("carta.txt")))) << soffice.readAll().toStdString();
    // The profile is LibreOffice's own now, and it ran no self-test.
    EXPECT_TRUE(QFile::exists(profile + QStringLiteral("/user/config")));
    EXPECT_FALSE(QFile::exists(profile + QStringLiteral("/user/GraphicsRenderTests.log")));
}

} // namespace
