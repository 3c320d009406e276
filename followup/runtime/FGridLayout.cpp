/*
 * Lets the user edit the column layout of another grid through a second grid that has one row per
 * column. LoadColumnList copies each column's settings into the row of the same index, and Apply
 * copies the rows back by that index, so neither the rows nor the caller's columns may change
 * order in between. The caller sets mGrid and mTable and then calls ShowForm, which refills the
 * list before the modal run. mGrid is a guarded pointer: once the caller's grid is gone, the list
 * loads empty and Apply does nothing.
 */
#include "runtime/FGridLayout.h"

#include "runtime/QVFrameContainer.h"
#include "ui/UiServices.h"

#include <QPushButton>

namespace QvSeguimiento {

using qv::grid::Grid;
using qv::grid::GridColumn;

namespace {

constexpr int px(int twips) { return twips / Grid::kTwipsPerPixel; }

// These keys tie the two directions together: LoadColumnList writes each cell under the key by
// which Apply reads it.
const QString kColumnId = QStringLiteral("FColumnId");
const QString kCaption = QStringLiteral("FCaption");
const QString kVisible = QStringLiteral("FVisible");
const QString kWidth = QStringLiteral("FWidth");
const QString kAlign = QStringLiteral("FAlign");

// Works on a copy of the new column and writes it back; a column just added is the last one, hence
// the index columnCount() - 1.
void addListColumn(Grid *list, const QString &key, const QString &caption, int width, int alignment,
                   bool editable)
{
    GridColumn column = list->column(list->addColumn(key));
    column.caption = caption;
    column.width = width;
    column.style.textAlignment = alignment;
    column.readOnly = !editable;
    list->setColumn(list->columnCount() - 1, column);
}

// Apply needs this check because a cell may hold a number that is none of the four codes.
bool isAlignmentCode(int code)
{
    return code == qv::grid::NotAligned || code == qv::grid::AlignLeft || code == qv::grid::AlignCentre
        || code == qv::grid::AlignRight;
}

} // namespace

FGridLayout::FGridLayout(QWidget *parent) : QDialog(parent)
{
    // A fixed tool window: a title and a close box, never a minimise or
    // maximise box (the hints given alone, not added to the system's).
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(px(9435), px(4905));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFont(QFont(QStringLiteral("Verdana"), 8));

    FrameControl = new QvInformes::QVFrameContainer(this);
    FrameControl->setGeometry(px(135), px(90), px(9195), px(4155));
    FlexData = new Grid(FrameControl);
    FlexData->setGeometry(px(225), px(450), px(8790), px(3570));
    FlexData->setAllowEdit(true);
    addListColumn(FlexData, kColumnId, QStringLiteral("Columna"), 1800, qv::grid::AlignLeft, false);
    addListColumn(FlexData, kCaption, QStringLiteral("Nombre"), 2700, qv::grid::AlignLeft, true);
    addListColumn(FlexData, kVisible, QStringLiteral("Visibilidad"), 1200, qv::grid::AlignCentre, true);
    addListColumn(FlexData, kWidth, QStringLiteral("Ancho"), 1200, qv::grid::AlignRight, true);
    addListColumn(FlexData, kAlign, QStringLiteral("Alineación"), 1500, qv::grid::AlignRight, true);

    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdCancelar->setGeometry(px(225), px(4410), px(1185), px(330));
    cmdAplicar->setGeometry(px(6840), px(4410), px(1185), px(330));
    cmdAceptar->setGeometry(px(8055), px(4410), px(1185), px(330));
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { Apply(); });
    // The list is written before the dialog closes. Cancelling takes nothing back: what an earlier
    // "&Aplicar" wrote stays in the caller's grid.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString FGridLayout::frameCaption() const { return FrameControl->caption(); }

void FGridLayout::LoadColumnList()
{
    const int n = mGrid ? mGrid->columnCount() : 0;
    // Old rows go first, so a second call starts from blank rows.
    FlexData->removeAllRows();
    FlexData->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const GridColumn column = mGrid->column(i);
        FlexData->setCell(i, kColumnId, column.key);
        FlexData->setCell(i, kCaption, column.caption);
        // The list shows visibility while the column stores hidden, so the flag is inverted here
        // and again in Apply.
        FlexData->setCell(i, kVisible, !column.hidden);
        FlexData->setCell(i, kWidth, column.width);
        FlexData->setCell(i, kAlign, column.style.textAlignment);
    }
    GridColumn visible = FlexData->column(FlexData->columnIndex(kVisible));
    visible.editorKind = qv::grid::CheckBoxEditor;
    visible.valueType = qv::grid::BooleanValue;
    FlexData->setColumn(FlexData->columnIndex(kVisible), visible);
    GridColumn align = FlexData->column(FlexData->columnIndex(kAlign));
    align.editorKind = qv::grid::DropDownListEditor;
    // Each entry pairs the stored code with the text shown for it, so the cell keeps the number
    // that Apply parses.
    align.valueItems = {{qv::grid::NotAligned, QStringLiteral("Sin Alinear")},
                        {qv::grid::AlignLeft, QStringLiteral("Izquierda")},
                        {qv::grid::AlignCentre, QStringLiteral("Centro")},
                        {qv::grid::AlignRight, QStringLiteral("Derecha")}};
    align.dropDownRows = int(align.valueItems.size());
    FlexData->setColumn(FlexData->columnIndex(kAlign), align);
    FrameControl->setCaption(QStringLiteral("Parametrización de la Tabla : ") + mTable);
    // The window is titled as its frame: by the table, not by the program.
    setWindowTitle(FrameControl->caption());
}

void FGridLayout::ShowForm()
{
    LoadColumnList();
    qv::ui::Shown what;
    what.kind = QStringLiteral("dialog");
    what.title = frameCaption();
    what.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    // The lambda turns the dialog's own result into the service's button name: just an accepted
    // dialog counts as "OK", while Cancel and the close box do not.
    qv::ui::UiServices::instance().runModal(this, what, [this] {
        return result() == QDialog::Accepted ? QStringLiteral("OK") : QString();
    });
}

void FGridLayout::Apply()
{
    if (!mGrid)
        return;
    // Ends an edit still open in a cell, so that its value is among those read below.
    FlexData->commitEdit();
    const int n = mGrid->columnCount();
    FlexData->setRowCount(n);
    for (int c = 0; c < n; ++c) {
        // The whole column is copied and then written back, so settings that are not in the list,
        // such as the key, survive.
        GridColumn column = mGrid->column(c);
        column.caption = FlexData->cell(c, kCaption).toString();
        column.hidden = !FlexData->cell(c, kVisible).toBool();
        // A width or alignment that is no number the grid knows keeps the old one.
        bool ok = false;
        // Fractions are accepted and rounded: 120.6 becomes 121. A negative number or a text keeps
        // the old width, while 0 is taken.
        const double width = FlexData->cell(c, kWidth).toDouble(&ok);
        if (ok && width >= 0)
            column.width = qRound(width);
        const QString alignText = FlexData->cell(c, kAlign).toString().trimmed();
        // Parsed as text so that a typed word such as "Centro" fails the conversion and leaves the
        // alignment as it was.
        const int align = alignText.toInt(&ok);
        if (ok && isAlignmentCode(align))
            column.style.textAlignment = align;
        mGrid->setColumn(c, column);
    }
}

} // namespace QvSeguimiento
