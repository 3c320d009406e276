// The observation on screen: the columns 1 to 33 of ObservacionesSeguimiento,
// in column order, and the reading of one row into a fresh record.
#pragma once
#include "data/Recordset.h"

#include <QDate>
#include <QString>

namespace QvSeguimiento {

struct ObservacionRecord
{
    double ObservacionSeguimientoId = 0;
    QString ObservacionSeguimientoNumero;
    QString AuditoriaId;
    QString Auditoria;
    QDate AuditoriaFecha;
    qint32 EntidadId = 0;
    qint32 SucursalId = 0;
    qint32 EjercicioId = 0;
    qint32 PlanId = 0;
    qint32 CicloId = 0;
    qint32 ProcesoId = 0;
    qint32 ObjetivoId = 0;
    qint32 TareaId = 0;
    qint32 ObservacionId = 0;
    QString Observacion;
    QString Descripcion;
    QString ComentarioAuditor;
    QString ComentarioAuditado;
    QString Consecuencia;
    qint32 TipoObservacionId = 0;
    qint32 RiesgoId = 0;
    qint32 PrioridadId = 0;
    qint32 FResolucionId = 0;
    QDate CorreccionEstimada;
    QDate CorreccionReal;
    QString AuditorId;
    QString AuditadoId;
    qint32 GerenciaId = 0;
    double ObservacionRelacionId = 0;
    qint32 PCTAvance = 0;
    qint32 TipoSolucionId = 0;
    qint32 EstadoId = 0;
    bool IsEnabled = false;
};

// 1900-01-01: the stored empty date.
QDate EmptyDate();
// The register's date rule: no date, or a year not above 1900, reads back
// as the empty date.
bool IsNoDate(const QDate &date);
// A date column as the register holds it: the date without its time; no
// date, or a year not above 1900, is the empty date.
QDate RegisterDate(const qv::Variant &value);

// The current row of `row` into a new record; a Null reads as empty or 0.
// False, with the column named in `error`, when a value does not convert.
bool ReadObservacion(const qv::data::Recordset &row, ObservacionRecord *record, QString *error = nullptr);

} // namespace QvSeguimiento
