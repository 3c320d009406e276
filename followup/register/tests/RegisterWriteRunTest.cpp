// The register's write runs when SQLite ends their transaction at a history
// snapshot (a trigger that runs RAISE(ROLLBACK) on the snapshot of one
// observation): the snapshot's failure is told, the run's next write fails,
// and every table is left as it was, worked as a person works the screen.
#include "RegisterFixture.h"

#include "data/KDProcedure.h"
#include "grid/Grid.h"
#include "grid/testing/GridInput.h"
#include "register/ObservationTrail.h"
#include "register/RegisterWriters.h"
#include "runtime/FSearch.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QPushButton>
#include <functional>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace T = qv::widgets::testing;

namespace {

class RegisterWriteRun : public RegisterFixture
{
protected:
    // Every value of `sql`'s rows, fields joined by "|", rows by ",".
    QString values(const QString &sql)
    {
        qv::data::KDProcedure procedure;
        auto rows = procedure.fetch(QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), 1);
        EXPECT_TRUE(rows) << procedure.errDescription().toStdString();
        QStringList out;
        for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext()) {
            QStringList fields;
            for (int f = 0; f < rows->fieldCount(); ++f)
                fields << rows->value(f).toText();
            out << fields.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(','));
    }
    // The rows of every table a write run touches, counted.
    QString counts()
    {
        QStringList n;
        for (const char *table : {"ObservacionesSeguimiento", "ObservacionesSeguimientoHistorico", "ObservacionesSeguimientoRiesgos",
                                  "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoAcciones",
                                  "ObservacionesSeguimientoPedidos", "ObservacionesSeguimientoAtributos"})
            n << raw(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table)));
        return n.join(QLatin1Char('|'));
    }
    // What was told, the questions left out.
    QStringList told() const
    {
        QStringList out;
        for (const qv::ui::Shown &s : ui->shown())
            if (s.kind == QLatin1String("message") && !s.buttons.contains(QLatin1String("Yes")))
                out << s.text;
        return out;
    }
};

TEST_F(RegisterWriteRun, ASnapshotThatEndsTheTransactionLeavesEveryTableAsItWas)
{
    struct Case
    {
        const char *name;
        double shown;       // the observation on screen
        int snapshotOf;     // whose snapshot SQLite's rollback stops
        const char *kept;   // the observations whose rows stay as stored
        std::function<void(FObservacionesABM *)> run;
        QString failure;
    };
    const Case cases[] = {
        {"Grabar of a stored observation", 3, 3, "3",
         [](FObservacionesABM *s) {
             T::typeInto(s->txtObservacion, QStringLiteral("Título que no debe quedar"));
             ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_SAV")));
         },
         QStringLiteral("Se Produjo un Error al Grabar la Cabecera de la Observación")},
        {"Relacionar", 3, 7, "3,7",
         [this](FObservacionesABM *s) {
             clickTab(8);
             bool chosen = false;
             ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
                 auto *search = qobject_cast<FSearch *>(dialog);
                 if (!search)
                     return;
                 showOverScreen(search);
                 for (int r = 0; r < search->GRDetail->rowCount() && !chosen; ++r)
                     if (search->GRDetail->cell(r, QStringLiteral("ObservacionSeguimientoId")).toInt() == 7)
                         chosen = qv::grid::testing::clickRow(*search->GRDetail, r);
                 QTest::mouseClick(search->cmdAceptar, Qt::LeftButton);
             };
             ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("ADD_REL")));
             ui->onDialog = nullptr;
             EXPECT_TRUE(chosen);
         },
         QStringLiteral("Se Produjo un Error al Grabar el Detalle de las Observaciones Relacionadas")},
        // The main observation's row, its entry and its first related one
        // were written before the second related one's snapshot.
        {"a state change reaching the related observations", 1, 6, "1,5,6",
         [](FObservacionesABM *s) {
             QAction *regularizada = nullptr;
             for (QAction *item : s->mnuEstado)
                 if (item->data().toInt() == 6)
                     regularizada = item;
             ASSERT_TRUE(regularizada);
             ASSERT_TRUE(regularizada->isEnabled());
             // The state menu drops down only under the interactive UI
             // service; unattended, the item a person would pick is triggered.
             regularizada->trigger();
         },
         RegisterWriters::StateChangeFailureText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ui->answerYes = true;
        exec(QStringLiteral("Create Trigger detener Before Insert On ObservacionesSeguimientoHistorico "
                            "When New.ObservacionSeguimientoId = %1 Begin Select Raise(Rollback, 'detenida'); End")
                 .arg(c.snapshotOf));
        const QString rows = QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId In (%1) "
                                            "Order By ObservacionSeguimientoId")
                                 .arg(QLatin1String(c.kept));
        const QString before = values(rows);
        const QString counted = counts();
        FObservacionesABM *s = open(QStringLiteral("ADM"), c.shown);
        activate();
        c.run(s);
        EXPECT_EQ(told().join(QLatin1Char('|')).toStdString(),
                  QStringList({QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación (detenida)"),
                               c.failure + QStringLiteral(" (detenida)")})
                      .join(QLatin1Char('|'))
                      .toStdString());
        EXPECT_EQ(counts().toStdString(), counted.toStdString());
        EXPECT_EQ(values(rows).toStdString(), before.toStdString());
        EXPECT_EQ(raw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // The screen's connection works on: the same change, once the
        // trigger is gone, is stored.
        exec(QStringLiteral("Drop Trigger detener"));
        ui->clear();
        c.run(s);
        EXPECT_FALSE(told().contains(c.failure)) << told().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(values(rows), before);
    }
}

} // namespace
