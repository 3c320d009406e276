// Both follow-up screens built through the module's entry object on a scratch
// copy of the demo database, with the unattended UI answering and recording.
#pragma once
#include "RuntimeFixture.h"

#include "automation/ClassRegistry.h"
#include "consoles/ObservationConsole.h"
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "grid/testing/GridInput.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <sqlite3.h>

namespace QvSeguimiento::test {

class ConsoleFixture : public RuntimeFixture
{
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        ui = qv::ui::UnattendedUi::install();
        ui->clear();
        container.resize(1024, 720);
        container.show();
    }
    void TearDown() override
    {
        entry.reset();
        for (ObservationConsole *s : container.findChildren<ObservationConsole *>())
            s->KillForm();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui->onDialog = nullptr;
        ui->answerYes = false;
        ui->clear();
        container.hide();
        RuntimeFixture::TearDown();
    }
    // Builds `code` as the host does, as `user`; the screen shown, or nullptr.
    template <class Screen> Screen *open(const QString &code, const QString &user = QStringLiteral("admin"))
    {
        setUser(user);
        entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
        entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&container));
        entry->set(QStringLiteral("ObjectName"), code);
        entry->call(QStringLiteral("Build"));
        ui->clear();
        for (Screen *s : container.findChildren<Screen *>())
            if (s->isVisible())
                return s;
        return nullptr;
    }
    qv::data::RecordsetPtr rows(const QString &sql)
    {
        qv::data::KDProcedure procedure;
        return procedure.getData(QStringLiteral("QvSeguimiento"), sql, qv::Variant::null(), 1);
    }
    QString scalar(const QString &sql)
    {
        auto r = rows(sql);
        return r && r->recordCount() > 0 ? r->value(0).toText() : QString();
    }
    // One value read straight from the copy, in SQLite's own dialect.
    QString raw(const QString &sql)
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
        sqlite3_finalize(st);
        return value;
    }
    // Messages shown, questions left out.
    QStringList informed() const
    {
        QStringList out;
        for (const qv::ui::Shown &s : ui->shown())
            if (s.kind == QLatin1String("message") && !s.buttons.contains(QLatin1String("Yes")))
                out << s.text;
        return out;
    }
    QStringList messages() const { return ui->shownTexts(QStringLiteral("message")); }

    // The grid row of observation `id`, or -1.
    static int rowOf(const ObservationConsole *s, int id)
    {
        for (int r = 0; r < s->GRDetail->rowCount(); ++r)
            if (int(s->RowObservacionId(r)) == id)
                return r;
        return -1;
    }
    // The rows of `ids` chosen by mouse: a click on the first, Ctrl+click on
    // each other. False when a row is not in the grid.
    static bool clickObservations(ObservationConsole *s, const QList<int> &ids)
    {
        for (int i = 0; i < ids.size(); ++i)
            if (!qv::grid::testing::clickRow(*s->GRDetail, rowOf(s, ids[i]), Qt::LeftButton,
                                             i == 0 ? Qt::NoModifier : Qt::ControlModifier))
                return false;
        return true;
    }
    // A right click on observation `id`'s row opens the pop-up; `item` is
    // then clicked, or, when null, the pop-up is closed with Escape. False
    // when the pop-up did not open or stayed open.
    static bool popUpOn(ObservationConsole *s, int id, QAction *item)
    {
        if (!qv::grid::testing::clickRow(*s->GRDetail, rowOf(s, id), Qt::RightButton))
            return false;
        QMenu *menu = s->mnuPopUp;
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
            return false;
        if (!item) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else {
            const QPoint at = menu->actionGeometry(item).center();
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        }
        const bool closed = QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
        if (!closed)
            qWarning() << "popup still open" << QApplication::activePopupWidget() << menu->activeAction();
        return closed;
    }

    qv::ui::UnattendedUi *ui = nullptr;
    qv::ObjectPtr entry;
    QWidget container;
};

} // namespace QvSeguimiento::test
