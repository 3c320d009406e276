// The rich-text document object: name table over a QTextDocument.
#include "richtext/RichTextObject.h"

#include "automation/AutomationError.h"
#include "richtext/RichText.h"

#include <algorithm>

namespace qv::richtext {

// Lets a rich-text document be read and changed by property name, over a document it owns or one
// it borrows. Both constructors register the same properties, which forward to the typed getters
// and setters. Document access goes through doc(), which throws when the document is null, and
// replacing the content puts the selection back to the start.
RichTextObject::RichTextObject()
    : m_own(std::make_unique<QTextDocument>()), m_document(m_own.get())
{
    addMembers();
}

RichTextObject::RichTextObject(QTextDocument *document) : m_document(document)
{
    addMembers();
}

RichTextObject::~RichTextObject() = default;

void RichTextObject::addMembers()
{
    addProperty(QStringLiteral("TextRTF"), [this] { return Variant(textRtf()); },
                [this](const Variant &v) { setTextRtf(v.toText()); });
    addProperty(QStringLiteral("Text"), [this] { return Variant(text()); },
                [this](const Variant &v) { setText(v.toText()); });
    addProperty(QStringLiteral("SelStart"), [this] { return Variant(m_selStart); },
                [this](const Variant &v) {
                    // The value is limited to the int range before narrowing; otherwise 4294967301
                    // would wrap round to 5. Setting the start also empties the selection, so
                    // SelLength has to be set after SelStart.
                    setSelection(int(std::clamp<qint64>(v.toInt(), INT_MIN, INT_MAX)), 0);
                });
    addProperty(QStringLiteral("SelLength"), [this] { return Variant(m_selLength); },
                [this](const Variant &v) {
                    setSelection(m_selStart,
                                 int(std::clamp<qint64>(v.toInt(), INT_MIN, INT_MAX)));
                });
}

QTextDocument &RichTextObject::doc() const
{
    if (!m_document)
        throw AutomationError::standard(AutomationError::ObjectNotSet,
                                        QStringLiteral("the document of %1").arg(className()));
    return *m_document;
}

QString RichTextObject::textRtf() const
{
    return writeRtf(doc());
}

void RichTextObject::setTextRtf(const QString &rtf)
{
    readRtf(rtf, &doc());
    setSelection(0, 0);
}

QString RichTextObject::text() const
{
    return doc().toPlainText();
}

void RichTextObject::setText(const QString &text)
{
    readRtf(text, &doc());
    setSelection(0, 0);
}

int RichTextObject::characterCount() const
{
    // The document counts one more: the paragraph mark that ends it.
    return std::max(0, doc().characterCount() - 1);
}

void RichTextObject::setSelection(int start, int length)
{
    const int count = characterCount();
    // The start is clamped first because the room left for the length depends on it: with 10
    // characters, start 7 and length 9 give 7 and 3.
    m_selStart = std::clamp(start, 0, count);
    m_selLength = std::clamp(length, 0, count - m_selStart);
}

} // namespace qv::richtext
