// The rich-text editor on the dialog template, driven offscreen: typing,
// buttons, result codes, layout on maximise, drag, fade; and the combo Tag
// rule on a copy of the demo database.
#include "RuntimeFixture.h"
#include "richtext/RichText.h"
#include "runtime/FEditorRTF.h"
#include "runtime/QVEditorCtl.h"
#include "ui/FileDialogs.h"
#include "ui/UnattendedUi.h"
#include "ui/testing/HeldCopy.h"
#include "ui/testing/ProcessLocks.h"
#include "ui/testing/WhenModal.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

namespace {

// Plain reading of this text gives "Primera línea\nSegunda": the escape \'ed is the í, the first
// \par becomes the line break, and the closing \par leaves no trailing newline. Several tests
// compare against exactly that string, so a change here has to be carried to them.
const QString kRtf = QStringLiteral(
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 Primera {\\b l\\'ednea}\\par Segunda\\par }");

class EditorTest : public ::testing::Test
{
protected:
    // The interactive service: the dialog really runs, the test drives it.
    void SetUp() override { qv::ui::UiServices::install(nullptr); }
    // Some tests install a scripted service, and the installed one outlives the test object. Going
    // back to the default here keeps the next test from inheriting queued answers.
    void TearDown() override { qv::ui::UiServices::install(nullptr); }

    // Runs ShowForm while `drive` acts on the dialog on screen.
    int show(FEditorRTF &editor, const std::function<void(FEditorRTF &)> &drive)
    {
        // ShowForm does not return until the dialog is finished, so the driving code has to be
        // queued beforehand. The zero timer fires once the dialog's own event loop runs.
        QTimer::singleShot(0, &editor, [&] {
            if (!QTest::qWaitForWindowExposed(&editor)) {
                ADD_FAILURE() << "the editor was not shown";
                // Ends the modal run. With `drive` skipped nothing else would close the dialog,
                // and the test would hang instead of failing.
                editor.done(0);
                return;
            }
            // `drive` must finish by closing the dialog, normally through one of its buttons, or
            // ShowForm never returns.
            drive(editor);
        });
        return editor.ShowForm();
    }
};

// Runs one fresh editor per row and checks both the code returned by ShowForm and the members the
// caller reads afterwards.
TEST_F(EditorTest, ResultCodesAndOutputsByButton)
{
    struct Case
    {
        const char *name;
        QString title, in;
        bool readOnly;
        QString typed;
        const char *button; // "ok", "cancel", "quit"
        int code;
        QString caption, out;
    };
    // Code 4 goes with OK, and code 1 with both cancel and quit, which also empty the text. An
    // empty title shows as "Editor". In the second row " mundo" is typed after "Hola", so OK
    // returns "Hola mundo"; in the read-only row the typed "xyz" is dropped and "Fijo" comes back.
    const Case cases[] = {
        {"rich text in, plain out", {}, kRtf, false, {}, "ok", 4, "Editor", QStringLiteral("Primera línea\nSegunda")},
        {"typed at the end", "Comentario", "Hola", false, " mundo", "ok", 4, "Comentario", "Hola mundo"},
        {"read only keeps the text", "Acciones", "Fijo", true, "xyz", "ok", 4, "Acciones", "Fijo"},
        {"cancel empties", "T", "Algo", false, " mas", "cancel", 1, "T", ""},
        {"X empties", {}, kRtf, false, {}, "quit", 1, "Editor", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FEditorRTF editor;
        editor.mTitle = c.title;
        editor.mTexto = c.in;
        editor.mReadOnly = c.readOnly;
        const int code = show(editor, [&](FEditorRTF &e) {
            QTextEdit *edit = e.rtfTexto->textEdit();
            // The keys land at the cursor, so it goes to the end first; the expected "Hola mundo"
            // depends on it.
            edit->moveCursor(QTextCursor::End);
            QTest::keyClicks(edit, c.typed);
            // Any label other than "ok" and "cancel" selects cmdQuit, so a misspelt label in a new
            // row would quietly test the quit button.
            QPushButton *b = QString::fromLatin1(c.button) == "ok" ? e.cmdOK
                             : QString::fromLatin1(c.button) == "cancel" ? e.cmdCancel : e.cmdQuit;
            QTest::mouseClick(b, Qt::LeftButton);
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(editor.resultCode(), c.code);
        EXPECT_EQ(editor.QVContainer->caption(), c.caption);
        EXPECT_EQ(editor.mTexto, c.out);
        EXPECT_FALSE(editor.isVisible());
        // Only OK hands back rich text, and it has to say the same as the plain output. After the
        // other two buttons the rich output must be empty as well.
        if (c.code == 4) {
            // A failed ASSERT leaves the whole test, so the rows after this one would not run.
            ASSERT_TRUE(qv::richtext::isRtf(editor.mTextoRTF));
            EXPECT_EQ(qv::richtext::rtfToPlainText(editor.mTextoRTF), c.out);
        } else {
            EXPECT_TRUE(editor.mTextoRTF.isEmpty());
        }
    }
}

// The text goes through the editor unedited, so whatever is lost between mTexto and mTextoRTF is
// lost by loading or writing it.
TEST_F(EditorTest, BoldInRichTextSurvivesTheRoundTrip)
{
    FEditorRTF editor;
    editor.mTexto = kRtf;
    ASSERT_EQ(show(editor, [](FEditorRTF &e) { e.cmdOK->click(); }), 4);
    EXPECT_TRUE(editor.mTextoRTF.contains(QStringLiteral("\\b"))) << editor.mTextoRTF.toStdString();
    // The í must be written back as its \'ed escape, and the word must come out in one piece,
    // without a control word splitting it.
    EXPECT_TRUE(editor.mTextoRTF.contains(QStringLiteral("l\\'ednea"))) << editor.mTextoRTF.toStdString();
}

TEST_F(EditorTest, ShownTextIsDrawnAndEmptyEditorIsBlank)
{
    // Dark pixels inside the editor's text area tell whether text was drawn.
    const auto darkPixels = [](const QImage &img) {
        // Grey runs from 0 (black) to 255 (white). Counting only values below 100 leaves out a
        // light background and the palest edges of smoothed letters.
        int dark = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 100;
        return dark;
    };
    for (const QString &text : {QStringLiteral("Observación de prueba con texto visible"), QString()}) {
        FEditorRTF editor;
        editor.mTexto = text;
        // No count can be -1, so if the driving code never runs both checks below fail, the blank
        // one included.
        int dark = -1;
        show(editor, [&](FEditorRTF &e) {
            // Grabs the viewport and not the whole edit, which keeps the frame and scroll bars out
            // of the count.
            dark = darkPixels(e.rtfTexto->textEdit()->viewport()->grab().toImage());
            // A grabbed pixmap is measured in device pixels and the widget in logical ones, so the
            // two sizes agree at a device pixel ratio of 1.
            const QImage whole = e.grab().toImage();
            EXPECT_EQ(whole.size(), e.size());
            e.cmdCancel->click();
        });
        // The blank case must be exactly 0, since one stray dark pixel would mean something was
        // drawn. The text case only needs to pass a low bar, because the real count varies with
        // the font.
        if (text.isEmpty())
            EXPECT_EQ(dark, 0);
        else
            EXPECT_GT(dark, 20);
    }
}

// Window size -> places the layout rules give, in twips.
void expectLayout(const FEditorRTF &e)
{
    // The frame is the window less 60 by 50 twips, and the text area is the frame less 200 by
    // 1200. A window of 6000 by 4000 twips gives a frame of 5940 by 3950 and a text area of 5740
    // by 2750. Sums are done in twips and turned into pixels last.
    const int frameW = FDialog::twips(e.width()) - 60, frameH = FDialog::twips(e.height()) - 50;
    EXPECT_EQ(e.QVContainer->width(), FDialog::px(frameW));
    EXPECT_EQ(e.QVContainer->height(), FDialog::px(frameH));
    EXPECT_EQ(e.rtfTexto->width(), FDialog::px(frameW - 200));
    EXPECT_EQ(e.rtfTexto->height(), FDialog::px(frameH - 1200));
    // The quit button's right edge stays 50 twips inside the frame: in a frame 5940 wide, a button
    // 300 wide starts at 5590.
    EXPECT_EQ(e.cmdQuit->x(), FDialog::px(frameW - FDialog::twips(e.cmdQuit->width()) - 50));
    EXPECT_LT(e.cmdMaximizar->x(), e.cmdQuit->x());
    // From here on mostly order is checked, not distance: the line lies below the text, OK below
    // the line, and cancel to the left of OK.
    EXPECT_GT(e.Line1->y(), e.rtfTexto->y() + e.rtfTexto->height());
    EXPECT_GT(e.cmdOK->y(), e.Line1->y());
    EXPECT_EQ(e.cmdOK->x() + e.cmdOK->width(), e.rtfTexto->width()); // right edges
    EXPECT_LT(e.cmdCancel->x() + e.cmdCancel->width(), e.cmdOK->x());
    EXPECT_LE(e.QVContainer->geometry().bottom(), e.height());
    EXPECT_LE(e.cmdOK->geometry().bottom(), e.QVContainer->height());
}

// Checks the layout in three states within one showing: as opened, maximised, and restored.
TEST_F(EditorTest, MaximiseAndRestoreApplyTheLayoutEachTime)
{
    FEditorRTF editor;
    QSize normal, maximised;
    show(editor, [&](FEditorRTF &e) {
        normal = e.size();
        expectLayout(e);
        e.cmdMaximizar->click();
        // The window state can change before the new size arrives, so both are waited for.
        // Measuring the layout after the first wait alone could read the old size.
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.isMaximized(); }, 30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.size() != normal; }, 30000));
        maximised = e.size();
        expectLayout(e);
        // The same button restores the window, which must come back to exactly its earlier size.
        e.cmdMaximizar->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !e.isMaximized(); }, 30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return e.size() == normal; }, 30000)) << e.size().width() << "x" << e.size().height();
        expectLayout(e);
        e.cmdOK->click();
    });
    EXPECT_GT(maximised.width(), normal.width());
}

TEST_F(EditorTest, OnlyTheLeftButtonDragsTheWindow)
{
    FEditorRTF editor;
    show(editor, [](FEditorRTF &e) {
        const QPoint start = e.pos();
        const QPoint at(40, 10); // on the frame's caption bar
        // The whole right-button gesture runs first and must leave the window where it was, so the
        // left-button drag below starts from a known position.
        QTest::mousePress(e.QVContainer, Qt::RightButton, {}, at);
        QTest::mouseMove(e.QVContainer, at + QPoint(50, 30));
        QTest::mouseRelease(e.QVContainer, Qt::RightButton, {}, at + QPoint(50, 30));
        EXPECT_EQ(e.pos(), start);
        QTest::mousePress(e.QVContainer, Qt::LeftButton, {}, at);
        // The move is built by hand because it must report the left button as held and carry its
        // own global position. The pointer travels (50, 30) from the press point, and the window
        // has to move by the same amount.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(50, 30)), e.QVContainer->mapToGlobal(QPointF(at + QPoint(50, 30))),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&e, &move);
        QTest::mouseRelease(&e, Qt::LeftButton, {}, at + QPoint(50, 30));
        EXPECT_EQ(e.pos(), start + QPoint(50, 30));
        e.cmdCancel->click();
    });
}

TEST_F(EditorTest, FadesInTwentyFiveTicksAndBeepsOnce)
{
    FEditorRTF editor;
    EXPECT_EQ(editor.fadeLevel(), 10);
    EXPECT_TRUE(editor.tmrFade->isActive()); // from load, not from showing
    EXPECT_EQ(editor.tmrFade->interval(), 100);
    // With the timer stopped, the ticks counted below are only those the loop makes.
    editor.tmrFade->stop();
    ASSERT_FALSE(editor.tmrFade->isActive());
    int ticks = 0;
    // The beep marks the end of the fade. The limit of 100 stops the loop if it never comes.
    while (editor.beeps() == 0 && ticks < 100) {
        editor.fadeTick();
        ++ticks;
    }
    // At the timer's 100 ms interval, 25 ticks make a fade of about 2.5 seconds.
    EXPECT_EQ(ticks, 25);
    EXPECT_DOUBLE_EQ(editor.windowOpacity(), 1.0);
    EXPECT_EQ(editor.beeps(), 1);
    // A tick arriving after the fade has ended must not beep a second time.
    editor.fadeTick(); // a late tick
    EXPECT_EQ(editor.beeps(), 1);
}

TEST_F(EditorTest, UnattendedAnswersWithoutShowing)
{
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    // One answer is queued for two dialogs: the first takes it and returns 4, the second finds the
    // queue empty.
    ui->queueAnswer(QStringLiteral("OK"));
    {
        FEditorRTF editor;
        editor.mTitle = QStringLiteral("Edición de Prorrogas");
        editor.mTexto = kRtf;
        EXPECT_EQ(editor.ShowForm(), 4);
        EXPECT_EQ(editor.mTexto, QStringLiteral("Primera línea\nSegunda"));
    }
    {
        FEditorRTF editor; // the unattended default declines
        editor.mTexto = QStringLiteral("Algo");
        EXPECT_EQ(editor.ShowForm(), 1);
        EXPECT_TRUE(editor.mTexto.isEmpty());
    }
    // The service records both dialogs in order, the declined one too, with the caption each would
    // have had.
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].kind, "dialog");
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Edición de Prorrogas"));
    EXPECT_EQ(ui->shown()[0].answer, "OK");
    EXPECT_EQ(ui->shown()[1].title, "Editor");
}

// Dialogs really run; file dialogs answer from the script.
class DriveUi : public qv::ui::UnattendedUi
{
public:
    bool isUnattended() const override { return false; }
    // Replaces the base's scripted answer with a real exec, and asks `pressed` for the button only
    // once the dialog has closed. The description passed in is not recorded, so these dialogs do
    // not show up in shown().
    QString runModal(QDialog *dialog, qv::ui::Shown, const std::function<QString()> &pressed) override
    {
        dialog->exec();
        return pressed ? pressed() : QString();
    }
};

TEST_F(EditorTest, EscapeDoesNotCloseAndTheEditorsFileButtonsKeepRichText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texto.rtf"));
    // Ownership passes to UiServices in the install call, so a plain pointer is kept for queueing
    // answers later.
    auto owned = std::make_unique<DriveUi>();
    DriveUi *ui = owned.get();
    qv::ui::UiServices::install(std::move(owned));
    FEditorRTF editor;
    editor.mTexto = kRtf;
    const int code = show(editor, [&](FEditorRTF &e) {
        // A plain QDialog is rejected by Escape, so the editor has to stop that key itself.
        QTest::keyClick(&e, Qt::Key_Escape);
        EXPECT_TRUE(e.isVisible());
        // The answer must be queued before the click, because the file request is made and
        // answered while the click is being handled.
        ui->queueAnswer(file);
        e.rtfTexto->cmdSave->click();
        // Emptying the editor between saving and opening proves that the text returned at the end
        // was read from the file.
        e.rtfTexto->cmdNew->click();
        EXPECT_TRUE(e.rtfTexto->text().isEmpty());
        ui->queueAnswer(file);
        e.rtfTexto->cmdOpen->click();
        e.cmdOK->click();
    });
    EXPECT_EQ(code, 4);
    EXPECT_EQ(editor.mTexto, QStringLiteral("Primera línea\nSegunda"));
    EXPECT_TRUE(editor.mTextoRTF.contains(QStringLiteral("\\b")));
    // Two entries, both file requests: DriveUi runs the editor dialog itself without recording it.
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].kind, "save-file");
    EXPECT_EQ(ui->shown()[1].kind, "open-file");
}

// The editor's "Abrir" never reads the open database's files, nor its
// "Guardar" writes over them: pasted into the real dialog, the dialog
// refuses; answered by a service without a dialog (a script), the editor
// refuses. The text stays as it was, and SQLite's locks stay with it.
TEST_F(EditorTest, OpenAndSaveRefuseTheOpenDatabasesFiles)
{
    qv::ui::testing::HeldCopy held;
    ASSERT_TRUE(held.error.isEmpty()) << held.error.toStdString();
    const QString wal = held.path + QStringLiteral("-wal");
    // The messages name the file with native separators, while the path typed into the dialog is
    // the one the copy reports.
    const QString db = QDir::toNativeSeparators(held.path);
    const QString noOpen = QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Abrir. Elija Otro Archivo");
    const QString noSave =
        QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Reemplazar. Elija Otro Nombre");
    QVEditorCtl editor;
    editor.setTextRTF(kRtf);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    const QString text = editor.text();

    // Given to the dialog, as a person does.
    const auto typed = [&](QToolButton *button, const QString &name) {
        QString told;
        bool openAfter = false;
        // Both watchers are set before the action that opens their window, since the click and the
        // Return key each block while a modal window is up. The inner one keeps the message's
        // text, and the line after the key press sees whether the file dialog survived the
        // refusal.
        qv::ui::testing::whenModal("QFileDialog", [&](QWidget *dialog) {
            // This is the object name of the name field in Qt's own file dialog; a native platform
            // dialog has no such child.
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(field);
            qv::ui::testing::pasteInto(field, name);
            qv::ui::testing::whenModal("QMessageBox", [&](QWidget *box) { told = static_cast<QMessageBox *>(box)->text(); }, 5000);
            QTest::keyClick(field, Qt::Key_Return);
            openAfter = dialog->isVisible();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(openAfter) << "the dialog closed on " << name.toStdString();
        return told;
    };
    EXPECT_EQ(typed(editor.cmdOpen, held.path).toStdString(), noOpen.arg(db).toStdString());
    EXPECT_EQ(typed(editor.cmdOpen, wal).toStdString(), noOpen.arg(db + QStringLiteral("-wal")).toStdString());
    EXPECT_EQ(typed(editor.cmdSave, held.path).toStdString(), noSave.arg(db).toStdString());
    EXPECT_EQ(editor.text(), text);

    // Answered without a dialog.
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->queueAnswer(held.path);
    QTest::mouseClick(editor.cmdOpen, Qt::LeftButton);
    ui->queueAnswer(wal);
    QTest::mouseClick(editor.cmdSave, Qt::LeftButton);
    // Joining the messages lets one comparison check their number, order and wording: first the
    // refused open of the database, then the refused save over its -wal file.
    EXPECT_EQ(ui->shownTexts(QStringLiteral("message")).join(QLatin1Char('|')).toStdString(),
              (QStringList{noOpen.arg(db), noSave.arg(db + QStringLiteral("-wal"))}).join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(editor.text(), text);

    // POSIX drops all of a process's locks on a file when any descriptor for that file is closed.
    // Merely opening and closing the database to look at it would therefore lose SQLite's locks,
    // even with nothing written.
    EXPECT_TRUE(qv::ui::testing::sqliteLocksHeldOn(held.path))
        << "database " << qv::ui::testing::posixLocksHeldOn(held.path) << ", -shm "
        << qv::ui::testing::posixLocksHeldOn(held.path + QStringLiteral("-shm")) << " locks left";
    EXPECT_TRUE(held.db.exec(QStringLiteral("Select Count(*) From Gerencias"))) << held.db.lastError().toStdString();
    qv::ui::forgetDialogFolder();
}

// A template dialog with combos; the load fills them from their Tags.
class ComboDialog : public FDialog
{
public:
    // The combos and their Tags must exist before Form_Load, which does the filling. Each combo is
    // a child of QVContainer, which deletes it.
    explicit ComboDialog(const QStringList &tags) : FDialog(QStringLiteral("FCombos"), 10, 6000, 3000)
    {
        for (const QString &tag : tags) {
            auto *c = new QComboBox(QVContainer);
            c->setProperty("Tag", tag);
            combos << c;
        }
        Form_Load();
    }
    QList<QComboBox *> combos;
    bool fillAgain() { return FillCombosFromTags(); }
};

using ComboTest = test::RuntimeFixture;

// A Tag holds either items parted by "|" or a Select. A query row becomes "first column - second
// column", so (3, 'Bajo') reads "3 - Bajo".
TEST_F(ComboTest, TagsFillCombosFromListsAndQueries)
{
    exec("Create Table ComboPrueba ( RiesgoId Integer, Descripcion Text )");
    exec("Insert Into ComboPrueba Values (1, 'Alto'), (2, 'Medio'), (3, 'Bajo')");
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    ComboDialog d({QStringLiteral("1 - Si|2 - No"), QStringLiteral("Select RiesgoId, Descripcion From ComboPrueba Order By RiesgoId")});
    ASSERT_NE(d.dataAccess(), nullptr);
    ASSERT_EQ(d.combos[0]->count(), 2);
    EXPECT_EQ(d.combos[0]->itemText(1), "2 - No");
    ASSERT_EQ(d.combos[1]->count(), 3);
    EXPECT_EQ(d.combos[1]->itemText(2), "3 - Bajo");
    ASSERT_NE(d.lastComboRecordset(), nullptr);
    EXPECT_EQ(d.lastComboRecordset()->recordCount(), 3);

    // ComboValue gives the number that leads the chosen item: index 1 of the first combo, "2 -
    // No", gives 2, and index 2 of the second, "3 - Bajo", gives 3. With nothing selected (index
    // -1) it gives 0.
    struct Read { int combo; int index; qint32 value; };
    for (const Read &r : {Read{0, 1, 2}, Read{1, 2, 3}, Read{1, -1, 0}}) {
        d.combos[r.combo]->setCurrentIndex(r.index);
        EXPECT_EQ(ComboValue(d.combos[r.combo]), r.value) << r.combo << " " << r.index;
    }
}

TEST_F(ComboTest, AFailedQueryLeavesOnlyItsComboEmpty)
{
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    // The failing query sits between two good lists, so the filled third combo shows that loading
    // went on past the failure.
    ComboDialog d({QStringLiteral("A|B"), QStringLiteral("Select Nada From TablaQueNoExiste"), QStringLiteral("C|D")});
    // No rows (a failed query gives none) leave the combo empty; the rest are filled.
    EXPECT_EQ(d.combos[0]->count(), 2);
    EXPECT_EQ(d.combos[1]->count(), 0);
    EXPECT_EQ(d.combos[2]->count(), 2);
}

} // namespace
