// The register's grids as a reader sees them at the host's size (1024 x 720):
// the related observations' answers as text, the requests' columns sharing
// the room by what they show, and the search's headings each naming its
// column. What is painted is read back; QUOVANT_SCREEN_PICTURES names a
// folder to keep the pictures in.
#include "RegisterFixture.h"

#include "HeadingCheck.h"
#include "grid/Grid.h"
#include "runtime/FSearch.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <cmath>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace T = qv::widgets::testing;
namespace check = qv::grid::testing;

namespace {

void keepPicture(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUOVANT_SCREEN_PICTURES");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// The texts painted in column `key` of the grid's rows in view.
QList<check::PaintedText> paintedIn(qv::grid::Grid *grid, const QString &key)
{
    QTableView *view = grid->view();
    const int column = grid->columnIndex(key);
    const int left = view->columnViewportPosition(column);
    const int right = left + view->columnWidth(column);
    QList<check::PaintedText> inside;
    for (const check::PaintedText &t : check::paintedTexts(view->viewport()))
        if (t.box.left() >= left - 0.5 && t.box.left() < right)
            inside << t;
    return inside;
}

class RegisterGridsTest : public RegisterFixture
{
protected:
    // Observation `number` found as a person finds it: typed into the number
    // box, then Enter, and double-clicked among those whose numbers hold it;
    // its tab `tab` opened.
    qv::grid::Grid *show(const QString &number, int tab)
    {
        const auto before = ui->onDialog;
        ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
            if (auto *search = qobject_cast<FSearch *>(dialog))
                chooseInSearch(search, QStringLiteral("ObservacionSeguimientoNumero"), number);
        };
        QTest::mouseClick(screen->txtObservacionSeguimientoNumero, Qt::LeftButton);
        QTest::keyClick(screen->txtObservacionSeguimientoNumero, Qt::Key_A, Qt::ControlModifier);
        T::typeText(screen->txtObservacionSeguimientoNumero, number);
        QTest::keyClick(screen->txtObservacionSeguimientoNumero, Qt::Key_Return);
        ui->onDialog = before;
        clickTab(tab);
        QApplication::processEvents();
        return screen->GRDetail[tab];
    }
};

// The auditee's comment is kept as RTF for some observations (the demo's 2
// and 20 to 23): the "Respuesta" of the related observations shows its text,
// loaded with the observation and in the row "Relacionar" adds.
TEST_F(RegisterGridsTest, TheRelatedObservationsAnswerIsShownAsText)
{
    FObservacionesABM *s = open(QStringLiteral("ADM"));
    activate();
    ui->answerYes = true;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        if (auto *search = qobject_cast<FSearch *>(dialog))
            chooseInSearch(search, QStringLiteral("ObservacionSeguimientoId"), QStringLiteral("2"));
    };
    const struct
    {
        const char *shown; // the observation on screen
        bool relate;       // observation 2 related to it first
        int row;           // the observation whose answer is read
        const char *answer;
    } cases[] = {
        {"OS-29", false, 20, "La Gerencia toma conocimiento y se compromete a regularizar la situación."},
        {"OS-24", true, 2, "Se asignó la segunda llave al Jefe de Operaciones."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        qv::grid::Grid *grid = show(QString::fromLatin1(c.shown), 8);
        ASSERT_EQ(QStringLiteral("OS-%1").arg(s->mObservacionActual.ObservacionSeguimientoId),
                  QString::fromLatin1(c.shown));
        if (c.relate)
            ASSERT_TRUE(T::clickToolbar(s->TBarDetail, QStringLiteral("ADD_REL")));
        QApplication::processEvents();
        int row = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->cell(r, 0).toInt() == c.row)
                row = r;
        ASSERT_GE(row, 0);
        const QString answer = QString::fromUtf8(c.answer);
        EXPECT_EQ(grid->cell(row, QStringLiteral("ComentarioAuditado")).toString(), answer);
        keepPicture(&container, QStringLiteral("register-related-%1").arg(QString::fromLatin1(c.shown)));
        // What the reader sees in the column: the text's start, no markup.
        bool seen = false;
        for (const check::PaintedText &t : paintedIn(grid, QStringLiteral("ComentarioAuditado"))) {
            EXPECT_FALSE(t.text.contains(QLatin1Char('\\')) || t.text.contains(QLatin1Char('{'))) << t.text.toStdString();
            seen = seen || (t.text.size() > 8 && answer.startsWith(t.text.left(t.text.size() - 1)));
        }
        EXPECT_TRUE(seen);
    }
}

// The requests' auditee column is as wide as its longest name needs and no
// wider; what its share leaves goes to the request and the answer, each at
// least as wide as its share and readable; the names stay whole.
TEST_F(RegisterGridsTest, TheRequestAndTheAnswerHaveTheRoomTheAuditeeLeaves)
{
    open(QStringLiteral("ADM"));
    activate();
    for (const char *number : {"OS-3", "OS-20", "OS-21"}) {
        SCOPED_TRACE(number);
        qv::grid::Grid *grid = show(QString::fromLatin1(number), 7);
        ASSERT_GT(grid->rowCount(), 0);
        keepPicture(&container, QStringLiteral("register-requests-%1").arg(QString::fromLatin1(number)));
        QTableView *view = grid->view();
        const auto width = [&](const char *key) { return view->columnWidth(grid->columnIndex(QString::fromLatin1(key))); };
        // Each share as the dictionary gives it, of the grid's width.
        const auto share = [&](const char *key) {
            return grid->column(grid->columnIndex(QString::fromLatin1(key))).width / qv::grid::Grid::kTwipsPerPixel;
        };
        EXPECT_EQ(check::wholeColumnFaults(*grid, {QStringLiteral("AuditadoId")}).join(u'\n').toStdString(), "");
        EXPECT_EQ(check::narrowTextFaults(*grid, {QStringLiteral("Pedido"), QStringLiteral("Respuesta")})
                      .join(u'\n')
                      .toStdString(),
                  "");
        // The widest name as painted, in its font or bold as the chosen row
        // shows it, and the caption.
        double widest = view->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Auditado"));
        for (const check::PaintedText &t : paintedIn(grid, QStringLiteral("AuditadoId"))) {
            QFont bold = t.font;
            bold.setBold(true);
            widest = std::max({widest, QFontMetricsF(t.font).horizontalAdvance(t.text),
                               QFontMetricsF(bold).horizontalAdvance(t.text)});
        }
        EXPECT_LE(width("AuditadoId"), std::ceil(widest) + 12) << "the longest name takes " << widest << " px";
        for (const char *key : {"Pedido", "Respuesta"}) {
            EXPECT_GE(width(key), share(key)) << key;
        }
        EXPECT_GT(width("Pedido") + width("Respuesta"), share("Pedido") + share("Respuesta"));
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    }
}

// "Buscar" lists the observations under their columns' names: the first
// two, both longer than their sections, are each painted on two lines, the
// first whole, the second as far as it tells its column from the first.
TEST_F(RegisterGridsTest, TheSearchsHeadingsNameTheirColumns)
{
    FObservacionesABM *s = open(QStringLiteral("CON"));
    activate();
    QStringList painted;
    QStringList faults;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *search = qobject_cast<FSearch *>(dialog);
        if (!search)
            return;
        showOverScreen(search);
        keepPicture(search, QStringLiteral("register-search"));
        QHeaderView *header = search->GRDetail->view()->horizontalHeader();
        faults = check::headingFaults(*search->GRDetail);
        for (int section = 0; section < 2; ++section) {
            const int left = header->sectionViewportPosition(section);
            QString text;
            for (const check::PaintedText &t : check::paintedTexts(header))
                if (t.box.left() >= left - 0.5 && t.box.left() < left + header->sectionSize(section))
                    text += t.text;
            painted << text;
        }
    };
    ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
    const QStringList columns{QStringLiteral("ObservacionSeguimientoId"), QStringLiteral("ObservacionSeguimientoNumero")};
    ASSERT_EQ(painted.size(), 2);
    EXPECT_EQ(painted[0], columns[0]);
    const QString shown = painted[1].endsWith(QChar(0x2026)) ? painted[1].chopped(1) : painted[1];
    EXPECT_TRUE(columns[1].startsWith(shown) && !columns[0].startsWith(shown)) << painted[1].toStdString();
}

} // namespace
