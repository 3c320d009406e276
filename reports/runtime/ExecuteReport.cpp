// Output of a finished layout to the file FileSource names, by export format.
#include "runtime/CReportCategory.h"

namespace QvInformes {

bool CReportCategory::ExecuteReport()
{
    // Without a layout there is nothing to run.
    if (!mReport)
        return false;
    return false;
}

} // namespace QvInformes
