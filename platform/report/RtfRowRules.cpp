// The rules a part's rows are written by: which may break across sheets,
// which keeps with the next, and the least height of a row.
#include "report/RtfRowRules_p.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv::report::rtf {

namespace {

// The weight of the bottom border a cell's format words draw (0: none).
int bottomBorder(const QString &format)
{
    const qsizetype at = format.indexOf(QLatin1String("\\clbrdrb"));
    if (at < 0)
        return 0;
    static const QRegularExpression weight(QStringLiteral("\\\\brdrw(\\d+)"));
    return weight.match(format, at).captured(1).toInt();
}

} // namespace

QList<bool> TableRows::holdingText(const QList<QList<Cell>> &cells)
{
    const int rows = int(cells.size());
    QList<bool> text(rows, false);
    for (int r = 0; r < rows; ++r)
        for (const Cell &c : cells[r])
            for (const Box *b : c.boxes) {
                const PageItem &it = *b->item;
                if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty())
                    for (int k = r; k <= std::min(c.lastRow, rows - 1); ++k)
                        text[k] = true;
            }
    return text;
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

void TableRows::add(int top, int height, int need, bool text, bool heading, bool boxGoesOn, const QList<RowCell> &cells)
{
    height = std::max(1, height);
    need = std::max(1, need);
    const bool empty = need <= 1;
    // A box's rows go on with the next where its side runs on, and a rule
    // drawn right above a row of texts (a rule row with no gap under it) is
    // that row's and goes with it: none is left alone at a sheet's foot.
    if (Row *before = open())
        before->keep = boxGoesOn || (before->empty && before->border > 0 && !empty);
    // The row's content starts under the bottom border of the row before,
    // which a word processor draws at its top.
    need += borderAbove();
    // A row the rows before left standing lower is written shorter, as far
    // as its content lets it, and takes the difference up; one thinner than
    // kLeastRow is written that high, and the rows after it stand lower.
    Row row{top, std::max({kLeastRow, need, height - m_debt}), need, 0, empty, text, heading, false, m_opensTable, cells};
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
    QList<RowCell> &cells = above->cells;
    QList<std::pair<qsizetype, qsizetype>> spans;
    int weight = 0;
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
            return false;
        spans << std::pair{first, last};
        weight = std::max(weight, bottomBorder(r.format));
    }
    if (spans.isEmpty())
        return false;
    qsizetype k = 0;
    for (const RowCell &r : rules) {
        const qsizetype at = r.format.indexOf(QLatin1String("\\clbrdrb"));
        if (at < 0)
            continue;
        for (qsizetype i = spans[k].first; i <= spans[k].second; ++i)
            cells[i].format += r.format.mid(at);
        ++k;
    }
    above->border = weight;
    above->height += height;
    return true;
}

int TableRows::settle(int y, int limit, int line)
{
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
        out += tableRow(r.height, r.cells, marginLeft, {r.heading, !r.text, r.keep});
    }
    return out;
}

} // namespace qv::report::rtf
