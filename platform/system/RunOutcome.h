// How the last request of the process ended, for a host that must tell a
// failed output (a preview, a print or an export that could not be
// completed), a query the machine stopped or one the database refused from
// an empty result; and the files it wrote, for a host that names them.
#pragma once
#include <QStringList>

namespace qv::sys {

// Query: the database refused a query for what it says (or the file is
// damaged). Stopped: the machine stopped one (a full disk, an I/O error, no
// memory, a database still busy after its wait).
enum class RunFailure { None, Query, Output, Stopped };

// Keeps the first failure noted since the last take.
void noteRunFailure(RunFailure failure);
RunFailure takeRunFailure();

// Every output file written whole (OutputFile::commit), in the order
// written, since the last take.
void noteFileWritten(const QString &path);
QStringList takeFilesWritten();

} // namespace qv::sys
