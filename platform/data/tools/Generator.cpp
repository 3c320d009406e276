// Writes synthetic audits with prepared statements inside one transaction.
#include "Generator.h"
#include "GeneratorHistory_p.h"
#include "GeneratorInsert_p.h"
#include "GeneratorLongTexts_p.h"
#include "GeneratorNames_p.h"
#include "GeneratorRatings_p.h"

#include "data/SqliteConnection.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <random>
#include <sqlite3.h>

namespace qv::data {

using generator::Insert;

namespace {

// The text is drawn with pick(0, 5), so that upper bound must follow the number of entries here.
// The entries are read with fromUtf8, which needs this source saved as UTF-8 for the accents to
// survive.
const char *const kObservaciones[] = {
    "Falta de conciliación de cuentas bancarias",
    "Legajos de clientes incompletos",
    "Arqueo de caja sin firma del responsable",
    "Segregación de funciones insuficiente en el área de créditos",
    "Claves de acceso compartidas entre operadores",
    "Demoras en la registración de cobranzas",
};

} // namespace

// Everything from BEGIN to COMMIT is one transaction, so a failure while preparing, inserting,
// planning history or rating rolls all of it back and leaves no partial set of audits. The order
// is fixed by the data: an audit comes first, then its plan tree, its observations and their
// follow-up; history and ratings wait until the rows they build on exist. The error pointer is
// written without a check and must not be null.
bool generateAudits(SqliteConnection &connection, const GeneratorOptions &o, QString *error)
{
    sqlite3 *db = connection.handle();
    std::mt19937 rng(o.seed);
    // Both ends are inclusive. Every call advances the one stream, so adding, removing or moving a
    // pick changes all rows generated after it for the same seed; a new column or table should
    // draw from pickExtra instead.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // Rows added later (scores, events, history) draw from a stream of their
    // own, so the audits and observations of a seed stay as they were.
    std::mt19937 extra(o.seed ^ 0x9e3779b9u);
    auto pickExtra = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(extra); };

    const generator::Names names(o.longNames);
    const generator::LongTexts longTexts(o.longTexts);
    if (!connection.exec(QStringLiteral("BEGIN"))) {
        *error = connection.lastError();
        return false;
    }
    // Runs after BEGIN, so that the rollback below also undoes whatever codes were already changed
    // when it fails.
    if (!names.lengthenCodes(connection, error)) {
        connection.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // The parameter numbers don't follow the column order: ?13 stands before ?11 and ?12, and ?7
    // fills both FechaInforme and FechaEstimadaIni. Match the binds below by number, not by
    // position.
    Insert header(db, "Insert Into AuditoriasHeader (AuditoriaId, PlanId, AuditoriaNumero, Auditoria, EntidadId, SucursalId, "
                      "TipoAuditoriaId, EstadoId, FechaInforme, FechaEstimadaIni, FechaEstimadaFin, EjercicioId, FechaEstado5, ObjetivoAuditoria, "
                      "FechaRealIni, FechaRealFin, ComentarioAuditoria) "
                      "Values (?1, 1, ?2, ?3, 1, ?4, ?5, ?6, ?7, ?7, ?8, ?9, ?10, ?13, "
                      "?11, ?12, ?14)");
    Insert ciclo(db, "Insert Into AuditoriasCiclos (AuditoriaId, PlanId, CicloId, Ciclo) Values (?1, 1, ?2, ?3)");
    Insert proceso(db, "Insert Into AuditoriasProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Proceso) Values (?1, 1, ?2, ?3, ?4)");
    Insert objetivo(db, "Insert Into AuditoriasObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance) Values (?1, 1, ?2, ?3, ?4, ?5, 'Verificar el cumplimiento de la norma.', 'Muestra del período.')");
    Insert tarea(db, "Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, TareasAdicionales, TareasNoRealizadas, Alcance, Soporte) Values (?1, 1, ?2, ?3, ?4, ?5, ?6, 'Revisión de la documentación.', '', '', 'Alcance de la muestra.', 'Papeles de trabajo')");
    Insert auditor(db, "Insert Into AuditoriasAuditores (AuditoriaId, AuditorId, Auditor, FuncionId, OrdenId) Values (?1, 'A001', ?2, 3, 1)");
    Insert auditado(db, "Insert Into AuditoriasAuditados (AuditoriaId, AuditadoId, Auditado, FuncionId, Funcion, OrdenId) Values (?1, 'E100', ?2, 5, 'Gerente de Sucursal', 1)");
    // Valor takes ?17 and stands before TipoObservacionId, which takes ?16. Swapping the two binds
    // would raise no error, since both are small integers.
    Insert observacion(db, "Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal, RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive) "
                                   "Values (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?17, ?16, 'E100', 1, 1)");
    Insert recomendacion(db, "Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values (?1, 1, ?2, ?3, ?4, ?5, ?6, 1, ?7, ?8, 1)");
    Insert evento(db, "Insert Into AuditoriasEventos (AuditoriaId, EventoId, Evento, FechaEstimada, FechaReal, Cumplido, "
                      "Comentarios, Usuario, IsEnabled) Values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 1)");
    // All statements are checked before the first row is written, so a missing table or column
    // shows up here with its own message and not halfway through the audits.
    for (Insert *i : {&header, &ciclo, &proceso, &objetivo, &tarea, &auditor, &auditado, &observacion, &recomendacion,
                      &evento}) {
        if (!i->ok()) {
            *error = i->error();
            connection.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    // ?1 is used twice, as the key and inside the number, so row 12 gets 'OS-12'. ?29 and ?30 sit
    // in the middle of the list, for ComentarioAuditado and Consecuencia.
    Insert seguimiento(db, "Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, "
                           "AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, "
                           "Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, "
                           "FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, "
                           "TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion) Values (?1, 'OS-' || ?1, ?2, ?3, ?4, 1, ?5, ?6, 1, "
                           "?7, ?8, ?9, ?10, ?11, ?12, ?13, 'Comentario del auditor.', ?29, "
                           "?30, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, 1, 'lgimenez', ?27, ?28)");
    // Atributo001 holds a fiscal year that takes precedence over EjercicioId in the state count of
    // ConcurrentUse.cpp, whose Coalesce falls back to the observation's own year when there is no
    // attribute row.
    Insert atributos(db, "Insert Into ObservacionesSeguimientoAtributos (ObservacionSeguimientoId, Atributo001, Atributo002, Atributo003, "
                         "IsEnabled, Usuario, FechaAlta, FechaModificacion) Values (?1, ?2, ?3, ?4, 1, 'lgimenez', ?5, '1900-01-01')");
    Insert accion(db, "Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta) "
                      "Values (?1, ?2, Null, ?3, ?4, 'rnunez', ?5)");
    // ?4 is both the request date and FechaAlta, and ?5 both the answer date and
    // FechaModificacion, so an unanswered request carries 1900-01-01 in both of the latter.
    Insert pedido(db, "Insert Into ObservacionesSeguimientoPedidos (ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, Respuesta, FechaPedido, "
                      "FechaRespuesta, Usuario, FechaAlta, FechaModificacion) Values (?1, 1, ?2, "
                      "'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', ?3, ?4, ?5, 'rnunez', ?4, ?5)");
    Insert riesgo(db, "Insert Into ObservacionesSeguimientoRiesgos (ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, Usuario, FechaAlta, "
                      "FechaModificacion) Values (?1, ?2, ?3, 'Riesgo identificado en el seguimiento.', 'lgimenez', ?4, '1900-01-01')");
    Insert seguimientoRec(db, "Insert Into ObservacionesSeguimientoRecomendaciones (ObservacionSeguimientoId, RecomendacionId, GerenciaId, Recomendacion, "
                              "Usuario, FechaAlta, FechaModificacion) Values (?1, 1, ?2, ?3, 'lgimenez', ?4, '1900-01-01')");
    // These are prepared even when no follow-up is asked for, so the follow-up tables must exist
    // in either case.
    for (Insert *i : {&seguimiento, &atributos, &accion, &pedido, &riesgo, &seguimientoRec}) {
        if (!i->ok()) {
            *error = i->error();
            connection.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    // Stays empty without follow-up, because constructing the planner already creates its
    // temporary table. Any use of it must therefore sit behind a test of o.followup, as the
    // continue in the observation loop does for plan().
    std::optional<generator::HistoryPlanner> history;
    if (o.followup) {
        history.emplace(connection);
        if (!history->ok()) {
            *error = history->error();
            connection.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    // Indexed with pick(0, 6); the bound must change together with the list.
    static const char *const kAuditados[] = {"E100", "E101", "E102", "E200", "E201", "E300", "E400"};
    // Dates are stored as yyyy-MM-dd text, which sorts and compares in date order.
    auto iso = [](const QDate &d) { return d.toString(Qt::ISODate); };
    bool ok = true;
    // Counts across all audits and is never reset, since it supplies ObservacionSeguimientoId; the
    // observation number n, in contrast, restarts with each audit.
    qint64 followed = 0;
    // At least one audit, which also keeps the division that spreads the observations from
    // dividing by zero.
    const int audits = qMax(1, o.audits);
    // Plan tree of every audit: 2 cycles x 2 processes x 2 objectives x 2 tasks.
    for (int a = 1; a <= audits && ok; ++a) {
        // Zero-padded to six digits, so audit 12 becomes G000012 and text order matches numeric
        // order up to 999999.
        const QString id = QStringLiteral("G%1").arg(a, 6, 10, QLatin1Char('0'));
        // Days stop at 28 so that the date is valid in every month, February included.
        const QDate day(2000 + pick(5, 9), pick(1, 12), pick(1, 28));
        // A first draw of 4 gives state 5; otherwise a second draw gives 1 to 4. State 5 thus
        // comes up in one of four audits and each other state in 3 of 16. Draws of 2 and then 4
        // give state 4.
        const int branch = pick(1, 4), state = pick(1, 4) == 4 ? 5 : pick(1, 4);
        const QString name = names.audit(a);
        ok = header.text(1, id).text(2, QString::number(a)).text(3, name)
                 .num(4, branch).num(5, pick(1, 3)).num(6, state).text(7, iso(day)).text(8, iso(day)).num(9, day.year())
                 .text(10, state == 5 ? iso(day.addDays(10)) : QStringLiteral("1900-01-01"))
                 .text(11, iso(day)).text(12, iso(day.addDays(7)))
                 .text(13, longTexts.auditObjective(a, names.auditObjective()))
                 .text(14, longTexts.auditConclusion(a, names.auditConclusion())).run();
        ok = ok && auditor.text(1, id).text(2, names.auditor()).run() && auditado.text(1, id).text(2, names.auditee()).run();
        // Its events: the ones held so far are fulfilled; a closed audit has held them all.
        for (int e = 0; e < 4 && ok; ++e) {
            // Events are planned on the audit's day and 3, 6 and 9 days later.
            const QDate planned = day.addDays(e * 3);
            // Two events are held whatever the state, the third from state 3 on, the fourth only
            // in state 5. An audit in state 3 has three fulfilled events and one pending, whose
            // FechaReal is null.
            const bool held = state == 5 || e < 2 || (e == 2 && state >= 3);
            evento.text(1, id).num(2, e + 1).text(3, names.event(e)).text(4, iso(planned));
            if (held)
                evento.text(5, iso(planned.addDays(pickExtra(0, 3))));
            else
                evento.null(5);
            ok = evento.num(6, held ? 1 : 0)
                     .text(7, held ? QStringLiteral("Realizado según lo previsto.") : QStringLiteral("Pendiente."))
                     .text(8, e % 2 ? QStringLiteral("rnunez") : QStringLiteral("lgimenez"))
                     .run();
        }
        // Parents are inserted before their children, and each level numbers its rows from 1 again
        // within its parent, so a task is identified only by the whole path of cycle, process,
        // objective and task.
        for (int c = 1; c <= 2 && ok; ++c) {
            ok = ciclo.text(1, id).num(2, c).text(3, names.cycle(c)).run();
            for (int p = 1; p <= 2 && ok; ++p) {
                ok = proceso.text(1, id).num(2, c).num(3, p).text(4, names.process(c, p)).run();
                for (int b = 1; b <= 2 && ok; ++b) {
                    ok = objetivo.text(1, id).num(2, c).num(3, p).num(4, b).text(5, names.objective(c, p, b)).run();
                    for (int t = 1; t <= 2 && ok; ++t)
                        ok = tarea.text(1, id).num(2, c).num(3, p).num(4, b).num(5, t)
                                 .text(6, names.task(c, p, b, t)).run();
                }
            }
        }
        // The total spread evenly: the first audits take one more each.
        const int count = o.observations / audits + (a <= o.observations % audits ? 1 : 0);
        // With 10 observations over 4 audits the counts are 3, 3, 2 and 2. An audit with a count
        // of zero keeps its plan tree and simply has no observations.
        for (int n = 1; n <= count && ok; ++n) {
            const int leaf = (n - 1) % 16;
            // Splits the leaf into its four binary digits, each plus 1. For n = 12 the leaf is 11,
            // giving cycle 2, process 1, objective 2, task 2; n = 17 starts again at the first
            // task. The 16 and these divisors must change together with the loop limits of the
            // plan tree, or observations would point to tasks that don't exist.
            const int c = leaf / 8 + 1, p = leaf / 4 % 2 + 1, b = leaf / 2 % 2 + 1, t = leaf % 2 + 1;
            const bool corrected = pick(0, 3) == 0;
            const QString drawn = QString::fromUtf8(kObservaciones[pick(0, 5)]);
            const QString text = names.observation(drawn);
            // Built from the drawn text, not from the possibly lengthened one in text. The result
            // is kept in a variable because the follow-up row repeats it, as it does with text and
            // answer.
            const QString description = longTexts.description(n, names.description(drawn));
            const QString answer = longTexts.answer(n, names.answer());
            const int risk = pick(1, 3), priority = pick(1, 3), type = pick(1, 3);
            ok = observacion.text(1, id).num(2, c).num(3, p).num(4, b).num(5, t).num(6, n).text(7, text)
                     .text(8, description)
                     .text(9, longTexts.comment(n, QStringLiteral("Comentario del auditor sobre la observación %1.").arg(n)))
                     .text(10, names.consequence())
                     .text(11, answer)
                     .text(12, QStringLiteral("2010-06-30"))
                     .text(13, corrected ? QStringLiteral("2010-05-15") : QStringLiteral("1900-01-01"))
                     .num(14, risk).num(15, priority).num(16, type).num(17, pickExtra(1, 7)).run();
            const bool recommended = pick(0, 2) > 0;
            // Drawn even when there is no recommendation, because the follow-up row needs it as
            // its GerenciaId.
            const int unit = pick(1, 5);
            const QString recommendation = names.recommendation();
            if (ok && recommended)
                ok = recomendacion.text(1, id).num(2, c).num(3, p).num(4, b).num(5, t).num(6, n)
                         .text(7, recommendation).num(8, unit).run();
            // After a failed insert the continue leads back to the loop condition, which ends the
            // loop on ok.
            if (!ok || !o.followup)
                continue;

            // Its follow-up: states, risks, types, branches and cycles spread.
            const qint64 k = ++followed;
            const int followState = pick(1, 8);
            const QDate entered = day.addDays(pick(5, 30));
            const QDate due = entered.addDays(pick(30, 400));
            // Only state 6 has a real correction date, 10 to 500 days after entry; 1900-01-01
            // stands for none in the other states.
            const QDate fixed = followState == 6 ? entered.addDays(pick(10, 500)) : QDate(1900, 1, 1);
            // Every fiftieth row refers to the one before it, so 50 points to 49, which is already
            // inserted; 0 means no relation. The two may belong to different audits.
            const qint64 related = k % 50 == 0 ? k - 1 : 0;
            const QString auditee = QString::fromLatin1(kAuditados[pick(0, 6)]);
            // RiesgoId is drawn anew from 1 to 4 and need not equal the risk stored with the
            // observation. The progress is a multiple of 25 from 0 to 100.
            ok = seguimiento.num(1, k).text(2, id).text(3, name).text(4, iso(day)).num(5, branch).num(6, day.year())
                     .num(7, c).num(8, p).num(9, b).num(10, t).num(11, n).text(12, text).text(13, description)
                     .num(14, type).num(15, pick(1, 4)).num(16, priority).num(17, pick(0, 3)).text(18, iso(due)).text(19, iso(fixed))
                     .text(20, QStringLiteral("A00%1").arg(pick(1, 4))).text(21, auditee).num(22, unit).num(23, related)
                     .num(24, pick(0, 4) * 25).num(25, pick(1, 3)).num(26, followState).text(27, iso(entered))
                     .text(28, QStringLiteral("1900-01-01"))
                     .text(29, answer).text(30, names.consequence()).run();
            // A fiscal year kept as a text attribute on one in five.
            if (ok && pick(0, 4) == 0)
                ok = atributos.num(1, k).text(2, QString::number(day.year() - pick(0, 1)))
                         .text(3, day.toString(QStringLiteral("yyyyMMdd"))).text(4, QString::number(pick(0, 1)))
                         .text(5, iso(entered)).run();
            // The action carries the same date as the row's CorreccionReal, so the two agree.
            if (ok && followState == 6)
                ok = accion.num(1, k).num(2, 1).text(3, QStringLiteral("Regularizada"))
                         .text(4, QStringLiteral("Se verificó la corrección en la revisión de seguimiento.")).text(5, iso(fixed)).run();
            if (ok && pick(0, 2) == 0) {
                const bool answered = pick(0, 1) == 1;
                const QDate asked = entered.addDays(pick(1, 60));
                ok = pedido.num(1, k).text(2, auditee)
                         .text(3, answered ? QStringLiteral("Se informaron las acciones en curso.") : QString())
                         .text(4, iso(asked)).text(5, answered ? iso(asked.addDays(pick(1, 45))) : QStringLiteral("1900-01-01")).run();
            }
            if (ok && pick(0, 3) == 0)
                ok = riesgo.num(1, k).num(2, pick(1, 4)).num(3, pick(1, 4)).text(4, iso(entered)).run();
            if (ok && recommended)
                ok = seguimientoRec.num(1, k).num(2, unit).text(3, recommendation).text(4, iso(entered)).run();
            // The 1900-01-01 placeholder is turned into an invalid date, which the planner takes
            // as no correction. Passing extra keeps the varying number of history draws out of the
            // main stream. This only queues snapshots in the temporary table.
            ok = ok && history->plan({k, entered, followState, fixed.year() >= 2000 ? fixed : QDate()}, extra);
        }
    }
    // Has to wait until all observations are in, as it copies their columns by joining the queued
    // snapshots with the finished rows.
    if (ok && o.followup && !history->write()) {
        *error = history->error();
        connection.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (ok && !generator::addRatings(connection, error)) {
        connection.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // Reached with ok false only when a statement inside the loops failed. The loops stop at once,
    // so the connection still holds that statement's message; it must be read before ROLLBACK,
    // which would replace it.
    if (!ok) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        connection.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (!connection.exec(QStringLiteral("COMMIT"))) {
        *error = connection.lastError();
        return false;
    }
    // Bulk writes leave the planner's statistics behind.
    connection.exec(QStringLiteral("ANALYZE"));
    // The data is already committed here, so a failed ANALYZE still counts as success; it would
    // only leave queries planned without fresh statistics.
    return true;
}

} // namespace qv::data
