// The import screens on a scratch copy of the demo database, made as the
// entry object makes them, with the unattended UI answering and recording.
#pragma once
#include "RuntimeFixture.h"

#include "ui/UnattendedUi.h"

#include <QPointer>
#include <QWidget>

namespace qv::widgets {
class Toolbar;
}

namespace QvSeguimiento {
class ScreenForm;
}

namespace QvSeguimiento::test {

// Presses a toolbar button with the mouse, as a person does.
void ClickToolbar(qv::widgets::Toolbar *bar, const QString &key);
// Lets events run until the screen has unloaded or 10 s have passed; true
// when it has.
bool WaitUnloaded(const QPointer<ScreenForm> &screen);

class ImportFixture : public RuntimeFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the settings for `user` and makes a screen of type T; fails the
    // test when MakeForm does.
    template <class T>
    T *open(const QString &user = QStringLiteral("admin"))
    {
        loadSettings(user);
        auto *s = new T();
        screen = s;
        s->HWndContainer = wrap();
        EXPECT_TRUE(s->MakeForm());
        ui->clear();
        return s;
    }
    void loadSettings(const QString &user);
    QString scalar(const QString &sql);
    // Every value of the result, rows joined by ",", fields by "|"; dates as yyyy-MM-dd.
    QString values(const QString &sql);
    // "n|n|..." row counts of the six follow-up tables and of the history.
    QString counts();
    // "BTN_VAL" clicked with the disk of the database copy full (a file of
    // another program takes the rest of it until the click is answered): the
    // messages shown.
    QStringList storeOnAFullDisk(qv::widgets::Toolbar *bar);
    QStringList messages() const { return ui->shownTexts(QStringLiteral("message")); }

    qv::ui::UnattendedUi *ui = nullptr;
    QWidget container;
    QPointer<QWidget> screen;

private:
    qv::Variant wrap();
};

} // namespace QvSeguimiento::test
