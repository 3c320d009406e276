// The pull reader of workbook XML: a buffer refilled from the source as
// tokens need it (at most kMaxToken plus one piece), tokens cut by memchr.
#include "workbook/XmlScanner_p.h"

#include <algorithm>
#include <cstring>

namespace qv::workbook::detail {
namespace {

// Cuts a stream of UTF-8 XML into start tags, end tags and text, handed out one at a time by
// next(). fill() moves unread bytes to the front of the buffer, so pointers into it die with a
// refill while offsets from m_pos survive; find() and the tag reader therefore work in offsets.
// The names of open elements lie end to end in m_openNames, with their start offsets in m_open,
// and end tags are checked against them. Names and attribute values are views into scanner state,
// to be used before the next call of next(). The first failure is final.
constexpr qsizetype kPiece = 64 * 1024;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameEnd(char c)
{
    return isBlank(c) || c == '/' || c == '>' || c == '=';
}

// Cuts at the last colon, so "x:row" gives "row" and a name without a prefix comes back whole. The
// result is a view into the caller's bytes.
QByteArrayView localName(QByteArrayView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(':');
    return colon < 0 ? qualified : qualified.sliced(colon + 1);
}

// Relies on decode() having refused surrogates and values above 0x10FFFF. For example 0xE9 takes
// the two-byte branch: 0xC0 | 3 is 0xC3, and 0x80 | 0x29 is 0xA9.
void appendUtf8(std::string *out, char32_t cp)
{
    if (cp < 0x80) {
        out->push_back(char(cp));
    } else if (cp < 0x800) {
        out->push_back(char(0xC0 | (cp >> 6)));
        out->push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out->push_back(char(0xE0 | (cp >> 12)));
        out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (cp >> 18)));
        out->push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out->push_back(char(0x80 | (cp & 0x3F)));
    }
}

} // namespace

XmlScanner::XmlScanner(ByteSource &source) : m_source(source)
{
    // Only makes room; the first read from the source happens in next().
    m_buffer.resize(size_t(kPiece));
}

qint64 XmlScanner::line() const
{
    if (m_failed)
        return m_failLine;
    // m_lines holds the line ends already dropped from the buffer by fill(), so only those before
    // m_pos are left to count. This walks the consumed bytes on each call.
    return m_lines + std::count(m_buffer.data(), m_buffer.data() + m_pos, '\n');
}

// Makes at least `needed` bytes past m_pos available, when the source has
// them; keeps the bytes from m_pos on.
bool XmlScanner::fill(qsizetype needed)
{
    while (m_end - m_pos < needed && !m_eof) {
        if (m_pos > 0) {
            // These bytes are about to be overwritten, so their line ends have to be counted
            // before the move.
            m_lines += std::count(m_buffer.data(), m_buffer.data() + m_pos, '\n');
            std::memmove(m_buffer.data(), m_buffer.data() + m_pos, size_t(m_end - m_pos));
            m_end -= m_pos;
            m_pos = 0;
        }
        // Ensures a whole piece fits behind m_end, because the read below asks for kPiece bytes
        // whatever `needed` is. A source may return fewer, hence the loop.
        if (qsizetype(m_buffer.size()) - m_end < kPiece)
            m_buffer.resize(size_t(m_end + kPiece));
        const qint64 n = m_source.read(m_buffer.data() + m_end, kPiece);
        if (n < 0) {
            // Bytes already buffered are still served; next() reports the source's failure once
            // they run out or a token is cut short.
            m_sourceFailed = true;
            m_eof = true;
        } else if (n == 0) {
            m_eof = true;
        } else {
            m_end += qsizetype(n);
        }
    }
    return m_end - m_pos >= needed;
}

// The offset from m_pos of `what`, searching from `from`; reads on while
// it is not found, up to kMaxToken bytes. -1 at the end of the input, -2
// past kMaxToken.
qsizetype XmlScanner::find(QByteArrayView what, qsizetype from)
{
    for (;;) {
        const char *begin = m_buffer.data() + m_pos + from;
        const qsizetype available = m_end - m_pos - from;
        if (available >= what.size()) {
            const char *hit = what.size() == 1
                ? static_cast<const char *>(std::memchr(begin, what.front(), size_t(available)))
                : std::search(begin, begin + available, what.begin(), what.end());
            // The two searches report a miss differently: memchr with null, std::search with the
            // end of the range.
            if (hit && hit != begin + available) {
                const qsizetype at = qsizetype(hit - (m_buffer.data() + m_pos));
                // A hit beyond the limit counts as too long even though it was found, so the
                // outcome does not depend on how the pieces happened to fall.
                return at > kMaxToken ? -2 : at;
            }
            // Skips what has been searched but keeps the last what.size() - 1 bytes, since a
            // terminator may be split between two reads. With 100 bytes held and "-->" sought, the
            // search resumes at 98.
            from = std::max(from, m_end - m_pos - what.size() + 1);
        }
        if (m_end - m_pos > kMaxToken)
            return -2;
        // Asking for one byte more than is held forces a read. It may move the buffer, which is
        // why `begin` is worked out anew on each round.
        if (!fill(m_end - m_pos + 1))
            return -1;
    }
}

XmlScanner::Token XmlScanner::fail(const QString &why)
{
    if (m_failed)
        return Invalid;
    // When the source itself failed, `why` would only describe the consequence, such as a document
    // that seems to end early, so it is not recorded.
    if (!m_sourceFailed)
        m_error = why;
    // Must come before the two assignments below: line() returns m_failLine once m_failed is set,
    // and moving m_pos to m_end would count the rest of the buffer.
    m_failLine = line();
    m_failed = true;
    m_eof = true;
    m_pos = m_end;
    m_open.clear();
    return Invalid;
}

// Takes the negative result of find(): -2 becomes the message about length, anything else the one
// about a document that ends too soon.
XmlScanner::Token XmlScanner::failAtEnd(qsizetype found, const char *what)
{
    if (found == -2)
        return fail(QStringLiteral("%1 longer than %2 bytes").arg(QLatin1String(what)).arg(kMaxToken));
    return fail(QStringLiteral("the document ends inside %1").arg(QLatin1String(what)));
}

// Entities and line ends of a text or attribute value, into `out`.
bool XmlScanner::decode(const char *from, qsizetype size, std::string *out)
{
    const char *p = from;
    const char *end = from + size;
    while (p < end) {
        const char *amp = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
        const char *stop = amp ? amp : end;
        while (p < stop) {
            const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(stop - p)));
            out->append(p, size_t((cr ? cr : stop) - p));
            if (!cr)
                break;
            out->push_back('\n');
            // Both "\r\n" and a lone '\r' become one '\n'. The bound at `stop` keeps the look at
            // the following byte inside the run being copied.
            p = cr + 1 < stop && cr[1] == '\n' ? cr + 2 : cr + 1;
        }
        if (!amp)
            break;
        // The window of 12 bytes includes the '&' and the ';', leaving at most 10 characters
        // between them. It keeps a stray '&' from pairing with a distant semicolon.
        const char *semi = static_cast<const char *>(std::memchr(amp, ';', size_t(std::min<qsizetype>(end - amp, 12))));
        if (!semi) {
            fail(QStringLiteral("an '&' that starts no entity"));
            return false;
        }
        const QByteArrayView entity(amp + 1, semi - amp - 1);
        if (entity == "lt")
            out->push_back('<');
        else if (entity == "gt")
            out->push_back('>');
        else if (entity == "amp")
            out->push_back('&');
        else if (entity == "quot")
            out->push_back('"');
        else if (entity == "apos")
            out->push_back('\'');
        else if (entity.size() >= 2 && entity.front() == '#') {
            const bool hex = entity.at(1) == 'x';
            bool ok = false;
            const qlonglong cp = entity.sliced(hex ? 2 : 1).toLongLong(&ok, hex ? 16 : 10);
            // Zero, surrogates and values above 0x10FFFF are refused here, before the narrowing to
            // char32_t. "&#xE9;" passes as 233.
            if (!ok || cp <= 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                fail(QStringLiteral("a character reference &%1; that names no character").arg(QString::fromLatin1(entity)));
                return false;
            }
            appendUtf8(out, char32_t(cp));
        } else {
            fail(QStringLiteral("an unknown entity &%1;").arg(QString::fromLatin1(entity)));
            return false;
        }
        p = semi + 1;
    }
    return true;
}

// Without an encoding, or without a quoted value after it, the declaration is accepted, UTF-8
// being the default of XML. ASCII passes too, as it is a subset of UTF-8.
bool XmlScanner::checkDeclaration(QByteArrayView declaration)
{
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    // 8 is the length of "encoding"; the loop then steps over the '=' and blanks around it to
    // reach the opening quote.
    qsizetype q = at + 8;
    while (q < declaration.size() && (isBlank(declaration.at(q)) || declaration.at(q) == '='))
        ++q;
    if (q >= declaration.size() || (declaration.at(q) != '"' && declaration.at(q) != '\''))
        return true;
    const qsizetype close = declaration.indexOf(declaration.at(q), q + 1);
    const QByteArray name = declaration.sliced(q + 1, (close < 0 ? declaration.size() : close) - q - 1).toByteArray().toLower();
    if (name == "utf-8" || name == "utf8" || name == "us-ascii" || name == "ascii")
        return true;
    fail(QStringLiteral("encoding %1, where only UTF-8 is read").arg(QString::fromLatin1(name)));
    return false;
}

XmlScanner::Token XmlScanner::next()
{
    if (m_failed)
        return Invalid;
    // An element written as <a/> yields two tokens: readStartTag() returned StartElement and set
    // this flag, and the matching EndElement is made here without reading anything.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        // The name is copied out first because the next line cuts it off m_openNames, and m_name
        // must still have bytes to point at.
        m_nameCopy.assign(m_openNames, size_t(m_open.back()));
        m_openNames.resize(size_t(m_open.back()));
        m_open.pop_back();
        m_name = localName(QByteArrayView(m_nameCopy));
        return EndElement;
    }
    if (!m_started) {
        m_started = true;
        // The result is ignored on purpose: a shorter document is still examined with whatever
        // bytes it has.
        fill(4);
        const QByteArrayView head(m_buffer.data() + m_pos, m_end - m_pos);
        if (head.startsWith("\xEF\xBB\xBF"))
            m_pos += 3;
        else if (head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE") || (head.size() >= 2 && (head.at(0) == 0 || head.at(1) == 0)))
            return fail(QStringLiteral("UTF-16 text, where only UTF-8 is read"));
    }
    for (;;) {
        if (!fill(1)) {
            if (m_sourceFailed)
                return fail({});
            if (!m_open.empty())
                return fail(QStringLiteral("the document ends inside element %1").arg(QString::fromUtf8(localName(QByteArrayView(m_openNames).sliced(m_open.back())))));
            if (!m_rootSeen)
                return fail(QStringLiteral("no element in the document"));
            return EndOfDocument;
        }
        const char c = m_buffer[size_t(m_pos)];
        if (c != '<') {
            const qsizetype lt = find("<", 0);
            // Has to follow find(), which may have changed both m_pos and m_end. Without a '<' the
            // text runs to the end of the input, which is acceptable only for blanks outside the
            // root.
            const qsizetype size = lt >= 0 ? lt : m_end - m_pos;
            if (lt == -2)
                return failAtEnd(lt, "a text");
            if (m_open.empty()) {
                // Outside the root only blanks may stand.
                for (qsizetype i = 0; i < size; ++i)
                    if (!isBlank(m_buffer[size_t(m_pos + i)]))
                        return fail(QStringLiteral("text outside the document's element"));
                m_pos += size;
                continue;
            }
            if (lt < 0)
                return failAtEnd(lt, "a text");
            // Each Text token replaces m_text. A comment or CDATA section splits an element's text
            // into several tokens, so a caller wanting all of it must join them.
            m_text.clear();
            if (!decode(m_buffer.data() + m_pos, size, &m_text))
                return Invalid;
            m_pos += size;
            return Text;
        }
        // 9 is the length of "<![CDATA[", the longest opening compared below. Near the end of the
        // input fewer bytes may be there, hence the size check for `second`.
        fill(9);
        const QByteArrayView head(m_buffer.data() + m_pos, m_end - m_pos);
        const char second = head.size() > 1 ? head.at(1) : 0;
        if (second != '?' && second != '!' && second != '/')
            return readStartTag();
        if (second == '/')
            return readEndTag();
        if (head.startsWith("<?")) {
            const qsizetype close = find("?>", 2);
            if (close < 0)
                return failAtEnd(close, "a processing instruction");
            const QByteArrayView pi(m_buffer.data() + m_pos, close + 2);
            if (pi.startsWith("<?xml") && pi.size() > 5 && isBlank(pi.at(5)) && !checkDeclaration(pi))
                return Invalid;
            m_pos += close + 2;
        } else if (head.startsWith("<!--")) {
            // Starting at 4 keeps the opening's own dashes from closing the comment, as they would
            // in "<!-->". The other searches skip their openings likewise.
            const qsizetype close = find("-->", 4);
            if (close < 0)
                return failAtEnd(close, "a comment");
            m_pos += close + 3;
        } else if (head.startsWith("<![CDATA[")) {
            const qsizetype close = find("]]>", 9);
            if (close < 0)
                return failAtEnd(close, "a CDATA section");
            if (m_open.empty())
                return fail(QStringLiteral("text outside the document's element"));
            // Copied without decode(), since entities mean nothing inside CDATA: "&lt;" stays four
            // characters.
            m_text.assign(m_buffer.data() + m_pos + 9, size_t(close - 9));
            m_pos += close + 3;
            return Text;
        } else {
            // Anything else that begins with "<!" ends here. No document can thus declare entities
            // of its own, and decode() needs only the five predefined names and character
            // references.
            return fail(QStringLiteral("a document type declaration, which a workbook never has"));
        }
    }
}

XmlScanner::Token XmlScanner::readEndTag()
{
    const qsizetype close = find(">", 2);
    if (close < 0)
        return failAtEnd(close, "an end tag");
    QByteArrayView name(m_buffer.data() + m_pos + 2, close - 2);
    while (!name.isEmpty() && isBlank(name.back()))
        name.chop(1);
    if (m_open.empty())
        return fail(QStringLiteral("an end tag </%1> with no element open").arg(QString::fromUtf8(name)));
    const QByteArrayView open = QByteArrayView(m_openNames).sliced(m_open.back());
    // Compares qualified names, prefix included, so </row> does not close <x:row>. Blanks before
    // the '>' were trimmed above.
    if (name != open)
        return fail(QStringLiteral("an end tag </%1> where </%2> belongs").arg(QString::fromUtf8(name), QString::fromUtf8(open)));
    m_nameCopy.assign(open.data(), size_t(open.size()));
    m_openNames.resize(size_t(m_open.back()));
    m_open.pop_back();
    m_pos += close + 1;
    m_name = localName(QByteArrayView(m_nameCopy));
    return EndElement;
}

XmlScanner::Token XmlScanner::readStartTag()
{
    // The tag's end is the first '>' outside a quoted value.
    qsizetype i = 1;
    char quote = 0;
    for (;;) {
        // Everything buffered has been looked at. `i` counts from m_pos, so it stays right when
        // fill() moves the bytes, and `quote` carries the state across the refill.
        if (m_pos + i >= m_end) {
            if (i > kMaxToken)
                return failAtEnd(-2, "a tag");
            if (!fill(i + 1))
                return failAtEnd(-1, "a tag");
        }
        const char *begin = m_buffer.data() + m_pos + i;
        const char *end = m_buffer.data() + m_end;
        if (quote) {
            const char *q = static_cast<const char *>(std::memchr(begin, quote, size_t(end - begin)));
            // In <a b="x>y"> the quote at 5 sets i to 6, the closing one at 9 sets it to 10, and
            // the '>' there ends the tag; the one at 7 is passed over.
            i = q ? (q - m_buffer.data()) - m_pos + 1 : m_end - m_pos;
            if (q)
                quote = 0;
            continue;
        }
        const char *p = begin;
        while (p < end && *p != '>' && *p != '"' && *p != '\'')
            ++p;
        i = p - (m_buffer.data() + m_pos);
        if (p == end)
            continue;
        if (*p == '>')
            break;
        quote = *p;
        ++i;
    }
    // The '>' may lie past the limit within bytes already buffered, a case the check inside the
    // loop does not see.
    if (i > kMaxToken)
        return failAtEnd(-2, "a tag");
    // Raw pointers are fine from here on, as nothing below refills the buffer.
    const char *tag = m_buffer.data() + m_pos;
    const qsizetype size = i;  // up to the '>'
    const bool empty = size >= 2 && tag[size - 1] == '/';
    const qsizetype inner = empty ? size - 1 : size;
    qsizetype k = 1;
    while (k < inner && !isNameEnd(tag[k]))
        ++k;
    if (k == 1)
        return fail(QStringLiteral("a tag without a name"));
    if (m_rootSeen && m_open.empty())
        return fail(QStringLiteral("a second element after the document's element"));
    if (int(m_open.size()) >= kMaxDepth)
        return fail(QStringLiteral("elements nested more than %1 deep").arg(kMaxDepth));
    const QByteArrayView qualified(tag + 1, k - 1);
    m_attributes.clear();
    m_decoded.clear();
    while (k < inner) {
        while (k < inner && isBlank(tag[k]))
            ++k;
        if (k >= inner)
            break;
        const qsizetype nameStart = k;
        while (k < inner && !isNameEnd(tag[k]))
            ++k;
        const QByteArrayView attrName(tag + nameStart, k - nameStart);
        while (k < inner && isBlank(tag[k]))
            ++k;
        // A stray '/' also ends up here: it stops the name at once, leaving attrName empty, so the
        // loop cannot stall on it.
        if (attrName.isEmpty() || k >= inner || tag[k] != '=')
            return fail(QStringLiteral("an attribute without a value in <%1>").arg(QString::fromUtf8(qualified)));
        ++k;
        while (k < inner && isBlank(tag[k]))
            ++k;
        if (k >= inner || (tag[k] != '"' && tag[k] != '\''))
            return fail(QStringLiteral("an attribute value without quotes in <%1>").arg(QString::fromUtf8(qualified)));
        const char q = tag[k];
        const char *close = static_cast<const char *>(std::memchr(tag + k + 1, q, size_t(inner - k - 1)));
        if (!close)
            return fail(QStringLiteral("an attribute value without its closing quote in <%1>").arg(QString::fromUtf8(qualified)));
        QByteArrayView value(tag + k + 1, close - (tag + k + 1));
        if (value.contains('<'))
            return fail(QStringLiteral("a '<' inside an attribute value of <%1>").arg(QString::fromUtf8(qualified)));
        if (value.contains('&') || value.contains('\r')) {
            m_decoded.emplace_back();
            if (!decode(value.data(), value.size(), &m_decoded.back()))
                return Invalid;
        }
        // Until the pass below, `value` is the raw text even when a decoded copy exists, because
        // growing m_decoded may still move its strings.
        m_attributes.push_back({localName(attrName), value});
        k = (close - tag) + 1;
    }
    // Decoded values are pointed at once every one is made (the vector no
    // longer moves).
    size_t d = 0;
    // Repeats the test made while parsing, on the same raw values in the same order, so `d` meets
    // the right string. With values 1, a&amp;b and x&lt;y, the second takes m_decoded[0] and the
    // third m_decoded[1].
    for (Attribute &a : m_attributes)
        if (a.value.contains('&') || a.value.contains('\r'))
            a.value = QByteArrayView(m_decoded[d++]);
    // The offset is taken before the name is appended. After <a><bc>, m_openNames is "abc" and
    // m_open holds 0 and 1, so slicing from the last offset gives "bc".
    m_open.push_back(qsizetype(m_openNames.size()));
    m_openNames.append(qualified.data(), size_t(qualified.size()));
    m_name = localName(QByteArrayView(m_openNames).sliced(m_open.back()));
    m_rootSeen = true;
    m_pendingEnd = empty;
    // Steps past the '>' but leaves the tag's bytes in place, so the attribute views hold until a
    // later fill() moves them.
    m_pos += size + 1;
    return StartElement;
}

// Names are compared without prefix, so r:id is found as "id"; if two attributes share a local
// name, the first in the tag wins. `found` may be null, and tells an absent attribute from an
// empty one.
QByteArrayView XmlScanner::attribute(QByteArrayView name, bool *found) const
{
    for (const Attribute &a : m_attributes) {
        if (a.name == name) {
            if (found)
                *found = true;
            return a.value;
        }
    }
    if (found)
        *found = false;
    return {};
}

} // namespace qv::workbook::detail
