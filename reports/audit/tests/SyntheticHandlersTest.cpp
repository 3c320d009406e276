// The synthetic and internal-audit layouts' code: texts into rich text,
// the considerations block, the fixed texts for a missing answer or
// recommendation, the regularisation line and the running numbers, first
// as the pure rules, then on the layouts run in memory; the summary
// layouts' boxes fitted to the paper.
#include "audit/LayoutBoxes.h"
#include "audit/SummaryGeometry.h"
#include "audit/SyntheticTexts.h"
#include "MemoryRecordset.h"

#include "report/Layout.h"
#include "richtext/RichText.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;
using namespace QvInformes::audit::synthetic;
using qv::Variant;
using qv::report::Layout;
using qv::report::LayoutPtr;

namespace {

// Exercises the text rules twice: called directly on literal inputs, and through layouts fed by
// hand and run without a database. Most tests loop over a table of cases, with a trace naming the
// case that failed. For the layout tests, bind hands rows and field names to a layout, run
// produces its pages, and textsOf reads back what each control printed, so properties must be set
// before run. The last test never runs its layouts and checks only box positions.
const QString Rtf3 = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0 abc\\par }");
const QString Rtf4 = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\f0 abcd\\par }");
const QString RtfEmpty = QStringLiteral("{\\rtf1\\ansi\\par }");

// Each text is wrapped and then read back through rtfToPlainText, so the escaping is judged by
// what a reader would see, not by the markup. A CR LF pair comes back as a single line feed.
TEST(SyntheticTexts, PlainTextKeepsBackslashesBracesAndLines)
{
    struct Case
    {
        QString text;
        // Holding the wrapper as a function pointer lets the header and observation variants share
        // one loop and one set of checks.
        QString (*wrap)(const QString &);
        QString readBack;
    } cases[] = {
        {QStringLiteral("Ruta C:\\temp\\new {x} fin"), headerRichText, QStringLiteral("Ruta C:\\temp\\new {x} fin")},
        {QStringLiteral("linea uno\r\nlinea dos"), headerRichText, QStringLiteral("linea uno\nlinea dos")},
        {QStringLiteral("linea uno\r\nlinea dos"), observationRichText, QStringLiteral("linea uno\nlinea dos")},
        {QStringLiteral("Ruta C:\\temp\\new {x} fin"), observationRichText, QStringLiteral("Ruta C:\\temp\\new {x} fin")},
        {QStringLiteral("Año: ñandú"), headerRichText, QStringLiteral("Año: ñandú")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(qv::richtext::rtfToPlainText(c.wrap(c.text)), c.readBack);
    }
    // RTF states font sizes in half-points, so fs18 is 9 points and fs20 is 10.
    EXPECT_TRUE(headerRichText(QStringLiteral("x")).contains(QStringLiteral("\\fs18")));      // Verdana 9
    EXPECT_TRUE(observationRichText(QStringLiteral("x")).contains(QStringLiteral("\\fs20"))); // Verdana 10
    EXPECT_EQ(headerRichText(Rtf4), Rtf4); // a stored document is not wrapped again
}

// The limit lies between three and four characters of readable text. Rtf3 is far longer than four
// characters as stored, yet it stays hidden because it reads as abc.
TEST(SyntheticTexts, ConsiderationsShowOnlyWhenTheySaySomething)
{
    struct Case
    {
        QString text;
        bool shown;
    } cases[] = {
        {QString(), false},
        {QStringLiteral("abc"), false},
        {QStringLiteral("abcd"), true},
        {Rtf3, false},      // its words are what count
        {RtfEmpty, false},
        {Rtf4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Considerations k = considerations(c.text);
        EXPECT_EQ(k.shown, c.shown);
        // The rich text is compared only for shown cases, and both of those read abcd, one wrapped
        // from plain text and one already stored as RTF.
        if (c.shown)
            EXPECT_EQ(qv::richtext::rtfToPlainText(k.richText).trimmed(), QStringLiteral("abcd"));
    }
}

// Here four characters still count as missing and five are the first to be kept, one more than the
// considerations block asks for. Changing one limit must not move the other.
TEST(SyntheticTexts, MissingAnswersAndRecommendations)
{
    EXPECT_EQ(orMissing(QString(), SinRespuesta), SinRespuesta);
    EXPECT_EQ(orMissing(QStringLiteral("abcd"), SinRespuesta), SinRespuesta);
    EXPECT_EQ(orMissing(QStringLiteral("abcde"), SinRespuesta), QStringLiteral("abcde"));
    // RtfEmpty has no words, but its markup alone is longer than four characters, so it comes back
    // unchanged, whereas the considerations rule hides the same text.
    EXPECT_EQ(orMissing(RtfEmpty, SinRecomendacion), RtfEmpty); // measured as stored
}

// A usable real date wins and brings its own caption; otherwise the caption turns to the estimate,
// and the date is the estimate or NoAplica. The two dates have different limits: 1 June 2000 is
// too early to count as a real date, while 1 July 2000 still prints as an estimate.
TEST(SyntheticTexts, RegularisationLine)
{
    const Variant null = Variant::null();
    struct Case
    {
        // Both values may arrive as a date, as year-first text, as Null or as text that is no
        // date, and the printed form is day-month-year in each case that has a date.
        Variant real, estimated;
        QString caption, date;
    } cases[] = {
        {Variant(QDate(2001, 5, 2)), Variant(QDate(2009, 1, 1)), FechaRegularizacion, QStringLiteral("02-05-2001")},
        {Variant(QStringLiteral("2009-04-10")), Variant(QStringLiteral("2009-04-15")), FechaRegularizacion, QStringLiteral("10-04-2009")},
        {Variant(QDate(1900, 1, 1)), Variant(QDate(2010, 3, 15)), FechaEstimada, QStringLiteral("15-03-2010")},
        {Variant(QDate(1900, 1, 1)), Variant(QDate(1900, 1, 1)), FechaEstimada, NoAplica},
        {Variant(QDate(2000, 6, 1)), Variant(QDate(2000, 7, 1)), FechaEstimada, QStringLiteral("01-07-2000")},
        // No real date, whatever the reason: the estimate stands.
        {null, Variant(QDate(2010, 3, 15)), FechaEstimada, QStringLiteral("15-03-2010")},
        {Variant(QString()), Variant(QDate(2010, 3, 15)), FechaEstimada, QStringLiteral("15-03-2010")},
        {Variant(QStringLiteral("sin fecha")), Variant(QDate(2010, 3, 15)), FechaEstimada, QStringLiteral("15-03-2010")},
        {null, Variant(QStringLiteral("sin fecha")), FechaEstimada, NoAplica},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.real.toText().toStdString());
        const CorrectionLine line = correctionLine(c.real, c.estimated);
        EXPECT_EQ(line.caption, c.caption);
        EXPECT_EQ(line.date, c.date);
    }
}

TEST(SyntheticTexts, CopyListAndDates)
{
    // Duplicates are kept and a Null still takes a line with its dash, so three rows give three
    // lines, each closed by CR LF. An empty list gives no text at all.
    EXPECT_EQ(copyList({Variant(QStringLiteral("Operaciones")), Variant(QStringLiteral("Operaciones")), Variant::null()}),
              QStringLiteral(" - Operaciones\r\n - Operaciones\r\n - \r\n"));
    EXPECT_EQ(copyList({}), QString());
    EXPECT_EQ(reportDateLine(Variant(QDate(2009, 3, 9))), QStringLiteral("Fecha de Informe : 09-03-2009"));
    // An audit without its dates (Null or the stored empty date) leaves the places empty.
    for (const Variant &empty : {Variant::null(), Variant(QDate(1900, 1, 1)), Variant(QStringLiteral("1900-01-01"))}) {
        SCOPED_TRACE(empty.toText().toStdString());
        EXPECT_EQ(reportDateLine(empty), QStringLiteral("Fecha de Informe : "));
        EXPECT_EQ(studyPeriod(empty, empty), QStringLiteral("Fecha de Estudio :  al "));
    }
    // Each end of the period is blanked separately, so a missing end leaves the start in place.
    // The period uses slashes where the report date line uses dashes.
    EXPECT_EQ(studyPeriod(Variant(QDate(2009, 3, 2)), Variant(QDate(1900, 1, 1))),
              QStringLiteral("Fecha de Estudio : 02/03/2009 al "));
}

// Plain text of every item of `control`, in page order.
QStringList textsOf(Layout &layout, const QString &control)
{
    // One entry is added per printed item, so a control in a repeated band yields one text per
    // row, and a control that did not print yields an empty list. The size checks on the
    // considerations block depend on this.
    QStringList texts;
    for (const auto &page : layout.pages()->pages)
        for (const auto &item : page.items)
            if (item.control == control)
                texts << item.text.trimmed();
    return texts;
}

// Gives the layout its rows through DQVT and ties each field to the control named F plus the field
// name. Call it before run, on a layout that has a DQVT control.
void bind(Layout &layout, const QStringList &fields, const QList<qv::VariantList> &rows)
{
    layout.control(QStringLiteral("DQVT"))->setProperty(
        QStringLiteral("Recordset"), Variant(qv::ObjectPtr(std::make_shared<test::MemoryRecordset>(fields, rows))));
    for (const QString &f : fields) {
        // A field need not have a control of its own, so a missing one is skipped instead of
        // dereferenced.
        const auto control = layout.control(QLatin1Char('F') + f);
        if (control)
            control->setProperty(QStringLiteral("DataField"), f);
    }
}

// The three rows span two cycles and are chosen to take different branches: a real date that wins
// over the estimate, a Null real date, and a pair of dates that are both too early.
TEST(SyntheticLayouts, InternalAuditObservationBlock)
{
    const QStringList fields = {QStringLiteral("CicloId"), QStringLiteral("ProcesoId"), QStringLiteral("Observacion"),
                                QStringLiteral("ObservacionDescripcion"), QStringLiteral("Consecuencia"),
                                QStringLiteral("Recomendacion"), QStringLiteral("ComentarioAuditado"),
                                QStringLiteral("CorreccionEstimada"), QStringLiteral("CorreccionReal")};
    const Variant none = Variant::null();
    const QString rtfAnswer = QStringLiteral("{\\rtf1\\ansi\\f0 Respuesta \\b guardada\\b0\\par }");
    const QList<qv::VariantList> rows = {
        {1, 1, Variant("O1"), Variant("linea uno\r\nlinea dos"), Variant("Ruta C:\\temp\\new {x} fin"),
         Variant("abcd"), Variant("abcd"), Variant(QDate(2009, 4, 30)), Variant(QDate(2009, 4, 10))},
        {1, 2, Variant("O2"), Variant("d"), Variant("c"), Variant("Recomendar algo"), Variant(rtfAnswer),
         Variant(QDate(2009, 4, 30)), none},
        {2, 1, Variant("O3"), Variant("d"), Variant("c"), Variant(""), Variant("abcde"),
         Variant(QDate(1900, 1, 1)), Variant(QDate(2000, 5, 5))},
    };
    LayoutPtr layout = Layout::create(QStringLiteral("RC04R36"));
    bind(*layout, fields, rows);
    // The group sections take their fields here, since bind only links controls. Both must be set
    // before run.
    layout->section(QStringLiteral("GRPCicloIdH"))->setProperty(QStringLiteral("DataField"), QStringLiteral("CicloId"));
    layout->section(QStringLiteral("GRPProcesoIdH"))->setProperty(QStringLiteral("DataField"), QStringLiteral("ProcesoId"));
    layout->run();

    // The cycle changes from 1 to 2 at the third row, yet the count goes on to 3 instead of
    // restarting with the group.
    EXPECT_EQ(textsOf(*layout, QStringLiteral("FObservacionNumero")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(textsOf(*layout, QStringLiteral("FObservacionDescripcionRTF")).value(0),
              QStringLiteral("linea uno\nlinea dos"));
    EXPECT_EQ(textsOf(*layout, QStringLiteral("FConsecuenciaRTF")).value(0), QStringLiteral("Ruta C:\\temp\\new {x} fin"));
    // The first row's four characters and the third row's empty text both give way to the fixed
    // text.
    EXPECT_EQ(textsOf(*layout, QStringLiteral("FRecomendacionRTF")),
              (QStringList{SinRecomendacion, QStringLiteral("Recomendar algo"), SinRecomendacion}));
    EXPECT_EQ(textsOf(*layout, QStringLiteral("FComentarioAuditadoRTF")),
              (QStringList{SinRespuesta, QStringLiteral("Respuesta guardada"), QStringLiteral("abcde")}));
    EXPECT_EQ(textsOf(*layout, QStringLiteral("lblCorreccionEstimada")),
              (QStringList{FechaRegularizacion, FechaEstimada, FechaEstimada}));
    // Row one prints its real date, 10 April, over the estimate of 30 April. Row three's real date
    // in 2000 does not count and its estimate is the stored empty date, which leaves NoAplica.
    EXPECT_EQ(textsOf(*layout, QStringLiteral("FCorreccionEstimada")),
              (QStringList{QStringLiteral("10-04-2009"), QStringLiteral("30-04-2009"), NoAplica}));
    // The grown description pushes the rest of its block down.
    QHash<QString, QRect> first;
    // Controls repeat for every observation, so only the first rectangle of each is kept; a later
    // one would compare positions from different blocks.
    for (const auto &item : layout->pages()->pages.first().items)
        if (!first.contains(item.control))
            first.insert(item.control, item.rect);
    // QRect's bottom is the last row inside the rectangle, so the label may start directly beneath
    // the description but not above its end.
    EXPECT_GE(first.value(QStringLiteral("lblConsecuencia")).top(), first.value(QStringLiteral("FObservacionDescripcionRTF")).bottom());
}

TEST(SyntheticLayouts, SyntheticHeaderAndAnswers)
{
    const QString rtfAnswer = QStringLiteral("{\\rtf1\\ansi\\f0 Respuesta \\b guardada\\b0\\par }");
    struct Case
    {
        const char *layout;
        QString considerations;
        bool shown;
    } cases[] = {
        {"RC04R31", QStringLiteral("abc"), false},
        {"RC04R31", QStringLiteral("abcd"), true},
        {"RC04R34", Rtf3, false},
        {"RC04R35", Rtf4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.considerations.toStdString());
        LayoutPtr layout = Layout::create(QLatin1String(c.layout));
        // Only RC04R31 is given answer rows here; the other two layouts are run for their header
        // alone.
        const bool detail = QLatin1String(c.layout) == QLatin1String("RC04R31");
        if (detail)
            bind(*layout, {QStringLiteral("ComentarioAuditado")},
                 {{Variant("abcd")}, {Variant("abcde")}, {Variant(rtfAnswer)}});
        // The plain control is filled before run, and the result is read from its counterpart
        // ending in RTF, which the layout fills.
        layout->control(QStringLiteral("FObjetivoAuditoria"))->setProperty(QStringLiteral("Text"), QStringLiteral("Ruta C:\\temp\\new {x}\r\nsegunda"));
        layout->control(QStringLiteral("FCosideracionAuditoria"))->setProperty(QStringLiteral("Text"), c.considerations);
        layout->run();
        EXPECT_EQ(textsOf(*layout, QStringLiteral("FObjetivoAuditoriaRTF")).value(0),
                  QStringLiteral("Ruta C:\\temp\\new {x}\nsegunda"));
        // Counting items instead of comparing texts proves that the label and its box vanish
        // together when the considerations are too short.
        EXPECT_EQ(textsOf(*layout, QStringLiteral("lblCosideracionAuditoria")).size(), c.shown ? 1 : 0);
        EXPECT_EQ(textsOf(*layout, QStringLiteral("FCosideracionAuditoriaRTF")).size(), c.shown ? 1 : 0);
        if (detail)
            EXPECT_EQ(textsOf(*layout, QStringLiteral("FComentarioAuditado")),
                      (QStringList{SinRespuesta, QStringLiteral("abcde"), QStringLiteral("Respuesta guardada")}));
    }
}

} // namespace

namespace {

TEST(SyntheticLayouts, SummaryBoxesOnLetter)
{
    struct Case
    {
        const char *layout;
        bool scope;
        double fecha, lblFecha;
    } cases[] = {{"RC04R32", false, 9039, 8259}, {"RC04R33", true, 8968, 8189}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        LayoutPtr layout = Layout::create(QLatin1String(c.layout));
        Boxes b = boxesOf(*layout);
        // Letter paper is 8.5 inches wide, which at 1440 twips an inch makes 12240. The fitting
        // changes the boxes in b, which the checks below read.
        ASSERT_NO_THROW(fitSummary(b, 12240, c.scope));
        EXPECT_EQ(b[QStringLiteral("SMarcoH")].left, 500);
        // With its left edge at 500, the frame ends at 11240, which is 1000 short of the paper's
        // right edge.
        EXPECT_EQ(b[QStringLiteral("SMarcoH")].width, 10740);
        EXPECT_EQ(b[QStringLiteral("FFecha")].left, c.fecha);
        EXPECT_EQ(b[QStringLiteral("lblFecha")].left, c.lblFecha);
        EXPECT_EQ(b[QStringLiteral("lblAuditoresGerenteNombre")].left, 6271);
        EXPECT_EQ(b[QStringLiteral("lblAuditoresGerentePuesto")].left, 6271);
        // The scope layout also has an audit number, whose label and field must line up with the
        // date's label and field.
        if (c.scope) {
            EXPECT_EQ(b[QStringLiteral("FAuditoriaNumero")].left, c.fecha);
            EXPECT_EQ(b[QStringLiteral("lblAuditoriaNumero")].left, c.lblFecha);
        }
    }
}

} // namespace
