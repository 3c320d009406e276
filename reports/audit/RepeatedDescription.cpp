// Blanking of a description repeated by the rows of one observation.
#include "RepeatedDescription.h"

namespace QvInformes::audit {

const QStringList &RepeatedDescription::keyColumns()
{
    static const QStringList columns = {
        QStringLiteral("AuditoriaId"), QStringLiteral("PlanId"),     QStringLiteral("CicloId"),
        QStringLiteral("ProcesoId"),   QStringLiteral("ObjetivoId"), QStringLiteral("TareaId"),
        QStringLiteral("ObservacionId"),
    };
    return columns;
}

QString RepeatedDescription::filter(const QString &key, const QString &description)
{
    if (m_lastKey && *m_lastKey == key)
        return {};
    m_lastKey = key;
    return description;
}

} // namespace QvInformes::audit
