// The register screen on a scratch copy of the demo database, made as the
// entry object makes it, with the unattended UI answering and recording.
#pragma once
#include "RuntimeFixture.h"

#include "register/FObservacionesABM.h"
#include "ui/UnattendedUi.h"

#include <QPointer>
#include <QWidget>

namespace QvSeguimiento {
class FSearch;
class QVEditorCtl;
} // namespace QvSeguimiento

namespace QvSeguimiento::test {

class RegisterFixture : public RuntimeFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the module settings for `user` and makes the screen in `mode`,
    // for observation `key` when above 0. Fails the test when MakeForm does.
    FObservacionesABM *open(const QString &mode, double key = 0, const QString &user = QStringLiteral("admin"));
    // Loads the settings as Build does, without making a screen.
    void loadSettings(const QString &user);
    // One value of the database copy.
    QString scalar(const QString &sql);
    // One value read straight from the copy, in SQLite's own dialect; the
    // error in angle brackets when there is none.
    QString raw(const QString &sql);

    // The screen's window made the active one, as a person's clicks need.
    void activate();
    // A click on tab `k` of the detail tabs.
    void clickTab(int k);
    // A click into the rich-text editor, then `text` typed at its end.
    void typeInEditor(QVEditorCtl *editor, const QString &text);
    // A dialog the screen opened, shown over the screen's window and made
    // active, so a test works it as a person does.
    void showOverScreen(QDialog *dialog);
    // In the search dialog the screen opened, shown over the screen, the
    // row whose `key` reads `value` double-clicked, as a person chooses it.
    void chooseInSearch(FSearch *search, const QString &key, const QString &value);
    // The header of a new observation typed in: entity chosen by mouse, the
    // audit, its name and the observation `name` typed, the description
    // typed on its tab.
    void typeNewObservation(const QString &name);
    // A dialog a register command opened, worked as a person works it:
    // in the search the row of observation `chosenInSearch` double-clicked;
    // a comment typed; the third attribute ticked; a risk of type `riskType`
    // with its comment, a recommendation, a request to "silv…" or an answer
    // typed; 5 days of extension; then Ok. A dialog still open after Ok
    // (its write refused) is closed with Cancel.
    void workDialog(QDialog *dialog);
    int chosenInSearch = 27;
    QString riskType = QStringLiteral("1 - ");
    // Messages shown since the last clear.
    QStringList messages() const { return ui->shownTexts(QStringLiteral("message")); }

    qv::ui::UnattendedUi *ui = nullptr;
    QWidget container;
    QPointer<FObservacionesABM> screen;
};

} // namespace QvSeguimiento::test
