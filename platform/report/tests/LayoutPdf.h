// A tiny layout's pages exported to a PDF and read back as a reader sees
// them, for the engine's tests.
#pragma once
#include "PdfPageCheck.h"
#include "report/Exporter.h"
#include "report/Layout.h"

#include <QTemporaryDir>

namespace testlayouts {

inline QList<qv::report::testing::PdfPage> exportedPages(qv::report::Layout &l, const QTemporaryDir &dir)
{
    const QString pdf = dir.filePath(l.name() + QStringLiteral(".pdf"));
    qv::report::ExporterPtr e = qv::report::Exporter::create(QStringLiteral("pdf"));
    e->set(QStringLiteral("FileName"), pdf);
    e->call(QStringLiteral("Export"), {qv::Variant(qv::ObjectPtr(l.pages()))});
    return qv::report::testing::readPdfPages(pdf);
}

} // namespace testlayouts
