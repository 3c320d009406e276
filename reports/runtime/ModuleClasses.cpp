// Registration of the module's creatable classes by class name. CRTFJustify
// joins as soon as the rich-text part puts its class into this folder.
#include "automation/ClassRegistry.h"
#include "runtime/CObject.h"

#if __has_include("runtime/CRTFJustify.h")
#include "runtime/CRTFJustify.h"
#define QV_HAVE_CRTFJUSTIFY 1
#endif

namespace QvInformes {
QV_REGISTER_CLASS("QvInformes.CObject", CObject)
} // namespace QvInformes

#ifdef QV_HAVE_CRTFJUSTIFY
// The class may live in either namespace; both are opened here.
namespace qv::richtext {}
namespace QvInformes {
namespace registration {
using namespace ::qv;
using namespace ::qv::richtext;
using namespace ::QvInformes;
QV_REGISTER_CLASS("QvInformes.CRTFJustify", CRTFJustify)
} // namespace registration
} // namespace QvInformes
#endif
