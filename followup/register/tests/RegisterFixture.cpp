/*
 * Hosts the register screen in a plain window and works it through mouse and key events, so tests
 * go through the same handlers as a person's input. Settings are loaded first, then the form is
 * made inside the container, and the helpers that click or type on the screen need that form to
 * exist. Dialogs are worked separately, by a dispatcher that tests can call from the unattended
 * UI's dialog hook. Results are read back either through the product's data layer or over a
 * separate SQLite connection.
 */
#include "RegisterFixture.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "grid/Grid.h"
#include "register/FAtributosABM.h"
#include "register/RegisterDialogs.h"
#include "runtime/FEditorRTF.h"
#include "runtime/FSearch.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "ui/WindowObject.h"
#include "widgets/ComboBox.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/testing/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDialog>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <sqlite3.h>

namespace QvSeguimiento::test {

// The base class prepares its part first. A test may call TearDown and SetUp again to start afresh
// between its cases, so both must work repeatedly on the same fixture object.
void RegisterFixture::SetUp()
{
    RuntimeFixture::SetUp();
    ui = qv::ui::UnattendedUi::install();
    container.resize(1024, 720);
    container.show();
}

// Closes the form, lets pending events run, then deletes it. The screen is held by a QPointer: if
// the form is already destroyed by then, the pointer is null and the delete does nothing.
void RegisterFixture::TearDown()
{
    if (screen)
        screen->KillForm();
    QApplication::processEvents();
    delete screen.data();
    container.hide();
    RuntimeFixture::TearDown();
}

// The user is set before anything is loaded, and the reset drops what an earlier call left.
// Missing application parameters fail the test, while a user that cannot be loaded only gets the
// unknown level, so tests can open the screen as such a user.
void RegisterFixture::loadSettings(const QString &user)
{
    setUser(user);
    ResetSettings();
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    LoadRegionalSettings();
    ASSERT_TRUE(LoadApplicationParameters());
    if (!LoadCurrentUser())
        Settings().mUserLevel = LevelUnknown;
}

// Container, mode and key are handed over before MakeForm, which builds the form from them. The
// fixture keeps ownership of the returned pointer: TearDown deletes it.
FObservacionesABM *RegisterFixture::open(const QString &mode, double key, const QString &user)
{
    loadSettings(user);
    screen = new FObservacionesABM();
    screen->HWndContainer = qv::ui::WindowObject::wrap(&container);
    screen->setMode(mode);
    if (key > 0)
        screen->setObservacionSeguimientoId(key);
    EXPECT_TRUE(screen->MakeForm());
    // Drops what was shown while opening, so messages() starts with the test's own actions.
    ui->clear();
    return screen;
}

// A null result becomes an empty string, so toInt() on it gives 0, just like a real count of zero.
QString RegisterFixture::scalar(const QString &sql)
{
    qv::data::KDProcedure procedure;
    auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), 1);
    return rows ? rows->value(0).toText() : QString();
}

// Opens a connection of its own on each call, so it sees only what has been committed. A query
// without a row, or whose first column is NULL, takes the same branch as an SQL error and comes
// back in angle brackets; an empty text comes back as an empty string.
QString RegisterFixture::raw(const QString &sql)
{
    qv::data::SqliteConnection db;
    if (!db.open(m_database))
        return QStringLiteral("<no database>");
    sqlite3_stmt *st = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    else
        value = QStringLiteral("<") + QString::fromUtf8(sqlite3_errmsg(db.handle())) + QStringLiteral(">");
    // The column text belongs to the statement, so it is copied into value before this. After a
    // failed prepare the pointer is still null, which sqlite3_finalize accepts.
    sqlite3_finalize(st);
    return value;
}

void RegisterFixture::activate()
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));
    QApplication::setActiveWindow(&container);
}

void RegisterFixture::clickTab(int k)
{
    qv::widgets::TabControl *tabs = screen->TContainer;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(k).center());
}

// A text edit takes mouse events on its viewport but keys on itself. The click leaves the cursor
// near the top left, so Ctrl+End moves it behind any text already there before typing.
void RegisterFixture::typeInEditor(QVEditorCtl *editor, const QString &text)
{
    auto *edit = editor->findChild<QTextEdit *>();
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    qv::widgets::testing::typeText(edit, text);
}

// Centres the dialog on the container: with the container at 0,0 and 1024x720 in size, a 400x300
// dialog moves to 511-199, 359-149, which is 312,210.
void RegisterFixture::showOverScreen(QDialog *dialog)
{
    dialog->show();
    dialog->move(container.mapToGlobal(container.rect().center()) - dialog->rect().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QApplication::setActiveWindow(dialog);
}

// Cells are compared as text and the first matching row is taken. The method returns right after
// the double-click; when no row matches, it records a failure and leaves the dialog unanswered.
void RegisterFixture::chooseInSearch(FSearch *search, const QString &key, const QString &value)
{
    showOverScreen(search);
    for (int r = 0; r < search->GRDetail->rowCount(); ++r) {
        if (search->GRDetail->cell(r, key).toString() != value)
            continue;
        QTableView *view = search->GRDetail->view();
        const QPoint at = view->visualRect(view->model()->index(r, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    ADD_FAILURE() << "the search lists no row whose " << key.toStdString() << " is " << value.toStdString();
}

// Needs an opened, activated screen. The description editor sits on tab 1, so that tab is brought
// up before typing and tab 0 restored after; nothing is saved here.
void RegisterFixture::typeNewObservation(const QString &name)
{
    namespace U = qv::widgets::testing;
    ASSERT_TRUE(U::chooseWithMouse(screen->cboEntidadId, QStringLiteral("1 - ")));
    U::typeInto(screen->txtAuditoriaId, QStringLiteral("2011007"));
    U::typeInto(screen->txtAuditoria, QStringLiteral("Auditoría de Tesorería"));
    U::typeInto(screen->txtObservacion, name);
    clickTab(1);
    typeInEditor(screen->rtfDescripcion, QStringLiteral("Conciliaciones bancarias sin firma."));
    clickTab(0);
}

// Picks the work by the dialog's class. Search, text editor and attributes are handled first and
// return; the remaining known dialogs share FDetailDialog and its buttons, and any other dialog is
// left untouched.
void RegisterFixture::workDialog(QDialog *dialog)
{
    namespace U = qv::widgets::testing;
    if (auto *d = qobject_cast<FSearch *>(dialog)) {
        chooseInSearch(d, QStringLiteral("ObservacionSeguimientoId"), QString::number(chosenInSearch));
        return;
    }
    if (auto *d = qobject_cast<FEditorRTF *>(dialog)) {
        showOverScreen(d);
        typeInEditor(d->rtfTexto, QStringLiteral(" de cierre"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        return;
    }
    if (auto *d = qobject_cast<FAtributosABM *>(dialog)) {
        showOverScreen(d);
        // A click toggles the box, so an attribute already ticked would be cleared.
        QTest::mouseClick(d->chkAtributoId[2], Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        if (d->isVisible())
            QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
        return;
    }
    auto *detail = qobject_cast<FDetailDialog *>(dialog);
    if (!detail)
        return;
    showOverScreen(detail);
    if (auto *d = qobject_cast<FObservacionesRiesgosABM *>(dialog)) {
        ASSERT_TRUE(U::chooseWithMouse(d->cboTipoRiesgoId, riskType));
        typeInEditor(d->rtfComentario, QStringLiteral("Sin segunda firma."));
    } else if (auto *d = qobject_cast<FObservacionesRecomendacionesABM *>(dialog)) {
        typeInEditor(d->rtfRecomendacion, QStringLiteral("Exigir doble firma."));
    } else if (auto *d = qobject_cast<FObservacionesPedidosABM *>(dialog)) {
        d->cboAuditadoId->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d->cboAuditadoId, QStringLiteral("silv"));
        typeInEditor(d->rtfPedido, QStringLiteral(" Favor de regularizar."));
    } else if (auto *d = qobject_cast<FObservacionesRespuestasABM *>(dialog)) {
        typeInEditor(d->rtfRespuesta, QStringLiteral("Regularizado."));
    } else if (auto *d = qobject_cast<FObservacionesProrrogaABM *>(dialog)) {
        U::typeInto(d->txtDiasProrroga, QStringLiteral("5"));
    }
    // One Ok serves all the detail dialogs; a kind without a branch above is confirmed as it was
    // opened.
    QTest::mouseClick(detail->cmdOK, Qt::LeftButton);
    if (detail->isVisible())
        QTest::mouseClick(detail->cmdCancel, Qt::LeftButton);
}

} // namespace QvSeguimiento::test
