// The built `quovant` program run as a user runs it: with the modules
// missing, and with stand-in modules that show what the host hands them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSet>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Starts the built programs as child processes and checks their exit codes, their output and the
// files they leave. runQuovant serves the plain case: offscreen, one minute at most, stderr kept.
// Tests that need standard output, other variables or another working folder set up their own
// QProcess. With FakeModules as the module path the host loads modules that echo its calls, and
// the tests read that echo from stderr; with no path the variable is removed and the modules
// beside the program run. Files made by a test go into temporary folders, so runs do not see each
// other's results.
const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");
const QString FakeModules = QStringLiteral(QUOVANT_BINARY_DIR "/host-test-modules");

// Starts out as a failure, so a run that never finished cannot pass for a clean exit.
struct Outcome
{
    int exitCode = -1;
    bool crashed = true;
    QString err;
};

// Runs the program to its end and returns its exit state and stderr; standard output is not kept.
// The child gets this process's environment with the suite's own variables reset, so a database or
// module path set in the developer's shell does not change the result.
Outcome runQuovant(const QStringList &args, const QString &program = BinDir + QStringLiteral("/quovant"),
               const QString &modulePath = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUOVANT_DB"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No path means the variable is absent, not set to an empty string, so the child looks for its
    // modules as in an ordinary run.
    if (modulePath.isEmpty())
        env.remove(QStringLiteral("QUOVANT_MODULE_PATH"));
    else
        env.insert(QStringLiteral("QUOVANT_MODULE_PATH"), modulePath);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Outcome r;
    // False also when the program could not be started at all, so "did not finish" covers a wrong
    // path as well as a hang.
    if (!p.waitForFinished(60000)) {
        p.kill();
        // The second wait collects the killed child before the QProcess is destroyed.
        p.waitForFinished();
        r.err = QStringLiteral("did not finish");
        return r;
    }
    r.exitCode = p.exitCode();
    // The exit code means something only after a normal exit, which is why the tests look at
    // `crashed` as well.
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// `p` runs the real modules beside the program on the demo database, as
// the administrator, offscreen.
void onTheDemoAsAdministrator(QProcess &p)
{
    // Sets the environment only; the caller still starts `p`. setProcessEnvironment replaces the
    // whole set, so a caller that wants more variables has to read this one back, add to it and
    // set it again.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QUOVANT_DB"));
    env.remove(QStringLiteral("QUOVANT_MODULE_PATH"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUOVANT_USER"), QStringLiteral("admin"));
    p.setProcessEnvironment(env);
}

// The program and the platform libraries, without any module beside them.
QString hostWithoutModules(const QTemporaryDir &dir)
{
    // Returns the path of the copied program. The copy lives in `dir`, so the caller has to keep
    // that folder until its last run is over.
    const QDir bin(BinDir);
    for (const QString &name : bin.entryList({QStringLiteral("quovant"), QStringLiteral("lib*.so*")}, QDir::Files)) {
        // The pattern lib*.so* picks up the modules too, so they are left out by their prefix; the
        // other libraries have to come along or the copy might not start.
        if (name.startsWith(QLatin1String("libQv")))
            continue; // QvInformes, QvSeguimiento and test modules
        QFile::copy(bin.filePath(name), dir.filePath(name));
    }
    // Sets the execute bit outright, so that starting the copy does not depend on the mode the
    // file was copied with.
    QFile::setPermissions(dir.filePath(QStringLiteral("quovant")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.filePath(QStringLiteral("quovant"));
}

} // namespace

// Leaving out the modules has to end in a readable error, not a crash, and in exit code 3, which
// sets it apart from a failed run (1) and a wrong command line (2). 429 is Visual Basic's number
// for an object that cannot be created.
TEST(HostProgram, MissingModuleIsReportedWithError429)
{
    QTemporaryDir dir;
    const QString program = hostWithoutModules(dir);
    struct Case
    {
        QStringList args;
        const char *className;
    };
    // The second case carries valid options, so the missing module has to be reported on that path
    // too; the third goes through `screen` and has to name the other module's class.
    for (const Case &c : {Case{{"report", "C04R01"}, "QvInformes.CObject"},
                          Case{{"report", "C04R01", "--format", "pdf", "--out", dir.filePath("out")},
                               "QvInformes.CObject"},
                          Case{{"screen", "M01NEW"}, "QvSeguimiento.CObject"}}) {
        const Outcome r = runQuovant(c.args, program);
        const std::string what = c.args.join(' ').toStdString() + "\n" + r.err.toStdString();
        EXPECT_FALSE(r.crashed) << what;
        EXPECT_EQ(r.exitCode, 3) << what;
        EXPECT_TRUE(r.err.contains(QStringLiteral("Error 429"))) << what;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.className))) << what;
        EXPECT_TRUE(r.err.contains(QStringLiteral("module is not available"))) << what;
    }
}

// Each line is wrong in its own way: no report code, an unknown format, no screen code, a size
// without a height, a size of zero for the menu window, an unknown command. All of them have to
// end with 2 and the usage on stderr.
TEST(HostProgram, WrongCommandLinesExitWithUsage)
{
    for (const QStringList &args : QList<QStringList>{{"report"},
                                                      {"report", "C04R01", "--format", "xlsx"},
                                                      {"screen"},
                                                      {"screen", "M01SOG", "--size", "800"},
                                                      {"--size", "0x0"},
                                                      {"informe", "C04R01"}}) {
        const Outcome r = runQuovant(args);
        EXPECT_FALSE(r.crashed) << args.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage:"))) << r.err.toStdString();
    }
}

TEST(HostProgram, ReportCommandHandsTheRequestToTheEntryObject)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("otra.sqlite"));
    // An empty file will do: the module used here prints the path but does not open the database.
    QFile(db).open(QIODevice::WriteOnly);
    const QString out = dir.filePath(QStringLiteral("informes/nuevos")); // created by the host
    // The child inherits this folder, so the relative "informes/nuevos" and "otra.sqlite" below
    // resolve inside it, while the expected lines hold absolute paths.
    QDir::setCurrent(dir.path());

    const Outcome r = runQuovant({"report", "c04r01", "--format", "pdf", "--paper", "a4", "--orientation",
                              "landscape", "--filter", "AuditoriaId = 'A-1'", "--out", "informes/nuevos",
                              "--db", "otra.sqlite"},
                             BinDir + QStringLiteral("/quovant"), FakeModules);
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Keeps the modules' echo and the echoed windows. Anything else on stderr, such as a warning
    // from a library, would break the exact comparison below.
    lines.removeIf([](const QString &l) { return !l.startsWith(QLatin1String("fake ")) && !l.startsWith('['); });
    // The whole list is compared in order: properties first, then the windows Build opens, Kill
    // last. The options arrive as numbers: pdf as 2, a4 as 9, landscape as 2. Preview, FileSource
    // and the other properties the module would echo have no line here, so writing one without
    // being asked fails the test.
    const QStringList expected{
        // QUOVANT_DB is in place, as an absolute path, before the module runs.
        "fake QvInformes: created, QUOVANT_DB=" + db,
        "fake QvInformes: ApplicationName = QvInformes (String)",
        "fake QvInformes: ObjectName = c04r01 (String)",
        "fake QvInformes: ExportFormat = 2 (Long)",
        "fake QvInformes: PaperSize = 9 (Long)",
        "fake QvInformes: PaperOrientation = 2 (Long)",
        "fake QvInformes: ReportFilter = AuditoriaId = 'A-1' (String)",
        // Every window is echoed with its title and buttons; questions get No.
        QStringLiteral("[message] Quovant - Módulo de Informes y Reportes: ¿Desea continuar? {Yes/No} -> No"),
        "[folder] Seleccione la carpeta -> " + out,
        "fake QvInformes: wrote " + out + "/RC04R01.txt",
        "fake QvInformes: Kill",
    };
    EXPECT_EQ(lines, expected) << r.err.toStdString();
    QFile written(out + QStringLiteral("/RC04R01.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is written by Build, so it shows what the module itself got back: the answer No,
    // and true printed as 1.
    EXPECT_EQ(written.readAll(), "answer=No unattended=1\n");
}

// The module asks its question first and for the folder second, so each case can be told by a
// piece of the echo. The line break in the last pattern matters: with a folder chosen, " -> " and
// the path would follow the title instead.
TEST(HostProgram, ReportAnswersAndFolderComeFromTheCommandLine)
{
    QTemporaryDir dir;
    struct Case
    {
        QStringList extra;
        const char *echoed;
    };
    const QList<Case> cases{
        {{"--yes", "--out", dir.path()}, "{Yes/No} -> Yes"},
        {{"--out", dir.path()}, "{Yes/No} -> No"},
        // No --out: the folder dialog is cancelled and the report stops.
        {{}, "[folder] Seleccione la carpeta\n"},
    };
    for (const Case &c : cases) {
        const Outcome r = runQuovant(QStringList{"report", "C04R02"} + c.extra, BinDir + QStringLiteral("/quovant"),
                                 FakeModules);
        // Zero in the cancelled case as well, since Build returns normally when it gets no folder.
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.echoed))) << c.echoed << "\n" << r.err.toStdString();
    }
}

// For this code the module raises an error from Build. The host has to print its number, source
// and description in one line and end with 1, not with the 3 of a missing module.
TEST(HostProgram, ErrorRaisedByBuildIsPrintedAndFails)
{
    const Outcome r = runQuovant({"report", "C05R03"}, BinDir + QStringLiteral("/quovant"), FakeModules);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("quovant report C05R03: Error 5 ([QvInformes.Build]): Invalid procedure call or argument")))
        << r.err.toStdString();
}

TEST(HostProgram, UnknownReportCodeIsPassedOnWithAWarning)
{
    // The module itself ignores codes outside its table; the host only warns.
    const Outcome r = runQuovant({"report", "C99R99"}, BinDir + QStringLiteral("/quovant"), FakeModules);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("warning: 'C99R99' is not one of the report codes")));
    // The warning alone is not enough: this line shows that the code still reached the module
    // unchanged.
    EXPECT_TRUE(r.err.contains(QStringLiteral("fake QvInformes: ObjectName = C99R99")));
}

TEST(HostProgram, MissingDatabaseIsRefusedBeforeTheModuleRuns)
{
    const Outcome r = runQuovant({"report", "C04R01", "--db", "/nonexistent/quovant.sqlite"},
                             BinDir + QStringLiteral("/quovant"), FakeModules);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no such database file: /nonexistent/quovant.sqlite")));
    // The module prints a line as soon as its entry object is created, so no such line means that
    // the host stopped before that.
    EXPECT_FALSE(r.err.contains(QStringLiteral("fake QvInformes"))) << r.err.toStdString();
}

TEST(HostProgram, ScreenCommandOpensTheScreenInAHostWindow)
{
    const Outcome r = runQuovant({"screen", "M01SOG"}, BinDir + QStringLiteral("/quovant"), FakeModules);
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Build prints the class of the window it was given, or "no window", so this text also proves
    // that hwnd was set before the call.
    const qsizetype build = r.err.indexOf(QStringLiteral("fake QvSeguimiento: Build M01SOG in QWidget"));
    const qsizetype kill = r.err.indexOf(QStringLiteral("fake QvSeguimiento: Kill"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("fake QvSeguimiento: ApplicationName = QvSeguimiento")));
    EXPECT_GE(build, 0) << r.err.toStdString();
    // indexOf gives -1 for a text that is absent, so this fails both when Kill is missing and when
    // it comes before Build.
    EXPECT_GT(kill, build) << r.err.toStdString();
}

// `quovant screen` waits for the person at the screen: "Salir" closes the
// screen, and the window with it, and the program ends with 0; so does the
// window's close box. The person's click comes from a library put into the
// process, once the screen shows.
TEST(HostProgram, TheScreenProgramEndsWhenItsScreenCloses)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("demo.sqlite"));
    // Works on its own copy, so whatever the screen writes stays out of the demo database that
    // other tests use.
    ASSERT_TRUE(QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), database));
    // The copy takes over the permissions of its source, which may be read-only.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    const std::pair<const char *, const char *> cases[] = {
        {"salir", "screen driver: Salir clicked"},
        {"closebox", "screen driver: close box pressed"},
    };
    for (const auto &[drive, done] : cases) {
        SCOPED_TRACE(drive);
        QProcess p;
        onTheDemoAsAdministrator(p);
        // Starts from the environment set just above, so the administrator and the offscreen
        // platform are kept.
        QProcessEnvironment env = p.processEnvironment();
        // The dynamic loader loads this library ahead of the program's own, which lets the driver
        // run inside the process; the next variable tells it which way to close the screen.
        env.insert(QStringLiteral("LD_PRELOAD"), FakeModules + QStringLiteral("/libhost_screen_driver.so"));
        env.insert(QStringLiteral("QUOVANT_TEST_DRIVE"), QString::fromLatin1(drive));
        // A sanitizer build wants its runtime first; the driver comes before.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        p.setProcessEnvironment(env);
        p.start(BinDir + QStringLiteral("/quovant"), {QStringLiteral("screen"), QStringLiteral("M01SOG"),
                                                      QStringLiteral("--db"), database, QStringLiteral("--size"),
                                                      QStringLiteral("1024x720")});
        // The screen opens in a second or two; a window left open waits for
        // nobody.
        const bool ended = p.waitForFinished(30000);
        // A window that stays open is killed, but `ended` keeps the verdict, and the stderr read
        // below still shows how far the run came.
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(ended) << "still open after the screen closed\n" << err.toStdString();
        // Without the driver's own line, a program that ended before any click would pass as well.
        EXPECT_TRUE(err.contains(QLatin1String(done))) << err.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    }
}

TEST(HostProgram, ScreenOfTheRealModuleEndsWhenNoScreenOpens)
{
    // The follow-up module's entry object loads its settings from the demo
    // database; a code outside its table opens nothing, raises nothing and
    // the host says so instead of waiting. (A screen whose set-up fails is
    // the consoles' test.)
    for (const char *code : {"M01RES"}) {
        // No module path is given, so the real module answers here, not the echoing one.
        const Outcome r = runQuovant({"screen", code});
        const std::string what = std::string(code) + "\n" + r.err.toStdString();
        ASSERT_FALSE(r.crashed) << what;
        EXPECT_EQ(r.exitCode, 1) << what;
        EXPECT_TRUE(r.err.contains(QStringLiteral("screen %1: the follow-up module opened no screen for this code")
                                       .arg(QLatin1String(code))))
            << what;
        // Raised errors are printed as "Error 5 (...)"; the blank after the word keeps the check
        // to that form.
        EXPECT_FALSE(r.err.contains(QStringLiteral("Error "))) << what;
    }
}

TEST(HostProgram, MenuWindowRefusesADatabaseThatIsNotThere)
{
    // Both spellings, a separate value and one joined by "=", have to reach the same check of the
    // file.
    for (const QStringList &args : {QStringList{"--db", "/nonexistent/quovant.sqlite"},
                                    QStringList{"--db=/nonexistent/quovant.sqlite"}}) {
        const Outcome r = runQuovant(args);
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--db: no such database file: /nonexistent/quovant.sqlite")))
            << r.err.toStdString();
    }
    const Outcome r = runQuovant({"--database", "x"});
    // An unknown option is a wrong command line and ends with 2; a known option naming an absent
    // file ends with 1, as above.
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("unexpected argument '--database'"))) << r.err.toStdString();
}

// The README's command makes a database every screen opens on; one without
// the data dictionary is told, not left blank.
TEST(HostProgram, ScreensOpenOnAGeneratedDatabaseAndSayWhyNot)
{
    // Two databases are made with qvdb: a generated one that the screens have to open on, and one
    // built from the schema and the codes alone, which has to be refused with a reason.
    QTemporaryDir dir;
    const QString generated = dir.filePath(QStringLiteral("gen.sqlite"));
    QProcess qvdb;
    qvdb.start(BinDir + QStringLiteral("/qvdb"), {QStringLiteral("generate"), generated, QStringLiteral("--audits"),
                                                  QStringLiteral("20"), QStringLiteral("--observations"),
                                                  QStringLiteral("400"), QStringLiteral("--followup")});
    // Generating gets two minutes. The exit code is asserted too, since the screens below would
    // otherwise fail for a reason that has nothing to do with them.
    ASSERT_TRUE(qvdb.waitForFinished(120000));
    ASSERT_EQ(qvdb.exitCode(), 0) << qvdb.readAllStandardError().toStdString();
    for (const char *code : {"M01SOG", "M01IMP", "M01INF", "M01NEW"}) {
        // --texts makes the program print the screen's texts and end by itself, so no one has to
        // close the window.
        const Outcome r = runQuovant({"screen", code, "--db", generated, "--texts"});
        EXPECT_FALSE(r.crashed) << code;
        EXPECT_EQ(r.exitCode, 0) << code << "\n" << r.err.toStdString();
    }

    const QString bare = dir.filePath(QStringLiteral("bare.sqlite"));
    // The same QProcess can be started again because its first run has finished.
    qvdb.start(BinDir + QStringLiteral("/qvdb"),
               {QStringLiteral("build"), bare, QStringLiteral(QUOVANT_SOURCE_DIR "/db/schema.sql"),
                QStringLiteral(QUOVANT_SOURCE_DIR "/db/codes.sql")});
    ASSERT_TRUE(qvdb.waitForFinished(120000));
    ASSERT_EQ(qvdb.exitCode(), 0) << qvdb.readAllStandardError().toStdString();
    const Outcome r = runQuovant({"screen", "M01SOG", "--db", bare, "--texts"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // The message has to name the table and the dictionary, so that the user learns what the
    // database lacks and not just that no screen came up.
    EXPECT_TRUE(r.err.contains(QStringLiteral("screen M01SOG: the follow-up module opened no screen for this code: the "
                                              "database has no data dictionary rows for table "
                                              "ObservacionesSeguimientoDetail (DictionaryFields)")))
        << r.err.toStdString();
}

TEST(HostProgram, ScreenOfTheRealModuleRaisesErrorFiveWithoutParameters)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("vacia.sqlite"));
    // SQLite takes a file of zero bytes for a valid, empty database. It passes the check that the
    // file exists and fails later, at the first table the module reads.
    QFile(db).open(QIODevice::WriteOnly);
    const Outcome r = runQuovant({"screen", "M01SOG", "--db", db});
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("screen M01SOG: Error 5 ([QvTessaS01.Build]): Invalid procedure call")))
        << r.err.toStdString();
    // The database's own reason follows the module's text.
    EXPECT_TRUE(r.err.contains(QStringLiteral("no se pudieron leer los parámetros de seguimiento"))) << r.err.toStdString();
    // SQLite's own message has to come through to the user, as it names the table that is missing.
    EXPECT_TRUE(r.err.contains(QStringLiteral("no such table: AplicationParameters"))) << r.err.toStdString();
}

// Each choice becomes one condition, joined by And: the audit as an equality, the date as a
// DateDiff of 0 days. The latter matches any time on 2011-12-28, where a plain equality would
// match midnight alone.
TEST(HostProgram, ReportBuildsTheMenuWindowsFilterFromTheChoices)
{
    QTemporaryDir dir;
    const Outcome r = runQuovant({"report", "C04R11", "--audit", "2009001", "--date", "2011-12-28", "--out", dir.path()},
                                 BinDir + QStringLiteral("/quovant"), FakeModules);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("fake QvInformes: ReportFilter = AuditoriaId = '2009001' And DateDiff(dd, "
                               "Convert(DateTime, '2011-12-28'), FechaInforme) = 0 (String)"))
        << r.err.toStdString();
}

TEST(HostProgram, SnapshotDrawsTheMenuWindowAndTheRequestDialog)
{
    QTemporaryDir dir;
    const Outcome r = runQuovant({"snapshot", dir.path()});
    ASSERT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char *name : {"menu.png", "dialog-C04R11.png", "dialog-C06R28.png", "folder-chooser.png",
                             "print-dialog.png", "calendar.png"}) {
        const QImage picture(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        // A picture is null when the file is missing or cannot be read, so this covers both.
        EXPECT_FALSE(picture.isNull()) << name;
        // Guards against a picture that was saved before its window had been given a proper size.
        EXPECT_GT(picture.width(), 400) << name;
    }
}

// One run has to deliver both results: the texts on standard output and the picture in the file
// named after --grab.
TEST(HostProgram, ScreenTextsAndPictureOfTheRegister)
{
    QTemporaryDir dir;
    for (const char *code : {"M01NEW", "M01CON"}) {
        QProcess p;
        onTheDemoAsAdministrator(p);
        const QString png = dir.filePath(QStringLiteral("%1.png").arg(QLatin1String(code)));
        p.start(BinDir + QStringLiteral("/quovant"),
                {QStringLiteral("screen"), QString::fromLatin1(code), QStringLiteral("--texts"), QStringLiteral("--grab"), png});
        ASSERT_TRUE(p.waitForFinished(60000)) << code;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const std::string what = std::string(code) + "\n" + out.toStdString() + QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), 0) << what;
        // Split into lines so that a text has to match a whole line, blanks included: "  Riesgo  "
        // is not found by "Riesgo", nor inside a longer sentence.
        const QStringList lines = out.split(QLatin1Char('\n'));
        for (const char *text : {"Datos Principales de la Observacion", "Detalle de la Observacion", "  Riesgo  ",
                                 "  Relac.  ", "F.Corrección (Estimada/Real)", "Estado", "Entidad"})
            EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text << "\n" << what;
        QImage picture(png);
        ASSERT_FALSE(picture.isNull()) << what;
        // Not blank: more than a handful of colours.
        QSet<QRgb> colours;
        // Every seventh pixel in both directions is enough to tell a drawn screen from a blank
        // one: a picture of 1024 by 720 gives 147 x 103 = 15141 samples.
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                colours.insert(picture.pixel(x, y));
        EXPECT_GT(colours.size(), 5) << code;
    }
}

// The screen's window fills the display's available area (the picture is
// what its frame holds); --size gives it another size, as pictures and
// tests need.
TEST(HostProgram, TheScreenWindowFillsTheDisplayUnlessASizeIsGiven)
{
    QTemporaryDir dir;
    // Read from this process's screen, so the test needs a running QGuiApplication whose display
    // has the size the child sees on its offscreen platform.
    const QSize display = QGuiApplication::primaryScreen()->availableGeometry().size();
    const std::pair<QStringList, QSize> cases[] = {
        {{}, display},
        {{QStringLiteral("--size"), QStringLiteral("1024x720")}, QSize(1024, 720)},
        {{QStringLiteral("--size=1600x1000")}, QSize(1600, 1000)},
    };
    for (const auto &[size, expected] : cases) {
        const QString png = dir.filePath(QStringLiteral("M01SOG.png"));
        // The cases share one file name. Without this, a run that saved nothing would be judged by
        // the picture of the case before it.
        QFile::remove(png);
        QProcess p;
        onTheDemoAsAdministrator(p);
        p.start(BinDir + QStringLiteral("/quovant"),
                QStringList{QStringLiteral("screen"), QStringLiteral("M01SOG"), QStringLiteral("--grab"), png} + size);
        ASSERT_TRUE(p.waitForFinished(60000));
        const std::string what = size.join(' ').toStdString() + "\n" + QString::fromLocal8Bit(p.readAllStandardError()).toStdString();
        EXPECT_EQ(p.exitCode(), 0) << what;
        const QSize picture = QImage(png).size();
        // Without --size the frame's thickness is not known, so up to 16 pixels of width and 40 of
        // height may be missing: on a display of 800 by 600, from 784 to 800 wide and from 560 to
        // 600 high. A given size has to be met exactly.
        if (size.isEmpty()) {
            // Maximised: the display less the window's frame.
            EXPECT_LE(picture.width(), expected.width()) << what;
            EXPECT_LE(picture.height(), expected.height()) << what;
            EXPECT_GE(picture.width(), expected.width() - 16) << what;
            EXPECT_GE(picture.height(), expected.height() - 40) << what;
        } else {
            EXPECT_EQ(picture, expected) << what;
        }
    }
}

// Runs on the demo database as the administrator, like the register's test, and also compares
// whole lines; no picture is saved here.
TEST(HostProgram, ScreenTextsOfTheImportScreens)
{
    struct
    {
        const char *code;
        std::vector<const char *> texts;
    } const cases[] = {
        {"M01IMP", {"Datos Principales Para Búsqueda", "Observaciones Pendientes de Ingresar a Seguimiento", "Ejercicio",
                    "Alto", "Medio", "Bajo"}},
        {"M02IMP", {"Datos Principales de las Observaciones a Incorporar"}},
    };
    for (const auto &c : cases) {
        QProcess p;
        onTheDemoAsAdministrator(p);
        p.start(BinDir + QStringLiteral("/quovant"), {QStringLiteral("screen"), QString::fromLatin1(c.code), QStringLiteral("--texts")});
        ASSERT_TRUE(p.waitForFinished(60000)) << c.code;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const std::string what = std::string(c.code) + "\n" + out.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), 0) << what;
        const QStringList lines = out.split(QLatin1Char('\n'));
        for (const char *text : c.texts)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text << "\n" << what;
    }
}

// `--help` or `-h` on every command of `quovant` and of the database tools:
// the command's usage on standard output, exit 0, and nothing written where
// it runs (a word after a command is never taken for a file to make).
TEST(HostProgram, HelpOnEveryCommandPrintsItsUsageAndWritesNothing)
{
    const QString quovant = BinDir + QStringLiteral("/quovant"), qvdb = BinDir + QStringLiteral("/qvdb"),
                  load = BinDir + QStringLiteral("/qvdb-load");
    // Help has to win wherever it stands in the line. "--db x.sqlite --help" names a file that
    // does not exist and still exits with 0, and "generate gen.sqlite --help" must not create the
    // file it names.
    const struct
    {
        QString program;
        QStringList args;
        const char *usage; // a word of that command's usage
    } cases[] = {
        {quovant, {"--help"}, "quovant report"},
        {quovant, {"-h"}, "quovant screen"},
        {quovant, {"--db", "x.sqlite", "--help"}, "quovant [--db PATH]"},
        {quovant, {"report", "--help"}, "--orientation"},
        {quovant, {"report", "C06R01", "--format", "pdf", "-h"}, "--orientation"},
        {quovant, {"screen", "--help"}, "MENUCODE"},
        {quovant, {"screen", "M01SOG", "-h"}, "MENUCODE"},
        {quovant, {"snapshot", "--help"}, "quovant snapshot FOLDER"},
        {quovant, {"snapshot", "-h"}, "quovant snapshot FOLDER"},
        {quovant, {"sql", "--help"}, "--app KEY"},
        {quovant, {"sql", "-h"}, "--app KEY"},
        {qvdb, {"--help"}, "qvdb generate"},
        {qvdb, {"-h"}, "qvdb check"},
        {qvdb, {"build", "--help"}, "qvdb build OUT.sqlite"},
        {qvdb, {"generate", "--help"}, "--observations"},
        {qvdb, {"generate", "-h"}, "--observations"},
        {qvdb, {"generate", "gen.sqlite", "--help"}, "--observations"},
        {qvdb, {"translate", "--help"}, "qvdb translate"},
        {qvdb, {"check", "-h"}, "qvdb check DB.sqlite"},
        {load, {"--help"}, "qvdb-load write"},
    };
    for (const auto &c : cases) {
        const std::string what = (QFileInfo(c.program).fileName() + QLatin1Char(' ') + c.args.join(' ')).toStdString();
        // A new folder for each case, so a file left behind is blamed on the command that wrote
        // it.
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUOVANT_DB"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        // Relative names such as gen.sqlite would be created here, where the last check looks for
        // them.
        p.setWorkingDirectory(dir.path());
        p.start(c.program, c.args);
        ASSERT_TRUE(p.waitForFinished(60000)) << what;
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(p.exitCode(), 0) << what << "\n" << p.readAllStandardError().toStdString();
        // The heading may be in English or Spanish; the word from the table then shows that it is
        // the right command's usage.
        EXPECT_TRUE(out.contains(QStringLiteral("usage")) || out.contains(QStringLiteral("uso"))) << what << "\n" << out.toStdString();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.usage))) << what << "\n" << out.toStdString();
        // Hidden entries are listed as well, so a file whose name starts with a dot also counts as
        // written.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList()) << what;
    }
}

// Wrong database-tool command lines are refused without writing anything: an
// option-like word is never a file name, an option's value is checked.
TEST(HostProgram, DatabaseToolRefusesOptionsTakenForFiles)
{
    // In turn: an option where the output file belongs, an option without its value, a value that
    // is no number, an unknown option, an option in place of build's output, build without any
    // script to read, and an unknown command.
    for (const QStringList &args : QList<QStringList>{{"generate", "--audits", "3"},
                                                      {"generate", "gen.sqlite", "--audits"},
                                                      {"generate", "gen.sqlite", "--audits", "tres"},
                                                      {"generate", "gen.sqlite", "--colour"},
                                                      {"build", "--x"},
                                                      {"build", "out.sqlite"},
                                                      {"informe"}}) {
        const std::string what = args.join(' ').toStdString();
        QTemporaryDir dir;
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(BinDir + QStringLiteral("/qvdb"), args);
        ASSERT_TRUE(p.waitForFinished(60000)) << what;
        EXPECT_EQ(p.exitCode(), 2) << what;
        // The usage is expected on stderr here, whereas a request for help prints it on standard
        // output.
        EXPECT_TRUE(p.readAllStandardError().contains("usage: qvdb")) << what;
        // Some of these lines name a usable output file before the mistake, so the arguments have
        // to be checked in full before that file is created.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList()) << what;
    }
}

// A screen opened only for its texts needs no display: with neither DISPLAY
// nor QT_QPA_PLATFORM set it is drawn offscreen.
TEST(HostProgram, ScreenTextsNeedNoDisplay)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The host looks at all three display variables, so one left in place would hide what is
    // tested. The other two go so that the real modules and the default database are used.
    for (const char *name : {"QUOVANT_DB", "QUOVANT_MODULE_PATH", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QUOVANT_USER"), QStringLiteral("admin"));
    p.setProcessEnvironment(env);
    p.start(BinDir + QStringLiteral("/quovant"), {QStringLiteral("screen"), QStringLiteral("M01SOG"), QStringLiteral("--texts")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const std::string what = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(p.exitCode(), 0) << what;
    // Exit code 0 alone would not show that the screen was drawn; its texts have to be there too.
    EXPECT_FALSE(p.readAllStandardOutput().isEmpty()) << what;
}
