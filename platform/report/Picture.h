// A loaded picture as report code hands it around (the logo): an image
// reachable by name, so it can travel in a Variant.
#pragma once
#include "automation/Object.h"

#include <QImage>

namespace qv::report {

class Picture : public qv::Object
{
public:
    explicit Picture(QImage image = {});
    QString className() const override { return QStringLiteral("QvReport.Picture"); }
    const QImage &image() const { return m_image; }
    // Reads an image file; a null picture when it cannot be read.
    static std::shared_ptr<Picture> load(const QString &fileName);

private:
    QImage m_image;
};

} // namespace qv::report
