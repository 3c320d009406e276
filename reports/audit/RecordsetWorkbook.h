// Chosen columns of a record set written to a new spreadsheet workbook
// (Office Open XML): a bold heading row of the column names, then one row
// per record, values with their own type; the detailed reports' output for
// the spreadsheet format.
#pragma once
#include "data/Recordset.h"

#include <QList>
#include <QString>

namespace QvInformes::audit {

// Column lists of the detailed reports' workbooks, names separated by "|".
QString workbookColumnsC04R14();
QString workbookColumnsC04R16();

// Positions of the record set's fields whose names stand whole in `list`
// (exact case), in the record set's order.
QList<int> chosenFields(const qv::data::Recordset &rs, const QString &list);

// Writes the workbook to `path`. False, with `error` set and no file
// written, when the record set has no rows, the rows exceed the format or
// the file cannot be saved. The record set is left on its first row.
bool writeRecordsetWorkbook(qv::data::Recordset &rs, const QString &list, const QString &path,
                            QString *error = nullptr);

} // namespace QvInformes::audit
