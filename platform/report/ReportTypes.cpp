// Names of section and control kinds as layout files spell them.
#include "report/ReportTypes.h"

#include <array>
#include <utility>

namespace qv::report {

namespace {
// One table serves both directions, so a kind's name is spelled in one place. A new kind needs an
// entry and a higher array size: a size above the number of entries compiles, but leaves entries
// without a name.
const std::array<std::pair<SectionKind, const char *>, 7> kSections{{
    {SectionKind::ReportHeader, "ReportHeader"}, {SectionKind::PageHeader, "PageHeader"},
    {SectionKind::GroupHeader, "GroupHeader"},   {SectionKind::Detail, "Detail"},
    {SectionKind::GroupFooter, "GroupFooter"},   {SectionKind::PageFooter, "PageFooter"},
    {SectionKind::ReportFooter, "ReportFooter"},
}};
const std::array<std::pair<ControlKind, const char *>, 9> kControls{{
    {ControlKind::Label, "Label"},         {ControlKind::Field, "Field"},
    {ControlKind::RichText, "RichText"},   {ControlKind::Line, "Line"},
    {ControlKind::Shape, "Shape"},         {ControlKind::Picture, "Picture"},
    {ControlKind::SubReport, "SubReport"}, {ControlKind::PageBreak, "PageBreak"},
    {ControlKind::DataControl, "DataControl"},
}};
} // namespace

QString sectionKindName(SectionKind kind)
{
    for (const auto &[k, n] : kSections)
        if (k == kind)
            return QString::fromLatin1(n);
    // A kind that has no entry in the table gives an empty name.
    return {};
}

// The whole name has to match, but its case does not matter: "pageheader" finds PageHeader. When
// nothing matches, `*kind` keeps the value it had, so callers must look at the result before using
// it.
bool sectionKindFromName(const QString &name, SectionKind *kind)
{
    for (const auto &[k, n] : kSections)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    return false;
}

QString controlKindName(ControlKind kind)
{
    for (const auto &[k, n] : kControls)
        if (k == kind)
            return QString::fromLatin1(n);
    return {};
}

// Matches as section names do: "subreport" is found, "Sub Report" with a blank is not, and a miss
// leaves `*kind` untouched.
bool controlKindFromName(const QString &name, ControlKind *kind)
{
    for (const auto &[k, n] : kControls)
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            *kind = k;
            return true;
        }
    return false;
}

} // namespace qv::report
