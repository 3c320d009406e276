// Binding of the frame to the report engine, when the engine is built.
#include "runtime/ReportEngine.h"

#include "automation/AutomationError.h"

#ifdef QV_HAVE_REPORT
#include "report/Layout.h"
#include "report/Picture.h"
#endif

namespace QvInformes {
namespace {

// Holds two replaceable functions, one that makes layouts and one that loads pictures, and sends
// the public calls through them. Each sits in a function-local static that starts as the engine's
// own version, and a setter replaces it for later calls. Without QV_HAVE_REPORT the built-in
// versions can only throw.
qv::ObjectPtr engineLayout(const QString &layoutName)
{
#ifdef QV_HAVE_REPORT
    return qv::report::Layout::create(layoutName);
#else
    throw qv::AutomationError::standard(qv::AutomationError::CannotCreateObject,
                                        QStringLiteral("layout %1: no report engine in this build").arg(layoutName));
#endif
}

qv::Variant enginePicture(const QString &fileName)
{
#ifdef QV_HAVE_REPORT
    auto picture = qv::report::Picture::load(fileName);
    // A null picture or a null image falls through to error 481 below, the same end as in a build
    // without the engine.
    if (picture && !picture->image().isNull())
        return qv::ObjectPtr(picture);
#endif
    throw qv::AutomationError(481, {}, QStringLiteral("invalid picture: %1").arg(fileName));
}

LayoutFactory &layoutFactory()
{
    static LayoutFactory f = engineLayout;
    return f;
}

PictureLoader &pictureLoader()
{
    static PictureLoader l = enginePicture;
    return l;
}

} // namespace

qv::ObjectPtr CreateLayout(const QString &layoutName)
{
    qv::ObjectPtr layout = layoutFactory()(layoutName);
    // A factory put in from outside may return null instead of throwing; this turns that into the
    // same error, so callers need no null check.
    if (!layout)
        throw qv::AutomationError::standard(qv::AutomationError::CannotCreateObject,
                                            QStringLiteral("layout %1").arg(layoutName));
    return layout;
}

qv::Variant LoadPicture(const QString &fileName) { return pictureLoader()(fileName); }

void SetLayoutFactory(LayoutFactory factory) { layoutFactory() = factory ? std::move(factory) : engineLayout; }

void SetPictureLoader(PictureLoader loader) { pictureLoader() = loader ? std::move(loader) : enginePicture; }

} // namespace QvInformes
