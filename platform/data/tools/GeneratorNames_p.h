// Names and texts of a generated database: short ones, or, with long
// names, names that run to about three lines at the widths the report
// layouts give them (a plan-tree name at 9 pt in 8,000 twips, an event in
// 3,400) and observation texts as long, with quotes, apostrophes, accents
// and dashes, so that every report can be read where its texts grow most. Header-only: the programs that generate databases
// compile the generator's one source file.
#pragma once
#include "data/SqliteConnection.h"

#include <QString>
#include <QStringList>

namespace qv::data::generator {

// Supplies the Spanish wording of generated rows in a short or a long form, chosen once by the
// constructor's flag. The naming methods only build a string from that flag and the numbers or
// title passed in, so equal arguments give equal text. lengthenCodes() is different: it runs
// updates over a connection to append long tails to names already stored in the code tables. It
// therefore has to run after those rows are in place, and a second call would append the tails
// again.
class Names
{
public:
    // Explicit, so that a plain bool is not silently taken for a Names.
    explicit Names(bool longNames) : m_long(longNames) {}

    QString audit(int a) const
    {
        // The number is filled in separately on each branch because .arg() binds to its own
        // literal, not to the result of the conditional. A new placeholder therefore needs its
        // .arg() on both sides.
        return m_long ? QStringLiteral("Auditoría Integral N.º %1 de la Sucursal \"Gral. Bernardo O'Higgins\" — Procesos "
                                       "Operativos, Crediticios y de Tecnología de la Información de la Casa Central, sus "
                                       "Agencias Dependientes y el Área de Atención al Público")
                                .arg(a)
                      : QStringLiteral("Auditoría de sucursal %1").arg(a);
    }
    QString cycle(int c) const
    {
        return m_long ? QStringLiteral("Ciclo %1 — Tesorería, Caja y Custodia de Valores \"en Tránsito\" de la Sucursal "
                                       "O'Higgins y sus Agencias: Revisión Integral de los Controles Clave, la Documentación de "
                                       "Respaldo y el Cumplimiento de la Normativa del Banco Central")
                                .arg(c)
                      : QStringLiteral("Ciclo %1").arg(c);
    }
    // The name carries the cycle's number as well as the process's, so process 3 of cycle 2 is
    // "Proceso 2.3" and cannot be confused with process 3 of another cycle.
    QString process(int c, int p) const
    {
        // Each .arg() replaces the lowest-numbered placeholder still left, so the calls must
        // follow the order of the numbers: with c = 2 and p = 3 the text goes from "%1.%2" to
        // "2.%2" to "2.3".
        return m_long ? QStringLiteral("Proceso %1.%2 — Conciliaciones Bancarias de Cuentas Corresponsales \"en Dólares\" "
                                       "y en Pesos de la Agencia D'Elía: Análisis de Partidas Pendientes de más de Ciento "
                                       "Ochenta Días, su Depuración y su Aprobación")
                                .arg(c)
                                .arg(p)
                      : QStringLiteral("Proceso %1.%2").arg(c).arg(p);
    }
    // Numbered by its whole path, as process() is: objective(2, 1, 3) starts with "Objetivo 2.1.3"
    // in both forms.
    QString objective(int c, int p, int b) const
    {
        return m_long ? QStringLiteral("Objetivo %1.%2.%3 — Verificar la Existencia, Integridad y Valuación del Efectivo "
                                       "\"en Caja\" y en Tesoro de la Agencia O'Brien, la Doble Custodia de las Llaves y "
                                       "la Registración Oportuna de los Movimientos del Día")
                                .arg(c)
                                .arg(p)
                                .arg(b)
                      : QStringLiteral("Objetivo %1.%2.%3").arg(c).arg(p).arg(b);
    }
    // The deepest level of the plan tree, with four numbers in its path. All four are ints, so
    // swapped arguments compile and merely give a wrong path.
    QString task(int c, int p, int b, int t) const
    {
        return m_long ? QStringLiteral("Tarea %1.%2.%3.%4 — Arqueo Sorpresivo de Caja y Tesoro en la Agencia O'Brien: "
                                       "Conteo del Efectivo \"por Denominación\", Cotejo con el Registro Diario, Firma del "
                                       "Acta y Seguimiento de las Diferencias Detectadas")
                                .arg(c)
                                .arg(p)
                                .arg(b)
                                .arg(t)
                      : QStringLiteral("Tarea %1.%2.%3.%4").arg(c).arg(p).arg(b).arg(t);
    }
    // Event names repeat in a cycle of four, so `e` may be any number from 0 up: 0 is the opening
    // meeting, 3 the final report, and 4 the opening meeting again. A negative `e` would give a
    // negative index.
    QString event(int e) const
    {
        static const char *const kShort[] = {"Reunión de apertura con la gerencia de la sucursal",
                                             "Relevamiento de procesos en la sucursal", "Reunión de cierre",
                                             "Emisión del informe final"};
        // Must keep the same four events in the same order as kShort, since one index serves both
        // arrays. Nothing makes the compiler compare their lengths.
        static const char *const kLong[] = {
            "Reunión de apertura con la Gerencia de la Sucursal \"Gral. O'Higgins\" — Agencias y Área Comercial",
            "Relevamiento de procesos en la Sucursal \"Gral. O'Higgins\" — Tesorería, Créditos y Sistemas",
            "Reunión de cierre con el Gerente \"Gral. O'Higgins\" — Comité de Auditoría y Área Comercial",
            "Emisión del informe final a la Gerencia General \"Gral. O'Higgins\" — Comité y Directorio"};
        // These are plain char literals with accents, hence fromUtf8(): reading them as Latin-1
        // would garble "Reunión". The 4 is written by hand and has to change together with both
        // arrays.
        return QString::fromUtf8((m_long ? kLong : kShort)[e % 4]);
    }
    // An observation's title, from the short one the generator drew.
    QString observation(const QString &title) const
    {
        // The tail starts with a space because it is joined straight onto the title. In the short
        // form the title comes back unchanged.
        return m_long ? title + QStringLiteral(" en la Agencia \"O'Brien\" — partidas de más de ciento ochenta días "
                                               "sin análisis, sin depuración documentada y sin la aprobación del Jefe "
                                               "de Operaciones de la sucursal")
                      : title;
    }
    // The texts of an observation, and the audit's objective and conclusion.
    QString description(const QString &title) const
    {
        // The title becomes the middle of a sentence, so it is put in lower case. toLower()
        // changes every letter and not just the first, so proper names and abbreviations in the
        // title lose their capitals too; a title already lengthened by observation() would read
        // "o'brien".
        const QString text = QStringLiteral("Se verificó que ") + title.toLower() + QStringLiteral(" en la muestra analizada.");
        // The long form adds a second sentence after the first one's full stop, hence its leading
        // space. The title's sentence stays first, so descriptions of different observations still
        // differ from their start.
        return m_long ? text + QStringLiteral(" En la Agencia \"O'Brien\" se relevaron cuarenta y dos legajos — "
                                              "del 1.º de marzo al 31 de agosto — y en doce de ellos faltaba la firma "
                                              "del responsable del área o la constancia de su revisión mensual.")
                      : text;
    }
    // Takes no title: every observation gets the same consequence, as it does the same answer and
    // recommendation.
    QString consequence() const
    {
        return m_long ? QStringLiteral("Riesgo de pérdidas operativas y de sanciones del ente de control: el "
                                       "\"descalce\" de la Agencia D'Elía no se detecta a tiempo — ni se informa "
                                       "al Comité de Auditoría — hasta el cierre del ejercicio siguiente.")
                      : QStringLiteral("Riesgo de pérdidas operativas.");
    }
    QString answer() const
    {
        // One paragraph without a line break, even in the long form. Texts with CR LF between
        // paragraphs come from LongTexts, which appends them to whatever text it is given and has
        // a switch of its own.
        return m_long ? QStringLiteral("El área tomará las medidas correctivas: el Jefe de Operaciones de la "
                                       "Agencia O'Brien revisará los legajos \"uno por uno\" — con el apoyo de "
                                       "Organización y Métodos — antes del 30 de junio próximo.")
                      : QStringLiteral("El área tomará las medidas correctivas.");
    }
    QString recommendation() const
    {
        return m_long ? QStringLiteral("Regularizar la situación y documentar el control: designar un "
                                       "responsable \"por oposición\" en la Agencia D'Elía, dejar constancia de "
                                       "cada revisión — fecha, firma y alcance — y elevar un informe trimestral.")
                      : QStringLiteral("Regularizar la situación y documentar el control.");
    }
    QString auditObjective() const
    {
        return m_long ? QStringLiteral("Evaluar el control interno de la sucursal \"Gral. O'Higgins\" y de sus "
                                       "agencias — tesorería, créditos, tecnología y atención al público — y el "
                                       "cumplimiento de las normas del Banco Central y de los manuales internos.")
                      : QStringLiteral("Evaluar el control interno de la sucursal.");
    }
    QString auditConclusion() const
    {
        // The wording is fixed: the "tres en total" is part of the text and is not counted from
        // the observations generated.
        return m_long ? QStringLiteral("El control interno de la sucursal es razonable, salvo en la custodia del "
                                       "tesoro y en los legajos de crédito de la Agencia O'Brien, donde las "
                                       "observaciones \"de riesgo alto\" — tres en total — exigen acción inmediata.")
                      : QStringLiteral("El control interno de la sucursal es razonable.");
    }
    // Both people get the same tail, so in the long form auditor and auditee differ only in their
    // first words.
    QString auditor() const
    {
        return m_long ? QStringLiteral("Laura Giménez") + kPersonTail : QStringLiteral("Laura Giménez");
    }
    QString auditee() const { return m_long ? QStringLiteral("Jorge Peña") + kPersonTail : QStringLiteral("Jorge Peña"); }

    // The code tables' names the scripts wrote (entity, plan, plan tree,
    // units, employees and users), made long. False with `error` on a
    // failed statement.
    bool lengthenCodes(SqliteConnection &connection, QString *error) const
    {
        // With short names the scripts' own names stand, and this counts as success without
        // touching the database.
        if (!m_long)
            return true;
        // Quoted once and used by two updates, so that an employee and the user linked to it grow
        // by the same words.
        const QString person = sqlText(kPersonTail);
        // Each statement appends its tail with ||, which keeps the original name at the front, so
        // rows stay distinct. A null name stays null, since || with null gives null. The updates
        // cover the rows present at the time of the call; rows inserted later keep the names they
        // are given. Users without an EmpleadoId are left as they are.
        const QStringList statements{
            QStringLiteral("Update Entidades Set Entidad = Entidad || %1")
                .arg(sqlText(QStringLiteral(" — Entidad Financiera \"Cooperativa de Crédito, Vivienda y Consumo "
                                            "O'Higgins Limitada\", Inscripta en el Registro de Entidades Financieras "
                                            "bajo el N.º 45.678 – Casa Matriz Córdoba"))),
            QStringLiteral("Update Planes Set Plan = Plan || %1")
                .arg(sqlText(QStringLiteral(" — Ejercicio Corriente: Sucursales, Agencias \"de Frontera\" y Centros "
                                            "de Atención O'Higgins, con Revisión Especial de Tesorería, Créditos y "
                                            "Tecnología de la Información"))),
            QStringLiteral("Update Ciclos Set Ciclo = Ciclo || %1")
                .arg(sqlText(QStringLiteral(" — Revisión Integral de la Sucursal \"Gral. O'Higgins\" y sus Agencias: "
                                            "Controles Clave, Documentación de Respaldo y Cumplimiento de la "
                                            "Normativa del Banco Central"))),
            QStringLiteral("Update Procesos Set Proceso = Proceso || %1")
                .arg(sqlText(QStringLiteral(" — Circuito Completo en la Agencia D'Elía: Registración, Autorización "
                                            "\"por Oposición\", Custodia y Conciliación Mensual con Aprobación del "
                                            "Jefe de Operaciones"))),
            QStringLiteral("Update Objetivos Set Objetivo = Objetivo || %1")
                .arg(sqlText(QStringLiteral(" — Alcance: Casa Central y Agencia O'Brien, con Muestra \"Dirigida\" "
                                            "de Operaciones Superiores a Cincuenta Mil Pesos y Revisión de su "
                                            "Documentación de Respaldo"))),
            QStringLiteral("Update Tareas Set Tarea = Tarea || %1")
                .arg(sqlText(QStringLiteral(" — Procedimiento Sorpresivo en la Agencia D'Elía: Conteo \"por "
                                            "Denominación\", Cotejo con el Registro Diario, Firma del Acta y "
                                            "Seguimiento de Diferencias"))),
            QStringLiteral("Update Gerencias Set Gerencia = Gerencia || %1")
                .arg(sqlText(QStringLiteral(" — Área de \"Control Interno\", Cumplimiento Normativo y Seguridad de la "
                                            "Información de la Sucursal O'Higgins"))),
            QStringLiteral("Update Empleados Set Empleado = Empleado || %1").arg(person),
            QStringLiteral("Update Users Set UserFullName = UserFullName || %1 Where EmpleadoId Is Not Null").arg(person),
        };
        // Stops at the first failure. No transaction is opened here, so updates already run stay
        // in place unless the caller undoes them. `error` is written without a null check and must
        // point to a string; on success it is left untouched.
        for (const QString &sql : statements)
            if (!connection.exec(sql)) {
                *error = connection.lastError();
                return false;
            }
        return true;
    }

private:
    // Turns a text into an SQL string literal, outer quotes included, so the statements above must
    // not put quotes around their %1.
    static QString sqlText(const QString &s)
    {
        // An apostrophe inside the literal would end it, so each is doubled: O'Higgins becomes
        // 'O''Higgins'. Double quotes need no change between single quotes. replace() works in
        // place, hence the copy of `s`.
        return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }

    // Starts with a space because it follows a name directly. It is shared by auditor(), auditee()
    // and lengthenCodes(), so a person with the same short name in the texts and in the tables
    // also has the same long one. Its apostrophe is raw here; only sqlText() makes it fit for a
    // statement.
    inline static const QString kPersonTail =
        QStringLiteral(" de los Ángeles O'Connor Etchegaray-Villanueva y Fernández de la Cruz \"la Doctora\" – Legajo N.º 4.512 de la Casa Central");
    bool m_long;
};

} // namespace qv::data::generator
