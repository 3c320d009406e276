// The workbook's zip archive and its parts read as streams (libzip).
#include "workbook/ZipArchive_p.h"

#include <QFile>
#include <QtEndian>

#include <zip.h>

#include <algorithm>
#include <limits>

namespace qv::workbook::detail {
namespace {

// The number of entries the archive's end record gives (zip64 included);
// -1 when it cannot be told, which leaves the verdict to libzip.
qint64 entriesListed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The end record takes 22 bytes and its trailing comment at most 65535, so this tail holds the
    // record wherever it starts. A shorter file is read whole.
    const qint64 tail = std::min<qint64>(file.size(), 65535 + 22);
    if (!file.seek(file.size() - tail))
        return -1;
    const QByteArray end = file.read(tail);
    // Searched from the back because the record is the archive's last structure. The 22-byte check
    // keeps the fixed-offset reads below inside the buffer.
    const qsizetype at = end.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (at < 0 || end.size() - at < 22)
        return -1;
    const uchar *record = reinterpret_cast<const uchar *>(end.constData() + at);
    // Bytes 10-11 hold the total entry count. 0xFFFF marks a count kept in the zip64 record
    // instead.
    const qint64 entries = qFromLittleEndian<quint16>(record + 10);
    if (entries != 0xFFFF)
        return entries;
    // zip64: the locator before the end record gives the zip64 end record.
    if (at < 20 || end.mid(at - 20, 4) != QByteArrayView("PK\x06\x07", 4))
        return -1;
    const quint64 offset = qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(end.constData() + at - 20 + 8));
    // Compared while still unsigned, so an offset beyond the signed range is refused here rather
    // than turning negative in the cast.
    if (offset > quint64(file.size()) || !file.seek(qint64(offset)))
        return -1;
    const QByteArray record64 = file.read(56);
    if (record64.size() < 56 || !record64.startsWith(QByteArrayView("PK\x06\x06", 4)))
        return -1;
    const quint64 count = qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(record64.constData() + 32));
    // Clamped because a plain cast could give a negative count, which the constructor would take
    // as "cannot be told" and let through.
    return count > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(count);
}

} // namespace

ZipArchive::ZipArchive(const QString &path)
{
    const qint64 entries = entriesListed(path);
    // An unknown count (-1) passes on to zip_open. 10000 entries pass too, while 10001 leave m_zip
    // null, so has() answers false and inflatedSize() -1.
    if (entries > kMaxEntries) {
        m_failure = overLimit(kMaxEntries, QStringLiteral("partes"), QStringLiteral("archive entries"));
        return;
    }
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        // No archive handle exists to ask for the error, so its text is built from the code and
        // copied into a QString before zip_error_fini.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_failure = damaged(QStringLiteral("damaged archive (%1)").arg(QString::fromUtf8(zip_error_strerror(&error))),
                            QStringLiteral("no es un archivo comprimido que se pueda leer"));
        zip_error_fini(&error);
    }
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipArchive::has(const QString &name) const
{
    return m_zip && zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

qint64 ZipArchive::inflatedSize(const QString &name) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!m_zip || zip_stat(m_zip, name.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return -1;
    // Clamped so that a huge size cannot turn negative and look like a missing part.
    return st.size > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(st.size);
}

ZipPart::ZipPart(ZipArchive &archive, const QString &name, ReadContext &context) : m_name(name), m_context(context)
{
    // Must come before zip_fopen: an archive that did not open also gives -1 here, so its null
    // handle never reaches libzip.
    m_size = archive.inflatedSize(name);
    if (m_size < 0) {
        m_failure = damaged(QStringLiteral("missing part %1").arg(name), QStringLiteral("le falta la parte %1").arg(name));
        return;
    }
    m_file = zip_fopen(archive.handle(), name.toUtf8().constData(), 0);
    if (!m_file)
        m_failure = damaged(QStringLiteral("damaged archive: part %1 (%2)").arg(name, QString::fromUtf8(zip_strerror(archive.handle()))),
                            QStringLiteral("la parte %1 no se puede leer").arg(name));
}

ZipPart::~ZipPart()
{
    if (m_file)
        zip_fclose(m_file);
}

qint64 ZipPart::read(char *data, qint64 max)
{
    // A failure is final: after one, each later read returns -1 without inflating more.
    if (!m_file || m_failure.failed())
        return -1;
    if (m_context.cancelled()) {
        m_failure = ReadContext::cancellation();
        return -1;
    }
    // One byte more than the directory gives, so a part longer than it
    // says is caught; at the end libzip checks the checksum.
    const qint64 room = std::min(max, m_size - m_read + 1);
    // With m_size 1000 and m_read 990, room is at most 11. A sound part gives its last 10 bytes,
    // then 0 on the next call, where room is 1.
    const zip_int64_t n = room > 0 ? zip_fread(m_file, data, zip_uint64_t(room)) : 0;
    // Fails on a libzip error, on a part longer than listed (1001 of 1000), and on one ending
    // early.
    if (n < 0 || m_read + n > m_size || (n == 0 && m_read != m_size)) {
        m_failure = damaged(QStringLiteral("damaged archive: part %1 (%2)")
                                .arg(m_name, n < 0 ? QString::fromUtf8(zip_file_strerror(m_file))
                                                   : QStringLiteral("%1 bytes where the directory gives %2").arg(m_read + n).arg(m_size)),
                            QStringLiteral("la parte %1 no se descomprime bien").arg(m_name));
        return -1;
    }
    // Counted only after the checks, so m_read never passes m_size.
    m_read += n;
    m_context.advance(n);
    return n;
}

} // namespace qv::workbook::detail
