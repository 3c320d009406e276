// The reader in force for rich-text controls.
#include "report/RichTextSeam.h"

#include "richtext/RichText.h"

#include <QTextDocument>

namespace qv::report {

namespace {
// Whole RTF documents show formatted; anything else is plain text.
void defaultReader(const QString &text, QTextDocument *doc)
{
    if (qv::richtext::isRtf(text))
        qv::richtext::readRtf(text, doc);
    else
        doc->setPlainText(text);
}
RichTextReader g_reader = &defaultReader;
} // namespace

void setRichTextReader(RichTextReader reader)
{
    g_reader = reader ? reader : &defaultReader;
}

void readRichText(const QString &text, QTextDocument *doc)
{
    g_reader(text, doc);
}

} // namespace qv::report
