// Shared vocabulary of the report engine: section and control kinds, the
// units (twips, 1/1440 inch) and the old-style colour values (0x00BBGGRR)
// that layouts and report code use.
#pragma once
#include <QColor>
#include <QString>

namespace qv::report {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class ControlKind { Label, Field, RichText, Line, Shape, Picture, SubReport, PageBreak, DataControl };

QString sectionKindName(SectionKind kind);
bool sectionKindFromName(const QString &name, SectionKind *kind);
QString controlKindName(ControlKind kind);
bool controlKindFromName(const QString &name, ControlKind *kind);

// A colour as report code writes it: RGB(r, g, b) = r + g*256 + b*65536.
inline QColor colorFromOle(qint64 v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}
inline qint64 oleFromColor(const QColor &c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

// Horizontal alignment codes: 0 left, 1 right, 2 centre.
// Vertical alignment codes: 0 top, 1 middle, 2 bottom.
// Summary codes (fields):
//   SummaryType    0 none, 1 grand total, 2 page total, 3 group total, 4 page count
//   SummaryFunc    0 sum, 1 average, 2 count, 3 minimum, 4 maximum
//   SummaryRunning 0 none, 1 within the group, 2 over the whole report
// Section NewPage: 0 none, 1 before, 2 after, 3 before and after.

} // namespace qv::report
