// Small layouts built from code for the engine's tests, and helpers that
// read the page model back as text.
#pragma once
#include "report/ExportRows.h"
#include "report/Layout.h"

#include <QStringList>

namespace testlayouts {

using namespace qv::report;

inline ControlPtr addField(Section &s, const QString &name, const QString &dataField, int left, int top,
                           int width = 1440, int height = 285)
{
    ControlPtr c = s.addControl(ControlKind::Field, name);
    c->dataField = dataField;
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    return c;
}

inline ControlPtr addLabel(Section &s, const QString &name, const QString &caption, int left, int top,
                           int width = 1440, int height = 285)
{
    ControlPtr c = s.addControl(ControlKind::Label, name);
    c->caption = caption;
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    return c;
}

inline ControlPtr addSubReport(Section &s, const QString &name, LayoutPtr sub, int left, int top)
{
    ControlPtr c = s.addControl(ControlKind::SubReport, name);
    c->left = left;
    c->top = top;
    c->set(QStringLiteral("object"), qv::Variant(qv::ObjectPtr(std::move(sub))));
    return c;
}

// The page group of the report footers: "Pagina" N "de" M at the right.
inline void addPageGroup(Section &footer, int layoutWidth)
{
    auto paginas = addField(footer, QStringLiteral("FPaginas"), {}, layoutWidth - 1000 - 354, 142, 354);
    paginas->summaryType = 4;
    paginas->summaryRunning = 0;
    auto de = addLabel(footer, QStringLiteral("lblDe"), QStringLiteral("de"), paginas->left - 355, 142, 355);
    auto pagina = addField(footer, QStringLiteral("FPagina"), {}, de->left - 354, 142, 354);
    pagina->summaryType = 4;
    pagina->summaryRunning = 2;
    addLabel(footer, QStringLiteral("lblHoja"), QStringLiteral("Pagina"), pagina->left - 708, 142, 708);
    for (auto name : {"FPaginas", "lblDe", "FPagina"})
        footer.control(QString::fromLatin1(name))->alignment = 2;
}

// Texts of one page row by row, items joined by single blanks.
inline QStringList pageLines(const Page &page)
{
    QStringList lines;
    for (const ItemRow &row : textRows(page)) {
        QStringList parts;
        for (const PageItem *it : row)
            parts << it->text;
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

// Texts of the items of one control, in page order.
inline QStringList textsOf(const PageDocument &doc, const QString &control)
{
    QStringList out;
    for (const Page &p : doc.pages)
        for (const PageItem &it : p.items)
            if (it.control == control)
                out << it.text;
    return out;
}

} // namespace testlayouts
