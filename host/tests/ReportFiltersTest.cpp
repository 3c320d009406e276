// The report filter of each family, three ways: the text the request dialog
// shows for a person's choices, the filter `quovant report` builds from
// --audit, --date and the like, and the literal the reports take apart.
#include "ReportOptions.h"
#include "ReportRequestDialog.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "system/Clock.h"
#include "widgets/DatePicker.h"
#include "widgets/testing/UserInput.h"

using namespace qv::host;

namespace {

// Every dialog test starts from these rows, so the expected literals below depend on them. Entity
// 1 owns the first two audits and entity 2 the third. The second audit carries a null date, and
// the third has a quote in its id, so a filter on it has to double the quote: 'O''Brien'.
RequestData fixture()
{
    RequestData d;
    d.entities = {{"1", "Banco Uno"}, {"2", "Banco Dos"}};
    d.audits = {{"2009001", "001/2009", "2009", "Integral Río Cuarto", "1", "Emitido", QDate(2009, 4, 30)},
                {"2009002", "002/2009", "2009", "Procesos Tucumán", "1", "En Ejecución", QDate()},
                {"O'Brien", "007/2010", "2010", "Créditos", "2", "Cerrada", QDate(2010, 3, 1)}};
    d.plans = {{"1", "Plan 2009"}, {"2", "Plan 2010"}};
    d.years = {{"2010", "2010"}, {"2009", "2009"}};
    d.risks = {{"1", "Alto"}, {"2", "Medio"}};
    d.followUpStates = {{"1", "Pendiente"}, {"6", "Regularizada"}};
    // The last value is the owning entity: models 1 and 3 belong to entity 1, model 2 to entity 2.
    // RatingModelsFollowTheEntity counts on this split.
    d.models = {{"1", "Modelo de Sucursales", "1"}, {"2", "Modelo de Créditos", "2"}, {"3", "Modelo Común", "1"}};
    return d;
}

// What a person does in the dialog: pick by visible text, type dates.
struct Choices
{
    // The cases fill this struct by position, so the order of the fields matters. An empty string
    // or a false leaves that control as the dialog opened it.
    QString entity;     // text of the entity item
    QString audit;      // number of the audit row
    // Written yyyy-MM-dd, the form choose() parses, not the day-first form a person types into the
    // field.
    QString date, from, to;
    // Ticks the box that lets a date into the C06R01 filter. The C06R01 case with "2010-03-31"
    // sets it, and the audit reports get their date clause without it.
    bool useDate = false;
    QString plan;       // text of the plan item
    QString year, risk, state;
    // Last in the struct, so a case that picks a model spells out the ten fields before it, as the
    // C05R03 and C05R04 cases do.
    QString model;      // text of the rating model item
};

// Applies the choices in a fixed order: combos, audit row, date box, dates. The entity goes before
// the audit because it decides which audits are listed, and the dates go last because picking an
// audit also sets the report date. A failed ASSERT here leaves this function or its lambda, not
// the calling test.
void choose(ReportRequestDialog &dialog, const Choices &c)
{
    const auto pick = [&dialog](const char *name, const QString &text) {
        if (text.isEmpty())
            return;
        auto *combo = dialog.findChild<QComboBox *>(QString::fromLatin1(name));
        ASSERT_TRUE(combo) << name;
        // Matching the start of the text lets a case write "1 -" and find "1 - Banco Uno".
        // findText gives the first match, or -1 when there is none, which the next check reports.
        const int i = combo->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->setCurrentIndex(i);
    };
    // The entity comes first, since the models and audits on offer follow it.
    pick("entityCombo", c.entity);
    pick("planCombo", c.plan);
    pick("yearCombo", c.year);
    pick("riskCombo", c.risk);
    pick("stateCombo", c.state);
    pick("modelCombo", c.model);
    if (!c.audit.isEmpty()) {
        auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("auditList"));
        ASSERT_TRUE(list);
        // Column 0 holds the audit number. The row for all audits is known by its text in column
        // 2, hence the second search when the first finds nothing.
        auto found = list->findItems(c.audit, Qt::MatchExactly, 0);
        if (found.isEmpty())
            found = list->findItems(c.audit, Qt::MatchExactly, 2); // "(Todas las auditorías)"

        // More than one match would make the pick ambiguous, so exactly one row must fit.
        ASSERT_EQ(found.size(), 1) << c.audit.toStdString();
        list->setCurrentItem(found.first());
    }
    if (c.useDate)
        dialog.findChild<QCheckBox *>(QStringLiteral("useDateCheck"))->setChecked(true);
    // The first element names std::pair so the list's type can be deduced; the two bare braces
    // then convert to it. An empty text is skipped and leaves the date the dialog proposed.
    for (const auto &[name, text] : {std::pair{"dateEdit", c.date}, {"fromEdit", c.from}, {"toEdit", c.to}})
        if (!text.isEmpty())
            dialog.findChild<qv::widgets::DatePicker *>(QString::fromLatin1(name))
                ->setValue(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")));
}

// "Name=value(Type);..." in write order.
QString written(const ReportOptions &o)
{
    // Turns the options into one string so that two sets can be compared at once. With the type
    // name beside the value, a number and a text that read alike still differ, and so does a
    // change of order.
    QStringList parts;
    // The three values go to a single arg() call, which replaces the markers in one pass, so a
    // percent sign inside a value is not taken for a marker.
    for (const auto &[name, value] : reportProperties(o))
        parts << QStringLiteral("%1=%2(%3)").arg(name, value.toText(), value.typeName());
    return parts.join(QLatin1Char(';'));
}

} // namespace

// Holds the dialog and the command line to the same literal: each case is run through both, and
// neither is compared with the other directly, so a failure tells which side moved.
TEST(ReportFilters, DialogAndCommandLineBuildTheFilterTheReportsTakeApart)
{
    struct Case
    {
        const char *code;
        Choices choices;
        // Some cases give the options in another order than the clauses. The long C06R01 case
        // starts with --state and still expects EntidadId first, so the order must come from the
        // report and not from the arguments.
        QStringList args; // after the code
        QString filter;
    };
    // The literals are exact down to spaces and capitals. A single day compares DateDiff with = 0;
    // a period uses style 101 with >= 0 for its first day and <= 0 for its last. C06R28 closes
    // with a named clause, PlanId = '2', while C06R32 closes with the bare value, And 1. A C06R01
    // case that leaves the date box alone expects no date clause.
    const QList<Case> cases{
        // Audit-document reports: the audit, then the report date.
        {"C04R11", {"", "001/2009", "2011-12-28"}, {"--audit", "2009001", "--date", "2011-12-28"},
         "AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '2011-12-28'), FechaInforme) = 0"},
        {"C04R39", {"2 -", "007/2010", "2010-03-01"}, {"--audit", "O'Brien", "--date", "2010-03-01"},
         "AuditoriaId = 'O''Brien' And DateDiff(dd, Convert(DateTime, '2010-03-01'), FechaInforme) = 0"},
        // Rating reports: the audit alone, taken whole.
        {"C05R05", {"", "002/2009"}, {"--audit", "2009002"}, "AuditoriaId = '2009002'"},
        // C06R01: each chosen value a clause its report finds by name.
        {"C06R01", {"", "001/2009"}, {"--audit", "2009001"}, "AuditoriaId = '2009001'"},
        {"C06R01", {"1 -", "001/2009", "2010-03-31", "", "", true},
         {"--entity", "1", "--audit", "2009001", "--date", "2010-03-31"},
         "EntidadId = '1' And AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '2010-03-31'), FechaX) = 0"},
        {"C06R01", {"2 -", "(Todas las auditorías)"}, {"--entity", "2"}, "EntidadId = '2'"},
        // ... in the order the report builds its condition from them.
        {"C06R01", {"1 -", "002/2009", "", "", "", false, "", "2009", "1 -", "6 -"},
         {"--state", "6", "--audit", "2009002", "--risk", "1", "--year", "2009", "--entity", "1"},
         "EntidadId = '1' And EjercicioId = '2009' And RiesgoId = '1' And EstadoId = '6' And AuditoriaId = '2009002'"},
        // Clauses by position: entity, from, to, and the plan where taken.
        {"C06R28", {"1 -", "", "", "2010-01-01", "2010-06-30", false, "2 -"},
         {"--entity", "1", "--from", "2010-01-01", "--to", "2010-06-30", "--plan", "2"},
         "EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-01-01',101), FechaDH) >= 0 And "
         "DateDiff(dd, Convert(DateTime, '2010-06-30',101), FechaDH) <= 0 And PlanId = '2'"},
        {"C06R30", {"2 -", "", "", "2009-01-01", "2009-12-31"},
         {"--entity", "2", "--from", "2009-01-01", "--to", "2009-12-31"},
         "EntidadId = '2' And DateDiff(dd, Convert(DateTime, '2009-01-01',101), FechaDH) >= 0 And "
         "DateDiff(dd, Convert(DateTime, '2009-12-31',101), FechaDH) <= 0"},
        {"C06R32", {"1 -", "", "", "2010-01-01", "2010-06-30", false, "1 -"},
         {"--entity", "1", "--from", "2010-01-01", "--to", "2010-06-30", "--plan", "1"},
         "EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-01-01',101), FechaDH) >= 0 And "
         "DateDiff(dd, Convert(DateTime, '2010-06-30',101), FechaDH) <= 0 And 1"},
        {"C06R64", {"1 -", "", "", "2010-01-01", "2010-06-30"},
         {"--entity", "1", "--from", "2010-01-01", "--to", "2010-06-30"},
         "EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-01-01',101), FechaDH) >= 0 And "
         "DateDiff(dd, Convert(DateTime, '2010-06-30',101), FechaDH) <= 0"},
        {"C06R63", {"1 -", "", "2010-06-30"}, {"--entity", "1", "--date", "2010-06-30"},
         "EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-06-30'), FechaX) = 0"},
        // Whole: one condition, or none for the whole register.
        {"C06R61", {"2 -"}, {"--entity", "2"}, "EntidadId = '2'"},
        {"C06R65", {"1 -"}, {"--entity", "1"}, "EntidadId = '1'"},
        // The work plan and its manual: one plan.
        {"C01R06", {"", "", "", "", "", false, "2 -"}, {"--plan", "2"}, "PlanId = '2'"},
        {"C01R08", {"", "", "", "", "", false, "1 -"}, {"--plan", "1"}, "PlanId = '1'"},
        // Events and reports across audits: an entity, of one year if chosen.
        {"C08R05", {"1 -"}, {"--entity", "1"}, "EntidadId = '1'"},
        {"C09R01", {"2 -", "", "", "", "", false, "", "2009"}, {"--entity", "2", "--year", "2009"},
         "EntidadId = '2' And EjercicioId = '2009'"},
        {"C09R02", {"1 -", "", "", "", "", false, "", "2010"}, {"--year", "2010", "--entity", "1"},
         "EntidadId = '1' And EjercicioId = '2010'"},
        // The management summary: one entity's closed audits.
        {"C09R04", {"2 -"}, {"--entity", "2"}, "EntidadId = '2'"},
        // The rating model sheets: one model, of any entity.
        {"C05R03", {"", "", "", "", "", false, "", "", "", "", "2 -"}, {"--model", "2"}, "ModeloId = '2'"},
        {"C05R04", {"1 -", "", "", "", "", false, "", "", "", "", "3 -"}, {"--model", "3"}, "ModeloId = '3'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const ReportEntry *entry = findReport(QString::fromLatin1(c.code));
        // The entry is dereferenced to build the dialog, so a code missing from the catalogue has
        // to stop the test here.
        ASSERT_TRUE(entry);
        // A new dialog for each case, so nothing chosen for the previous report carries over.
        ReportRequestDialog dialog(*entry, fixture());
        choose(dialog, c.choices);
        EXPECT_EQ(dialog.filterText(), c.filter);
        EXPECT_TRUE(dialog.canAccept());

        ReportOptions o;
        QString why;
        // The report code is the first argument and the options follow it.
        ASSERT_TRUE(parseReportArguments(QStringList{QString::fromLatin1(c.code)} + c.args, &o, &why))
            << why.toStdString();
        EXPECT_EQ(o.filter.value_or("<none>"), c.filter);
    }
}

// For this report an empty filter is a valid request: "(Todas)" gives no condition and the dialog
// still accepts. Compare the C06R61 case above, where entity 2 gives EntidadId = '2'.
TEST(ReportFilters, WholeRegisterWhenNoEntityIsChosen)
{
    ReportRequestDialog dialog(*findReport("C06R61"), fixture());
    choose(dialog, {"(Todas)"});
    EXPECT_EQ(dialog.filterText(), "");
    EXPECT_TRUE(dialog.canAccept());
}

// Here too the empty text means every entity and must not block the dialog, unlike the forms of
// the next test, which have to hold a choice.
TEST(ReportFilters, SummaryOfEveryClosedAuditWhenNoEntityIsChosen)
{
    ReportRequestDialog dialog(*findReport("C09R04"), fixture());
    choose(dialog, {"(Todas)"});
    EXPECT_EQ(dialog.filterText(), "");
    EXPECT_TRUE(dialog.canAccept());
}

// The reports across audits and the work plan need a condition: their forms
// offer no "all" choice where an empty filter would select nothing.
TEST(ReportFilters, EntityAndPlanFormsAlwaysHoldAChoice)
{
    struct Case
    {
        const char *code;
        const char *combo;
        int items;
    };
    // Kept in a variable so the expected counts come from the rows themselves: two entities give
    // two items. An added "all" item would make three and fail the count.
    const RequestData data = fixture();
    for (const Case &c : {Case{"C08R05", "entityCombo", int(data.entities.size())},
                          Case{"C09R02", "entityCombo", int(data.entities.size())},
                          Case{"C01R06", "planCombo", int(data.plans.size())}}) {
        ReportRequestDialog dialog(*findReport(QString::fromLatin1(c.code)), data);
        auto *combo = dialog.findChild<QComboBox *>(QString::fromLatin1(c.combo));
        ASSERT_TRUE(combo) << c.code;
        EXPECT_EQ(combo->count(), c.items) << c.code;
        // Nothing has been picked at this point, so the form must open with an item already
        // selected and a filter already built from it.
        EXPECT_TRUE(dialog.canAccept()) << c.code;
        EXPECT_FALSE(dialog.filterText().isEmpty()) << c.code;
    }
    // With no plan there is nothing to select, so the form can build no condition and must refuse
    // to be accepted.
    RequestData none = data;
    none.plans.clear();
    ReportRequestDialog noPlan(*findReport("C01R08"), none);
    EXPECT_FALSE(noPlan.canAccept());
}

// Compares the complete set of written properties, not just the filter: format, paper and
// orientation picked by their Spanish labels have to equal the command-line words in name, value,
// type and order.
TEST(ReportFilters, DialogWritesTheRequestAsTheCommandLineDoes)
{
    // One dialog serves all the cases. That works because each case sets all three combos, so
    // nothing is left over from the one before.
    ReportRequestDialog dialog(*findReport("C04R11"), fixture());
    choose(dialog, {"", "002/2009", "2010-09-08"});
    struct Case
    {
        const char *format, *paper, *orientation;
        QStringList args;
    };
    // Pairs each label with its command-line word, such as "Carta" with letter, "Oficio" with
    // legal and "Hoja de cálculo" with xls. The combos are set by text, so a renamed label has to
    // be changed here as well.
    const QList<Case> cases{{"Vista previa", "A4", "Vertical", {"--format", "preview", "--paper", "a4", "--orientation", "portrait"}},
                            {"Imprimir", "Carta", "Horizontal", {"--format", "print", "--paper", "letter", "--orientation", "landscape"}},
                            {"PDF", "Oficio", "Vertical", {"--format", "pdf", "--paper", "legal", "--orientation", "portrait"}},
                            {"RTF", "A3", "Vertical", {"--format", "rtf", "--paper", "a3", "--orientation", "portrait"}},
                            {"Hoja de cálculo", "A4", "Vertical", {"--format", "xls", "--paper", "a4", "--orientation", "portrait"}},
                            {"Documento", "A4", "Vertical", {"--format", "doc", "--paper", "a4", "--orientation", "portrait"}},
                            {"HTML", "A4", "Vertical", {"--format", "htm", "--paper", "a4", "--orientation", "portrait"}},
                            {"Texto", "A4", "Vertical", {"--format", "txt", "--paper", "a4", "--orientation", "portrait"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Read as UTF-8 because "Hoja de cálculo" has an accent; the paper and orientation labels
        // are plain ASCII.
        dialog.findChild<QComboBox *>("formatCombo")->setCurrentText(QString::fromUtf8(c.format));
        dialog.findChild<QComboBox *>("paperCombo")->setCurrentText(QString::fromLatin1(c.paper));
        dialog.findChild<QComboBox *>("orientationCombo")->setCurrentText(QString::fromLatin1(c.orientation));
        ReportOptions fromDialog = dialog.options();
        ReportOptions fromArgs;
        QString why;
        // The audit and date repeat what choose() picked above: the row numbered 002/2009 has the
        // id 2009002, and the id is what the command line takes.
        ASSERT_TRUE(parseReportArguments(QStringList{"C04R11", "--audit", "2009002", "--date", "2010-09-08"} + c.args,
                                         &fromArgs, &why));
        fromArgs.parameter = fromDialog.parameter; // a description only the dialog writes
        EXPECT_EQ(written(fromDialog), written(fromArgs));
    }
}

TEST(ReportFilters, AdvancedLetsTheFilterBeEditedAndGivesTheBuiltTextBack)
{
    ReportRequestDialog dialog(*findReport("C04R11"), fixture());
    choose(dialog, {"", "001/2009", "2010-09-08"});
    // Text built for audit 001/2009, kept to show at the end that leaving the advanced mode does
    // not simply bring the old text back.
    const QString built = dialog.filterText();
    auto *text = dialog.findChild<QPlainTextEdit *>("filterText");
    EXPECT_TRUE(text->isReadOnly());
    dialog.findChild<QCheckBox *>("advancedCheck")->setChecked(true);
    EXPECT_FALSE(text->isReadOnly());
    text->setPlainText("AuditoriaId In ('2009001', '2009002')");
    // The picks are still recorded while the box is ticked; they just do not overwrite the edited
    // text.
    choose(dialog, {"", "002/2009", "2010-09-08"}); // an expert's text survives other picks
    EXPECT_EQ(dialog.options().filter, "AuditoriaId In ('2009001', '2009002')");
    // Unticking drops the edited text and builds the filter again from the current picks, so it
    // names 2009002, chosen in the meantime, and not 2009001.
    dialog.findChild<QCheckBox *>("advancedCheck")->setChecked(false);
    EXPECT_EQ(dialog.filterText(),
              "AuditoriaId = '2009002' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0");
    EXPECT_NE(dialog.filterText(), built);
}

// An audit report goes out dated the day the audit's report was issued, the
// date its filter asks for; an audit without one proposes today.
TEST(ReportFilters, ReportDateFollowsTheAuditClicked)
{
    ReportRequestDialog dialog(*findReport("C04R11"), fixture());
    // The list must be shown and laid out before its cells have rectangles that can be clicked.
    dialog.show();
    auto *list = dialog.findChild<QTreeWidget *>("auditList");
    auto *date = dialog.findChild<qv::widgets::DatePicker *>("dateEdit");
    // Uses a real mouse click on the number cell instead of setCurrentItem, so the path a person
    // takes is the one tested. Item rectangles are in viewport coordinates, so the click goes to
    // the viewport and not to the list.
    const auto click = [list](const char *number) {
        const QList<QTreeWidgetItem *> found = list->findItems(QString::fromLatin1(number), Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << number;
        const QRect cell = list->visualRect(list->model()->index(list->indexOfTopLevelItem(found.first()), 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const QDate today = qv::sys::today();
    struct Case
    {
        const char *audit;
        QDate date;
    };
    // The undated audit comes before and after the dated one. The second visit shows that 30 April
    // 2009 is replaced by today and does not linger from the previous click.
    for (const Case &c : {Case{"002/2009", today}, Case{"001/2009", QDate(2009, 4, 30)}, Case{"002/2009", today}}) {
        click(c.audit);
        EXPECT_EQ(date->value(), c.date) << c.audit;
        // The field and the filter are checked separately, since the filter text has to be rebuilt
        // when the click changes the date.
        EXPECT_TRUE(dialog.filterText().endsWith(
            QStringLiteral("Convert(DateTime, '%1'), FechaInforme) = 0").arg(c.date.toString("yyyy-MM-dd"))))
            << dialog.filterText().toStdString();
    }
    // The person may still type another day: into the field, day first.
    QApplication::setActiveWindow(&dialog);
    date->setFocus(Qt::TabFocusReason);
    // Only digits are typed, day first: 15 05 2009 has to become 15 May 2009 without the person
    // entering the separators.
    QTest::keyClicks(date, "15052009");
    EXPECT_EQ(date->value(), QDate(2009, 5, 15)) << date->text().toStdString();
}

// A click on the name of an audit wider than the list chooses it without
// scrolling the list sideways: the number and the year stay in view.
TEST(ReportFilters, ClickingAnAuditKeepsItsNumberAndYearInView)
{
    RequestData data = fixture();
    // Makes a name of 240 characters, 18 for the beginning and six times 37, so that the column is
    // wider than the list.
    data.audits[1].name = QStringLiteral("Procesos Tucumán: ") + QStringLiteral("revisión de los circuitos de crédito ").repeated(6);
    ReportRequestDialog dialog(*findReport("C04R11"), data);
    dialog.show();
    // Widths and the scroll range are settled only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QTreeWidget *>("auditList");
    ASSERT_TRUE(list);
    // Guards the test itself: if the name fitted, the list could not scroll and the checks at the
    // end would pass without proving anything.
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0) << "the name fits: nothing to scroll";
    ASSERT_EQ(list->horizontalScrollBar()->value(), 0);
    const QList<QTreeWidgetItem *> found = list->findItems(QStringLiteral("002/2009"), Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    const int row = list->indexOfTopLevelItem(found.first());
    // The part of the name in view, as a person sees it.
    const QRect name = list->visualRect(list->model()->index(row, 2)).intersected(list->viewport()->rect());
    // The centre of the whole cell may lie outside the viewport, because the name is wider than
    // the list. Cutting the cell to the visible part gives a point that can be clicked.
    ASSERT_FALSE(name.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name.center());
    // The list scrolls to a clicked cell once it is sure no double click
    // follows: a tenth of a second after the double-click time.
    QTest::qWait(QApplication::doubleClickInterval() + 500);
    // Shows that the click landed on the row, so an unmoved scroll bar is not just the result of a
    // missed click.
    EXPECT_EQ(list->currentItem(), found.first());
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
    // A negative left edge would mean the number had been pushed out of view.
    EXPECT_GE(list->visualRect(list->model()->index(row, 0)).left(), 0);
}

// A date typed over the whole of a period field is the date the filter
// carries, whatever day the field showed; a field left blank, or with a
// text that is no date (none before 1900), gives no filter and no Aceptar.
TEST(ReportFilters, ADateTypedOverAPeriodFieldIsTheDateKept)
{
    // The period report needs an entity and both dates. Once the entity is set, the two fields
    // alone decide whether there is a filter. The first case changes only fromEdit, so it relies
    // on toEdit opening with a date of its own.
    ReportRequestDialog dialog(*findReport("C06R28"), fixture());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    auto *entity = dialog.findChild<QComboBox *>("entityCombo");
    // Chosen by the id stored with the item, so the test does not depend on the position or the
    // text of the entry.
    entity->setCurrentIndex(entity->findData(QStringLiteral("1")));
    auto *ok = dialog.findChild<QPushButton *>("acceptButton");
    struct Case
    {
        const char *field;
        const char *shown; // typed first, as the field shows it
        const char *typed;
        const char *clause; // in the filter; nullptr: no filter
    } const cases[] = {
        {"fromEdit", "01/01/2026", "15/03/2009", "'2009-03-15',101), FechaDH) >= 0"},
        {"toEdit", "13/12/2026", "31/10/2009", "'2009-10-31',101), FechaDH) <= 0"},
        {"toEdit", "28/02/2010", "31/12/2010", "'2010-12-31',101), FechaDH) <= 0"},
        {"fromEdit", "15/03/2009", "\b", nullptr},
        {"fromEdit", "15/03/2009", "01/01/1899", nullptr},
        {"toEdit", "31/12/2010", "31/02/2011", nullptr},
    };
    // Each round types one date, types the second over it, checks the result and then restores the
    // field. For example "15/03/2009" over "01/01/2026" must give '2009-03-15' with no digit of
    // the first date left.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.shown + " <- " + c.typed);
        auto *field = dialog.findChild<qv::widgets::DatePicker *>(QString::fromLatin1(c.field));
        ASSERT_TRUE(field);
        qv::widgets::testing::typeInto(field, QString::fromLatin1(c.shown));
        // Makes sure the starting text is really in the field, otherwise the overtyping that
        // follows would test something else.
        ASSERT_EQ(field->text(), QString::fromLatin1(c.shown));
        qv::widgets::testing::typeInto(field, QString::fromLatin1(c.typed));
        if (c.clause) {
            EXPECT_TRUE(dialog.filterText().contains(QString::fromLatin1(c.clause))) << dialog.filterText().toStdString();
            EXPECT_TRUE(ok->isEnabled());
        } else {
            // The refused texts fail in different ways: a backspace leaves the field blank,
            // 01/01/1899 is before 1900, and 31/02/2011 is not a day of the calendar. In each of
            // them the other field still holds a date, and the whole filter goes all the same.
            EXPECT_EQ(dialog.filterText(), QString());
            EXPECT_FALSE(ok->isEnabled());
        }
        // Put right for the next case.
        qv::widgets::testing::typeInto(field, QStringLiteral("15/03/2009"));
    }
    // Both fields were restored to 15/03/2009 by the loop. A period that starts and ends on the
    // same day is accepted.
    EXPECT_EQ(dialog.selection().from, QDate(2009, 3, 15));
    EXPECT_EQ(dialog.selection().to, QDate(2009, 3, 15));
    EXPECT_TRUE(ok->isEnabled());
}

TEST(ReportFilters, RatingModelsFollowTheEntity)
{
    ReportRequestDialog dialog(*findReport("C05R03"), fixture());
    dialog.show();
    auto *entity = dialog.findChild<QComboBox *>("entityCombo");
    auto *model = dialog.findChild<QComboBox *>("modelCombo");
    ASSERT_TRUE(entity && model);
    // Joins the item texts into one string, so a single comparison covers the content, the number
    // and the order of the models.
    const auto items = [model] {
        QStringList texts;
        for (int i = 0; i < model->count(); ++i)
            texts << model->itemText(i);
        return texts.join('|');
    };
    EXPECT_EQ(items(), "1 - Modelo de Sucursales|2 - Modelo de Créditos|3 - Modelo Común");
    entity->setFocus();
    // Moves off the first item, under which the models of all entities are listed. Keys are used
    // so that the change arrives as it does from a person.
    QTest::keyClick(entity, Qt::Key_Down); // "1 - Banco Uno"
    EXPECT_EQ(items(), "1 - Modelo de Sucursales|3 - Modelo Común");
    model->setFocus();
    // The list now holds models 1 and 3, so one step down lands on 3 and not on 2.
    QTest::keyClick(model, Qt::Key_Down);
    EXPECT_EQ(dialog.filterText(), "ModeloId = '3'");
    QTest::keyClick(entity, Qt::Key_Down); // "2 - Banco Dos"
    // Model 3 was chosen but does not belong to entity 2. The selection moves to the one model
    // left, and the filter has to move with it.
    EXPECT_EQ(items(), "2 - Modelo de Créditos");
    EXPECT_EQ(dialog.filterText(), "ModeloId = '2'");
    EXPECT_TRUE(dialog.findChild<QLabel *>("noModelsLabel")->isHidden());

    RequestData none = fixture();
    none.models.clear();
    ReportRequestDialog empty(*findReport("C05R04"), none);
    // This dialog is not shown, so isVisible() would be false for any label in it. isHidden()
    // tells whether the label itself was hidden.
    EXPECT_FALSE(empty.findChild<QLabel *>("noModelsLabel")->isHidden());
    EXPECT_EQ(empty.findChild<QLabel *>("noModelsLabel")->text(), "No hay modelos de calificación en la base de datos");
    EXPECT_FALSE(empty.findChild<QPushButton *>("acceptButton")->isEnabled());
}

TEST(ReportFilters, AuditListFollowsTheEntityAndWhatIsTyped)
{
    ReportRequestDialog dialog(*findReport("C04R11"), fixture());
    auto *list = dialog.findChild<QTreeWidget *>("auditList");
    // Reads column 0 of the rows in list order. Rows that are filtered out must be gone from the
    // list, since a row that was merely hidden would still be counted here.
    const auto shown = [list] {
        QStringList numbers;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            numbers << list->topLevelItem(i)->text(0);
        return numbers.join(',');
    };
    EXPECT_EQ(shown(), "001/2009,002/2009,007/2010");
    choose(dialog, {"1 -"});
    EXPECT_EQ(shown(), "001/2009,002/2009");
    // The search ignores case and matches part of the name: "tucum" finds "Procesos Tucumán". The
    // search works on top of the entity chosen before.
    dialog.findChild<QLineEdit *>("auditSearch")->setText("tucum");
    EXPECT_EQ(shown(), "002/2009");
    // No row was clicked: the audit left in the list becomes the selected one, and the filter
    // names it.
    EXPECT_TRUE(dialog.filterText().startsWith("AuditoriaId = '2009002'"));
    dialog.findChild<QLineEdit *>("auditSearch")->setText("nada así");
    EXPECT_EQ(shown(), "");
    // An empty list leaves no audit to ask for, so both the dialog's own answer and the state of
    // the button must say no.
    EXPECT_FALSE(dialog.canAccept());
    EXPECT_FALSE(dialog.findChild<QPushButton *>("acceptButton")->isEnabled());
}

TEST(ReportFilters, NoAuditsSaysSoAndCannotBeAccepted)
{
    RequestData empty = fixture();
    empty.audits.clear();
    // Two forms that cannot do without an audit, one with a report date and one with the audit
    // alone.
    for (const char *code : {"C04R11", "C05R05"}) {
        ReportRequestDialog dialog(*findReport(code), empty);
        auto *label = dialog.findChild<QLabel *>("noAuditsLabel");
        ASSERT_TRUE(label);
        EXPECT_FALSE(label->isHidden()) << code;
        EXPECT_EQ(label->text(), "No hay auditorías en la base de datos");
        EXPECT_FALSE(dialog.findChild<QPushButton *>("acceptButton")->isEnabled()) << code;
    }
    // The follow-up report of every audit needs none.
    ReportRequestDialog followUp(*findReport("C06R01"), empty);
    // An audit is optional for this report, so the same empty data neither shows the label nor
    // blocks the button.
    EXPECT_TRUE(followUp.findChild<QLabel *>("noAuditsLabel")->isHidden());
    EXPECT_TRUE(followUp.findChild<QPushButton *>("acceptButton")->isEnabled());
}

TEST(ReportFilters, CommandLineSelectionsThatCannotBeBuiltAreRefused)
{
    struct Case
    {
        // Complete argument list, with the report code first.
        QStringList args;
        // A part of the expected message; the check looks for it inside the full text.
        const char *why;
    };
    // The two date cases differ: 28/12/2011 is a real day in the wrong form, while 2010-02-30 has
    // the right form but is no day. "--audit=" has the option with nothing after the sign. C07R51
    // is refused because it has no form to build a condition from, and the message points to
    // --filter.
    const QList<Case> cases{
        {{"C04R11", "--audit", "1", "--filter", "x"}, "--filter cannot be combined"},
        {{"C04R11", "--audit", "1", "--date", "28/12/2011"}, "--date must be a date written yyyy-mm-dd, not '28/12/2011'"},
        {{"C06R28", "--entity", "1", "--from", "2010-02-30"}, "--from must be a date"},
        {{"C04R11", "--audit="}, "--audit needs a value"},
        {{"C07R51", "--audit", "1"}, "C07R51 has no request form yet; give its condition with --filter"},
    };
    for (const Case &c : cases) {
        ReportOptions o;
        QString why;
        EXPECT_FALSE(parseReportArguments(c.args, &o, &why)) << c.args.join(' ').toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
    }
}
