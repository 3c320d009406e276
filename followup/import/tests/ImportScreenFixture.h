// The audit-observation import screen's fixture: a row of the grid found
// by its audit and observation, marked by setter or from the grid's pop-up
// as a person marks it, and a second screen on the same database.
#pragma once
#include "ImportFixture.h"

#include "grid/Grid.h"
#include "grid/testing/GridInput.h"
#include "import/FObservacionesImportacion.h"
#include "ui/WindowObject.h"

#include <QAction>
#include <QDate>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace QvSeguimiento::test {

class ImportScreen : public ImportFixture
{
protected:
    // The grid row of an audit's observation; -1 when the grid lacks it.
    int rowOf(FObservacionesImportacion *s, const QString &audit, int observacion)
    {
        for (int r = 0; r < s->GRDetail->rowCount(); ++r)
            if (s->GRDetail->rowType(r) == 0
                && s->GRDetail->cell(r, QStringLiteral("AuditoriaId")).toString().startsWith(audit + QLatin1Char('-'))
                && s->GRDetail->cell(r, QStringLiteral("ObservacionId")).toInt() == observacion)
                return r;
        return -1;
    }
    bool mark(FObservacionesImportacion *s, const QString &audit, int observacion)
    {
        const int r = rowOf(s, audit, observacion);
        return r >= 0 && s->GRDetail->setCell(r, QStringLiteral("Selection"), 1);
    }
    // Another import screen on the same database, in a window of its own.
    QPointer<FObservacionesImportacion> secondScreen(QWidget &window)
    {
        window.resize(1024, 720);
        window.show();
        QPointer<FObservacionesImportacion> other = new FObservacionesImportacion();
        other->HWndContainer = qv::ui::WindowObject::wrap(&window);
        if (!other->MakeForm()) {
            delete other.data();
            return nullptr;
        }
        return other;
    }
    // Observation 3 of `audit` marked from the grid's pop-up, as a person
    // marks it.
    void markByMouse(FObservacionesImportacion *s, const QString &audit)
    {
        const int r = rowOf(s, audit, 3);
        ASSERT_GE(r, 0) << audit.toStdString();
        ASSERT_TRUE(qv::grid::testing::clickRow(*s->GRDetail, r));
        ASSERT_TRUE(qv::grid::testing::clickRow(*s->GRDetail, r, Qt::RightButton));
        QMenu *menu = s->mnuPopUp;
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        QAction *marcar = nullptr;
        for (QAction *item : menu->actions())
            if (item->text() == QLatin1String("Marcar"))
                marcar = item;
        ASSERT_TRUE(marcar);
        const QPoint at = menu->actionGeometry(marcar).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
        EXPECT_EQ(s->GRDetail->cell(r, QStringLiteral("Selection")).toInt(), 1) << audit.toStdString();
    }
    qint64 maxKey() { return scalar(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toLongLong(); }
    QString today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
};

} // namespace QvSeguimiento::test
