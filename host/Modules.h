// What the host knows of the two modules: their entry classes, the
// application keys it hands them, and the codes its menus offer.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::host {

inline const QString ReportsEntryClass = QStringLiteral("QvInformes.CObject");
inline const QString FollowUpEntryClass = QStringLiteral("QvSeguimiento.CObject");
// Application keys written into `ApplicationName`; they select the database.
inline const QString ReportsApplication = QStringLiteral("QvInformes");
inline const QString FollowUpApplication = QStringLiteral("QvSeguimiento");

// Report codes in the reports module's dispatch order.
const QStringList &reportCodes();
// The category of a report code: "C04R11" -> "C04".
QString reportCategory(const QString &code);
// A menu code of the follow-up module as the "Seguimiento" menu lists it.
struct FollowUpEntry
{
    QString code;            // "M01SOG"
    QString title;           // what the screen is for, in the words of its captions
    QString dictionaryTable; // DictionaryFields.TableName its grid is laid out from
};
// The follow-up menu, in menu order.
const QList<FollowUpEntry> &followUpMenu();
// The entry of `code` (exact), or nullptr.
const FollowUpEntry *findFollowUp(const QString &code);
// Menu codes of the follow-up screens, in menu order.
const QStringList &followUpCodes();

} // namespace qv::host
