// The file and paper services that the report classes of both modules share:
// the bytes of an exported file, its deletion, and the printer's paper list
// with the names of the Windows paper codes 1 to 41.
#pragma once
#include "automation/Variant.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace QvInformes {

// Every byte of the file; empty when it is missing, cannot be read or is
// the open database's.
QByteArray RetrieveFileBytes(const QString &fileSource);
// The bytes as an array of whole numbers 0..255, as callers by name get them.
qv::Variant ByteArrayValue(const QByteArray &bytes);
// Deletes the file, unless it is the open database's; every failure is
// passed over.
void KillFile(const QString &fileSource);

// 42 names, index = Windows paper code; index 0 is empty.
QStringList PaperNames();
// {codes, names} for the codes 1 to 41 of `offered`, in its order; an empty
// array when none is left.
qv::Variant PaperList(const QList<int> &offered, const QStringList &names);
// The Windows paper codes of the default printer; none without a printer.
QList<int> DefaultPrinterPapers();

} // namespace QvInformes
