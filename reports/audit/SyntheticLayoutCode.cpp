// Code-behind of the synthetic and internal-audit layouts: the audit's
// header texts become rich text as the header band formats, the
// considerations block hides when it says nothing, a missing answer or
// recommendation gives way to its fixed text, and the internal-audit
// observations are numbered through the report with their regularisation
// date chosen. What a grown text pushes down is the engine's to move.
#include "audit/SyntheticTexts.h"

#include "report/Layout.h"

#include <memory>

namespace QvInformes::audit {
namespace {

using qv::report::Layout;
using namespace synthetic;

QString textOf(Layout &l, const char *name) { return l.control(QLatin1String(name))->text(); }

void setRich(Layout &l, const char *name, const QString &rtf)
{
    l.control(QLatin1String(name))->setProperty(QStringLiteral("TextRTF"), rtf);
}

void headerTexts(Layout &l)
{
    setRich(l, "FObjetivoAuditoriaRTF", headerRichText(textOf(l, "FObjetivoAuditoria")));
    setRich(l, "FAlcanceAuditoriaRTF", headerRichText(textOf(l, "FAlcanceAuditoria")));
    setRich(l, "FComentarioAuditoriaRTF", headerRichText(textOf(l, "FComentarioAuditoria")));
    const Considerations c = considerations(textOf(l, "FCosideracionAuditoria"));
    if (c.shown) {
        setRich(l, "FCosideracionAuditoriaRTF", c.richText);
    } else {
        l.control(QStringLiteral("lblCosideracionAuditoria"))->setProperty(QStringLiteral("Visible"), false);
        l.control(QStringLiteral("FCosideracionAuditoriaRTF"))->setProperty(QStringLiteral("Visible"), false);
    }
}

void syntheticCode(Layout &l) { l.onFormat(QStringLiteral("GRPCabeceraH"), headerTexts); }

void syntheticWithAnswers(Layout &l)
{
    syntheticCode(l);
    l.onFormat(QStringLiteral("Detail"), [](Layout &r) {
        auto answer = r.control(QStringLiteral("FComentarioAuditado"));
        // A stored RTF answer stays whole; the engine prints its words.
        if (answer->text().size() < 5)
            answer->setProperty(QStringLiteral("Text"), SinRespuesta);
    });
}

void internalAuditCode(Layout &l)
{
    auto counter = std::make_shared<qint32>(0);
    l.onFormat(QStringLiteral("ReportHeader"), [counter](Layout &) { *counter = 0; });
    l.onFormat(QStringLiteral("Detail"), [counter](Layout &r) {
        ++*counter;
        setRich(r, "FObservacionDescripcionRTF", observationRichText(textOf(r, "FObservacionDescripcion")));
        setRich(r, "FConsecuenciaRTF", observationRichText(textOf(r, "FConsecuencia")));
        setRich(r, "FComentarioAuditadoRTF", observationRichText(orMissing(textOf(r, "FComentarioAuditado"), SinRespuesta)));
        setRich(r, "FRecomendacionRTF", observationRichText(orMissing(textOf(r, "FRecomendacion"), SinRecomendacion)));
        const CorrectionLine date = correctionLine(r.control(QStringLiteral("FCorreccionReal"))->value(),
                                                   r.control(QStringLiteral("FCorreccionEstimada"))->value());
        r.control(QStringLiteral("lblCorreccionEstimada"))->setProperty(QStringLiteral("Caption"), date.caption);
        r.control(QStringLiteral("FCorreccionEstimada"))->setProperty(QStringLiteral("Text"), date.date);
        r.control(QStringLiteral("FObservacionNumero"))->setProperty(QStringLiteral("Text"), QString::number(*counter));
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R31, syntheticWithAnswers)
QV_REGISTER_LAYOUT_CODE(RC04R34, syntheticCode)
QV_REGISTER_LAYOUT_CODE(RC04R35, syntheticCode)
QV_REGISTER_LAYOUT_CODE(RC04R36, internalAuditCode)

} // namespace QvInformes::audit
