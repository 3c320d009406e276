// Measures grown texts as the report engine does: rich text as a document
// in the control's width, fields word-wrapped in their font (twips).
#include "audit/SectionFlow.h"

#include "report/Fonts.h"
#include "report/Layout.h"
#include "report/RichTextSeam.h"

#include <QTextDocument>
#include <cmath>

namespace QvInformes::audit {
namespace {

int grownHeight(const qv::report::Control &c)
{
    using qv::report::ControlKind;
    // A control that cannot grow or is hidden keeps its own height, so it pushes nothing down.
    if (!c.canGrow || !c.visible)
        return c.height;
    double h = 0;
    if (c.kind() == ControlKind::RichText) {
        QTextDocument doc;
        // QTextDocument's default margin would narrow the wrapping width and add to the measured
        // height.
        doc.setDocumentMargin(0);
        doc.setDefaultFont(qv::report::twipsFont(c.font));
        qv::report::readRichText(c.richText, &doc);
        // The width must be set before size() is read, since the wrapping decides the height.
        doc.setTextWidth(c.width);
        h = doc.size().height();
    } else if (c.kind() == ControlKind::Field && !c.text().isEmpty()) {
        h = qv::report::grownTextHeight(c, c.text());
    }
    return std::max(c.height, int(std::ceil(h)));
}

} // namespace

SectionFlow::SectionFlow(const qv::report::Layout &layout, const QString &section) : m_section(section)
{
    if (const qv::report::SectionPtr s = layout.section(section))
        for (const qv::report::ControlPtr &c : s->controls())
            m_designed.insert(c->name(), {c->top, c->height, c->y1, c->y2});
}

// The first pass collects the growths, the second moves the controls. Both start from the recorded
// positions, not the current ones, so calling this for row after row never adds up shifts.
void SectionFlow::place(qv::report::Layout &layout) const
{
    const qv::report::SectionPtr s = layout.section(m_section);
    if (!s)
        return;
    struct Growth
    {
        QString name;
        int designedBottom;
        int by;
    };
    QList<Growth> growths;
    for (const qv::report::ControlPtr &c : s->controls()) {
        const Designed d = m_designed.value(c->name());
        const int by = grownHeight(*c) - d.height;
        if (by > 0)
            growths.append({c->name(), d.top + d.height, by});
    }
    for (const qv::report::ControlPtr &c : s->controls()) {
        const Designed d = m_designed.value(c->name());
        const bool line = c->kind() == qv::report::ControlKind::Line;
        const int top = line ? std::min(d.y1, d.y2) : d.top;
        int shift = 0;
        // A text designed at top 100 with height 200 that now needs 350 has designedBottom 300 and
        // by 150: a control designed at 300 moves to 450, one at 299 stays. Growths further up add
        // together.
        for (const Growth &g : growths)
            if (g.name != c->name() && top >= g.designedBottom)
                shift += g.by;
        if (line) {
            c->y1 = d.y1 + shift;
            c->y2 = d.y2 + shift;
        } else {
            c->top = d.top + shift;
        }
    }
}

} // namespace QvInformes::audit
