// CObservacionesAcciones: lets another program append an entry to an
// observation's action log. Its values can be set, never read back;
// AddMessage numbers the entry after the observation's highest and writes
// it with its action code, answering whether it was stored (never for an
// observation that is not stored).
#include "automation/ClassRegistry.h"
#include "system/Clock.h"
#include "automation/Object.h"
#include "register/ObservationGuard.h"
#include "register/ObservationTrail.h"
#include "runtime/MFunctions.h"
#include "runtime/QvSeguimientoLog.h"

#include <QDate>

namespace QvSeguimiento {

class CObservacionesAcciones : public qv::Object
{
public:
    CObservacionesAcciones()
    {
        try {
            m_procedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
        } catch (const std::exception &e) {
            qCInfo(lcQvSeguimiento) << "CObservacionesAcciones" << e.what();
        }
        addProperty(QStringLiteral("ObservacionSeguimientoId"), {},
                    [this](const qv::Variant &v) { m_observacionSeguimientoId = v.toDouble(); });
        addProperty(QStringLiteral("AccionId"), {}, [this](const qv::Variant &v) { m_accionId = v.toInt(); });
        addProperty(QStringLiteral("AccionCode"), {}, [this](const qv::Variant &v) { m_accionCode = v.toText(); });
        addProperty(QStringLiteral("Accion"), {}, [this](const qv::Variant &v) { m_accion = v.toText(); });
        addProperty(QStringLiteral("Comentario"), {}, [this](const qv::Variant &v) {
            m_comentario = v.toText();
            if (m_comentario.isEmpty())
                m_comentario = QStringLiteral("La Acción no Tiene Comentarios Asociados");
        });
        addMethod(QStringLiteral("AddMessage"), [this](qv::VariantList &) { return qv::Variant(AddMessage()); });
    }
    QString className() const override { return QStringLiteral("QvSeguimiento.CObservacionesAcciones"); }

    bool AddMessage()
    {
        namespace T = ObservationTrail;
        try {
            // The number is read and the entry written in one transaction, so
            // two writers never share a number, and only once the observation
            // is seen stored in it: an entry for one that is gone (deleted by
            // another process, or never stored) is refused.
            const ObservationGuard::Outcome outcome =
                ObservationGuard::Write(m_procedure, {m_observacionSeguimientoId}, [this] {
                    m_accionId = T::NextKey(m_procedure, QStringLiteral("Select (Coalesce(Max(AccionId),0)+1) As AccionId "
                                                                        "From ObservacionesSeguimientoAcciones Where "
                                                                        "ObservacionSeguimientoId = ")
                                                             + QString::number(qint64(m_observacionSeguimientoId)));
                    const qv::VariantList values{m_observacionSeguimientoId,
                                                 m_accionId,
                                                 m_accionCode,
                                                 m_accion,
                                                 m_comentario,
                                                 QvInformes::GetWindowsUserName(),
                                                 qv::sys::today().toString(QStringLiteral("yyyy-MM-dd"))};
                    return T::RunProcedure(m_procedure, QStringLiteral("ObservacionesSeguimientoAcciones_Add"), values);
                });
            if (!outcome.gone.isEmpty())
                qCInfo(lcQvSeguimiento) << "CObservacionesAcciones.AddMessage: observation"
                                        << qint64(m_observacionSeguimientoId) << "is not stored";
            return outcome.done;
        } catch (const std::exception &e) {
            qCInfo(lcQvSeguimiento) << "CObservacionesAcciones.AddMessage" << e.what();
            return false;
        }
    }

private:
    qv::ObjectPtr m_procedure;
    double m_observacionSeguimientoId = 0;
    qint64 m_accionId = 0;
    QString m_accionCode;
    QString m_accion;
    QString m_comentario;
};

QV_REGISTER_CLASS("QvSeguimiento.CObservacionesAcciones", CObservacionesAcciones)

} // namespace QvSeguimiento
