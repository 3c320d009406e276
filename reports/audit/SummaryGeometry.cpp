/*
 * Refits named boxes in place to the given width; the frame comes first because the date, its
 * label and the audit number take their positions from it.
 */
#include "audit/SummaryGeometry.h"

namespace QvInformes::audit {

void fitSummary(Boxes &b, double W, bool scope)
{
    Box &marco = b[QStringLiteral("SMarcoH")];
    marco.left = 500;
    marco.width = W - marco.left - 1000;
    Box &fecha = b[QStringLiteral("FFecha")];
    Box &lblFecha = b[QStringLiteral("lblFecha")];
    // With W 12000 the frame ends at 11000, so a date 1500 wide starts at 9000.
    fecha.left = marco.left + marco.width - fecha.width - 500;
    lblFecha.left = fecha.left - lblFecha.width;
    if (scope) {
        b[QStringLiteral("FAuditoriaNumero")].left = fecha.left;
        b[QStringLiteral("lblAuditoriaNumero")].left = lblFecha.left;
    }
    Box &gerente = b[QStringLiteral("lblAuditoresGerenteNombre")];
    gerente.left = W - gerente.width - 2000;
    b[QStringLiteral("lblAuditoresGerentePuesto")].left = gerente.left;
}

} // namespace QvInformes::audit
