// History snapshots of the generated observations under follow-up, spread
// over the period after each one's creation, so that the reports of a stock
// at a date, of entries and of closures find the states of any day.
// Header-only: the programs that generate databases compile the generator's
// one source file.
#pragma once
#include "GeneratorInsert_p.h"

#include "data/SqliteConnection.h"

#include <QDate>
#include <QList>
#include <memory>
#include <random>

namespace qv::data::generator {

// The life of one observation under follow-up as it stands today.
struct FollowUpLife
{
    qint64 id = 0;   // ObservacionSeguimientoId
    QDate entered;   // FechaAlta
    int state = 1;   // EstadoId today
    QDate corrected; // CorreccionReal today; invalid for none
};

// History snapshots across the period after each observation's creation:
// the first as it was written, in state 1; the move to state 2; a review now
// and then while it stays open; and the day it reached today's state. The
// last snapshot is the row as it stands. Snapshots are planned into a
// temporary table and copied from the observation rows in one statement.
class HistoryPlanner
{
public:
    explicit HistoryPlanner(SqliteConnection &connection);
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    bool plan(const FollowUpLife &life, std::mt19937 &rng);
    // Writes the planned snapshots into ObservacionesSeguimientoHistorico.
    bool write();

private:
    SqliteConnection &m_connection;
    std::unique_ptr<Insert> m_insert;
    bool m_ok = false;
    QString m_error;
};

inline HistoryPlanner::HistoryPlanner(SqliteConnection &connection) : m_connection(connection)
{
    m_ok = connection.exec(QStringLiteral(
        "Create Temp Table GeneratedSnapshots (ObservacionSeguimientoId Integer, HistoricoId Integer, "
        "EstadoId Integer, PCTAvance Integer, IsLast Integer, FechaModificacion Text)"));
    if (!m_ok) {
        m_error = connection.lastError();
        return;
    }
    m_insert = std::make_unique<Insert>(connection.handle(),
                                        "Insert Into GeneratedSnapshots Values (?1, ?2, ?3, ?4, ?5, ?6)");
    m_ok = m_insert->ok();
    m_error = m_insert->error();
}

inline bool HistoryPlanner::plan(const FollowUpLife &life, std::mt19937 &rng)
{
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Snapshot
    {
        QDate day;
        int state;
        int progress;
    };
    QList<Snapshot> snapshots{{life.entered, 1, 0}};
    QDate day = life.entered;
    if (life.state >= 2) {
        day = day.addDays(pick(20, 120));
        snapshots.append({day, 2, 25});
    }
    if (life.state <= 2) {
        // Still open: looked at again now and then, until the end of 2010
        // (the generated audits end in 2009).
        for (day = day.addDays(pick(120, 360)); day <= QDate(2010, 12, 31); day = day.addDays(pick(120, 360)))
            snapshots.append({day, life.state, snapshots.last().progress});
    } else {
        const QDate closed = life.corrected.isValid() && life.corrected > day ? life.corrected
                                                                             : day.addDays(pick(20, 240));
        snapshots.append({closed, life.state, 0});
    }
    for (int i = 0; i < snapshots.size(); ++i) {
        const Snapshot &s = snapshots.at(i);
        m_insert->num(1, life.id).num(2, s.day.year() * 10000 + s.day.month() * 100 + s.day.day()).num(3, s.state)
            .num(4, s.progress).num(5, i == snapshots.size() - 1 ? 1 : 0)
            .text(6, i == 0 ? QStringLiteral("1900-01-01") : s.day.toString(Qt::ISODate));
        if (!m_insert->run()) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_connection.handle()));
            return false;
        }
    }
    return true;
}

inline bool HistoryPlanner::write()
{
    m_insert.reset();
    const bool ok = m_connection.exec(QStringLiteral(
        "Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, "
        "AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, "
        "TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, "
        "TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, "
        "GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, "
        "FechaModificacion) "
        "Select O.ObservacionSeguimientoId, S.HistoricoId, O.ObservacionSeguimientoNumero, O.AuditoriaId, O.Auditoria, "
        "O.AuditoriaFecha, O.EntidadId, O.SucursalId, O.EjercicioId, O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, "
        "O.TareaId, O.ObservacionId, O.Observacion, O.Descripcion, O.ComentarioAuditor, O.ComentarioAuditado, "
        "O.Consecuencia, O.TipoObservacionId, O.RiesgoId, O.PrioridadId, O.FResolucionId, O.CorreccionEstimada, "
        // The last snapshot is the row as it stands: its correction, its
        // relation and its progress; the earlier ones had none.
        "Case When S.IsLast = 1 Then O.CorreccionReal Else '1900-01-01' End, O.AuditorId, O.AuditadoId, O.GerenciaId, "
        "Case When S.IsLast = 1 Then O.ObservacionRelacionId Else 0 End, "
        "Case When S.IsLast = 1 Then O.PCTAvance Else S.PCTAvance End, "
        "O.TipoSolucionId, S.EstadoId, O.IsEnabled, O.Usuario, O.FechaAlta, S.FechaModificacion "
        "From GeneratedSnapshots S Inner Join ObservacionesSeguimiento O "
        "On O.ObservacionSeguimientoId = S.ObservacionSeguimientoId Order By S.rowid"));
    if (!ok) {
        m_error = m_connection.lastError();
        return false;
    }
    return m_connection.exec(QStringLiteral("Drop Table GeneratedSnapshots"));
}

} // namespace qv::data::generator
