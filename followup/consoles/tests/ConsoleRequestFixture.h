// The request tests' screens on a demo copy, with a stand-in xdg-email first
// on PATH: it writes its arguments down, fails when STANDIN_EXIT says so, and
// runs STANDIN_SQL on the database in a process of its own (another user's
// change while the mail program is open); TEMP is a folder of the test's.
#pragma once
#include "ConsoleFixture.h"

#include "consoles/ObservationConsole.h"
#include "grid/Grid.h"
#include "register/RegisterDialogs.h"
#include "widgets/ComboBox.h"
#include "widgets/testing/UserInput.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>

namespace QvSeguimiento::test {

class ConsoleRequestTest : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // The stand-in mail program: its arguments, NUL-separated, to a file;
        // its exit code and error text from the environment.
        m_bin = m_dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(m_bin);
        m_args = m_dir.filePath(QStringLiteral("xdg-email.args"));
        QFile::remove(m_args);
        QFile script(m_bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "printf '%s\\0' \"$@\" > \"$STANDIN_ARGS\"\n"
                     "if [ -n \"$STANDIN_SQL\" ]; then \"$STANDIN_QVDB\" check \"$QUOVANT_DB\" \"$STANDIN_SQL\" >&2; fi\n"
                     "if [ -n \"$STANDIN_EXIT\" ]; then echo 'no se pudo abrir el correo' >&2; exit \"$STANDIN_EXIT\"; fi\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_bin) + ":" + m_path);
        qputenv("STANDIN_ARGS", QFile::encodeName(m_args));
        qunsetenv("STANDIN_EXIT");
        qunsetenv("STANDIN_SQL");
        qputenv("STANDIN_QVDB", QUOVANT_BINARY_DIR "/bin/qvdb");
        m_temp = m_dir.filePath(QStringLiteral("temp"));
        QDir().mkpath(m_temp);
        m_oldTemp = qgetenv("TEMP");
        qputenv("TEMP", QFile::encodeName(m_temp));
    }
    void TearDown() override
    {
        qputenv("PATH", m_path);
        qputenv("TEMP", m_oldTemp);
        qunsetenv("STANDIN_ARGS");
        qunsetenv("STANDIN_EXIT");
        qunsetenv("STANDIN_SQL");
        ConsoleFixture::TearDown();
    }
    // The audit view on audit 2009001 with `ids` selected.
    ObservationConsole *openWith(const QList<int> &ids, const QString &code = QStringLiteral("M01SOG"),
                                 const QString &user = QStringLiteral("admin"))
    {
        ObservationConsole *s = nullptr;
        if (code == QLatin1String("M01INF")) {
            auto *a = open<FAuditoriasSeguimiento>(code, user);
            if (a)
                a->SelectAuditoria(QStringLiteral("2009001"));
            s = a;
        } else {
            auto *c = open<FObservacionesSeguimiento>(code, user);
            if (c) {
                for (QCheckBox *box : c->chkEstadoId)
                    box->setChecked(false);
                c->optViewAs[1]->setChecked(true); // heading rows in between
                c->SearchObservaciones();
            }
            s = c;
        }
        if (!s)
            return nullptr;
        for (int r = 0; r < s->GRDetail->rowCount(); ++r) {
            const bool pick = ids.contains(int(s->RowObservacionId(r))) || s->GRDetail->isHeading(r);
            s->GRDetail->setRowSelected(r, pick);
        }
        ui->clear();
        return s;
    }
    QStringList standInArgs()
    {
        QFile f(m_args);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out = QString::fromUtf8(f.readAll()).split(QChar(0));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    QString attachment(const QStringList &args)
    {
        const int at = args.indexOf(QStringLiteral("--attach"));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
    }
    int requests() { return raw(QStringLiteral("Select Count(*) From ObservacionesSeguimientoPedidos")).toInt(); }
    QString maxPedido(int id)
    {
        return raw(QStringLiteral("Select Coalesce(Max(PedidoId),0) From ObservacionesSeguimientoPedidos Where "
                                  "ObservacionSeguimientoId = %1")
                       .arg(id));
    }

    QString m_bin, m_args, m_temp;
    QByteArray m_path, m_oldTemp;
};

// The request dialog's employee chosen as a person does: the dialog shown,
// its list dropped with a click and the employee clicked in it.
inline void chooseEmployeeWithMouse(FObservacionesPedidosABM *d, const QString &employee)
{
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    ASSERT_TRUE(qv::widgets::testing::chooseWithMouse(d->cboAuditadoId, employee));
}

} // namespace QvSeguimiento::test
