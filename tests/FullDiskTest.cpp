// `quovant report` onto a disk that cannot take the whole file, holding a
// complete file of that name from an earlier run: a disk short of room for
// what the export writes, one short only at its end (for a workbook, room
// for its rows but not for the sheet put together at close), one filled
// for a moment while the export writes, and (for a workbook) one that is
// read-only. Every format then exits 4 with the failure message and the
// cause in Spanish, the earlier file is kept byte for byte and nothing else
// is left on the disk. And a report whose pages go to the page file, with
// the temporary folder's disk full: every output (preview, print, each
// export) exits 4 and says why, where an empty result still says there is
// no data and a broken filter still exits 5; a query whose sort spills to
// SQLite's temporary files there fails the run, exit 4, naming that disk;
// with both disks full, the disk of the file whose write failed is named. The
// disk is a tmpfs of the run's own, mounted in a namespace of its own
// (`unshare -rm`); where none can be had the case is skipped.
#include "QuovantCommand.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/ptrace.h>
#include <sys/types.h>
#include <sys/wait.h>

namespace {

// One audit of 400 observations under follow-up.
const QString Database = QStringLiteral(QUOVANT_BINARY_DIR "/tests/full-disk.sqlite");

struct Output
{
    const char *what;
    const char *code;
    const char *format;
    const char *name; // the file written
    bool byFolder;    // the report names it in the folder it asks for, else --file
};

enum class Disk { ShortOfRoom, ShortAtTheEnd, FullForAMoment, ReadOnly };

struct Case
{
    Output output;
    Disk disk;
};

const char *diskName(Disk d)
{
    switch (d) {
    case Disk::ShortOfRoom: return "ShortOfRoom";
    case Disk::ShortAtTheEnd: return "ShortAtTheEnd";
    case Disk::FullForAMoment: return "FullForAMoment";
    case Disk::ReadOnly: return "ReadOnly";
    }
    return "";
}

void PrintTo(const Case &c, std::ostream *os) { *os << c.output.what << " " << diskName(c.disk); }

const Output kOutputs[] = {
    {"C06R01_workbook", "C06R01", "xls", "seguimiento.xlsx", false},
    {"C06R01_pdf", "C06R01", "pdf", "seguimiento.pdf", false},
    {"C06R01_rtf", "C06R01", "rtf", "seguimiento.rtf", false},
    {"C06R01_html", "C06R01", "htm", "seguimiento.htm", false},
    {"C06R01_text", "C06R01", "txt", "RC06R01.txt", true},
    // The folder's name is the RTF's, the file written the .doc.
    {"C06R01_doc", "C06R01", "doc", "RC06R01.doc", true},
    {"C04R14_workbook", "C04R14", "xls", "RC04R14.xlsx", true},
};

bool isWorkbook(const Output &o) { return QByteArray(o.format) == "xls"; }

QList<Case> cases()
{
    QList<Case> all;
    for (const Output &o : kOutputs) {
        for (const Disk d : {Disk::ShortOfRoom, Disk::ShortAtTheEnd, Disk::FullForAMoment})
            all << Case{o, d};
        if (isWorkbook(o))
            all << Case{o, Disk::ReadOnly};
    }
    return all;
}

// The audit's filter as the menu passes it: its id and report date.
QString auditFilter()
{
    sqlite3 *db = nullptr;
    QString filter;
    if (sqlite3_open_v2(QFile::encodeName(Database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "Select AuditoriaId, substr(FechaInforme, 1, 10) From AuditoriasHeader", -1, &st,
                               nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            filter = QStringLiteral("AuditoriaId = '%1' And DateDiff(dd, Convert(DateTime, '%2'), FechaInforme) = 0")
                         .arg(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                              QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return filter;
}

// What the export puts on the disk at its fullest, as far as the file tells:
// a workbook's sheet as written out (the library's working file of its
// rows, and again the sheet put together at close), any other file itself.
qint64 bytesWritten(const Output &o, const QString &file)
{
    if (!isWorkbook(o))
        return QFileInfo(file).size();
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    const bool found = zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    zip_discard(archive);
    return found ? qint64(st.size) : -1;
}

using Outcome = qv::demo::CommandOutcome;

// A run of `quovant` in a folder of its own, on a copy of the database.
template<class Param>
class QuovantOnASmallDisk : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QFileInfo::exists(Database)) << Database.toStdString();
        database = work.filePath(QStringLiteral("audit.sqlite"));
        ASSERT_TRUE(QFile::copy(Database, database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        for (const char *folder : {"earlier", "disk", "temp", "config"})
            ASSERT_TRUE(QDir(work.path()).mkpath(QString::fromLatin1(folder)));
        // The word processor's stand-in: its document is the RTF as it is,
        // which is all a .doc export's last write needs (and quick).
        QFile converter(work.filePath(QStringLiteral("soffice")));
        ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
        converter.write("#!/bin/sh\nfor a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
                        "cp \"$prev\" \"$out/document.doc\"\n");
        converter.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList arguments(const Output &o, const QString &folder) const
    {
        QStringList args{QStringLiteral("report"), QString::fromLatin1(o.code), QStringLiteral("--format"),
                         QString::fromLatin1(o.format), QStringLiteral("--db"), database};
        if (QByteArray(o.code) == "C04R14")
            args << QStringLiteral("--filter") << auditFilter();
        else
            args << QStringLiteral("--entity") << QStringLiteral("1");
        if (o.byFolder)
            args << QStringLiteral("--out") << folder;
        else
            args << QStringLiteral("--file") << QDir(folder).filePath(QString::fromLatin1(o.name))
                 << QStringLiteral("--yes");
        return args;
    }

    // `quovant` with `args`, as it is run unattended; through `shell` (a
    // script that runs "$0" "$@") when given, and `meanwhile` then called
    // with the shell's process while it runs.
    Outcome quovant(const QStringList &args, const QString &shell = {}, const QMap<QString, QString> &vars = {},
                    const std::function<void(const QProcess &)> &meanwhile = {})
    {
        // The page file stays off the small disk.
        QProcessEnvironment env =
            qv::demo::unattendedEnvironment(work.filePath(QStringLiteral("config")), work.filePath(QStringLiteral("temp")));
        env.insert(QStringLiteral("QUOVANT_SOFFICE"), work.filePath(QStringLiteral("soffice")));
        for (auto it = vars.begin(); it != vars.end(); ++it)
            env.insert(it.key(), it.value());
        return qv::demo::runQuovant(args, env, shell, meanwhile);
    }

    QTemporaryDir work;
    QString database;
};

class FullDisk : public QuovantOnASmallDisk<Case>
{
};

// On its own tmpfs of $SIZE bytes: the earlier file copied in, with
// $FILLER set a file of that many bytes beside it, with $READONLY set the
// disk made read-only, and the export run. Then the filler removed, the
// names left on the disk, one a line, and "same" when the earlier file is
// as it was.
const char *const kOnASmallDisk = R"sh(
mount -t tmpfs -o "size=$SIZE" none "$DISK" || exit 99
cp "$EARLIER" "$DISK/$NAME" || exit 98
[ -z "$FILLER" ] || head -c "$FILLER" /dev/zero > "$DISK/.lleno" || exit 98
[ -z "$READONLY" ] || mount -o remount,ro "$DISK" || exit 99
"$0" "$@"
status=$?
rm -f "$DISK/.lleno"
ls -A "$DISK"
cmp -s "$EARLIER" "$DISK/$NAME" && echo same
exit $status
)sh";

// The export run by `shell` (process `shell`), once found among its
// children.
pid_t exportOf(pid_t shell)
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(shell));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &child : children.readAll().split(' ')) {
        QFile name(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "quovant")
            return pid_t(child.trimmed().toInt());
    }
    return 0;
}

// The disk as the export sees it, in its own mount namespace.
QString diskOf(pid_t pid, const QString &disk) { return QStringLiteral("/proc/%1/root%2").arg(pid).arg(disk); }

// The moment: the export's main thread is traced from its start (the
// export writes there) and, right after its first write the full disk
// refuses, the filler goes. True when that happened while the export
// still had its file open.
bool emptyTheDiskOnceAWriteFails(const QProcess &shell, const QString &disk, QString *seen)
{
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    while (pid == 0 && clock.elapsed() < 60000 && ::kill(pid_t(shell.processId()), 0) == 0) {
        pid = exportOf(pid_t(shell.processId()));
        QThread::usleep(200);
    }
    if (pid == 0 || ::ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACESYSGOOD) != 0) {
        *seen = QStringLiteral("the export could not be traced: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
    int status = 0;
    while (::waitpid(pid, &status, __WALL) == pid && WIFSTOPPED(status)) {
        int signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 && info.op == PTRACE_SYSCALL_INFO_EXIT
                && info.exit.is_error && info.exit.rval == -ENOSPC) {
                const bool writing = !QDir(diskOf(pid, disk))
                                          .entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden)
                                          .isEmpty();
                QFile::remove(diskOf(pid, disk) + QStringLiteral("/.lleno"));
                ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
                *seen = writing ? QString() : QStringLiteral("its file was gone when a write failed");
                return writing;
            }
        } else if (status >> 16 == 0 && WSTOPSIG(status) != SIGTRAP) {
            signal = WSTOPSIG(status); // delivered as it came
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void *>(qintptr(signal)));
    }
    *seen = QStringLiteral("no write failed");
    return false;
}

TEST_P(FullDisk, ExitsFourAndKeepsTheEarlierFile)
{
    const Case &c = GetParam();
    const Output &o = c.output;
    const QString earlierFolder = work.filePath(QStringLiteral("earlier"));
    const QString earlier = QDir(earlierFolder).filePath(QString::fromLatin1(o.name));
    const Outcome first = quovant(arguments(o, earlierFolder));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const qint64 needed = bytesWritten(o, earlier);
    ASSERT_GT(needed, 0) << "nothing written: " << first.err.toStdString();

    constexpr qint64 kPage = 4096;
    const auto pages = [](double bytes) { return qint64(std::ceil(bytes / kPage)) * kPage; };
    qint64 room = 0;
    qint64 filler = 0;
    switch (c.disk) {
    case Disk::ShortOfRoom:
        room = pages(needed * 0.6);
        break;
    case Disk::ShortAtTheEnd:
        // A workbook's rows fit, the sheet put together from them does not.
        room = pages(isWorkbook(o) ? needed * 1.3 : needed * 0.95);
        break;
    case Disk::FullForAMoment:
        room = pages(needed * 0.3);
        filler = pages(needed * 2.0 + 1024 * 1024);
        break;
    case Disk::ReadOnly:
        room = pages(needed * 2.0);
        break;
    }
    const QString disk = work.filePath(QStringLiteral("disk"));
    bool emptied = false;
    QString seen;
    const Outcome run = quovant(arguments(o, disk), QString::fromLatin1(kOnASmallDisk),
                                {{QStringLiteral("SIZE"), QString::number(pages(QFileInfo(earlier).size()) + room + filler)},
                                 {QStringLiteral("DISK"), disk},
                                 {QStringLiteral("EARLIER"), earlier},
                                 {QStringLiteral("NAME"), QString::fromLatin1(o.name)},
                                 {QStringLiteral("FILLER"), filler ? QString::number(filler) : QString()},
                                 {QStringLiteral("READONLY"), c.disk == Disk::ReadOnly ? QStringLiteral("1") : QString()}},
                                [&](const QProcess &shell) {
                                    if (filler)
                                        emptied = emptyTheDiskOnceAWriteFails(shell, disk, &seen);
                                });
    if (run.exitCode == 99)
        GTEST_SKIP() << "no tmpfs of our own here: " << run.err.toStdString();
    const std::string told = run.out.toStdString() + run.err.toStdString();
    // The disk had room again while the export still wrote (a workbook's
    // rows go on after a failed one).
    if (c.disk == Disk::FullForAMoment) {
        ASSERT_TRUE(emptied) << seen.toStdString() << "\n" << told;
    }
    EXPECT_EQ(run.exitCode, 4) << told;
    EXPECT_TRUE(run.err.contains(QStringLiteral("La Exportación No se Pudo Realizar"))) << told;
    EXPECT_FALSE(run.err.contains(QStringLiteral("La Exportación Finalizó con Éxito"))) << told;
    // Nothing beside it, and the earlier file as it was.
    EXPECT_EQ(run.out, QString::fromLatin1(o.name) + QStringLiteral("\nsame\n")) << told;
    // The person told why, in Spanish: a disk that took part of the file is
    // full or did not take it all; a read-only one let nothing be made.
    const QString file = QDir(disk).filePath(QString::fromLatin1(o.name));
    const QString cause = c.disk == Disk::ReadOnly
                              ? QStringLiteral("El Archivo [ %1 ] no se Pudo Crear: el disco es de solo lectura").arg(file)
                              : QStringLiteral("El Archivo [ %1 ] no se Pudo Grabar Completo: el disco ").arg(file);
    // In the export's one box, not one of its own.
    EXPECT_TRUE(run.err.contains(QString::fromUtf8("[message] Quovant - Módulo de Informes y Reportes: La Exportación No "
                                                   "se Pudo Realizar: ")
                                 + cause))
        << told;
    EXPECT_EQ(run.err.count(QStringLiteral("[message] ")), 1) << told;
    // The failure line names the file the export was to write (a .doc
    // export's its .doc, not the RTF the folder's name was given for).
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"%1\"").arg(file))) << told;
    if (QByteArray(o.format) == "doc") {
        EXPECT_FALSE(run.err.contains(QStringLiteral(".rtf\" failed"))) << told;
    }
    if (isWorkbook(o) && c.disk != Disk::ReadOnly) {
        EXPECT_TRUE(run.err.contains(QRegularExpression(
            QStringLiteral("cannot save \"[^\"]+\": .*(No space left on device|the file written is not whole: \\S)"))))
            << told;
    }
}

INSTANTIATE_TEST_SUITE_P(Exports, FullDisk, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             return std::string(info.param.output.what) + "_" + diskName(info.param.disk);
                         });

// The observations report (C04R11), every page of it sent to the page file,
// with the temporary folder on a disk filled before it starts: each output
// fails with its own message and the disk named as the cause; a filter that
// finds nothing and one the database refuses end as they do with room.
// And C06R01 of 3,000 observations, whose query's sort spills to SQLite's
// temporary files: with the temporary folder full (and TMPDIR with it, or
// alone with every page kept in memory, where SQLite's files must follow
// the program's folder) the run fails, naming the query and that folder's
// disk, never taken for a report without data; with the database's own disk
// full that disk is named, also when the temporary folder's is full too.
enum class Full { Temp, TempAndTmpdir, Database, DatabaseAndTemp };

struct TempCase
{
    const char *what;
    const char *format;
    const char *filter; // "audit": the audit's own; "entity": --entity 1; else as written
    int exitCode;
    const char *said; // the message, before the cause when one follows; none when no box is shown
    bool spills = false; // C06R01 of 3,000 observations, else C04R11 of one audit
    Full full = Full::Temp;
    const char *residentPages = "0";
};

void PrintTo(const TempCase &c, std::ostream *os) { *os << c.what; }

const char *const kOutputFailedOnTemp = "el disco de la carpeta temporal";
const char *const kNoData = "No Hay Información para el Reporte Seleccionado";
const char *const kExportFailed = "La Exportación No se Pudo Realizar";
const char *const kPreviewFailed = "La Vista Previa No se Pudo Realizar";

const TempCase kTempCases[] = {
    {"preview", "preview", "audit", 4, kPreviewFailed},
    {"print", "print", "audit", 4, "La Impresión No se Pudo Realizar"},
    {"pdf", "pdf", "audit", 4, kExportFailed},
    {"rtf", "rtf", "audit", 4, kExportFailed},
    {"doc", "doc", "audit", 4, kExportFailed},
    {"htm", "htm", "audit", 4, kExportFailed},
    {"txt", "txt", "audit", 4, kExportFailed},
    {"xlsx", "xls", "audit", 4, kExportFailed},
    {"empty_audit_preview", "preview", "AuditoriaId = 'no existe'", 0, kNoData},
    {"refused_filter_pdf", "pdf", "AuditoriaId = ", 5, kNoData},
    {"query_spilled_TEMP_and_TMPDIR_full", "pdf", "entity", 4, kExportFailed, true, Full::TempAndTmpdir},
    {"query_spilled_TEMP_full_pages_in_memory", "pdf", "entity", 4, kExportFailed, true, Full::Temp, "100000"},
    {"query_spilled_preview_TEMP_full_pages_in_memory", "preview", "entity", 4, kPreviewFailed, true, Full::Temp,
     "100000"},
    {"query_spilled_empty_result", "pdf", "ObservacionSeguimientoId In ( '0' )", 0, kNoData, true, Full::TempAndTmpdir},
    {"query_spilled_refused_filter", "pdf", "ObservacionSeguimientoId In ( ", 5, kNoData, true, Full::TempAndTmpdir},
    // The settings' read is the first to meet it.
    {"database_disk_full", "pdf", "audit", 4, nullptr, false, Full::Database},
    {"database_and_temporary_disks_full", "pdf", "audit", 4, nullptr, false, Full::DatabaseAndTemp},
};

// The 3,000 observations under follow-up, with long texts.
const QString SpillingDatabase = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-large-long-texts.sqlite");

class FullTemporaryFolder : public QuovantOnASmallDisk<TempCase>
{
};

TEST_P(FullTemporaryFolder, EveryOutputSaysTheDiskIsFull)
{
    const TempCase &c = GetParam();
    const QString temp = work.filePath(QStringLiteral("temp"));
    const QString out = work.filePath(QStringLiteral("disk"));
    const QString code = QString::fromLatin1(c.spills ? "C06R01" : "C04R11");
    QString db = database;
    if (c.spills) {
        db = work.filePath(QStringLiteral("big.sqlite"));
        ASSERT_TRUE(QFile::copy(SpillingDatabase, db)) << SpillingDatabase.toStdString();
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QString dbDisk = work.filePath(QStringLiteral("dbdisk"));
    const bool databaseFull = c.full == Full::Database || c.full == Full::DatabaseAndTemp;
    if (databaseFull) {
        ASSERT_TRUE(QDir().mkpath(dbDisk));
        db = QDir(dbDisk).filePath(QStringLiteral("audit.sqlite"));
    }
    QStringList args{QStringLiteral("report"), code, QStringLiteral("--format"), QString::fromLatin1(c.format),
                     QStringLiteral("--db"), db, QStringLiteral("--out"), out};
    if (QByteArray(c.filter) == "entity") {
        args << QStringLiteral("--entity") << QStringLiteral("1");
    } else {
        const QString filter = QByteArray(c.filter) == "audit" ? auditFilter() : QString::fromUtf8(c.filter);
        ASSERT_FALSE(filter.isEmpty());
        args << QStringLiteral("--filter") << filter;
    }
    QMap<QString, QString> vars{{QStringLiteral("QUOVANT_RESIDENT_PAGES"), QString::fromLatin1(c.residentPages)},
                                {QStringLiteral("COPY"), database},
                                {QStringLiteral("DBDISK"), dbDisk}};
    if (c.full == Full::TempAndTmpdir)
        vars.insert(QStringLiteral("TMPDIR"), temp);
    const QString fillDatabaseDisk = QStringLiteral("mount -t tmpfs -o size=4m none \"$DBDISK\" || exit 99\n"
                                                    "cp \"$COPY\" \"$DBDISK/audit.sqlite\" || exit 98\n"
                                                    "head -c 8m /dev/zero > \"$DBDISK/lleno\" 2>/dev/null\n");
    const QString fillTemporaryDisk = QStringLiteral("mount -t tmpfs -o size=512k none \"$TEMP\" || exit 99\n"
                                                     "head -c 1m /dev/zero > \"$TEMP/lleno\" 2>/dev/null\n");
    const Outcome run = quovant(args,
                                (databaseFull ? fillDatabaseDisk : QString())
                                    + (c.full != Full::Database ? fillTemporaryDisk : QString())
                                    + QStringLiteral("\"$0\" \"$@\""),
                                vars);
    if (run.exitCode == 99)
        GTEST_SKIP() << "no tmpfs of our own here: " << run.err.toStdString();
    const std::string told = run.err.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << told;
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList()) << told;
    // A report stores nothing: no sentence says nothing was stored.
    EXPECT_FALSE(run.err.contains(QStringLiteral("no se grabó nada"))) << told;
    // The module's own box, as the person sees it (the UI service echoes
    // every box it answers).
    const QString box = QStringLiteral("[message] %1: %2").arg(QString::fromUtf8("Quovant - Módulo de Informes y Reportes"),
                                                               QString::fromUtf8(c.said ? c.said : ""));
    if (c.exitCode != 4) {
        EXPECT_TRUE(run.err.contains(box)) << told;
        EXPECT_FALSE(run.err.contains(QString::fromUtf8(kOutputFailedOnTemp))) << told;
        return;
    }
    EXPECT_FALSE(run.err.contains(QStringLiteral("No Hay Información"))) << told;
    if (databaseFull) {
        EXPECT_TRUE(run.err.contains(QStringLiteral("el disco de la base de datos \"%1\" está lleno").arg(db))) << told;
        EXPECT_FALSE(run.err.contains(QString::fromUtf8(kOutputFailedOnTemp))) << told;
        return;
    }
    const QString cause = QStringLiteral("%1 \"%2\" está lleno").arg(QString::fromUtf8(kOutputFailedOnTemp), temp);
    EXPECT_TRUE(run.err.contains(box + QStringLiteral(": ") + cause)) << told;
    if (!c.spills) {
        EXPECT_TRUE(run.err.contains(QStringLiteral("report C04R11: the output failed"))) << told;
        return;
    }
    // The query the machine stopped, named with the disk.
    EXPECT_TRUE(run.err.contains(QRegularExpression(QStringLiteral("report C06R01 query stopped: %1 .*\\[Select ")
                                                        .arg(QRegularExpression::escape(cause)))))
        << told;
    EXPECT_TRUE(run.err.contains(QStringLiteral("report C06R01: the machine stopped a query of the report"))) << told;
}

INSTANTIATE_TEST_SUITE_P(Outputs, FullTemporaryFolder, ::testing::ValuesIn(kTempCases),
                         [](const ::testing::TestParamInfo<TempCase> &info) { return std::string(info.param.what); });

} // namespace
