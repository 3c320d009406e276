// The register worked as a person works it: clicks on the toolbars, the
// tabs and the lists, keys and the wheel, dates typed or picked, the dialogs
// filled by mouse and keyboard; then the rows read back from the database.
#include "RegisterFixture.h"

#include "HeadingCheck.h"
#include "grid/Grid.h"
#include "register/FAtributosABM.h"
#include "register/RegisterDialogs.h"
#include "register/RegisterWriters.h"
#include "runtime/FDialog.h"
#include "runtime/FEditorRTF.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "runtime/QVFrameContainer.h"
#include "system/Clock.h"
#include "system/OutputFile.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ComboBox.h"
#include "widgets/DatePicker.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAbstractItemView>
#include <QFile>
#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextEdit>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace T = qv::widgets::testing;

namespace {

// Gives the form the date pickers show and take by typing: 10 April 2009 is "10/04/2009".
QString Day(const QDate &date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }
// Gives the form SQLite's Date() answers with, so that a date typed on screen can be compared with
// the one read back: 10 April 2009 is "2009-04-10".
QString Iso(const QDate &date) { return date.toString(Qt::ISODate); }

// Adds short forms over the fixture's shared state: `screen` for the clicks, `ui` for the dialogs
// and messages, raw() and exec() for the database. The tests act through the widgets, then compare
// the rows with what the screen shows. Clicks go to `screen`, so a register must have been opened
// first.
class RegisterUserTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        ui->answerYes = true;
    }

    // Opens the register in "ADM" mode and activates it before any click or key is sent. With the
    // default key 0 no observation is asked for, and the test starts from the opening screen.
    FObservacionesABM *openActive(double key = 0)
    {
        FObservacionesABM *s = open(QStringLiteral("ADM"), key);
        activate();
        return s;
    }
    bool click(const char *key) { return T::clickToolbar(screen->TBarMain, QString::fromLatin1(key)); }
    bool clickDetail(const char *key) { return T::clickToolbar(screen->TBarDetail, QString::fromLatin1(key)); }
    // The row of observation `id`, some columns joined by "|".
    QString row(double id, const char *columns)
    {
        // `columns` goes into the statement as SQL text, so it may be any expression, but it must
        // hold no "%1"-like marker, which the second arg() would fill. Joining with || gives Null
        // as soon as one part is Null; a column that may be Null therefore needs its own Coalesce.
        // The key passes through qint64 because arg() may write a large double with an exponent,
        // as 1e+06.
        return raw(QStringLiteral("Select %1 From ObservacionesSeguimiento Where ObservacionSeguimientoId = %2")
                       .arg(QString::fromLatin1(columns))
                       .arg(qint64(id)));
    }
    // With no message yet the answer is an empty text, since last() may not be called on an empty
    // list. It tells nothing about when the message came: a test that must know clears `ui` before
    // the click.
    QString lastMessage() const { return messages().isEmpty() ? QString() : messages().last(); }

    // The highest key stands for the observation just saved, so this is to be asked right after a
    // save that was seen to succeed; after a refused one it would give an older observation.
    double newestKey() { return raw(QStringLiteral("Select Max(ObservacionSeguimientoId) From ObservacionesSeguimiento")).toDouble(); }
    // How many snapshots the history holds of observation `id`: one more
    // for each save.
    QString snapshots(double id)
    {
        // The count comes back as text. That is enough to see that nothing was added; a test that
        // expects one more turns it into a number first.
        return raw(QStringLiteral("Select Count(*) From ObservacionesSeguimientoHistorico Where "
                                  "ObservacionSeguimientoId = %1")
                       .arg(qint64(id)));
    }
};

// The screen with the dialog over it and the list it dropped down, as the
// person sees them, written to the project's pictures.
void WritePicture(QWidget *screen, const QList<QWidget *> &over, const QString &name)
{
    // The widgets of `over` are separate windows, absent from the screen's own grab, so each is
    // grabbed and painted at its distance from the screen's corner: with the screen at (100, 50)
    // and the dialog at (300, 200), the dialog is drawn at (200, 150). Later entries cover earlier
    // ones, so a dropped list must follow its dialog. Null or hidden widgets are left out.
    QPixmap picture = screen->grab();
    {
        // The painter lives in its own block so that it has ended before the pixmap is saved.
        QPainter p(&picture);
        const QPoint origin = screen->mapToGlobal(QPoint(0, 0));
        for (QWidget *w : over)
            if (w && w->isVisible())
                p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab());
    }
    // The picture is encoded in memory first, so a failed encoding leaves the file as it was. The
    // ASSERT below returns from this function only; the calling test goes on with a failure noted.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    QString error;
    // QUOVANT_SOURCE_DIR has to be a string literal, since it is joined to "/docs/" at compile
    // time. A run of the test writes the picture anew under that folder.
    EXPECT_TRUE(qv::sys::OutputFile::write(QStringLiteral(QUOVANT_SOURCE_DIR "/docs/") + name, png, &error))
        << error.toStdString();
}

// The dialog is worked from a handler set before the click that opens it: the click on "ADD_RIE"
// comes back once the handler has run, and only then are the row and the grid checked.
TEST_F(RegisterUserTest, ARiskIsAddedChoosingItsTypeByMouseAndItsRiskByKeys)
{
    FObservacionesABM *s = openActive(1);
    clickTab(3);
    ASSERT_EQ(s->TContainer->selectedTab(), 3);
    // An ASSERT inside the handler leaves just the handler, not the test. This flag stays false if
    // the dialog did not come or if a step in it failed, and the test then fails after the click.
    bool worked = false;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        // The handler is called for other dialogs too, messages among them; the cast picks the one
        // this test works and lets the rest pass.
        auto *d = qobject_cast<FObservacionesRiesgosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        ASSERT_TRUE(T::openWithMouse(d->cboTipoRiesgoId));
        // The picture must be taken while the list is down, before an item is clicked. The dropped
        // list is a window of its own, hence the view's window() as the second widget.
        WritePicture(&container, {d, d->cboTipoRiesgoId->view()->window()}, QStringLiteral("register-risk-dialog.png"));
        ASSERT_TRUE(T::clickItem(d->cboTipoRiesgoId, QStringLiteral("3 - ")));
        // "Bajo" is two below "Alto".
        ASSERT_TRUE(T::chooseWithKeys(d->cboRiesgoId, 2));
        typeInEditor(d->rtfComentario, QStringLiteral("Contratos sin revisión legal."));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        worked = !d->isVisible();
    };
    ASSERT_TRUE(clickDetail("ADD_RIE"));
    EXPECT_TRUE(worked);
    // Both numbers are 3 but differ in meaning: the type is fixed by the Where, while the "3"
    // answered is the risk reached with two key steps.
    EXPECT_EQ(raw(QStringLiteral("Select RiesgoId || '|' || Comentario From ObservacionesSeguimientoRiesgos Where "
                                 "ObservacionSeguimientoId = 1 And TipoRiesgoId = 3")),
              QStringLiteral("3|Contratos sin revisión legal."));
    // The grid must show the new risk without the observation being loaded again: one row held
    // before and one added. Rows count from 0, so the new one is row 1.
    ASSERT_EQ(s->GRDetail[3]->rowCount(), 2);
    EXPECT_EQ(s->GRDetail[3]->cell(1, 1).toInt(), 3);
}

// A risk of a type the observation holds already is refused at Aceptar with
// the reason, and the dialog stays open with what was typed; the type
// changed by mouse, Aceptar then saves the risk with that comment.
TEST_F(RegisterUserTest, ADuplicateRiskKeepsItsDialogOpenForAnotherType)
{
    FObservacionesABM *s = openActive(1);
    clickTab(3);
    // The types are looked up instead of written in: `held` is the lowest type the observation
    // has, `free` the lowest enabled one it lacks. The test thus keeps working when the sample
    // risks change, as long as one of each exists.
    const QString held = raw(QStringLiteral("Select Min(TipoRiesgoId) From ObservacionesSeguimientoRiesgos Where "
                                            "ObservacionSeguimientoId = 1"));
    const QString heldName = raw(QStringLiteral("Select TipoRiesgo From TipoRiesgos Where TipoRiesgoId = ") + held);
    const QString free = raw(QStringLiteral("Select Min(TipoRiesgoId) From TipoRiesgos Where IsEnabled = 1 And "
                                            "TipoRiesgoId Not In (Select TipoRiesgoId From "
                                            "ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = 1)"));
    ASSERT_FALSE(heldName.isEmpty());
    ASSERT_FALSE(free.isEmpty());
    // Puts all risks of the observation into one text, "type:risk:comment" parts joined by "|", in
    // the order of the type. Comparing it before and after shows a change in any of them, not just
    // an added row.
    const QString stored = QStringLiteral("Select Group_Concat(TipoRiesgoId || ':' || RiesgoId || ':' || Comentario, "
                                          "'|') From (Select * From ObservacionesSeguimientoRiesgos Where "
                                          "ObservacionSeguimientoId = 1 Order By TipoRiesgoId)");
    const QString before = raw(stored);
    const int rows = s->GRDetail[3]->rowCount();
    const QString comment = QStringLiteral("Pagos sin doble firma.");
    // Filled inside the handler and judged after it, because the dialog's state after the refusal
    // is gone once the second Aceptar closes it.
    bool keptOpen = false, closed = false;
    QString refusal, commentKept, storedMeanwhile;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FObservacionesRiesgosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        ASSERT_TRUE(T::chooseWithMouse(d->cboTipoRiesgoId, held + QStringLiteral(" - ")));
        ASSERT_TRUE(T::chooseWithKeys(d->cboRiesgoId, 1));
        typeInEditor(d->rtfComentario, comment);
        // Empties the messages so that the refusal read below can only come from this Aceptar.
        ui->clear();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        refusal = lastMessage();
        keptOpen = d->isVisible();
        commentKept = d->rtfComentario->text();
        // Read between the two clicks: after the second Aceptar the new risk would be among the
        // rows and the comparison with `before` would be worthless.
        storedMeanwhile = raw(stored);
        // Were the dialog closed already, the remaining steps would work on hidden controls.
        // Leaving here keeps `closed` false, so the test still fails below.
        if (!keptOpen)
            return;
        // Only the type is changed. The comment is not typed again, so the one found in the row at
        // the end is the one that outlived the refusal.
        ASSERT_TRUE(T::chooseWithMouse(d->cboTipoRiesgoId, free + QStringLiteral(" - ")));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        closed = !d->isVisible();
    };
    ASSERT_TRUE(clickDetail("ADD_RIE"));
    EXPECT_EQ(refusal, QStringLiteral("Se Produjo un Error al Grabar el Detalle de los Riesgos de las Observaciones "
                                      "(la observación ya tiene un riesgo del tipo «%1»)")
                           .arg(heldName));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(commentKept.trimmed(), comment);
    EXPECT_EQ(storedMeanwhile, before);
    EXPECT_TRUE(closed);
    EXPECT_EQ(raw(QStringLiteral("Select Comentario From ObservacionesSeguimientoRiesgos Where "
                                 "ObservacionSeguimientoId = 1 And TipoRiesgoId = ") + free),
              comment);
    // Aceptar was pressed twice but one row more is expected, since the refused try may add
    // nothing to the grid.
    EXPECT_EQ(s->GRDetail[3]->rowCount(), rows + 1);
}

// Saved straight from the opening screen the real correction date is the
// empty one, as the screen shows; a date typed in is the one saved; a text
// that is no date is refused with a message.
TEST_F(RegisterUserTest, TheRealCorrectionDateSavedIsTheOneShown)
{
    FObservacionesABM *s = openActive();
    // The blank box stands for the empty date, stored as 1900-01-01; this is what the row must
    // hold after the first save.
    ASSERT_EQ(s->dtpCorreccionReal->text(), QString());
    typeNewObservation(QStringLiteral("Conciliaciones pendientes"));
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    const double id = newestKey();
    // The screen has to take over the new key. Otherwise the second Grabar below would store
    // another observation instead of changing this one.
    ASSERT_EQ(s->mObservacionActual.ObservacionSeguimientoId, id);
    EXPECT_EQ(row(id, "Date(CorreccionReal) || '|' || EntidadId || '|' || AuditoriaId || '|' || Observacion"),
              QStringLiteral("1900-01-01|1|2011007|Conciliaciones pendientes"));
    EXPECT_EQ(s->dtpCorreccionReal->text(), QString());

    // Twelve days ahead keeps the real date from falling before the estimate, which a save
    // refuses.
    const QDate real = qv::sys::today().addDays(12);
    T::typeInto(s->dtpCorreccionReal, Day(real));
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_EQ(row(id, "Date(CorreccionReal)"), Iso(real));
    EXPECT_EQ(s->dtpCorreccionReal->text(), Day(real));

    // A date picked from the calendar of the blank picker, after Limpiar.
    ASSERT_TRUE(click("BTN_CLE"));
    ASSERT_EQ(s->dtpCorreccionReal->text(), QString());
    typeNewObservation(QStringLiteral("Arqueos sin segundo firmante"));
    // The 20th exists in every month, so the pick works on whatever day the test runs. The
    // estimate is then typed five days earlier, on the 15th, because a real date may not come
    // before it.
    const QDate picked(qv::sys::today().year(), qv::sys::today().month(), 20);
    ASSERT_TRUE(T::pickInCalendar(s->dtpCorreccionReal, picked));
    T::typeInto(s->dtpCorreccionEstimada, Day(picked.addDays(-5)));
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(row(newestKey(), "Date(CorreccionReal) || '|' || Date(CorreccionEstimada)"),
              Iso(picked) + QStringLiteral("|") + Iso(picked.addDays(-5)));

    // Taken from the first observation, not the one just saved. The modification date is part of
    // the text, so a save that rewrote the row with the same correction date could show as well;
    // Coalesce keeps a Null there from blanking the whole text.
    const QString before = row(id, "Date(CorreccionReal) || '|' || Coalesce(FechaModificacion, '')");
    ASSERT_TRUE(s->LoadObservacion(id));
    // February has no 31st. The text must be refused as typed, not moved to a near date, and must
    // stay in the box for the user to correct.
    T::typeInto(s->dtpCorreccionReal, QStringLiteral("31/02/2030"));
    ui->clear();
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), InvalidDateText(QStringLiteral("31/02/2030")));
    // The last message alone would not show a success reported before the refusal, so the whole
    // list is searched.
    EXPECT_FALSE(messages().contains(QStringLiteral("La Observación Se Grabó con Exito")));
    EXPECT_EQ(row(id, "Date(CorreccionReal) || '|' || Coalesce(FechaModificacion, '')"), before);
    EXPECT_EQ(s->dtpCorreccionReal->text(), QStringLiteral("31/02/2030"));
}

// A real correction date before the estimate is refused as it stands, at
// every Grabar: «Real» keeps its date on screen and in the row. A real date
// typed on the estimate's day is then saved.
TEST_F(RegisterUserTest, ARealDateBeforeTheEstimateIsRefusedAndKept)
{
    // Both dates, the state and the modification date in one text: the refused saves must leave
    // all four as they were.
    const char *dates = "Date(CorreccionEstimada) || '|' || Date(CorreccionReal) || '|' || EstadoId || '|' || "
                        "Coalesce(FechaModificacion, '')";
    const QString refused = QStringLiteral("Atención, La Fecha de Corrección Estimada no Puede Superar a la Real");
    FObservacionesABM *s = openActive(2);
    const QString stored = row(2, dates);
    // Only the start is compared because the modification date comes last and is of no interest
    // here. The stored real date, 10 April, lies five days before the estimate of 15 April, which
    // is the case to be refused.
    ASSERT_TRUE(stored.startsWith(QStringLiteral("2009-04-15|2009-04-10|6|"))) << stored.toStdString();
    ASSERT_EQ(s->dtpCorreccionReal->text(), QStringLiteral("10/04/2009"));
    const QString taken = snapshots(2);
    // Two rounds, because a refusal that blanked or moved the date on screen would let the second
    // Grabar through.
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        ui->clear();
        ASSERT_TRUE(click("BTN_SAV"));
        EXPECT_EQ(lastMessage(), refused);
        EXPECT_FALSE(messages().contains(QStringLiteral("La Observación Se Grabó con Exito")));
        EXPECT_EQ(s->dtpCorreccionReal->text(), QStringLiteral("10/04/2009"));
        EXPECT_EQ(row(2, dates), stored);
        EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 2);
    }
    // A refused save must not leave a snapshot in the history either.
    EXPECT_EQ(snapshots(2), taken);

    // The boundary: with both dates on 15 April the estimate does not exceed the real one, so the
    // save goes through.
    T::typeInto(s->dtpCorreccionReal, QStringLiteral("15/04/2009"));
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_TRUE(row(2, dates).startsWith(QStringLiteral("2009-04-15|2009-04-15|6|")));
}

// "F.Corrección Estimada" is required: one the user erases from the box, or
// types in 1900 (it would read back as none), is refused; one stored as none
// (the empty date, or any before 2000, shown blank) is written back as it
// was, a date before 1900 is no date. «Real» may be erased.
TEST_F(RegisterUserTest, AnErasedEstimateIsRefusedAndOneStoredAsNoneKept)
{
    const QString saved = QStringLiteral("La Observación Se Grabó con Exito");
    const QString required = QStringLiteral("Atención, La Fecha de Corrección Estimada es un Valor Obligatorio");
    // Each case stores a pair of dates, types into one box at most, presses Grabar and names the
    // message and the pair expected afterwards. When the message is a refusal, the pair afterwards
    // equals the one before.
    struct Case
    {
        const char *what;
        const char *estimate, *real; // stored before
        bool intoReal;               // typed into «Real», else into the estimate
        const char *typed;           // nullptr: untouched; "\b": erased
        QString message;
        const char *after; // estimate|real stored after
    } const cases[] = {
        {"a shown estimate erased", "2009-04-30", "1900-01-01", false, "\b", required, "2009-04-30|1900-01-01"},
        {"the empty estimate untouched", "1900-01-01", "1900-01-01", false, nullptr, saved, "1900-01-01|1900-01-01"},
        {"an estimate of 1999 untouched", "1999-05-05", "1900-01-01", false, nullptr, saved, "1999-05-05|1900-01-01"},
        {"an estimate typed as the empty date", "2009-04-30", "1900-01-01", false, "01/01/1900", required,
         "2009-04-30|1900-01-01"},
        {"an estimate typed later in 1900", "2009-04-30", "1900-01-01", false, "15/06/1900", required,
         "2009-04-30|1900-01-01"},
        {"an estimate typed before 1900", "2009-04-30", "1900-01-01", false, "01/01/1899",
         InvalidDateText(QStringLiteral("01/01/1899")), "2009-04-30|1900-01-01"},
        {"a real date typed before 1900", "2009-04-30", "1900-01-01", true, "31/12/1899",
         InvalidDateText(QStringLiteral("31/12/1899")), "2009-04-30|1900-01-01"},
        {"a shown real date erased", "2009-04-30", "2009-05-10", true, "\b", saved, "2009-04-30|1900-01-01"},
    };
    FObservacionesABM *s = openActive();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The dates are written straight into the row, past the checks of the screen, since some
        // cases need values a user could not type. The observation must then be loaded again, or
        // the screen would still hold the dates of the previous case.
        exec(QStringLiteral("Update ObservacionesSeguimiento Set CorreccionEstimada = '%1', CorreccionReal = '%2' "
                            "Where ObservacionSeguimientoId = 1")
                 .arg(QString::fromLatin1(c.estimate), QString::fromLatin1(c.real)));
        ASSERT_TRUE(s->LoadObservacion(1));
        // Counted anew in each case, because the saved cases before it have added snapshots of
        // their own.
        const int taken = snapshots(1).toInt();
        // An untouched box is a case of its own: the estimate 1999-05-05 shows as blank, yet the
        // save must write back 1999-05-05 and not take the blank for an erased date.
        if (c.typed)
            T::typeInto(c.intoReal ? s->dtpCorreccionReal : s->dtpCorreccionEstimada, QString::fromLatin1(c.typed));
        ui->clear();
        ASSERT_TRUE(click("BTN_SAV"));
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(row(1, "Date(CorreccionEstimada) || '|' || Date(CorreccionReal)"), QString::fromLatin1(c.after));
        // One snapshot more for a save that succeeded, none for a refusal.
        EXPECT_EQ(snapshots(1).toInt(), taken + (c.message == saved ? 1 : 0));
    }

    // A new observation whose estimate is erased, or typed in 1900, is not
    // stored.
    const QString observations = raw(QStringLiteral("Select Count(*) From ObservacionesSeguimiento"));
    ASSERT_TRUE(click("BTN_NEW"));
    typeNewObservation(QStringLiteral("Arqueos sin segundo firmante"));
    // The header is typed once, before the loop, and must outlast each refusal: were it lost, the
    // next Grabar could stop at another message than the one about the estimate.
    for (const char *typed : {"\b", "01/01/1900", "15/06/1900"}) {
        SCOPED_TRACE(typed);
        T::typeInto(s->dtpCorreccionEstimada, QString::fromLatin1(typed));
        ui->clear();
        ASSERT_TRUE(click("BTN_SAV"));
        EXPECT_EQ(lastMessage(), required);
        EXPECT_EQ(raw(QStringLiteral("Select Count(*) From ObservacionesSeguimiento")), observations);
        // Still -1, so the observation counts as new and the next Grabar is again a first save.
        EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    }
}

// Factibilidad: an untouched save keeps the stored value, also one no item
// shows; an item chosen is saved.
TEST_F(RegisterUserTest, FactibilidadIsKeptUntouchedAndSavedWhenChosen)
{
    FObservacionesABM *s = openActive(1);
    ASSERT_EQ(row(1, "FResolucionId"), QStringLiteral("2"));
    ASSERT_EQ(s->cboFResolucionId->currentText(), QStringLiteral("2 - Medio"));
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_EQ(row(1, "FResolucionId"), QStringLiteral("2"));

    ASSERT_TRUE(T::chooseWithMouse(s->cboFResolucionId, QStringLiteral("3 - ")));
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_EQ(row(1, "FResolucionId"), QStringLiteral("3"));

    // 7 and 9 are values no item stands for. They are written by SQL, as the lists could not give
    // them, and the list then shows blank. A save that took its value from the blank list would
    // lose them; the row must still answer "7|9".
    exec(QStringLiteral("Update ObservacionesSeguimiento Set FResolucionId = 7, TipoSolucionId = 9 Where "
                        "ObservacionSeguimientoId = 1"));
    ASSERT_TRUE(s->LoadObservacion(1));
    EXPECT_EQ(s->cboFResolucionId->currentText(), QString());
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(row(1, "FResolucionId || '|' || TipoSolucionId"), QStringLiteral("7|9"));
}

// An observation imported from an audit keeps its entity and plan path
// against every gesture; Limpiar frees the header for a new observation.
TEST_F(RegisterUserTest, AnImportedHeaderStaysFixedAndLimpiarFreesItForANewOne)
{
    FObservacionesABM *s = openActive(4);
    // The whole path in one text, including the objective and the fiscal year, which the gestures
    // below do not touch but the save might.
    const char *path = "EntidadId || '|' || PlanId || '|' || CicloId || '|' || ProcesoId || '|' || ObjetivoId || "
                       "'|' || TareaId || '|' || EjercicioId";
    const QString stored = row(4, path);
    using qv::widgets::ComboBox;
    for (ComboBox *list : {s->cboEntidadId, s->cboPlanId, s->cboCicloId, s->cboProcesoId, s->cboTareaId}) {
        SCOPED_TRACE(list->objectName().toStdString());
        const QString shown = list->currentText();
        // An empty list would stay empty under every gesture and prove nothing.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_FALSE(T::openWithMouse(list));
        EXPECT_FALSE(T::chooseWithKeys(list, 1));
        // Keys and the wheel can change a closed list without opening it. The wheel is turned both
        // ways because a list at its first or last item would stand still in one of them even if
        // it were free.
        QTest::keyClick(list, Qt::Key_Down);
        T::turnWheel(list, 1);
        T::turnWheel(list, -1);
        EXPECT_EQ(list->currentText(), shown);
    }
    T::typeInto(s->txtAuditoria, QStringLiteral("Otra"));
    EXPECT_NE(s->txtAuditoria->text(), QStringLiteral("Otra"));
    // The save itself must still work on a fixed header; it may only not change the path.
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    EXPECT_EQ(row(4, path), stored);

    // Limpiar, then a new observation typed and chosen in the same lists.
    ASSERT_TRUE(click("BTN_CLE"));
    // Key -1 marks the observation as not stored, so the Grabar that follows adds a row and leaves
    // observation 4 alone.
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    typeNewObservation(QStringLiteral("Firmas no registradas"));
    ASSERT_TRUE(T::chooseWithMouse(s->cboPlanId, QStringLiteral("1 - ")));
    // The list dropped down starts on its first item: one down is the second.
    ASSERT_TRUE(T::chooseWithKeys(s->cboCicloId, 1));
    ASSERT_TRUE(T::chooseWithMouse(s->cboProcesoId, QStringLiteral("1 - ")));
    ASSERT_TRUE(T::chooseWithMouse(s->cboObjetivoId, QStringLiteral("1 - ")));
    ASSERT_TRUE(T::chooseWithMouse(s->cboTareaId, QStringLiteral("1 - ")));
    clickTab(1);
    EXPECT_FALSE(s->rtfDescripcion->isReadOnly());
    clickTab(0);
    ASSERT_TRUE(click("BTN_SAV"));
    EXPECT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
    const double id = newestKey();
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, id);
    // The third number, 2, is the cycle reached with one key step down; the plan and the process
    // are the items "1 - " chosen by mouse.
    EXPECT_EQ(row(id, "EntidadId || '|' || PlanId || '|' || CicloId || '|' || ProcesoId || '|' || Observacion || "
                      "'|' || Descripcion"),
              QStringLiteral("1|1|2|1|Firmas no registradas|Conciliaciones bancarias sin firma."));
    // "Nueva" after the imported one frees the header as well.
    ASSERT_TRUE(s->LoadObservacion(4));
    // Makes sure the header is fixed again, so that the choices after "Nueva" show it being freed
    // and not merely left free.
    ASSERT_TRUE(s->cboEntidadId->isReadOnly());
    ASSERT_TRUE(click("BTN_NEW"));
    EXPECT_TRUE(T::chooseWithMouse(s->cboEntidadId, QStringLiteral("1 - ")));
    EXPECT_TRUE(T::chooseWithMouse(s->cboPlanId, QStringLiteral("1 - ")));
    T::typeInto(s->txtAuditoria, QStringLiteral("Otra"));
    EXPECT_EQ(s->txtAuditoria->text(), QStringLiteral("Otra"));
}

// "Limpiar" over a stored observation of another year, then a whole header
// filled by mouse and keys, stores the same row as "Nueva" does: the
// current fiscal year, in the row and in its snapshot.
TEST_F(RegisterUserTest, LimpiarThenANewObservationIsStoredAsNuevaStoresIt)
{
    // Holds what the user fills in as well as what the screen must set by itself, such as the
    // year, the finding, the priority and the state. A value left over from the observation shown
    // before would turn up here.
    const char *columns =
        "EjercicioId || '|' || EntidadId || '|' || SucursalId || '|' || PlanId || '|' || CicloId || '|' || "
        "ProcesoId || '|' || ObjetivoId || '|' || TareaId || '|' || ObservacionId || '|' || PrioridadId || '|' || "
        "ObservacionRelacionId || '|' || RiesgoId || '|' || FResolucionId || '|' || GerenciaId || '|' || PCTAvance "
        "|| '|' || Date(CorreccionEstimada) || '|' || Date(CorreccionReal) || '|' || EstadoId || '|' || Observacion";
    const QString year = QString::number(qv::sys::today().year());
    // Worked out once, before the loop, so that both observations get the same date.
    const QDate estimated = qv::sys::today().addDays(30);
    FObservacionesABM *s = openActive();
    QStringList stored;
    // Both ways of starting go through the same steps, and each adds its row to `stored`; the two
    // texts must come out equal.
    for (const char *start : {"BTN_CLE", "BTN_NEW"}) {
        SCOPED_TRACE(start);
        // An observation of 2009 on screen, its audit finding and priority held.
        ASSERT_TRUE(s->LoadObservacion(20));
        // The observation on screen must hold another year and a finding of its own; with 0 or the
        // current year, values carried over by mistake would go unnoticed.
        ASSERT_EQ(s->mObservacionActual.EjercicioId, 2009);
        ASSERT_NE(s->mObservacionActual.ObservacionId, 0);
        ASSERT_TRUE(click(start));
        typeNewObservation(QStringLiteral("Firmas no registradas"));
        ASSERT_TRUE(T::chooseWithMouse(s->cboPlanId, QStringLiteral("1 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboCicloId, QStringLiteral("2 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboProcesoId, QStringLiteral("1 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboObjetivoId, QStringLiteral("1 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboTareaId, QStringLiteral("1 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboSucursalId, QStringLiteral("2 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboRiesgoId, QStringLiteral("1 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboFResolucionId, QStringLiteral("3 - ")));
        ASSERT_TRUE(T::chooseWithMouse(s->cboGerenciaId, QStringLiteral("2 - ")));
        T::typeInto(s->dtpCorreccionEstimada, Day(estimated));
        ui->clear();
        ASSERT_TRUE(click("BTN_SAV"));
        ASSERT_EQ(lastMessage(), QStringLiteral("La Observación Se Grabó con Exito"));
        const double id = newestKey();
        ASSERT_EQ(s->mObservacionActual.ObservacionSeguimientoId, id);
        stored << row(id, columns);
        // Group_Concat lists the year of each snapshot, so a match with the bare year also proves
        // that there is just one: two would give the year twice with a comma between.
        EXPECT_EQ(raw(QStringLiteral("Select Group_Concat(EjercicioId) From ObservacionesSeguimientoHistorico Where "
                                     "ObservacionSeguimientoId = %1")
                          .arg(qint64(id))),
                  year);
    }
    // Read along `columns`: the entity 1, branch 2, plan 1, cycle 2, process, objective and task
    // 1; then the finding, the priority and the relation all 0, although observation 20 held a
    // finding; then risk 1, feasibility 3, management 2, progress 0, the two dates, state 1 and
    // the text.
    EXPECT_EQ(stored.value(0), year + QStringLiteral("|1|2|1|2|1|1|1|0|0|0|1|3|2|0|") + Iso(estimated)
                                   + QStringLiteral("|1900-01-01|1|Firmas no registradas"))
        << stored.value(0).toStdString();
    EXPECT_EQ(stored.value(0).toStdString(), stored.value(1).toStdString());
}

// Attributes: an untouched Ok writes nothing; a list starts empty for an
// observation without attributes and its bare text is the value stored.
TEST_F(RegisterUserTest, AttributesUntouchedWriteNothingAndAChosenTextIsStored)
{
    // The user and the modification date are included so that a row written again with the same
    // attributes may still be noticed.
    const char *all = "Atributo001 || '|' || Atributo002 || '|' || Coalesce(Atributo003, '-') || '|' || "
                      "Usuario || '|' || Coalesce(FechaModificacion, '-')";
    const auto attributes = [&](double id) {
        return raw(QStringLiteral("Select %1 From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = %2")
                       .arg(QString::fromLatin1(all))
                       .arg(qint64(id)));
    };
    const QString stored = attributes(1);
    FObservacionesABM *s = openActive(1);
    // The handler below is set once and calls whatever `work` holds at that moment, then presses
    // Ok. It must be given a function before each click on "ATT_OBS", since calling an empty
    // std::function throws.
    std::function<void(FAtributosABM *)> work;
    QString listShown;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FAtributosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        listShown = d->cboAtributoId[0]->currentText();
        work(d);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
    // Doing nothing before Ok is the untouched case.
    work = [](FAtributosABM *) {};
    ASSERT_TRUE(clickDetail("ATT_OBS"));
    EXPECT_EQ(listShown, QStringLiteral("Caja"));
    EXPECT_EQ(attributes(1), stored);

    work = [](FAtributosABM *d) { ASSERT_TRUE(T::chooseWithMouse(d->cboAtributoId[0], QStringLiteral("Sistemas"))); };
    ASSERT_TRUE(clickDetail("ATT_OBS"));
    // The second attribute was not touched and must keep its 20090303 when the first one changes.
    EXPECT_EQ(raw(QStringLiteral("Select Atributo001 || '|' || Atributo002 From ObservacionesSeguimientoAtributos "
                                 "Where ObservacionSeguimientoId = 1")),
              QStringLiteral("Sistemas|20090303"));

    // Without attributes: the list empty, nothing written untouched; a box
    // clicked once is ticked and writes the row.
    const double bare = raw(QStringLiteral("Select Min(ObservacionSeguimientoId) From ObservacionesSeguimiento Where "
                                           "ObservacionSeguimientoId Not In (Select ObservacionSeguimientoId From "
                                           "ObservacionesSeguimientoAtributos) And ObservacionRelacionId = 0"))
                            .toDouble();
    ASSERT_TRUE(s->LoadObservacion(bare));
    work = [](FAtributosABM *) {};
    ASSERT_TRUE(clickDetail("ATT_OBS"));
    EXPECT_EQ(listShown, QString());
    EXPECT_EQ(raw(QStringLiteral("Select Count(*) From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = %1")
                      .arg(qint64(bare))),
              QStringLiteral("0"));
    // Slots count from 0, so box 2 is Atributo003.
    work = [](FAtributosABM *d) { QTest::mouseClick(d->chkAtributoId[2], Qt::LeftButton); };
    ASSERT_TRUE(clickDetail("ATT_OBS"));
    // The two other attributes are blank or Null, both read as empty by the Coalesce, and the
    // ticked box is stored as 1: "" and "" and "1" give "||1".
    EXPECT_EQ(raw(QStringLiteral("Select Coalesce(Atributo001, '') || '|' || Coalesce(Atributo002, '') || '|' || "
                                 "Atributo003 From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = %1")
                      .arg(qint64(bare))),
              QStringLiteral("||1"));
}

// A click (or the space bar) ticks or clears a check-box attribute, never
// greys it; a stored 2 shows greyed and the next click leaves that state.
TEST_F(RegisterUserTest, ACheckBoxAttributeTakesOnlyTickedOrClearFromTheUser)
{
    // `stored` is put in the row before the dialog opens, `shown` is the state the box must open
    // with, and `expected` is the value after Ok. From a stored 2 the presses go ticked, clear,
    // ticked, so three of them store 1; from a stored 1 a single press stores 0.
    struct Case
    {
        const char *stored;
        Qt::CheckState shown;
        int presses;
        bool keys;
        const char *expected;
    } const cases[] = {
        {"2", Qt::PartiallyChecked, 1, false, "1"},
        {"2", Qt::PartiallyChecked, 2, false, "0"},
        {"2", Qt::PartiallyChecked, 3, true, "1"},
        {"0", Qt::Unchecked, 3, false, "1"},
        {"1", Qt::Checked, 1, true, "0"},
        {"1", Qt::Checked, 2, false, "1"},
    };
    FObservacionesABM *s = openActive(1);
    Qt::CheckState shown = Qt::Unchecked;
    // Keeps the state after every press, not just the last, so that a grey state passed through on
    // the way is caught too.
    QList<Qt::CheckState> passed;
    // The handler is set once for all cases and reads this pointer, which therefore has to be set
    // before the dialog is opened.
    const Case *current = nullptr;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FAtributosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        QCheckBox *box = d->chkAtributoId[2];
        shown = box->checkState();
        passed.clear();
        for (int k = 0; k < current->presses; ++k) {
            if (current->keys) {
                box->setFocus(Qt::TabFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
            } else {
                QTest::mouseClick(box, Qt::LeftButton);
            }
            passed << box->checkState();
        }
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("stored ") + c.stored + ", " + std::to_string(c.presses) + (c.keys ? " spaces" : " clicks"));
        // The observation is not loaded again after this: the dialog has to read the attributes
        // from the database each time it opens, as the check of `shown` demands.
        exec(QStringLiteral("Update ObservacionesSeguimientoAtributos Set Atributo003 = '%1' Where "
                            "ObservacionSeguimientoId = 1")
                 .arg(QString::fromLatin1(c.stored)));
        current = &c;
        ASSERT_TRUE(clickDetail("ATT_OBS"));
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(passed.contains(Qt::PartiallyChecked));
        EXPECT_EQ(raw(QStringLiteral("Select Atributo003 From ObservacionesSeguimientoAtributos Where "
                                     "ObservacionSeguimientoId = 1")),
                  QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, 1);
}

// An extension over the limit is refused inside its dialog, which keeps
// the comment typed; corrected, it is granted.
TEST_F(RegisterUserTest, AnExtensionOverTheLimitKeepsItsDialogAndComment)
{
    FObservacionesABM *s = openActive(4);
    // Read before the dialog opens, since the extension moves this date.
    const QDate before = QDate::fromString(row(4, "Date(CorreccionEstimada)"), Qt::ISODate);
    const int maximum = Settings().mProrrogaMax;
    QStringList refusals;
    bool keptOpen = false;
    QString commentKept;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FObservacionesProrrogaABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        typeInEditor(d->rtfComentario, QStringLiteral("Pedido por la gerencia."));
        // One day over the setting is the smallest extension that must be refused.
        T::typeInto(d->txtDiasProrroga, QString::number(maximum + 1));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        // Copied before the second Ok, whose own messages would otherwise follow the refusal and
        // be taken for it.
        refusals = messages();
        keptOpen = d->isVisible();
        commentKept = d->rtfComentario->text();
        // Only the days are corrected. 10 has to lie within the configured maximum, and the
        // comment stored at the end is the one typed before the refusal.
        T::typeInto(d->txtDiasProrroga, QStringLiteral("10"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    };
    // Triggers the item itself, without going through the button that drops the menu down.
    s->mnuProrrogaAdd->trigger();
    EXPECT_EQ(refusals.value(refusals.size() - 1), RegisterWriters::ExtensionDaysText(maximum));
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(commentKept, QStringLiteral("Pedido por la gerencia."));
    // Ten days and no more: the refused try must not have moved the estimate. An estimate of
    // 2009-04-30 would become 2009-05-10.
    EXPECT_EQ(row(4, "Date(CorreccionEstimada)"), Iso(before.addDays(10)));
    EXPECT_EQ(raw(QStringLiteral("Select Comentario From ObservacionesSeguimientoAcciones Where "
                                 "ObservacionSeguimientoId = 4 Order By AccionId Desc Limit 1")),
              QStringLiteral("Pedido por la gerencia."));
}

// Commands that act on a grid row say so when none is chosen.
TEST_F(RegisterUserTest, CommandsThatNeedARowSaySoWhenNoneIsChosen)
{
    FObservacionesABM *s = openActive(2);
    // The message is only due when no row can be chosen, so the observation must have no requests;
    // the same is checked for its related ones below.
    ASSERT_EQ(s->GRDetail[7]->rowCount(), 0);
    clickTab(7);
    ASSERT_TRUE(clickDetail("VIE_RES"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Atención, Seleccione en la Grilla el Pedido a Responder"));
    // Clears the first refusal, so that the comparison with a list of one text shows that the
    // second command gave that message and nothing else.
    ui->clear();
    clickTab(8);
    ASSERT_EQ(s->GRDetail[8]->rowCount(), 0);
    ASSERT_TRUE(clickDetail("DEL_REL"));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Atención, Seleccione en la Grilla la Observación Relacionada a Quitar")});
}

// The action history opens at its beginning, however long it is.
TEST_F(RegisterUserTest, TheActionHistoryOpensAtItsBeginning)
{
    // Twelve actions with the numbers 100 to 111 make the text longer than the window. arg() fills
    // both places of "%1", so each action carries its number in its name as well.
    for (int k = 0; k < 12; ++k)
        exec(QStringLiteral("Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, Accion, "
                            "Comentario, Usuario, FechaAlta) Values (2, %1, 'Seguimiento %1', 'Sin novedad', 'auditor', "
                            "'2010-09-08')")
                 .arg(100 + k));
    openActive(2);
    // Starting from -1, neither value can pass for the expected 0 if the dialog does not come or
    // the handler stops early.
    int scrolled = -1;
    int cursorAt = -1;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FEditorRTF *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        auto *edit = d->rtfTexto->findChild<QTextEdit *>();
        ASSERT_TRUE(edit);
        // Without a range to scroll over, position 0 would be the only one possible and the check
        // would prove nothing.
        ASSERT_GT(edit->verticalScrollBar()->maximum(), 0);
        scrolled = edit->verticalScrollBar()->value();
        cursorAt = edit->textCursor().position();
    };
    ASSERT_TRUE(click("BTN_ACC"));
    EXPECT_EQ(scrolled, 0);
    EXPECT_EQ(cursorAt, 0);
}

// Consulting saves nothing, so its editors take no typing: neither with an
// observation loaded (one typed in the register, whose description an
// administrator may edit) nor after "Limpiar".
TEST_F(RegisterUserTest, ConsultingEditorsTakeNoTyping)
{
    // Finds the first observation with no audit finding of the same audit, cycle, process,
    // objective, task and number, which is how one typed in the register differs from an imported
    // one.
    const double typed = raw(QStringLiteral(
                                 "Select Min(ObservacionSeguimientoId) From ObservacionesSeguimiento O Where Not Exists "
                                 "(Select 1 From AuditoriasObservaciones A Where A.AuditoriaId = O.AuditoriaId And "
                                 "A.CicloId = O.CicloId And A.ProcesoId = O.ProcesoId And A.ObjetivoId = O.ObjetivoId "
                                 "And A.TareaId = O.TareaId And A.ObservacionId = O.ObservacionId)"))
                             .toDouble();
    ASSERT_GT(typed, 0);
    // Opened in "CON" mode, so openActive() cannot be used: it opens in "ADM".
    FObservacionesABM *s = open(QStringLiteral("CON"), typed);
    activate();
    // The first round checks the loaded observation; the "BTN_CLE" at its end leads to the second,
    // on the cleared screen. The click at the end of the second round has no further use.
    for (const char *when : {"loaded", "cleared"}) {
        SCOPED_TRACE(when);
        clickTab(1);
        int tried = 0;
        for (QVEditorCtl *editor : s->editors()) {
            // Editors on other tabs are hidden and cannot be typed into by a person, so they are
            // passed over.
            if (!editor->isVisible())
                continue;
            ++tried;
            const QString before = editor->text();
            typeInEditor(editor, QStringLiteral("tecleado"));
            EXPECT_EQ(editor->text().toStdString(), before.toStdString()) << editor->objectName().toStdString();
        }
        // Guards against a round in which no editor was visible and so nothing was tried.
        EXPECT_GT(tried, 0);
        clickTab(0);
        ASSERT_TRUE(click("BTN_CLE"));
    }
}

// What a person reads is whole and apart: the year list's item, the
// related grid's last column, the attributes' title beside the frame's
// caption, their labels before their controls, a long observation name
// from its start with the whole name as the tool-tip of "Elemento".
TEST_F(RegisterUserTest, TheRegistersTextsAreWholeAndApart)
{
    // Must be longer than the "Elemento" box is wide. It is pasted into the SQL below between
    // single quotes, so it may contain none itself, and it has to be in the row before the
    // register loads the observation.
    const QString name = QStringLiteral("Conciliaciones bancarias sin firma del responsable de tesorería durante "
                                        "todo el ejercicio, en las tres sucursales visitadas");
    exec(QStringLiteral("Update ObservacionesSeguimiento Set Observacion = '%1' Where ObservacionSeguimientoId = 1")
             .arg(name));
    FObservacionesABM *s = openActive(1);
    // Compares the width of the current text with the part of the list where the style draws it,
    // without the arrow; the width of the whole control would let a cut text pass.
    const auto fits = [](qv::widgets::ComboBox *list) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect field =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        return list->fontMetrics().horizontalAdvance(list->currentText()) <= field.width();
    };
    ASSERT_EQ(s->cboEjercicioId->currentText(), QStringLiteral("2009 - Ejercicio 2009"));
    EXPECT_TRUE(fits(s->cboEjercicioId));

    clickTab(8);
    // Lets the tab just shown finish its layout; the scroll bar's range asked for earlier could
    // still be that of the old size.
    QApplication::processEvents();
    ASSERT_GT(s->GRDetail[8]->rowCount(), 0);
    // A maximum of 0 means there is nothing to scroll sideways, so the last column is in view.
    EXPECT_EQ(s->GRDetail[8]->view()->horizontalScrollBar()->maximum(), 0);

    bool looked = false;
    ui->onDialog = [&](QDialog *dialog, const qv::ui::Shown &) {
        auto *d = qobject_cast<FAtributosABM *>(dialog);
        if (!d)
            return;
        showOverScreen(d);
        looked = true;
        QFont bold = d->QVContainer->font();
        bold.setBold(true);
        // The right end of the frame's caption, measured in bold from a left margin of 8: a
        // caption 120 wide ends at 128, and the title has to start beyond that.
        const int captionRight = 8 + QFontMetrics(bold).horizontalAdvance(d->QVContainer->caption());
        EXPECT_GT(d->lblTitulo->x(), captionRight);
        EXPECT_LE(d->lblTitulo->geometry().bottom(), QvInformes::QVFrameContainer::kCaptionHeight);
        EXPECT_EQ(d->lblTitulo->text(), QStringLiteral("Atributos de [ ObservacionesSeguimiento ]"));
        // "Elemento" shows the name from its first letter on.
        EXPECT_EQ(d->txtElemento->toolTip(), name);
        // The name must not fit in the box; if it did, it would show from its first letter in any
        // case.
        EXPECT_GT(d->txtElemento->fontMetrics().horizontalAdvance(name), d->txtElemento->width());
        // Looks at what the box really paints, since text() would give the whole name wherever the
        // box is scrolled to. The first piece must begin with the name's first ten letters,
        // "Conciliaci", and must not start left of the box.
        const QList<qv::grid::testing::PaintedText> painted = qv::grid::testing::paintedTexts(d->txtElemento);
        ASSERT_FALSE(painted.isEmpty());
        EXPECT_TRUE(painted.first().text.startsWith(name.left(10))) << painted.first().text.toStdString();
        EXPECT_GE(painted.first().box.left(), 0);
        EXPECT_LE(d->lblTitulo->fontMetrics().horizontalAdvance(d->lblTitulo->text()), d->lblTitulo->width());
        // Slots without an attribute have a hidden label and are skipped. Each slot has four
        // possible controls, a text box, a list, a date and a check box, and only those visible
        // are measured against the label.
        for (int i = 0; i < FAtributosABM::kSlots; ++i) {
            QLabel *label = d->lblAtributoId[i];
            if (!label->isVisible())
                continue;
            SCOPED_TRACE(label->toolTip().toStdString());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
            for (QWidget *control : {static_cast<QWidget *>(d->txtAtributoId[i]), static_cast<QWidget *>(d->cboAtributoId[i]),
                                     static_cast<QWidget *>(d->dtpAtributoId[i]), static_cast<QWidget *>(d->chkAtributoId[i])})
                if (control->isVisible())
                    EXPECT_LT(label->geometry().right(), control->x());
        }
        // Cancelling closes the dialog without going through Ok, as this test only looks.
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    };
    ASSERT_TRUE(clickDetail("ATT_OBS"));
    // The checks above sit in the handler and would be skipped in silence if the dialog did not
    // open.
    EXPECT_TRUE(looked);
}

} // namespace
