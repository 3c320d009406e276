// A small pull reader of XML in UTF-8, for the parts of a workbook: start
// and end tags (local names, attributes with entities decoded), text and
// CDATA, comments and processing instructions passed over. It reads its
// input in pieces, so a part is never held whole; a tag, a text run or a
// comment longer than kMaxToken, nesting deeper than kMaxDepth, a DTD or an
// encoding other than UTF-8 is refused. Tags must match; what follows the
// root may only be blanks, comments and instructions.
#pragma once
#include <QByteArrayView>
#include <QString>

#include <string>
#include <vector>

namespace qv::workbook::detail {

// Where the bytes come from: read() gives up to `max` bytes, 0 at the end
// and -1 on an error (which the owner of the source reports).
class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual qint64 read(char *data, qint64 max) = 0;
};

class XmlScanner
{
public:
    static constexpr qsizetype kMaxToken = 1 << 20;  // bytes
    static constexpr int kMaxDepth = 256;

    enum Token { StartElement, EndElement, Text, EndOfDocument, Invalid };

    explicit XmlScanner(ByteSource &source);

    Token next();
    // The element's name without its prefix (start and end tags).
    QByteArrayView name() const { return m_name; }
    // An attribute of the start tag by name without prefix; `found` false
    // (and an empty view) when the tag has none. Valid until next().
    QByteArrayView attribute(QByteArrayView localName, bool *found = nullptr) const;
    // A text run, entities decoded, line ends as "\n". Valid until next().
    QByteArrayView text() const { return m_text; }
    // Elements open, the current start tag's included.
    int depth() const { return int(m_open.size()); }

    // Why the reading stopped (Invalid); empty after a source error, which
    // its owner tells.
    QString error() const { return m_error; }
    bool sourceFailed() const { return m_sourceFailed; }
    // The line (from 1) where the scanner stands.
    qint64 line() const;

private:
    struct Attribute
    {
        QByteArrayView name;
        QByteArrayView value;
    };
    bool fill(qsizetype needed);
    qsizetype find(QByteArrayView what, qsizetype from);
    Token fail(const QString &why);
    Token failAtEnd(qsizetype found, const char *what);
    bool decode(const char *from, qsizetype size, std::string *out);
    Token readStartTag();
    Token readEndTag();
    bool checkDeclaration(QByteArrayView declaration);

    ByteSource &m_source;
    std::vector<char> m_buffer;
    qsizetype m_pos = 0;
    qsizetype m_end = 0;
    qint64 m_lines = 1;  // before m_buffer's first byte
    bool m_eof = false;
    bool m_sourceFailed = false;
    bool m_started = false;
    bool m_rootSeen = false;
    bool m_pendingEnd = false;
    bool m_failed = false;
    qint64 m_failLine = 0;
    QString m_error;

    QByteArrayView m_name;
    std::string m_nameCopy;  // an end tag's name outlives the pop
    std::vector<Attribute> m_attributes;
    std::vector<std::string> m_decoded;  // attribute values that held entities
    std::string m_text;
    // Open elements' qualified names, one after another, and where each starts.
    std::string m_openNames;
    std::vector<qsizetype> m_open;
};

} // namespace qv::workbook::detail
