// Code-behind of the final audit report and the working papers: the date
// lines and rich texts of RC04R38/RC04R39, the outline numbers of their
// six chapters (A., 1., a)), the line numbers of the index sheet and the
// sheet numbers of the key sheets.
#include "report/Layout.h"
#include "report/OutputFormat.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportSettings.h"

#include <QDateTime>
#include <optional>

namespace QvInformes::audit {
namespace {

using qv::report::Layout;

// A control the layout lacks is skipped without a word, so the same handlers can serve layouts
// whose fields differ, as finalLetter does for two of them.
void setText(Layout &l, const char *name, const QString &text)
{
    if (const qv::report::ControlPtr c = l.control(QLatin1String(name)))
        c->setText(text);
}

// A missing control and an empty one both read as empty text, so callers need a single isEmpty
// test.
QString textOf(Layout &l, const char *name)
{
    const qv::report::ControlPtr c = l.control(QLatin1String(name));
    return c ? c->text() : QString();
}

// The report date as the host wrote it; nothing when it reads as no date.
std::optional<QDateTime> reportDate(Layout &l)
{
    // finalBody puts the report date into FFecha as text; it is read back here and turned into a
    // date again.
    const QString text = textOf(l, "FFecha").trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // An unreadable text may either throw or convert to an invalid date. Both cases end at the
    // nullopt below, so a bad date blanks the date lines instead of breaking off the formatting of
    // the section.
    try {
        const QDateTime d = qv::Variant(text).toDateTime();
        if (d.isValid())
            return d;
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

// Plain text wrapped under header A, escaped; an RTF document unchanged.
void showRichText(Layout &l, const char *source, const char *target)
{
    // The target is looked up first, so the source is neither read nor wrapped when there is
    // nowhere to show it. A missing source is wrapped as empty text.
    const qv::report::ControlPtr c = l.control(QLatin1String(target));
    if (c)
        c->set(QStringLiteral("TextRTF"),
               ReportFrame::wrapRichText(textOf(l, source), ReportFrame::RtfHeader::A));
}

void finalLetter(Layout &layout)
{
    layout.onFormat(QStringLiteral("PageHeader"), [](Layout &l) {
        const std::optional<QDateTime> d = reportDate(l);
        setText(l, "FAuditoriaMes", d ? qv::report::formatValue(qv::Variant(*d), QStringLiteral("mmmm, yyyy")) : QString());
    });
    // Without a readable date the line still prints the location followed by a comma and a blank,
    // whereas the month in the page header is cleared.
    layout.onFormat(QStringLiteral("GRPCabeceraH"), [](Layout &l) {
        const std::optional<QDateTime> d = reportDate(l);
        setText(l, "FFechaInforme",
                Settings().mEntidadLocation + QStringLiteral(", ") +
                    (d ? qv::report::formatValue(qv::Variant(*d), QStringLiteral("dddd, mmmm dd, yyyy")) : QString()));
        // The objective arrives with its placeholders already filled by finalBody; here it is just
        // wrapped.
        showRichText(l, "FObjetivoAuditoria", "FObjetivoAuditoriaRTF");
        showRichText(l, "FComentarioAuditoria", "FComentarioAuditoriaRTF");
    });
}

// Outline numbers of a chapter. Past the 26th letter a number field keeps
// the text it last showed while its counter goes on.
struct Outline
{
    // The counters hold the number last given, with 0 meaning none yet, so each handler increments
    // before it prints.
    int cycle = 0, process = 0, row = 0;
    // 1 gives "a", 26 gives "z", and 27 gives an empty text, which the callers take as the sign to
    // leave the field alone.
    static QString letter(int n) { return n >= 1 && n <= 26 ? QString(QChar(u'a' + n - 1)) : QString(); }
};

// Numbers come from the order in which sections are formatted, not from the rows' ids: the third
// row of the first process in the second cycle prints under "B. ", "1. " and "c) ". Rows must
// therefore arrive sorted by cycle and process, or a group that reappears would get a new number.
void outlineNumbers(Layout &layout, const char *rowField, bool richTexts, bool comment)
{
    // The handlers outlive this call, so they share the counters through a shared pointer; each
    // layout gets its own set.
    auto outline = std::make_shared<Outline>();
    layout.onFormat(QStringLiteral("ReportHeader"), [outline](Layout &) { *outline = Outline(); });
    layout.onFormat(QStringLiteral("GRPCicloIdH"), [outline](Layout &l) {
        ++outline->cycle;
        // A new cycle restarts both lower levels, and a new process restarts the rows. Without
        // these resets the second process would continue with the letter after the first one's
        // last row.
        outline->process = outline->row = 0;
        const QString a = Outline::letter(outline->cycle);
        if (!a.isEmpty())
            setText(l, "FCicloNumero", a.toUpper() + QStringLiteral(". "));
    });
    layout.onFormat(QStringLiteral("GRPProcesoIdH"), [outline](Layout &l) {
        ++outline->process;
        outline->row = 0;
        setText(l, "FProcesoNumero", QString::number(outline->process) + QStringLiteral(". "));
    });
    // rowField is captured as a bare pointer, so it must outlive the layout; the registrations
    // below pass string literals.
    layout.onFormat(QStringLiteral("Detail"), [outline, rowField, richTexts, comment](Layout &l) {
        ++outline->row;
        const QString a = Outline::letter(outline->row);
        if (!a.isEmpty())
            setText(l, rowField, a + QStringLiteral(") "));
        if (richTexts)
            showRichText(l, "FDescripcion", "FDescripcionRTF");
        if (comment)
            showRichText(l, "FComentarioAuditor", "FComentarioAuditorRTF");
    });
}

void indexLines(Layout &layout)
{
    auto counter = std::make_shared<int>(1);
    layout.onReportStart([counter](Layout &) { *counter = 1; });
    // The counter starts at 1 and moves before it is printed, so the first detail line is number
    // 2.
    layout.onFormat(QStringLiteral("Detail"), [counter](Layout &l) {
        ++*counter;
        setText(l, "FTareaPNro", QString::number(*counter));
    });
    layout.onFormat(QStringLiteral("GRPReporteF"), [counter](Layout &l) {
        // The four footer lines continue after the details: three details print 2, 3 and 4, then
        // the footers 5 to 8. The counter itself is left unchanged, so formatting the footer again
        // gives the same numbers.
        setText(l, "FFoot01Id", QString::number(*counter + 1));
        setText(l, "FFoot02Id", QString::number(*counter + 2));
        setText(l, "FFoot03Id", QString::number(*counter + 3));
        setText(l, "FFoot04Id", QString::number(*counter + 4));
    });
}

// The number belongs to the task group, not to the detail row, so a task with several observations
// keeps one number. The first group prints 1, as the counter starts at 0.
void keySheetNumbers(Layout &layout)
{
    auto counter = std::make_shared<int>(0);
    layout.onReportStart([counter](Layout &) { *counter = 0; });
    layout.onFormat(QStringLiteral("GRPTareaIdH"), [counter](Layout &l) {
        ++*counter;
        setText(l, "FTareaPNro", QString::number(*counter));
    });
    layout.onFormat(QStringLiteral("Detail"), [](Layout &l) {
        // No observation (id 0, or none) leaves the number column blank.
        bool whole = false;
        // toInt leaves the flag false for empty or non-numeric text, so "", "0" and "3a" are
        // blanked while "12" stays as it is.
        const int id = textOf(l, "FObservacionId").trimmed().toInt(&whole);
        if (!whole || id == 0)
            setText(l, "FObservacionId", QString());
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R38, finalLetter)
QV_REGISTER_LAYOUT_CODE(RC04R39, finalLetter)
QV_REGISTER_LAYOUT_CODE(RC04R38SR01, [](Layout &l) { outlineNumbers(l, "FObservacionNumero", true, true); })
QV_REGISTER_LAYOUT_CODE(RC04R38SR02, [](Layout &l) { outlineNumbers(l, "FObservacionNumero", false, false); })
QV_REGISTER_LAYOUT_CODE(RC04R38SR03, [](Layout &l) { outlineNumbers(l, "FTareaNumero", false, false); })
QV_REGISTER_LAYOUT_CODE(RC04R39SR01A, [](Layout &l) { outlineNumbers(l, "FObservacionNumero", true, false); })
QV_REGISTER_LAYOUT_CODE(RC04R39SR01B, [](Layout &l) { outlineNumbers(l, "FObservacionNumero", false, false); })
QV_REGISTER_LAYOUT_CODE(RC04R39SR01C, [](Layout &l) { outlineNumbers(l, "FTareaNumero", false, false); })
QV_REGISTER_LAYOUT_CODE(RC04R51, indexLines)
QV_REGISTER_LAYOUT_CODE(RC04R52, keySheetNumbers)
QV_REGISTER_LAYOUT_CODE(RC04R53, keySheetNumbers)

} // namespace QvInformes::audit
