// Sections to bands: a section's row bound and its summaries set, its
// format event raised, and its controls as they stand laid out as a band
// (items relative to the band's top, grown with their texts; the rules
// that set them are in BandLayout.cpp).
#include "report/ReportRunner_p.h"

#include "data/Recordset.h"
#include "report/Fonts.h"
#include "report/OutputFormat.h"
#include "report/RichTextSeam.h"

#include <QTextDocument>
#include <cmath>

namespace qv::report {

namespace {

// Turns a section into a band in two stages. First the current row's values and the summaries are
// put into the section's controls and its format event is raised; then the controls are read as
// they stand, so what a handler changed shows in the band. Layout keeps the items and their
// designed rectangles in two lists matched by index, and the difference between them tells how far
// each item grew or was pushed.
ItemStyle styleOf(const Control &c)
{
    ItemStyle st;
    st.font = c.font;
    st.foreColor = c.foreColor;
    st.backColor = c.backColor;
    st.backStyle = c.backStyle;
    st.alignment = c.alignment;
    st.verticalAlignment = c.verticalAlignment;
    for (int i = 0; i < 4; ++i)
        st.borderStyle[i] = c.borderStyle[i];
    st.borderColor = c.borderColor;
    st.wordWrap = c.wordWrap && c.multiLine;
    st.lineWeight = c.lineWeight;
    st.lineColor = c.lineColor;
    st.lineStyle = c.lineStyle;
    st.shape = c.shape;
    st.pictureAlignment = c.pictureAlignment;
    return st;
}

} // namespace

// A null or hidden section gives an empty band, the hidden one after its event has been raised.
Band ReportRunner::Impl::format(LayoutRun &lr, Section *s, bool bindRow)
{
    Band band;
    if (!s)
        return band;
    // Off a row, or with bindRow false, the fields keep the values they were last given.
    if (bindRow && lr.rs && !lr.rs->isEOF() && !lr.rs->isBOF()) {
        auto it = lr.bindings.constFind(s);
        if (it != lr.bindings.constEnd())
            for (const Binding &b : it.value())
                b.control->setBoundValue(lr.rs->value(b.column));
    }
    // Set after the row's fields, so a control that is both bound and a summary shows the summary.
    for (const Summary &sm : lr.summaries)
        if (sm.control->section() == s)
            sm.control->setBoundValue(sm.value());
    // Raised before visible is tested, so a handler can still show or hide this very band.
    lr.layout->raiseFormat(*s);
    if (!s->visible)
        return band;
    // The count moves only here: sections that are left out take no band number.
    return layOut(*s, ++bandCount, &lr.columnFonts);
}

Band layOut(const Section &section, int number, const QHash<const Control *, FontSpec> *columns)
{
    const Section *s = &section;
    Band band;
    band.height = s->height;
    band.newPage = s->newPage;
    band.kind = s->kind();
    // One rectangle for each of the band's items, at the same index; a control skipped in the loop
    // must be missing from both lists.
    QList<QRect> designed;
    for (const auto &cp : s->controls()) {
        Control &c = *cp;
        if (c.kind() == ControlKind::DataControl)
            continue;
        if (c.kind() == ControlKind::PageBreak) {
            if (c.visible)
                band.breaks << c.top;
            continue;
        }
        if (c.kind() == ControlKind::SubReport) {
            if (c.visible && c.subReport)
                band.subs << SubRun{c.top, c.left, c.subReport};
            continue;
        }
        if (!c.visible)
            continue;
        FlowItem fi;
        PageItem &it = fi.item;
        it.section = s->name();
        it.sectionKind = s->kind();
        it.band = number;
        // The place in the design, kept apart from rect, which may move later. A line drawn
        // upwards from y 300 to y 120 has its top at 120.
        it.designedTop = c.kind() == ControlKind::Line ? std::min(c.y1, c.y2) : c.top;
        it.control = c.name();
        it.caption = c.kind() == ControlKind::Label;
        it.style = styleOf(c);
        it.rect = QRect(c.left, c.top, c.width, c.height);
        switch (c.kind()) {
        case ControlKind::Label:
        case ControlKind::Field: {
            it.kind = PageItem::Text;
            if (c.kind() == ControlKind::Label) {
                it.text = c.caption;
            } else if (c.summaryType == 4) {
                // 1 is the page number and 2 the page count, as the RTF export writes them. The
                // text stays empty, so the fitting below is passed over.
                it.pageField = c.summaryRunning == 2 ? 1 : 2;
                it.outputFormat = c.outputFormat;
            } else {
                it.text = c.outputFormat.isEmpty() ? c.text() : formatValue(c.value(), c.outputFormat);
                if (it.text.contains(QLatin1String("{\\rtf1")))
                    it.text = storedRichTextAsPlain(it.text);
            }
            if (!it.text.isEmpty()) {
                const FontSpec *column = nullptr;
                if (columns) {
                    const auto shared = columns->constFind(&c);
                    if (shared != columns->constEnd())
                        column = &shared.value();
                }
                fitText(c, fi, column);
            }
            break;
        }
        case ControlKind::RichText: {
            it.kind = PageItem::RichText;
            auto d = std::make_unique<QTextDocument>();
            d->setUndoRedoEnabled(false); // read once, never edited
            d->setDocumentMargin(0);
            d->setDefaultFont(twipsFont(c.font));
            readRichText(c.richText, d.get());
            it.textInset = textInset(c);
            // The width is taken from the item, so its rectangle and inset are set before this,
            // and the height is read only after the text is wrapped to it.
            d->setTextWidth(textWidth(it));
            fi.doc = std::make_shared<LaidOutText>(std::move(d));
            const double h = fi.doc->height();
            fi.docEnd = fi.doc->end();
            fi.splittable = true;
            // Rounded up so that a fraction of a twip cuts nothing: 240.2 becomes 241.
            if (c.canGrow && h > c.height)
                it.rect.setHeight(int(std::ceil(h)));
            break;
        }
        case ControlKind::Line:
            it.kind = PageItem::Line;
            it.line = QLine(c.x1, c.y1, c.x2, c.y2);
            // A QRect made from two points includes both, so a level line from x 0 to 1000 is 1001
            // wide and 1 high, not empty.
            it.rect = QRect(QPoint(std::min(c.x1, c.x2), std::min(c.y1, c.y2)),
                            QPoint(std::max(c.x1, c.x2), std::max(c.y1, c.y2)));
            break;
        case ControlKind::Shape:
            it.kind = PageItem::Shape;
            break;
        case ControlKind::Picture:
            // Leaves the switch and goes on to the next control, so no item and no designed
            // rectangle is added.
            if (c.picture.isNull())
                continue;
            it.kind = PageItem::Picture;
            it.image = c.picture;
            break;
        default:
            continue;
        }
        band.items << fi;
        // A line's rectangle comes from its end points; the others give the control's box, not the
        // item's, which may have grown by now.
        designed << (it.kind == PageItem::Line ? it.rect : QRect(c.left, c.top, c.width, c.height));
    }
    flowBelowGrown(band, designed);
    moveCutsBelowGrown(band, designed);
    // Measured after the flow, so an item that was only pushed down counts as well as one that
    // grew.
    for (int i = 0; i < band.items.size(); ++i)
        band.growth = std::max(band.growth, band.items[i].item.rect.bottom() - designed[i].bottom());
    if (s->canGrow) {
        // A grown control pushes the section's bottom down by as much as
        // it pushed what stands below it, so the space designed there stays.
        for (int i = 0; i < band.items.size(); ++i) {
            const QRect &r = band.items[i].item.rect;
            // In a section 600 high, a control designed to end at 239 that now ends at 479 gives
            // 600 + 479 - 239 = 840: the 360 below it remain. The last term holds an item designed
            // past the section's foot; QRect's bottom is the last row inside, hence the 1.
            band.height = std::max({band.height, s->height + r.bottom() - designed[i].bottom(), r.bottom() + 1});
        }
    } else {
        cutAt(band, s->height, designed);
    }
    return band;
}

} // namespace qv::report
