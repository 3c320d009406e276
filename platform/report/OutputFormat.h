// OutputFormat patterns of fields: numbers ("000", "#,##0", "#0.00",
// "$ ##,###,##0.00", "9999.99") and dates ("dd/mm/yyyy", "mmm-yyyy",
// "dddd, mmmm dd, yyyy", ...) in the regional settings. A pattern that
// does not fit the value (a number pattern on text) leaves the text.
#pragma once
#include "automation/Variant.h"

namespace qv::report {

QString formatValue(const Variant &value, const QString &pattern);

} // namespace qv::report
