// The report codes the entry object knows: for each, the report category
// class created for it and the member called on it by name.
#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace QvInformes {

struct DispatchRow
{
    QString code;      // "C04R11"
    QString className; // "QvInformes.CReportC04"
    QString member;    // "PrintReport_C04R11"
};

// Every row, in the order Build compares them.
const QList<DispatchRow> &DispatchTable();

// The row whose code equals `code` character by character, or nothing.
std::optional<DispatchRow> FindReportCode(const QString &code);

} // namespace QvInformes
