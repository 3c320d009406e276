// The in-memory property bag.
#include "controls/PropertyBag.h"

#include <QPixmap>

namespace QvSeguimiento {

PropertyBag::~PropertyBag() = default;

QVariant MemoryPropertyBag::ReadProperty(const QString &key, const QVariant &defaultValue) const
{
    return values.value(key, defaultValue);
}

void MemoryPropertyBag::WriteProperty(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    writtenKeys << key;
    // Pictures have no equality of their own: two empty ones are the same.
    const bool noPicture = value.metaType() == QMetaType::fromType<QPixmap>()
                           && defaultValue.metaType() == QMetaType::fromType<QPixmap>()
                           && value.value<QPixmap>().isNull() && defaultValue.value<QPixmap>().isNull();
    if (noPicture || value == defaultValue)
        values.remove(key);
    else
        values.insert(key, value);
}

} // namespace QvSeguimiento
