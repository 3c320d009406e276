// Rows of the audit-observation import that fail: a recommendation or a
// snapshot refused, a value that cannot be stored. Each row is a
// transaction of its own; the message names the row and the cause.
#include "ImportScreenFixture.h"

#include "widgets/Toolbar.h"

#include <QApplication>

namespace QvSeguimiento::test {
namespace {

TEST_F(ImportScreen, AFailedRecommendationRollsItsRowBackAndStops)
{
    auto *s = open<FObservacionesImportacion>();
    const qint64 before = maxKey();
    ASSERT_TRUE(s->SearchObservaciones(false));
    ASSERT_TRUE(mark(s, QStringLiteral("2008005"), 3));
    ASSERT_TRUE(mark(s, QStringLiteral("2009003"), 3));
    // The row the grid shows second fails on its recommendations. The search
    // has no order of its own: which comes first is the database's choice.
    const bool olderFirst = rowOf(s, QStringLiteral("2008005"), 3) < rowOf(s, QStringLiteral("2009003"), 3);
    const QString secondAudit = olderFirst ? QStringLiteral("2009003") : QStringLiteral("2008005");
    exec(QStringLiteral("Create Trigger fail_rec Before Insert On ObservacionesSeguimientoRecomendaciones "
                        "When New.ObservacionSeguimientoId = %1 Begin Select Raise(Abort, 'refused'); End")
             .arg(before + 2));
    ui->clear();
    EXPECT_FALSE(s->IncorporateObservaciones());
    EXPECT_TRUE(messages().contains(
        QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Recomendaciones de la Observación (refused)")))
        << messages().join(u'\n').toStdString();
    EXPECT_FALSE(messages().contains(QStringLiteral("La Observaciones Se Incorporaron con Exito")));
    // The first row stays whole; nothing of the second is left.
    EXPECT_EQ(maxKey(), before + 1);
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoRecomendaciones Where ObservacionSeguimientoId = %1")
                         .arg(before + 2)),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where ObservacionSeguimientoId = %1 And HistoricoId = %2")
                         .arg(before + 2).arg(today())),
              QStringLiteral("0"));
    ASSERT_TRUE(s->SearchObservaciones(true));
    EXPECT_GE(rowOf(s, secondAudit, 3), 0);
}

// The second of two marked rows, which has recommendations, fails at its
// snapshot on which SQLite ends the row's transaction (a trigger runs
// RAISE(ROLLBACK)): the first row stays whole, the second leaves nothing (no
// observation, snapshot or recommendation), and the message names it. The
// rows are marked from the grid's pop-up, as a person marks them.
TEST_F(ImportScreen, ASnapshotThatEndsItsRowsTransactionStopsTheRunAtThatRow)
{
    auto *s = open<FObservacionesImportacion>();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    markByMouse(s, QStringLiteral("2008005"));
    markByMouse(s, QStringLiteral("2009003"));
    // Keys are given in the grid's order; the search has none of its own.
    const bool olderFirst = rowOf(s, QStringLiteral("2008005"), 3) < rowOf(s, QStringLiteral("2009003"), 3);
    const QString firstAudit = olderFirst ? QStringLiteral("2008005") : QStringLiteral("2009003");
    const QString secondAudit = olderFirst ? QStringLiteral("2009003") : QStringLiteral("2008005");
    const auto recommendations = [&](const QString &audit) {
        return scalar(QStringLiteral("Select Count(*) From AuditoriasRecomendaciones Where AuditoriaId = '%1' "
                                     "And ObservacionId = 3").arg(audit)).toInt();
    };
    ASSERT_GT(recommendations(secondAudit), 0);
    const QString secondTitle = s->GRDetail->cell(rowOf(s, secondAudit, 3), QStringLiteral("Observacion")).toString();
    const QString secondName = s->GRDetail->cell(rowOf(s, secondAudit, 3), QStringLiteral("AuditoriaId")).toString();
    const qint64 before = maxKey();
    exec(QStringLiteral("Create Trigger detener Before Insert On ObservacionesSeguimientoHistorico "
                        "When New.ObservacionSeguimientoId = %1 Begin Select Raise(Rollback, 'detenida'); End")
             .arg(before + 2));
    const auto count = [&](const char *table) {
        return scalar(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table))).toInt();
    };
    const int observations = count("ObservacionesSeguimiento");
    const int snapshots = count("ObservacionesSeguimientoHistorico");
    const int risks = count("ObservacionesSeguimientoRiesgos");
    const int stored = count("ObservacionesSeguimientoRecomendaciones");
    ui->clear();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_VAL"));
    const QStringList told = messages();
    ASSERT_GE(told.size(), 2) << told.join(u'\n').toStdString();
    EXPECT_EQ(told.mid(told.size() - 2),
              (QStringList{QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación : [ %1 ] "
                                          "(detenida)")
                               .arg(secondTitle),
                           QStringLiteral("Se Produjo un Error al Grabar la Observacion : [ %1 ] - de la Auditoria : [ %2 ] "
                                          "(detenida)")
                               .arg(secondTitle, secondName)}))
        << told.join(u'\n').toStdString();
    // The first row whole, nothing of the second.
    EXPECT_EQ(values(QStringLiteral("Select AuditoriaId , ObservacionId From ObservacionesSeguimiento Where "
                                    "ObservacionSeguimientoId > %1").arg(before)),
              firstAudit + QStringLiteral("|3"));
    EXPECT_EQ(count("ObservacionesSeguimiento"), observations + 1);
    EXPECT_EQ(count("ObservacionesSeguimientoHistorico"), snapshots + 1);
    EXPECT_EQ(count("ObservacionesSeguimientoRiesgos"), risks);
    const int firstRecommendations = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoRecomendaciones "
                                                           "Where ObservacionSeguimientoId = %1").arg(before + 1)).toInt();
    EXPECT_GT(firstRecommendations, 0);
    EXPECT_EQ(count("ObservacionesSeguimientoRecomendaciones"), stored + firstRecommendations);
    // The failing row is offered again.
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    EXPECT_GE(rowOf(s, secondAudit, 3), 0);
    EXPECT_EQ(rowOf(s, firstAudit, 3), -1);
}

// A snapshot a trigger refuses without ending the row's transaction
// (RAISE(ABORT)): the box names the observation and the trigger's text, and
// the row is stored without it, as the register's save goes on.
TEST_F(ImportScreen, ASnapshotATriggerRefusesIsToldWithItsObservationAndCause)
{
    auto *s = open<FObservacionesImportacion>();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_FIN"));
    markByMouse(s, QStringLiteral("2008005"));
    const QString title = s->GRDetail->cell(rowOf(s, QStringLiteral("2008005"), 3), QStringLiteral("Observacion")).toString();
    const qint64 key = maxKey() + 1;
    exec(QStringLiteral("Create Trigger negar Before Insert On ObservacionesSeguimientoHistorico "
                        "When New.ObservacionSeguimientoId = %1 Begin Select Raise(Abort, 'copia negada'); End")
             .arg(key));
    ui->clear();
    ClickToolbar(s->TBarMain, QStringLiteral("BTN_VAL"));
    // After the question, the two boxes.
    EXPECT_EQ(messages().mid(1),
              (QStringList{QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación : [ %1 ] "
                                          "(copia negada)")
                               .arg(title),
                           QStringLiteral("La Observaciones Se Incorporaron con Exito")}))
        << messages().join(u'\n').toStdString();
    EXPECT_EQ(values(QStringLiteral("Select AuditoriaId , ObservacionId From ObservacionesSeguimiento Where "
                                    "ObservacionSeguimientoId = %1").arg(key)),
              QStringLiteral("2008005|3"));
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where "
                                    "ObservacionSeguimientoId = %1").arg(key)),
              QStringLiteral("0"));
}

// A row that fails is named in the message and nothing of it is stored: a
// closing date emptied in the grid, or a whole number that reaches the grid
// as a text not in the regional form ("2009,5", which would be stored
// rounded).
TEST_F(ImportScreen, AFailingRowIsNamedInTheMessage)
{
    const struct
    {
        const char *name;
        const char *sourceChange;   // run before the screen opens
        const char *emptiedColumn;  // in the grid
    } cases[] = {
        {"no closing date", nullptr, "FechaEstado5"},
        {"a fiscal year of 2009,5", "Update AuditoriasHeader Set EjercicioId = '2009,5' Where AuditoriaId = '2008005'", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sourceChange)
            exec(QString::fromLatin1(c.sourceChange));
        auto *s = open<FObservacionesImportacion>();
        ASSERT_TRUE(s->SearchObservaciones(false));
        const int r = rowOf(s, QStringLiteral("2008005"), 3);
        ASSERT_GE(r, 0);
        s->GRDetail->setCell(r, QStringLiteral("Selection"), 1);
        if (c.emptiedColumn)
            s->GRDetail->setCell(r, QString::fromLatin1(c.emptiedColumn), QVariant());
        const QString counted = counts();
        ui->clear();
        EXPECT_FALSE(s->IncorporateObservaciones());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Se Produjo un Error al Grabar la Observacion : [ Garantías sin tasación actualizada ] - de la Auditoria : [ 2008005-")))
            << messages().first().toStdString();
        EXPECT_EQ(counts(), counted);
        s->KillForm();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace QvSeguimiento::test
