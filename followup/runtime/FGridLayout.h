// The column-layout dialog: the caller's grid's columns as a list of
// caption, visibility, width and alignment. "&Aplicar" writes the list into
// the caller's grid at once, "&Aceptar" writes and closes, "&Cancelar" closes;
// nothing is stored, so the grid gets its dictionary layout back the next
// time its screen is built.
#pragma once
#include "grid/Grid.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

namespace QvInformes {
class QVFrameContainer;
}

namespace QvSeguimiento {

class FGridLayout : public QDialog
{
    Q_OBJECT
public:
    explicit FGridLayout(QWidget *parent = nullptr);

    // Set by the caller before ShowForm.
    QPointer<qv::grid::Grid> mGrid;
    QString mTable;

    // Fills the list from mGrid and shows the dialog modally.
    void ShowForm();
    // The list as ShowForm fills it; a missing grid gives an empty list.
    void LoadColumnList();

    QString frameCaption() const;
    qv::grid::Grid *FlexData = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QPushButton *cmdAplicar = nullptr;
    QPushButton *cmdAceptar = nullptr;

private:
    // Writes every row into the column at the same position of mGrid.
    void Apply();

    QvInformes::QVFrameContainer *FrameControl = nullptr;
};

} // namespace QvSeguimiento
