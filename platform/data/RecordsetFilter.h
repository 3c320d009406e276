// The Filter text of a record set ("DiasAtraso >= 5 And RiesgoId = 2"):
// comparisons of a field with a number, a 'text', a #date# or Null, joined by
// And / Or, with parentheses; Like takes * or % as wildcards.
#pragma once
#include "automation/Variant.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace qv::data {

class RecordsetFilter
{
public:
    // `fieldIndex` resolves a name to a column (-1: none). Null with
    // `error` set when the text does not read as a filter.
    static std::shared_ptr<RecordsetFilter> parse(const QString &text,
                                                  const std::function<int(const QString &)> &fieldIndex,
                                                  QString *error);
    virtual ~RecordsetFilter() = default;
    virtual bool matches(const QList<Variant> &row) const = 0;
};

} // namespace qv::data
