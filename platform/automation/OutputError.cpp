// Out of line, so that the type is one across the libraries that throw and
// catch it.
#include "automation/OutputError.h"

namespace qv {

OutputError::OutputError(int number, QString source, QString description, QString cause)
    : AutomationError(number, std::move(source), std::move(description)), m_cause(std::move(cause))
{
}

OutputError::~OutputError() = default;

} // namespace qv
