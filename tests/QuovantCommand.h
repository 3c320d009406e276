// `quovant` run as the tests run it unattended: a process of its own, its
// exit status and what it wrote, optionally inside a namespace of its own
// where a script first mounts what the case needs (a full or read-only disk).
#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace qv::demo {

struct CommandOutcome
{
    int exitCode = -1; // -1: crashed, killed after its time, or never started
    bool started = false;
    QString out, err;
};

// The environment of an unattended run: the offscreen platform, the clock
// and the user fixed, settings under `config`, temporary files in `temp`,
// and no database or module folder of the caller's.
QProcessEnvironment unattendedEnvironment(const QString &config, const QString &temp);

// Runs the built `quovant` with `args` in `env`. With `shell`, a script that
// ends running "$0" "$@", it runs under `sh -c shell`, by default inside
// `unshare -rm` (`ownNamespace`: for a script that mounts), and `meanwhile`
// is called with that process while it runs. A run is given five minutes.
CommandOutcome runQuovant(const QStringList &args, const QProcessEnvironment &env, const QString &shell = {},
                          const std::function<void(const QProcess &)> &meanwhile = {}, bool ownNamespace = true);

} // namespace qv::demo
