// A rich-text document reachable by name, standing in for a rich-text box:
// `TextRTF` and `Text` in and out, and a selection (`SelStart`, `SelLength`)
// in character positions. Callers that format paragraphs take it by reference.
#pragma once
#include "automation/Object.h"

#include <QPointer>
#include <QTextDocument>

#include <memory>

namespace qv::richtext {

class RichTextObject : public Object
{
public:
    // An object with a document of its own.
    RichTextObject();
    // An object over a document owned elsewhere (a control's); the document
    // must outlive its use through this object.
    explicit RichTextObject(QTextDocument *document);
    ~RichTextObject() override;

    QString className() const override { return QStringLiteral("RichTextObject"); }

    // Null only when a borrowed document has been deleted.
    QTextDocument *document() const { return m_document; }

    QString textRtf() const;
    void setTextRtf(const QString &rtf);
    // Plain text; a whole RTF document given here shows formatted, as in a
    // rich-text box.
    QString text() const;
    void setText(const QString &text);

    // The selection, clamped to the document: start in 0..length,
    // length so that start + length stays within the document.
    int selStart() const { return m_selStart; }
    int selLength() const { return m_selLength; }
    void setSelection(int start, int length);
    // Characters a position may address: the text and the paragraph marks
    // between paragraphs.
    int characterCount() const;

private:
    void addMembers();
    QTextDocument &doc() const;

    std::unique_ptr<QTextDocument> m_own;
    QPointer<QTextDocument> m_document;
    int m_selStart = 0;
    int m_selLength = 0;
};

} // namespace qv::richtext
