// For tests of the database's locks: a copy of the demo database held as a
// screen holds it, by a connection of this process with a read transaction
// open, so SQLite keeps its read locks on the file and its -shm. Needs the
// data layer and the built demo database (QUOVANT_BINARY_DIR).
#pragma once
#include "data/SqliteConnection.h"

#include <QFile>
#include <QTemporaryDir>

namespace qv::ui::testing {

struct HeldCopy
{
    HeldCopy()
    {
        path = dir.filePath(QStringLiteral("demo.sqlite"));
        if (!QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), path)) {
            error = QStringLiteral("cannot copy the demo database");
            return;
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        if (!db.open(path) || !db.exec(QStringLiteral("BEGIN")) || !db.exec(QStringLiteral("Select Count(*) From Gerencias")))
            error = db.lastError();
    }
    QTemporaryDir dir;
    QString path;
    QString error; // empty when held
    data::SqliteConnection db;
};

} // namespace qv::ui::testing
