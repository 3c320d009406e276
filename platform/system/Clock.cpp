#include "system/Clock.h"

#include <QByteArray>
#include <QtGlobal>

namespace qv::sys {

QDateTime now()
{
    const QByteArray fixed = qgetenv("QUOVANT_NOW").trimmed();
    if (!fixed.isEmpty()) {
        // Read once a value: a query asks for it once a row.
        thread_local QByteArray parsedText;
        thread_local QDateTime parsed;
        if (fixed != parsedText) {
            const QString text = QString::fromLatin1(fixed);
            parsed = QDateTime::fromString(text, Qt::ISODate);
            if (!parsed.isValid()) {
                const QDate d = QDate::fromString(text, Qt::ISODate);
                if (d.isValid())
                    parsed = QDateTime(d, QTime(0, 0));
            }
            parsedText = fixed;
        }
        const QDateTime &t = parsed;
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
    // A query asks for the time once a row; reading the local time zone
    // each time cost more than the row. Within one millisecond the answer
    // is the same, so it is kept for that millisecond.
    thread_local qint64 lastMs = -1;
    thread_local QDateTime last;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (ms != lastMs) {
        last = QDateTime::fromMSecsSinceEpoch(ms);
        lastMs = ms;
    }
    return last;
}

QDate today()
{
    return now().date();
}

} // namespace qv::sys
