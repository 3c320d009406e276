// What the request dialog offers to choose from, read from the suite's
// database through the data layer under the reports module's key.
#pragma once
#include <QDate>
#include <QList>
#include <QString>

namespace qv::host {

struct AuditRow
{
    QString id;       // AuditoriaId
    QString number;   // AuditoriaNumero
    QString year;     // EjercicioId
    QString name;     // Auditoria
    QString entityId; // EntidadId
    QString state;    // Estado, empty when the state has no row
    QDate reportDate; // FechaInforme; invalid when the audit has none
};

struct ModelRow
{
    QString id;       // ModeloId
    QString name;     // Modelo
    QString entityId; // EntidadId
};

struct NamedRow
{
    QString id;
    QString name;
};

struct RequestData
{
    QList<NamedRow> entities;
    QList<AuditRow> audits;
    QList<NamedRow> plans;
    QList<NamedRow> years;          // fiscal years of the follow-up register
    QList<NamedRow> risks;
    QList<NamedRow> followUpStates;
    QList<ModelRow> models;         // rating models
    QString error; // the data layer's text when the database could not be read
};

RequestData loadRequestData();

} // namespace qv::host
