// The stretching rules of the audit layouts. Values are twips; shares of a
// width are exact divisions, not rounded to whole twips.
#include "AuditGeometry.h"

namespace QvInformes::audit {

// Computes where the named controls of the audit layouts go for a layout width W, changing the
// given boxes in place. Each stretch function sets Line01 near its start, because other rules,
// columns and frames take their ends from it, and finishes with the page-number group. Controls
// that are not moved lend their stored left edges and widths to the sums, so the boxes must hold
// the layout's values beforehand. An unknown name throws MissingControl, possibly after other
// boxes have changed, so a partly stretched set should not be written back.
MissingControl::MissingControl(const QString &n)
    : std::runtime_error("no control named " + n.toStdString()), name(n)
{
}

// Looks the name up without inserting, unlike QHash's own operator[], which would add an empty box
// for a misspelt name. The stretch functions hold several of these references at once; that works
// because they insert nothing, as growing the hash could invalidate them.
Box &Boxes::operator[](const QString &name)
{
    auto it = m_boxes.find(name);
    if (it == m_boxes.end())
        throw MissingControl(name);
    return *it;
}

const Box &Boxes::operator[](const QString &name) const
{
    auto it = m_boxes.find(name);
    if (it == m_boxes.end())
        throw MissingControl(name);
    return *it;
}

namespace {

// Leaves 500 twips at the left and 1000 at the right: W = 12000 gives a line from 500 to 11000.
void referenceLine(Boxes &b, double W)
{
    b[QStringLiteral("Line01")].x1 = 500;
    b[QStringLiteral("Line01")].x2 = W - 1000;
}

// Copies Line01's right end, so referenceLine has to run first.
void followReference(Boxes &b, const QString &line)
{
    b[line].x1 = 500;
    b[line].x2 = b[QStringLiteral("Line01")].x2;
}

// Keeps the left edge and moves the right one to W - 1000: with W = 12000 and left = 2000 the
// width becomes 9000.
void toRightEdge(Boxes &b, const QString &name, double W)
{
    b[name].width = W - 1000 - b[name].left;
}

// Pads the number to two digits: 2 gives "Line02", 10 gives "Line10".
QString lineName(int n) { return QStringLiteral("Line%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// Works from right to left, each control ending where the one before it in this order begins, so
// the order of the assignments matters. With W = 12000 and widths of 400, 300, 400 and 600, the
// left edges are 10600 for FPaginas, 10300 for lblDe, 9900 for FPagina and 9300 for lblHoja.
// Widths stay as they are.
void placePageGroup(Boxes &b, double W)
{
    Box &paginas = b[QStringLiteral("FPaginas")];
    Box &de = b[QStringLiteral("lblDe")];
    Box &pagina = b[QStringLiteral("FPagina")];
    Box &hoja = b[QStringLiteral("lblHoja")];
    paginas.left = W - 1000 - paginas.width;
    de.left = paginas.left - de.width;
    pagina.left = de.left - pagina.width;
    hoja.left = pagina.left - hoja.width;
}

void stretchWorkOrder(Boxes &b, double W, const QString &code)
{
    referenceLine(b, W);
    for (int n = 2; n <= 9; ++n)
        followReference(b, lineName(n));
    // Only the left end moves; Line10 keeps its stored right end.
    b[QStringLiteral("Line10")].x1 = 500;

    // The signature divider stands midway between the duration block and
    // the right end of the closing frame.
    Box &line12 = b[QStringLiteral("Line12")];
    // Needs Line09 already stretched by the loop above, while Line11 keeps its stored end. With
    // Line11 ending at 4000 and Line09 at 11000, the divider stands at 7500.
    const double mid = b[QStringLiteral("Line11")].x2
                       + (b[QStringLiteral("Line09")].x2 - b[QStringLiteral("Line11")].x2) / 2;
    // Equal x values keep the divider vertical.
    line12.x1 = mid;
    line12.x2 = mid;
    Box &firma = b[QStringLiteral("lblAuditoresFirma")];
    // Centres the caption on the divider: at 7500 a caption 2000 wide starts at 6500.
    firma.left = line12.x1 - firma.width / 2;

    // C04R03 widens FTarea, the other work orders FObjetivo. Only the chosen one is looked up, so
    // the other may be absent.
    const QString second = code == QLatin1String("C04R03") ? QStringLiteral("FTarea") : QStringLiteral("FObjetivo");
    for (const QString &name : {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("FProceso"), second})
        toRightEdge(b, name, W);
    for (const QString &name : {QStringLiteral("SMarcoH"), QStringLiteral("SMarcoF")}) {
        b[name].left = 500;
        // Starting at 500, this width ends the frame at W - 1000, flush with Line01.
        b[name].width = W - 1500;
    }
    placePageGroup(b, W);
}

// Stretches Line01 to Line07 and one of two fixed column sets. The overload taking an
// AnalyticShape reads rules, columns and optional parts from the shape instead.
void stretchAnalytic(Boxes &b, double W, bool layoutB)
{
    for (int n = 1; n <= 7; ++n)
        b[lineName(n)].x1 = 500;
    b[QStringLiteral("Line01")].x2 = W - 1000;
    const double x1 = b[QStringLiteral("Line01")].x1;
    const double x2 = b[QStringLiteral("Line01")].x2;
    for (int n = 2; n <= 7; ++n)
        b[lineName(n)].x2 = x2;
    const double lineWidth = x2 - x1;

    for (const QString &name : {QStringLiteral("ILogo"), QStringLiteral("FEntidad"), QStringLiteral("lblTitulo"),
                                QStringLiteral("FAuditoria")})
        b[name].width = W - b[name].left - 1000;
    // These texts stop 200 twips short of the line's end.
    for (const QString &name : {QStringLiteral("FProceso"), QStringLiteral("FTarea")})
        b[name].width = x2 - b[name].left - 200;
    b[QStringLiteral("FAlcanceTarea")].width = lineWidth;

    Box &fAuditado = b[QStringLiteral("FAuditado")];
    Box &fGerencia = b[QStringLiteral("FGerencia")];
    Box &lblGerencia = b[QStringLiteral("lblGerencia")];
    // Shares equally between the two names what the labels and a fixed 700 twips leave: x2 = 11000
    // with labels of 900 and 1100 gives (11000 - 2000 - 700) / 2 = 4150 each.
    const double nameWidth = (x2 - b[QStringLiteral("lblAuditado")].width - lblGerencia.width - 700) / 2;
    fAuditado.width = nameWidth;
    fGerencia.width = nameWidth;
    // Uses the width just given to FAuditado, and FGerencia in turn starts from the label's new
    // place, so these steps can't be swapped.
    lblGerencia.left = fAuditado.left + fAuditado.width + 150;
    fGerencia.left = lblGerencia.left + lblGerencia.width;

    // Shares are percentages of the line and add up to 100 in both tables, which brings the last
    // column to the line's end.
    struct Column { const char *heading; const char *field; double share; };
    static const Column columnsA[] = {
        {"lblObservacionNumero", "FObservacionNumero", 5},
        {"lblObservacionDescripcion", "FObservacionDescripcion", 30},
        {"lblRiesgo", "FRiesgo", 10},
        {"lblConsecuencia", "FConsecuencia", 30},
        {"lblRecomendacion", "FRecomendacion", 25},
    };
    static const Column columnsB[] = {
        {"lblObservacionNumero", "FObservacionNumero", 5},
        {"lblObservacionDescripcion", "FObservacionDescripcion", 25},
        {"lblRiesgo", "FRiesgo", 10},
        {"lblConsecuencia", "FConsecuencia", 20},
        {"lblRecomendacion", "FRecomendacion", 20},
        {"lblComentarioAuditado", "FComentarioAuditado", 20},
    };
    // Each column takes its share of the line, less a gap before the next
    // one: texts of neighbouring columns never touch.
    constexpr double gap = 60;
    double left = x1;
    auto place = [&](const Column &c) {
        Box &heading = b[QLatin1String(c.heading)];
        const double share = lineWidth * c.share / 100;
        // The last column is recognised by its position; half a twip of slack absorbs the rounding
        // of the added fractions. On a line from 500 to 10500 the first 5% column is 440 wide and
        // the next starts at 1000, while the last 25% column starts at 8000 and keeps its full
        // 2500.
        const bool last = left + share >= x2 - 0.5;
        heading.width = last ? share : share - gap;
        heading.left = left;
        left = heading.left + share;
        Box &field = b[QLatin1String(c.field)];
        field.width = heading.width;
        field.left = heading.left;
    };
    if (layoutB) {
        for (const Column &c : columnsB)
            place(c);
    } else {
        for (const Column &c : columnsA)
            place(c);
    }

    Box &marco = b[QStringLiteral("SMarcoF")];
    marco.left = x1;
    marco.width = lineWidth;
    for (const QString &name : {QStringLiteral("lblAuditores"), QStringLiteral("FAuditores")})
        b[name].width = marco.width - b[name].left - 200;
    placePageGroup(b, W);
}

// Describes the parts that differ between the analytic layouts, so one stretch function can serve
// them all. Names listed here must exist in the layout, as stretchAnalytic throws on a missing
// one. A code not named below gets Line02 to Line07, five columns and the delivery box.
AnalyticShape analyticShape(const QString &code)
{
    static const QList<AnalyticColumn> five = {
        {QStringLiteral("lblObservacionNumero"), QStringLiteral("FObservacionNumero"), 5},
        {QStringLiteral("lblObservacionDescripcion"), QStringLiteral("FObservacionDescripcion"), 30},
        {QStringLiteral("lblRiesgo"), QStringLiteral("FRiesgo"), 10},
        {QStringLiteral("lblConsecuencia"), QStringLiteral("FConsecuencia"), 30},
        {QStringLiteral("lblRecomendacion"), QStringLiteral("FRecomendacion"), 25},
    };
    // The answer's 20 percent comes from the description (5), the consequence (10) and the
    // recommendation (5), so the total stays 100.
    static const QList<AnalyticColumn> withAnswer = {
        {QStringLiteral("lblObservacionNumero"), QStringLiteral("FObservacionNumero"), 5},
        {QStringLiteral("lblObservacionDescripcion"), QStringLiteral("FObservacionDescripcion"), 25},
        {QStringLiteral("lblRiesgo"), QStringLiteral("FRiesgo"), 10},
        {QStringLiteral("lblConsecuencia"), QStringLiteral("FConsecuencia"), 20},
        {QStringLiteral("lblRecomendacion"), QStringLiteral("FRecomendacion"), 20},
        {QStringLiteral("lblComentarioAuditado"), QStringLiteral("FComentarioAuditado"), 20},
    };
    AnalyticShape shape;
    if (code == QLatin1String("C04R21")) {
        // The preliminary layout has neither Line05 nor a delivery box, and
        // its page footer holds a notice.
        shape.rules = QStringList{lineName(2), lineName(3), lineName(4), lineName(6), lineName(7)};
        shape.columns = five;
        shape.deliveryBox = false;
        shape.notice = true;
        return shape;
    }
    if (code == QLatin1String("C04R22")) {
        for (int n = 2; n <= 9; ++n)
            shape.rules << lineName(n);
        shape.columns = five;
        shape.deliveryBox = false;
        return shape;
    }
    for (int n = 2; n <= 7; ++n)
        shape.rules << lineName(n);
    // For C04R24 this pairs with the answer binding set in variantBody.
    const bool answer = code == QLatin1String("C04R12") || code == QLatin1String("C04R18") || code == QLatin1String("C04R20")
                        || code == QLatin1String("C04R24");
    shape.columns = answer ? withAnswer : five;
    return shape;
}

// Follows the order of dependence: the reference line, the rules, the texts, the columns, then the
// optional delivery frame and the page group.
void stretchAnalytic(Boxes &b, double W, const AnalyticShape &shape)
{
    referenceLine(b, W);
    for (const QString &rule : shape.rules)
        followReference(b, rule);
    const double x1 = b[QStringLiteral("Line01")].x1;
    const double x2 = b[QStringLiteral("Line01")].x2;
    const double lineWidth = x2 - x1;

    for (const QString &name : {QStringLiteral("ILogo"), QStringLiteral("FEntidad"), QStringLiteral("lblTitulo"),
                                QStringLiteral("FAuditoria")})
        toRightEdge(b, name, W);
    // Label18 is looked up only when the shape announces it; otherwise the lookup could throw.
    if (shape.notice)
        toRightEdge(b, QStringLiteral("Label18"), W);
    for (const QString &name : {QStringLiteral("FProceso"), QStringLiteral("FTarea")})
        b[name].width = x2 - b[name].left - 200;
    b[QStringLiteral("FAlcanceTarea")].width = lineWidth;

    Box &fAuditado = b[QStringLiteral("FAuditado")];
    Box &fGerencia = b[QStringLiteral("FGerencia")];
    Box &lblGerencia = b[QStringLiteral("lblGerencia")];
    // Both names get the same width, so the pair divides the line evenly whatever the labels take.
    const double nameWidth = (x2 - (lblGerencia.width + b[QStringLiteral("lblAuditado")].width) - 700) / 2;
    fAuditado.width = nameWidth;
    fGerencia.width = nameWidth;
    lblGerencia.left = fAuditado.left + fAuditado.width + 150;
    fGerencia.left = lblGerencia.left + lblGerencia.width;

    // Each column starts at its share of the line and leaves a gap before
    // the next one, so texts of neighbouring columns never touch; the last
    // runs to the end of the line. Fractions are kept; the engine rounds.
    constexpr double gap = 60;
    double left = x1;
    for (qsizetype i = 0; i < shape.columns.size(); ++i) {
        const AnalyticColumn &c = shape.columns.at(i);
        Box &heading = b[c.heading];
        const double share = lineWidth * c.share / 100;
        // The last column is known by its index and needs no gap after it. The running left edge
        // advances by the full share, so the gap narrows a column without shifting the next.
        heading.width = i + 1 < shape.columns.size() ? share - gap : share;
        heading.left = left;
        left += share;
    }
    // Fields copy their headings' finished boxes, which keeps the two aligned.
    for (const AnalyticColumn &c : shape.columns) {
        Box &field = b[c.field];
        field.width = b[c.heading].width;
        field.left = b[c.heading].left;
    }

    // Layouts without the box skip SMarcoF and the auditors' controls altogether.
    if (shape.deliveryBox) {
        Box &marco = b[QStringLiteral("SMarcoF")];
        marco.left = x1;
        marco.width = lineWidth;
        for (const QString &name : {QStringLiteral("lblAuditores"), QStringLiteral("FAuditores")})
            b[name].width = marco.width - b[name].left - 200;
    }
    placePageGroup(b, W);
}

// Places the date group and the manager's block from the right, and widens the process and scope
// texts.
void stretchInternalAudit(Boxes &b, double W, bool considerations)
{
    referenceLine(b, W);
    followReference(b, QStringLiteral("Line03"));
    toRightEdge(b, QStringLiteral("ILogo"), W);
    toRightEdge(b, QStringLiteral("lblTitulo"), W);

    Box &marco = b[QStringLiteral("SMarcoH")];
    marco.left = 500;
    marco.width = W - 1000 - marco.left;
    Box &fFecha = b[QStringLiteral("FFecha")];
    Box &lblFecha = b[QStringLiteral("lblFecha")];
    // The date ends 500 twips inside the frame: with W = 12000 the frame ends at 11000, and a date
    // 1200 wide starts at 9300. Its label ends where the date begins.
    fFecha.left = marco.left + marco.width - fFecha.width - 500;
    lblFecha.left = fFecha.left - lblFecha.width;
    // The considerations report keeps its reference in the left column.
    if (!considerations) {
        // The audit number lines up with the date and its label, so both have to be placed before
        // this.
        b[QStringLiteral("FAuditoriaNumero")].left = fFecha.left;
        b[QStringLiteral("lblAuditoriaNumero")].left = lblFecha.left;
    }
    toRightEdge(b, QStringLiteral("FProceso"), W);
    toRightEdge(b, QStringLiteral("FAlcance"), W);

    Box &gerente = b[QStringLiteral("lblAuditoresGerenteNombre")];
    // The name ends at W - 2000, and the post takes the same left edge.
    gerente.left = W - 2000 - gerente.width;
    b[QStringLiteral("lblAuditoresGerentePuesto")].left = gerente.left;
    placePageGroup(b, W);
}

// The shares add up to 89 in both lists, not 100. stretchDetailed divides by their sum, so only
// their proportions count, and a column can be added without adjusting the others. The first entry
// also fixes where the grid starts.
QList<GridColumn> detailedColumns(const QString &code)
{
    if (code == QLatin1String("C04R16")) {
        return {
            {QStringLiteral("FObjetivo"), QStringLiteral("lblObjetivo"), 10},
            {QStringLiteral("FObservacion"), QStringLiteral("lblObservacion"), 25},
            {QStringLiteral("FConsecuencia"), QStringLiteral("lblConsecuencia"), 25},
            {QStringLiteral("FRiesgo"), QStringLiteral("lblRiesgo"), 5},
            {QStringLiteral("FRecomendacion"), QStringLiteral("lblRecomendacion"), 24},
        };
    }
    return {
        {QStringLiteral("FObjetivo"), QStringLiteral("lblObjetivo"), 10},
        {QStringLiteral("FObservacion"), QStringLiteral("lblObservacion"), 20},
        {QStringLiteral("FConsecuencia"), QStringLiteral("lblConsecuencia"), 20},
        {QStringLiteral("FRiesgo"), QStringLiteral("lblRiesgo"), 5},
        {QStringLiteral("FRecomendacion"), QStringLiteral("lblRecomendacion"), 17},
        {QStringLiteral("FComentarioAuditado"), QStringLiteral("lblComentarioAuditado"), 17},
    };
}

void stretchDetailed(Boxes &b, double W, const QString &code)
{
    constexpr double gap = 50;
    referenceLine(b, W);
    followReference(b, QStringLiteral("Line02"));
    followReference(b, QStringLiteral("Line03"));
    for (const QString &name : {QStringLiteral("ILogo"), QStringLiteral("lblTitulo"), QStringLiteral("lblInformeDetallado")})
        toRightEdge(b, name, W);

    Box &marco = b[QStringLiteral("SMarcoH")];
    marco.left = 500;
    marco.width = W - 1000 - marco.left;
    Box &fFecha = b[QStringLiteral("FFecha")];
    Box &lblFecha = b[QStringLiteral("lblFecha")];
    fFecha.left = marco.left + marco.width - fFecha.width - 500;
    lblFecha.left = fFecha.left - lblFecha.width;

    // The grid runs from the first field's stored left edge to the end of the
    // reference line; the shares divide what the gaps leave.
    const QList<GridColumn> columns = detailedColumns(code);
    double shares = 0;
    for (const GridColumn &c : columns)
        shares += c.share;
    const double start = b[columns.first().field].left;
    // Takes out one gap fewer than there are columns, so the last one ends on the reference line.
    // For C04R16 with W = 12000 and a start of 500, room is 11000 - 500 - 200 = 10300; FObjetivo
    // gets 10300 * 10 / 89, about 1157, and the next field starts near 1707.
    const double room = b[QStringLiteral("Line01")].x2 - start - gap * (columns.size() - 1);
    double left = start;
    for (const GridColumn &c : columns) {
        Box &field = b[c.field];
        field.width = room * c.share / shares;
        field.left = left;
        left = field.left + field.width + gap;
    }
    // Here the headings follow the fields, whose boxes are final by now.
    for (const GridColumn &c : columns) {
        Box &heading = b[c.heading];
        heading.width = b[c.field].width;
        heading.left = b[c.field].left;
    }

    Box &gerente = b[QStringLiteral("lblAuditoresGerenteNombre")];
    gerente.left = W - gerente.width - 2000;
    b[QStringLiteral("lblAuditoresGerentePuesto")].left = gerente.left;
    placePageGroup(b, W);
}

} // namespace QvInformes::audit
