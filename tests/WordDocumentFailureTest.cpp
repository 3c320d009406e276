// `quovant report --format doc` where the .doc cannot be made: no word
// processor on the path, the temporary folder on a full disk (a tmpfs of
// the run's own, under `unshare -rm`) with every page kept in memory, and
// a .doc named as a file of the open database. Each exits 4 and tells the
// person why in Spanish, naming the .doc asked for and never a working
// file; the database's name is refused before any word processor starts.
// And a .doc too long for a word processor to keep its pages: written, the
// run a success, the box and standard error saying so.
#include "QuovantCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");
const QString FailedBox =
    QString::fromUtf8("[message] Quovant - Módulo de Informes y Reportes: La Exportación No se Pudo Realizar");
const QString DoneBox =
    QString::fromUtf8("[message] Quovant - Módulo de Informes y Reportes: La Exportación Finalizó con Éxito");

using Outcome = qv::demo::CommandOutcome;

class WordDocumentExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        database = work.filePath(QStringLiteral("demo.sqlite"));
        ASSERT_TRUE(QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        for (const char *folder : {"out", "temp", "config", "programs"})
            ASSERT_TRUE(QDir(work.path()).mkpath(QString::fromLatin1(folder)));
        out = work.filePath(QStringLiteral("out"));
        temp = work.filePath(QStringLiteral("temp"));
        programs = work.filePath(QStringLiteral("programs"));
        mark = work.filePath(QStringLiteral("soffice-started"));
        // A stand-in word processor that leaves a mark when it starts, then
        // converts as LibreOffice would (its document is the RTF as it is).
        QFile converter(QDir(programs).filePath(QStringLiteral("soffice")));
        ASSERT_TRUE(converter.open(QIODevice::WriteOnly));
        converter.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\n"
                                       "for a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
                                       "cp \"$prev\" \"$out/document.doc\"\n")
                            .arg(mark)
                            .toLocal8Bit());
        converter.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // C06R01 of the demo's audit as a .doc, by folder (`file` empty) or by
    // name; through `shell` (which runs "$0" "$@") when given.
    Outcome quovant(const QString &file, const QMap<QString, QString> &vars, const QString &shell = {})
    {
        return quovant(QStringLiteral("C06R01"), QStringLiteral("AuditoriaId = '2009001'"), database, file, vars, shell);
    }
    Outcome quovant(const QString &code, const QString &filter, const QString &db, const QString &file,
                    const QMap<QString, QString> &vars, const QString &shell = {})
    {
        QStringList args{QStringLiteral("report"), code,    QStringLiteral("--filter"), filter,
                         QStringLiteral("--format"), QStringLiteral("doc"), QStringLiteral("--db"), db};
        if (file.isEmpty())
            args << QStringLiteral("--out") << out;
        else
            args << QStringLiteral("--file") << file << QStringLiteral("--yes");
        QProcessEnvironment env = qv::demo::unattendedEnvironment(work.filePath(QStringLiteral("config")), temp);
        env.remove(QStringLiteral("QUOVANT_SOFFICE"));
        for (auto it = vars.begin(); it != vars.end(); ++it)
            env.insert(it.key(), it.value());
        return qv::demo::runQuovant(args, env, shell);
    }

    // The boxes the person saw (the unattended service echoes each, with
    // its buttons and the one pressed).
    static QStringList boxes(const Outcome &run)
    {
        QStringList shown = run.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^\\[message\\] ")));
        for (QString &box : shown)
            box.remove(QRegularExpression(QStringLiteral(" \\{OK\\} -> OK$")));
        return shown;
    }

    QString doc() const { return QDir(out).filePath(QStringLiteral("RC06R01.doc")); }

    QTemporaryDir work;
    QString database, out, temp, programs, mark;
};

TEST_F(WordDocumentExport, WithoutAWordProcessorSaysSoInTheBox)
{
    // Only a folder without soffice on the path.
    const Outcome run = quovant({}, {{QStringLiteral("PATH"), work.filePath(QStringLiteral("config"))}});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_EQ(boxes(run).join(QLatin1Char('\n')).toStdString(),
              (FailedBox + QStringLiteral(": el documento \"%1\" no se pudo convertir: el procesador de textos \"soffice\" "
                                          "(LibreOffice) no se pudo iniciar; no está instalado, no está en el PATH o no "
                                          "se puede ejecutar")
                               .arg(doc()))
                  .toStdString());
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList()) << run.err.toStdString();
}

TEST_F(WordDocumentExport, OnAFullTemporaryFolderNamesTheDocAskedFor)
{
    // The pages stay in memory: only the .doc's working files need the
    // temporary folder.
    const Outcome run = quovant({},
                                {{QStringLiteral("QUOVANT_RESIDENT_PAGES"), QStringLiteral("1000000")},
                                 {QStringLiteral("QUOVANT_SOFFICE"), QDir(programs).filePath(QStringLiteral("soffice"))}},
                                QStringLiteral("mount -t tmpfs -o size=512k none \"$TEMP\" || exit 99\n"
                                               "head -c 1m /dev/zero > \"$TEMP/lleno\" 2>/dev/null\n"
                                               "\"$0\" \"$@\""));
    if (run.exitCode == 99)
        GTEST_SKIP() << "no tmpfs of our own here: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_EQ(boxes(run).join(QLatin1Char('\n')).toStdString(),
              (FailedBox + QStringLiteral(": el documento \"%1\" no se pudo preparar en la carpeta temporal \"%2\": el "
                                          "disco está lleno")
                               .arg(doc(), temp))
                  .toStdString());
    EXPECT_FALSE(boxes(run).join(QLatin1Char('\n')).contains(QStringLiteral("quovant-doc"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList()) << run.err.toStdString();
}

TEST_F(WordDocumentExport, OntoTheDatabasesJournalIsRefusedBeforeTheWordProcessorStarts)
{
    QFile original(database);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const QString journal = database + QStringLiteral("-journal");
    const Outcome run = quovant(journal, {{QStringLiteral("PATH"), programs + QLatin1Char(':') + qEnvironmentVariable("PATH")}});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    // The export's one box names the refused file as its cause.
    EXPECT_TRUE(run.err.contains(FailedBox + QStringLiteral(": El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede "
                                                            "Reemplazar. Elija Otro Nombre")
                                                 .arg(journal)))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("[message] ")), 1) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(mark)) << "the word processor was started";
    EXPECT_FALSE(QFile::exists(journal));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_TRUE(original.readAll() == bytes) << "the database changed";
}

TEST_F(WordDocumentExport, ADocumentTooLongToKeepItsPagesIsWrittenWithAWarning)
{
    // C09R02 of entity 1: 11 pages from the demo, 1,400 pages and an RTF
    // of 25 MB from the long-document database (whose .doc LibreOffice
    // prints with more sheets than pages, its tables come apart). The
    // stand-in keeps the RTF as the document.
    struct Case
    {
        const char *label;
        QString database;
        bool warned;
    };
    const QString longDocument = work.filePath(QStringLiteral("long.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-long-document.sqlite"), longDocument));
    const Case cases[] = {{"demo", database, false}, {"long document", longDocument, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString doc = QDir(out).filePath(QStringLiteral("RC09R02.doc"));
        QFile::remove(doc);
        const Outcome run =
            quovant(QStringLiteral("C09R02"), QStringLiteral("EntidadId = 1"), c.database, {},
                    {{QStringLiteral("QUOVANT_SOFFICE"), QDir(programs).filePath(QStringLiteral("soffice"))}});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString warning =
            QStringLiteral(". Advertencia: el documento \"%1\" es tan extenso que un procesador de textos puede no "
                           "conservar sus páginas al abrirlo (hojas de más, con el encabezado y las tablas desarmados); "
                           "el mismo informe exportado como RTF sí las conserva")
                .arg(doc);
        EXPECT_EQ(boxes(run).join(QLatin1Char('\n')).toStdString(),
                  (DoneBox + (c.warned ? warning : QString())).toStdString());
        EXPECT_TRUE(QFileInfo::exists(doc)) << "the .doc was not written";
    }
}

} // namespace
