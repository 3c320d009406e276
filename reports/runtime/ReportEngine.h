// The two things of the report engine the frame needs beyond members by
// name: a new instance of a layout by its name, and a picture loaded from a
// file. Bound to platform/report when it is built; tests put their own in.
#pragma once
#include "automation/Object.h"

#include <functional>

namespace QvInformes {

using LayoutFactory = std::function<qv::ObjectPtr(const QString &layoutName)>;
using PictureLoader = std::function<qv::Variant(const QString &fileName)>;

// Throws qv::AutomationError 429 naming the layout when none can be made.
qv::ObjectPtr CreateLayout(const QString &layoutName);
// Throws when the file cannot be read as a picture.
qv::Variant LoadPicture(const QString &fileName);

// An empty function puts the engine's own back.
void SetLayoutFactory(LayoutFactory factory);
void SetPictureLoader(PictureLoader loader);

} // namespace QvInformes
