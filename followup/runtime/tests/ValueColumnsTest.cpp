// The columns a follow-up user works by, whole and in view, on a generated
// database of 3,000 observations in every state, at the host's size and at
// 1600 x 1000: the console after "Buscar" with every state box ticked, the
// audit view with an audit typed into its box, and the register's detail
// grids with an observation chosen in its search. Every cell in view of the
// dates, the numbers, the bar and the columns of short lists (state, risk,
// ease) is painted whole in the font it is painted in; with the horizontal
// scroll bar at its start each of those columns lies inside the view.
#include "RuntimeFixture.h"

#include "HeadingCheck.h"
#include "automation/ClassRegistry.h"
#include "consoles/ObservationConsole.h"
#include "data/KDProcedure.h"
#include "grid/Grid.h"
#include "register/FObservacionesABM.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/testing/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace QvSeguimiento::test {

namespace {

const QString kGenerated = QStringLiteral(QUOVANT_BINARY_DIR "/followup/runtime/tests/screens-generated.sqlite");

struct Size
{
    int width, height;
};
void PrintTo(const Size &size, std::ostream *out) { *out << size.width << 'x' << size.height; }
const Size kSizes[] = {{1024, 720}, {1600, 1000}};

// The consoles' columns of values.
const QStringList kConsoleValues{
    QStringLiteral("ObservacionSeguimientoId"), QStringLiteral("AuditoriaFecha"), QStringLiteral("RiesgoId"),
    QStringLiteral("FResolucionId"),            QStringLiteral("CorreccionEstimada"), QStringLiteral("PCTAvance"),
    QStringLiteral("EstadoId"),                 QStringLiteral("DiasAtraso")};

class ValueColumns : public RuntimeFixture, public ::testing::WithParamInterface<Size>
{
protected:
    // The generated database in place of the demo's copy.
    virtual bool onGenerated() const { return true; }
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        ui = qv::ui::UnattendedUi::install();
        if (!onGenerated())
            return;
        ASSERT_TRUE(QFile::remove(m_database));
        ASSERT_TRUE(QFile::copy(kGenerated, m_database)) << kGenerated.toStdString();
        QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        entry.reset();
        for (QWidget *w : container.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            delete w;
        qv::ui::UiServices::install(nullptr);
        RuntimeFixture::TearDown();
    }
    // `code` built by the module's entry object, as the host builds it, in a
    // window of the case's size.
    template <class Screen> Screen *build(const QString &code)
    {
        setUser(QStringLiteral("admin"));
        container.resize(GetParam().width, GetParam().height);
        container.show();
        if (!QTest::qWaitForWindowExposed(&container))
            return nullptr;
        entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
        entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&container));
        entry->set(QStringLiteral("ObjectName"), code);
        entry->call(QStringLiteral("Build"));
        QApplication::processEvents();
        return container.findChild<Screen *>();
    }
    // The register for consulting with observation `number` loaded as a
    // person loads it: its number typed into the number box and Enter, the
    // one observation found loaded.
    FObservacionesABM *registerWith(const QString &number)
    {
        auto *reg = build<FObservacionesABM>(QStringLiteral("M01CON"));
        if (!reg)
            return nullptr;
        QTest::mouseClick(reg->txtObservacionSeguimientoNumero, Qt::LeftButton);
        qv::widgets::testing::typeText(reg->txtObservacionSeguimientoNumero, number);
        QTest::keyClick(reg->txtObservacionSeguimientoNumero, Qt::Key_Return);
        QApplication::processEvents();
        return reg;
    }
    // A click on the register's detail tab `k`: its grid, shown.
    static qv::grid::Grid *openTab(FObservacionesABM *reg, int k)
    {
        qv::widgets::TabControl *tabs = reg->TContainer;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(k).center());
        QApplication::processEvents();
        return reg->GRDetail[k]->isVisible() ? reg->GRDetail[k] : nullptr;
    }
    // The faults of `keys` in `grid` with its rows from the top, then
    // scrolled to its end with the keyboard; the scroll bar at its start.
    static QStringList faultsOf(qv::grid::Grid *grid, const QStringList &keys)
    {
        QTableView *view = grid->view();
        QStringList faults;
        if (view->horizontalScrollBar()->value() != 0)
            faults << QStringLiteral("the view is scrolled to %1").arg(view->horizontalScrollBar()->value());
        // Shares adding up to 100 or less: the columns fit the view.
        if (view->horizontalScrollBar()->maximum() != 0)
            faults << QStringLiteral("the columns are %1 px wider than the view")
                          .arg(view->horizontalScrollBar()->maximum());
        faults << qv::grid::testing::wholeColumnFaults(*grid, keys);
        if (grid->rowCount() > 0) {
            view->setFocus();
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            QApplication::processEvents();
            // Ctrl+End goes to the last row's last cell, Home back to its first.
            QTest::keyClick(view, Qt::Key_Home);
            QApplication::processEvents();
            if (view->horizontalScrollBar()->value() != 0)
                faults << QStringLiteral("at the end the view is scrolled to %1")
                              .arg(view->horizontalScrollBar()->value());
            for (const QString &fault : qv::grid::testing::wholeColumnFaults(*grid, keys))
                faults << QStringLiteral("at the end: ") + fault;
        }
        return faults;
    }

    qv::ui::UnattendedUi *ui = nullptr;
    QWidget container;
    qv::ObjectPtr entry;
};

} // namespace

TEST_P(ValueColumns, TheConsoleAfterASearchOfEveryState)
{
    auto *s = build<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    int states = 0;
    for (QCheckBox *box : s->chkEstadoId) {
        if (!box->isVisible())
            continue;
        ++states;
        if (!box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        ASSERT_TRUE(box->isChecked()) << box->text().toStdString();
    }
    EXPECT_EQ(states, 8);
    // "La Consulta Seleccionada Tiene [ 2940 ] Desea Ver la Información": Sí.
    ui->answerYes = true;
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    QApplication::processEvents();
    // The main observations: the related ones go with theirs.
    EXPECT_EQ(s->GRDetail->rowCount(), 2940);
    EXPECT_EQ(faultsOf(s->GRDetail, kConsoleValues).join(QLatin1Char('\n')).toStdString(), "");
    // The window made the other size, the host telling the module as it
    // does on every resize: the shares are taken again.
    const Size other = GetParam().width == 1024 ? Size{1600, 1000} : Size{1024, 720};
    const int before = s->GRDetail->view()->viewport()->width();
    container.resize(other.width, other.height);
    QApplication::processEvents();
    entry->call(QStringLiteral("Resize"));
    QApplication::processEvents();
    EXPECT_NE(s->GRDetail->view()->viewport()->width(), before);
    s->GRDetail->view()->scrollToTop();
    QApplication::processEvents();
    EXPECT_EQ(faultsOf(s->GRDetail, kConsoleValues).join(QLatin1Char('\n')).toStdString(), "")
        << "at " << other.width << "x" << other.height;
}

TEST_P(ValueColumns, TheAuditViewWithAnAuditTyped)
{
    auto *s = build<FAuditoriasSeguimiento>(QStringLiteral("M01INF"));
    ASSERT_NE(s, nullptr);
    // The audit's code typed into its box and Enter: one audit matches.
    QTest::mouseClick(s->txtAuditoriaId, Qt::LeftButton);
    qv::widgets::testing::typeText(s->txtAuditoriaId, QStringLiteral("G000042"));
    QTest::keyClick(s->txtAuditoriaId, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(s->mAuditoriaId, QStringLiteral("G000042"));
    EXPECT_GT(s->GRDetail->rowCount(), 20);
    EXPECT_EQ(faultsOf(s->GRDetail, kConsoleValues).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_P(ValueColumns, TheRegistersDetailGrids)
{
    // An observation with a request, a risk, a recommendation and a related
    // observation, among the newest its search lists first.
    qv::data::KDProcedure procedure;
    auto found = procedure.getData(
        QStringLiteral("QvSeguimiento"),
        QStringLiteral("Select Max(A.ObservacionSeguimientoId) From ObservacionesSeguimiento A "
                       "Where Exists (Select 1 From ObservacionesSeguimientoPedidos P Where P.ObservacionSeguimientoId = A.ObservacionSeguimientoId And P.FechaRespuesta > '2000-01-01') "
                       "And Exists (Select 1 From ObservacionesSeguimientoRiesgos R Where R.ObservacionSeguimientoId = A.ObservacionSeguimientoId) "
                       "And Exists (Select 1 From ObservacionesSeguimientoRecomendaciones C Where C.ObservacionSeguimientoId = A.ObservacionSeguimientoId) "
                       "And Exists (Select 1 From ObservacionesSeguimiento B Where B.ObservacionRelacionId = A.ObservacionSeguimientoId)"),
        qv::Variant::null(), 1);
    ASSERT_TRUE(found && !found->isEOF());
    const QString chosen = found->value(0).toText();
    ASSERT_FALSE(chosen.isEmpty());

    FObservacionesABM *reg = registerWith(QStringLiteral("OS-") + chosen);
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(QString::number(reg->mObservacionActual.ObservacionSeguimientoId), chosen);

    const struct
    {
        int tab;
        QStringList keys;
    } grids[] = {
        {3, {QStringLiteral("TipoRiesgoId"), QStringLiteral("RiesgoId"), QStringLiteral("FechaAlta")}},
        {5, {QStringLiteral("RecomendacionId"), QStringLiteral("FechaAlta")}},
        // The auditee's name whole too: the grid has room for it.
        {7, {QStringLiteral("PedidoId"), QStringLiteral("AuditadoId"), QStringLiteral("FechaPedido"),
             QStringLiteral("FechaRespuesta")}},
        {8, {QStringLiteral("ObservacionSeguimientoId"), QStringLiteral("AuditoriaFecha")}},
    };
    for (const auto &g : grids) {
        SCOPED_TRACE(g.tab);
        qv::grid::Grid *grid = openTab(reg, g.tab);
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(grid->rowCount(), 0);
        EXPECT_EQ(faultsOf(grid, g.keys).join(QLatin1Char('\n')).toStdString(), "");
    }
}

// The demo's requests go to auditees of names up to 42 letters long
// ("María de los Ángeles Etchegaray Villanueva"): the request grid shows
// them whole beside the rest of the request.
class RequestNames : public ValueColumns
{
protected:
    bool onGenerated() const override { return false; }
};

TEST_P(RequestNames, TheAuditeesOfTheDemosRequestsShowWhole)
{
    for (const char *number : {"OS-20", "OS-21", "OS-22", "OS-23"}) {
        SCOPED_TRACE(number);
        FObservacionesABM *reg = registerWith(QString::fromLatin1(number));
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(QStringLiteral("OS-") + QString::number(reg->mObservacionActual.ObservacionSeguimientoId),
                  QString::fromLatin1(number));
        qv::grid::Grid *grid = openTab(reg, 7);
        ASSERT_NE(grid, nullptr);
        EXPECT_GT(grid->rowCount(), 0);
        EXPECT_EQ(faultsOf(grid, {QStringLiteral("PedidoId"), QStringLiteral("AuditadoId"),
                                  QStringLiteral("FechaPedido"), QStringLiteral("FechaRespuesta")})
                      .join(QLatin1Char('\n'))
                      .toStdString(),
                  "");
        entry.reset();
        delete reg;
    }
}

const auto kSizeName = [](const auto &info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
};
INSTANTIATE_TEST_SUITE_P(Sizes, ValueColumns, ::testing::ValuesIn(kSizes), kSizeName);
INSTANTIATE_TEST_SUITE_P(Sizes, RequestNames, ::testing::ValuesIn(kSizes), kSizeName);

} // namespace QvSeguimiento::test
