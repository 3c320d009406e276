// FObservacionesImportacionExcel: its controls, the screen protocol and the
// reading of a workbook into the grid (any failure on the way, exceptions
// included, taken to the one failure message with its reason).
#include "import/FObservacionesImportacionExcel.h"

#include "grid/Grid.h"
#include "import/ImportCommon.h"
#include "runtime/GridDictionary.h"
#include "runtime/MCommonDialog.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/SystemInfo.h"
#include "runtime/ScreenFrames.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ProgressBar.h"
#include "widgets/Toolbar.h"
#include "workbook/Workbook.h"

#include <QApplication>
#include <QFileInfo>
#include <QStatusBar>

namespace QvSeguimiento {

using namespace qv::widgets;

bool WorkbookDate(const qv::workbook::Workbook &book, int row, int column, QDateTime *out)
{
    const qv::workbook::Cell cell = book.cell(row, column);
    if (cell.kind == qv::workbook::Cell::Kind::Date) {
        *out = cell.date;
        return true;
    }
    const QString text = cell.shownText().trimmed();
    if (text.size() != 8) {
        *out = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
        return true;
    }
    bool y = false, m = false, d = false;
    const QDate date(text.left(4).toInt(&y), text.mid(4, 2).toInt(&m), text.mid(6, 2).toInt(&d));
    if (!y || !m || !d || !date.isValid())
        return false;
    *out = QDateTime(date, QTime(0, 0));
    return true;
}

FObservacionesImportacionExcel::FObservacionesImportacionExcel(QWidget *parent) : ScreenForm(parent)
{
    setObjectName(QStringLiteral("FObservacionesImportacionExcel"));
    ApplyScreenLook(this);

    TBarMain = new Toolbar(this);
    TBarMain->setObjectName(QStringLiteral("TBarMain"));
    TBarMain->addButton(QStringLiteral("BTN_KIL"), QStringLiteral("Salir"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_CLE"), QStringLiteral("Limpiar Pantalla"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_FIN"), QStringLiteral("Buscar Archivo"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_VAL"), QStringLiteral("Incorporar Observaciones"));
    TBarMain->addSeparatorItem();
    TBarMain->addButton(QStringLiteral("BTN_DEL"));
    TBarMain->addSeparatorItem();
    // No report menu here: the button shows no words and no arrow.
    const int reports = TBarMain->addDropDownButton(QStringLiteral("BTN_REP"));
    TBarMain->setButtonCaption(reports, QStringLiteral(" "));
    TBarMain->setDropDownArrow(reports, false);
    TBarMain->addSeparatorItem();
    Place(TBarMain, 50, 45, 11175, 480);

    QVHeader = MakeCaptionFrame(this, QStringLiteral("QVHeader"),
                                QStringLiteral("Datos Principales de las Observaciones a Incorporar"), FrameLook::Data);
    {
        auto colours = FrameColoursOf(FrameLook::Data);
        colours.back = OleColour(16577775);
        QVHeader->setColours(colours);
    }

    GRDetail = new qv::grid::Grid(QVHeader);
    GRDetail->setObjectName(QStringLiteral("GRDetail"));
    QVProgressBar = new ProgressBar(QVHeader);
    QVProgressBar->setObjectName(QStringLiteral("QVProgressBar"));
    STBar = new QStatusBar(this);
    STBar->setObjectName(QStringLiteral("STBar"));
    STBar->setSizeGripEnabled(false);

    connect(TBarMain, &Toolbar::buttonClicked, this,
            [this](int pos, const QString &key, const QPoint &, bool) { TBarMain_ButtonClick(pos, key); });
    Form_Resize();
}

FObservacionesImportacionExcel::~FObservacionesImportacionExcel() = default;

bool FObservacionesImportacionExcel::MakeForm()
{
    try {
        if (!CreateProcedure() || !ApplyDictionary() || !LoadLists())
            return false;
        ClearScreen();
        EmbedAndShow();
        Form_Resize();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesImportacionExcel.MakeForm:" << e.what();
    }
    return false;
}

bool FObservacionesImportacionExcel::ApplyDictionary()
{
    auto fields = Import::GetData(mProcedure, QStringLiteral("Select * From DictionaryFields Where TableName = '")
                                                  + QStringLiteral("ObservacionesSeguimiento")
                                                  + QStringLiteral("' Order By FieldId"));
    if (fields && !ConfigureGridFromDictionary(GRDetail, fields))
        return false;
    const int last = GRDetail->addColumn(QStringLiteral("Recomendacion"));
    qv::grid::GridColumn column = GRDetail->column(last);
    column.hidden = true;
    GRDetail->setColumn(last, column);
    ApplyDictionaryWidths(GRDetail);
    return true;
}

bool FObservacionesImportacionExcel::LoadLists()
{
    const int del = TBarMain->position(QStringLiteral("BTN_DEL"));
    if (del < 0)
        return false;
    const bool admin = Settings().mIsAdministrator;
    TBarMain->setButtonEnabled(del, admin);
    TBarMain->setButtonState(del, admin ? 0 : 5);
    return true;
}

void FObservacionesImportacionExcel::ClearScreen()
{
    QVProgressBar->setCurrentValue(QVProgressBar->minimum());
    GRDetail->removeAllRows();
    GRDetail->setAllowEdit(false);
    GRDetail->setAllowAddRows(false);
    GRDetail->setAllowDeleteRows(false);
}

void FObservacionesImportacionExcel::Form_Resize()
{
    const int width = tw(this->width());
    const int height = tw(this->height());
    const int barH = tw(TBarMain->height());
    Place(TBarMain, 50, 45, width - 300, barH);
    const int frameWidth = width - 600;
    const int frameHeight = height - barH - tw(STBar->sizeHint().height()) - 645;
    Place(QVHeader, 200, barH + 245, frameWidth, frameHeight);
    Place(GRDetail, 400, 600, frameWidth - 800, frameHeight - 1500);
    Place(QVProgressBar, 400, tw(GRDetail->y() + GRDetail->height()) + 300, frameWidth - 800, 255);
    STBar->setGeometry(0, this->height() - STBar->sizeHint().height(), this->width(), STBar->sizeHint().height());
    ApplyDictionaryWidths(GRDetail);
}

void FObservacionesImportacionExcel::TBarMain_ButtonClick(int position, const QString &key)
{
    if (isWorking())
        return;
    try {
        if (key == QLatin1String("BTN_KIL")) {
            KillForm();
        } else if (key == QLatin1String("BTN_CLE")) {
            if (Import::Ask(QStringLiteral("Desea Limpiar los datos de la Ventana?")))
                ClearScreen();
        } else if (key == QLatin1String("BTN_FIN")) {
            ReadWorkbook();
        } else if (key == QLatin1String("BTN_VAL")) {
            if (Import::Ask(QStringLiteral("Desea Incorporar las Observaciones a la Base?")))
                IncorporateObservaciones();
        } else if (key == QLatin1String("BTN_DEL")) {
            if (Import::Ask(QStringLiteral("Desea Borrar Todas las Observaciones a la Base?"))
                && Import::Ask(QStringLiteral("Esta Completamente Seguro que Desea Borrar Todas las Observaciones a la Base?")))
                DeleteAllObservaciones();
        } else if (key == QLatin1String("BTN_REP")) {
            TBarMain->setButtonState(position, 4);
            TBarMain->setButtonState(position, 0);
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "FObservacionesImportacionExcel.TBarMain:" << e.what();
    }
}

namespace {
const QString kReadFailure = QStringLiteral("Se Produjo un Error al Incorporar las Observaciones del Archivo");
}

bool FObservacionesImportacionExcel::ReadWorkbook()
{
    OpenFileName &ofn = mOpenFileName();
    ofn.lpstrFilter = QStringLiteral("Excel Files (*.xls;*.xlsx)") + QChar(0) + QStringLiteral("*.xls;*.xlsx");
    ofn.Flags = 0x280204;
    ofn.lpstrTitle = QStringLiteral("Show Open");
    static const int anchor = 0;
    ofn.lpstrInitialDir = qv::sys::moduleFolder(&anchor) + QLatin1Char('\\');
    const FileDialogResult result = ShowOpenDialog(this, -1);
    if (result.Cancelled != 0 || result.FileCount != 1) {
        Import::ShowFailure(kReadFailure, result.FileCount > 1 ? QStringLiteral("se eligieron %1 archivos y se lee uno solo")
                                                                      .arg(result.FileCount)
                                                                : QString());
        return false;
    }
    QString file = result.FolderPath + result.FileNames.first();
    const QString upper = file.toUpper();
    if (!upper.endsWith(QLatin1String(".XLS")) && !upper.endsWith(QLatin1String(".XLSX")))
        file += QStringLiteral(".Xls");
    return ReadWorkbookFile(file);
}

bool FObservacionesImportacionExcel::ReadWorkbookFile(const QString &path)
{
    Work work(*this);
    // Whatever stops the reading, the screen is left empty and ready for the
    // next file, the person told why and the log given the detail.
    auto failed = [&](const QString &reason, const QString &detail) {
        qCInfo(lcQvSeguimiento) << "ReadWorkbook:" << detail;
        GRDetail->removeAllRows();
        GRDetail->setAllowEdit(false);
        QVProgressBar->setCurrentValue(QVProgressBar->minimum());
        Import::ShowFailure(kReadFailure, reason);
        return false;
    };
    const QString name = QFileInfo(path).fileName();
    try {
        QString reason, detail;
        if (ReadRows(path, &reason, &detail))
            return true;
        return failed(reason, detail);
    } catch (const std::bad_alloc &) {
        return failed(QStringLiteral("no hay memoria suficiente para leer el archivo «%1»").arg(name),
                      QStringLiteral("%1: out of memory").arg(path));
    } catch (const std::exception &e) {
        return failed(QStringLiteral("el archivo «%1» no se pudo leer").arg(name),
                      QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(e.what())));
    } catch (...) {
        return failed(QStringLiteral("el archivo «%1» no se pudo leer").arg(name), QStringLiteral("%1: an unknown exception").arg(path));
    }
}

bool FObservacionesImportacionExcel::ReadRows(const QString &path, QString *reason, QString *detail)
{
    // The bar tells the file's reading first (in thousandths), then the rows.
    QVProgressBar->setMinimumValue(0);
    QVProgressBar->setMaximumValue(1000);
    qv::workbook::ReadOptions options;
    options.limits.columns = kWorkbookColumns;
    options.progress = [this](int permille) {
        QVProgressBar->setCurrentValue(permille);
        QVProgressBar->repaint();
    };
    qv::workbook::ReadError error;
    const auto book = qv::workbook::Workbook::open(path, options, &error);
    if (!book) {
        *reason = error.message;
        *detail = error.detail;
        return false;
    }
    const int last = book->lastRow();
    QVProgressBar->setMinimumValue(1);
    QVProgressBar->setMaximumValue(std::max(last, 1));
    // Every row is read before the grid takes any, so a failure leaves no
    // part of a workbook behind.
    QList<QList<QVariant>> rows;
    for (int i = 2; i <= last; ++i) {
        QVProgressBar->setCurrentValue(i);
        bool blank = true;
        for (int c = 1; c <= 4; ++c)
            blank = blank && book->shownText(i, c).trimmed().isEmpty();
        if (blank)
            break;
        QList<QVariant> values;
        for (int c = 1; c <= kWorkbookColumns; ++c) {
            if (c == 4 || c == 23 || c == 24) {
                QDateTime date;
                if (!WorkbookDate(*book, i, c, &date)) {
                    *reason = Import::CellPlace(i, c, book->shownText(1, c), book->shownText(i, c));
                    *detail = QStringLiteral("%1: row %2, column %3: \"%4\" is no date").arg(path).arg(i).arg(c).arg(book->shownText(i, c));
                    return false;
                }
                values << date;
            } else {
                values << book->shownText(i, c).trimmed();
            }
        }
        rows << values;
    }
    mHeadings.clear();
    for (int c = 1; c <= kWorkbookColumns; ++c)
        mHeadings << book->shownText(1, c);
    GRDetail->removeAllRows();
    GRDetail->setAllowEdit(true);
    GRDetail->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= kWorkbookColumns && c < GRDetail->columnCount(); ++c)
            GRDetail->setCell(r, c, rows[r][c - 1]);
    GRDetail->setAllowEdit(false);
    Import::ShowInfo(QStringLiteral("Se han Incorporado [ %1 ] Observaciones Correctamente").arg(rows.size()));
    return true;
}

QString FObservacionesImportacionExcel::SheetPlace(int gridRow, const QString &key) const
{
    // Grid column c holds the sheet's column c; the first data row is row 2.
    const int c = GRDetail->columnIndex(key);
    if (c < 1)
        return {};
    const QString heading = mHeadings.value(c - 1).trimmed();
    return Import::CellPlace(gridRow + 2, c, heading.isEmpty() ? key : heading,
                             GRDetail->cell(gridRow, key).toString());
}

QVS_REGISTER_SCREEN("FObservacionesImportacionExcel", FObservacionesImportacionExcel)

} // namespace QvSeguimiento
