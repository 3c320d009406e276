// The rules a part's rows are written by: which may break across sheets,
// which keeps with the next, and the least height of a row.
#include "report/RtfRowRules_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv::report::rtf {

namespace {

// A row of a few lines (twips, 2 cm): kept with the rules that end its part,
// a sheet it moves from is still all but full.
constexpr int kFewLines = 1134;

// How far a heading stands from what it heads at most (twips, 10 mm): a
// label further above a text heads nothing.
constexpr int kHeads = 567;

// The weight of the bottom border a cell's format words draw (0: none).
int bottomBorder(const QString &format)
{
    const qsizetype at = format.indexOf(QLatin1String("\\clbrdrb"));
    if (at < 0)
        return 0;
    static const QRegularExpression weight(QStringLiteral("\\\\brdrw(\\d+)"));
    return weight.match(format, at).captured(1).toInt();
}

// The words of a cell's format that draw its bottom border.
QString bottomWords(const QString &format)
{
    const qsizetype at = format.indexOf(QLatin1String("\\clbrdrb"));
    if (at < 0)
        return {};
    const qsizetype end = format.indexOf(QLatin1String("\\cl"), at + 1);
    return format.mid(at, end < 0 ? -1 : end - at);
}

// Whether a row draws a side of a box (a cell's left or right border).
bool drawsSide(const TableRows::Row &row)
{
    return std::any_of(row.cells.begin(), row.cells.end(), [](const RowCell &c) {
        return c.format.contains(QLatin1String("\\clbrdrl")) || c.format.contains(QLatin1String("\\clbrdrr"));
    });
}

// Whether a row draws anything: a border, a background, a drawing beside it.
bool draws(const TableRows::Row &row)
{
    return std::any_of(row.cells.begin(), row.cells.end(), [](const RowCell &c) {
        return c.format.contains(QLatin1String("\\clbrdr")) || c.format.contains(QLatin1String("\\clcbpat"))
               || !c.content.isEmpty();
    });
}

// Whether nothing stands in a row's cells, drawings beside it included.
bool holdsNothing(const TableRows::Row &row)
{
    return row.empty && std::all_of(row.cells.begin(), row.cells.end(), [](const RowCell &c) { return c.content.isEmpty(); });
}

// Whether `row` is a rule right under `text`, a row of text: the text's
// foot, which goes as the text does.
bool ruleUnderText(const TableRows::Row &row, const TableRows::Row &text)
{
    return row.border > 0 && !row.opensTable && text.holding.text;
}

// Whether the sides `row` draws are drawn by `text` at the same edges, and
// `row` has no background: its stretch may become part of that row.
bool sidesWithin(const TableRows::Row &row, const TableRows::Row &text)
{
    const auto sideAt = [&](int x, const char *word) {
        return std::any_of(text.cells.begin(), text.cells.end(), [&](const RowCell &c) {
            const int edge = QLatin1String(word) == QLatin1String("\\clbrdrl") ? c.left : c.right;
            return std::abs(edge - x) <= kNarrowest && c.format.contains(QLatin1String(word));
        });
    };
    for (const RowCell &c : row.cells) {
        if (c.format.contains(QLatin1String("\\clcbpat")))
            return false;
        if (c.format.contains(QLatin1String("\\clbrdrl")) && !sideAt(c.left, "\\clbrdrl"))
            return false;
        if (c.format.contains(QLatin1String("\\clbrdrr")) && !sideAt(c.right, "\\clbrdrr"))
            return false;
    }
    return true;
}

// For each cell of `rules` with a bottom border, the cells of `cells` from
// the one that starts where it starts to the one that ends where it ends;
// empty where some rule's ends meet no cells' edges.
QList<std::pair<qsizetype, qsizetype>> spansOf(const QList<RowCell> &rules, const QList<RowCell> &cells)
{
    QList<std::pair<qsizetype, qsizetype>> spans;
    for (const RowCell &r : rules) {
        if (bottomBorder(r.format) == 0)
            continue;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (std::abs(cells[i].left - r.left) <= kNarrowest)
                first = i;
            if (first >= 0 && std::abs(cells[i].right - r.right) <= kNarrowest) {
                last = i;
                break;
            }
        }
        if (first < 0 || last < 0)
            return {};
        spans << std::pair{first, last};
    }
    return spans;
}

// Draws each rule of `rules` as the bottom border of the cells of `row` it
// spans (`spans`, as spansOf gives them); the row's rule at its foot is then
// the heaviest of them.
void drawAsBottomBorder(TableRows::Row &row, const QList<RowCell> &rules,
                        const QList<std::pair<qsizetype, qsizetype>> &spans)
{
    qsizetype k = 0;
    for (const RowCell &r : rules) {
        const int w = bottomBorder(r.format);
        if (w == 0)
            continue;
        row.border = std::max(row.border, w);
        const QString words = bottomWords(r.format);
        for (qsizetype i = spans[k].first; i <= spans[k].second; ++i)
            row.cells[i].format += words;
        ++k;
    }
}

} // namespace

QList<TableRows::Holding> TableRows::holding(const QList<QList<Cell>> &cells)
{
    const int rows = int(cells.size());
    QList<Holding> out(rows);
    QList<bool> values(rows, false);
    for (int r = 0; r < rows; ++r)
        for (const Cell &c : cells[r])
            for (const Box *b : c.boxes) {
                const PageItem &it = *b->item;
                if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty())
                    for (int k = r; k <= std::min(c.lastRow, rows - 1); ++k) {
                        out[k].text = true;
                        values[k] = values[k] || !it.caption;
                    }
            }
    for (int r = 0; r < rows; ++r)
        out[r].captions = out[r].text && !values[r];
    return out;
}

bool TableRows::leavesToBand(int thin)
{
    const Row *before = open();
    return thin < kLeastRow && borderAbove() == 0 && (!before || m_debt > 0 || spare(*before) < kLeastRow - thin);
}

int TableRows::spare(const Row &row) { return std::max(0, row.height - std::max(kLeastRow, row.need)); }

int TableRows::lend(int height, int need)
{
    // The Word 97 form sets a row under kLeastRow at kLeastRow. An empty
    // row that thin takes the room it lacks from the row before, where that
    // row's content leaves it at its foot (a rule the row before draws there
    // is drawn that much higher).
    Row *before = open();
    if (!before || height >= kLeastRow || need > 1 || m_debt != 0)
        return 0;
    const int take = std::min(kLeastRow - height, spare(*before));
    if (take <= 0)
        return 0;
    before->height -= take;
    return take;
}

bool TableRows::laidOutKeep(const Row &before, const RowFacts &next)
{
    const Layout &l = before.layout;
    if (!l.known)
        return false;
    // A row that can grow may break across sheets and keeps with nothing;
    // but one of a band the page held with the next, where its text
    // starts, goes on with the rows under it while it takes a few lines
    // (C09R02's task heading over its observations' column headings, the
    // auditee's long name on three lines). A gap that a text from above
    // runs down into keeps with nothing still: kept, a heading under it
    // typed past a sheet went on whole and left a sheet with nothing to
    // read.
    if (l.grows)
        return l.pastBand && !before.empty && before.need <= kFewLines;
    if (l.caption)
        return true;
    return l.band > 0 && next.layout.band == l.band ? l.inBand : l.pastBand;
}

bool TableRows::keepsWithNext(const Row &before, const RowFacts &next) const
{
    if (!m_flows)
        return false;
    // A row of text breaks across sheets and keeps with nothing; a heading
    // keeps with the line under it.
    if (before.holding.text)
        return before.holding.captions;
    // A box's side runs on from it into the next row, or starts there.
    if (next.boxGoesOn)
        return true;
    // A rule right under a row of text that keeps with nothing is that
    // row's.
    const qsizetype at = m_rows.size() - 1;
    if (at > 0 && ruleUnderText(before, m_rows[at - 1]) && !m_rows[at - 1].keep)
        return false;
    // Rules, edges and drawings lead into what follows; a plain gap keeps
    // with the next where its run goes on through it, and it is no taller
    // than a heading stands from what it heads; but a gap at a band's foot
    // takes a run the page kept together on into another band only where
    // the page keeps the band with it (a heading's run goes on as its kind
    // does).
    const Layout &l = before.layout;
    const bool leavesBand = l.known && l.band > 0 && next.layout.band > 0 && next.layout.band != l.band && !l.pastBand;
    const bool byKind = at > 0 && m_rows[at - 1].kindKeeps;
    return draws(before) || (before.chained && before.height <= kHeads && (!leavesBand || byKind));
}

bool TableRows::drawUnderText(int height, const QList<RowCell> &rule)
{
    if (!m_flows || m_opensTable || m_rows.isEmpty())
        return false;
    // The last row above that holds text, past gaps that draw no more than
    // its sides.
    qsizetype t = m_rows.size() - 1;
    while (t >= 0 && holdsNothing(m_rows[t]) && m_rows[t].border == 0 && !m_rows[t].opensTable)
        --t;
    if (t < 0 || (t + 1 < m_rows.size() && m_rows[t + 1].opensTable))
        return false;
    Row &text = m_rows[t];
    if (!text.holding.text || text.heading || text.border > 0)
        return false;
    for (qsizetype k = t + 1; k < m_rows.size(); ++k)
        if (!sidesWithin(m_rows[k], text))
            return false;
    Row ruleRow;
    ruleRow.cells = rule;
    if (!sidesWithin(ruleRow, text))
        return false;
    const QList<std::pair<qsizetype, qsizetype>> spans = spansOf(rule, text.cells);
    if (spans.isEmpty())
        return false;
    drawAsBottomBorder(text, rule, spans);
    // The gaps and the rule's stretch become the row's; rows standing
    // lower take up what they can of it.
    for (qsizetype g = t + 1; g < m_rows.size(); ++g)
        text.height += m_rows[g].height;
    m_rows.resize(t + 1);
    const int taken = std::min(m_debt, height);
    text.height += height - taken;
    m_debt -= taken;
    return true;
}

void TableRows::startRunAtBoxTop()
{
    // The box's top edge: the rule row above the slivers and gaps before
    // the row its sides start at.
    qsizetype edge = m_rows.size() - 1;
    while (edge > 0 && holdsNothing(m_rows[edge]) && m_rows[edge].border == 0 && !m_rows[edge].opensTable
           && !drawsSide(m_rows[edge]))
        --edge;
    if (edge <= 0)
        return;
    Row &e = m_rows[edge];
    // A band the page held with the next (a task's heading over its
    // observations' framed column headings) keeps its run on into the box.
    const Row &above = m_rows[edge - 1];
    if (!e.empty || e.border == 0 || !e.chained || !e.runHoldsText || e.opensTable || (above.laidOut && above.layout.pastBand))
        return;
    m_rows[edge - 1].keep = false;
    for (qsizetype k = edge; k < m_rows.size(); ++k) {
        m_rows[k].chained = k > edge && m_rows[k - 1].keep;
        m_rows[k].runHoldsText = m_rows[k].chained && (m_rows[k - 1].holding.text || m_rows[k - 1].runHoldsText);
    }
}

void TableRows::add(int top, int height, int need, const RowFacts &facts, const QList<RowCell> &cells)
{
    height = std::max(1, height);
    need = std::max(1, need);
    const bool empty = need <= 1;
    // A rule under a row of text (a box's bottom edge) goes with its last
    // line: the row's bottom border.
    if (empty && std::any_of(cells.begin(), cells.end(), [](const RowCell &c) { return bottomBorder(c.format) > 0; })
        && std::all_of(cells.begin(), cells.end(), [](const RowCell &c) { return c.content.isEmpty(); })
        && drawUnderText(height, cells))
        return;
    if (m_flows && facts.boxStarts && !m_opensTable)
        startRunAtBoxTop();
    bool chained = false, runHoldsText = false;
    if (Row *before = open()) {
        before->kindKeeps = keepsWithNext(*before, facts);
        before->laidOut = m_flows && laidOutKeep(*before, facts);
        before->keep = before->kindKeeps || before->laidOut;
        chained = before->keep;
        runHoldsText = chained && (before->holding.text || before->runHoldsText);
    }
    // The row's content starts under the bottom border of the row before,
    // which a word processor draws at its top.
    need += borderAbove();
    // A row the rows before left standing lower is written shorter, as far
    // as its content lets it, and takes the difference up; one thinner than
    // kLeastRow is written that high, and the rows after it stand lower.
    Row row;
    row.top = top;
    row.height = std::max({kLeastRow, need, height - m_debt});
    row.need = need;
    row.empty = empty;
    row.holding = facts.holding;
    row.heading = facts.heading;
    row.opensTable = m_opensTable;
    row.chained = chained;
    row.runHoldsText = runHoldsText;
    row.layout = facts.layout;
    row.typing = facts.typing;
    row.line = facts.line;
    row.cells = cells;
    m_debt += row.height - height;
    for (const RowCell &c : cells)
        row.border = std::max(row.border, bottomBorder(c.format));
    m_rows << row;
    m_opensTable = false;
}

bool TableRows::takeRules(const QList<RowCell> &rules, int height)
{
    Row *above = open();
    if (!above || above->empty || above->border > 0 || m_debt > 0)
        return false;
    const QList<std::pair<qsizetype, qsizetype>> spans = spansOf(rules, above->cells);
    if (spans.isEmpty())
        return false;
    int weight = 0;
    qsizetype k = 0;
    for (const RowCell &r : rules) {
        const qsizetype at = r.format.indexOf(QLatin1String("\\clbrdrb"));
        if (at < 0)
            continue;
        weight = std::max(weight, bottomBorder(r.format));
        for (qsizetype i = spans[k].first; i <= spans[k].second; ++i)
            above->cells[i].format += r.format.mid(at);
        ++k;
    }
    above->border = weight;
    above->height += height;
    return true;
}

void TableRows::endWithText()
{
    if (!m_flows)
        return;
    qsizetype t = m_rows.size() - 1;
    while (t >= 0 && holdsNothing(m_rows[t]) && !m_rows[t].opensTable)
        --t;
    if (t < 0 || t + 1 == m_rows.size() || m_rows[t + 1].opensTable)
        return;
    Row &text = m_rows[t];
    if (!text.holding.text || text.heading)
        return;
    // Gaps that draw no more than its sides, the last of them with a rule
    // at its foot that meets its cells or none: its stretch, the rule its
    // bottom border.
    const Row &end = m_rows.last();
    bool within = text.border == 0 && (end.border == 0 || !spansOf(end.cells, text.cells).isEmpty());
    for (qsizetype k = t + 1; k < m_rows.size() && within; ++k)
        within = sidesWithin(m_rows[k], text) && (k + 1 == m_rows.size() || m_rows[k].border == 0);
    if (within) {
        if (end.border > 0)
            drawAsBottomBorder(text, end.cells, spansOf(end.cells, text.cells));
        for (qsizetype k = t + 1; k < m_rows.size(); ++k)
            text.height += m_rows[k].height;
        text.keep = false;
        m_rows.resize(t + 1);
        return;
    }
    // Rules it cannot draw (two, or ones that cross its cells elsewhere):
    // a row of a few lines that keeps with nothing above it keeps with
    // them, as it does under headings the page keeps with it, where they
    // and it take a few lines. A heading that ends a part heads nothing,
    // and one an auditor grows past a sheet must break: it keeps with
    // nothing; but the page keeps a form's captions with the cells under
    // them, empty or not.
    int above = 0;
    bool byKind = false;
    for (qsizetype k = t; k > 0 && m_rows[k - 1].keep; --k) {
        above += m_rows[k - 1].height;
        byKind = byKind || (m_rows[k - 1].holding.text && !m_rows[k - 1].laidOut);
    }
    const bool few = text.need <= kFewLines && (!text.chained || (!byKind && above + text.need <= 2 * kFewLines));
    for (qsizetype k = t; k + 1 < m_rows.size(); ++k) {
        const Row &next = m_rows[k + 1];
        RowFacts facts;
        facts.layout = next.layout;
        m_rows[k].kindKeeps = few;
        m_rows[k].laidOut = laidOutKeep(m_rows[k], facts);
        m_rows[k].keep = few || m_rows[k].laidOut;
    }
}

bool TableRows::keepsInto(const Layout &next) const
{
    // The last row, or a gap at its foot in the run the page kept together.
    if (!m_flows || m_rows.isEmpty())
        return false;
    RowFacts facts;
    facts.layout = next;
    const Row &last = m_rows.last();
    if (laidOutKeep(last, facts))
        return true;
    for (qsizetype k = m_rows.size() - 1; k > 0 && m_rows[k - 1].keep && m_rows[k].empty; --k)
        if (m_rows[k - 1].laidOut)
            return last.height <= kHeads;
    return false;
}

void TableRows::keepNothingAtTheTop()
{
    // Nothing stands above the band that opens a page's table that an edit
    // could carry to a sheet's foot (the page starts a sheet), while an edit
    // inside a run of its rows kept together, which LibreOffice then moves
    // whole to the next sheet (the paragraph that opens the page staying),
    // would leave the sheet all but empty. So the rows of that band, and any
    // before its first row of text, keep only as their kinds do, or as a
    // caption kept with its text.
    const auto opening = std::find_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.layout.band > 0; });
    const int band = opening == m_rows.end() ? 0 : opening->layout.band;
    bool text = false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        if (text && r.layout.band > 0 && r.layout.band != band)
            break;
        text = text || r.holding.text;
        // A gap or a rule under a text that can grow went on with its run;
        // the text keeps with nothing now, and they keep as they would
        // have under it.
        const Row *above = i > 0 ? &m_rows[i - 1] : nullptr;
        if (above && above->layout.grows && !above->keep && r.chained) {
            if (ruleUnderText(r, *above) || (holdsNothing(r) && !draws(r))) {
                r.chained = false;
                r.kindKeeps = false;
                r.keep = r.laidOut;
            }
        }
        if (r.laidOut && !r.layout.caption) {
            r.keep = r.kindKeeps;
            r.laidOut = false;
        }
    }
}

void TableRows::keepTheFirstTextWithNothing()
{
    // Nothing above the page's first row of text (the page header's rows
    // drawn in the body aside) can carry it to a sheet's foot, and kept with
    // the rows under it, LibreOffice moves the run whole to the next sheet
    // once words typed into it make it outgrow the sheet, the paragraph that
    // opens the page left there alone. Keeping with nothing, it stays, and
    // what follows it goes on.
    const auto first = std::find_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.holding.text && !r.layout.furniture; });
    if (first != m_rows.end())
        first->keep = false;
}

void TableRows::boundRuns()
{
    // A run ends at the first row that does not keep with the next; the
    // height it takes is its rows' and the first lines of that row's (a few
    // lines at most). Where a run would outgrow a sheet, it is cut before
    // the row that takes it past: it breaks there, where it must.
    int run = 0;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        const int takes = r.keep ? r.height : std::min(r.height, kFewLines);
        if (i > 0 && m_rows[i - 1].keep && run + takes > m_sheet) {
            m_rows[i - 1].keep = false;
            run = 0;
        }
        run = r.keep ? run + r.height : 0;
    }
}

void TableRows::openTablesAtRuns()
{
    // LibreOffice keeps a table's rows with the next only until it has
    // moved one run of them to a sheet: once words typed into a kept
    // heading carry its run to the next sheet, a heading further down that
    // sheet stays at its foot, what it heads on the next (C04R38's "2.
    // Legajos de Clientes"). A run that opens a table of its own is kept
    // wherever the runs above it went. Only a run that ends in a row of
    // text, a heading over what it heads: a table of a text kept with the
    // rules and gaps under it alone, LibreOffice breaks between them (C04R31's
    // closing "ATENCIÓN FALTA RECOMENDACIÓN" on one sheet, its gap alone on
    // the next). A table that opens with a page's column headings stays
    // whole: a word processor repeats them only on the sheets their own
    // table runs onto.
    bool headed = false;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        if (i == 0 || r.opensTable) {
            headed = r.heading;
            continue;
        }
        if (headed || !r.keep || m_rows[i - 1].keep)
            continue;
        qsizetype end = i;
        while (end < m_rows.size() && m_rows[end].keep)
            ++end;
        if (end == m_rows.size() || !m_rows[end].holding.text)
            continue;
        // Nor a run that ends the part: a table whose rows all keep with the
        // next but its last, LibreOffice keeps with what follows it, and the
        // page's break after it takes it to the next sheet (a generated
        // plan's last process, which fitted its page, moved on whole and left
        // a sheet more).
        if (end + 1 == m_rows.size())
            continue;
        openTableAt(i);
        // A run that holds headings whose text can grow ends its table too:
        // a table that opens with such a run and goes on past it,
        // LibreOffice keeps whole with what follows it, the page's break
        // among them (the long-named plan's process, kept with its
        // objective and task on three lines each, moved on whole, a sheet
        // left with its cycle alone). Not where the row after starts a run
        // that ends the part, which then would be such a table.
        const qsizetype after = end + 1;
        const bool grows = std::any_of(m_rows.begin() + i, m_rows.begin() + end,
                                       [](const Row &k) { return k.laidOut && k.layout.grows; });
        if (grows && !m_rows[after].opensTable && !m_rows[after].keep)
            openTableAt(after);
    }
}

void TableRows::openTableAt(qsizetype i)
{
    Row &r = m_rows[i];
    r.opensTable = true;
    // The twip of the paragraph between the tables comes from a row with
    // room to spare, so that the rows end where they did.
    if (spare(m_rows[i - 1]) > 0)
        m_rows[i - 1].height -= 1;
    else if (spare(r) > 0)
        r.height -= 1;
    else
        m_debt += 1;
}

int TableRows::settle(int y, int limit, int line)
{
    endWithText();
    if (m_flows) {
        keepNothingAtTheTop();
        keepTheFirstTextWithNothing();
        boundRuns();
        openTablesAtRuns();
    }
    const int border = m_rows.isEmpty() ? 0 : m_rows.last().border;
    int excess = m_debt;
    if (limit != INT_MAX)
        excess = std::clamp(y + m_debt + border + line - limit, 0, m_debt);
    for (qsizetype i = m_rows.size() - 1; i >= 0 && excess > 0; --i) {
        const int take = std::min(excess, spare(m_rows[i]));
        m_rows[i].height -= take;
        m_debt -= take;
        excess -= take;
    }
    return y + m_debt + border;
}

QString TableRows::written(int marginLeft) const
{
    QString out;
    for (const Row &r : m_rows) {
        // A table of its own starts after a paragraph of a twip.
        if (r.opensTable)
            out += QStringLiteral("\\pard\\plain\\sl-1{\\fs2 }\\par\n");
        // An empty cell of a row a line high or more takes words typed
        // into it in its band's font, at their own height; a thinner row's
        // (a rule's, a spacer's) keeps a paragraph of a twip.
        const QString empty = r.line > 0 && r.height >= r.line
                                  ? QStringLiteral("\\pard\\intbl") + r.typing
                                  : QString();
        out += tableRow(r.height, r.cells, marginLeft, {r.heading, !r.holding.text, r.keep}, empty);
    }
    return out;
}

} // namespace qv::report::rtf
