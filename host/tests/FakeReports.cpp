// A stand-in reports module for the host's tests: its entry object echoes
// every property write, asks one question and one folder through the UI
// service, writes what it learnt into that folder, and raises on request.
#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "ui/UiServices.h"

#include <QFile>
#include <cstdio>

namespace {

// Records the request's properties and plays one report run, echoing each step to stderr so that a
// test can compare their order. Build reads ObjectName back from the stored values, so it has to
// be written before Build is called. The answer to the question ends up in a file in the chosen
// folder.
void trace(const QString &line)
{
    std::fprintf(stderr, "fake QvInformes: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

class CObject : public qv::Object
{
public:
    CObject()
    {
        // Read while the object is being created, so a variable set by the host after that point
        // would show here as empty.
        trace(QStringLiteral("created, QUOVANT_DB=%1").arg(qEnvironmentVariable("QUOVANT_DB")));
        for (const char *name : {"ApplicationName", "ObjectName", "ReportId", "Preview", "ExportFormat",
                                 "PaperSize", "PaperOrientation", "FileSource", "ReportParameter",
                                 "ReportFilter"}) {
            // Both lambdas keep their own copy of the name, as they run long after the loop has
            // ended.
            const QString n = QString::fromLatin1(name);
            addProperty(n, [this, n] { return m_values.value(n); },
                        [this, n](const qv::Variant &v) {
                            m_values.insert(n, v);
                            // The type name is part of the echo, so 2 passed as text instead of a
                            // Long would show.
                            trace(QStringLiteral("%1 = %2 (%3)").arg(n, v.toText(), v.typeName()));
                        });
        }
        addMethod(QStringLiteral("Build"), [this](qv::VariantList &) { return build(); });
        addMethod(QStringLiteral("Kill"), [](qv::VariantList &) {
            trace(QStringLiteral("Kill"));
            return qv::Variant(false);
        });
    }
    QString className() const override { return QStringLiteral("QvInformes.CObject"); }

private:
    qv::Variant build()
    {
        // The code is traced as received but upper-cased here: "c04r01" gives RC04R01.txt.
        const QString code = m_values.value(QStringLiteral("ObjectName")).toText().toUpper();
        // This one code raises before any window is shown.
        if (code == QLatin1String("C05R03"))
            throw qv::AutomationError(5, QStringLiteral("[QvInformes.Build]"),
                                      QStringLiteral("Invalid procedure call or argument"));
        auto &ui = qv::ui::UiServices::instance();
        const QString answer = ui.runModal(
            nullptr,
            qv::ui::Shown{QStringLiteral("message"), QStringLiteral("Quovant - Módulo de Informes y Reportes"),
                          QStringLiteral("¿Desea continuar?"), {QStringLiteral("Yes"), QStringLiteral("No")}, {}, 0},
            {});
        const auto folder = ui.browseForFolder(nullptr, QStringLiteral("Seleccione la carpeta"));
        // A cancelled folder dialog returns the same false as a finished run; the trace line tells
        // the two apart.
        if (!folder) {
            trace(QStringLiteral("no folder"));
            return false;
        }
        QFile out(*folder + QStringLiteral("/R") + code + QStringLiteral(".txt"));
        if (out.open(QIODevice::WriteOnly))
            out.write(QStringLiteral("answer=%1 unattended=%2\n").arg(answer).arg(ui.isUnattended()).toUtf8());
        trace(QStringLiteral("wrote ") + out.fileName());
        return false;
    }

    QHash<QString, qv::Variant> m_values;
};

} // namespace

QV_REGISTER_CLASS("QvInformes.CObject", CObject)
