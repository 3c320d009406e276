/*
 * Starts the built program as a child process, directly or through a shell script, and gathers its
 * exit code and output once it ends or is killed.
 */
#include "QuovantCommand.h"

namespace qv::demo {

QProcessEnvironment unattendedEnvironment(const QString &config, const QString &temp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUOVANT_NOW"), QStringLiteral("2010-09-08T10:00:00"));
    env.insert(QStringLiteral("QUOVANT_USER"), QStringLiteral("auditor"));
    env.insert(QStringLiteral("QUOVANT_CONFIG_DIR"), config);
    env.insert(QStringLiteral("TEMP"), temp);
    // The caller's environment was copied whole, so these two would otherwise reach the child.
    env.remove(QStringLiteral("QUOVANT_DB"));
    env.remove(QStringLiteral("QUOVANT_MODULE_PATH"));
    return env;
}

CommandOutcome runQuovant(const QStringList &args, const QProcessEnvironment &env, const QString &shell,
                          const std::function<void(const QProcess &)> &meanwhile, bool ownNamespace)
{
    const QString program = QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant");
    QProcess p;
    p.setProcessEnvironment(env);
    if (shell.isEmpty())
        p.start(program, args);
    else if (!ownNamespace)
        p.start(QStringLiteral("sh"), QStringList{QStringLiteral("-c"), shell, program} + args);
    else
        p.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), shell, program} + args);
    CommandOutcome run;
    run.started = p.waitForStarted();
    if (run.started && meanwhile)
        meanwhile(p);
    if (!p.waitForFinished(300000)) {
        p.kill();
        // Waits again so that the killed process has ended before its status and output are read.
        p.waitForFinished();
    }
    // The started test comes first because a QProcess that never started still reports a normal
    // exit.
    run.exitCode = run.started && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace qv::demo
