/*
 * Wraps a late-bound data procedure, whose methods are called by name, and adds the number check
 * and message boxes used around it. A call reports only success or failure; the reason stays in
 * the procedure object and has to be asked for afterwards through LastCallFailed, ErrDescription
 * or TransactionEnded. With a null procedure GetData throws, while the other wrappers return false
 * or an empty text or do nothing. Queries, commands and BeginTrans pass the application name from
 * Settings(); commit and rollback take no argument.
 */
#include "import/ImportCommon.h"
#include "system/Clock.h"

#include "automation/AutomationError.h"

#include "register/ObservationTrail.h"
#include "runtime/MFunciones.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "system/RegionalSettings.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace QvSeguimiento::Import {

using qv::Variant;
using qv::VariantList;

qv::data::RecordsetPtr GetData(const qv::ObjectPtr &procedure, const QString &query)
{
    if (!procedure)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet, QStringLiteral("mProcedure"));
    VariantList args{Settings().mApplicationName, query, Variant::null(), true, 0, 1, 0};
    const Variant result = procedure->callRef(QStringLiteral("GetData"), args);
    // The result is null when the call returned no object or one that is not a Recordset, so
    // callers must test it before use.
    return result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
}

bool Execute(const qv::ObjectPtr &procedure, const QString &command)
{
    if (!procedure)
        return false;
    VariantList args{Settings().mApplicationName, command, Variant::null(), 0, 1, 0};
    return procedure->callRef(QStringLiteral("Execute"), args).toBool();
}

bool ExecuteProcedure(const qv::ObjectPtr &procedure, const QString &name, const VariantList &values)
{
    if (!procedure)
        return false;
    // The values travel as one Variant holding the whole list, not as separate arguments.
    VariantList args{Settings().mApplicationName, name, Variant(values), 0, 4, 0};
    return procedure->callRef(QStringLiteral("Execute"), args).toBool();
}

bool LastCallFailed(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->get(QStringLiteral("LastCallFailed")).toBool();
}

QString ErrDescription(const qv::ObjectPtr &procedure)
{
    return procedure ? procedure->get(QStringLiteral("ErrDescription")).toText() : QString();
}

bool BeginTrans(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->call(QStringLiteral("BeginTrans"), {Settings().mApplicationName}).toBool();
}

bool CommitTrans(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->call(QStringLiteral("CommitTrans")).toBool();
}

void RollbackTrans(const qv::ObjectPtr &procedure)
{
    if (procedure)
        procedure->call(QStringLiteral("RollbackTrans"));
}

bool TransactionEnded(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->get(QStringLiteral("TransactionEnded")).toBool();
}

namespace {

// Digits alone, or one to three digits followed by groups of three, each
// opened by the regional thousands separator; a sign may lead.
bool IsRegionalWholeNumber(const QString &text)
{
    // Compiled once for the separator in use, not for every cell of a store
    // (that took some two fifths of storing 10,000 rows).
    thread_local QChar separator;
    // Each thread keeps its own expression and separator, so no lock is needed.
    thread_local QRegularExpression form;
    const QChar current = qv::sys::RegionalSettings::current().thousandSeparator;
    // The pattern is empty on a thread's first call; later it is rebuilt only if the regional
    // separator has changed.
    if (form.pattern().isEmpty() || current != separator) {
        separator = current;
        // The separator is escaped because a bare "." would match any character and let "1x000"
        // through.
        form = QRegularExpression(QStringLiteral("^[-+]?([0-9]+|[0-9]{1,3}(%1[0-9]{3})+)$")
                                      .arg(QRegularExpression::escape(QString(current))));
        form.optimize();
    }
    return form.match(text).hasMatch();
}

} // namespace

qint32 WholeNumberOf(const Variant &value)
{
    // Texts and doubles are checked before the conversion, which would otherwise decide by itself
    // what to do with a fraction. An empty text is refused too, since the form asks for at least
    // one digit.
    if (value.type() == Variant::Type::String) {
        const QString text = value.toText().trimmed();
        if (!IsRegionalWholeNumber(text))
            throw qv::AutomationError::standard(qv::AutomationError::TypeMismatch,
                                                QStringLiteral("\"%1\" is not a whole number").arg(text));
    } else if (value.type() == Variant::Type::Double) {
        const double d = value.toDouble();
        // A number with a fraction differs from its floor, also below zero: -2.5 has the floor -3.
        // NaN differs from everything and is refused as well.
        if (d != std::floor(d))
            throw qv::AutomationError::standard(qv::AutomationError::TypeMismatch,
                                                QStringLiteral("%1 is not a whole number").arg(d));
    }
    return QvSeguimiento::WholeNumber(value);
}

void ShowInfo(const QString &text)
{
    QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento);
}

QString CellPlace(int sheetRow, int column, const QString &heading, const QString &value)
{
    QString letters;
    // Column letters have no zero digit, hence the n - 1. Column 28 gives 27 % 26 = 1, "B", then n
    // = 27 / 26 = 1 puts "A" before it: "AB". Column 26 gives "Z" and stops.
    for (int n = column; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    QString place = QStringLiteral("fila %1, columna %2").arg(sheetRow).arg(letters);
    if (!heading.trimmed().isEmpty())
        place += QStringLiteral(" «%1»").arg(heading.trimmed());
    // Each piece is filled in before it is joined, so a "%1" inside a heading or a value stays
    // plain text.
    return place + QStringLiteral(": '%1'").arg(value);
}

void ShowFailure(const QString &sentence, const QString &reason)
{
    ShowInfo(ObservationTrail::WithReason(sentence, reason));
}

void ShowHistoryFailure(const qv::ObjectPtr &procedure, const QString &observacion)
{
    ShowFailure(QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación : [ ") + observacion
                    + QStringLiteral(" ]"),
                ObservationTrail::FailureCause(procedure));
}

bool Ask(const QString &text, bool icon)
{
    // 36 is 4, the Yes and No buttons, plus 32, the question icon; 6 is the answer Yes.
    return QvInformes::ShowMessage(text, icon ? 36 : 4, kTitle, QvInformes::ModuleBuild::Seguimiento) == 6;
}

QString UserName()
{
    return QvInformes::GetWindowsUserName();
}

QString Today()
{
    // Year first with padded fields, so that these dates sort as text in date order.
    return qv::sys::today().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace QvSeguimiento::Import
