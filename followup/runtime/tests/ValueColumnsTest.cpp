// The columns a follow-up user works by, as a reader meets them at the
// host's size, on a maximised window of a 1366 x 768 screen and at
// 1600 x 1000: the consoles after "Buscar" with every state box ticked and
// the audit view with an audit typed into its box, on the demo database and
// on a generated one of 3,000 observations whose numbers and audit codes
// start with a letter ("OS-2144", "G000043"), and the register's detail
// grids with an observation chosen in its search. Every cell in view of the
// dates, the numbers, the codes, the bar and the columns of short lists
// (state, risk, ease) is painted whole in the font it is painted in, and
// each column of names keeps a readable width, where a reader moving
// across the grid with the arrow keys meets it wholly in view; at
// 1600 x 1000 everything is in view without scrolling sideways.
// QUOVANT_SCREEN_PICTURES names a folder to keep the consoles' pictures in.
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
#include <QDir>
#include <QFile>
#include <QHeaderView>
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
// The host's size, a maximised window on a 1366 x 768 screen, and a large one.
const Size kConsoleSizes[] = {{1024, 720}, {1366, 740}, {1600, 1000}};

// The consoles' columns of values, codes among them, and of names.
const QStringList kConsoleValues{
    QStringLiteral("ObservacionSeguimientoId"), QStringLiteral("ObservacionSeguimientoNumero"),
    QStringLiteral("AuditoriaId"),              QStringLiteral("AuditoriaFecha"),
    QStringLiteral("RiesgoId"),                 QStringLiteral("FResolucionId"),
    QStringLiteral("CorreccionEstimada"),       QStringLiteral("PCTAvance"),
    QStringLiteral("EstadoId"),                 QStringLiteral("DiasAtraso")};
const QStringList kConsoleTexts{QStringLiteral("Auditoria"), QStringLiteral("SucursalId"),
                                QStringLiteral("Ciclo"),     QStringLiteral("Proceso"),
                                QStringLiteral("Observacion"), QStringLiteral("AuditadoId")};

// A follow-up screen in a window of its case's size, on the demo database
// or the generated one.
class ScreenColumns : public RuntimeFixture
{
protected:
    virtual Size size() const = 0;
    // The generated database in place of the demo's copy.
    virtual bool onGenerated() const = 0;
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
        container.resize(size().width, size().height);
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
            faults << QStringLiteral("the columns are %1 px wider than the view").arg(overflow(view));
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
    // Pixels of columns past the view's right edge with the scroll bar at
    // its start.
    static int overflow(const QTableView *view)
    {
        return std::max(0, view->horizontalHeader()->length() - view->viewport()->width());
    }
    // The faults a reader meets moving across `grid` with the arrow keys,
    // from its first row's first cell to its last cell, then from its last
    // row's: a column of `values` with a value or its caption not whole, or
    // one of `texts` narrower than readable, each checked the first time it
    // is wholly in view on the way; a column never wholly in view.
    static QStringList acrossFaults(qv::grid::Grid *grid, const QStringList &values, const QStringList &texts)
    {
        QTableView *view = grid->view();
        QWidget *viewport = view->viewport();
        QStringList faults;
        view->setFocus();
        for (const bool lastRow : {false, true}) {
            const QString where = lastRow ? QStringLiteral("last row: ") : QString();
            if (lastRow) {
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClick(view, Qt::Key_Home);
            } else {
                QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
            }
            QApplication::processEvents();
            QStringList valuesLeft = values, textsLeft = texts;
            const auto checkInView = [&](QStringList &left, bool ofValues) {
                for (auto key = left.begin(); key != left.end();) {
                    const int column = grid->columnIndex(*key);
                    const int x = view->columnViewportPosition(column);
                    if (column < 0 || view->isColumnHidden(column) || x < 0
                        || x + view->columnWidth(column) > viewport->width()) {
                        ++key;
                        continue;
                    }
                    const QStringList found = ofValues ? qv::grid::testing::wholeColumnFaults(*grid, {*key})
                                                       : qv::grid::testing::narrowTextFaults(*grid, {*key});
                    for (const QString &fault : found)
                        faults << where + fault;
                    key = left.erase(key);
                }
            };
            for (int previous = -1; view->currentIndex().column() != previous;) {
                checkInView(valuesLeft, true);
                checkInView(textsLeft, false);
                previous = view->currentIndex().column();
                QTest::keyClick(view, Qt::Key_Right);
                QApplication::processEvents();
            }
            for (const QString &key : valuesLeft + textsLeft)
                faults << where + QStringLiteral("\"%1\" is never wholly in view").arg(key);
        }
        return faults;
    }

    qv::ui::UnattendedUi *ui = nullptr;
    QWidget container;
    qv::ObjectPtr entry;
};

class ValueColumns : public ScreenColumns, public ::testing::WithParamInterface<Size>
{
protected:
    Size size() const override { return GetParam(); }
    bool onGenerated() const override { return true; }
};

// The database and the window's size.
class ConsoleColumns : public ScreenColumns, public ::testing::WithParamInterface<std::tuple<bool, Size>>
{
protected:
    Size size() const override { return std::get<1>(GetParam()); }
    bool onGenerated() const override { return std::get<0>(GetParam()); }
};

void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUOVANT_SCREEN_PICTURES");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

// Each console after "Buscar" with every state box it offers ticked, and
// the audit view with the audit of most observations typed into its box;
// then the window made another size, the host telling the module as it
// does on every resize.
TEST_P(ConsoleColumns, AfterASearchOfEveryState)
{
    const struct
    {
        const char *code;
        int states; // boxes a person can tick
    } screens[] = {{"M01SOG", 8}, {"M02SOG", 6}, {"M01INF", 0}};
    for (const auto &screen : screens) {
        const QString code = QString::fromLatin1(screen.code);
        SCOPED_TRACE(screen.code);
        ObservationConsole *console = nullptr;
        if (screen.states == 0) {
            auto *s = build<FAuditoriasSeguimiento>(code);
            ASSERT_NE(s, nullptr);
            const QString audit = onGenerated() ? QStringLiteral("G000098") : QStringLiteral("2009001");
            QTest::mouseClick(s->txtAuditoriaId, Qt::LeftButton);
            qv::widgets::testing::typeText(s->txtAuditoriaId, audit);
            QTest::keyClick(s->txtAuditoriaId, Qt::Key_Return);
            QApplication::processEvents();
            ASSERT_EQ(s->mAuditoriaId, audit);
            console = s;
        } else {
            auto *s = build<FObservacionesSeguimiento>(code);
            ASSERT_NE(s, nullptr);
            int states = 0;
            for (QCheckBox *box : s->chkEstadoId) {
                if (!box->isVisible() || !box->isEnabled())
                    continue;
                ++states;
                if (!box->isChecked())
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                ASSERT_TRUE(box->isChecked()) << box->text().toStdString();
            }
            EXPECT_EQ(states, screen.states);
            // "La Consulta Seleccionada Tiene [ 2940 ] Desea Ver la Información": Sí.
            ui->answerYes = true;
            ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
            QApplication::processEvents();
            console = s;
        }
        qv::grid::Grid *grid = console->GRDetail;
        QTableView *view = grid->view();
        EXPECT_GE(grid->rowCount(), 6);
        for (const Size now : {size(), size().width == 1600 ? Size{1024, 720} : Size{1600, 1000}}) {
            SCOPED_TRACE(::testing::PrintToString(now));
            if (now.width != container.width()) {
                container.resize(now.width, now.height);
                QApplication::processEvents();
                entry->call(QStringLiteral("Resize"));
                QApplication::processEvents();
                view->scrollToTop();
                QApplication::processEvents();
            }
            const QString picture = QStringLiteral("%1-%2-%3x%4")
                                        .arg(code, onGenerated() ? QStringLiteral("generated") : QStringLiteral("demo"))
                                        .arg(now.width)
                                        .arg(now.height);
            keepPicture(&container, picture);
            RecordProperty(QStringLiteral("%1-%2x%3-overflow").arg(code).arg(now.width).arg(now.height).toStdString(),
                           overflow(view));
            EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
            if (now.width == 1600) {
                EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
                    << "the columns are " << overflow(view) << " px wider than the view";
            }
            EXPECT_EQ(acrossFaults(grid, kConsoleValues, kConsoleTexts).join(QLatin1Char('\n')).toStdString(), "");
            // Moved across to the last row's last cell.
            keepPicture(&container, picture + QStringLiteral("-end"));
        }
        entry.reset();
        delete console;
    }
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
INSTANTIATE_TEST_SUITE_P(DatabasesAndSizes, ConsoleColumns,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kConsoleSizes)),
                         [](const auto &info) {
                             const Size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param) ? "generated_" : "demo_")
                                    + std::to_string(size.width) + "x" + std::to_string(size.height);
                         });

} // namespace QvSeguimiento::test
