// The list report's page read back from a PDF, for tests: the words of each
// caption cell, the faults of headings (a word out of its cell, a word set
// under 7 pt) and of the issuer line (its time or "]" off its line).
#pragma once
#include "PdfPageCheck.h"

#include <QRegularExpression>
#include <QStringList>

namespace QvSeguimiento::test {

// How tall a word's box is per point of its size, from the first `word` on
// the page, set at `points` (the title: 14 pt, bold like the headings); 0
// when the page has no such word.
inline double boxHeightPerPoint(const qv::report::testing::PdfPage &page, const QString &word, double points)
{
    for (const auto &w : page.words)
        if (w.text == word)
            return w.box.height() / points;
    return 0;
}

// The words inside each cell, joined by blanks, left to right. A word
// touching a cell but leaving it, or set under 7 pt, adds a fault.
inline QStringList cellTexts(const qv::report::testing::PdfPage &page, const QList<QRectF> &cells, double perPoint,
                             QStringList *faults)
{
    QStringList texts(cells.size());
    for (const auto &w : page.words) {
        int cell = -1;
        for (int i = 0; i < cells.size(); ++i)
            if (cells[i].intersects(w.box))
                cell = i;
        if (cell < 0)
            continue;
        if (!cells[cell].adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
            *faults << QStringLiteral("\"%1\" leaves its cell").arg(w.text);
        if (w.box.height() / perPoint < 6.9)
            *faults << QStringLiteral("\"%1\" is set at %2 pt").arg(w.text).arg(w.box.height() / perPoint, 0, 'f', 1);
        texts[cell] += (texts[cell].isEmpty() ? QString() : QStringLiteral(" ")) + w.text;
    }
    return texts;
}

// Empty when the issuer line ("... Emitido ... a las HH:MM:SS ]") holds its
// time and its "]" on its own line; else what is wrong.
inline QString issuerLineFault(const qv::report::testing::PdfPage &page)
{
    const qv::report::testing::PdfWord *emitted = nullptr, *time = nullptr, *close = nullptr;
    static const QRegularExpression clock(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d)?$"));
    for (const auto &w : page.words) {
        if (w.text == QLatin1String("Emitido"))
            emitted = &w;
        else if (emitted && clock.match(w.text).hasMatch())
            time = &w;
        else if (emitted && w.text == QLatin1String("]"))
            close = &w;
    }
    if (!emitted || !time || !close)
        return QStringLiteral("the issuer line, its time or its \"]\" is missing");
    for (const auto *w : {time, close})
        if (std::abs(w->box.center().y() - emitted->box.center().y()) > 1.0)
            return QStringLiteral("\"%1\" is off the issuer line").arg(w->text);
    return {};
}

} // namespace QvSeguimiento::test
