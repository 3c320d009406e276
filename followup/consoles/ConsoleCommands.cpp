// The commands both follow-up screens share: the main and detail toolbars,
// the report drop-down, the filter panel and the grid's list report.
#include "consoles/ObservationConsole.h"

#include "controls/QVLabel.h"
#include "controls/QVSlider.h"
#include "data/ClientRecordset.h"
#include "grid/Grid.h"
#include "register/ObservationTrail.h"
#include "runtime/CReport.h"
#include "runtime/FGridLayout.h"
#include "runtime/GridExport.h"
#include "runtime/MFunctions.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/SystemInfo.h"
#include "widgets/Toolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <cmath>

namespace QvSeguimiento {

using namespace qv::widgets;

// Returns true when the key was one of the shared buttons and false when it was not, which leaves
// the caller free to handle its own keys.
bool ObservationConsole::SharedButton(const QString &key, int position, const QPoint &point, bool fromArrow)
{
    if (key == QLatin1String("BTN_KIL")) {
        KillForm();
    } else if (key == QLatin1String("BTN_REP")) {
        // Not modal, as the grid's pop-up: the item chosen runs its report,
        // and the button stays down while the menu is open.
        TBarMain->setButtonState(position, Toolbar::StatePressed);
        // A click on the arrow opens the menu at the point given. A click on the button keeps only
        // the x and uses the toolbar's height as y, so the menu hangs from the lower edge. popup()
        // expects screen coordinates, hence mapToGlobal.
        const QPoint at = fromArrow ? TBarMain->mapToGlobal(point)
                                    : TBarMain->mapToGlobal(QPoint(point.x(), TBarMain->height()));
        // popup() returns at once, so the button can only be released when the menu reports that
        // it is hiding. The connection is single-shot: without that, each opening would add
        // another handler, and old ones would go on resetting earlier positions.
        connect(mnuReportes, &QMenu::aboutToHide, this,
                [this, position] { TBarMain->setButtonState(position, Toolbar::StateNormal); },
                Qt::SingleShotConnection);
        mnuReportes->popup(at);
    } else {
        return false;
    }
    return true;
}

void ObservationConsole::DetailButton(const QString &key)
{
    // Failures of the export or the layout dialog are logged and end here, because Qt does not
    // support exceptions that pass through its event handling.
    try {
        if (key == QLatin1String("EXP_XLS")) {
            ExportGridToFile(this, GRDetail);
        } else if (key == QLatin1String("CFG_GRD")) {
            FGridLayout layout(this);
            layout.mTable = QStringLiteral("Eventos");
            layout.mGrid = GRDetail;
            layout.ShowForm();
        }
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "TBarDetail" << key << e.what();
    }
}

// Changes the captions only; the rows stay as they are until ApplyFilter reads the sliders. A
// value of 30 days gives "Mas de [ 30 ] Dias de Atraso".
void ObservationConsole::FilterSlider_Change(QVSlider *slider)
{
    const int value = slider->Value();
    if (slider == QVSliderFilterDA) {
        lblFilterDA->setCaption(QStringLiteral("Mas de [ ") + QString::number(value) + QStringLiteral(" ] Dias de Atraso"));
    } else if (slider == QVSliderFilterRI) {
        // A value outside the table leaves the caption as it was.
        if (value >= 0 && value < mRiesgos.size())
            lblFilterRI->setCaption(QStringLiteral("Riesgo [ ") + mRiesgos[value] + QStringLiteral(" ]"));
    } else if (slider == QVSliderFilterFR) {
        if (value >= 0 && value < mResoluciones.size())
            lblFilterFR->setCaption(QString::fromUtf8("F.Resolución [ ") + mResoluciones[value] + QStringLiteral(" ]"));
    }
}

// Narrows the result already loaded, without a new query. Sliders at 30, 1 and 2 give DiasAtraso
// >= 30 And RiesgoId = 1 And FResolucionId = 2.
void ObservationConsole::ApplyFilter()
{
    if (!mSearchResult)
        return;
    const QString filter = QStringLiteral("DiasAtraso >= ") + QString::number(QVSliderFilterDA->Value())
        + QStringLiteral(" And RiesgoId = ") + QString::number(QVSliderFilterRI->Value())
        + QStringLiteral(" And FResolucionId = ") + QString::number(QVSliderFilterFR->Value());
    // The count is taken after the filter is set, so it counts the rows that pass. On no match the
    // grid is not refilled and goes on showing its earlier rows.
    if (!mSearchResult->setFilter(filter) || mSearchResult->recordCount() == 0) {
        Inform(QStringLiteral("El Filtro Aplicado no Arroja Resultados, Pruebe con Otro"));
        return;
    }
    mSearchResult->moveFirst();
    FillGridObservaciones();
}

void ObservationConsole::ClearFilter()
{
    QVSliderFilterDA->setValue(0);
    QVSliderFilterRI->setValue(1);
    QVSliderFilterFR->setValue(1);
    // Written after the sliders are moved, so these cleared captions replace whatever a slider's
    // change may have put there.
    lblFilterDA->setCaption(ClearedDaysCaption());
    lblFilterRI->setCaption(QStringLiteral("Riesgo [ ]"));
    lblFilterFR->setCaption(QString::fromUtf8("F.Resolución [ ]"));
    // Lets the cleared panel repaint before the refill. Other pending events run here too, so the
    // result is tested after this call and not before.
    QCoreApplication::processEvents();
    if (mSearchResult) {
        mSearchResult->setFilter(QString());
        FillGridObservaciones();
    }
}

// Describes each visible grid column as one row of a field list and gives that list, with the
// query from ReportSource, to the report. Returns false if anything threw; the cause goes to the
// log.
bool ObservationConsole::PrintGridReport(bool toFile, int format)
{
    try {
        QList<qv::data::RecordsetColumn> names;
        for (const char *n : {"FieldName", "FieldId", "Caption", "DataType", "FieldWidth", "Alignment"})
            names << qv::data::RecordsetColumn{QString::fromLatin1(n)};
        QList<QList<qv::Variant>> rows;
        GRDetail->commitEdit();
        // At least 1, so the division below is defined for a grid with no width, and a double, so
        // it is not an integer division.
        const double gridWidth = std::max(1, GRDetail->widthTwips());
        for (int c = 0; c < GRDetail->columnCount(); ++c) {
            const qv::grid::GridColumn column = GRDetail->column(c);
            if (column.hidden)
                continue;
            int alignment = 0;
            switch (column.style.textAlignment) {
            case qv::grid::AlignLeft:
                alignment = 1;
                break;
            case qv::grid::AlignRight:
                alignment = 2;
                break;
            default:
                alignment = 0;
            }
            // The column's share of the grid in percent: 1500 of 6000 twips gives 25.
            const int width = int(std::nearbyint(column.width / gridWidth * 100.0));
            // The values must follow the order of the names above. The id counts hidden columns
            // too: with the second of three hidden, the ids are 1 and 3.
            rows << QList<qv::Variant>{column.key, c + 1, column.caption, 1, width, alignment};
        }
        CReport report;
        report.RecordSource = ReportSource();
        report.RFields = std::make_shared<qv::data::ClientRecordset>(names, rows);
        // The format argument matters only when printing to a file; otherwise 1 is set whatever
        // was passed.
        report.ExportFormat = toFile ? format : 1;
        report.setPaperOrientation(2);
        report.setPaperSize(9);
        report.setOwnerWindow(this);
        static const int anchor = 0;
        const QString logo = qv::sys::moduleFolder(&anchor) + QStringLiteral("/Logo.jpg");
        if (QFile::exists(logo))
            report.PictureReport = logo;
        report.LoadReport();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "PrintGridReport" << e.what();
    }
    return false;
}

} // namespace QvSeguimiento
