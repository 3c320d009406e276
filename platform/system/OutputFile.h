// An output file written whole or not at all: the bytes go to a temporary
// file beside the target, every write and the final flush are checked, and
// only a complete file is renamed onto the target. A failed, abandoned or
// killed write leaves the earlier file of that name as it was; of two writers
// of one name, the one that finishes last wins whole. A failure is told to
// the person at the program with its cause, once: behind an export, a print
// or a save they would otherwise see only that it failed.
#pragma once
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace qv::sys {

class OutputFile
{
public:
    explicit OutputFile(const QString &fileName);
    ~OutputFile(); // removes the temporary file unless committed
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Creates the temporary file in the target's folder. An open database
    // file (by whatever name) is refused, and the user told why.
    bool open();
    // Checked writes to the temporary file, gathered into 64 KB pieces; a
    // failed write fails every later one and the commit.
    QIODevice *device();
    // For writers that open files by name (a library, a copy): they write
    // the temporary file themselves and commit() checks what they left.
    QString temporaryName() const { return m_tempName; }

    // Flushes to the disk and renames onto the target. On failure the
    // temporary file is removed and errorString() says why.
    bool commit();
    void discard();

    QString fileName() const { return m_fileName; }
    // Why it failed, in the system's words (for the log). The person has
    // been told why in Spanish (qv::sys::tellUser) when it failed.
    QString errorString() const { return m_error; }
    // What the person was told of its failure; empty while it has not failed.
    QString toldText() const { return m_toldText; }

    // Shorthand: the whole of `bytes` as the file.
    static bool write(const QString &fileName, const QByteArray &bytes, QString *error);

    // For tests: called before each write with the bytes already in the
    // temporary file and the size of the write (for a file written by name,
    // once at commit with its size and 0); false makes the write fail as a
    // full disk would. An empty function removes the hook.
    using WriteHook = std::function<bool(qint64 written, qint64 size)>;
    static void setWriteHookForTesting(WriteHook hook);

private:
    class Device;
    bool fail(const QString &why, int code);

    QString m_fileName;
    QString m_tempName;
    QString m_error;
    bool m_told = false; // the person has been told why it failed
    QString m_toldText;
    std::unique_ptr<Device> m_device;
    bool m_committed = false;
};

} // namespace qv::sys
