// Texts of a generated database that run over pages: some observations'
// descriptions, auditor's comments and auditee's answers of one to three
// pages at the widths the report layouts give them, and the first audit's
// objective and conclusion longer than a page of the final report. Written
// as an auditor writes them: paragraphs (CR LF between them) of sentences
// with accents, «», quotes, apostrophes, dashes, amounts and dates.
// Header-only, as the generator's names.
#pragma once
#include <QString>
#include <QStringList>

namespace qv::data::generator {

class LongTexts
{
public:
    explicit LongTexts(bool on) : m_on(on) {}

    // Observation `n` (from 1) of its audit: the first has a description
    // that fills most of a page in a wide column (4,500 twips at 9 pt) and
    // a comment of two paragraphs, the second a comment and an answer of
    // about a page, the third a description of two and a half pages; the
    // others keep `text`.
    QString description(int n, const QString &text) const
    {
        const int count = !m_on ? 0 : n == 1 ? 4 : n == 3 ? 13 : 0;
        return count ? text + QStringLiteral("\r\n") + paragraphs(count, n) : text;
    }
    QString comment(int n, const QString &text) const
    {
        const int count = !m_on ? 0 : n == 1 ? 2 : n == 2 ? 5 : 0;
        return count ? text + QStringLiteral("\r\n") + paragraphs(count, n + 1) : text;
    }
    QString answer(int n, const QString &text) const
    {
        return m_on && n == 2 ? text + QStringLiteral("\r\n") + paragraphs(5, n + 2) : text;
    }
    // The audit's objective and conclusion: the first audit's run over a
    // page of the final report.
    QString auditObjective(int a, const QString &text) const
    {
        return m_on && a == 1 ? text + QStringLiteral("\r\n") + paragraphs(12, 3) : text;
    }
    QString auditConclusion(int a, const QString &text) const
    {
        return m_on && a == 1 ? text + QStringLiteral("\r\n") + paragraphs(12, 5) : text;
    }

private:
    // `count` paragraphs of about seventy words each, the sentences taken
    // in turn from `from`.
    static QString paragraphs(int count, int from)
    {
        static const char *const kSentences[] = {
            "En el arqueo sorpresivo del 03/03/2009 se detectó un faltante de $ 1.250,50 en la caja N.º 2, que el "
            "cajero repuso el mismo día sin dejar constancia de su origen.",
            "El Jefe de Operaciones manifestó que «la diferencia obedece a un error de carga» y que el control "
            "diario se reforzará a partir del próximo ejercicio.",
            "De los cuarenta y dos legajos revisados — del 1.º de marzo al 31 de agosto — doce carecían de la firma "
            "del responsable del área o de la constancia de su revisión mensual.",
            "La Agencia \"O'Brien\" no concilia las cuentas corresponsales en dólares desde hace más de ciento ochenta "
            "días; las partidas pendientes suman $ 38.400 y no se depuraron.",
            "Según el manual de procedimientos (versión 2008, capítulo 4), la doble custodia de las llaves del tesoro "
            "es obligatoria; sin embargo, ambas quedan en poder del mismo funcionario.",
            "Se solicitó a la Gerencia de Control Interno que informe las acciones adoptadas antes del 30/06/2010; "
            "a la fecha de este informe no se recibió respuesta.",
            "El área auditada señaló que 'la rotación del personal' dificultó el cumplimiento del cronograma, "
            "argumento que no alcanza a explicar las demoras observadas.",
            "Recomendamos designar un responsable por oposición, dejar constancia de cada revisión — fecha, firma y "
            "alcance — y elevar un informe trimestral al Comité de Auditoría.",
        };
        constexpr int n = int(sizeof kSentences / sizeof *kSentences);
        QStringList out;
        int next = from;
        for (int p = 0; p < count; ++p) {
            QStringList sentences;
            int words = 0;
            while (words < 70) {
                const QString s = QString::fromUtf8(kSentences[next++ % n]);
                words += int(s.count(QLatin1Char(' '))) + 1;
                sentences << s;
            }
            out << sentences.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral("\r\n"));
    }

    bool m_on;
};

} // namespace qv::data::generator
