// What both import screens share: data access through the screen's own
// KDProcedure with the module's application key, and the messages.
#pragma once
#include "automation/Object.h"
#include "data/Recordset.h"

#include <QString>

namespace QvSeguimiento::Import {

inline const QString kTitle = QStringLiteral("Quovant");

qv::data::RecordsetPtr GetData(const qv::ObjectPtr &procedure, const QString &query);
bool Execute(const qv::ObjectPtr &procedure, const QString &command);
bool ExecuteProcedure(const qv::ObjectPtr &procedure, const QString &name, const qv::VariantList &values);
bool LastCallFailed(const qv::ObjectPtr &procedure);
QString ErrDescription(const qv::ObjectPtr &procedure);
bool BeginTrans(const qv::ObjectPtr &procedure);
bool CommitTrans(const qv::ObjectPtr &procedure);
void RollbackTrans(const qv::ObjectPtr &procedure);
// Whether SQLite ended the open transaction on a failed call (a full disk, a
// trigger's rollback): every later write would fail alike.
bool TransactionEnded(const qv::ObjectPtr &procedure);

void ShowInfo(const QString &text);
// A failure as the import screens tell it: the sentence of the step that
// failed, then what went wrong in parentheses when it is known
// ("Se Produjo un Error al ... (el archivo «libro.xlsx» está dañado)").
void ShowFailure(const QString &sentence, const QString &reason);
// A first snapshot that failed, as the register says it, with the
// observation whose snapshot it was and the cause; the import goes on.
void ShowHistoryFailure(const qv::ObjectPtr &procedure, const QString &observacion);
// Where a workbook value failed, as the reason of a failure: the sheet's row
// (the heading is row 1), the column's letter with its heading and the value
// ("fila 4, columna E «EntidadId»: 'uno'"). `column` counts from 1.
QString CellPlace(int sheetRow, int column, const QString &heading, const QString &value);
// A value of a whole-number column as it is stored. A text must be a whole
// number in the regional form ("12", "-3", "1.000" with "." grouping
// thousands): "1.0", "1,5" or "1.00.0" raise error 13 rather than being read
// as 10, 2 or 100. A number must be whole. Otherwise as `WholeNumber`.
qint32 WholeNumberOf(const qv::Variant &value);
// True only on Yes; `icon` false asks without the question icon.
bool Ask(const QString &text, bool icon = true);

// The user name and today's date as the writers record them.
QString UserName();
QString Today();

} // namespace QvSeguimiento::Import
