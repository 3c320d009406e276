// Checks shared by the planning and rating report tests: the module's
// messages, the written text as a reader compares it, the phrases a
// report must and must not show, and the export of a report to a format.
#pragma once
#include "ReportRun.h"
#include "SqlRun.h"

#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace QvInformes::planning::test {

inline const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
inline const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");

// Compatibility forms folded and runs of white space made one space.
inline QString flat(const QString &text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

// The pages of a pdftotext output, without the empty one after the last form feed.
inline QStringList pagesOf(const QString &text)
{
    QStringList pages = text.split(QLatin1Char('\f'));
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Every expected phrase stands in the flattened text and no absent one does.
inline void expectPhrases(const QString &raw, const QStringList &expected, const QStringList &absent)
{
    const QString text = flat(raw);
    for (const QString &phrase : expected)
        EXPECT_TRUE(text.contains(phrase)) << phrase.toStdString() << "\n" << raw.toStdString();
    for (const QString &phrase : absent)
        EXPECT_FALSE(text.contains(phrase)) << phrase.toStdString() << "\n" << raw.toStdString();
}

struct FormatCase
{
    const char *what;
    const char *code;
    QString filter;
    int format;
    const char *file;
    QString phrase; // empty: a binary file, checked by its size
};

inline void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.what; }

// Runs the report to the case's format on the demo database and checks the file.
inline void expectExport(const FormatCase &c)
{
    using QvInformes::audit::test::Outcome;
    using QvInformes::audit::test::ReportRun;
    using QvInformes::audit::test::Request;
    ReportRun run(demoDatabase());
    Request r{QLatin1String(c.code), c.filter};
    r.format = c.format;
    const Outcome o = run.run(r);
    ASSERT_EQ(o.messages, QStringList{Exported});
    EXPECT_EQ(o.written, QLatin1String(c.file));
    EXPECT_GT(QFileInfo(o.file).size(), 0);
    if (!c.phrase.isEmpty()) {
        EXPECT_TRUE(o.text.contains(c.phrase)) << o.text.left(3000).toStdString();
    }
}

} // namespace QvInformes::planning::test
