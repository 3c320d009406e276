// Picture wrapper with its Width and Height in twips for report code.
#include "report/Picture.h"

namespace qv::report {

Picture::Picture(QImage image) : m_image(std::move(image))
{
    addProperty(QStringLiteral("Width"), [this] { return Variant(m_image.width() * 15); });
    addProperty(QStringLiteral("Height"), [this] { return Variant(m_image.height() * 15); });
}

std::shared_ptr<Picture> Picture::load(const QString &fileName)
{
    QImage img(fileName);
    return std::make_shared<Picture>(img);
}

} // namespace qv::report
