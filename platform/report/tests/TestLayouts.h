// Small layouts built from code for the engine's tests, and helpers that
// read the page model back as text.
#pragma once
#include "report/ExportRows.h"
#include "report/Layout.h"

#include <QStringList>

#include <string>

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

// Case names that stay the same from run to run (the default names print
// the case's bytes, pointers included).
const auto byIndex = [](const auto &info) { return "case" + std::to_string(info.index); };

// The font most tiny layouts set their texts in.
inline const FontSpec kSmall{QStringLiteral("Verdana"), 8, false};

// `count` words: "palabra0 palabra1 ...".
inline QString longText(int count, const QString &stem = QStringLiteral("palabra"))
{
    QStringList w;
    for (int i = 0; i < count; ++i)
        w << stem + QString::number(i);
    return w.join(QLatin1Char(' '));
}

// The first item of `control` on a page, or null.
template <typename P>
auto *itemOf(P &page, const QString &control)
{
    for (auto &it : page.items)
        if (it.control == control)
            return &it;
    return decltype(&page.items.first())(nullptr);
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
