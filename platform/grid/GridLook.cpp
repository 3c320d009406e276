// The grid's look: its named styles painted through the view's style sheet,
// the heading font, the row styles and their conditions.
#include "grid/GridModel_p.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

namespace qv::grid {

QColor colourFromOle(quint32 value)
{
    if (value & 0x80000000u)
        return QApplication::palette().color(QPalette::WindowText);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

Qt::Alignment qtAlignment(int code)
{
    switch (code) {
    case AlignCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

namespace {

QString cssColour(const QColor &colour) { return colour.name(QColor::HexRgb); }

QString cssBackground(const GridStyle &style)
{
    if (!style.background.isValid())
        return {};
    if (style.fillMode == VerticalGradient && style.background2.isValid()) {
        return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
            .arg(cssColour(style.background), cssColour(style.background2));
    }
    return QStringLiteral("background: %1;").arg(cssColour(style.background));
}

} // namespace

QStringList Grid::styleNames()
{
    return {QStringLiteral("Frozen"),         QStringLiteral("Normal"),  QStringLiteral("GridBackground"),
            QStringLiteral("Heading"),        QStringLiteral("Selection"), QStringLiteral("InactiveSelection"),
            QStringLiteral("Tip"),            QStringLiteral("GroupHeader"), QStringLiteral("GroupFooter")};
}

bool Grid::hasStyle(const QString &name) const { return m_styles.contains(name); }

GridStyle Grid::style(const QString &name) const { return m_styles.value(name); }

bool Grid::setStyle(const QString &name, const GridStyle &style)
{
    if (!m_styles.contains(name))
        return false;
    m_styles[name] = style;
    applyLook();
    m_model->refresh();
    return true;
}

bool Grid::setStyles(const QList<QPair<QString, GridStyle>> &styles)
{
    for (const auto &named : styles) {
        if (!m_styles.contains(named.first))
            return false;
    }
    for (const auto &named : styles)
        m_styles[named.first] = named.second;
    applyLook();
    m_model->refresh();
    return true;
}

bool Grid::event(QEvent *event)
{
    // Another font draws the cells another width.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_measures.clear();
        scheduleFit();
    }
    // Polished before its view: the view is then styled once, as it is drawn.
    // Inside a panel put away (a tab not open), nothing of it is drawn until
    // the panel shows: the look waits for that, and is often given its own
    // style set meanwhile.
    if (m_lookPending) {
        if (event->type() == QEvent::Polish && !insideHiddenPanel())
            applyLook();
        else if (event->type() == QEvent::Show)
            applyLook();
    }
    return QWidget::event(event);
}

bool Grid::insideHiddenPanel() const
{
    for (const QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden))
            return true;
    }
    return false;
}

void Grid::applyLook()
{
    m_lookPending = false;
    // The selection and row styles may draw the cells bold.
    m_measures.clear();
    scheduleFit();
    const GridStyle heading = m_styles.value(QStringLiteral("Heading"));
    const GridStyle normal = m_styles.value(QStringLiteral("Normal"));
    const GridStyle backdrop = m_styles.value(QStringLiteral("GridBackground"));
    QString css;
    QString header = cssBackground(heading);
    if (heading.foreground.isValid())
        header += QStringLiteral("color: %1;").arg(cssColour(heading.foreground));
    if (heading.borderSides == 0)
        header += QStringLiteral("border: none;");
    // A little room between neighbouring captions.
    header += QStringLiteral("padding: 0px 3px;");
    css += QStringLiteral("QHeaderView::section { %1 }").arg(header);
    QString table;
    if (backdrop.background.isValid())
        table += QStringLiteral("background-color: %1;").arg(cssColour(backdrop.background));
    if (normal.borderSides != 0 && normal.borderColor.isValid())
        table += QStringLiteral("gridline-color: %1;").arg(cssColour(normal.borderColor));
    // Selection colours go in the style sheet too: once a view has one, it
    // no longer paints the selection from its palette.
    const GridStyle active = m_styles.value(QStringLiteral("Selection"));
    const GridStyle inactive = m_styles.value(QStringLiteral("InactiveSelection"));
    const auto selection = [](const GridStyle &style) {
        QString text;
        if (style.background.isValid())
            text += QStringLiteral("selection-background-color: %1;").arg(cssColour(style.background));
        if (style.foreground.isValid())
            text += QStringLiteral("selection-color: %1;").arg(cssColour(style.foreground));
        return text;
    };
    css += QStringLiteral("QTableView { %1 %2 }").arg(table, selection(active));
    css += QStringLiteral("QTableView:!active { %1 }").arg(selection(inactive));
    // The heading font goes on the header itself, not in the style sheet:
    // the header measures and lays its captions out in its own font, which
    // is then the font they are drawn in.
    QHeaderView *headingRow = m_view->horizontalHeader();
    const QFont headingFont = styledFont(font(), heading);
    if (!headingRow->testAttribute(Qt::WA_SetFont) || headingRow->font() != headingFont)
        headingRow->setFont(headingFont);
    // A new style sheet re-polishes the view and measures every heading
    // again: only when the look really changed.
    if (css != m_view->styleSheet())
        m_view->setStyleSheet(css);
}

bool Grid::addRowStyle(const QString &name, const GridStyle &style)
{
    if (name.isEmpty() || m_styles.contains(name))
        return false;
    m_styles.insert(name, style);
    m_rowStyles.append(RowStyle{name, {}});
    m_measures.clear();
    scheduleFit();
    return true;
}

bool Grid::addStyleCondition(const QString &styleName, const QString &columnKey, int op, const QVariant &value)
{
    const int column = columnIndex(columnKey);
    if (column < 0 || (op != OperatorEqual && op != OperatorNotEqual))
        return false;
    for (RowStyle &rs : m_rowStyles) {
        if (rs.name == styleName) {
            rs.conditions.append(StyleCondition{column, op, value});
            m_view->viewport()->update();
            return true;
        }
    }
    return false;
}

namespace {

// Numbers compare as numbers ("0" equals 0), anything else as text.
bool SameValue(const QVariant &a, const QVariant &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

QString Grid::rowStyle(int row) const
{
    if (row < 0 || row >= rowCount() || m_model->rows[row].groupHeading)
        return {};
    for (const RowStyle &rs : m_rowStyles) {
        if (rs.conditions.isEmpty())
            continue;
        bool holds = true;
        for (const StyleCondition &c : rs.conditions) {
            const bool same = SameValue(m_model->cell(row, c.column), c.value);
            holds = holds && (c.op == OperatorEqual ? same : !same);
        }
        if (holds)
            return rs.name;
    }
    return {};
}

} // namespace qv::grid
