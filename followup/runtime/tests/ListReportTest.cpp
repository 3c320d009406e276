// The list report on a copy of the demo database: created by class name,
// exported and read back (pdftotext, openpyxl), its failures and messages
// under the unattended UI, and the fitting of the columns to the paper.
#include "ListReportPdf.h"
#include "RuntimeFixture.h"
#include "automation/ClassRegistry.h"
#include "data/ClientRecordset.h"
#include "data/KDProcedure.h"
#include "runtime/CReport.h"
#include "system/SystemInfo.h"
#include "ui/UnattendedUi.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

namespace {

// Runs the list report against the demo database and reads back what it produced, using outside
// programs for PDF and spreadsheet files. Column descriptions pass through rfields into an
// in-memory record set, which a CReport takes together with its query, format and paper;
// LoadReport then exports a file or shows a preview. Results are judged by the return value,
// FileSource, the file's content and the messages recorded by the unattended UI. That UI also
// answers the folder question from its folder field, so a test sets the field before calling
// LoadReport. Tests of column fitting and headings use CReport directly, since they need its
// columns and layout.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // The marker is returned as if it were output, so the content checks in the callers fail on it
    // and print it.
    if (!p.waitForFinished(60000))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One column description. The width is a percentage; 0 asks for a share of the width and -1 keeps
// the column in the query but off the page. Data type 7 marks a date.
struct Col { QString field, caption; int dataType, width, alignment; };

qv::data::RecordsetPtr rfields(const QList<Col> &cols)
{
    QList<qv::data::RecordsetColumn> names;
    // The order of these names has to match the order of the values in the rows built below.
    for (const char *n : {"FieldName", "FieldId", "Caption", "DataType", "FieldWidth", "Alignment"})
        names << qv::data::RecordsetColumn{QString::fromLatin1(n)};
    QList<QList<qv::Variant>> rows;
    // FieldId counts from 1 in list order, so the position in the list is the column's position in
    // the report.
    int id = 0;
    for (const Col &c : cols)
        rows << QList<qv::Variant>{c.field, ++id, c.caption, c.dataType, c.width, c.alignment};
    return std::make_shared<qv::data::ClientRecordset>(names, rows);
}

const QString kSource = QStringLiteral("Select * From ObservacionesSeguimiento");
// The shown widths add up to 100: 15 + 60 + 25. The column of -1 takes no part in the sum.
const QList<Col> kColumns = {
    {"ObservacionSeguimientoNumero", "Número", 1, 15, 1},
    {"Observacion", "Observación", 1, 60, 1},
    {"ObservacionSeguimientoId", "Id", 1, -1, 2}, // selected, not shown
    {"EstadoId", "Estado", 1, 25, 2},
};

class ListReportTest : public test::RuntimeFixture
{
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        Settings().mApplicationName = QStringLiteral("QvSeguimiento");
        ui = qv::ui::UnattendedUi::install();
        // The answer to the report's folder question: exports land in the test's own directory.
        ui->folder = m_dir.path();
    }
    void TearDown() override
    {
        // The installed UI is global to the process, so it is taken out before the next test.
        qv::ui::UiServices::install(nullptr);
        RuntimeFixture::TearDown();
    }
    // A report made by class name and set by name, as the consoles do.
    qv::ObjectPtr report(int format, const QList<Col> &cols = kColumns)
    {
        qv::ObjectPtr r = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CReport"));
        r->set(QStringLiteral("RFields"), qv::Variant(qv::ObjectPtr(rfields(cols))));
        r->set(QStringLiteral("RecordSource"), kSource);
        r->set(QStringLiteral("ExportFormat"), format);
        // Paper 9 with orientation 2 is A4 landscape, as the page size read back from the PDF
        // confirms.
        r->set(QStringLiteral("PaperSize"), 9);
        r->set(QStringLiteral("PaperOrientation"), 2);
        // Set so that the PDF test can show it has no effect on the printed title.
        r->set(QStringLiteral("ReportTitle"), QStringLiteral("Otro título"));
        return r;
    }
    // Only message boxes count; a preview is recorded under another kind and does not appear here.
    QStringList messages() const { return ui->shownTexts(QStringLiteral("message")); }
    qv::ui::UnattendedUi *ui = nullptr;
};

TEST_F(ListReportTest, PdfInTheChosenFolderReadsBack)
{
    qv::ObjectPtr r = report(2);
    ASSERT_TRUE(r->call(QStringLiteral("LoadReport")).toBool());
    const QString file = r->get(QStringLiteral("FileSource")).toString();
    // FileSource is turned into a native path before it is compared or handed to an outside
    // program.
    EXPECT_EQ(qv::sys::nativePath(file), m_dir.filePath(QStringLiteral("RC06R99.pdf")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación Finalizó con Éxito")});
    // The last argument "-" sends the text to standard output, where run() collects it; "-layout"
    // keeps words placed as on the page.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), qv::sys::nativePath(file), QStringLiteral("-")});
    // The fixed title in proper case, whatever the caller set.
    EXPECT_TRUE(text.contains(QStringLiteral("Informe De Observaciones En Seguimiento"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Otro título")));
    for (const char *s : {"Número", "Observación", "Estado", "OS-1", "Diferencia en arqueo de caja",
                          "Reporte Emitido por el Usuario : mfernandez", "Página 1 De "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The left-out column is not shown.
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\bId\\b"))));
    const QString info = run(QStringLiteral("pdfinfo"), {qv::sys::nativePath(file)});
    // The last page names itself and the count, which grows with the demo's rows.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // The captured page count is used next, so a failed match has to stop the test.
    ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Página %1 De %1").arg(pages.captured(1)))) << text.toStdString();
    // A4 landscape is about 842 by 595 points; 841 is accepted too, as the width is not a whole
    // number of points.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12][.\\d]* x 595")))) << info.toStdString();
}

TEST_F(ListReportTest, SpreadsheetHoldsCaptionsAndRows)
{
    // A date column besides the list's own: written as a date, not as text.
    QList<Col> cols = kColumns;
    // The fifth column, so it lands in column E of the sheet, the one the script inspects for
    // dates.
    cols << Col{"CorreccionEstimada", "Corrección", 7, 12, 2};
    qv::ObjectPtr r = report(4, cols);
    ASSERT_TRUE(r->call(QStringLiteral("LoadReport")).toBool());
    const QString file = qv::sys::nativePath(r->get(QStringLiteral("FileSource")).toString());
    EXPECT_TRUE(file.endsWith(QStringLiteral("RC06R99.xlsx")));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación Finalizó con Éxito")});
    // Prints the heading's font, then the distinct type and format pairs found in column E below
    // its heading, then one line per sheet row. Rows are cut to four cells, which keeps the dates
    // out of the text comparison.
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(open(sys.argv[1],'rb')).active\n"
        "print(ws.cell(1,1).font.b, ws.cell(1,1).font.name)\n"
        "print(sorted({(type(c.value).__name__, c.number_format) for c in ws['E'][1:] if c.value is not None}))\n"
        "for r in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else str(v) for v in r[:4]))\n");
    const QStringList lines = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    qv::data::KDProcedure db;
    // The expected number of rows is asked of the database, so the test still holds when the demo
    // data grows.
    const auto count = db.getData(QStringLiteral("QVS"), QStringLiteral("Select Count(*) From ObservacionesSeguimiento"), {}, 1);
    ASSERT_TRUE(count) << db.errDescription().toStdString();
    // Three lines come before the data: the font, the date formats and the heading row.
    ASSERT_EQ(lines.size(), 3 + count->value(0).toInt()) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("True Verdana"));
    // A single pair means that the filled date cells share one type and one format.
    EXPECT_EQ(lines[1], QStringLiteral("[('datetime', 'dd/mm/yyyy')]"));
    // Unlike the PDF, the spreadsheet includes the column with width -1, here "Id".
    EXPECT_EQ(lines[2], QStringLiteral("Número|Observación|Id|Estado"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("OS-1|Diferencia en arqueo de caja|1|"))) << lines[3].toStdString();
}

TEST_F(ListReportTest, PreviewSavesTheDocumentWhereTheCallerSaid)
{
    qv::ObjectPtr r = report(1);
    const QString file = m_dir.filePath(QStringLiteral("vista.rdf"));
    // With a path given beforehand, the document goes there and FileSource comes back unchanged.
    r->set(QStringLiteral("FileSource"), file);
    ASSERT_TRUE(r->call(QStringLiteral("LoadReport")).toBool());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(r->get(QStringLiteral("FileSource")).toString(), file);
    ASSERT_FALSE(ui->shown().isEmpty());
    EXPECT_EQ(ui->shown().last().kind, "preview");
    EXPECT_TRUE(messages().isEmpty());
    // As many pages as the same list exported to PDF.
    const int shownPages = ui->shown().last().pages;
    // Forgets the recorded preview, so its page count had to be read before this call.
    ui->clear();
    qv::ObjectPtr pdf = report(2);
    ASSERT_TRUE(pdf->call(QStringLiteral("LoadReport")).toBool());
    const QString info = run(QStringLiteral("pdfinfo"), {qv::sys::nativePath(pdf->get(QStringLiteral("FileSource")).toString())});
    // The word boundary keeps a count of 1 from matching 12.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(shownPages)))) << info.toStdString();
}

TEST_F(ListReportTest, FailuresAndWhatTheUserSees)
{
    const QString noData = QStringLiteral("No Hay Información para el Reporte Seleccionado");
    struct Case { const char *name; QList<Col> cols; QString source; QString folder; int format; bool result; QStringList seen; };
    // Only the query without rows tells the user anything; a missing column list, a single column
    // of width 0 and a cancelled question return false in silence. A format outside the range
    // returns true, but without the message that an export has finished.
    const Case cases[] = {
        {"query without rows", kColumns, kSource + " Where 1 = 0", m_dir.path(), 2, false, {noData}},
        {"no column rows", {}, kSource, m_dir.path(), 2, false, {}},
        {"one row sharing the width with nobody", {{"Observacion", "Obs", 1, 0, 1}}, kSource, m_dir.path(), 2, false, {}},
        {"folder question cancelled", kColumns, kSource, {}, 2, false, {}},
        {"format outside 0 to 6", kColumns, kSource, m_dir.path(), 9, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the messages of the previous case, so that each case is compared with its own
        // alone.
        ui->clear();
        // An empty folder stands for a user who cancelled the question.
        ui->folder = c.folder;
        qv::ObjectPtr r = report(c.format, c.cols);
        // Replaces the query that report() has just set.
        r->set(QStringLiteral("RecordSource"), c.source);
        EXPECT_EQ(r->call(QStringLiteral("LoadReport")).toBool(), c.result);
        EXPECT_EQ(messages(), c.seen);
    }
}

// A caption is text the database holds: apostrophes in it, even ones shaped
// to close the alias and add a column, print as written (in the headings'
// proper case).
TEST_F(ListReportTest, CaptionsWithApostrophesPrintAsWritten)
{
    const QList<Col> cols = {
        {"ObservacionSeguimientoNumero", "Nº de l'auditoría", 1, 30, 1},
        {"Observacion", "Obs' , 'x' As 'y", 1, 70, 1},
    };
    qv::ObjectPtr r = report(0, cols);
    ASSERT_TRUE(r->call(QStringLiteral("LoadReport")).toBool());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("La Exportación Finalizó con Éxito")});
    QFile f(m_dir.filePath(QStringLiteral("RC06R99.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The first string holds both captions with two blanks between them, so it also shows that the
    // apostrophes added no column and shifted none.
    for (const char *s : {"Nº De L'auditoría  Obs' , 'x' As 'y", "OS-1", "Diferencia en arqueo de caja"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
}

TEST_F(ListReportTest, SecondRunWritesTheSameFileWithoutDoubledControls)
{
    // The same object runs twice, because state kept from the first run is what is being tested.
    qv::ObjectPtr r = report(0);
    ASSERT_TRUE(r->call(QStringLiteral("LoadReport")).toBool());
    // An empty folder counts as a cancelled question and would make LoadReport return false;
    // success below therefore means the path of the first run was used again.
    ui->folder.clear(); // no second question
    ASSERT_TRUE(r->call(QStringLiteral("LoadReport")).toBool());
    QFile f(m_dir.filePath(QStringLiteral("RC06R99.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // One occurrence shows both that the file was replaced, not appended to, and that the detail
    // controls were not added a second time.
    EXPECT_EQ(text.count(QStringLiteral("Diferencia en arqueo de caja")), 1) << text.toStdString();
}

// Captions wider than their columns, and a long user name in the issuer
// line: every caption reads whole inside its box, on at most the lines its
// row gives, never under 7 pt; the columns too narrow for a caption's word
// took the width from the others; the issuer line keeps its time and "]".
TEST_F(ListReportTest, HeadingsReadWholeAndTheIssuerLineKeepsItsTime)
{
    // Set before the report runs, as the issuer line prints the user's name.
    setUser(QStringLiteral("usuario.con.un.nombre.bastante.largo"));
    // The widths add up to 100, so what the narrow columns gain has to come out of the wide ones.
    const QList<Col> cols = {
        {"ObservacionSeguimientoNumero", "Número", 1, 3, 1},
        {"Observacion", "Observación", 1, 70, 1},
        {"CorreccionEstimada", "Fecha Corrección Estimada", 1, 5, 2},
        {"PCTAvance", "% Avance", 1, 3, 2},
        {"EstadoId", "Días De Atraso", 1, 4, 2},
        {"RiesgoId", "Riesgo", 1, 2, 2},
        {"Usuario", "Usuario", 1, 13, 1},
    };
    CReport r;
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    r.RFields = rfields(cols);
    r.RecordSource = kSource;
    r.ExportFormat = 2;
    r.FileSource = m_dir.filePath(QStringLiteral("encabezados.pdf"));
    r.setPaperSize(9);
    r.setPaperOrientation(2);
    ASSERT_TRUE(r.LoadReport());
    // The narrow columns widened, and together they still fill the print width.
    EXPECT_NEAR(r.SumColumnWidths(), r.layout()->printWidth, 1);
    // The given share is 2 per cent of the print width; being more than 20 twips above it shows a
    // real gain and not rounding.
    EXPECT_GT(r.columns()[5].Width, r.layout()->printWidth * 2 / 100 + 20); // "Riesgo"

    const auto pages = qv::report::testing::readPdfPages(r.FileSource);
    ASSERT_GE(pages.size(), 1);
    const auto &page = pages[0];
    // The title's known size of 14 points gives the box height for one point, the scale by which
    // the heading words' sizes are worked out.
    const double perPoint = test::boxHeightPerPoint(page, QStringLiteral("Seguimiento"), 14);
    ASSERT_GT(perPoint, 0);
    // The caption boxes on the page, in points (margins of 360 twips); one
    // row height for every caption.
    QList<QRectF> cells;
    const int rowHeight = r.layout()->control(QStringLiteral("lblTitle0"))->height;
    for (int i = 0; i < cols.size(); ++i) {
        const auto box = r.layout()->control(QStringLiteral("lblTitle%1").arg(i));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->height, rowHeight);
        // Layout positions are in twips from the margin: adding 360 and dividing by 20 gives
        // points from the page's edge, so a box at 0 starts at 18.
        cells << QRectF(QPointF((box->left + 360) / 20.0, (box->top + 360) / 20.0),
                        QSizeF(box->width / 20.0, box->height / 20.0));
    }
    QStringList faults;
    // Fills faults as well as returning the texts, so it has to run before faults is looked at.
    const QStringList read = test::cellTexts(page, cells, perPoint, &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    for (int i = 0; i < cols.size(); ++i)
        EXPECT_EQ(read[i].toLower().toStdString(), cols[i].caption.toLower().toStdString());
    // "Fecha Corrección Estimada" wraps: the row takes two lines and the
    // header grows by as much.
    EXPECT_GT(rowHeight, 300);
    // The header's 1440 twips already hold a caption row of 300, so only the excess is added: a
    // row of 500 would make it 1640.
    EXPECT_EQ(r.layout()->section(QStringLiteral("PageHeader"))->height, 1440 + rowHeight - 300);
    EXPECT_EQ(test::issuerLineFault(page), QString());
}

// Column descriptions -> widths after the fitting.
TEST_F(ListReportTest, ColumnsAreFittedToThePrintWidth)
{
    {
        SCOPED_TRACE("percentages of 100 on landscape A4 are stretched to the page");
        CReport r;
        r.RFields = rfields({{"A", "A", 1, 25, 1}, {"B", "B", 1, 75, 1}});
        ASSERT_TRUE(r.LoadColumns());
        // LoadColumns works from a base of 9360 twips, whatever the paper: 25 per cent is 2340.
        // Only FitColumnsToPage brings in the real print width, so it has to come after it and
        // after the paper is set.
        EXPECT_EQ(r.columns()[0].Width, 2340);
        r.setPaperSize(9);
        r.setPaperOrientation(2);
        ASSERT_TRUE(r.FitColumnsToPage());
        const int w = r.layout()->printWidth;
        EXPECT_GT(w, 15000);
        // The shares survive the stretching: 25 of 100 is still a quarter of the page, give or
        // take a twip of rounding.
        EXPECT_NEAR(r.columns()[0].Width, w / 4, 1);
        EXPECT_NEAR(r.SumColumnWidths(), w, 1);
        // Columns that only had to be stretched leave the font at 8.
        EXPECT_EQ(r.FontSize, 8);
    }
    {
        SCOPED_TRACE("twenty columns of 10 % on portrait");
        QList<Col> cols;
        for (int i = 0; i < 20; ++i)
            cols << Col{QStringLiteral("Campo%1").arg(i), QStringLiteral("C%1").arg(i), 1, 10, 1};
        CReport r;
        r.RFields = rfields(cols);
        ASSERT_TRUE(r.LoadColumns());
        // Ten per cent of 9360 is 936, and twenty of these make 18720, twice the base width and
        // too much for a portrait page.
        EXPECT_EQ(r.SumColumnWidths(), 18720);
        r.setPaperSize(9);
        r.setPaperOrientation(1);
        ASSERT_TRUE(r.FitColumnsToPage());
        EXPECT_EQ(r.FontSize, 7);                             // lowered once
        EXPECT_EQ(r.layout()->printer().orientation, 2);      // turned to landscape
        // Columns that start out equal have to stay equal after the shrinking.
        for (const ReportColumn &c : r.columns())
            EXPECT_EQ(c.Width, r.columns()[0].Width);
        // The tolerance allows one twip of rounding for each of the twenty columns.
        EXPECT_NEAR(r.SumColumnWidths(), r.layout()->printWidth, 20);
    }
    {
        SCOPED_TRACE("a width of 0 shares the width with the other rows");
        CReport r;
        r.RFields = rfields({{"A", "A", 1, 0, 1}, {"B", "B", 1, 10, 1}, {"C", "C", 1, 10, 1}, {"D", "D", 1, 10, 1},
                             {"E", "E", 1, -1, 1}});
        ASSERT_TRUE(r.LoadColumns());
        // The row of width -1 is left out of the columns altogether.
        ASSERT_EQ(r.columns().size(), 4);
        // An equal share among the four shown columns, 9360 / 4 = 2340, and not the 70 per cent
        // that the other three leave over.
        EXPECT_EQ(r.columns()[0].Width, 2340);
    }
}

} // namespace
