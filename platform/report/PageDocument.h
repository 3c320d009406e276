// The page model: every page of a run as placed items (section, control,
// text, rectangle in twips from the paper's top-left corner, style). Every
// output reads it; it is saved and loaded as the page document.
#pragma once
#include "automation/Object.h"
#include "report/Control.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QRect>

namespace qv::report {

struct ItemStyle
{
    FontSpec font;
    qint64 foreColor = 0;
    qint64 backColor = 0xFFFFFF;
    int backStyle = 0;
    int alignment = 0;
    int verticalAlignment = 0;
    int borderStyle[4] = {0, 0, 0, 0};
    qint64 borderColor = 0;
    bool wordWrap = true;
    int lineWeight = 1;
    qint64 lineColor = 0;
    int lineStyle = 1;
    int shape = 0;
    int pictureAlignment = 0;
};

struct PageItem
{
    enum Kind { Text, RichText, Line, Shape, Picture };
    Kind kind = Text;
    QString section;
    QString control;
    QRect rect;        // twips on the paper
    QLine line;        // lines only, twips on the paper
    QString text;      // the plain text shown (rich text too)
    QString html;      // rich text only: the formatted part shown on this page
    ItemStyle style;
    QImage image;
    // Page number (1) or page count (2) filled in after the run.
    int pageField = 0;
    QString outputFormat;
    // Set by the run when it measured the text into a box that grows to
    // hold it: painting need not measure it again, and a word wider than
    // the box breaks inside it (a box that does not grow keeps it whole).
    bool textFits = false;
    // The text broken into lines ("\n") as the run measured it, so that
    // painting need not break it again; empty when not measured.
    QString wrapped;
};

struct Page
{
    QList<PageItem> items;
};

class PageDocument : public qv::Object
{
public:
    PageDocument();
    QString className() const override { return QStringLiteral("QvReport.Pages"); }

    QString title;
    int paperSize = 9;
    int orientation = 1;
    int paperWidth = 11906;  // twips
    int paperHeight = 16838; // twips
    int copies = 1;
    QList<Page> pages;

    int count() const { return int(pages.size()); }
    // Throws AutomationError naming the file when it cannot be written or read.
    void save(const QString &fileName) const;
    void load(const QString &fileName);
    static std::shared_ptr<PageDocument> fromFile(const QString &fileName);
};

using PageDocumentPtr = std::shared_ptr<PageDocument>;

} // namespace qv::report
