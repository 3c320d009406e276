// CReport ("QvSeguimiento.CReport"): a plain list report built at run time.
// The caller describes the columns in a record set (RFields: FieldName,
// FieldId, Caption, DataType, FieldWidth in percent, Alignment), gives the
// inner query (RecordSource), the output and the paper, and calls
// LoadReport; the columns are fitted to the paper, laid on a blank layout
// and the report previewed or exported.
#pragma once
#include "automation/Object.h"
#include "data/Recordset.h"
#include "report/Layout.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace QvSeguimiento {

struct ReportColumn
{
    QString FieldName;
    QString Caption;
    qint32 Width = 0; // twips
    int DataType = 0;
    int Alignment = 0;
};

class CReport : public qv::Object
{
public:
    CReport();
    ~CReport() override;
    QString className() const override { return QStringLiteral("QvSeguimiento.CReport"); }

    QString RecordSource;
    qv::data::RecordsetPtr RFields;
    QString ReportTitle;
    int ExportFormat = 0;
    int PaperSize = 0;
    int PaperOrientation = 0;
    QString FontName = QStringLiteral("Verdana");
    int FontSize = 8;
    QString FileSource;
    // A picture object or a file name; empty: no logo.
    qv::Variant PictureReport;

    void setPaperSize(int size);
    void setPaperOrientation(int orientation);
    // The window the report is asked for from (a console): the viewer opens
    // centred over it. None: centred on the screen.
    void setOwnerWindow(QWidget *window) { mOwner = window; }

    bool LoadReport();
    bool ExecuteReport();

    // The column fitting and the layout (public for tests).
    bool LoadColumns();
    qint32 SumColumnWidths() const;
    bool FitColumnsToPage();
    bool BuildLayout();
    const QList<ReportColumn> &columns() const { return mColumns; }
    qv::report::LayoutPtr layout() const { return mReport; }
    qv::data::RecordsetPtr data() const { return mData; }
    qint32 totalWidth() const { return mTotalWidth; }

    // A column too narrow for its caption on two lines at 7 pt takes the
    // width it lacks from the columns with room to spare (the last step of
    // the fitting).
    void WidenToCaptions();

private:
    // How a run ended, for the message it ends with.
    enum class Outcome { Ran, Cancelled, Exported, NotExported, NoData, OutputFailed };
    // Fits, lays out, runs and writes the output; throws on a failure.
    Outcome produce();
    // The output asked for could not be made, and `cause` why: the
    // preview's or the export's box.
    void tellFailed(const QString &cause) const;
    bool hasPicture() const;
    qv::report::FontSpec captionFont() const;
    static QString captionText(const ReportColumn &c);
    // Sets each caption's size and answers the heading row's height.
    int fitCaptions(const QList<qv::report::ControlPtr> &captions) const;
    static int informWidth(const qv::report::Control &inform, int room);
    int printWidth() const { return mReport->printWidth; }
    void shrink(const std::function<bool(const ReportColumn &)> &which);
    bool ExportToExcel();

    qv::ObjectPtr mProcedure;
    QPointer<QWidget> mOwner;
    qv::report::LayoutPtr mReport;
    qv::data::RecordsetPtr mData;
    QList<ReportColumn> mColumns;
    qint32 mTotalWidth = 0;
    qint32 mNextLeft = 0;
};

} // namespace QvSeguimiento
