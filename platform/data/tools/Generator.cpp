// Writes synthetic audits with prepared statements inside one transaction.
#include "Generator.h"

#include "data/SqliteConnection.h"

#include <QStringList>
#include <random>
#include <sqlite3.h>

namespace qv::data {

namespace {

class Insert
{
public:
    Insert(sqlite3 *db, const char *sql)
    {
        m_ok = sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) == SQLITE_OK;
        if (!m_ok)
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(m_st); }
    bool ok() const { return m_ok; }
    // Read at once: a later statement's preparation overwrites the connection's message.
    QString error() const { return m_error; }
    Insert &text(int i, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &num(int i, qint64 v)
    {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    Insert &null(int i)
    {
        sqlite3_bind_null(m_st, i);
        return *this;
    }
    bool run()
    {
        const int rc = sqlite3_step(m_st);
        sqlite3_reset(m_st);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt *m_st = nullptr;
    bool m_ok = false;
    QString m_error;
};

const char *const kObservaciones[] = {
    "Falta de conciliación de cuentas bancarias",
    "Legajos de clientes incompletos",
    "Arqueo de caja sin firma del responsable",
    "Segregación de funciones insuficiente en el área de créditos",
    "Claves de acceso compartidas entre operadores",
    "Demoras en la registración de cobranzas",
};

} // namespace

bool generateAudits(SqliteConnection &connection, const GeneratorOptions &o, QString *error)
{
    sqlite3 *db = connection.handle();
    std::mt19937 rng(o.seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    if (!connection.exec(QStringLiteral("BEGIN"))) {
        *error = connection.lastError();
        return false;
    }
    Insert header(db, "Insert Into AuditoriasHeader (AuditoriaId, PlanId, AuditoriaNumero, Auditoria, EntidadId, SucursalId, "
                      "TipoAuditoriaId, EstadoId, FechaInforme, FechaEstimadaIni, FechaEstimadaFin, ObjetivoAuditoria) "
                      "Values (?1, 1, ?2, ?3, 1, ?4, ?5, ?6, ?7, ?7, ?8, 'Evaluar el control interno de la sucursal.')");
    Insert ciclo(db, "Insert Into AuditoriasCiclos (AuditoriaId, PlanId, CicloId, Ciclo) Values (?1, 1, ?2, ?3)");
    Insert proceso(db, "Insert Into AuditoriasProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Proceso) Values (?1, 1, ?2, ?3, ?4)");
    Insert objetivo(db, "Insert Into AuditoriasObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance) Values (?1, 1, ?2, ?3, ?4, ?5, 'Verificar el cumplimiento de la norma.', 'Muestra del período.')");
    Insert tarea(db, "Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, TareasAdicionales, TareasNoRealizadas, Alcance, Soporte) Values (?1, 1, ?2, ?3, ?4, ?5, ?6, 'Revisión de la documentación.', '', '', 'Alcance de la muestra.', 'Papeles de trabajo')");
    Insert auditor(db, "Insert Into AuditoriasAuditores (AuditoriaId, AuditorId, Auditor, FuncionId, OrdenId) Values (?1, 'A001', 'Laura Giménez', 3, 1)");
    Insert auditado(db, "Insert Into AuditoriasAuditados (AuditoriaId, AuditadoId, Auditado, FuncionId, OrdenId) Values (?1, 'E100', 'Jorge Peña', 5, 1)");
    Insert observacion(db, "Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal, RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive) "
                                   "Values (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 0, ?16, 'E100', 1, 1)");
    Insert recomendacion(db, "Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values (?1, 1, ?2, ?3, ?4, ?5, ?6, 1, ?7, ?8, 1)");
    for (Insert *i : {&header, &ciclo, &proceso, &objetivo, &tarea, &auditor, &auditado, &observacion, &recomendacion}) {
        if (!i->ok()) {
            *error = i->error();
            connection.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    bool ok = true;
    // Plan tree of every audit: 2 cycles x 2 processes x 2 objectives x 2 tasks.
    for (int a = 1; a <= o.audits && ok; ++a) {
        const QString id = QStringLiteral("G%1").arg(a, 6, 10, QLatin1Char('0'));
        const QString day = QStringLiteral("20%1-%2-%3").arg(pick(5, 9), 2, 10, QLatin1Char('0'))
                                .arg(pick(1, 12), 2, 10, QLatin1Char('0')).arg(pick(1, 28), 2, 10, QLatin1Char('0'));
        ok = header.text(1, id).text(2, QString::number(a)).text(3, QStringLiteral("Auditoría de sucursal %1").arg(a))
                 .num(4, pick(1, 4)).num(5, pick(1, 3)).num(6, pick(1, 4)).text(7, day).text(8, day).run();
        ok = ok && auditor.text(1, id).run() && auditado.text(1, id).run();
        for (int c = 1; c <= 2 && ok; ++c) {
            ok = ciclo.text(1, id).num(2, c).text(3, QStringLiteral("Ciclo %1").arg(c)).run();
            for (int p = 1; p <= 2 && ok; ++p) {
                ok = proceso.text(1, id).num(2, c).num(3, p).text(4, QStringLiteral("Proceso %1.%2").arg(c).arg(p)).run();
                for (int b = 1; b <= 2 && ok; ++b) {
                    ok = objetivo.text(1, id).num(2, c).num(3, p).num(4, b).text(5, QStringLiteral("Objetivo %1.%2.%3").arg(c).arg(p).arg(b)).run();
                    for (int t = 1; t <= 2 && ok; ++t)
                        ok = tarea.text(1, id).num(2, c).num(3, p).num(4, b).num(5, t)
                                 .text(6, QStringLiteral("Tarea %1.%2.%3.%4").arg(c).arg(p).arg(b).arg(t)).run();
                }
            }
        }
        for (int n = 1; n <= o.observationsPerAudit && ok; ++n) {
            const int leaf = (n - 1) % 16;
            const int c = leaf / 8 + 1, p = leaf / 4 % 2 + 1, b = leaf / 2 % 2 + 1, t = leaf % 2 + 1;
            const bool corrected = pick(0, 3) == 0;
            const QString text = QString::fromUtf8(kObservaciones[pick(0, 5)]);
            ok = observacion.text(1, id).num(2, c).num(3, p).num(4, b).num(5, t).num(6, n).text(7, text)
                     .text(8, QStringLiteral("Se verificó que ") + text.toLower() + QStringLiteral(" en la muestra analizada."))
                     .text(9, QStringLiteral("Comentario del auditor sobre la observación %1.").arg(n))
                     .text(10, QStringLiteral("Riesgo de pérdidas operativas."))
                     .text(11, QStringLiteral("El área tomará las medidas correctivas."))
                     .text(12, QStringLiteral("2010-06-30"))
                     .text(13, corrected ? QStringLiteral("2010-05-15") : QStringLiteral("1900-01-01"))
                     .num(14, pick(1, 3)).num(15, pick(1, 3)).num(16, pick(1, 3)).run();
            if (ok && pick(0, 2) > 0)
                ok = recomendacion.text(1, id).num(2, c).num(3, p).num(4, b).num(5, t).num(6, n)
                         .text(7, QStringLiteral("Regularizar la situación y documentar el control.")).num(8, pick(1, 5)).run();
        }
    }
    if (!ok) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        connection.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (!connection.exec(QStringLiteral("COMMIT"))) {
        *error = connection.lastError();
        return false;
    }
    return true;
}

} // namespace qv::data
