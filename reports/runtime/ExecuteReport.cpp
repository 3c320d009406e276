// Output of a finished layout to the file FileSource names, by export format:
// the layout is run, then its pages go to the export filter of the format
// (created by class name) or, for format 1, are saved as a page document.
#include "runtime/CReportCategory.h"

#include "automation/AutomationError.h"
#include "automation/OutputError.h"
#include "automation/ClassRegistry.h"
#include "runtime/CEnums.h"
#include "runtime/MFunctions.h"
#include "runtime/QvInformesLog.h"
#include "runtime/ReportFrame.h"
#include "runtime/SaveAsWordDocument.h"
#include "system/DatabaseFiles.h"
#include "system/SystemInfo.h"
#include "system/UserNotice.h"
#include "system/WorkFolder.h"
#include "system/WriteFailure.h"

#include <QFile>
#include <QFileInfo>

namespace QvInformes {
namespace {

struct FormatRow
{
    const char *exporterClass; // null: the page document
    const char *tempExtension;
};

// Export format 0 to 6.
const FormatRow kFormats[] = {
    {"QvReport.TextExport", "TXT"},
    {nullptr, "RDF"},
    {"QvReport.PdfExport", "PDF"},
    {"QvReport.RtfExport", "RTF"},
    {"QvReport.XlsxExport", "XLSX"},
    {"QvReport.RtfExport", "RTF"},
    {"QvReport.HtmlExport", "HTM"},
};

} // namespace

bool CReportCategory::ExecuteReport()
{
    outputFailureCause.clear();
    outputWarning.clear();
    if (!mReport)
        return false;
    // The empty file that reserved a temporary name goes when nothing was
    // written over it.
    QString reserved;
    // What a killed .doc export left in the temporary folder goes now.
    qv::sys::WorkFolder::sweep(QString::fromLatin1(kWordWorkFolderPrefix));
    try {
        mReport->call(QStringLiteral("Run"), {false});
        if (ExportFormat < 0 || ExportFormat > 6)
            return true; // a format that writes nothing
        const FormatRow &row = kFormats[ExportFormat];
        if (FileSource.isEmpty()) {
            FileSource = TempFileName(qv::sys::tempFolder(), QString::fromLatin1(row.tempExtension));
            if (FileSource.isEmpty())
                throw qv::AutomationError(75, {}, QStringLiteral("no temporary file could be made in %1")
                                                      .arg(qv::sys::tempFolder()));
            reserved = qv::sys::nativePath(FileSource);
        }
        const QString file = qv::sys::nativePath(FileSource);
        const qv::Variant pages = mReport->get(QStringLiteral("Pages"));
        if (!row.exporterClass) {
            pages.toObject()->call(QStringLiteral("Save"), {file});
            return true;
        }
        const qv::ObjectPtr exporter = qv::ClassRegistry::createObject(QString::fromLatin1(row.exporterClass));
        if (ExportFormat != DOC) {
            exporter->set(QStringLiteral("FileName"), file);
            if (ExportFormat == XLS)
                exporter->set(QStringLiteral("Version"), 7);
            exporter->call(QStringLiteral("Export"), {pages});
            return true;
        }
        // The RTF the word processor reads is a working file of its own: the
        // person's folder gets the .doc or, when the conversion fails,
        // nothing (an earlier file of the RTF's name stays as it was).
        // Every failure names the .doc asked for, never a working file.
        const QString doc = WordDocumentName(file);
        if (const QString refused = qv::sys::openDatabaseFileRefusal(doc, true); !refused.isEmpty()) {
            // Refused before the conversion, not by its last write.
            qv::sys::tellUser(refused);
            throw qv::OutputError(qv::OutputError::FileAccess, {},
                                  QStringLiteral("%1 is a file of the open database").arg(doc), {});
        }
        qv::sys::WorkFolder work(QString::fromLatin1(kWordWorkFolderPrefix));
        if (!work.isValid())
            throw qv::OutputError(qv::OutputError::FileAccess, {},
                                  QStringLiteral("no working folder for the .doc: %1").arg(work.errorString()),
                                  WordDocumentNotPrepared(doc, qv::sys::writeFailureCause(work.errorCode())));
        const QString rtf = work.filePath(QFileInfo(file).fileName());
        exporter->set(QStringLiteral("FileName"), rtf);
        {
            // The working RTF's own notice would name the working file.
            qv::sys::HeldNotices told;
            try {
                exporter->call(QStringLiteral("Export"), {pages});
            } catch (const qv::OutputError &) {
                throw; // its cause is its own (the page file's)
            } catch (const std::exception &e) {
                const QString why = told.takeFirstCause();
                if (why.isEmpty())
                    throw; // not the working file's failure
                throw qv::OutputError(qv::OutputError::FileAccess, {}, QString::fromUtf8(e.what()),
                                      WordDocumentNotPrepared(doc, why));
            }
        }
        const qint64 rtfBytes = QFileInfo(rtf).size();
        WordConversionFailure failure;
        if (!SaveAsWordDocument(rtf, doc, &failure, WordConversionLimitMs(rtfBytes)))
            throw qv::OutputError(qv::OutputError::FileAccess, {}, QStringLiteral("conversion to .doc failed: ") + failure.detail,
                                  failure.cause);
        outputWarning = WordDocumentLengthWarning(doc, rtfBytes);
        if (!outputWarning.isEmpty())
            qCWarning(lcQvInformes) << "the .doc" << doc << "was made from an RTF of" << rtfBytes
                                    << "bytes; a word processor may not keep its pages";
        if (!reserved.isEmpty() && QFileInfo(reserved).size() == 0)
            QFile::remove(reserved);
        return true;
    } catch (const std::exception &e) {
        // A .doc export's file is the .doc, whatever name the RTF took.
        const QString target = ExportFormat == DOC ? WordDocumentName(FileSource) : FileSource;
        qCWarning(lcQvInformes) << "export of" << className() << "to" << target << "failed:" << e.what();
        if (const auto *output = dynamic_cast<const qv::OutputError *>(&e))
            outputFailureCause = output->cause();
        else if (const auto *stopped = dynamic_cast<const QueryStopped *>(&e))
            outputFailureCause = stopped->cause(); // a layout handler's query
        else if (dynamic_cast<const std::bad_alloc *>(&e))
            outputFailureCause = qv::sys::noMemoryCause();
    }
    if (!reserved.isEmpty() && QFileInfo(reserved).size() == 0)
        QFile::remove(reserved);
    return false;
}

} // namespace QvInformes
