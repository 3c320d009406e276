#include "system/Clock.h"

#include <QByteArray>
#include <QtGlobal>

namespace qv::sys {

QDateTime now()
{
    const QByteArray fixed = qgetenv("QUOVANT_NOW").trimmed();
    if (!fixed.isEmpty()) {
        const QString text = QString::fromLatin1(fixed);
        QDateTime t = QDateTime::fromString(text, Qt::ISODate);
        if (!t.isValid()) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid())
                t = QDateTime(d, QTime(0, 0));
        }
        // An unreadable value is a mistake in the test set-up: say so once
        // and keep the real clock rather than invent a date.
        if (t.isValid())
            return t;
        static bool warned = false;
        if (!warned) {
            warned = true;
            qWarning("QUOVANT_NOW=\"%s\" no es una fecha yyyy-mm-ddThh:mm:ss; se usa la hora del sistema",
                     fixed.constData());
        }
    }
    return QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

} // namespace qv::sys
