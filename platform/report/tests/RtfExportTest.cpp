// The RTF export read back as a person gets it: by the project's RTF reader
// (runs and their formatting, the page header and footer apart from the
// body) and by LibreOffice's print of it (lines whole, the logo on every
// page, stored once, and the page's furniture and frames going with an
// edit).
#include "FakeRecordset.h"
#include "TestLayouts.h"
#include "WordProcessorCheck.h"
#include "PdfPageCheck.h"
#include "report/Exporter.h"
#include "report/Fonts.h"
#include "richtext/RichText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qv::report;
using namespace testlayouts;
using qv::Variant;
using qv::report::testing::haveWordProcessor;

namespace {

QString run(const QString &program, const QStringList &args, int timeoutMs = 120000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray exportRtf(const LayoutPtr &layout, const QString &file)
{
    layout->run();
    ExporterPtr e = Exporter::create("rtf");
    e->set("FileName", file);
    e->call("Export", {Variant(qv::ObjectPtr(layout->pages()))});
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// LibreOffice's print of an RTF file: its PDF, in the same folder.
QString printedByWordProcessor(const QString &rtf, const QTemporaryDir &dir)
{
    qv::report::testing::printWithWordProcessor({rtf}, dir.path());
    return QString(rtf).replace(QRegularExpression("\\.rtf$"), ".pdf");
}

struct Word
{
    QString text;
    double x, y;
};
QList<Word> wordsOf(const QString &pdf, int page)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<Word> words;
    const QString html = run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-bbox", pdf, "-"});
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        words << Word{w.captured(3), w.captured(1).toDouble(), w.captured(2).toDouble()};
    }
    return words;
}

// A rich-text conclusion across the page, one line high as designed.
ControlPtr addConclusion(Section &section)
{
    ControlPtr rich = section.addControl(ControlKind::RichText, "FConclusionTXT");
    rich->left = 567;
    rich->width = 9000;
    rich->height = 300;
    return rich;
}

// Regression: a rich-text item was written as plain text in its control's
// font, so its bold words and other runs came out plain.
TEST(RtfExport, RichTextKeepsEveryRunsFormatting)
{
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST06");
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 600;
    ControlPtr rich = addConclusion(*rh);
    rich->font = FontSpec{"MS Sans Serif", 8.25, false};
    rich->richText = QStringLiteral(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}{\\f1 Courier New;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 "
        "La sucursal {\\b necesita mejoras} en {\\i su} {\\ul control} {\\f1\\fs28 interno} {\\cf1 urgente}\\par "
        "Segundo p\\'e1rrafo.\\par }");
    const QByteArray rtf = exportRtf(l, dir.filePath("RTEST06.rtf"));
    ASSERT_FALSE(rtf.isEmpty());

    QTextDocument read;
    qv::richtext::readRtf(QString::fromLatin1(rtf), &read);
    const auto formatOf = [&](const QString &word) {
        for (QTextBlock b = read.begin(); b.isValid(); b = b.next())
            for (auto f = b.begin(); !f.atEnd(); ++f)
                if (f.fragment().text().trimmed() == word)
                    return std::optional<QTextCharFormat>(f.fragment().charFormat());
        return std::optional<QTextCharFormat>();
    };
    const struct
    {
        const char *word;
        bool bold, italic, underline;
        double points;
        const char *family;
        QColor color;
    } cases[] = {
        {"La sucursal", false, false, false, 10, "DejaVu Sans", Qt::black},
        {"necesita mejoras", true, false, false, 10, "DejaVu Sans", Qt::black},
        {"su", false, true, false, 10, "DejaVu Sans", Qt::black},
        {"control", false, false, true, 10, "DejaVu Sans", Qt::black},
        {"interno", false, false, false, 14, "Liberation Mono", Qt::black},
        {"urgente", false, false, false, 10, "DejaVu Sans", QColor(200, 0, 0)},
        {"Segundo párrafo.", false, false, false, 10, "DejaVu Sans", Qt::black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const auto f = formatOf(QString::fromUtf8(c.word));
        ASSERT_TRUE(f) << rtf.toStdString();
        EXPECT_EQ(f->fontWeight() >= QFont::DemiBold, c.bold);
        EXPECT_EQ(f->fontItalic(), c.italic);
        EXPECT_EQ(f->fontUnderline(), c.underline);
        EXPECT_DOUBLE_EQ(f->fontPointSize(), c.points);
        EXPECT_EQ(f->fontFamilies().toStringList().value(0), QLatin1String(c.family));
        EXPECT_EQ(f->foreground().color().rgb() & 0xFFFFFF, c.color.rgb() & 0xFFFFFF);
    }
}

// Regression: a field's lines were written with the engine's line breaks in
// rows of exact height, so words typed into a paragraph pushed its last
// line out of sight. Each paragraph of a field is one paragraph of the
// file, whole, for the word processor to wrap; a box that does not grow
// holds the words of the lines it shows, and no more.
TEST(RtfExport, EachParagraphOfAFieldIsOneParagraphOfTheFile)
{
    const QString text = longText(40);
    const QStringList lines = wrappedLines(kSmall, 3000, text);
    ASSERT_GE(lines.size(), 3);
    const struct
    {
        bool grows;
        QString text;
        QStringList paragraphs;
    } cases[] = {
        {true, text + QStringLiteral("\nSegundo p\u00e1rrafo."), {text, QStringLiteral("Segundo p\u00e1rrafo.")}},
        {false, text, {lines.mid(0, 2).join(QLatin1Char(' '))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.grows ? "grows" : "fixed");
        QTemporaryDir dir;
        auto l = std::make_shared<Layout>("RTEST10");
        auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
        rh->height = 1200;
        ControlPtr f = addField(*rh, "FTexto", {}, 567, 0, 3000, int(std::ceil(linesHeight(kSmall, 2))));
        f->font = kSmall;
        f->canGrow = c.grows;
        f->setText(c.text);
        const QByteArray rtf = exportRtf(l, dir.filePath("RTEST10.rtf"));
        QStringList read;
        for (const qv::report::testing::RtfParagraph &p : qv::report::testing::rtfParagraphs(rtf)) {
            EXPECT_FALSE(p.text.contains(QLatin1Char('\n'))) << p.text.toStdString();
            read << p.text;
        }
        EXPECT_EQ(read, c.paragraphs);
        EXPECT_FALSE(rtf.contains("\\trrh-")) << "rows of exact height";
    }
}

// Regression: a long rich text (a conclusion over pages) was laid out again
// for the file only as far as its layout had gone by itself, so every
// paragraph after the first few thousand characters of a page's part was
// left out of the file, and of the word processor's print.
TEST(RtfExport, ARichTextOverPagesKeepsEveryParagraph)
{
    QStringList paragraphs;
    QString rtfText = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 ");
    for (int i = 1; i <= 60; ++i) {
        const QString p = QStringLiteral("P\u00e1rrafo %1: ").arg(i) + longText(30, QStringLiteral("texto%1").arg(i));
        paragraphs << p;
        rtfText += QString(p).replace(QStringLiteral("\u00e1"), QStringLiteral("\\'e1")) + QStringLiteral("\\par ");
    }
    rtfText += QLatin1Char('}');
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST11");
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 600;
    ControlPtr rich = addConclusion(*rh);
    rich->canGrow = true;
    rich->richText = rtfText;
    const QByteArray rtf = exportRtf(l, dir.filePath("RTEST11.rtf"));
    ASSERT_GE(l->pages()->pages.size(), 3);
    // Words in order: a paragraph cut between pages is two parts in the file.
    const auto words = [](const QStringList &texts) {
        return texts.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' ')).toStdString();
    };
    QStringList read;
    for (const qv::report::testing::RtfParagraph &p : qv::report::testing::rtfParagraphs(rtf))
        read << p.text;
    EXPECT_EQ(words(read), words(paragraphs));
}

// Regression: a word processor widened runs of blanks and cut the frame of
// a line the engine had measured to fit, so "S / D" lost its "D".
TEST(RtfExport, TheWordProcessorPrintsEachLineWhole)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST07");
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1200;
    const QString sd = QStringLiteral("S") + QString(21, ' ') + QStringLiteral("/") + QString(22, ' ') + QStringLiteral("D");
    ControlPtr f = addField(*rh, "Field4", {}, 567, 0, 3968, 283);
    f->font = FontSpec{"Verdana", 10, true};
    f->setText(sd);
    // A neighbour close on the right, and a centred text in a narrow box.
    addField(*rh, "FVecino", {}, 4600, 0, 3000, 283)->setText(QStringLiteral("Vecino"));
    ControlPtr de = addLabel(*rh, "lblDe", QStringLiteral("de"), 8000, 0, 355, 283);
    de->alignment = 2;
    const QString rtf = dir.filePath("RTEST07.rtf");
    exportRtf(l, rtf);
    const QList<Word> words = wordsOf(printedByWordProcessor(rtf, dir), 1);
    const auto at = [&](const QString &text) {
        for (const Word &w : words)
            if (w.text == text)
                return std::optional<Word>(w);
        return std::optional<Word>();
    };
    for (const char *w : {"S", "/", "D", "Vecino", "de"})
        ASSERT_TRUE(at(QLatin1String(w))) << w;
    for (const char *w : {"/", "D", "Vecino", "de"})
        EXPECT_NEAR(at(QLatin1String(w))->y, at("S")->y, 1) << w << " is not on the line of S";
    EXPECT_LT(at("S")->x, at("/")->x);
    EXPECT_LT(at("/")->x, at("D")->x);
    EXPECT_LT(at("D")->x, at("Vecino")->x);
}

// The logo of the page header, shown on every page, is stored once (in the
// document's page header): the file grows with its text, not its pages.
TEST(RtfExport, ThePictureOfEveryPageIsStoredOnce)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST08");
    l->printer().paperSize = 9;
    auto ph = l->addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 1200;
    ControlPtr logo = ph->addControl(ControlKind::Picture, "ILogo");
    logo->left = 567;
    logo->width = 3000;
    logo->height = 900;
    QImage image(300, 90, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y * 2, (x * y) % 256));
    logo->picture = image;
    auto d = l->addSection(SectionKind::Detail, "Detail");
    d->height = 1500;
    addField(*d, "FTexto", "Texto", 567, 0, 8000);
    QList<qv::VariantList> rows;
    for (int i = 0; i < 40; ++i)
        rows << qv::VariantList{QStringLiteral("Fila %1").arg(i + 1)};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(QStringList{"Texto"}, rows);
    const QString rtf = dir.filePath("RTEST08.rtf");
    const QByteArray bytes = exportRtf(l, rtf);
    const int pages = int(l->pages()->count());
    ASSERT_GE(pages, 3);
    EXPECT_EQ(bytes.count("\\pngblip"), 1);
    const QString pdf = printedByWordProcessor(rtf, dir);
    EXPECT_EQ(run("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), true);
    // The picture on every page, where the PDF has it.
    const QStringList images = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    QSet<int> onPages;
    for (const QString &line : images)
        onPages << line.simplified().section(' ', 0, 0).toInt();
    EXPECT_EQ(onPages.size(), pages) << images.join('\n').toStdString();
    for (int p = 1; p <= pages; ++p)
        EXPECT_FALSE(wordsOf(pdf, p).isEmpty());
}

// A report of several pages: a page header (a text, a rule, and a group's
// value when `group` is set), rows that each stand beside a box holding two
// texts divided by an upright line, with a mark (a small picture) on the
// row and an ellipse, and a page footer with "Pagina N de M".
LayoutPtr furnishedReport(const QString &name, bool group)
{
    LayoutPtr l = a4Layout(name);
    auto ph = l->addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = group ? 1000 : 800;
    addLabel(*ph, "lblEncabezado", "Encabezado de prueba", 567, 100, 6000, 283)->font = kSmall;
    addLine(*ph, "Line01", 567, 500, 10772, 500)->lineWeight = 3;
    if (group)
        addField(*ph, "FGrupo", "Grupo", 567, 600, 3000, 283)->font = kSmall;
    auto d = l->addSection(SectionKind::Detail, "Detail");
    d->height = 1300;
    ControlPtr text = addField(*d, "FTexto", "Texto", 567, 0, 3900, 400);
    text->font = kSmall;
    text->canGrow = true;
    ControlPtr mark = d->addControl(ControlKind::Picture, "IMarca");
    mark->left = 4600, mark->top = 100, mark->width = 283, mark->height = 283;
    mark->picture = QImage(16, 16, QImage::Format_RGB32);
    mark->picture.fill(Qt::black);
    ControlPtr box = d->addControl(ControlKind::Shape, "SMarco");
    box->left = 5000, box->top = 0, box->width = 5700, box->height = 850;
    addLabel(*d, "lblCaja", "Caja", 5100, 100, 2200, 283)->font = kSmall;
    addField(*d, "FValor", "Valor", 7700, 100, 2900, 283)->font = kSmall;
    addLine(*d, "LineDivide", 7600, 0, 7600, 850);
    ControlPtr ellipse = d->addControl(ControlKind::Shape, "SElipse");
    ellipse->shape = 1;
    ellipse->left = 5100, ellipse->top = 450, ellipse->width = 1000, ellipse->height = 300;
    addLine(*d, "Line04", 567, 1100, 10772, 1100);
    QList<qv::VariantList> rows;
    for (int i = 0; i < 30; ++i)
        rows << qv::VariantList{longText(14, QStringLiteral("texto")), QStringLiteral("Valor %1").arg(i + 1),
                                QStringLiteral("Grupo %1").arg(i < 15 ? 1 : 2)};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto", "Valor", "Grupo"}, rows);
    auto pf = l->addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 480;
    addLine(*pf, "Line07", 567, 71, 10772, 71)->lineWeight = 3;
    addLabel(*pf, "LPie2", "Pie de prueba", 567, 142, 6000, 283)->font = kSmall;
    addPageGroup(*pf, 10772);
    return l;
}

// The groups of an RTF file that start with `word` ("header", "footer").
QStringList groupsOf(const QByteArray &rtf, const QByteArray &word)
{
    QStringList out;
    const QByteArray opening = "{\\" + word + ' ';
    for (qsizetype at = rtf.indexOf(opening); at >= 0; at = rtf.indexOf(opening, at + 1)) {
        int depth = 0;
        qsizetype end = at;
        for (; end < rtf.size(); ++end) {
            if (rtf[end] == '\\') {
                ++end;
                continue;
            }
            if (rtf[end] == '{')
                ++depth;
            else if (rtf[end] == '}' && --depth == 0)
                break;
        }
        out << QString::fromLatin1(rtf.mid(at, end - at + 1));
    }
    return out;
}

// The page header's and footer's items are the document's own header and
// footer (a sheet an edit adds carries them), the page number and count its
// fields. The document is one section, for a word processor saving it again
// keeps only its first section's header and footer: a group's value under
// the header's title and rule, which differs from page to page, opens each
// page's body. Nothing is placed on the page: the box and the line are the
// borders of the rows' cells, the mark a picture in its row, the ellipse a
// shape beside its row.
TEST(RtfExport, ThePageHeaderAndFooterAreTheDocumentsOwn)
{
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "a group's value in the header" : "one header");
        QTemporaryDir dir;
        const LayoutPtr l = furnishedReport(QStringLiteral("RTEST12"), group);
        const QByteArray rtf = exportRtf(l, dir.filePath("RTEST12.rtf"));
        const int pages = int(l->pages()->count());
        ASSERT_GE(pages, 3);
        const QStringList headers = groupsOf(rtf, "header"), footers = groupsOf(rtf, "footer");
        EXPECT_EQ(rtf.count("\\sectd"), 1);
        ASSERT_EQ(headers.size(), 1);
        ASSERT_EQ(footers.size(), 1);
        EXPECT_TRUE(headers[0].contains(QLatin1String("Encabezado de prueba"))) << headers[0].toStdString();
        EXPECT_TRUE(headers[0].contains(QLatin1String("\\brdrw45"))) << "the rule under the title";
        EXPECT_FALSE(headers[0].contains(QLatin1String("Grupo"))) << headers[0].toStdString();
        for (const char *word : {"Pie de prueba", "{\\field{\\*\\fldinst  PAGE }", "{\\field{\\*\\fldinst  NUMPAGES }"})
            EXPECT_TRUE(footers[0].contains(QLatin1String(word))) << word << "\n" << footers[0].toStdString();
        // The body holds neither.
        for (const qv::report::testing::RtfParagraph &p : qv::report::testing::rtfParagraphs(rtf))
            for (const char *word : {"Encabezado", "Pie de prueba", "Pagina"})
                EXPECT_FALSE(p.text.contains(QLatin1String(word))) << p.text.toStdString();
        if (group) {
            // Each page's body, from the paragraph that opens it, starts
            // with its group's value.
            const QByteArray body = rtf.mid(rtf.lastIndexOf("{\\footer "));
            const QList<QByteArray> bodies = QByteArray(body).replace("\\pagebb", "\x01").split('\x01');
            ASSERT_EQ(bodies.size(), pages);
            QSet<QString> groups;
            for (const QByteArray &page : bodies) {
                QString first;
                for (const qv::report::testing::RtfParagraph &p : qv::report::testing::rtfParagraphs(page))
                    if (first.isEmpty() && !p.text.trimmed().isEmpty())
                        first = p.text.trimmed();
                EXPECT_TRUE(first.startsWith(QLatin1String("Grupo "))) << first.toStdString();
                groups << first;
            }
            EXPECT_EQ(groups, (QSet<QString>{QStringLiteral("Grupo 1"), QStringLiteral("Grupo 2")}));
        }
        const auto items = [&](const char *control) { return int(textsOf(*l->pages(), QLatin1String(control)).size()); };
        EXPECT_EQ(rtf.count("\\shpbypage"), 0);
        EXPECT_EQ(rtf.count("\\shpbypara"), items("SElipse")) << "each ellipse beside its row";
        EXPECT_EQ(rtf.count("\\pngblip"), items("IMarca")) << "each mark a picture in its row";
        EXPECT_GE(rtf.count("\\clbrdrr"), items("SMarco") * 2) << "the box's side and the divider in its rows";
    }
}

// Words typed after a letter beyond ASCII go after it, however the file
// writes the letter: ours as \uN and "?" for a reader without Unicode,
// LibreOffice's with its code page's byte.
TEST(RtfExport, WordsTypedAfterALetterBeyondAsciiFollowIt)
{
    const std::pair<const char *, QByteArray> files[] = {
        {"ours", "{\\rtf1\\ansi\\uc1 Se verific\\u243?\\par}"},
        {"LibreOffice's", "{\\rtf1\\ansi\\uc1 Se verific\\u243\\'f3\\par}"},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        const QString file = dir.filePath("typed.rtf");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(qv::report::testing::typeInto(file, QStringLiteral("Se verificó"), QStringLiteral("y firmó")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<qv::report::testing::RtfParagraph> paragraphs = qv::report::testing::rtfParagraphs(f.readAll());
        ASSERT_EQ(paragraphs.size(), 1);
        EXPECT_EQ(paragraphs[0].text, QStringLiteral("Se verificó y firmó"));
    }
}

// A row of the file's body tables: what a reader reads in it, whether it
// keeps with the next (its paragraphs are \keepn), and how many of its
// empty cells hold a paragraph in a font to type into.
struct FileRow
{
    QString text;
    bool keeps;
    int typing;
};
QList<FileRow> bodyRows(const QByteArray &rtf)
{
    static const QRegularExpression row(QStringLiteral("\\\\trowd.*?\\\\row\\n"),
                                        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression typing(QStringLiteral("\\\\pard\\\\intbl(?:\\\\keepn)?\\\\plain\\\\f\\d+\\\\fs\\d+ \\\\cell"));
    const QString text = QString::fromLatin1(rtf);
    QList<FileRow> rows;
    for (auto m = row.globalMatch(text, text.indexOf(QLatin1String("{\\footer"))); m.hasNext();) {
        const QString r = m.next().captured(0);
        QStringList read;
        for (const auto &p : qv::report::testing::rtfParagraphs("{\\rtf1 " + r.toLatin1() + "}"))
            read << p.text;
        rows << FileRow{read.join(QLatin1Char(' ')), r.contains(QLatin1String("\\keepn")),
                        int(r.count(typing))};
    }
    return rows;
}

// The rows of the file keep with the next where the page kept them
// together: a group's heading with the row it introduces, an observation's
// title with the first line of its description, a caption (with a value
// beside it) with the answer under it but not with the next line of a form,
// a closing form's captions with the empty cells under them; the
// description, a text that grows, breaks and keeps with nothing. The form's
// empty cells take typed text in its font.
// A saved page document, read back, keeps none of what the page kept: its
// file keeps the rules by row kind (a row of text keeps with nothing).
TEST(RtfExport, RowsKeepWithTheNextAsThePageKeptThem)
{
    QTemporaryDir dir;
    const LayoutPtr l = keptReport(60);
    const QByteArray rtf = exportRtf(l, dir.filePath("RKEPT.rtf"));
    const QString rdf = dir.filePath("RKEPT.rdf");
    l->pages()->call("Save", {Variant(rdf)});
    ExporterPtr e = Exporter::create("rtf");
    e->set("FileName", dir.filePath("saved.rtf"));
    e->call("Export", {Variant(qv::ObjectPtr(PageDocument::fromFile(rdf)))});
    QFile f(dir.filePath("saved.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<FileRow> ours = bodyRows(rtf), saved = bodyRows(f.readAll());
    const auto rowOf = [](const QList<FileRow> &rows, const QString &text) {
        const auto r = std::find_if(rows.begin(), rows.end(), [&](const FileRow &r) { return r.text.contains(text); });
        return r == rows.end() ? nullptr : &*r;
    };
    const struct
    {
        const char *text;
        bool keeps, keepsSaved;
    } cases[] = {
        {"A. Ciclo de Tesorería", true, false},
        {"a) Diferencia en arqueo", true, false},
        {"hallazgo0 hallazgo1", false, false},
        {"Respuesta del Auditado", true, false},
        {"T.Auditoria", false, false},
        {"Desde el", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const FileRow *row = rowOf(ours, QString::fromUtf8(c.text)), *savedRow = rowOf(saved, QString::fromUtf8(c.text));
        ASSERT_TRUE(row && savedRow);
        EXPECT_EQ(row->keeps, c.keeps);
        EXPECT_EQ(savedRow->keeps, c.keepsSaved);
    }
    // The empty cells under «Desde el»: the row after its own.
    const qsizetype desde = std::find_if(ours.begin(), ours.end(), [](const FileRow &r) { return r.text.contains(QLatin1String("Desde el")); }) - ours.begin();
    ASSERT_LT(desde + 1, ours.size());
    EXPECT_TRUE(ours[desde + 1].text.trimmed().isEmpty());
    EXPECT_GE(ours[desde + 1].typing, 2) << "no cell under the captions takes typed text in the form's font";
}

// A sentence typed into the first row's text, so that the first page
// outgrows its sheet, printed by the word processor: every sheet, the one
// the edit adds among them, carries the page header and the footer
// numbered as a sheet of the print ("Pagina K de N"), and each row's box,
// its divider and its mark are drawn around and beside its texts wherever
// the edit moved them (they were shapes placed on the page, which stayed
// where they were; the footer was rows of the page's table). A row that
// meets the sheet's foot breaks there, its texts framed on the sheet down
// to the footer's rule and the rest of its box opening the next sheet.
TEST(RtfExport, AnEditCarriesThePagesFurnitureAndFramesWithItsRows)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    using namespace qv::report::testing;
    QTemporaryDir dir;
    const LayoutPtr l = furnishedReport(QStringLiteral("RTEST13"), false);
    const QString rtf = dir.filePath("RTEST13.rtf");
    exportRtf(l, rtf);
    const PageDocument &doc = *l->pages();
    ExporterPtr pdf = Exporter::create("pdf");
    pdf->set("FileName", dir.filePath("ours.pdf"));
    pdf->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    const QList<PdfPage> ours = readPdfPages(dir.filePath("ours.pdf"));
    ASSERT_GE(ours.size(), 3);

    // Where the box, its divider and the mark stand from the word "Caja" of
    // the first row (twips).
    const PageItem *box = itemOf(doc.pages.at(0), QStringLiteral("SMarco"));
    const PageItem *divider = itemOf(doc.pages.at(0), QStringLiteral("LineDivide"));
    const PageItem *mark = itemOf(doc.pages.at(0), QStringLiteral("IMarca"));
    ASSERT_TRUE(box && divider && mark);
    const auto cajas = [](const PdfPage &page) {
        QList<double> tops; // twips
        for (const PdfWord &w : page.words)
            if (w.text == QLatin1String("Caja"))
                tops << w.box.top() * 20;
        std::sort(tops.begin(), tops.end());
        return tops;
    };
    ASSERT_FALSE(cajas(ours.first()).isEmpty());
    const double boxFromWord = box->rect.top() - cajas(ours.first()).first();
    const double markFromWord = mark->rect.top() - cajas(ours.first()).first();
    // How far the footer's rule stands above the word "Pagina" (twips).
    const PageItem *footerRule = itemOf(doc.pages.at(0), QStringLiteral("Line07"));
    const auto paginaOf = [](const PdfPage &page) {
        return std::find_if(page.words.begin(), page.words.end(), [](const PdfWord &w) { return w.text == QLatin1String("Pagina"); });
    };
    ASSERT_TRUE(footerRule && paginaOf(ours.first()) != ours.first().words.end());
    const double ruleAbovePagina = paginaOf(ours.first())->box.top() * 20 - footerRule->line.y1();

    const QString typed = QString::fromUtf8(
        "Según consta en el acta labrada por el cajero, «la diferencia se originó en un error de carga del "
        "sistema» y nadie dejó constancia de la revisión diaria en la sucursal de la calle O'Higgins; la "
        "auditoría recomienda que cada arqueo sea firmado por dos funcionarios y que el sistema registre el ajuste.");
    ASSERT_TRUE(typeInto(rtf, QStringLiteral("texto0 texto1"), typed));
    const QString printed = printedByWordProcessor(rtf, dir);
    const QList<PdfPage> theirs = readPdfPages(printed);
    const QList<QImage> images = pageImages(printed, 150);
    ASSERT_EQ(images.size(), theirs.size());
    EXPECT_EQ(theirs.size(), ours.size() + 1) << "the edit adds a sheet";
    const int near = int(1440 / 25.4); // a millimetre
    for (int k = 0; k < theirs.size(); ++k) {
        SCOPED_TRACE("sheet " + std::to_string(k + 1));
        const PdfPage &sheet = theirs[k];
        const auto word = [&](const QString &text) {
            return std::find_if(sheet.words.begin(), sheet.words.end(), [&](const PdfWord &w) { return w.text == text; });
        };
        EXPECT_NE(word(QStringLiteral("Encabezado")), sheet.words.end()) << "no page header";
        const auto pagina = word(QStringLiteral("Pagina"));
        ASSERT_NE(pagina, sheet.words.end()) << "no page footer";
        EXPECT_EQ(wordsAfter(sheet, QStringLiteral("Pagina")),
                  (QStringList{QString::number(k + 1), QStringLiteral("de"), QString::number(theirs.size())}));
        const QList<double> rows = cajas(sheet);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const double caja = rows[r];
            // The box frames its row: its top where the row starts, its
            // sides and divider beside the texts, its bottom where the
            // PDF's is or lower (the row grows with the words typed into
            // the text beside it).
            const int top = int(std::lround(caja + boxFromWord));
            const int foot = int(std::lround(pagina->box.top() * 20 - ruleAbovePagina));
            const bool broken = top + box->rect.height() > foot;
            const int bottom = broken ? foot - near : top + box->rect.height();
            const int left = box->rect.left(), right = left + box->rect.width(), x = divider->line.x1();
            const int lowest = r + 1 < rows.size() ? int(std::lround(rows[r + 1] + boxFromWord)) - near : 16838;
            const struct
            {
                const char *what;
                QLine line;
                int reach;
            } edges[] = {{"top", QLine(left, top, right, top), near},
                         {"bottom", QLine(left, (bottom + lowest) / 2, right, (bottom + lowest) / 2), (lowest - bottom) / 2 + near},
                         {"left", QLine(left, top, left, bottom), near},
                         {"right", QLine(right, top, right, bottom), near},
                         {"divider", QLine(x, top, x, bottom), near}};
            for (const auto &e : edges)
                if (!broken || QLatin1String(e.what) != QLatin1String("bottom"))
                    EXPECT_GE(ruleShownShare(images[k], 150, e.line, e.reach), 0.8)
                    << "the box's " << e.what << " is not where its row's texts are (" << top << " twips)";
            // The mark: a black square on the row.
            const QRect inside = QRect(mark->rect.left() + 60, int(std::lround(caja + markFromWord)) + 60, 160, 160);
            int dark = 0, all = 0;
            for (int y = inside.top(); y < inside.bottom(); y += 10)
                for (int x = inside.left(); x < inside.right(); x += 10, ++all)
                    dark += qGray(images[k].pixel(int(x * 150 / 1440.0), int(y * 150 / 1440.0))) < 100 ? 1 : 0;
            EXPECT_GE(dark * 10, all * 8) << "the mark is not on its row (" << top << " twips)";
        }
    }
}

// A word processor prints the PDF's pages, full to the footer, with every
// text's words and every rule where the PDF has them: a rule under a wider
// text (it was a dash at the margin), writing lines one under another (they
// showed as one box), a right-aligned heading and number beside a wide
// left-aligned text ("Riesgo" broke to "Riesg/o", "50,00" to "50,0/0"), a
// tab (it stopped where the cell's stops are), a text set a quarter point
// smaller (it ran 3 % wider).
TEST(RtfExport, TheWordProcessorPrintsThePagesWordsAndRulesOfThePdf)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    using namespace qv::report::testing;
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST09");
    l->printer().paperSize = 9;
    l->pageTopMargin = l->pageBottomMargin = l->pageLeftMargin = l->pageRightMargin = 360;
    l->printWidth = 10772;
    const auto rule = [](Section &s, const char *name, int y, int weight) {
        ControlPtr line = s.addControl(ControlKind::Line, name);
        line->x1 = 567;
        line->x2 = 10772;
        line->y1 = line->y2 = y;
        line->lineWeight = weight;
    };
    auto ph = l->addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 1800;
    addLabel(*ph, "FEntidad", "Banco Regional del Centro S.A.", 567, 400, 10205, 284)->font = FontSpec{"Verdana", 7, false};
    rule(*ph, "Line01", 684, 3);
    addLabel(*ph, "lblProceso", "Ciclo / Proceso Calificado", 567, 780, 7937, 283)->font = FontSpec{"Verdana", 9, true};
    for (const auto &[name, caption, left] : {std::tuple{"lblRiesgo", "Riesgo", 8504}, std::tuple{"lblDesvio", "Desvio", 9638}}) {
        ControlPtr c = addLabel(*ph, name, caption, left, 780, 1134, 283);
        c->font = FontSpec{"Verdana", 9, true};
        c->alignment = 1;
    }
    // A heading whose number stands a tab before its words (tabs stop every
    // half inch from where the text starts, not from the cell), and a line
    // the engine sets a quarter point smaller to fit its box (sizes go in
    // half points).
    ControlPtr heading = addLabel(*ph, "lblSeccion", "I.\tRESUMEN EJECUTIVO", 1134, 1100, 6000, 300);
    heading->font = FontSpec{"Verdana", 11.5, true};
    const FontSpec small{"Verdana", 8.5, false};
    const QString sentence = QStringLiteral("Pondera cada ciclo según su criticidad para las auditorías de tipo "
                                            "Auditoría Integral de Sucursal.");
    ControlPtr fitted = addLabel(*ph, "lblPondera", sentence, 567, 1450,
                                 int(std::ceil(lineAdvance(small, sentence) * 0.975)), 283);
    fitted->font = small;
    fitted->wordWrap = false;
    // Eight rows fill a page's body within a few twips: a row a little
    // taller in the word processor moves the page's last row on.
    auto d = l->addSection(SectionKind::Detail, "Detail");
    d->height = 1729;
    ControlPtr text = addField(*d, "FTexto", "Texto", 567, 0, 4000, 600);
    text->font = FontSpec{"Verdana", 9, false};
    text->canGrow = false; // two lines, every row as high as designed
    for (const auto &[name, left] : {std::pair{"FRiesgo", 8504}, std::pair{"FDesvio", 9638}}) {
        ControlPtr c = addField(*d, name, "Valor", left, 0, 1134, 283);
        c->font = FontSpec{"Verdana", 9, false};
        c->alignment = 1;
    }
    rule(*d, "Line04", 850, 1);
    rule(*d, "Line05", 1133, 1);
    rule(*d, "Line06", 1416, 1);
    QList<qv::VariantList> rows;
    for (int i = 0; i < 24; ++i)
        rows << qv::VariantList{longText(6, QStringLiteral("observación")), QStringLiteral("50,00")};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto", "Valor"}, rows);
    auto pf = l->addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 480;
    rule(*pf, "Line07", 71, 3);
    addLabel(*pf, "LPie2", "Reporte de prueba", 567, 142, 8000, 283)->font = FontSpec{"Verdana", 7, false};
    addPageGroup(*pf, 10772);

    const QString rtf = dir.filePath("RTEST09.rtf");
    exportRtf(l, rtf);
    const PageDocument &doc = *l->pages();
    ASSERT_GE(doc.count(), 3);
    ExporterPtr pdf = Exporter::create("pdf");
    pdf->set("FileName", dir.filePath("ours.pdf"));
    pdf->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    const QList<PdfPage> ours = readPdfPages(dir.filePath("ours.pdf"));
    const QString printed = printedByWordProcessor(rtf, dir);
    const QList<PdfPage> theirs = readPdfPages(printed);
    ASSERT_EQ(theirs.size(), ours.size());
    const QList<QImage> images = pageImages(printed, 150);
    ASSERT_EQ(images.size(), ours.size());
    int rules = 0;
    for (int p = 0; p < ours.size(); ++p) {
        const QStringList faults = textFaults(pageTexts(doc.pages.at(p)), ours[p], theirs[p]);
        EXPECT_TRUE(faults.isEmpty()) << "page " << p + 1 << ": " << faults.join(QLatin1Char('\n')).toStdString();
        for (const QLine &r : pageRules(doc.pages.at(p), 283)) {
            EXPECT_GE(ruleShownShare(images[p], 150, r, 56), 0.8)
                << "page " << p + 1 << ": rule at " << r.y1() << " twips from " << r.x1() << " to " << r.x2();
            ++rules;
        }
    }
    EXPECT_GE(rules, 5 * ours.size());
}

} // namespace
