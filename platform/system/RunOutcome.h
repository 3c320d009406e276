// How the last request of the process ended, for a host that must tell a
// failed output (a preview, a print or an export that could not be
// completed) or a failed query from an empty result; and the files it
// wrote, for a host that names them.
#pragma once
#include <QStringList>

namespace qv::sys {

enum class RunFailure { None, Query, Output };

// Keeps the first failure noted since the last take.
void noteRunFailure(RunFailure failure);
RunFailure takeRunFailure();

// Every output file written whole (OutputFile::commit), in the order
// written, since the last take.
void noteFileWritten(const QString &path);
QStringList takeFilesWritten();

} // namespace qv::sys
