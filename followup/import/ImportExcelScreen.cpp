// FObservacionesImportacionExcel: its controls, the screen protocol and the
// reading of a workbook into the grid, off the window's thread and
// cancellable (any failure on the way, exceptions included, taken to the one
// failure message with its reason).
#include "import/FObservacionesImportacionExcel.h"

#include "grid/Grid.h"
#include "import/ImportCommon.h"
#include "import/ImportSheet.h"
#include "runtime/GridDictionary.h"
#include "runtime/MCommonDialog.h"
#include "runtime/ModuleSettings.h"
#include "runtime/QvSeguimientoLog.h"
#include "runtime/ScreenFrames.h"
#include "widgets/CaptionFrame.h"
#include "widgets/ProgressBar.h"
#include "widgets/Toolbar.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>

namespace QvSeguimiento {

using namespace qv::widgets;

// Only builds and connects the controls; the procedure, the grid's columns and the administrator's
// button wait for MakeForm. The grid and the progress bar are children of QVHeader, so their
// positions count from that frame and not from the screen.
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
        // Starts from the standard colours of the frame and changes the background alone.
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
    // Escape stops a reading in progress; at any other time it is left to
    // the controls.
    mCancelKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The key works only while the focus is on this screen or one of its children, so Escape
    // elsewhere does not stop the reading.
    mCancelKey->setContext(Qt::WidgetWithChildrenShortcut);
    mCancelKey->setEnabled(false);
    // Runs on the window's thread and only raises the flag; the reading, on its own thread, has to
    // notice it. That is why the flag is atomic.
    connect(mCancelKey, &QShortcut::activated, this, [this] { mCancelRead = true; });
    Form_Resize();
}

FObservacionesImportacionExcel::~FObservacionesImportacionExcel() = default;

bool FObservacionesImportacionExcel::MakeForm()
{
    try {
        // The order matters: ApplyDictionary reads through mProcedure, and GetData throws when
        // there is none. The first step that fails ends the chain and the screen is not shown.
        if (!CreateProcedure() || !ApplyDictionary() || !LoadLists())
            return false;
        ClearScreen();
        EmbedAndShow();
        // Laid out again because embedding may have changed the size the constructor worked with.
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
    // Without a recordset the dictionary step is skipped and the screen goes on; only a
    // configuration that fails stops it.
    if (fields && !ConfigureGridFromDictionary(GRDetail, fields))
        return false;
    const int last = GRDetail->addColumn(QStringLiteral("Recomendacion"));
    // This is a copy, so the hidden flag takes effect only once setColumn writes it back.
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
    // Set on each load from the current settings, both as the enabled flag and as the button's
    // state.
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
    // tw turns pixels into the unit that Place takes. The status bar is placed with setGeometry,
    // in pixels, and so uses this->height() instead of the local value.
    const int width = tw(this->width());
    const int height = tw(this->height());
    const int barH = tw(TBarMain->height());
    Place(TBarMain, 50, 45, width - 300, barH);
    const int frameWidth = width - 600;
    // The frame starts at barH + 245, so taking off 645 leaves a gap of 400 above the status bar.
    const int frameHeight = height - barH - tw(STBar->sizeHint().height()) - 645;
    Place(QVHeader, 200, barH + 245, frameWidth, frameHeight);
    Place(GRDetail, 400, 600, frameWidth - 800, frameHeight - 1500);
    // Measured from the grid's real bottom edge, so the grid must be placed first.
    Place(QVProgressBar, 400, tw(GRDetail->y() + GRDetail->height()) + 300, frameWidth - 800, 255);
    STBar->setGeometry(0, this->height() - STBar->sizeHint().height(), this->width(), STBar->sizeHint().height());
    ApplyDictionaryWidths(GRDetail);
}

bool FObservacionesImportacionExcel::KillForm()
{
    // A reading in progress stops first; the unload follows its end.
    if (mReading)
        mCancelRead = true;
    return ScreenForm::KillForm();
}

void FObservacionesImportacionExcel::TBarMain_ButtonClick(int position, const QString &key)
{
    // Clicks do arrive during a reading, because RunBesideWindow keeps handling events inside
    // ReadRows. Without this branch a second command could start on a grid that is still waiting
    // for its rows.
    if (isWorking()) {
        // While a workbook is read, "Limpiar Pantalla" (once confirmed) and
        // "Salir" stop it; every other command waits for the screen.
        if (mReading && key == QLatin1String("BTN_CLE")) {
            if (Import::Ask(QStringLiteral("Desea Limpiar los datos de la Ventana?")))
                mCancelRead = true;
        } else if (mReading && key == QLatin1String("BTN_KIL")) {
            KillForm();
        }
        return;
    }
    // Exceptions end here in the log, so that none passes from the slot into Qt's event loop.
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
            // The second question is asked only after a Yes to the first, and the deletion needs
            // both.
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

// Runs `work` on a thread of its own while this one goes on with the
// window's events (painting, the progress posted to it, a cancel), and
// returns when it ends; what it threw is thrown here.
void RunBesideWindow(const std::function<void()> &work)
{
    // The reading thread writes this before it ends and the window's thread reads it only after
    // wait(), so it needs no lock.
    std::exception_ptr thrown;
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            thrown = std::current_exception();
        }
    }));
    // The queued connection makes the quit wait for the loop. A file read very quickly could
    // finish before exec() starts, and a direct quit would then be lost and the loop would never
    // end.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec();
    // The finished signal comes slightly before the thread has really ended, and destroying a
    // QThread that still runs aborts the program.
    thread->wait();
    if (thrown)
        std::rethrow_exception(thrown);
}
} // namespace

bool FObservacionesImportacionExcel::ReadWorkbook()
{
    OpenFileName &ofn = mOpenFileName();
    // A null character separates the label of the filter from its patterns.
    ofn.lpstrFilter = QStringLiteral("Excel Files (*.xls;*.xlsx)") + QChar(0) + QStringLiteral("*.xls;*.xlsx");
    ofn.Flags = 0x280204;
    ofn.lpstrTitle = QStringLiteral("Show Open");
    // No initial folder: the dialog starts where the user last chose (see
    // ExportGridToFile).
    const FileDialogResult result = ShowOpenDialog(this, -1);
    // Exactly one file is accepted. Cancelling the dialog also shows the failure sentence, with no
    // reason; choosing three files gives their number as the reason.
    if (result.Cancelled != 0 || result.FileCount != 1) {
        Import::ShowFailure(kReadFailure, result.FileCount > 1 ? QStringLiteral("se eligieron %1 archivos y se lee uno solo")
                                                                      .arg(result.FileCount)
                                                                : QString());
        return false;
    }
    // The two parts are joined as they are, so FolderPath has to end with its separator.
    QString file = result.FolderPath + result.FileNames.first();
    const QString upper = file.toUpper();
    // Compared in upper case, so ".xlsx" and ".XLSX" both pass. Any other name gets the extension
    // added: "libro" becomes "libro.Xls", and "libro.csv" becomes "libro.csv.Xls".
    if (!upper.endsWith(QLatin1String(".XLS")) && !upper.endsWith(QLatin1String(".XLSX")))
        file += QStringLiteral(".Xls");
    return ReadWorkbookFile(file);
}

bool FObservacionesImportacionExcel::ReadWorkbookFile(const QString &path)
{
    // Lives until the function returns, so it covers the failure messages as well as the reading.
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
        // An empty reason is the sign of a cancelled reading, so any refusal that should be told
        // must come with a reason.
        if (reason.isEmpty()) {
            // Stopped by the person: the screen cleared, nothing to tell.
            qCInfo(lcQvSeguimiento) << "ReadWorkbook:" << detail;
            GRDetail->removeAllRows();
            QVProgressBar->setCurrentValue(QVProgressBar->minimum());
            return false;
        }
        // bad_alloc is caught before std::exception, its base class; in the other order its own
        // message would never be reached.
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
    // The bar tells the file's reading, in thousandths.
    QVProgressBar->setMinimumValue(0);
    QVProgressBar->setMaximumValue(1000);
    QVProgressBar->setCurrentValue(0);
    qv::widgets::ProgressBar *bar = QVProgressBar;
    // Called on the reading thread, where the bar must not be touched. The value is copied into a
    // call queued to the bar's own thread, which runs it when that thread handles its events.
    const auto progress = [bar](int permille) {
        QMetaObject::invokeMethod(bar, [bar, permille] { bar->setCurrentValue(permille); }, Qt::QueuedConnection);
    };
    ImportSheet::Reading reading;
    // Cleared before each reading; a flag left from an earlier cancel would stop the new one at
    // once.
    mCancelRead = false;
    mReading = true;
    mCancelKey->setEnabled(true);
    // The destructor resets the state on every way out, including an exception rethrown by
    // RunBesideWindow.
    struct Done
    {
        FObservacionesImportacionExcel *screen;
        ~Done()
        {
            screen->mReading = false;
            screen->mCancelKey->setEnabled(false);
        }
    } done{this};
    // The window keeps painting and answering while the file is read; the
    // grid takes the rows only once the whole sheet is read and checked.
    RunBesideWindow([&] { reading = ImportSheet::read(path, progress, &mCancelRead); });
    // Both flags are needed. The reading may finish while the question about clearing is still
    // open; a Yes given then raises only mCancelRead, and the rows must still not reach the grid.
    if (mCancelRead || reading.cancelled) {
        *detail = QStringLiteral("%1: reading cancelled").arg(path);
        return false;
    }
    if (!reading.sheet) {
        *reason = reading.reason;
        *detail = reading.detail;
        return false;
    }
    // Kept from the same sheet that fills the grid, so that SheetPlace can name the columns of a
    // failed value later.
    mHeadings = reading.sheet->headings();
    GRDetail->setAllowEdit(false);
    GRDetail->setRows(reading.sheet);
    QVProgressBar->setCurrentValue(QVProgressBar->maximum());
    // The count is of the rows now in the grid; ReadRows itself writes nothing to the database.
    Import::ShowInfo(QStringLiteral("Se han Incorporado [ %1 ] Observaciones Correctamente").arg(reading.sheet->rowCount()));
    return true;
}

QString FObservacionesImportacionExcel::SheetPlace(int gridRow, const QString &key) const
{
    // Grid column c holds the sheet's column c; the first data row is row 2.
    const int c = GRDetail->columnIndex(key);
    // A key with no usable column gives an empty place, so the failure is told without one.
    if (c < 1)
        return {};
    // The headings count from 0 and the grid's columns from 1. Grid row 2 in column 5 is therefore
    // heading 4 and sheet row 4, column E. A heading that is blank or out of range is replaced by
    // the key.
    const QString heading = mHeadings.value(c - 1).trimmed();
    return Import::CellPlace(gridRow + 2, c, heading.isEmpty() ? key : heading,
                             GRDetail->cell(gridRow, key).toString());
}

QVS_REGISTER_SCREEN("FObservacionesImportacionExcel", FObservacionesImportacionExcel)

} // namespace QvSeguimiento
