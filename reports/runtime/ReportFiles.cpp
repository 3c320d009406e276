// File and paper services of the report classes.
#include "runtime/ReportFiles.h"

#include "system/DatabaseFiles.h"
#include "system/SystemInfo.h"

#include <QFile>
#include <QPageSize>
#include <QPrinterInfo>

namespace QvInformes {
namespace {

// Reads and deletes exported files, and turns printer paper codes into a list of codes and names.
// Both file functions turn away an empty path and an open database file before they open or remove
// anything. For papers, PaperNames gives the names, DefaultPrinterPapers the codes, and PaperList
// joins the two by index. The order of this table therefore matters: entry 0 is the name of code
// 1.
const char *const kPaperNames[41] = {
    "Letter, 8 1/2 x 11 in", "Letter Small, 8 1/2 x 11 in", "Tabloid, 11 x 17 in", "Ledger, 17 x 11 in",
    "Legal, 8 1/2 x 14 in", "Statement, 5 1/2 x 8 1/2 in", "Executive, 7 1/2 x 10 1/2 in",
    "A3, 297 x 420 mm", "A4, 210 x 297 mm", "A4 Small, 210 x 297 mm", "A5, 148 x 210 mm",
    "B4, 250 x 354 mm", "B5, 182 x 257 mm", "Folio, 8 1/2 x 13 in", "Quarto, 215 x 275 mm",
    "10 x 14 in", "11 x 17 in", "Note, 8 1/2 x 11 in", "Envelope #9, 3 7/8 x 8 7/8 in",
    "Envelope #10, 4 1/8 x 9 1/2 in", "Envelope #11, 4 1/2 x 10 3/8 in", "Envelope #12, 4 1/2 x 11 in",
    "Envelope #14, 5 x 11 1/2 in", "C size sheet", "D size sheet", "E size sheet",
    "Envelope DL, 110 x 220 mm", "Envelope C3, 324 x 458 mm", "Envelope C4, 229 x 324 mm",
    "Envelope C5, 162 x 229 mm", "Envelope C6, 114 x 162 mm", "Envelope C65, 114 x 229 mm",
    "Envelope B4, 250 x 353 mm", "Envelope B5, 176 x 250 mm", "Envelope B6, 176 x 125 mm",
    "Envelope, 110 x 230 mm", "Envelope Monarch, 3 7/8 x 7 1/2 in", "Envelope, 3 5/8 x 6 1/2 in",
    "U.S. Standard Fanfold, 14 7/8 x 11 in", "German Standard Fanfold, 8 1/2 x 12 in",
    "German Legal Fanfold, 8 1/2 x 13 in",
};

} // namespace

QByteArray RetrieveFileBytes(const QString &fileSource)
{
    // A refused export leaves the database's name here: reading it would
    // drop the process's locks on it.
    QFile file(qv::sys::nativePath(fileSource));
    // The tests run left to right and open comes last, so a database file is turned away before a
    // handle to it exists.
    if (fileSource.isEmpty() || qv::sys::isOpenDatabaseFile(file.fileName()) || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

qv::Variant ByteArrayValue(const QByteArray &bytes)
{
    qv::VariantList list;
    list.reserve(bytes.size());
    // A char may be signed; going through uchar keeps byte 0xFF as 255 instead of -1.
    for (char c : bytes)
        list.append(qint64(uchar(c)));
    return qv::Variant(list);
}

void KillFile(const QString &fileSource)
{
    if (!fileSource.isEmpty() && !qv::sys::isOpenDatabaseFile(qv::sys::nativePath(fileSource)))
        QFile::remove(qv::sys::nativePath(fileSource));
}

QStringList PaperNames()
{
    QStringList names{QString()}; // index 0 stays empty
    for (const char *name : kPaperNames)
        names << QString::fromLatin1(name);
    return names;
}

qv::Variant PaperList(const QList<int> &offered, const QStringList &names)
{
    qv::VariantList codes;
    qv::VariantList texts;
    // With the full table names.size() is 42, so code 41 is kept and 42 is dropped. Repeated codes
    // stay, and both lists grow together, so the same position in each means the same paper.
    for (int code : offered) {
        // Codes without a Windows number (0) or above the table are left out.
        if (code < 1 || code >= names.size())
            continue;
        codes << qint64(code);
        texts << names.at(code);
    }
    if (codes.isEmpty())
        return qv::Variant(qv::VariantList());
    return qv::Variant(qv::VariantList{qv::Variant(codes), qv::Variant(texts)});
}

QList<int> DefaultPrinterPapers()
{
    QList<int> codes;
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull())
        return codes;
    // A size without a Windows number comes back as 0 and stays in this list; PaperList drops it.
    for (const QPageSize &size : printer.supportedPageSizes())
        codes << size.windowsId();
    return codes;
}

} // namespace QvInformes
