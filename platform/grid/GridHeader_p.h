// Inside the grid: its heading row. Private to the grid layer.
#pragma once
#include <QHeaderView>

namespace qv::grid {

// The heading row. A section's size comes from laying its caption out, and
// the view asks again for every section whenever a width changes; every
// search dialog lays out the same captions again. Sizes are kept for the
// process, by caption and by everything else a size depends on: the font,
// the style and every style sheet in force, the state and the screen.
class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent *event) override;

private:
    // Font, styles, every style sheet in force and the state, as text; made
    // again after any event that can change one of them.
    QString context() const;

    mutable QString m_context;
};

} // namespace qv::grid
