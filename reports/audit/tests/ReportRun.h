// Runs one report request through the module's entry object, unattended,
// against a database file, and reads back what it wrote and told.
#pragma once
#include "richtext/RichText.h"
#include "ui/UnattendedUi.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <utility>

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace QvInformes::audit::test {

struct Request
{
    QString code;
    QString filter;
    int format = 2;          // PDF
    int paperSize = 9;       // A4
    int orientation = 1;     // portrait
    bool preview = false;
    QString fileSource;      // set by the caller; empty leaves it unset
    QString parameter;       // ReportParameter; empty leaves it unset
};

struct Outcome
{
    QStringList messages;    // texts of the message boxes, in order
    QStringList previews;    // "caption: pages" of every preview shown
    QString written;         // the name the report gave its file ("RC04R11.pdf")
    QString file;            // where that file is kept after the run
    QString text;            // the file read back as text (PDF through pdftotext)
};

class ReportRun
{
public:
    // `database`: the file QUOVANT_DB points at for this run.
    explicit ReportRun(const QString &database);
    ~ReportRun();

    Outcome run(const Request &request);
    QString outputFolder() const { return m_out.path(); }

    static QString pdfText(const QString &file);
    // `quovant report` run by the built program on the offscreen platform,
    // with `environment` added: its exit status (-1 when it did not end
    // normally) and what it printed on standard error.
    struct HostOutcome
    {
        int exitCode = -1;
        QString said;
    };
    static HostOutcome host(const QStringList &arguments, const QList<std::pair<QString, QString>> &environment = {});
    static QString demoDatabase();
    static QString sourceFile(const QString &relative);

private:
    QTemporaryDir m_out;
    qv::ui::UnattendedUi *m_ui = nullptr;
    int m_runs = 0;
};

// The text of an RTF file as a reader gets it, the page headers and footers
// read where they are written (before their section's pages). Inline: only
// the tests that read RTF link the reader.
inline QString rtfText(const QString &rtf)
{
    QString body = rtf;
    body.replace(QLatin1String("{\\header "), QLatin1String("{")).replace(QLatin1String("{\\footer "), QLatin1String("{"));
    return qv::richtext::rtfToPlainText(body);
}

// "AuditoriaId = '<id>' And DateDiff(dd, Convert(DateTime, '<date>'), FechaInforme) = 0"
QString auditFilter(const QString &auditoriaId, const QString &date = QStringLiteral("2010-09-08"));

} // namespace QvInformes::audit::test
