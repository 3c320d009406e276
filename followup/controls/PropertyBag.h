// The container's store of a control's design-time properties: one key per
// property, each read and written with its default. A value equal to its
// default need not be stored, and a missing key reads as the default.
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace QvSeguimiento {

class PropertyBag
{
public:
    virtual ~PropertyBag();
    virtual QVariant ReadProperty(const QString &key, const QVariant &defaultValue) const = 0;
    virtual void WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue) = 0;
};

// A bag held in memory, as a stored screen layout would hold it; keeps the
// order of writing so that callers can see it.
class MemoryPropertyBag : public PropertyBag
{
public:
    QVariant ReadProperty(const QString &key, const QVariant &defaultValue) const override;
    void WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue) override;

    QVariantMap values;        // only the values that differ from their default
    QStringList writtenKeys;   // every key written, in order
};

} // namespace QvSeguimiento
