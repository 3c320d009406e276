// An observation begun with "Nueva" has no key until its first save: every
// detail command that writes under the key or mails about it does nothing
// before (its button off, as a tab change leaves it, or the command refused
// with a sentence asking to save first), and the same commands store under
// the new key once the observation is saved. The notice mail goes to the
// mail client's loopback SMTP server.
#include "RegisterFixture.h"

#include "GridInput.h"
#include "SmtpTestServer.h"
#include "data/SqliteConnection.h"
#include "grid/Grid.h"
#include "mail/CMail.h"
#include "register/FAtributosABM.h"
#include "register/RegisterDialogs.h"
#include "runtime/FEditorRTF.h"
#include "runtime/FSearch.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QVEditorCtl.h"
#include "system/SettingsStore.h"
#include "widgets/ComboBox.h"
#include "widgets/TabControl.h"
#include "widgets/TextBox.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <sqlite3.h>

using namespace QvSeguimiento;
using QvSeguimiento::test::RegisterFixture;
namespace T = qv::widgets::testing;

namespace {

// The observation the relation chooses: a main one with nothing under it.
constexpr int kRelated = 27;
const QString kSaveFirst = QStringLiteral("Atención, Primero Debe Grabar la Observación");

class RegisterUnsavedTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        ASSERT_TRUE(server.isRunning()) << server.error().toStdString();
        qv::sys::SettingsStore::setValue(CMail::settingsSection(), QStringLiteral("RemotePort"), int(server.port()));
        open(QStringLiteral("ADM"), 0, QStringLiteral("mfernandez"));
        Settings().mMailServer = QStringLiteral("127.0.0.1");
        ASSERT_FALSE(Settings().mEMail.isEmpty());
        ui->answerYes = true;
        activate();
        chosenInSearch = kRelated;
        ui->onDialog = [this](QDialog *dialog, const qv::ui::Shown &what) {
            if (what.kind == QLatin1String("message"))
                return;
            shown << QString::fromLatin1(dialog->metaObject()->className());
            workDialog(dialog);
        };
    }

    bool clickDetail(const QString &key) { return T::clickToolbar(screen->TBarDetail, key); }
    bool detailEnabled(const QString &key) const { return screen->TBarDetail->buttonEnabled(key); }
    // The first state item the user may choose other than the state held.
    QAction *otherState() const
    {
        for (QAction *item : screen->mnuEstado)
            if (item->isEnabled() && item->data().toInt() != screen->mObservacionActual.EstadoId)
                return item;
        return nullptr;
    }

    // How many rows of the database carry key -1: every table with an
    // observation key, and the relations to another observation.
    QString rowsWithoutKey()
    {
        qv::data::SqliteConnection db;
        if (!db.open(m_database))
            return QStringLiteral("<no database>");
        QStringList tables;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db.handle(),
                           "Select m.name From sqlite_master m, pragma_table_info(m.name) p Where m.type = 'table' "
                           "And p.name = 'ObservacionSeguimientoId' Order By m.name",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        QStringList found;
        for (const QString &table : tables) {
            const QString n = raw(QStringLiteral("Select Count(*) From %1 Where ObservacionSeguimientoId = -1").arg(table));
            if (n != QLatin1String("0"))
                found << table + QLatin1Char(' ') + n;
        }
        const QString related =
            raw(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionRelacionId = -1"));
        if (related != QLatin1String("0"))
            found << QStringLiteral("ObservacionRelacionId ") + related;
        return tables.size() >= 7 ? found.join(QStringLiteral(", ")) : QStringLiteral("<tables not found>");
    }
    // Every row of every table an observation's change touches, counted.
    QString counts()
    {
        QStringList all;
        for (const char *t : {"ObservacionesSeguimiento", "ObservacionesSeguimientoHistorico",
                              "ObservacionesSeguimientoAcciones", "ObservacionesSeguimientoRiesgos",
                              "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoPedidos",
                              "ObservacionesSeguimientoAtributos"})
            all << raw(QStringLiteral("Select Count(*) From ") + QString::fromLatin1(t));
        all << raw(QStringLiteral("Select Group_Concat(ObservacionRelacionId) From ObservacionesSeguimiento"));
        return all.join(QLatin1Char('|'));
    }

    SmtpTestServer server;
    QStringList shown;
};

// One detail command as a person gives it: its tab, a row chosen where it
// acts on one, then its button, or its menu's button and item; and what it stores
// under the observation's key `%1` once the observation has one.
struct Command
{
    const char *what;
    int tab;
    // A button of the detail toolbar, or the main toolbar's button whose
    // menu's item gives the command ("BTN_PRO" its first, "BTN_VAL" a state).
    const char *button;
    int row;              // the row of the tab's grid to choose first, -1 none
    const char *stored;   // a query of what it stored
    const char *expected; // its answer after the save
};

const Command kCommands[] = {
    {"Atributos", 0, "ATT_OBS", -1,
     "Select Atributo003 From ObservacionesSeguimientoAtributos Where ObservacionSeguimientoId = %1", "1"},
    {"Riesgo", 3, "ADD_RIE", -1,
     "Select TipoRiesgoId || '|' || Comentario From ObservacionesSeguimientoRiesgos Where ObservacionSeguimientoId = %1",
     "1|Sin segunda firma."},
    {"Recomendación", 5, "ADD_REC", -1,
     "Select Recomendacion From ObservacionesSeguimientoRecomendaciones Where ObservacionSeguimientoId = %1",
     "Exigir doble firma."},
    {"Pedido", 7, "ADD_PED", -1,
     "Select AuditadoId || '|' || Date(FechaRespuesta) From ObservacionesSeguimientoPedidos Where "
     "ObservacionSeguimientoId = %1",
     "E101|1900-01-01"},
    {"Respuesta", 7, "VIE_RES", 0,
     "Select Respuesta From ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = %1", "Regularizado."},
    // Observation 27 (kRelated) comes under the new one, and is taken away again.
    {"Relacionar", 8, "ADD_REL", -1,
     "Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = 27 And %1 > 0", "%1"},
    {"Desvincular", 8, "DEL_REL", 0,
     "Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = 27 And %1 > 0", "0"},
    {"Prórroga", 0, "BTN_PRO", -1,
     "Select Count(*) From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = %1 And Accion Like "
     "'Solicitud de Prorroga%'",
     "1"},
    {"Cambio de estado", 0, "BTN_VAL", -1,
     "Select Count(*) From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = %1 And Accion Like "
     "'Cambiar a Estado%'",
     "1"},
};

TEST_F(RegisterUnsavedTest, DetailCommandsWaitForTheFirstSaveThenStoreUnderTheNewKey)
{
    FObservacionesABM *s = screen;
    ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_NEW")));
    ASSERT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    const QString before = counts();
    // Each command as it comes: the menus' items through their buttons, as
    // far as nobody is there to choose (the menus open only for a person).
    const auto give = [&](const Command &c) {
        const QString button = QString::fromLatin1(c.button);
        if (button == QLatin1String("BTN_PRO")) {
            ASSERT_TRUE(T::clickToolbar(s->TBarMain, button));
            s->mnuProrrogaAdd->trigger();
        } else if (button == QLatin1String("BTN_VAL")) {
            ASSERT_TRUE(T::clickToolbar(s->TBarMain, button));
            QAction *item = otherState();
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            if (c.row >= 0)
                qv::grid::testing::clickRow(*s->GRDetail[c.tab], c.row);
            ASSERT_TRUE(clickDetail(button));
        }
    };
    const auto onDetailToolbar = [](const Command &c) { return !QByteArray(c.button).startsWith("BTN_"); };

    // Straight after "Nueva", without a tab change first: nothing opens,
    // nothing is written, nothing mailed.
    for (const Command &c : kCommands) {
        SCOPED_TRACE(c.what);
        shown.clear();
        ui->clear();
        if (onDetailToolbar(c)) {
            EXPECT_FALSE(detailEnabled(QString::fromLatin1(c.button)));
        }
        give(c);
        EXPECT_EQ(shown, QStringList());
        if (!onDetailToolbar(c)) {
            EXPECT_TRUE(messages().contains(kSaveFirst)) << messages().join(u'|').toStdString();
        }
        EXPECT_EQ(rowsWithoutKey(), QString());
        EXPECT_EQ(counts(), before);
    }
    EXPECT_TRUE(server.messages().isEmpty());

    // A first save that fails leaves the observation without a key, and the
    // commands wait still, on every tab.
    typeNewObservation(QStringLiteral("Arqueos sin segundo firmante"));
    exec(QStringLiteral("Create Trigger NoNew Before Insert On ObservacionesSeguimiento Begin "
                        "Select Raise(Abort, 'no'); End"));
    ui->clear();
    ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_SAV")));
    ASSERT_TRUE(messages().value(messages().size() - 1).startsWith(QStringLiteral("Se Produjo un Error al Grabar la Cabecera")))
        << messages().join(u'|').toStdString();
    EXPECT_EQ(s->mObservacionActual.ObservacionSeguimientoId, -1);
    for (const Command &c : kCommands) {
        SCOPED_TRACE(c.what);
        clickTab(c.tab);
        shown.clear();
        if (onDetailToolbar(c)) {
            EXPECT_FALSE(detailEnabled(QString::fromLatin1(c.button)));
        }
        give(c);
        EXPECT_EQ(shown, QStringList());
    }
    EXPECT_EQ(rowsWithoutKey(), QString());
    EXPECT_EQ(counts(), before);
    EXPECT_TRUE(server.messages().isEmpty());

    // Saved, the same commands store under the new key.
    exec(QStringLiteral("Drop Trigger NoNew"));
    clickTab(0);
    ui->clear();
    ASSERT_TRUE(T::clickToolbar(s->TBarMain, QStringLiteral("BTN_SAV")));
    ASSERT_EQ(messages().value(messages().size() - 1), QStringLiteral("La Observación Se Grabó con Exito"));
    const double key = s->mObservacionActual.ObservacionSeguimientoId;
    ASSERT_GT(key, 0);
    const QString id = QString::number(qint64(key));
    for (const Command &c : kCommands) {
        SCOPED_TRACE(c.what);
        clickTab(c.tab);
        shown.clear();
        give(c);
        EXPECT_EQ(raw(QString::fromUtf8(c.stored).arg(id)), QString::fromUtf8(c.expected).replace(QStringLiteral("%1"), id));
    }
    EXPECT_EQ(rowsWithoutKey(), QString());
    // The notice of the request, to its auditee.
    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages().first().value(QStringLiteral("subject")).toString(),
              QStringLiteral("Pedido de Regularización de Observación"));
}

} // namespace
