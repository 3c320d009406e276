// What the word-processor edit tests share: a report made as our PDF and its
// word-processor file, words typed into the file where a paragraph of ours
// reads given words, the file saved again and printed by LibreOffice, and
// each print's faults; and the consoles' list exported to Word through the
// console's menu.
#pragma once
#include "ConsoleFixture.h"
#include "PdfPageCheck.h"
#include "PrintedSheetCheck.h"
#include "TestAudits.h"
#include "WordProcessorCheck.h"

#include "consoles/ObservationConsole.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace rtfedit {

using namespace qv::report::testing;

// The report date of the demo audit, as the demo-text test fixes the clock,
// for as long as it lives: our PDF and the file read the same dates.
struct FixedClock
{
    FixedClock() { qputenv("QUOVANT_NOW", "2010-09-08T10:00:00"); }
    ~FixedClock() { qunsetenv("QUOVANT_NOW"); }
};

// 300 characters, 49 words: accents, «», an apostrophe.
extern const QString Typed;

// Where a sentence is typed: into the text of `control` with a paragraph
// that reads `after` (the sentence follows those words); with no `after`,
// after the word `before` of its first paragraph of `least` words or more.
struct Typing
{
    const char *control;
    const char *after = nullptr;
    int least = 8;
    int before = 5;
};

// A check of a print beyond the edit's and the sheets' own.
using PrintCheck = QStringList (*)(const OurDocument &, const PrintedSheets &);

// The whole paragraph a paragraph of the file reads, and no line break
// written inside any paragraph of the file.
QStringList fileFaults(const QString &file, const QString &paragraph);

// A case as made: our document (the run's pages, our PDF and its images),
// the file written and where the sentences are typed.
struct Made
{
    QString name;   // the case's files: NAME.rtf or NAME.doc
    QString what;   // for failures: the texts typed into and the format
    QString format; // rtf or doc
    QString edited; // the file typed into, or opened and saved again
    OurDocument ours;
    QList<qv::report::Page> run; // our pages as the run placed their items
    QList<Edit> edits;
    QStringList faults;
    PrintCheck check = nullptr;
};

// Our PDFs of a report with each run's pages, then its word-processor files
// (RTF, or .doc made from it), all under `folder`: a case like `like` for
// each file (a report may write one for each of several runs), in the
// order of their names, named NAME, NAME-2, NAME-3… after `like`'s, its
// file copied beside `folder` as NAME.rtf (or .doc).
void produceEach(QList<Made> &made, const Made &like, qv::ui::UnattendedUi *ui,
                 const std::function<void(int format)> &exportAs, const QString &folder);

// Our PDF of the report with the run's pages, then its word-processor file
// (RTF, or .doc made from it) copied to `file`: a report of one file.
void produce(Made &m, qv::ui::UnattendedUi *ui, const std::function<void(int format)> &exportAs, const QString &folder,
             const QString &file);

// Our PDFs and word-processor files of the demo list's report `code` on
// `audit`, run on a copy of the audit's database in `database` with the
// clock fixed, as cases like `like` (named, its format set) into `work`.
void produceReportFiles(QList<Made> &made, const Made &like, qv::demo::Audit audit, const char *code,
                        const QTemporaryDir &database, const QDir &work);
// The same of a report of one file, as `m`.
void produceReport(Made &m, qv::demo::Audit audit, const char *code, const QTemporaryDir &database, const QDir &work);

// The sentence typed as `t` says, into the texts of our run.
bool chooseEdit(Made &m, const Typing &t);

// A test failure naming the case, what it typed and the print, with the
// faults counted by check, unless there are none.
void expectNoFaults(const QString &name, const QString &what, const QString &print, const QStringList &faults);

// A print of LibreOffice's kept as NAME-printed.pdf in the folder
// QUOVANT_RTF_PICTURES names, where it names one (NAME: the print's).
void keepPrint(const QString &pdf);

// Each of `files` saved again by LibreOffice as .rtf and as .doc into
// `folder` (each format in one start, or two side by side) under names of
// their own, NAME-rtf.rtf and NAME-doc.doc, so that their prints do not
// meet: for each file its two saves, a name left empty where LibreOffice
// wrote none; `*said`, what LibreOffice said.
QList<std::pair<QString, QString>> savedAgain(const QStringList &files, const QString &folder, QString *said);

// Each case's file as typed into, and as LibreOffice saves it again (.rtf
// as .rtf, .doc as .doc), printed by LibreOffice, all in one start, and
// the faults of each print. A .doc the word processor wrote is typed into
// as LibreOffice opens it: its document saved again as RTF (LibreOffice's
// own, from the same model), typed into there. A case with nothing typed
// is only opened and saved again.
void printEdited(QList<Made> &made, const QDir &work);

// The consoles' list report as a person exports it to Word: "Buscar" on
// M01SOG with every state ticked (the list runs over pages, its first one
// full), then "Exportar Informe a PDF" and "Exportar Informe a Word" from
// the report button's menu.
class ConsoleListEdit : public QvSeguimiento::test::ConsoleFixture
{
protected:
    // The list made as `m` into `work` (its "Word" file is our RTF under
    // the name .doc), and the sentence's place chosen: after the third word
    // of an observation's title of four words or more, a cell of the list's
    // full first page.
    void exportWithTitle(Made &m, const QDir &work);

private:
    // A click on `item` of the report button's menu.
    bool report(QvSeguimiento::ObservationConsole *s, QAction *item);
};

} // namespace rtfedit
