// Inside the grid: its heading row. Private to the grid layer.
#pragma once
#include <QHeaderView>

class QFontMetrics;

namespace qv::grid {

// The caption as a section `width` pixels wide shows it in `metrics`: whole
// when every line fits; else wrapped onto two lines when both fit, at blanks
// or, inside a word written as one name ("ObservacionSeguimientoId"),
// before its capitals; else its first line as far as whole pieces fit and
// the rest elided on the second (or the whole caption elided on one line
// when not even its first piece fits). `elided` tells whether part of it is
// left out.
QString fitCaption(const QString &caption, const QFontMetrics &metrics, int width, bool *elided = nullptr);

// The narrowest width at which fitCaption shows the caption whole: its own
// lines, or its pieces wrapped onto two lines.
int wholeCaptionWidth(const QString &caption, const QFontMetrics &metrics);

// The heading row. Captions are laid out in the heading's own font (the
// grid sets it on the header, not in a style sheet, so that measuring and
// drawing agree) and always inside their section: wrapped or elided as
// fitCaption says, the whole caption as the tool-tip of an elided one. A
// section's size comes from laying its caption out, and the view asks again
// for every section whenever a width changes; every search dialog lays out
// the same captions again. Sizes are kept for the process, by shown caption
// and by everything else a size depends on: the font, the style and every
// style sheet in force, the state and the screen.
class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(QWidget *parent);

    // The caption of a section as it is drawn now.
    QString shownCaption(int logicalIndex, bool *elided = nullptr) const;
    // The narrowest section that shows its caption whole, on one line or two.
    int wholeSectionWidth(int logicalIndex) const;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // Pixels of a section not given to its caption (the label's padding).
    int labelInset() const;
    // Font, styles, every style sheet in force and the state, as text; made
    // again after any event that can change one of them.
    QString context() const;

    mutable QString m_context;
    mutable int m_labelInset = -1;
};

} // namespace qv::grid
