/*
 * Makes a report as a PDF and as a word-processor file, types a sentence into that file, has
 * LibreOffice save and print it, and compares each print with the PDF. A Made carries a case
 * through the steps: produceEach and its callers fill its pages, images and file, chooseEdit adds
 * the edit, and printEdited types, saves, prints and reports faults. They must run in that order,
 * since chooseEdit searches the page texts and printEdited reads the edits. Steps report through
 * gtest assertions, which return only from the function they stand in, so a caller has to test
 * HasFatalFailure before it uses the result.
 */
#include "RtfEditing.h"

#include "report/Layout.h"
#include "widgets/Toolbar.h"
#include "widgets/testing/UserInput.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace rtfedit {

// A const at namespace scope is normally local to its file; the header's extern declaration,
// included above, is what lets other tests link to this one. The text holds no line break, so
// typing it keeps to one paragraph unless a caller puts a newline before it.
const QString Typed = QString::fromUtf8(
    "Según consta en el acta labrada por el cajero, «la diferencia se originó en un error de carga del "
    "sistema» y nadie dejó constancia de la revisión diaria en la sucursal de la calle O'Higgins; la "
    "auditoría recomienda que cada arqueo sea firmado por dos funcionarios y que el sistema registre el ajuste.");

namespace {

// A paragraph of the text with the words `t.after`, or worth typing into
// (`t.least` words or more), and its words up to where the sentence goes.
bool paragraphOf(const QString &text, const Typing &t, QString *paragraph, QString *after)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    for (QString p : text.split(QLatin1Char('\n'))) {
        p = p.trimmed();
        // With `after` set, `least` and `before` play no part. The prefix runs from the
        // paragraph's start through the words found: in "Diferencia en arqueo de caja", `after`
        // "en arqueo" gives "Diferencia en arqueo".
        if (t.after) {
            const QString words = QString::fromUtf8(t.after);
            if (const qsizetype at = p.indexOf(words); at >= 0) {
                *paragraph = p;
                *after = p.left(at + words.size());
                return true;
            }
            continue;
        }
        QList<QRegularExpressionMatch> words;
        for (auto m = word.globalMatch(p); m.hasNext();)
            words << m.next();
        // `before` counts from 1 and must not exceed `least`, or the index below could leave the
        // list. With least 4 and before 3, "Faltante de caja chica" has enough words and gives
        // "Faltante de caja".
        if (words.size() >= t.least) {
            *paragraph = p;
            *after = p.left(words[t.before - 1].capturedEnd());
            return true;
        }
    }
    // Both outputs are written only on a match, so after false they still hold what the caller put
    // there.
    return false;
}

// How many faults each check found: the words (a), the header, logo and
// footer (b), a sheet of those alone (c), a word drawn over or hidden (d),
// a text out of its box or a mark off its row (e), ink at the edge (f).
QString byCheck(const QStringList &faults)
{
    // The first pattern that matches takes the fault, so each fault is counted once. In the (e)
    // pattern the `^` binds only the first alternative; "of the mark at" matches anywhere in the
    // line.
    const std::pair<const char *, QRegularExpression> checks[] = {
        {"(b) header and footer", QRegularExpression(QStringLiteral("^sheet \\d+: (header|footer|logo)"))},
        {"(c) header and footer alone", QRegularExpression(QStringLiteral("^sheet \\d+: holds only"))},
        {"(d) drawn over", QRegularExpression(QStringLiteral("^sheet \\d+: overprint"))},
        {"(e) boxes and marks", QRegularExpression(QStringLiteral("^sheet \\d+: (box|mark)|of the mark at"))},
        {"(f) edge", QRegularExpression(QStringLiteral("^sheet \\d+: edge"))},
    };
    QMap<QString, int> counts;
    for (const QString &f : faults) {
        const auto check = std::find_if(std::begin(checks), std::end(checks),
                                        [&](const auto &c) { return c.second.match(f).hasMatch(); });
        // Whatever no pattern claims counts as (a), so a new kind of fault message lands there
        // until it gets a row above. The map sorts by label, which puts the letters in order: two
        // overprints and one unmatched fault read "(a) words: 1, (d) drawn over: 2".
        ++counts[check == std::end(checks) ? QStringLiteral("(a) words") : QLatin1String(check->first)];
    }
    QStringList out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return out.join(QStringLiteral(", "));
}

} // namespace

// Reads every paragraph even after a match, because a line break counts as a fault wherever it
// stands. An unreadable file returns at once with that single fault.
QStringList fileFaults(const QString &file, const QString &paragraph)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("%1 cannot be read").arg(file)};
    QStringList faults;
    bool whole = false;
    for (const RtfParagraph &p : rtfParagraphs(f.readAll())) {
        if (p.text.contains(QLatin1Char('\n')))
            faults << QStringLiteral("a line break inside \"%1\"").arg(p.text.left(80));
        // Both sides are simplified, so runs of blanks, tabs and line breaks compare as one blank;
        // a paragraph broken by a line break can match here and still be listed as a fault above.
        whole = whole || p.text.simplified() == paragraph.simplified();
    }
    if (!whole)
        faults << QStringLiteral("no paragraph of the file reads \"%1\" whole").arg(paragraph);
    return faults;
}


void produceEach(QList<Made> &made, const Made &like, qv::ui::UnattendedUi *ui,
                 const std::function<void(int format)> &exportAs, const QString &folder)
{
    ui->folder = folder + QStringLiteral("/pdf");
    QDir().mkpath(ui->folder);
    made.clear();
    // The hook runs once for each layout run and copies `like`, so every case starts with its
    // name, format and check. It holds references to this function's arguments and must not
    // outlive the call.
    qv::report::Layout::setRunHook([&](const qv::report::Layout &, const qv::report::PageDocument &pages) {
        made << like;
        Made &m = made.last();
        for (int p = 0; p < pages.count(); ++p) {
            m.ours.texts << pageTexts(pages.pages.at(p));
            m.ours.furniture << pageFurniture(pages.pages.at(p));
            m.run << pages.pages.at(p);
        }
    });
    exportAs(2);
    // Taken off before the second export, whose runs would otherwise append more cases to `made`
    // and upset the pairing by index below.
    qv::report::Layout::setRunHook({});
    // A run a file, in the order of their names.
    const QStringList pdfs = QDir(ui->folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // Run i is paired with the i-th PDF by name, so names must sort in the order of the runs.
    // Equal counts keep the index within both lists, but do not prove that order.
    ASSERT_EQ(pdfs.size(), made.size()) << like.name.toStdString() << ": one run for each PDF";
    for (qsizetype i = 0; i < made.size(); ++i) {
        const QString pdf = QDir(ui->folder).filePath(pdfs[i]);
        made[i].ours.pages = readPdfPages(pdf);
        made[i].ours.images = pageImages(pdf, kSheetDpi);
    }
    ui->folder = folder + QStringLiteral("/word");
    QDir().mkpath(ui->folder);
    // The format codes as used here: 2 exports the PDF, 3 the RTF and 5 the .doc. The files go to
    // a folder of their own, so the listing below meets nothing from the first export.
    exportAs(like.format == QLatin1String("doc") ? 5 : 3);
    const QStringList files = QDir(ui->folder).entryList({QStringLiteral("*.") + like.format}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), made.size()) << like.name.toStdString() << ": one file for each PDF";
    for (qsizetype i = 0; i < made.size(); ++i) {
        Made &m = made[i];
        // The first case keeps the plain name and numbering starts at 2: three files of "X" become
        // X, X-2 and X-3.
        if (i > 0)
            m.name += QStringLiteral("-%1").arg(i + 1);
        // The copy goes into the parent of `folder`: with folder work/X, the second RTF becomes
        // work/X-2.rtf. QFile::copy does not overwrite, so a file already there fails the
        // assertion.
        m.edited = QFileInfo(folder).dir().filePath(m.name + QLatin1Char('.') + m.format);
        ASSERT_TRUE(QFile::copy(QDir(ui->folder).filePath(files[i]), m.edited));
    }
}

void produce(Made &m, qv::ui::UnattendedUi *ui, const std::function<void(int format)> &exportAs, const QString &folder,
             const QString &file)
{
    QList<Made> made;
    produceEach(made, m, ui, exportAs, folder);
    // A failed assertion in produceEach returns only from there. Stopping here leaves `m` as the
    // caller passed it.
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_EQ(made.size(), 1) << m.name.toStdString();
    m = made.first();
    // The file may already bear the wanted name, as when `folder` is work/X and `file` is
    // work/X.rtf; renaming it to itself would fail, since QFile::rename refuses an existing
    // target.
    if (m.edited != file) {
        ASSERT_TRUE(QFile::rename(m.edited, file));
    }
    m.edited = file;
}

void produceReportFiles(QList<Made> &made, const Made &like, qv::demo::Audit audit, const char *code,
                        const QTemporaryDir &database, const QDir &work)
{
    QString error;
    const QList<qv::demo::DemoReport> reports = qv::demo::demoReports(&error);
    ASSERT_FALSE(reports.isEmpty()) << error.toStdString();
    // The iterator points into `reports`, which stays alive and unchanged to the end of the
    // function.
    const auto listed = std::find_if(reports.begin(), reports.end(),
                                     [&](const qv::demo::DemoReport &r) { return r.code == QLatin1String(code); });
    ASSERT_NE(listed, reports.end()) << code;
    const qv::demo::AuditReport report{audit, *listed};
    ASSERT_TRUE(qv::demo::useCopyOf(audit, database)) << qv::demo::databaseOf(audit).toStdString();
    // Lives until the function returns and so covers both exports inside produceEach; the
    // destructor then unsets the variable rather than restoring an earlier value.
    FixedClock clock;
    produceEach(made, like, qv::ui::UnattendedUi::install(), [&](int format) { qv::demo::exportReport(report, format); },
                work.filePath(like.name));
}

void produceReport(Made &m, qv::demo::Audit audit, const char *code, const QTemporaryDir &database, const QDir &work)
{
    QList<Made> made;
    produceReportFiles(made, m, audit, code, database, work);
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_EQ(made.size(), 1) << m.name.toStdString();
    m = made.first();
}

// Pages and their texts are searched in order and the first fit wins. The edit is appended, so a
// second call adds another one; a caller that wants a fresh choice clears `edits` first. The typed
// text starts as the standard sentence and may be replaced afterwards.
bool chooseEdit(Made &m, const Typing &t)
{
    for (int p = 0; p < m.ours.texts.size(); ++p)
        for (const PageText &text : std::as_const(m.ours.texts[p])) {
            Edit e;
            if (text.control == QLatin1String(t.control) && paragraphOf(text.text, t, &e.paragraph, &e.after)) {
                e.page = p;
                e.text = text;
                e.typed = Typed;
                m.edits << e;
                return true;
            }
        }
    return false;
}

void expectNoFaults(const QString &name, const QString &what, const QString &print, const QStringList &faults)
{
    // EXPECT rather than ASSERT lets the caller go on to the remaining prints. The message gives
    // the full count but lists at most 30 faults.
    EXPECT_TRUE(faults.isEmpty()) << name.toStdString() << " (" << what.toStdString() << "), " << print.toStdString()
                                  << ", " << faults.size() << " faults (" << byCheck(faults).toStdString() << "):\n"
                                  << faults.mid(0, 30).join(QLatin1Char('\n')).toStdString();
}

void keepPrint(const QString &pdf)
{
    const QString pictures = qEnvironmentVariable("QUOVANT_RTF_PICTURES");
    if (pictures.isEmpty())
        return;
    const QString kept = QDir(pictures).filePath(QFileInfo(pdf).completeBaseName() + QStringLiteral("-printed.pdf"));
    // QFile::copy refuses an existing target, so a picture kept by an earlier run has to go first.
    QFile::remove(kept);
    QFile::copy(pdf, kept);
}

// The result keeps the order and length of `files`, and callers walk both side by side. Base names
// must differ within `files`, as all saves share one folder.
QList<std::pair<QString, QString>> savedAgain(const QStringList &files, const QString &folder, QString *said)
{
    *said = convertWithWordProcessor(files, folder, QStringLiteral("rtf"))
            + convertWithWordProcessor(files, folder, QStringLiteral("doc"));
    QList<std::pair<QString, QString>> out;
    for (const QString &file : files) {
        const QString base = QFileInfo(file).completeBaseName();
        QString saves[2];
        for (int i = 0; i < 2; ++i) {
            const QString format = QLatin1String(i == 0 ? "rtf" : "doc");
            const QString from = QDir(folder).filePath(base + QLatin1Char('.') + format);
            // A print is named after its file's base name, so X.rtf and X.doc would both become
            // X.pdf; X-rtf.rtf and X-doc.doc do not clash.
            const QString to = QDir(folder).filePath(base + QLatin1Char('-') + format + QLatin1Char('.') + format);
            if (QFile::rename(from, to))
                saves[i] = to;
        }
        out << std::pair{saves[0], saves[1]};
    }
    return out;
}

void printEdited(QList<Made> &made, const QDir &work)
{
    QStringList docs;
    for (const Made &m : std::as_const(made)) {
        QFile f(m.edited);
        // The extension does not settle what a .doc holds: one that begins with "{\rtf" is RTF and
        // can be typed into directly. Only other .doc files with something to type take the detour
        // through LibreOffice.
        if (!m.edits.isEmpty() && m.edited.endsWith(QLatin1String(".doc")) && f.open(QIODevice::ReadOnly)
            && !f.read(5).startsWith("{\\rtf"))
            docs << m.edited;
    }
    const QString opened = work.filePath(QStringLiteral("opened"));
    const QString saidOpening = convertWithWordProcessor(docs, opened, QStringLiteral("rtf"));
    QStringList asRtf, asDoc;
    for (Made &m : made) {
        if (docs.contains(m.edited)) {
            // From here the case works on the RTF copy, while `format` stays "doc", so the later
            // save still goes out as .doc.
            m.edited = QDir(opened).filePath(m.name + QStringLiteral(".rtf"));
            ASSERT_TRUE(QFile::exists(m.edited)) << "LibreOffice did not open " << m.name.toStdString() << ":\n"
                                                 << saidOpening.toStdString();
        }
        // A sentence that cannot be placed is recorded rather than fatal. It stays in the case's
        // faults and so shows up with each of its prints.
        for (const Edit &e : std::as_const(m.edits))
            if (!typeInto(m.edited, e.after, e.typed))
                m.faults << QStringLiteral("the file does not read \"%1\" in one paragraph").arg(e.after);
        (m.format == QLatin1String("doc") ? asDoc : asRtf) << m.edited;
    }
    // Saved again, under a name of its own so that the prints do not meet.
    const QString saved = work.filePath(QStringLiteral("saved"));
    const QString saidSaving = convertWithWordProcessor(asRtf, saved, QStringLiteral("rtf"))
                               + convertWithWordProcessor(asDoc, saved, QStringLiteral("doc"));
    QStringList toPrint;
    QList<QString> savedFiles;
    for (const Made &m : std::as_const(made)) {
        const QFileInfo edited(m.edited);
        const QString from = QDir(saved).filePath(edited.completeBaseName() + QLatin1Char('.') + m.format);
        const QString to = QDir(saved).filePath(m.name + QStringLiteral("-saved.") + m.format);
        ASSERT_TRUE(QFile::rename(from, to)) << "LibreOffice did not save " << m.name.toStdString() << " again:\n"
                                             << saidSaving.toStdString();
        savedFiles << to;
        // The typed file and its "-saved" twin have different base names, so their PDFs can share
        // one folder. A case without edits prints only the saved file.
        if (!m.edits.isEmpty())
            toPrint << m.edited;
        toPrint << to;
    }
    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString said = printWithWordProcessor(toPrint, printed);
    for (qsizetype i = 0; i < made.size(); ++i) {
        Made &m = made[i];
        QList<std::pair<QString, QString>> prints; // the PDF, what it prints
        if (!m.edits.isEmpty())
            prints << std::pair{QFileInfo(m.edited).completeBaseName(), QStringLiteral("the file as typed into")};
        prints << std::pair{QFileInfo(savedFiles[i]).completeBaseName(), QStringLiteral("saved again by LibreOffice")};
        for (const auto &[base, what] : prints) {
            const QString pdf = QDir(printed).filePath(base + QStringLiteral(".pdf"));
            ASSERT_TRUE(QFile::exists(pdf)) << "LibreOffice printed no " << pdf.toStdString() << ":\n" << said.toStdString();
            keepPrint(pdf);
            const PrintedSheets print = readPrint(pdf);
            QStringList faults = m.faults;
            // Sheets are counted against pages only when nothing was typed, since typed words may
            // rightly push text on to another sheet.
            if (m.edits.isEmpty() && print.sheets.size() != m.ours.pages.size())
                faults << QStringLiteral("the print has %1 sheets, the PDF %2 pages")
                              .arg(print.sheets.size())
                              .arg(m.ours.pages.size());
            // Starts from the faults of typing and adds those of the edits and of the sheets; the
            // case's own check, where set, comes last.
            faults << editFaults(m.ours.texts, m.ours.pages, print.sheets, m.edits, furnitureBoxes(m.ours))
                   << sheetFaults(m.ours, print);
            if (m.check)
                faults << m.check(m.ours, print);
            expectNoFaults(m.name, m.what, what, faults);
        }
    }
}

void ConsoleListEdit::exportWithTitle(Made &m, const QDir &work)
{
    m.name = QStringLiteral("console-list");
    m.format = QStringLiteral("doc");
    auto *s = open<QvSeguimiento::FObservacionesSeguimiento>(QStringLiteral("M01SOG"));
    ASSERT_NE(s, nullptr);
    // Boxes already ticked are left out because a click would untick them. Clicking at the left
    // edge, 6 pixels in and at half height, aims at the indicator rather than the middle of a wide
    // widget.
    for (QCheckBox *box : s->chkEstadoId)
        if (box->isVisible() && box->isEnabled() && !box->isChecked())
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ui->answerYes = true;
    ASSERT_TRUE(qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_FIN")));
    // Polls while events are processed, so the export starts only once the list has rows.
    QTRY_VERIFY(s->GRDetail->rowCount() > 0);
    // One clock for both files: the issuer line reads the same.
    FixedClock clock;
    // Carries a failed click out of the lambda, which returns nothing. Once it is false, `&&`
    // skips the second export's click.
    bool clicked = true;
    produce(
        m, ui, [&](int format) { clicked = clicked && report(s, format == 2 ? s->mnuReportPDF : s->mnuReportDOC); },
        work.filePath(m.name), work.filePath(m.name + QLatin1Char('.') + m.format));
    ASSERT_TRUE(clicked) << messages().join(QLatin1Char('\n')).toStdString();
    // A second page shows that the list ran past its first.
    ASSERT_GE(m.ours.pages.size(), 2) << "the list fills no page";
    ASSERT_TRUE(chooseEdit(m, Typing{"FObservacion", nullptr, 4, 3})) << "no title of four words in the list";
    // chooseEdit goes on to later pages when the first has no fitting title, so the page has to be
    // checked: the growth test counts on a cell of page 1.
    ASSERT_EQ(m.edits.first().page, 0);
}

// True means the menu opened and closed again after the click, each within 2 seconds; it does not
// tell whether the export succeeded. The click goes to the item's place in the menu, which must be
// showing first.
bool ConsoleListEdit::report(QvSeguimiento::ObservationConsole *s, QAction *item)
{
    if (!qv::widgets::testing::clickToolbar(s->TBarMain, QStringLiteral("BTN_REP")))
        return false;
    QMenu *menu = s->mnuReportes;
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000))
        return false;
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000);
}

} // namespace rtfedit
