// The set-up of a layout's run: its sections by kind, its groups and the
// field each breaks on, its summaries and the fields a row binds, and the
// size the rows of a column share; and what a summary shows.
#include "report/LayoutRun_p.h"

#include "report/Band_p.h"

#include "data/Recordset.h"
#include "report/Fonts.h"
#include "report/OutputFormat.h"
#include "report/RichTextSeam.h"

namespace qv::report {

namespace {

// The text a field shows for a value.
QString shownText(const Control &c, const Variant &v)
{
    QString text = c.outputFormat.isEmpty() ? v.toText() : formatValue(v, c.outputFormat);
    if (text.contains(QLatin1String("{\\rtf1")))
        text = storedRichTextAsPlain(text);
    return text;
}

// The rows of a column share one size: a detail field some of whose
// texts have a word too wide for it sets every row at the size the
// widest needs, not each row at its own. The record set is read once
// ahead and left where it was.
void shareColumnSizes(LayoutRun &lr)
{
    const auto bound = lr.bindings.constFind(lr.detail);
    if (!lr.rs || bound == lr.bindings.constEnd() || lr.rs->recordCount() < 2)
        return;
    struct Column
    {
        const Control *control;
        int column;
        int width;
        FontSpec smallest;
    };
    QList<Column> columns;
    for (const Binding &b : bound.value())
        if (b.control->kind() == ControlKind::Field)
            columns << Column{b.control, b.column, textWidth(*b.control), b.control->font};
    if (columns.isEmpty())
        return;
    data::Recordset &rs = *lr.rs;
    const int at = rs.position();
    const bool before = rs.isBOF();
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
        for (Column &col : columns) {
            const Control &c = *col.control;
            const QString text = shownText(c, rs.value(col.column));
            const bool wraps = c.wordWrap && c.multiLine;
            // A cheap look first: most texts have no word too wide.
            if (text.isEmpty() || fittedFont(c.font, col.width, text, wraps) == c.font)
                continue;
            const FontSpec f = fitted(c, col.width, text).font;
            if (f.size < col.smallest.size)
                col.smallest = f;
        }
    if (at >= 0) {
        rs.setPosition(at);
    } else if (before) {
        rs.moveFirst();
        rs.movePrevious();
    }
    for (const Column &col : columns)
        if (col.smallest.size < col.control->font.size)
            lr.columnFonts.insert(col.control, col.smallest);
}

int groupLevelOf(const LayoutRun &lr, const QString &name, Section *home)
{
    for (int i = 0; i < lr.groups.size(); ++i) {
        const Group &g = lr.groups[i];
        if (!name.isEmpty()) {
            if ((g.header && g.header->name().compare(name, Qt::CaseInsensitive) == 0)
                || (g.footer && g.footer->name().compare(name, Qt::CaseInsensitive) == 0))
                return i;
        } else if (g.header == home || g.footer == home) {
            return i;
        }
    }
    return lr.groups.isEmpty() ? -1 : int(lr.groups.size()) - 1;
}

} // namespace

void LayoutRun::prepare(Layout &l)
{
    layout = &l;
    for (const auto &s : l.sections())
        for (const auto &c : s->controls())
            if (c->kind() == ControlKind::DataControl && c->recordset && !rs)
                rs = c->recordset;
    QList<Section *> headers, footers;
    for (const auto &s : l.sections()) {
        switch (s->kind()) {
        case SectionKind::ReportHeader: if (!reportHeader) reportHeader = s.get(); break;
        case SectionKind::PageHeader: if (!pageHeader) pageHeader = s.get(); break;
        case SectionKind::GroupHeader: headers << s.get(); break;
        case SectionKind::Detail: if (!detail) detail = s.get(); break;
        case SectionKind::GroupFooter: footers << s.get(); break;
        case SectionKind::PageFooter: if (!pageFooter) pageFooter = s.get(); break;
        case SectionKind::ReportFooter: if (!reportFooter) reportFooter = s.get(); break;
        }
    }
    // Footers are listed innermost first.
    const int n = int(std::max(headers.size(), footers.size()));
    for (int i = 0; i < n; ++i) {
        Group g;
        g.header = i < headers.size() ? headers[i] : nullptr;
        const int fi = int(footers.size()) - 1 - i;
        g.footer = fi >= 0 && fi < footers.size() ? footers[fi] : nullptr;
        QString key = g.header ? g.header->dataField : QString();
        if (key.isEmpty() && g.footer)
            key = g.footer->dataField;
        if (!key.isEmpty()) {
            g.keyed = true;
            g.column = rs ? rs->fieldIndex(key) : -1;
        }
        groups << g;
    }
    for (const auto &s : l.sections())
        for (const auto &c : s->controls()) {
            const bool textual = c->kind() == ControlKind::Field || c->kind() == ControlKind::RichText;
            if (!textual)
                continue;
            if (c->summaryType >= 1 && c->summaryType <= 3) {
                Summary sm;
                sm.control = c.get();
                sm.column = rs && !c->dataField.isEmpty() ? rs->fieldIndex(c->dataField) : -1;
                sm.groupLevel = groupLevelOf(*this, c->summaryGroup, s.get());
                summaries << sm;
            } else if (c->summaryType == 0 && !c->dataField.isEmpty() && rs) {
                const int col = rs->fieldIndex(c->dataField);
                if (col >= 0)
                    bindings[s.get()] << Binding{c.get(), col};
            }
        }
    shareColumnSizes(*this);
}

Variant Summary::value() const
{
    // A running total follows its own scope; otherwise the type says.
    const int running = control->summaryRunning;
    const Accumulator &acc = control->summaryType == 2   ? page
                             : running == 1               ? group
                             : running == 2               ? report
                             : control->summaryType == 3 ? group
                                                          : report;
    return acc.result(control->summaryFunc);
}

bool rowCounted(const Summary &s, const std::shared_ptr<data::Recordset> &rs, Variant *v)
{
    if (s.column < 0) {
        *v = Variant();
        return s.control->dataField.isEmpty();
    }
    *v = rs->value(s.column);
    return !v->isNull() && !v->isEmpty();
}

} // namespace qv::report
