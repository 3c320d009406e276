// The open database's own files (the file, its -wal, -shm and -journal),
// told apart from any other file by device and inode, whatever name they
// are reached by (a hard or symbolic link); and the names of its -wal, -shm
// and -journal beside it, present or not. Nothing here opens them: closing
// any descriptor of the file drops every lock the process holds on it,
// SQLite's included. The data layer names each file it opens; a file counts
// while one of the process's descriptors is open on it.
#pragma once
#include <QString>

namespace qv::sys {

// The data layer names here every database file it opens.
void noteDatabaseFile(const QString &path);

// Whether `path` is a database file this process has open, or its -wal,
// -shm or -journal: one of those files, or (a link to) the name SQLite
// gives one of them beside it, in whatever case where the folder ignores
// case, even while no such file exists. stat() only.
bool isOpenDatabaseFile(const QString &path);

// The sentence that refuses `path` to be opened (`save` false) or written
// (`save` true) when it is an open database file; empty when it is not.
// Reading one would drop its locks; writing one (a rename onto it) would
// replace the database.
QString openDatabaseFileRefusal(const QString &path, bool save);

} // namespace qv::sys
