// RTF export: the report's paper and orientation, and each page as the PDF
// shows it, as a document a person goes on editing. The page's header and
// footer are the document's own (repeated on every sheet an edit adds, page
// number and count as the word processor's fields): one section holds them,
// for a word processor saving the file again keeps the first section's
// only, and what a page prints otherwise than the others in its header (a
// group's value) stands in its body. Each page's body is a table in the
// flow (rtf::flowOf), a page break between pages. The word-processor
// formats are made from it.
#include "report/Exporter.h"
#include "report/RtfExport_p.h"

#include <algorithm>
#include <climits>

#include "system/OutputFile.h"

namespace qv::report {

namespace {

using rtf::Part;
using rtf::Tables;

// Twips: the left and right margins the flow starts at, the paragraph that
// opens each page (it carries the page break), and the foot of the paper
// where many printers print nothing (5 mm).
constexpr int kMargin = 360;
constexpr int kOpening = 20;
constexpr int kUnprinted = 283;

// A paragraph of its own after a table: a word processor ends a table's
// part (the header, the footer, a section, the document) with one.
const QString kClosing = QStringLiteral("\\pard\\plain\\sl-1{\\fs2 }");

Part partOf(const QList<const PageItem *> &items)
{
    Part part;
    for (const PageItem *it : items)
        rtf::addItem(part, *it);
    return part;
}

// The document's one section: its page header and footer, and the margins
// that place them and the body between them.
struct Section
{
    QString text;    // \sectd..., {\header...}{\footer...}
    int bodyTop = 0;    // where each page's table starts (twips from the paper's top)
    int bodyBottom = 0; // where the page footer starts
};

// `bodyTop`: where the highest of the pages' bodies starts in the PDF.
Section sectionOf(const rtf::SharedFurniture &shared, int bodyTop, const PageDocument &doc, Tables &t)
{
    Section s;
    // The header from where its first item stands down; the body starts
    // under it (a word processor starts it no higher than the header's end).
    int headerTop = 0, headerEnd = 0;
    QString header;
    Part h = partOf(shared.header());
    if (!h.isEmpty()) {
        headerTop = h.top();
        header = rtf::flowOf(h, t, {doc.paperWidth, kMargin, headerTop}, &headerEnd);
    }
    // The header's table ends in a paragraph of a twip (a twip more for
    // what a word processor rounds); the body starts where the PDF's
    // bodies start, so that rows an edit carries onto a sheet of their
    // own stand as far under the header as on the others, or a row's least
    // height higher where the header leaves room (a rule that starts a
    // page takes a row of that height above it).
    const int marginTop = std::max({2, h.isEmpty() ? 0 : headerEnd + 2, bodyTop - kOpening - rtf::kLeastRow});
    s.bodyTop = marginTop + kOpening;

    // The footer ends where the PDF's does, and the body ends above it.
    int footerBottom = doc.paperHeight, bodyBottom = doc.paperHeight - kUnprinted;
    QString footer;
    Part f = partOf(shared.footer());
    if (!f.isEmpty()) {
        // A rule that opens the footer is drawn under its first row, half
        // its weight lower than the PDF draws it: the body keeps that room
        // (the last line of a full page may reach into the rule's weight).
        int footerTop = f.top();
        for (const rtf::Rule &r : std::as_const(f.rules))
            if (r.top == f.top())
                footerTop = std::max(footerTop, r.top + r.weight / 2);
        int footerEnd = 0;
        footer = rtf::flowOf(f, t, {doc.paperWidth, kMargin, footerTop}, &footerEnd);
        footerBottom = footerEnd + 1;
        bodyBottom = footerTop;
    }
    s.bodyBottom = bodyBottom;
    s.text = QStringLiteral("\\sectd\\pgwsxn%1\\pghsxn%2\\marglsxn%3\\margrsxn%3\\margtsxn%4\\margbsxn%5"
                            "\\headery%6\\footery%7%8\n")
                 .arg(doc.paperWidth)
                 .arg(doc.paperHeight)
                 .arg(kMargin)
                 .arg(marginTop)
                 .arg(std::max(0, doc.paperHeight - bodyBottom))
                 .arg(headerTop)
                 .arg(std::max(0, doc.paperHeight - footerBottom))
                 .arg(doc.orientation == 2 ? QStringLiteral("\\lndscpsxn") : QString());
    s.text += QStringLiteral("{\\header ") + header + kClosing + QStringLiteral("\\par}\n");
    s.text += QStringLiteral("{\\footer ") + footer + kClosing + QStringLiteral("\\par}\n");
    return s;
}

QString rtfDocument(const PageDocument &doc)
{
    // What the pages' headers and footers share (pages are read one at a
    // time, here and below).
    rtf::SharedFurniture shared;
    for (int p = 0; p < doc.pages.size(); ++p)
        shared.add(rtf::partsOf(doc.pages[p]));
    const int headerCut = shared.headerCut(), footerCut = shared.footerCut();
    const auto partsOf = [&](int p) { return rtf::sharedParts(rtf::partsOf(doc.pages[p]), headerCut, footerCut); };
    // Where the highest of the bodies starts, the rest of each page's header
    // and footer in them.
    int bodyTop = INT_MAX;
    for (int p = 0; p < doc.pages.size(); ++p)
        if (const Part body = partOf(partsOf(p).body); !body.isEmpty())
            bodyTop = std::min(bodyTop, body.top());
    Tables tables(doc.pages.size());
    const Section section = sectionOf(shared, bodyTop == INT_MAX ? kMargin : bodyTop, doc, tables);
    QString body = section.text;
    for (int p = 0; p < doc.pages.size(); ++p) {
        // The paragraph that opens the page breaks to a new sheet (the
        // section starts one itself); the page's table follows it.
        body += QStringLiteral("\\pard\\plain%1\\sl-%2{\\fs2 }\\par\n")
                    .arg(p == 0 ? QString() : QStringLiteral("\\pagebb"))
                    .arg(kOpening);
        Part part = partOf(partsOf(p).body);
        int end = 0;
        // The body ends above the footer, and a twip above that for the
        // paragraph that closes the document.
        body += rtf::flowOf(part, tables, {doc.paperWidth, kMargin, section.bodyTop, section.bodyBottom - 2, true}, &end);
    }

    // Texts are set without kerning, as the engine measures them: the
    // normal style says so (LibreOffice kerns by default and set a long
    // line of codes 2 mm shorter).
    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deftab720") + tables.text()
                  + QStringLiteral("{\\stylesheet{\\ql\\kerning0 Normal;}}");
    out += QStringLiteral("\n\\paperw%1\\paperh%2\\margl%3\\margr%3%4\n")
               .arg(doc.paperWidth)
               .arg(doc.paperHeight)
               .arg(kMargin)
               .arg(doc.orientation == 2 ? QStringLiteral("\\landscape") : QString());
    // A table may not end the document: a word processor puts a paragraph
    // of its own after it, which would take a page of its own.
    return out + body + kClosing + QStringLiteral("\\par\n}\n");
}

class RtfExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("rtf"); }
    void exportPages(const PageDocument &doc) override
    {
        const QString out = rtfDocument(doc);
        QString error;
        if (!qv::sys::OutputFile::write(fileName, out.toLatin1(), &error))
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, error));
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("rtf"), QStringLiteral("QvReport.RtfExport"),
                               [] { return std::make_shared<RtfExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
