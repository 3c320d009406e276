// The zip archive of an Office Open XML workbook through libzip: its parts
// read as streams (inflated piece by piece, never whole), each within the
// part size limit and read to its end, where libzip checks its checksum.
#pragma once
#include "workbook/WorkbookReading_p.h"
#include "workbook/XmlScanner_p.h"

struct zip;
struct zip_file;

namespace qv::workbook::detail {

class ZipArchive
{
public:
    // Refuses archives listing more parts than kMaxEntries before libzip
    // builds its directory.
    static constexpr qint64 kMaxEntries = 10000;

    explicit ZipArchive(const QString &path);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Why the archive does not open; no failure when it does.
    const Failure &failure() const { return m_failure; }
    bool has(const QString &name) const;
    // The inflated size the directory gives for a part; -1 when missing.
    qint64 inflatedSize(const QString &name) const;

    zip *handle() const { return m_zip; }

private:
    zip *m_zip = nullptr;
    Failure m_failure;
};

// One part as a byte source. Reads tell the context's progress and stop
// once the reading is cancelled; a part larger than its directory entry
// says fails (its listed size is what the reading claimed of its budget),
// and so does a checksum that does not match once the end is reached.
class ZipPart : public ByteSource
{
public:
    ZipPart(ZipArchive &archive, const QString &name, ReadContext &context);
    ~ZipPart() override;
    ZipPart(const ZipPart &) = delete;
    ZipPart &operator=(const ZipPart &) = delete;

    qint64 read(char *data, qint64 max) override;
    // Inflated bytes read so far.
    qint64 bytesRead() const { return m_read; }
    // Why the part cannot be read (set on open or by a read that failed).
    const Failure &failure() const { return m_failure; }

private:
    QString m_name;
    ReadContext &m_context;
    zip_file *m_file = nullptr;
    qint64 m_size = 0;
    qint64 m_read = 0;
    Failure m_failure;
};

} // namespace qv::workbook::detail
