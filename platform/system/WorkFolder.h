// A working folder of ours in the temporary folder, for files no person
// asks for (a conversion's input, a word processor's profile): named
// PREFIX-XXXXXX, locked while the object lives and removed with it. A
// process killed while it holds one leaves it behind; sweep() removes such
// leftovers, never a folder a living process holds.
#pragma once
#include <QString>

namespace qv::sys {

class WorkFolder
{
public:
    // Creates PREFIX-XXXXXX in tempFolder(), holding the lock of the file
    // ".lock" inside it (an flock, which goes with the process however it
    // ends).
    explicit WorkFolder(const QString &prefix);
    ~WorkFolder(); // removes the folder, then lets the lock go
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    QString errorString() const { return m_error; }
    // The system's error (errno) when the folder could not be made, for the
    // cause told to the person (writeFailureCause).
    int errorCode() const { return m_errorCode; }

    // Removes the folders PREFIX-XXXXXX in tempFolder() that no living
    // process holds: those whose lock can be taken, and those without a
    // lock file (a creator killed before it locked, an older build's)
    // unchanged for `unlockedAge` seconds, so a folder being created now
    // is left alone. Folders of other users, links and other names are
    // never touched.
    static void sweep(const QString &prefix, int unlockedAge = 60);

private:
    QString m_path;
    QString m_error;
    int m_errorCode = 0;
    int m_lock = -1;
};

} // namespace qv::sys
