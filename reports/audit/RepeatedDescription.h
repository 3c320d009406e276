// The detailed reports print an observation's description once for the
// run of rows it spans (one row per recommendation). Rows belong to the same
// observation by its key, not by equal text: two observations that happen
// to read alike both keep their description.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace QvInformes::audit {

class RepeatedDescription
{
public:
    // Key columns of an observation in the detail rows.
    static const QStringList &keyColumns();

    // The text to print for a row of the observation `key` (its key values
    // joined); empty when the previous row let through was the same observation.
    QString filter(const QString &key, const QString &description);

private:
    std::optional<QString> m_lastKey;
};

} // namespace QvInformes::audit
