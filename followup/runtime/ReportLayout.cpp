// The list report's layout: the column table from RFields, the fitting of
// the widths to the paper by a fixed cascade, and the controls placed on
// the blank layout.
#include "runtime/CReport.h"

#include "automation/AutomationError.h"
#include "report/Fonts.h"
#include "report/ReportTypes.h"
#include "runtime/MFunciones.h"
#include "runtime/MFunctions.h"
#include "runtime/QvSeguimientoLog.h"
#include "system/Clock.h"

#include <QDateTime>
#include <cmath>

namespace QvSeguimiento {
namespace {

constexpr int kMargin = 360;
// Caption boxes stand this much narrower than their columns, leaving a gap.
constexpr int kCaptionGap = 15;
// A heading row of one line; a caption that wraps makes it taller.
constexpr int kCaptionHeight = 300;
// Headings are never set smaller than this, in points.
constexpr double kLeastCaptionSize = 7;
// Room above and below the lines of a heading row that wraps.
constexpr int kCaptionPadding = 30;

qint32 roundTwips(double v) { return qint32(std::nearbyint(v)); }

// The sets below share no code, so a column is resized by at most one type step of
// FitColumnsToPage. A code in none of them, such as 2, is left to the steps that take columns of
// every type.
bool isIn(int type, std::initializer_list<int> codes) { return std::find(codes.begin(), codes.end(), type) != codes.end(); }
bool isDate(const ReportColumn &c) { return isIn(c.DataType, {7, 133, 135}); }
bool isLongText(const ReportColumn &c) { return isIn(c.DataType, {201, 203}); }
bool isText(const ReportColumn &c) { return isIn(c.DataType, {8, 129, 200}); }
bool isMoney(const ReportColumn &c) { return c.DataType == 6; }
bool isNumber(const ReportColumn &c) { return isIn(c.DataType, {20, 14, 5, 3, 131, 16}); }

QString outputFormat(int dataType)
{
    switch (dataType) {
    case 2: return QStringLiteral("##,###,##0.00");
    case 3: return QStringLiteral("dd-mm-yyyy");
    case 4: return QStringLiteral("$ ##,###,##0.00");
    default: return {};
    }
}

// The old engine's control classes by the kinds this engine knows.
qv::report::ControlPtr addControl(qv::report::Layout &layout, const QString &section, const char *oldClass,
                                  const QString &name)
{
    static const QHash<QString, QString> kinds = {
        {QStringLiteral("DDActiveReports.Label"), QStringLiteral("Label")},
        {QStringLiteral("DDActiveReports.Field"), QStringLiteral("Field")},
        {QStringLiteral("DDActiveReports.Image"), QStringLiteral("Picture")},
        {QStringLiteral("DDActiveReports.Line"), QStringLiteral("Line")},
        {QStringLiteral("DDActiveReports.DataControl"), QStringLiteral("DataControl")},
    };
    qv::report::ControlKind kind;
    if (!qv::report::controlKindFromName(kinds.value(QString::fromLatin1(oldClass)), &kind))
        throw qv::AutomationError::standard(429, QString::fromLatin1(oldClass));
    return layout.section(section)->addControl(kind, name);
}

// The least width in twips `text` takes on at most two lines broken at
// blanks: its longest word alone, or the longer half of its best cut.
double twoLineWidth(const qv::report::FontSpec &font, const QString &text)
{
    // Runs of blanks count as one. With the whole text at 1000 and the two cuts of three words
    // giving 300 and 650, then 500 and 450, the longer halves are 650 and 500, so the result is
    // 500. A single word has no cut and keeps its full advance.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    double least = qv::report::lineAdvance(font, words.join(QLatin1Char(' ')));
    for (qsizetype cut = 1; cut < words.size(); ++cut)
        least = std::min(least, std::max(qv::report::lineAdvance(font, words.mid(0, cut).join(QLatin1Char(' '))),
                                         qv::report::lineAdvance(font, words.mid(cut).join(QLatin1Char(' ')))));
    return least;
}

} // namespace

// FitColumnsToPage may lower FontSize, and the fields follow it down, while the headings stop at
// the least size: a FontSize of 6 gives fields of 6 and bold headings of 7.
qv::report::FontSpec CReport::captionFont() const
{
    return {FontName, std::max<double>(FontSize, kLeastCaptionSize), true};
}

// WidenToCaptions measures this text and BuildLayout sets it, so both must take it from here, or
// the widths would be worked out for another heading than the one printed.
QString CReport::captionText(const ReportColumn &c) { return ShortenText(c.Caption, qint16(c.Caption.size())); }

// Moves width from columns with room to those too narrow for their captions, leaving the sum as it
// was. With widths of 3000 and 500 and needs of 1000 and 900, the spare is 2000 and the deficit
// 400: the first gives a fifth of its room, 400, and they end at 2600 and 900.
void CReport::WidenToCaptions()
{
    // What each column needs: its caption on two lines at the least size,
    // inside the box's gap and the room its text keeps from its neighbours.
    qv::report::FontSpec least = captionFont();
    least.size = kLeastCaptionSize;
    QList<qint32> need;
    qint64 deficit = 0, spare = 0;
    for (const ReportColumn &c : mColumns) {
        need << qint32(std::ceil(twoLineWidth(least, captionText(c)))) + 2 * qv::report::kTextInset + kCaptionGap + 1;
        deficit += std::max(0, need.last() - c.Width);
        spare += std::max(0, c.Width - need.last());
    }
    if (deficit == 0 || spare == 0)
        return;
    // The columns with room give it in proportion to their room; when they
    // have too little, the narrow ones get a share of it each.
    const double give = std::min(1.0, double(deficit) / spare);
    // At least one of the two factors is 1. With a spare of 100 against a deficit of 400, give is
    // 1 and take 0.25, so each narrow column gets a quarter of what it lacks.
    const double take = std::min(1.0, double(spare) / deficit);
    qint64 moved = 0;
    int roomiest = -1;
    for (int i = 0; i < mColumns.size(); ++i) {
        ReportColumn &c = mColumns[i];
        if (c.Width > need[i]) {
            const qint32 d = roundTwips((c.Width - need[i]) * give);
            c.Width -= d;
            moved += d;
            if (roomiest < 0 || c.Width - need[i] > mColumns[roomiest].Width - need[roomiest])
                roomiest = i;
        }
    }
    for (int i = 0; i < mColumns.size(); ++i) {
        ReportColumn &c = mColumns[i];
        if (c.Width < need[i]) {
            // Capped by what is still in hand: the rounded shares may add up to more than was
            // collected, and the sum of the widths would then grow.
            const qint32 d = std::min<qint64>(roundTwips((need[i] - c.Width) * take), moved);
            c.Width += d;
            moved -= d;
        }
    }
    // The rounding left over goes back where it came from, so the sum stays.
    if (roomiest >= 0)
        mColumns[roomiest].Width += qint32(moved);
    mTotalWidth = SumColumnWidths();
}

// Reads the columns from the first record on; a FieldWidth of -1 hides a column, 0 asks for an
// equal share and other values are percentages of the print width. The list is built aside and
// assigned at the end, so on false mColumns keeps its earlier content. When every record is hidden
// it returns true with no columns, and FitColumnsToPage then returns false.
bool CReport::LoadColumns()
{
    try {
        if (!RFields)
            return false;
        RFields->moveFirst();
        const int n = RFields->recordCount();
        if (n == 0)
            return false;
        const double p = printWidth();
        QList<ReportColumn> columns;
        for (; !RFields->isEOF(); RFields->moveNext()) {
            const qint64 percent = RFields->value(QStringLiteral("FieldWidth")).toInt();
            if (percent == -1)
                continue;
            ReportColumn c;
            c.FieldName = RFields->value(QStringLiteral("FieldName")).toText();
            c.Caption = RFields->value(QStringLiteral("Caption")).toText();
            c.DataType = int(RFields->value(QStringLiteral("DataType")).toInt());
            c.Alignment = int(RFields->value(QStringLiteral("Alignment")).toInt());
            if (percent != 0) {
                c.Width = roundTwips(percent * p / 100.0);
            } else {
                if (n == 1)
                    return false; // the equal share of no other column
                // The count n includes hidden records and the divisor is one less than it: with 5
                // records and a print width of 11520, a column without a percentage gets 11520 *
                // 25 / 100 = 2880 twips. The widths need not add up to the print width, as
                // FitColumnsToPage scales them later.
                c.Width = roundTwips(p * (100.0 / (n - 1)) / 100.0);
            }
            columns << c;
        }
        mColumns = columns;
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "CReport.LoadColumns:" << e.what();
    }
    return false;
}

// Sums in 64 bits and returns -1 when the total does not fit in 32. FitColumnsToPage then sees a
// total that seems to fit, skips its cascade and stops at its test for a total of zero or less.
qint32 CReport::SumColumnWidths() const
{
    qint64 sum = 0;
    for (const ReportColumn &c : mColumns)
        sum += c.Width;
    return sum > std::numeric_limits<qint32>::max() ? -1 : qint32(sum);
}

// Takes a fifth off the chosen columns and refreshes mTotalWidth, which fits() reads. Repeated
// passes compound: 1000 goes to 800, 640 and 512.
void CReport::shrink(const std::function<bool(const ReportColumn &)> &which)
{
    for (ReportColumn &c : mColumns)
        if (which(c))
            c.Width -= roundTwips(c.Width * 20 / 100.0);
    mTotalWidth = SumColumnWidths();
}

// Sets paper and margins, narrows the columns step by step until they fit, then scales them to the
// print width. It needs the columns from LoadColumns and must run before BuildLayout, which copies
// the paper, margins and print width set here and uses the final widths and FontSize.
bool CReport::FitColumnsToPage()
{
    try {
        qv::report::Printer &printer = mReport->printer();
        mTotalWidth = SumColumnWidths();
        printer.paperSize = PaperSize;
        printer.orientation = PaperOrientation;
        mReport->pageTopMargin = mReport->pageLeftMargin = mReport->pageRightMargin = mReport->pageBottomMargin = kMargin;
        mReport->printWidth = printer.paperWidth() - 2 * kMargin;
        const auto fits = [this] { return printWidth() >= mTotalWidth; };
        // Replaces the width of the chosen columns whatever it was, so a step can widen a narrow
        // column as well as cut a wide one; the total is refreshed for the next fits().
        const auto setAll = [this](const std::function<bool(const ReportColumn &)> &which,
                                   const std::function<qint32(const ReportColumn &)> &width) {
            for (ReportColumn &c : mColumns)
                if (which(c))
                    c.Width = width(c);
            mTotalWidth = SumColumnWidths();
        };
        const auto byName = [](int extra) {
            return [extra](const ReportColumn &c) { return CharsToTwips(int(c.FieldName.size()) + extra); };
        };
        // A lambda called on the spot, so that its returns leave only the cascade: the scaling
        // below is reached whichever step made the columns fit.
        [&] {
            if (fits())
                return;
            // Field names: a wide column to 50 characters, a narrow one to its name.
            for (ReportColumn &c : mColumns) {
                if (c.Width > 255)
                    c.Width = CharsToTwips(50);
                else if (c.Width < CharsToTwips(int(c.FieldName.size())))
                    c.Width = CharsToTwips(int(c.FieldName.size()));
            }
            mTotalWidth = SumColumnWidths();
            if (fits())
                return;
            setAll(isDate, [](const ReportColumn &) { return CharsToTwips(12); });
            if (fits())
                return;
            setAll(isLongText, [](const ReportColumn &) { return CharsToTwips(20); });
            if (fits())
                return;
            for (int pass = 0; pass < 3; ++pass)
                shrink(isText);
            setAll(isMoney, byName(6));
            if (fits())
                return;
            setAll(isNumber, byName(2));
            if (fits())
                return;
            FontSize -= 1;
            shrink([](const ReportColumn &) { return true; });
            if (fits())
                return;
            if (printer.orientation == 1 || printer.orientation == 0) {
                printer.orientation = 2;
                mReport->printWidth = printer.paperWidth() - 2 * kMargin;
            }
        }();
        // Shrinks or stretches every column so that together they fill the print width.
        mTotalWidth = SumColumnWidths();
        if (mTotalWidth <= 0)
            return false;
        // The excess as a percentage of the total, negative when there is room. A total of 20000
        // on a print width of 15000 gives 25, and a column of 8000 becomes 6000; a total of 10000
        // gives -50, and a column of 4000 becomes 6000.
        const double k = double(mTotalWidth - printWidth()) * 100.0 / mTotalWidth;
        for (ReportColumn &c : mColumns)
            c.Width -= roundTwips(c.Width * k / 100.0);
        mTotalWidth = SumColumnWidths();
        mReport->pageTopMargin = mReport->pageLeftMargin = mReport->pageRightMargin = mReport->pageBottomMargin = kMargin;
        mReport->printWidth = printer.paperWidth() - 2 * kMargin;
        // Comes after the scaling because it keeps the sum; scaled afterwards, the columns could
        // drop below their needs again.
        WidenToCaptions();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "CReport.FitColumnsToPage:" << e.what();
    }
    return false;
}

// Sets each caption's font through its pointer and returns the height for the whole row. The
// controls must already have their caption, font and width, since the wrapping is measured from
// them. An empty list gives the one-line height.
int CReport::fitCaptions(const QList<qv::report::ControlPtr> &captions) const
{
    qsizetype lines = 1;
    for (const qv::report::ControlPtr &c : captions) {
        // The largest size, in quarter points down to the least, at which the
        // caption takes two lines at most without a word broken; the
        // engine then sets it at that size as it is.
        const int width = qv::report::textWidth(*c);
        qv::report::FontSpec font = c->font;
        QList<qsizetype> starts;
        // From 9 points this tries 9, 8.75 and so on down to 7. The size ends below the least only
        // when no size passed, which is what the next test looks for; a start at 7.1 that fails
        // steps to 6.85 and is then set to 7.
        for (; font.size >= kLeastCaptionSize; font.size -= 0.25) {
            starts = qv::report::lineStarts(font, width, c->caption);
            if (starts.size() <= 2 && !qv::report::breaksInsideWord(c->caption, starts))
                break;
        }
        if (font.size < kLeastCaptionSize) {
            // A page too narrow for every caption: the least size, however
            // many lines it takes.
            font.size = kLeastCaptionSize;
            starts = qv::report::lineStarts(font, width, c->caption);
        }
        c->font = font;
        lines = std::max(lines, starts.size());
    }
    if (lines == 1)
        return kCaptionHeight;
    // Measured with the unreduced caption font, so the row has room for a caption that kept its
    // size. If three lines come to 600 twips, the row is 600 + 60 = 660.
    return std::max<int>(kCaptionHeight,
                         int(std::ceil(qv::report::linesHeight(captionFont(), lines))) + 2 * kCaptionPadding);
}

// Measures the text at the smallest size the label may be set in. A need of 7000 gives 8000; a
// need of 9000 gives 9000 where the room allows, else the room less the text inset, though never
// under 8000.
int CReport::informWidth(const qv::report::Control &inform, int room)
{
    constexpr int kDesigned = 8000;
    qv::report::FontSpec least = inform.font;
    least.size *= qv::report::kSmallestFit;
    const int needed = int(std::ceil(qv::report::lineAdvance(least, inform.caption))) + 1;
    return needed <= kDesigned ? kDesigned : std::min(needed, std::max(kDesigned, room - qv::report::kTextInset));
}

bool CReport::BuildLayout()
{
    try {
        // A fresh blank layout for every run, keeping the paper and the
        // fitted print width: controls never pile up on a reused object.
        auto fresh = std::make_shared<qv::report::Layout>(QStringLiteral("ARReport"));
        fresh->printer().paperSize = mReport->printer().paperSize;
        fresh->printer().orientation = mReport->printer().orientation;
        fresh->printWidth = mReport->printWidth;
        fresh->pageTopMargin = mReport->pageTopMargin;
        fresh->pageLeftMargin = mReport->pageLeftMargin;
        fresh->pageRightMargin = mReport->pageRightMargin;
        fresh->pageBottomMargin = mReport->pageBottomMargin;
        // Replaced before the controls are added, so after a later failure mReport is the new,
        // partly filled layout; only a true result means it is complete.
        mReport = fresh;
        qv::report::Layout &l = *mReport;
        const QString header = QStringLiteral("PageHeader"), detail = QStringLiteral("Detail"),
                      footer = QStringLiteral("PageFooter");
        l.addSection(qv::report::SectionKind::PageHeader, header);
        l.addSection(qv::report::SectionKind::Detail, detail);
        l.addSection(qv::report::SectionKind::PageFooter, footer);
        const int w = printWidth();
        const bool picture = hasPicture();
        l.section(header)->set(QStringLiteral("Height"), picture ? 2160 : 1440);
        l.section(detail)->set(QStringLiteral("Height"), 360);
        l.section(footer)->set(QStringLiteral("Height"), 360);
        const auto place = [](const qv::report::ControlPtr &c, QList<std::pair<const char *, qv::Variant>> props) {
            for (const auto &[name, value] : props)
                c->set(QString::fromLatin1(name), value);
        };
        if (picture)
            place(addControl(l, header, "DDActiveReports.Image", QStringLiteral("Logo")),
                  {{"Top", 0}, {"Left", 0}, {"Width", w}, {"Height", 720}, {"Picture", PictureReport},
                   {"PictureAlignment", 1}});
        if (!ReportTitle.isEmpty())
            place(addControl(l, header, "DDActiveReports.Label", QStringLiteral("Titulo")),
                  {{"Caption", ProperCase(ReportTitle.trimmed())}, {"FontName", FontName}, {"FontBold", true},
                   {"FontSize", 14}, {"FontUnderline", true}, {"Alignment", 2}, {"Width", w - 2880}, {"Left", 1440},
                   {"Top", picture ? 1080 : 360}});
        if (!mData)
            throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet, QStringLiteral("data"));
        mData->moveFirst();
        if (mData->isEOF())
            throw qv::AutomationError(3021, QStringLiteral("CReport.BuildLayout"), QStringLiteral("no rows"));
        // The left edge of the next column. It runs over the captions here and is reset before the
        // fields, so both rows use the same positions: widths of 3000 and 2000 put them at 0 and
        // 3000.
        mNextLeft = 0;
        const int captionTop = picture ? 1800 : 1080;
        const qv::report::FontSpec captionFace = captionFont();
        QList<qv::report::ControlPtr> captions;
        for (int i = 0; i < mColumns.size(); ++i) {
            const ReportColumn &c = mColumns[i];
            captions << addControl(l, header, "DDActiveReports.Label", QStringLiteral("lblTitle%1").arg(i));
            place(captions.last(),
                  {{"Caption", captionText(c)}, {"WordWrap", true}, {"MultiLine", true}, {"CanGrow", true},
                   {"BackStyle", 1}, {"VerticalAlignment", 1}, {"Alignment", 2}, {"Width", c.Width - kCaptionGap},
                   {"Height", kCaptionHeight}, {"Left", mNextLeft}, {"FontName", captionFace.name},
                   {"FontBold", true}, {"FontSize", captionFace.size}, {"ForeColor", 0xFFFFFF},
                   {"BackColor", 14467501}, {"Top", captionTop}});
            mNextLeft += c.Width;
        }
        // A caption wider than its box wraps rather than being cut: every
        // box of the row takes the height of the caption with the most lines.
        const int rowHeight = fitCaptions(captions);
        for (const qv::report::ControlPtr &c : captions)
            c->set(QStringLiteral("Height"), rowHeight);
        // The header grows by what the row gained, which keeps the 60 twips below it: a row of 660
        // without a picture gives 1440 + 360 = 1800, and the captions end at 1080 + 660 = 1740.
        l.section(header)->set(QStringLiteral("Height"), (picture ? 2160 : 1440) + rowHeight - kCaptionHeight);
        addControl(l, detail, "DDActiveReports.DataControl", QStringLiteral("RGDataControl"))
            ->set(QStringLiteral("Recordset"), qv::Variant(qv::ObjectPtr(mData)));
        mNextLeft = 0;
        for (const ReportColumn &c : mColumns) {
            // Maps 1 to 0 and 2 to 1; any other value, 0 included, becomes 2, the value the
            // captions use.
            const int align = c.Alignment == 1 ? 0 : c.Alignment == 2 ? 1 : 2;
            // The field is bound by the column's Caption, not its FieldName, which only names the
            // control; the records must therefore carry the captions as column names.
            place(addControl(l, detail, "DDActiveReports.Field", QStringLiteral("F") + c.FieldName),
                  {{"DataSource", QStringLiteral("RGDataControl")}, {"DataField", c.Caption}, {"MultiLine", true},
                   {"Alignment", align}, {"OutputFormat", outputFormat(c.DataType)}, {"Width", c.Width},
                   {"Left", mNextLeft}, {"Top", 50}, {"FontName", FontName}, {"FontBold", false},
                   {"FontSize", FontSize}});
            mNextLeft += c.Width;
        }
        // Read once, so that the date and the time in the footer belong to the same moment even
        // around midnight.
        const QDateTime now = qv::sys::now();
        place(addControl(l, footer, "DDActiveReports.Line", QStringLiteral("Line01")),
              {{"LineWeight", 2}, {"LineColor", 0}, {"LineStyle", 1}, {"X1", 0}, {"Y1", 0}, {"X2", w}, {"Y2", 0}});
        const qv::report::ControlPtr inform = addControl(l, footer, "DDActiveReports.Label", QStringLiteral("lblReportInform"));
        place(inform, {{"Caption", QStringLiteral("[ RC06R99] - [ Reporte Emitido por el Usuario : ") +
                                       QvInformes::GetWindowsUserName() + QStringLiteral(" el día ") +
                                       now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a las ") +
                                       now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" ]")},
                       {"FontName", FontName}, {"Alignment", 0}, {"WordWrap", false}, {"Left", 0}, {"Top", 0}});
        // One line, set smaller when it is long; wider than its 8,000 twips
        // only when even that does not hold it, up to the page numbers.
        inform->set(QStringLiteral("Width"), informWidth(*inform, w - 1700));
        place(addControl(l, footer, "DDActiveReports.Label", QStringLiteral("lblPaginas")),
              {{"Caption", QStringLiteral("Página")}, {"FontName", FontName}, {"Alignment", 0}, {"Width", 1000},
               {"Left", w - 1700}, {"Top", 0}});
        place(addControl(l, footer, "DDActiveReports.Field", QStringLiteral("txtPageNumber")),
              {{"FontName", FontName}, {"Alignment", 2}, {"Width", 360}, {"Left", w - 1080}, {"Top", 0},
               {"SummaryFunc", 9}, {"SummaryRunning", 2}, {"SummaryType", 4}});
        place(addControl(l, footer, "DDActiveReports.Label", QStringLiteral("lblDe")),
              {{"Caption", QStringLiteral("De")}, {"FontName", FontName}, {"Alignment", 0}, {"Width", 360},
               {"Left", w - 720}, {"Top", 0}});
        // Has the same SummaryFunc and SummaryType as txtPageNumber; SummaryRunning alone, 0 here
        // and 2 there, sets the total apart from the running number.
        place(addControl(l, footer, "DDActiveReports.Field", QStringLiteral("txtPageTotal")),
              {{"FontName", FontName}, {"Alignment", 2}, {"Width", 360}, {"Left", w - 360}, {"Top", 0},
               {"SummaryFunc", 9}, {"SummaryRunning", 0}, {"SummaryType", 4}});
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcQvSeguimiento) << "CReport.BuildLayout:" << e.what();
    }
    return false;
}

} // namespace QvSeguimiento
