// The system's errors a disk gives a writer, in the words a person reads.
#include "system/WriteFailure.h"

#include <cerrno>
#include <cstring>

namespace qv::sys {

QString writeFailureCause(int code, const QString &detail)
{
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("el disco está lleno");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir en su carpeta");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("su carpeta no existe");
    case EISDIR:
        return QStringLiteral("ese nombre es el de una carpeta");
    case 0:
        // A write the disk took only part of, or a file found shorter than
        // what was written: the system gave no reason.
        return detail.isEmpty()
                   ? QStringLiteral("el disco no recibió todo lo grabado (pudo llenarse mientras se grababa)")
                   : QStringLiteral("falló la escritura en el disco (%1)").arg(detail);
    default:
        return QStringLiteral("falló la escritura en el disco (%1)").arg(QString::fromLocal8Bit(std::strerror(code)));
    }
}

QString noMemoryCause() { return QStringLiteral("no hay memoria suficiente"); }

} // namespace qv::sys
