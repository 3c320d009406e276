// Rich-text controls of the module's layouts show RTF formatted: the report
// engine reads them through the rich-text layer once this module is loaded
// (the engine alone shows them as plain text).
#ifdef QV_HAVE_RICHTEXT
#include "report/RichTextSeam.h"
#include "richtext/RichText.h"

#include <QTextDocument>

namespace QvInformes::audit {
namespace {

const bool readerInstalled = [] {
    qv::report::setRichTextReader([](const QString &text, QTextDocument *doc) {
        if (qv::richtext::isRtf(text))
            qv::richtext::readRtf(text, doc);
        else
            doc->setPlainText(text);
    });
    return true;
}();

} // namespace
} // namespace QvInformes::audit
#endif
