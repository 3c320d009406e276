// Small layouts built from code for the engine's tests, and helpers that
// read the page model back as text.
#pragma once
#include "FakeRecordset.h"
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

// A layout on A4 paper, the audit reports' margins (360 twips) and print
// width (10772 twips).
inline LayoutPtr a4Layout(const QString &name)
{
    auto l = std::make_shared<Layout>(name);
    l->printer().paperSize = 9;
    l->pageTopMargin = l->pageBottomMargin = l->pageLeftMargin = l->pageRightMargin = 360;
    l->printWidth = 10772;
    return l;
}

// A line from (x1, y1) to (x2, y2), twips in its section.
inline ControlPtr addLine(Section &s, const char *name, int x1, int y1, int x2, int y2)
{
    ControlPtr c = s.addControl(ControlKind::Line, QString::fromLatin1(name));
    c->x1 = x1, c->y1 = y1, c->x2 = x2, c->y2 = y2;
    return c;
}

// An audit report's shape, as the page flow keeps it together: an opening
// title; a group's heading (held with its first row); rows of an
// observation's title over its description (a text that grows, of
// `words` words), a caption with a value beside it over the answer it
// introduces; and a closing form of fixed height: "Observaciones", a box
// whose captions «Desde el» and «Hasta el» stand over empty cells. Two
// groups, three rows.
inline LayoutPtr keptReport(int words)
{
    LayoutPtr l = a4Layout(QStringLiteral("RKEPT"));
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1300;
    addLabel(*rh, "lblTitulo", "Informe de prueba", 567, 100, 9000, 283)->font = kSmall;
    // Two lines of a form, each caption with its value beside it; the
    // second line's value runs on under the first line's second caption.
    const auto value = [&](const char *name, const char *text, int left, int top, int width) {
        ControlPtr c = addField(*rh, name, {}, left, top, width, 283);
        c->setText(QString::fromUtf8(text));
        c->font = kSmall;
    };
    addLabel(*rh, "lblEjercicio", "Ejercicio", 567, 560, 1500, 283)->font = kSmall;
    value("FEjercicio", "2009", 2200, 560, 2000);
    addLabel(*rh, "lblAuditoria", "T.Auditoria", 5000, 500, 1500, 283)->font = kSmall;
    value("FAuditoria", "1 - Auditoría Integral", 6600, 500, 4000);
    addLabel(*rh, "lblPlan", "Plan", 567, 950, 1500, 283)->font = kSmall;
    value("FPlan", "1 - Plan Anual de Auditoría", 2200, 950, 8000);
    auto [header, footer] = l->addGroup(QStringLiteral("GRPCicloH"), QStringLiteral("GRPCicloF"));
    header->dataField = QStringLiteral("Ciclo");
    header->height = 400;
    addField(*header, "FCiclo", QStringLiteral("Ciclo"), 567, 0, 9000, 283)->font = kSmall;
    footer->height = 0;
    auto d = l->addSection(SectionKind::Detail, "Detail");
    d->height = 1500;
    addField(*d, "FObservacion", QStringLiteral("Observacion"), 1134, 0, 9000, 283)->font = kSmall;
    ControlPtr text = addField(*d, "FDescripcion", QStringLiteral("Descripcion"), 1134, 400, 9000, 283);
    text->font = kSmall;
    text->canGrow = true;
    addLabel(*d, "lblRespuesta", "Respuesta del Auditado", 1134, 800, 3000, 283)->font = kSmall;
    addField(*d, "FFecha", QStringLiteral("Fecha"), 4500, 800, 3000, 283)->font = kSmall;
    addField(*d, "FRespuesta", QStringLiteral("Respuesta"), 1134, 1150, 9000, 283)->font = kSmall;
    QList<qv::VariantList> rows;
    for (int i = 0; i < 3; ++i)
        rows << qv::VariantList{i < 2 ? QStringLiteral("A. Ciclo de Tesorería") : QStringLiteral("B. Ciclo de Créditos"),
                                QStringLiteral("%1) Diferencia en arqueo").arg(QChar(u'a' + i)),
                                longText(words, QStringLiteral("hallazgo")), QStringLiteral("02/03/2009"),
                                QStringLiteral("Se regularizó.")};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"Ciclo", "Observacion", "Descripcion", "Fecha", "Respuesta"}, rows);
    auto rf = l->addSection(SectionKind::ReportFooter, "ReportFooter");
    rf->height = 1800;
    addLine(*rf, "Line04", 567, 100, 10772, 100);
    addLabel(*rf, "lblObservaciones", "Observaciones", 567, 200, 3000, 283)->font = kSmall;
    ControlPtr box = rf->addControl(ControlKind::Shape, "SMarcoF");
    box->left = 567, box->top = 700, box->width = 7000, box->height = 900;
    addLabel(*rf, "lblDesde", "Desde el", 700, 760, 3000, 283)->font = kSmall;
    addLabel(*rf, "lblHasta", "Hasta el", 4100, 760, 3000, 283)->font = kSmall;
    addLine(*rf, "LineF02", 567, 1060, 7567, 1060);
    addLine(*rf, "LineF03", 3967, 700, 3967, 1600);
    auto pf = l->addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 480;
    addLine(*pf, "Line07", 567, 71, 10772, 71);
    addPageGroup(*pf, 10772);
    return l;
}

} // namespace testlayouts
