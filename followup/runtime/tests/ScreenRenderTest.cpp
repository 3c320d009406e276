// Every follow-up screen of the menu, and the search dialog on both its tabs,
// rendered offscreen at the host's size (1024 x 720) and at 1600 x 1000 on a
// copy of the demo database, and looked at as a reader would: no label or
// check box over another control or cut by its own edge, and no grid heading
// caption wider than its section in the font it is painted in unless
// wrapped or elided.
// QUOVANT_SCREEN_PICTURES names a folder to keep the pictures in.
#include "RuntimeFixture.h"
#include "SearchDriver.h"

#include "HeadingCheck.h"
#include "automation/ClassRegistry.h"
#include "consoles/ObservationConsole.h"
#include "controls/QVAnimatedGif.h"
#include "controls/QVLabel.h"
#include "controls/QVSlider.h"
#include "grid/Grid.h"
#include "data/KDProcedure.h"
#include "import/FObservacionesImportacion.h"
#include "register/FObservacionesABM.h"
#include "runtime/FSearch.h"
#include "runtime/QVEditorCtl.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "widgets/testing/UserInput.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

namespace QvSeguimiento::test {

namespace {

// A control as a reader sees it: the part of the window it covers.
struct Control
{
    const QWidget *widget;
    QRect extent; // window coordinates
    bool text;    // a label or a check box: it must stand clear of every other control
};

QString nameOf(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *hover = qobject_cast<const QVLabel *>(w))
        text = hover->Caption();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text.simplified());
}

// The rectangle a text takes inside `area` of `w`, as QLabel and the styles place it.
QRect textRect(const QWidget *w, const QRect &area, Qt::Alignment alignment, const QString &text, bool wrap)
{
    const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    if (plain.trimmed().isEmpty())
        return {};
    int flags = int(QStyle::visualAlignment(w->layoutDirection(), alignment)) | Qt::TextShowMnemonic;
    if (wrap)
        flags |= Qt::TextWordWrap;
    return w->fontMetrics().boundingRect(area, flags, plain) & area;
}

QRect labelExtent(const QLabel *label)
{
    if (!label->pixmap().isNull())
        return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                   label->pixmap().deviceIndependentSize().toSize(), label->contentsRect());
    return textRect(label, label->contentsRect(), label->alignment(), label->text(), label->wordWrap());
}

QRect checkExtent(const QAbstractButton *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const bool radio = qobject_cast<const QRadioButton *>(box);
    QStyle *style = box->style();
    const QRect indicator =
        style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, box);
    const QRect contents =
        style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
    return indicator | textRect(box, contents, Qt::AlignLeft | Qt::AlignVCenter, box->text(), false);
}

// Whether a one-line text placed in `area` with `alignment` reaches past
// what `w` shows of it: its own edges, and those of the control it is part
// of (`owner`).
bool cutIn(const QWidget *w, const QWidget *owner, const QRect &area, Qt::Alignment alignment, const QString &text)
{
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    if (plain.trimmed().isEmpty())
        return false;
    const int flags = int(QStyle::visualAlignment(w->layoutDirection(), alignment)) | Qt::TextShowMnemonic;
    const QRect drawn = w->fontMetrics().boundingRect(area, flags, plain);
    QRect shown = area;
    if (owner != w)
        shown &= QRect(w->mapFrom(owner, QPoint(0, 0)), owner->size());
    return drawn.left() < shown.left() || drawn.right() > shown.right();
}

// Whether a label's or a check box's text is cut by its own edges.
bool isCut(const QWidget *c)
{
    const QWidget *owner = c;
    if (auto *hover = qobject_cast<const QVLabel *>(c))
        c = hover->caption();
    if (auto *label = qobject_cast<const QLabel *>(c))
        return label->pixmap().isNull() && !label->wordWrap() && !label->text().contains(QLatin1Char('\n'))
            && cutIn(label, owner, label->contentsRect(), label->alignment(), label->text());
    if (auto *box = qobject_cast<const QAbstractButton *>(c);
        box && (qobject_cast<const QCheckBox *>(c) || qobject_cast<const QRadioButton *>(c))) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const bool radio = qobject_cast<const QRadioButton *>(box);
        const QRect contents = box->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, box);
        return cutIn(box, owner, contents, Qt::AlignLeft | Qt::AlignVCenter, box->text());
    }
    return false;
}

// Visible part of `local` (in `w`'s coordinates) in window coordinates.
QRect inWindow(const QWidget *w, const QWidget *window, const QRect &local)
{
    QRect r(w->mapTo(window, local.topLeft()), local.size());
    for (const QWidget *p = w; p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r;
}

// Walks the visible widgets: a control is taken whole, anything else is a
// container whose children are looked at.
void collect(const QWidget *w, const QWidget *window, QList<Control> &out, QList<const qv::grid::Grid *> &grids)
{
    for (const QObject *child : w->children()) {
        const auto *c = qobject_cast<const QWidget *>(child);
        if (!c || c->isWindow() || !c->isVisibleTo(window))
            continue;
        QRect local;
        bool text = false;
        bool control = true;
        if (auto *hover = qobject_cast<const QVLabel *>(c)) {
            const QLabel *caption = hover->caption();
            local = labelExtent(caption).translated(caption->mapTo(hover, QPoint(0, 0)));
            if (hover->helpIcon()->isVisibleTo(hover))
                local |= hover->helpIcon()->geometry();
            text = true;
        } else if (auto *label = qobject_cast<const QLabel *>(c)) {
            local = labelExtent(label);
            text = true;
        } else if (auto *box = qobject_cast<const QCheckBox *>(c)) {
            local = checkExtent(box);
            text = true;
        } else if (auto *radio = qobject_cast<const QRadioButton *>(c)) {
            local = checkExtent(radio);
            text = true;
        } else if (auto *tabs = qobject_cast<const QTabBar *>(c)) {
            for (int i = 0; i < tabs->count(); ++i)
                local |= tabs->tabRect(i);
        } else if (auto *bar = qobject_cast<const QToolBar *>(c)) {
            local = bar->childrenRect();
        } else if (auto *grid = qobject_cast<const qv::grid::Grid *>(c)) {
            grids << grid;
            local = c->rect();
        } else if (qobject_cast<const QAbstractButton *>(c) || qobject_cast<const QComboBox *>(c)
                   || qobject_cast<const QLineEdit *>(c) || qobject_cast<const QAbstractSpinBox *>(c)
                   || qobject_cast<const QAbstractSlider *>(c) || qobject_cast<const QProgressBar *>(c)
                   || qobject_cast<const QTextEdit *>(c) || qobject_cast<const QVEditorCtl *>(c)
                   || qobject_cast<const QVSlider *>(c) || qobject_cast<const QVAnimatedGif *>(c)) {
            local = c->rect();
        } else {
            control = false;
        }
        if (!control) {
            collect(c, window, out, grids);
            continue;
        }
        const QRect extent = inWindow(c, window, local);
        if (!extent.isEmpty())
            out << Control{c, extent, text};
    }
}

// What a reader would see wrong: a label or check box over another control,
// a grid heading caption that does not fit its section.
QStringList faultsOf(const QWidget *window)
{
    QList<Control> controls;
    QList<const qv::grid::Grid *> grids;
    collect(window, window, controls, grids);
    QStringList faults;
    for (const Control &c : controls)
        if (c.text && isCut(c.widget))
            faults << QStringLiteral("%1 is cut by its own edge").arg(nameOf(c.widget));
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = 0; j < controls.size(); ++j) {
            const Control &a = controls[i], &b = controls[j];
            if (i == j || !a.text || (b.text && j < i))
                continue;
            const QRect both = a.extent & b.extent;
            if (!both.isEmpty())
                faults << QStringLiteral("%1 overlaps %2 (%3x%4 px at %5,%6)")
                              .arg(nameOf(a.widget), nameOf(b.widget))
                              .arg(both.width())
                              .arg(both.height())
                              .arg(both.x())
                              .arg(both.y());
        }
    }
    for (const qv::grid::Grid *grid : grids) {
        for (const QString &fault : qv::grid::testing::headingFaults(*grid))
            faults << nameOf(grid) + QStringLiteral(": ") + fault;
        for (const QString &fault : qv::grid::testing::cutValueFaults(*grid))
            faults << nameOf(grid) + QStringLiteral(": ") + fault;
    }
    return faults;
}

void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUOVANT_SCREEN_PICTURES");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The faults of the window as it stands and of every other tab a person can
// click open (each tab's picture kept as `name`-tab), back on the first tab.
QStringList faultsOnEveryTab(QWidget *window, const QString &name)
{
    QStringList faults = faultsOf(window);
    for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == first)
                continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            QApplication::processEvents();
            const QString tab = tabs->tabText(i).trimmed();
            keepPicture(window, name + QLatin1Char('-') + tab.section(QLatin1Char('/'), 0, 0));
            for (const QString &fault : faultsOf(window))
                faults << QStringLiteral("tab \"%1\": %2").arg(tab, fault);
        }
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(first).center());
    }
    faults.removeDuplicates();
    return faults;
}

struct Size
{
    int width, height;
};
void PrintTo(const Size &size, std::ostream *out) { *out << size.width << 'x' << size.height; }
const Size kSizes[] = {{1024, 720}, {1600, 1000}};

class ScreenRender : public RuntimeFixture, public ::testing::WithParamInterface<std::tuple<const char *, Size>>
{
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        ui = qv::ui::UnattendedUi::install();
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
    // window of `size`.
    void build(const QString &code, const Size &size)
    {
        setUser(QStringLiteral("admin"));
        container.resize(size.width, size.height);
        container.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
        entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
        entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&container));
        entry->set(QStringLiteral("ObjectName"), code);
        entry->call(QStringLiteral("Build"));
        QApplication::processEvents();
    }
    qv::ui::UnattendedUi *ui = nullptr;
    QWidget container;
    qv::ObjectPtr entry;
};

} // namespace

TEST_P(ScreenRender, NothingOverlapsAndEveryHeadingFits)
{
    const QString code = QString::fromLatin1(std::get<0>(GetParam()));
    const Size size = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(build(code, size));
    const QList<QWidget *> shown = container.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(std::any_of(shown.begin(), shown.end(), [](QWidget *w) { return w->isVisible(); }))
        << code.toStdString() << " opened nothing";
    const QString name = QStringLiteral("%1-%2x%3").arg(code).arg(size.width).arg(size.height);
    keepPicture(&container, name);
    // Every tab a person can click open shows its own panel.
    EXPECT_EQ(faultsOnEveryTab(&container, name).join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenRender,
                         ::testing::Combine(::testing::Values("M01NEW", "M01CON", "M01SOG", "M02SOG", "M03SOG",
                                                              "M01INF", "M01IMP", "M02IMP"),
                                            ::testing::ValuesIn(kSizes)),
                         [](const auto &info) {
                             const Size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + "_" + std::to_string(size.width) + "x"
                                    + std::to_string(size.height);
                         });

// The screens as a person leaves them after working them: the console after
// a search grouped by report, the audit view with an audit loaded, the
// import screen after "Buscar", the register with the observation of most
// requests chosen in its search. Group rows, dates, numbers and the
// stretched header must fit as the empty screens do, on every tab. Pictures
// of these go in docs/.
class WorkedScreenRender : public ScreenRender
{
protected:
    // The observation with the most requests.
    qint64 mostRequested()
    {
        qv::data::KDProcedure procedure;
        auto rows = procedure.getData(QStringLiteral("QvSeguimiento"),
                                      QStringLiteral("Select ObservacionSeguimientoId From ObservacionesSeguimientoPedidos "
                                                     "Group By ObservacionSeguimientoId Order By Count(*) Desc"),
                                      qv::Variant::null(), 1);
        return rows && !rows->isEOF() ? rows->value(0).toInt() : -1;
    }
};

TEST_P(WorkedScreenRender, NothingOverlapsWithRowsShown)
{
    const QString code = QString::fromLatin1(std::get<0>(GetParam()));
    const Size size = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(build(code, size));
    qv::grid::Grid *grid = nullptr;
    if (auto *audit = container.findChild<FAuditoriasSeguimiento *>()) {
        ASSERT_TRUE(audit->SelectAuditoria(QStringLiteral("2009001")));
        grid = audit->GRDetail;
    } else if (auto *console = container.findChild<FObservacionesSeguimiento *>()) {
        QTest::mouseClick(console->optViewAs[1], Qt::LeftButton, {}, QPoint(6, console->optViewAs[1]->height() / 2));
        ASSERT_TRUE(console->optViewAs[1]->isChecked());
        ASSERT_TRUE(qv::widgets::testing::clickToolbar(console->TBarMain, QStringLiteral("BTN_FIN")));
        grid = console->GRDetail;
    } else if (auto *import = container.findChild<FObservacionesImportacion *>()) {
        ASSERT_TRUE(qv::widgets::testing::clickToolbar(import->TBarMain, QStringLiteral("BTN_FIN")));
        grid = import->GRDetail;
    } else if (auto *reg = container.findChild<FObservacionesABM *>()) {
        const QString most = QStringLiteral("%1").arg(mostRequested());
        ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
            auto *search = qobject_cast<FSearch *>(dialog);
            ASSERT_TRUE(search);
            for (int row = 0; row < search->GRDetail->rowCount(); ++row)
                if (search->GRDetail->cell(row, QStringLiteral("ObservacionSeguimientoId")).toString() == most)
                    search->GRDetail->setCurrentRow(row);
            ui->queueAnswer(QStringLiteral("OK"));
        };
        ASSERT_TRUE(qv::widgets::testing::clickToolbar(reg->TBarMain, QStringLiteral("BTN_FIN")));
        ui->onDialog = nullptr;
        ASSERT_EQ(QString::number(reg->mObservacionActual.ObservacionSeguimientoId), most);
        grid = reg->GRDetail[7];
    }
    ASSERT_NE(grid, nullptr) << code.toStdString();
    QApplication::processEvents();
    EXPECT_GT(grid->rowCount(), 0);
    const QString name = QStringLiteral("%1-%2x%3-worked").arg(code).arg(size.width).arg(size.height);
    keepPicture(&container, name);
    EXPECT_EQ(faultsOnEveryTab(&container, name).join(QLatin1Char('\n')).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkedScreenRender,
                         ::testing::Combine(::testing::Values("M01SOG", "M01INF", "M01IMP", "M01CON"),
                                            ::testing::ValuesIn(kSizes)),
                         [](const auto &info) {
                             const Size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + "_" + std::to_string(size.width) + "x"
                                    + std::to_string(size.height);
                         });

// The search dialog over the observations, stretched to the host's size and
// beyond, on its result tab and, clicked open, its advanced filter tab.
class SearchRender : public RuntimeFixture, public ::testing::WithParamInterface<Size>
{
};

TEST_P(SearchRender, NothingOverlapsAndEveryHeadingFitsOnBothTabs)
{
    const Size size = GetParam();
    qv::ui::UiServices::install(nullptr); // the modal run, driven while it is on screen
    FSearch s;
    s.mSentence = QStringLiteral("Select * From ObservacionesSeguimiento");
    s.mFieldName = QStringLiteral("ObservacionSeguimientoId");
    showSearch(s, [&](FSearch &) {
        s.resize(size.width, size.height);
        QApplication::processEvents();
        const QString name = QStringLiteral("FSearch-%1x%2").arg(size.width).arg(size.height);
        keepPicture(&s, name + QStringLiteral("-Resultado"));
        EXPECT_EQ(faultsOf(&s).join(QLatin1Char('\n')).toStdString(), "") << "Resultado";

        QTest::mouseClick(s.TContainer, Qt::LeftButton, {}, s.TContainer->tabRect(1).center());
        QApplication::processEvents();
        EXPECT_FALSE(s.QVSearch02->isHidden());
        keepPicture(&s, name + QStringLiteral("-Filtro"));
        EXPECT_EQ(faultsOf(&s).join(QLatin1Char('\n')).toStdString(), "") << "Filtro Avanzado";
        QTest::mouseClick(s.cmdCancelar, Qt::LeftButton);
    });
}

INSTANTIATE_TEST_SUITE_P(Sizes, SearchRender, ::testing::ValuesIn(kSizes), [](const auto &info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

} // namespace QvSeguimiento::test
