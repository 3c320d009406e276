// The follow-up consoles: the search query as a table of cases run on the
// demo database against an independent reading of the same rows; both
// screens built through the entry object (texts, rights by mode and user,
// failed set-ups); the grid fill and grouping; the state change in one
// transaction; the audit view's search.
#include "ConsoleFixture.h"

#include "consoles/ConsoleQueries.h"
#include "grid/Grid.h"
#include "controls/QVLabel.h"
#include "controls/QVSlider.h"
#include "widgets/ComboBox.h"
#include "widgets/Toolbar.h"
#include "widgets/TextBox.h"
#include "widgets/testing/UserInput.h"
#include "runtime/ModuleSettings.h"
#include "ui/FileDialogs.h"
#include "ui/testing/WhenModal.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <set>

using namespace QvSeguimiento;
using namespace QvSeguimiento::test;
namespace Q = QvSeguimiento::ConsoleQueries;

namespace {

// One main observation as the test reads it for itself. The expected ids are worked out from these
// values and not from the console's query, so a mistake in that query cannot hide in the
// expectation.
struct Obs
{
    int id = 0;
    int estado = 0;
    int entidad = 0;
    QString auditado;
    std::optional<qint64> dias; // none: never passes a threshold
};

// Adds two edge rows and a separate reading of the observations to the console fixture. Tests that
// run several cases call TearDown and SetUp themselves to begin each on an untouched database.
class ConsoleTest : public ConsoleFixture
{
protected:
    // The base set-up comes first because the updates need its database. Observation 8 then counts
    // 0 days overdue and observation 9 gets no day count, the two borders the search tests look
    // at.
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // Edge rows: an estimate far ahead, a correction dated in 2000.
        exec(QStringLiteral("Update ObservacionesSeguimiento Set CorreccionEstimada = '2099-12-31' "
                            "Where ObservacionSeguimientoId = 8;"
                            "Update ObservacionesSeguimiento Set CorreccionReal = '2000-06-30' "
                            "Where ObservacionSeguimientoId = 9;"));
    }

    // The main observations read plainly, their days overdue worked out here.
    std::vector<Obs> mainObservations()
    {
        // A relation id of 0 marks a main observation. Related ones, such as 5 and 6, are left out
        // here because the searches do not list them.
        std::vector<Obs> out;
        auto r = rows(QStringLiteral("Select ObservacionSeguimientoId, EstadoId, EntidadId, AuditadoId, "
                                     "CorreccionEstimada, CorreccionReal From ObservacionesSeguimiento "
                                     "Where ObservacionRelacionId = 0"));
        const QDate today = QDate::currentDate();
        for (r->moveFirst(); !r->isEOF(); r->moveNext()) {
            Obs o;
            o.id = int(r->value(0).toInt());
            o.estado = int(r->value(1).toInt());
            o.entidad = int(r->value(2).toInt());
            o.auditado = r->value(3).toText();
            const QDate est = r->value(4).toDateTime().date();
            const int realYear = r->value(5).toDateTime().date().year();
            // The order of these conditions matters. An estimate of today or later gives 0
            // whatever the correction says. For a past estimate, an empty correction has a year
            // before 2000 and the days run up to today; a correction after 2000 gives 0. The year
            // 2000 itself meets no branch, so observation 9, corrected in 2000, keeps no value.
            if (est >= today)
                o.dias = 0;
            else if (realYear < 2000)
                o.dias = est.daysTo(today);
            else if (realYear > 2000)
                o.dias = 0;
            out.push_back(o);
        }
        return out;
    }
};

TEST_F(ConsoleTest, SearchQueriesRunOnTheDemoAndKeepTheRowsTheirConditionsName)
{
    // One search: how to fill the state, a piece of text its query must contain, and which rows it
    // should keep by the test's own reading.
    struct Case
    {
        const char *name;
        std::function<void(Q::SearchState &)> set;
        const char *fragment; // must occur in the whole query
        // Judges the state, entity and employee conditions. Days overdue and threshold are applied
        // in the loop for every case, so a case about the threshold alone keeps every row here.
        std::function<bool(const Obs &)> keeps;
        // At 0 the threshold still drops the observations without a day count, while those with 0
        // days stay in.
        int threshold = 0;
    };
    // Box k stands for state k + 1, so boxes 0 and 2 ask for states 1 and 3. A combo's id is the
    // trimmed text before the dash: "1 - Banco" gives 1 and " 2 " gives 2. In "E1' Or 1=1 --" the
    // id ends at the dash and its quote is doubled, giving 'E1'' Or 1=1'. "1:Alta" has no dash and
    // is no number, so it goes in whole as a text and matches no row.
    const Case cases[] = {
        {"no box, no combo: every main observation with a value", [](Q::SearchState &) {}, " Where 1 = 1  ) A",
         [](const Obs &) { return true; }},
        {"boxes 0 and 2", [](Q::SearchState &s) { s.estados[0] = s.estados[2] = true; }, " And EstadoId In ( 1 ,3 )",
         [](const Obs &o) { return o.estado == 1 || o.estado == 3; }},
        {"box 11 alone", [](Q::SearchState &s) { s.estados[11] = true; }, " And EstadoId In ( 12 )",
         [](const Obs &o) { return o.estado == 12; }},
        {"entity by its item text", [](Q::SearchState &s) { s.combos[Q::Entidad] = QStringLiteral("1 - Banco"); },
         " And EntidadId = 1", [](const Obs &o) { return o.entidad == 1; }},
        {"a text without a dash is the id", [](Q::SearchState &s) { s.combos[Q::Entidad] = QStringLiteral(" 2 "); },
         " And EntidadId = 2", [](const Obs &o) { return o.entidad == 2; }},
        {"employee ids are texts", [](Q::SearchState &s) { s.combos[Q::Auditado] = QStringLiteral("E101 - Juan"); },
         " And AuditadoId = 'E101'", [](const Obs &o) { return o.auditado == QLatin1String("E101"); }},
        {"a quote in a combo text stays inside its literal",
         [](Q::SearchState &s) { s.combos[Q::Auditado] = QStringLiteral("E1' Or 1=1 --"); },
         " And AuditadoId = 'E1'' Or 1=1'", [](const Obs &) { return false; }},
        {"a number id that is no number matches nothing",
         [](Q::SearchState &s) { s.combos[Q::FResolucion] = QStringLiteral("1:Alta"); }, " And FResolucionId = '1:Alta'",
         [](const Obs &) { return false; }},
        {"threshold 30", [](Q::SearchState &s) { s.diasAtraso = 30; }, " ) A Where DiasAtraso >= 30",
         [](const Obs &) { return true; }, 30},
        {"threshold above every overdue observation", [](Q::SearchState &s) { s.diasAtraso = 365000; },
         "DiasAtraso >= 365000", [](const Obs &) { return true; }, 365000},
        {"ordered by report", [](Q::SearchState &s) { s.viewAs = 1; }, " Order By AuditoriaId Asc , DiasAtraso Desc ",
         [](const Obs &) { return true; }},
        {"ordered by cycle and process", [](Q::SearchState &s) { s.viewAs = 2; },
         " Order By CicloId Asc , ProcesoId Asc , DiasAtraso Desc ", [](const Obs &) { return true; }},
    };
    // Read once for all the cases, which is sound because none of them changes the database.
    const std::vector<Obs> all = mainObservations();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Q::SearchState state;
        c.set(state);
        const QString query = Q::SearchQuery(state);
        // The fragment pins how the condition is written and the comparison of ids below pins what
        // it does; either alone would let a mistake in the other through.
        EXPECT_TRUE(query.contains(QLatin1String(c.fragment))) << query.toStdString();
        std::set<int> expected;
        for (const Obs &o : all)
            if (o.dias && *o.dias >= c.threshold && c.keeps(o))
                expected.insert(o.id);
        qv::data::KDProcedure procedure;
        auto result = procedure.fetch(QStringLiteral("QvSeguimiento"), query, qv::Variant::null(), 1);
        // A query that fails yields no result object, which is different from a result without
        // rows. The whole query is printed so that a syntax error can be found from the log.
        ASSERT_TRUE(result) << procedure.errDescription().toStdString() << "\n" << query.toStdString();
        std::set<int> got;
        // Starts at the largest value so that the first row passes; from then on no row may be
        // more overdue than the one before it.
        qint64 previous = std::numeric_limits<qint64>::max();
        for (result->moveFirst(); !result->isEOF(); result->moveNext()) {
            got.insert(int(result->value(QStringLiteral("ObservacionSeguimientoId")).toInt()));
            // Checked for the default view alone. The other views order by report or by cycle and
            // process first, so the days may rise again where a new group begins.
            if (state.viewAs <= 0) { // most overdue first
                const qint64 d = qint64(result->value(QStringLiteral("DiasAtraso")).toDouble());
                EXPECT_LE(d, previous);
                previous = d;
            }
        }
        EXPECT_EQ(got, expected);
        // Never a related one, never the correction of 2000; the far
        // estimate only at threshold 0.
        for (int id : {5, 6, 25, 29, 9})
            EXPECT_EQ(got.count(id), 0u) << id;
        if (c.threshold > 0)
            EXPECT_EQ(got.count(8), 0u);
    }
}

TEST_F(ConsoleTest, EveryConsoleCodeOpensItsScreenWithTheStatesAndLevelRights)
{
    // The rights one console code gives. The check boxes for searching and the menu items for
    // changing the state are listed apart because they differ.
    struct Case
    {
        const char *code;
        const char *user;
        QList<bool> boxes; // enabled, states 1..8
        QList<bool> items;
    };
    const QList<bool> all(8, true);
    // The first code opens everything. The second reaches states 1 to 6 and the third states 1 to
    // 4, and in both state 1 can be searched for but not changed to, hence the false at the head
    // of the items beside a true in the boxes.
    const Case cases[] = {
        {"M01SOG", "admin", all, all},
        {"M02SOG", "admin", {true, true, true, true, true, true, false, false},
         {false, true, true, true, true, true, false, false}},
        {"M03SOG", "admin", {true, true, true, true, false, false, false, false},
         {false, true, true, true, false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto *s = open<FObservacionesSeguimiento>(QString::fromLatin1(c.code), QString::fromLatin1(c.user));
        ASSERT_NE(s, nullptr);
        // The mode letter follows from the code the screen was opened with: G, S and A for the
        // three codes in turn.
        EXPECT_EQ(s->mMode, QLatin1String(c.code) == QLatin1String("M01SOG") ? "G"
                  : QLatin1String(c.code) == QLatin1String("M02SOG") ? "S" : "A");
        ASSERT_EQ(s->mnuEstado.size(), 8);
        // The form has twelve boxes and the demo eight states, so boxes 8 to 11 must be hidden.
        // The lists of a case hold eight entries, so they may be read for k below 8 alone.
        for (int k = 0; k < 12; ++k) {
            // isVisibleTo tells whether the box would be seen once its form is shown, so the check
            // does not depend on the form's own visibility.
            EXPECT_EQ(s->chkEstadoId[k]->isVisibleTo(s), k < 8) << k;
            if (k < 8) {
                EXPECT_EQ(s->chkEstadoId[k]->isEnabled(), c.boxes[k]) << k;
                EXPECT_EQ(s->mnuEstado[k]->isEnabled(), c.items[k]) << k;
            }
        }
        EXPECT_EQ(s->chkEstadoId[0]->text(), "Pendiente");
        EXPECT_EQ(s->chkEstadoId[7]->text(), "Anulada");
        EXPECT_EQ(s->mnuEstado[5]->text(), QString::fromUtf8("Cambiar a Estado ( Regularizada )"));
        // The first state is ticked when the screen opens. Tests that want every state have to
        // untick it before they search.
        EXPECT_TRUE(s->chkEstadoId[0]->isChecked());
        // Item 0 of every loaded combo is the empty choice; items read "id - text".
        EXPECT_EQ(s->cboEntidadId->itemText(0), "");
        EXPECT_EQ(s->cboFResolucionId->itemText(2), "1 - Alta");
        EXPECT_TRUE(s->cboAuditadoId->itemText(1).startsWith(QLatin1String("E")));
        // Closed before the next code is opened, so that each screen is examined by itself.
        s->KillForm();
    }
}

TEST_F(ConsoleTest, RegisterItemsFollowThePermissionRowsOfTheLogonUser)
{
    // Which of the two register items the logon user may use. The same answer is expected in the
    // follow-up console and in the audit view, although they are opened through different classes.
    struct Case
    {
        const char *user;
        bool admin, detail;
    };
    for (const Case &c : {Case{"admin", true, true}, Case{"tibanez", false, true}, Case{"lgimenez", true, true},
                          Case{"rnunez", true, true}, Case{"mfernandez", false, false}}) {
        SCOPED_TRACE(c.user);
        for (const char *code : {"M02SOG", "M01INF"}) {
            // The two branches yield pointers to different classes. The cast gives the conditional
            // expression one common type; without it the expression would not compile.
            ObservationConsole *s = QLatin1String(code) == QLatin1String("M01INF")
                ? static_cast<ObservationConsole *>(open<FAuditoriasSeguimiento>(QString::fromLatin1(code),
                                                                                 QString::fromLatin1(c.user)))
                : open<FObservacionesSeguimiento>(QString::fromLatin1(code), QString::fromLatin1(c.user));
            ASSERT_NE(s, nullptr) << code;
            EXPECT_EQ(s->mnuObservacionAdmin->isEnabled(), c.admin) << code;
            EXPECT_EQ(s->mnuObservacionDetalle->isEnabled(), c.detail) << code;
            s->KillForm();
        }
    }
}

TEST_F(ConsoleTest, SetUpFailsWithoutShowingForThirteenStatesOrNoRisk)
{
    // Each change spoils one thing the set-up needs. The demo has eight states, so five more make
    // thirteen for twelve boxes. The second leaves no enabled risk. The third, which the test's
    // name does not mention, removes the dictionary rows of the detail table.
    for (const QString &change :
         {QStringLiteral("Insert Into TipoEstadosSeguimiento (EstadoId, Estado) Values (9,'N9'),(10,'N10'),"
                         "(11,'N11'),(12,'N12'),(13,'N13');"),
          QStringLiteral("Update Riesgos Set IsEnabled = 0;"),
          QStringLiteral("Delete From DictionaryFields Where TableName = 'ObservacionesSeguimientoDetail';")}) {
        SCOPED_TRACE(change.toStdString());
        // A new database for each change; without it the damage would add up, and a later change
        // could pass because of an earlier one.
        TearDown();
        SetUp();
        exec(change);
        // Both screens must refuse to open, and the check after them wants this to happen without
        // a message: the caller learns of it from the null pointer alone.
        EXPECT_EQ(open<FObservacionesSeguimiento>(QStringLiteral("M01SOG")), nullptr);
        EXPECT_EQ(open<FAuditoriasSeguimiento>(QStringLiteral("M01INF")), nullptr);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(ConsoleTest, SearchFillsThirtyTwoColumnsAndGroupsByReport)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // With no box ticked the query has no condition on the state, so observations in every state
    // come back.
    s->chkEstadoId[0]->setChecked(false);
    ASSERT_TRUE(s->SearchObservaciones());
    const std::vector<Obs> all = mainObservations();
    // Observations without a day count are not listed by any search, so they are left out of the
    // expected number as well.
    const long shown = std::count_if(all.begin(), all.end(), [](const Obs &o) { return o.dias.has_value(); });
    ASSERT_EQ(s->GRDetail->rowCount(), shown);
    EXPECT_EQ(s->GRDetail->columnCount(), 32);
    // Row of observation 1: its dates shown dd/mm/yyyy (and kept as dates,
    // for the export), an empty real correction.
    int row1 = -1;
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        if (s->RowObservacionId(r) == 1)
            row1 = r;
    ASSERT_GE(row1, 0);
    // Reads the text as the view displays it, while cell() gives the value kept behind it. The two
    // are compared apart because a date is displayed as text and has to stay a date underneath.
    auto shownText = [&](int row, const char *key) {
        const QAbstractItemModel *model = s->GRDetail->view()->model();
        return model->index(row, s->GRDetail->columnIndex(QString::fromLatin1(key))).data().toString();
    };
    EXPECT_EQ(shownText(row1, "CorreccionEstimada"), "30/04/2009");
    EXPECT_EQ(s->GRDetail->cell(row1, QStringLiteral("CorreccionEstimada")).toDate(), QDate(2009, 4, 30));
    EXPECT_EQ(shownText(row1, "CorreccionReal"), "");
    EXPECT_EQ(s->GRDetail->cell(row1, QStringLiteral("Ciclo")).toString().isEmpty(), false);
    // The last of the 32 columns holds the days overdue. For observation 1, which has no
    // correction, they run from its estimate of 30/04/2009 to the day of the test.
    EXPECT_EQ(s->GRDetail->cell(row1, 31).toLongLong(), QDate(2009, 4, 30).daysTo(QDate::currentDate()));

    s->optViewAs[1]->setChecked(true);
    ASSERT_TRUE(s->SearchObservaciones());
    // One heading is due for each audit with a listed row. Observation 9 is excluded because the
    // search drops it, and an audit that had no other observation would get no heading.
    const QString audits = scalar(QStringLiteral(
        "Select Count(Distinct AuditoriaId) From ObservacionesSeguimiento Where ObservacionRelacionId = 0 "
        "And ObservacionSeguimientoId <> 9"));
    int headings = 0;
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        headings += s->GRDetail->isHeading(r) ? 1 : 0;
    EXPECT_EQ(headings, audits.toInt());
    // Grouping adds heading rows among the data and must not lose or repeat an observation, so
    // what remains after the headings is the count from before.
    EXPECT_EQ(s->GRDetail->rowCount() - headings, shown);
    EXPECT_EQ(s->RowObservacionId(0), -1); // a heading row names no observation
    // Heading rows in the group style: white bold on blue, not as data rows.
    QModelIndex heading;
    // Row 0 is the first heading. Its text may stand in any column, so the first cell of the row
    // with some text is taken for the style checks.
    for (int c = 0; c < s->GRDetail->columnCount() && !heading.isValid(); ++c)
        if (!s->GRDetail->view()->model()->index(0, c).data().toString().isEmpty())
            heading = s->GRDetail->view()->model()->index(0, c);
    EXPECT_TRUE(heading.data().toString().startsWith(QString::fromUtf8("Auditoría: "))) << heading.data().toString().toStdString();
    EXPECT_EQ(heading.data(Qt::BackgroundRole).value<QColor>(), QColor(168, 186, 218));
    EXPECT_EQ(heading.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_TRUE(heading.data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(ConsoleTest, EmptyAndFailedSearchesSayDifferentThings)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // Box 11 stands for state 12, which the demo does not have, so the search runs well and finds
    // nothing. Box 0 must be off, or state 1 would still be asked for.
    s->chkEstadoId[11]->setChecked(true);
    s->chkEstadoId[0]->setChecked(false);
    // An empty result counts as a search that worked: the answer is true, with a message that
    // suggests other filters. A failing query, provoked below, gives false and another message.
    EXPECT_TRUE(s->SearchObservaciones());
    EXPECT_EQ(messages(), QStringList{"La Consulta Seleccionada no Tiene Resultados, Pruebe con otros Filtros"});
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    ui->clear();
    // Renaming a table the search reads makes the database refuse the query, so this goes through
    // the real failure and not an imitated one.
    exec(QStringLiteral("Alter Table Ciclos Rename To CiclosGone;"));
    EXPECT_FALSE(s->SearchObservaciones());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(
        QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [")))
        << messages()[0].toStdString();
    // The fixed beginning has 67 characters, so a length above 70 shows that a reason follows the
    // opening bracket.
    EXPECT_GT(messages()[0].size(), 70);
}

// Helpers for changing the state of observation 1 and its related ones, 5 and 6. The counts of
// snapshots and actions are read straight from the tables, so a change can be judged by what was
// written and not by the grid.
class StateChangeTest : public ConsoleTest
{
protected:
    // Opens the screen, loads its rows in the way that screen does it and makes the observation's
    // row the current one. Returns nullptr if the screen did not open. An observation that is not
    // listed leaves the current row as it was, which is why a caller may want to check it.
    ObservationConsole *openOn(const QString &code, int observation)
    {
        ObservationConsole *s = nullptr;
        if (code == QLatin1String("M01INF")) {
            auto *a = open<FAuditoriasSeguimiento>(code);
            // The audit view shows the observations of one chosen audit, so it has to be given an
            // audit that contains the wanted observation; the other screen runs its ordinary
            // search.
            if (a)
                a->SelectAuditoria(QStringLiteral("2009001"));
            s = a;
        } else {
            auto *c = open<FObservacionesSeguimiento>(code);
            if (c)
                c->SearchObservaciones();
            s = c;
        }
        if (!s)
            return nullptr;
        for (int r = 0; r < s->GRDetail->rowCount(); ++r)
            if (s->RowObservacionId(r) == observation)
                s->GRDetail->setCurrentRow(r);
        // Drops what was told while opening and loading, so that a test sees the messages of its
        // own action alone.
        ui->clear();
        return s;
    }
    // M01SOG searched by mouse for every state (no box ticked); nullptr when
    // it did not open or search.
    FObservacionesSeguimiento *searchEveryState()
    {
        auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
        if (!s)
            return nullptr;
        // The click lands close to the left edge, on the check mark itself, so it takes effect
        // however wide the box is laid out. Boxes already off are passed over, since a click would
        // tick them.
        for (QCheckBox *box : s->chkEstadoId)
            if (box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        return qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")) ? s : nullptr;
    }
    // The states of observations 1, 5 and 6 in that order as one text: "6,1,1" means that 1 has
    // moved to state 6 and the two related ones have stayed in state 1.
    QString estados() { return raw(QStringLiteral("Select Group_Concat(EstadoId) From (Select EstadoId From "
                                                     "ObservacionesSeguimiento Where ObservacionSeguimientoId In "
                                                     "(1,5,6) Order By ObservacionSeguimientoId)")); }
    int snapshotsToday()
    {
        // A snapshot's id is the day it was taken, written as one number of year, month and day.
        // Snapshots of the same day share it, so this counts the observations copied today.
        return raw(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where HistoricoId = ")
                      + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
            .toInt();
    }
    int acciones(int id)
    {
        return raw(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAcciones Where "
                                     "ObservacionSeguimientoId = ")
                      + QString::number(id))
            .toInt();
    }
};

TEST_F(StateChangeTest, RegularisingFromTheConsoleMovesTheRelatedOnesInOneEntry)
{
    ObservationConsole *s = openOn(QStringLiteral("M01SOG"), 1);
    ASSERT_NE(s, nullptr);
    const int row = s->GRDetail->currentRow();
    ASSERT_EQ(s->RowObservacionId(row), 1);
    const int before = acciones(1);
    ui->answerYes = true;
    // The argument is the menu position counted from 0, so 5 asks for state 6, "Regularizada".
    EXPECT_TRUE(s->ChangeEstado(5));
    EXPECT_EQ(estados(), "6,6,6");
    // Each of the three observations moved is copied to the history, but the action is entered for
    // the chosen one alone: its count rises by one and that of related observation 5 stays at 0.
    EXPECT_EQ(snapshotsToday(), 3);
    EXPECT_EQ(acciones(1), before + 1);
    EXPECT_EQ(acciones(5), 0);
    EXPECT_EQ(raw(QStringLiteral("Select Accion || '|' || Comentario From ObservacionesSeguimientoAcciones "
                                    "Where ObservacionSeguimientoId = 1 Order By AccionId Desc")),
              QString::fromUtf8("Cambiar a Estado ( Regularizada )|Comentario"));
    // Regularising dates the correction, and a related observation must receive today's date along
    // with its new state.
    EXPECT_EQ(raw(QStringLiteral("Select Date(CorreccionReal) From ObservacionesSeguimiento Where "
                                    "ObservacionSeguimientoId = 5")),
              QDate::currentDate().toString(Qt::ISODate));
    // The same row of the grid shows the new state without another search, so the screen brings
    // its row up to date itself.
    EXPECT_EQ(s->GRDetail->cell(row, QStringLiteral("EstadoId")).toInt(), 6);
}

TEST_F(StateChangeTest, NoWritesNothingAndAFailedUpdateRollsEverythingBack)
{
    // One attempt that must leave the database as it was: the answer to the question, an optional
    // trigger that makes a write fail, and the messages expected.
    struct Case
    {
        const char *name;
        bool yes;
        const char *trigger;
        QStringList messages;
    };
    // The trigger refuses the update of observation 6, a related one. The change of the chosen
    // observation belongs to the same transaction and has to be undone with it.
    const Case cases[] = {
        {"answered No", false, nullptr, {}},
        {"a related update fails", true,
         "Create Trigger fail_related Before Update On ObservacionesSeguimiento When New.ObservacionSeguimientoId = 6 "
         "Begin Select Raise(Abort, 'refused'); End;",
         {QString::fromUtf8("Se Produjo un Error al Cambiar el Estado de la Observación (refused)")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.trigger)
            exec(QString::fromLatin1(c.trigger));
        ObservationConsole *s = openOn(QStringLiteral("M01SOG"), 1);
        ASSERT_NE(s, nullptr);
        // Actions and snapshots are counted before the attempt, so the comparison holds whatever
        // the demo already contains.
        const int before = acciones(1);
        const int snapshots = snapshotsToday();
        ui->answerYes = c.yes;
        s->ChangeEstado(5);
        EXPECT_EQ(estados(), "1,1,1");
        EXPECT_EQ(acciones(1), before);
        EXPECT_EQ(snapshotsToday(), snapshots);
        EXPECT_EQ(informed(), c.messages);
        // The grid must not run ahead of the database: after a refusal or a rollback its row still
        // shows state 1.
        EXPECT_EQ(s->GRDetail->cell(s->GRDetail->currentRow(), QStringLiteral("EstadoId")).toInt(), 1);
    }
}

// Rows chosen and the pop-up opened by mouse: the state change acts on the
// row right-clicked alone, whether it was outside the selection (then it is
// selected alone) or in it (then the selection stays); the pop-up closed
// with Escape changes nothing.
TEST_F(StateChangeTest, TheRowRightClickedIsTheOneChanged)
{
    // Reads one observation's state from the table, so that the checks below do not rest on what
    // the grid shows.
    const auto stateOf = [&](int id) {
        return raw(QStringLiteral("Select EstadoId From ObservacionesSeguimiento Where ObservacionSeguimientoId = %1").arg(id));
    };
    struct Case
    {
        const char *name;
        QList<int> clicked; // a click on the first, Ctrl+click on the others
        int rightClicked;
        QStringList selectedAfter;
    };
    // In the first case the right click moves the selection to row 3 alone. In the second, row 3
    // belongs to the selection, which stays as it is, yet observation 4 must not change with it.
    const Case cases[] = {
        {"a row outside the selection", {1}, 3, {"3"}},
        {"a row of the selection", {3, 4}, 3, {"3", "4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto *s = searchEveryState();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(clickObservations(s, c.clicked));
        const QString before = stateOf(1) + stateOf(3) + stateOf(4);
        // The states of observations 1, 3 and 4 side by side: 1, 4 and 3. The later text "123"
        // then means that observation 3 went from 4 to 2 and the other two stayed.
        ASSERT_EQ(before, "143");
        ui->answerYes = true;
        // With no item given the pop-up is opened and closed again, which shows that the right
        // click by itself moves the selection and the current row but no state.
        ASSERT_TRUE(popUpOn(s, c.rightClicked, nullptr));
        EXPECT_EQ(stateOf(1) + stateOf(3) + stateOf(4), before);
        EXPECT_EQ(s->SelectedObservaciones(), c.selectedAfter);
        EXPECT_EQ(int(s->RowObservacionId(s->GRDetail->currentRow())), c.rightClicked);
        ui->clear();
        // "En Proceso" (state 2).
        ASSERT_TRUE(popUpOn(s, c.rightClicked, s->mnuEstado[1]));
        EXPECT_EQ(stateOf(1) + stateOf(3) + stateOf(4), "123");
        EXPECT_EQ(s->SelectedObservaciones(), c.selectedAfter);
        // The row is looked up again by its observation id, so the check does not rely on its
        // position being the same after the change.
        EXPECT_EQ(s->GRDetail->cell(rowOf(s, 3), QStringLiteral("EstadoId")).toInt(), 2);
    }
}

// A snapshot on which SQLite ends the state change's transaction (a trigger
// runs RAISE(ROLLBACK) on the snapshot of one observation), chosen from the
// pop-up as a person does: the failure is told and every table is left as
// it was, the rows written before that snapshot included.
TEST_F(StateChangeTest, ASnapshotThatEndsTheTransactionLeavesEveryTableAsItWas)
{
    // The row counts of the five tables a state change may touch, in one text. They reveal rows
    // added or lost; changed values are caught by the query below.
    const auto counts = [&] {
        QStringList n;
        for (const char *table : {"ObservacionesSeguimiento", "ObservacionesSeguimientoHistorico", "ObservacionesSeguimientoRiesgos",
                                  "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoAcciones"})
            n << raw(QStringLiteral("Select Count(*) From %1").arg(QLatin1String(table)));
        return n.join(QLatin1Char('|'));
    };
    // State, correction and user of the three observations as one text. Coalesce is needed because
    // joining a Null with || makes the whole line Null, and the line would then drop out of
    // Group_Concat.
    const QString rows = QStringLiteral("Select Group_Concat(Line, ',') From (Select ObservacionSeguimientoId || '|' || "
                                        "EstadoId || '|' || Coalesce(CorreccionReal, '') || '|' || Usuario As Line From "
                                        "ObservacionesSeguimiento Where ObservacionSeguimientoId In (1, 5, 6) Order By 1)");
    // The first case fails on the chosen observation's snapshot. In the second the trigger waits
    // for observation 6, when the others have already been written and must be taken back.
    const struct
    {
        const char *name;
        int snapshotOf;
    } cases[] = {{"the chosen observation's", 1}, {"a related observation's, after the others were written", 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Unlike Raise(Abort), Raise(Rollback) ends the whole transaction inside SQLite.
        // Statements run after it would no longer belong to that transaction and would stay in the
        // database one by one, so the change has to stop there.
        exec(QStringLiteral("Create Trigger detener Before Insert On ObservacionesSeguimientoHistorico "
                            "When New.ObservacionSeguimientoId = %1 Begin Select Raise(Rollback, 'detenida'); End")
                 .arg(c.snapshotOf));
        auto *s = searchEveryState();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(clickObservations(s, {1}));
        const QString before = raw(rows);
        const QString counted = counts();
        ui->answerYes = true;
        ui->clear();
        // "Regularizada" (state 6).
        ASSERT_TRUE(popUpOn(s, 1, s->mnuEstado[5]));
        // Two messages in this order: the snapshot step tells its own failure, then the state
        // change that called for it tells that it failed, both with the trigger's text.
        EXPECT_EQ(informed(), (QStringList{QStringLiteral("Se Produjo un Error al Grabar el Registro Histórico de la Observación (detenida)"),
                                           QStringLiteral("Se Produjo un Error al Cambiar el Estado de la Observación (detenida)")}));
        EXPECT_EQ(raw(rows).toStdString(), before.toStdString());
        EXPECT_EQ(counts().toStdString(), counted.toStdString());
        EXPECT_EQ(s->GRDetail->cell(rowOf(s, 1), QStringLiteral("EstadoId")).toInt(), 1);
        // The console's connection works on once the trigger is gone.
        exec(QStringLiteral("Drop Trigger detener"));
        ui->clear();
        // The same change now has to go through without a message, which it could not if the
        // earlier attempt had left the connection in a broken transaction.
        ASSERT_TRUE(popUpOn(s, 1, s->mnuEstado[5]));
        EXPECT_EQ(informed(), QStringList());
        EXPECT_EQ(estados(), "6,6,6");
    }
}

TEST_F(StateChangeTest, TheAuditViewChangesTheChosenObservationAlone)
{
    ObservationConsole *s = openOn(QStringLiteral("M01INF"), 1);
    ASSERT_NE(s, nullptr);
    ui->answerYes = true;
    EXPECT_TRUE(s->ChangeEstado(5));
    // Observations 5 and 6 are related to 1 and yet keep state 1, with a single snapshot taken. In
    // the follow-up console the same call moves the three of them.
    EXPECT_EQ(estados(), "6,1,1");
    EXPECT_EQ(snapshotsToday(), 1);
}

TEST_F(ConsoleTest, AuditViewFindsOneAuditWithoutTheDialogAndQuotesStayText)
{
    auto *s = open<FAuditoriasSeguimiento>(QStringLiteral("M01INF"));
    ASSERT_NE(s, nullptr);
    // Counts the dialogs opened during the search. A text that fits one audit has to load it
    // directly, so the count must stay 0.
    int dialogs = 0;
    ui->onDialog = [&](QDialog *, const qv::ui::Shown &) { ++dialogs; };
    ASSERT_TRUE(s->SearchAuditoria(QStringLiteral("Auditoria"), QStringLiteral("Cuarto")));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(s->txtAuditoriaId->text(), "2009001");
    EXPECT_EQ(s->txtAuditoria->text(), QString::fromUtf8("Auditoría Integral Sucursal Río Cuarto"));
    // The view lists the main observations of the audit; the related ones are left out of the
    // expected number.
    const int mains = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where AuditoriaId = "
                                            "'2009001' And ObservacionRelacionId = 0"))
                          .toInt();
    EXPECT_EQ(s->GRDetail->rowCount(), mains);
    EXPECT_EQ(s->GRDetail->columnCount(), 32);

    ui->clear();
    // A quote typed in the search has to be looked for as a character. If it closed the literal,
    // the first text would end in an SQL error and the second would match every audit; here both
    // simply find nothing.
    for (const char *typed : {"Cuar'to", "' Or '1'='1"}) {
        SCOPED_TRACE(typed);
        ui->clear();
        ASSERT_TRUE(s->SearchAuditoria(QStringLiteral("Auditoria"), QString::fromLatin1(typed)));
        EXPECT_EQ(messages(), QStringList{"No se han encontrado datos para la consulta"});
        // A search without a result also takes the earlier audit off the screen, so the id and
        // rows loaded above may not remain.
        EXPECT_EQ(s->txtAuditoriaId->text(), "");
        EXPECT_EQ(s->GRDetail->rowCount(), 0);
    }
    // An audit id with a quote loads nothing, without an SQL error.
    ui->clear();
    EXPECT_TRUE(s->SelectAuditoria(QStringLiteral("2009001' Or '1'='1")));
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    EXPECT_TRUE(messages().isEmpty());
    // A load whose query fails says so; it is no audit without observations.
    exec(QStringLiteral("Alter Table Procesos Rename To ProcesosGone;"));
    ui->clear();
    // Loads again for the audit on the screen, this time with a table missing. The result is false
    // and the message carries SQLite's own "no such table", where an audit without observations
    // would give an empty grid.
    EXPECT_FALSE(s->LoadAuditoriaObservaciones());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(
        QStringLiteral("Atención se ha producido un error el la busqueda de Observaciones [no such table")))
        << messages()[0].toStdString();
}

TEST_F(ConsoleTest, AuditViewStateItemsFollowTheUsersLevel)
{
    struct Case
    {
        const char *user;
        QList<bool> items;
    };
    // For a logon name without a level: no state may be changed to, though the screen still opens.
    const QList<bool> none(8, false);
    // Here the items follow the user and not the console code, since each user opens the same one.
    // The middle two users get states 2 to 6 and 2 to 4, the same sets of items that the second
    // and third follow-up codes give.
    for (const Case &c : {Case{"admin", QList<bool>(8, true)},
                          Case{"rnunez", {false, true, true, true, true, true, false, false}},
                          Case{"tibanez", {false, true, true, true, false, false, false, false}},
                          Case{"desconocido", none}}) {
        SCOPED_TRACE(c.user);
        auto *s = open<FAuditoriasSeguimiento>(QStringLiteral("M01INF"), QString::fromLatin1(c.user));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->mnuEstado.size(), 8);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(s->mnuEstado[k]->isEnabled(), c.items[k]) << k;
        s->KillForm();
    }
}

} // namespace

namespace {

// Runs a program to its end and returns its standard output; the error output is not part of the
// result. The exit code is optional, and a crash is given as -1 so that it cannot be taken for
// success.
QString RunProgram(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(ConsoleTest, FilterPanelFiltersTheLastResultInPlaceAndClearRestoresIt)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // With no result kept yet, applying the filter does nothing and says nothing.
    s->ApplyFilter(); // before a search: nothing
    EXPECT_TRUE(messages().isEmpty());
    s->chkEstadoId[0]->setChecked(false);
    ASSERT_TRUE(s->SearchObservaciones());
    const int all = s->GRDetail->rowCount();
    // Counted directly in the table for risk 1 and resolution 2. Observation 9 is taken off
    // because the search result being filtered does not hold it.
    const int expected = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where "
                                               "ObservacionRelacionId = 0 And RiesgoId = 1 And FResolucionId = 2 "
                                               "And ObservacionSeguimientoId <> 9"))
                             .toInt();
    // If the demo had no such observation, the filter checks below would compare empty grids and
    // prove nothing.
    ASSERT_GT(expected, 0);
    s->QVSliderFilterRI->setValue(1);
    s->QVSliderFilterFR->setValue(2);
    // The test sends the slider's signal itself, since the caption is brought up to date in answer
    // to it. The other slider's value counts in the filter without that.
    emit s->QVSliderFilterFR->ValueChange();
    EXPECT_EQ(s->lblFilterFR->Caption(), QString::fromUtf8("F.Resolución [ Media ]"));
    // Cleared screens still filter the kept result.
    s->ClearScreen();
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    s->ApplyFilter();
    EXPECT_EQ(s->GRDetail->rowCount(), expected);
    for (int r = 0; r < s->GRDetail->rowCount(); ++r)
        EXPECT_EQ(s->GRDetail->cell(r, QStringLiteral("FResolucionId")).toInt(), 2);
    // A combination that no observation meets. The message is told and the rows of the previous
    // filter stay on the screen.
    s->QVSliderFilterDA->setValue(365);
    s->QVSliderFilterRI->setValue(4);
    s->QVSliderFilterFR->setValue(0);
    ui->clear();
    s->ApplyFilter();
    EXPECT_EQ(messages(), QStringList{"El Filtro Aplicado no Arroja Resultados, Pruebe con Otro"});
    EXPECT_EQ(s->GRDetail->rowCount(), expected);
    // The rows shown are still those of the last filter that had any, not
    // whatever the result holds now.
    for (int r = 0; r < s->GRDetail->rowCount(); ++r) {
        EXPECT_EQ(s->GRDetail->cell(r, QStringLiteral("FResolucionId")).toInt(), 2);
        EXPECT_GT(s->GRDetail->cell(r, QStringLiteral("ObservacionSeguimientoId")).toInt(), 0);
    }
    // Brings back every row of the last search from the kept result, and the caption returns to 0
    // days.
    s->ClearFilter();
    EXPECT_EQ(s->GRDetail->rowCount(), all);
    EXPECT_EQ(s->lblFilterDA->Caption(), "Mas de [ 0 ] Dias de Atraso          ");
}

TEST_F(ConsoleTest, ListReportListsTheLastSearchWithTheGridsVisibleColumns)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // The folder the unattended service gives when the export asks for one, so that the PDF ends
    // up in this test's own folder.
    ui->folder = m_dir.path();
    // Before a search there is nothing to list.
    EXPECT_TRUE(s->PrintGridReport(true, 2));
    EXPECT_EQ(messages(), QStringList{"No Hay Información para el Reporte Seleccionado"});
    ui->clear();
    // Box 0 is left ticked here, so the search, and the report that repeats it, cover state 1
    // alone.
    ASSERT_TRUE(s->SearchObservaciones());
    // column() hands out a description that is changed and then given back with setColumn;
    // changing the local one would not affect the grid by itself.
    qv::grid::GridColumn hidden = s->GRDetail->column(s->GRDetail->columnIndex(QStringLiteral("Descripcion")));
    hidden.hidden = true;
    s->GRDetail->setColumn(s->GRDetail->columnIndex(QStringLiteral("Descripcion")), hidden);
    ASSERT_TRUE(s->PrintGridReport(true, 2));
    EXPECT_EQ(messages(), QStringList{"La Exportación Finalizó con Éxito"});
    // The report chooses its own file name, so the file is found by its ending, and exactly one is
    // allowed.
    QStringList pdfs = QDir(m_dir.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1);
    const QString text = RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), m_dir.filePath(pdfs[0]),
                                                           QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Informe de Observaciones en Seguimiento"), Qt::CaseInsensitive))
        << text.toStdString();
    // The observation's title, whole, on one line or wrapped in its column.
    const qsizetype title = text.indexOf(QStringLiteral("Diferencia en"));
    EXPECT_GE(title, 0) << text.left(3000).toStdString();
    EXPECT_GT(text.indexOf(QStringLiteral("arqueo de caja"), title), title) << text.left(3000).toStdString();
    // The report lists the whole inner query: state 1 only, whatever the threshold.
    EXPECT_FALSE(text.contains(QStringLiteral("OS-2 ")));
}

TEST_F(ConsoleTest, GridExportWritesTheWorkbookNamedInTheDialog)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->SearchObservaciones());
    // The name is given without an ending, and the export has to add ".xlsx" to it.
    ui->file = m_dir.filePath(QStringLiteral("Datos"));
    s->TBarDetail->click(QStringLiteral("EXP_XLS"));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("Datos.xlsx"))));
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Se ha Realizado la Exportación de Datos")});
}

// The save dialog is the real one; every other window stays unattended.
class RealFileDialogs : public qv::ui::UnattendedUi
{
public:
    std::optional<QStringList> chooseFiles(QWidget *parent, const qv::ui::FileRequest &request) override
    {
        // makeFileDialog returns an owner whose dialog is passed on by reference. The temporary
        // lives to the end of this statement, so the dialog exists until it has been answered.
        return qv::ui::runFileDialog(*qv::ui::makeFileDialog(parent, request));
    }
};

// "*" given as the name in the export's save dialog is refused there, in
// Spanish, and the dialog stays open: no "*.xlsx" is written, and no export
// is reported done.
TEST_F(ConsoleTest, GridExportRefusesAWildcardNameAndWritesNothing)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->SearchObservaciones());
    auto owned = std::make_unique<RealFileDialogs>();
    // The pointer is taken before the ownership moves into the services, because owned is empty
    // after the move. From here on ui means the new service, and messages are looked for there.
    ui = owned.get();
    qv::ui::UiServices::install(std::move(owned));
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    QString told;
    bool openAfter = false;
    // Registered before the export is started, since that click does not return while the dialog
    // is open; what has to be done in the dialog must already be waiting.
    qv::ui::testing::whenModal("QFileDialog", [&](QWidget *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        qv::ui::testing::pasteInto(name, m_dir.filePath(QStringLiteral("*")));
        // Registered before Return is pressed, for the same reason: the message box is modal and
        // appears during that key press. Its text is kept here, because the box is gone when the
        // checks run.
        qv::ui::testing::whenModal("QMessageBox", [&](QWidget *box) { told = static_cast<QMessageBox *>(box)->text(); }, 5000);
        QTest::keyClick(name, Qt::Key_Return);
        // Read after the message box has been closed: a refused name must leave the dialog open
        // for another try.
        openAfter = dialog->isVisible();
    });
    s->TBarDetail->click(QStringLiteral("EXP_XLS"));
    // The name in the message already has the ending added, so the typed "*" appears as "*.xlsx".
    EXPECT_EQ(told.toStdString(), "El Nombre [ *.xlsx ] no es Válido: un Nombre de Archivo no Puede Llevar * ni ?");
    EXPECT_TRUE(openAfter);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), before);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    // The real dialog was used in this test's folder; forgetting it keeps later dialogs from
    // starting there.
    qv::ui::forgetDialogFolder();
}

TEST_F(ConsoleTest, QuovantScreenPrintsTheTextsAndRefusesThirteenStates)
{
    // The path comes from the build, so the program has to be built before this test can run.
    const QString quovant = QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant");
    for (const char *code : {"M01SOG", "M02SOG", "M03SOG"}) {
        SCOPED_TRACE(code);
        int rc = -1;
        // The program runs as a process of its own on the fixture's database file, so the texts
        // are those of a screen set up from scratch and not of one open in this test.
        const QString out = RunProgram(quovant, {QStringLiteral("screen"), QString::fromLatin1(code), QStringLiteral("--db"),
                                          m_database, QStringLiteral("--texts")},
                                &rc);
        EXPECT_EQ(rc, 0);
        for (const char *t : {"Datos Principales Para Búsqueda", "Observaciones Pendientes de Responder", "Pendiente",
                              "En Proceso", "Con Prórroga", "Respondida", "En Revisión", "Regularizada",
                              "Asumida por la Gerencia", "Anulada", "Mas de [ 0 ] Dias de Atraso"})
            EXPECT_TRUE(out.contains(QString::fromUtf8(t))) << t << "\n" << out.toStdString();
    }
    int rc = -1;
    QString out = RunProgram(quovant, {QStringLiteral("screen"), QStringLiteral("M01INF"), QStringLiteral("--db"), m_database,
                                QStringLiteral("--texts")},
                      &rc);
    EXPECT_EQ(rc, 0);
    for (const char *t : {"Datos Principales de la Auditoría", "C.Interno", "Nombre"})
        EXPECT_TRUE(out.contains(QString::fromUtf8(t))) << t << "\n" << out.toStdString();
    // Added once the good runs are over, because with thirteen states the follow-up screens open
    // no more.
    exec(QStringLiteral("Insert Into TipoEstadosSeguimiento (EstadoId, Estado) Values (9,'N9'),(10,'N10'),"
                        "(11,'N11'),(12,'N12'),(13,'N13');"));
    // Started directly and not through RunProgram, because the reason is written to the error
    // output, which that helper does not return.
    QProcess p;
    p.start(quovant, {QStringLiteral("screen"), QStringLiteral("M01SOG"), QStringLiteral("--db"), m_database,
                      QStringLiteral("--texts")});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("screen M01SOG: the follow-up module opened no screen for this code")));
}

TEST_F(ConsoleTest, MoreThanFiveHundredRowsAskFirstAndNoKeepsTheResultForTheFilter)
{
    // Main observations up to exactly 500 shown, then one more.
    const std::vector<Obs> all = mainObservations();
    // The number a search for every state lists before any row is added; the rest up to 500 is
    // computed from it, so the test does not depend on the size of the demo.
    const int shown = int(std::count_if(all.begin(), all.end(), [](const Obs &o) { return o.dias.has_value(); }));
    // Copies observation 1 count times under new ids beginning at from. N runs from 0 to count -
    // 1, so add(60000, 1) writes the single id 60000. N holds its first row in any case, so count
    // has to be at least 1. The Insert names no columns, so the order of the Select must follow
    // the table's.
    auto add = [this](int from, int count) {
        exec(QStringLiteral("With Recursive N(i) As (Select 0 Union All Select i + 1 From N Where i < %1) "
                            "Insert Into ObservacionesSeguimiento Select %2 + i, ObservacionSeguimientoNumero, "
                            "AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, "
                            "CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, "
                            "ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, "
                            "PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, "
                            "GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, "
                            "Usuario, FechaAlta, FechaModificacion From N, ObservacionesSeguimiento "
                            "Where ObservacionSeguimientoId = 1;")
                 .arg(count - 1)
                 .arg(from));
    };
    // Reaches exactly 500 rows, the largest result that is shown without a question.
    add(50000, 500 - shown);
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    s->chkEstadoId[0]->setChecked(false);
    ASSERT_TRUE(s->SearchObservaciones());
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(s->GRDetail->rowCount(), 500);

    // The new id lies well above the first batch, which starts at 50000 and has at most 500 rows,
    // so the two cannot collide.
    add(60000, 1);
    ui->clear();
    // Declining to see the rows is not an error: the search returns true and leaves the grid
    // empty, but its result is kept.
    ASSERT_TRUE(s->SearchObservaciones()); // answered No
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("La Consulta Seleccionada Tiene [ 501 ] Desea Ver la Información")});
    EXPECT_EQ(s->GRDetail->rowCount(), 0);
    s->QVSliderFilterRI->setValue(1);
    s->QVSliderFilterFR->setValue(2);
    // Filters the 501 rows kept from that search, without asking the question again. The copies
    // share the risk and resolution of observation 1, so the expected number is counted afresh
    // from the table.
    s->ApplyFilter();
    EXPECT_EQ(s->GRDetail->rowCount(),
              scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId = 0 "
                                    "And RiesgoId = 1 And FResolucionId = 2 And ObservacionSeguimientoId <> 9"))
                  .toInt());
}

TEST_F(ConsoleTest, TheThresholdFollowsTheSliderAndClearingSetsItBackButNotTheSlider)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    s->QVSDiasAtraso->setValue(30);
    // Sent by the test, since the caption and the threshold used by the search follow this signal.
    emit s->QVSDiasAtraso->ValueChange();
    EXPECT_EQ(s->lblDiasAtraso->Caption(), "Mas de [ 30 ] Dias de Atraso          ");
    EXPECT_TRUE(Q::SearchQuery(s->SearchState()).contains(QLatin1String("DiasAtraso >= 30")));
    // Clearing puts the threshold of the next search back to 0, while the slider and its caption
    // go on showing 30. The checks below hold all three apart.
    s->ClearScreen();
    EXPECT_TRUE(Q::SearchQuery(s->SearchState()).contains(QLatin1String("DiasAtraso >= 0 ")));
    EXPECT_EQ(s->QVSDiasAtraso->Value(), 30);
    EXPECT_EQ(s->lblDiasAtraso->Caption(), "Mas de [ 30 ] Dias de Atraso          ");
}

TEST_F(ConsoleTest, ChoosingAnEntityListsItsBranchesAndTheCyclesAndACycleItsProcesses)
{
    auto *s = open<FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->cboEntidadId->Find(QStringLiteral("1")));
    // Calls the handler that a choice in the list would reach; it fills the combos that depend on
    // the entity.
    s->cboEntidadId_Click();
    // One is taken off for the empty choice at position 0, which has no row in the table.
    EXPECT_EQ(s->cboSucursalId->count() - 1,
              scalar(QStringLiteral("Select Count(*) From EntidadesSucursales Where EntidadId = 1 And IsEnabled = 1")).toInt());
    // Distinct, because a cycle may have more than one row in the table and is listed once in the
    // combo.
    EXPECT_EQ(s->cboCicloId->count() - 1,
              scalar(QStringLiteral("Select Count(*) From (Select Distinct CicloId , Ciclo From Ciclos Where IsEnabled = 1) X"))
                  .toInt());
    EXPECT_EQ(s->cboSucursalId->itemText(0), "");
    ASSERT_GT(s->cboCicloId->count(), 1);
    // Position 1 is the first real cycle. The assertion above makes sure there is one, as
    // otherwise the processes would be asked for without a cycle.
    s->cboCicloId->setCurrentIndex(1);
    s->cboCicloId_Click();
    EXPECT_GT(s->cboProcesoId->count(), 1);
    // An emptied entity lists no branch and no cycle.
    s->cboEntidadId->setCurrentIndex(0);
    s->cboEntidadId_Click();
    // The branch combo may keep its empty choice, so 0 or 1 entries are accepted. The cycle combo
    // has to be quite empty, without even that choice.
    EXPECT_LE(s->cboSucursalId->count(), 1);
    EXPECT_EQ(s->cboCicloId->count(), 0);
}

} // namespace
