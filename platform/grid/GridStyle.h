// Look of a grid part: the named styles of the grid ("Normal", "Heading",
// "Selection", ...) and the style each column carries. Colours are kept as
// QColor; colourFromOle reads the 32-bit values the dictionary and the
// screens use (red in the lowest byte).
#pragma once
#include <QColor>
#include <QString>

#include <optional>

namespace qv::grid {

// Text alignment codes of the grid's styles, shared with the column-layout
// list and the data dictionary.
enum TextAlignment { NotAligned = 0, AlignLeft = 4, AlignCentre = 5, AlignRight = 6 };

// How a background is filled: plain, or from the background at the top to
// the second background at the bottom.
enum FillMode { SolidFill = 0, VerticalGradient = 2 };

// Sides of a border, or-ed.
enum BorderSide { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, AllBorders = 15 };

struct GridStyle
{
    QColor background;
    QColor background2;
    int fillMode = SolidFill;
    QColor foreground;
    QColor borderColor;
    int borderSides = 0;
    // Unset parts of the font keep the grid's own.
    std::optional<QString> fontFamily;
    std::optional<qreal> fontPointSize;
    std::optional<bool> bold;
    bool hasPicture = false;
    int textAlignment = NotAligned;
    QString formatText;
};

// 0x00BBGGRR; values with the top bit set (system colours) give the
// window text colour, the only one the module passes that way.
QColor colourFromOle(quint32 value);

// Qt's flags for an alignment code; NotAligned reads as left.
Qt::Alignment qtAlignment(int code);

} // namespace qv::grid
