// The reader in force for rich-text controls.
#include "report/RichTextSeam.h"

#include <QTextDocument>

namespace qv::report {

namespace {
void plainReader(const QString &text, QTextDocument *doc)
{
    doc->setPlainText(text);
}
RichTextReader g_reader = &plainReader;
} // namespace

void setRichTextReader(RichTextReader reader)
{
    g_reader = reader ? reader : &plainReader;
}

void readRichText(const QString &text, QTextDocument *doc)
{
    g_reader(text, doc);
}

} // namespace qv::report
