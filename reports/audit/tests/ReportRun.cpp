// Unattended report runs through "QvInformes.CObject".
#include "ReportRun.h"

#include "automation/ClassRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace QvInformes::audit::test {

// Drives a report in this process through the entry object and collects what it showed and wrote.
// The constructor points the process environment at the database and sends the unattended
// interface's output to a temporary folder. Each run then sets the properties, builds, and moves
// the new file aside. That folder goes with the object, so an outcome's file must be read while
// its ReportRun lives.
ReportRun::ReportRun(const QString &database)
{
    qputenv("QUOVANT_DB", QFile::encodeName(database));
    qputenv("QUOVANT_USER", "auditor");
    m_ui = qv::ui::UnattendedUi::install();
    m_ui->folder = m_out.path();
}

ReportRun::~ReportRun() = default;

Outcome ReportRun::run(const Request &r)
{
    m_ui->clear();
    // Files already there are not this run's. The "kept" folder is not listed, as only files are.
    const QStringList before = QDir(m_out.path()).entryList(QDir::Files);
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
    entry->set(QStringLiteral("ObjectName"), r.code);
    entry->set(QStringLiteral("Preview"), r.preview);
    entry->set(QStringLiteral("ExportFormat"), r.format);
    entry->set(QStringLiteral("PaperSize"), r.paperSize);
    entry->set(QStringLiteral("PaperOrientation"), r.orientation);
    entry->set(QStringLiteral("ReportFilter"), r.filter);
    if (!r.fileSource.isEmpty())
        entry->set(QStringLiteral("FileSource"), r.fileSource);
    if (!r.parameter.isEmpty())
        entry->set(QStringLiteral("ReportParameter"), r.parameter);
    // Build comes after every property is set, since it takes no arguments of its own.
    entry->call(QStringLiteral("Build"));
    entry->call(QStringLiteral("Kill"));

    Outcome o;
    for (const qv::ui::Shown &s : m_ui->shown())
        if (s.kind == QLatin1String("message"))
            o.messages << s.text;
        else if (s.kind == QLatin1String("preview"))
            o.previews << QStringLiteral("%1: %2").arg(s.title).arg(s.pages);
    // When a run writes several files, the last one in the listing becomes the outcome's file.
    for (const QString &name : QDir(m_out.path()).entryList(QDir::Files))
        if (!before.contains(name))
            o.file = QDir(m_out.path()).filePath(name);
    if (o.file.endsWith(QLatin1String(".pdf"))) {
        o.text = pdfText(o.file);
    } else if (!o.file.isEmpty()) {
        // Other formats are read raw, so for an RTF the text holds its markup; rtfText gives the
        // words.
        QFile f(o.file);
        if (f.open(QIODevice::ReadOnly))
            o.text = QString::fromUtf8(f.readAll());
    }
    if (!o.file.isEmpty()) {
        // Leave the folder as it was, so that the next run finds its own file.
        QDir(m_out.path()).mkpath(QStringLiteral("kept"));
        // The run number keeps equal names apart: two runs writing RC04R11.pdf leave 1-RC04R11.pdf
        // and 2-RC04R11.pdf.
        const QString kept = QDir(m_out.path()).filePath(QStringLiteral("kept/%1-%2").arg(++m_runs).arg(QFileInfo(o.file).fileName()));
        QFile::rename(o.file, kept);
        // Taken before file is changed to the kept path, whose name carries the run number.
        o.written = QFileInfo(o.file).fileName();
        o.file = kept;
    }
    return o;
}

QString ReportRun::pdfText(const QString &file)
{
    QProcess p;
    // The final "-" sends the text to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ReportRun::demoDatabase() { return QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"); }

ReportRun::HostOutcome ReportRun::host(const QStringList &arguments, const QList<std::pair<QString, QString>> &environment)
{
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so a caller's value replaces an inherited one or the offscreen platform.
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"), QStringList{QStringLiteral("report")} + arguments);
    HostOutcome o;
    // Also false when the program could not start. Then, as after a timeout or a crash, exitCode
    // stays -1.
    if (!host.waitForFinished(120000)) {
        host.kill();
        host.waitForFinished();
    } else if (host.exitStatus() == QProcess::NormalExit) {
        o.exitCode = host.exitCode();
    }
    o.said = QString::fromUtf8(host.readAllStandardError());
    return o;
}

QString ReportRun::sourceFile(const QString &relative)
{
    return QStringLiteral(QUOVANT_SOURCE_DIR "/") + relative;
}

QString auditFilter(const QString &id, const QString &date)
{
    // Both values go in with one arg call, so a "%2" inside the id would not be replaced by the
    // date.
    return QStringLiteral("AuditoriaId = '%1' And DateDiff(dd, Convert(DateTime, '%2'), FechaInforme) = 0").arg(id, date);
}

} // namespace QvInformes::audit::test
