// The paper list of the report categories: a fresh look at the printer's
// papers on every call, named from the table of Windows paper codes.
#include "runtime/CReportCategory.h"
#include "runtime/ReportFiles.h"

namespace QvInformes {
namespace {

CReportCategory::PaperSource &paperSource()
{
    static CReportCategory::PaperSource source = DefaultPrinterPapers;
    return source;
}

} // namespace

void CReportCategory::setPaperSource(PaperSource source)
{
    paperSource() = source ? std::move(source) : PaperSource(DefaultPrinterPapers);
}

void CReportCategory::LoadPaperNames() { mPaperNames = PaperNames(); }

qv::Variant CReportCategory::GetPapers()
{
    LoadPaperNames();
    return PaperList(paperSource()(), mPaperNames);
}

} // namespace QvInformes
