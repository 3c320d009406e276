// Rows of text items: items whose tops lie within a small distance share a row.
#include "report/ExportRows.h"

#include <algorithm>

namespace qv::report {

// Collects pointers to the page's texts that are not blank, sorts them by top, cuts them into rows
// and sorts each row by left. The pointers lead into the page, which must outlive the rows
// unchanged.
QList<ItemRow> textRows(const Page &page)
{
    QList<const PageItem *> items;
    for (const PageItem &it : page.items)
        if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty())
            items << &it;
    std::stable_sort(items.begin(), items.end(), [](const PageItem *a, const PageItem *b) {
        return a->rect.top() < b->rect.top();
    });
    QList<ItemRow> rows;
    int rowTop = 0;
    for (const PageItem *it : items) {
        // Measured from the row's first item, so rows cannot creep: tops 0, 80 and 160 give one
        // row of 0 and 80, then another for 160.
        if (rows.isEmpty() || it->rect.top() - rowTop > 90) {
            rows.append(ItemRow());
            rowTop = it->rect.top();
        }
        rows.last() << it;
    }
    for (ItemRow &r : rows)
        std::stable_sort(r.begin(), r.end(), [](const PageItem *a, const PageItem *b) {
            return a->rect.left() < b->rect.left();
        });
    return rows;
}

} // namespace qv::report
