// Composes the mail text: header block, prepared body, base64 or uuencoded
// attachments, streamed to a sink block by block.
#include "mail/MimeComposer.h"

#include "mail/MailText.h"
#include "system/RegionalSettings.h"
#include "system/SystemInfo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <time.h>

namespace {

constexpr int kMaxLine = 998;            // SMTP line limit, in characters
// Also 950 groups of 3 bytes, so a full block encodes without "=" padding and ends on a full line.
// The encoded blocks can therefore follow each other as one base64 text; a size that is no
// multiple of 57 would break that.
constexpr qsizetype kBase64Block = 2850; // 50 lines of 76 characters
// 45 bytes become 60 characters behind the length character "M" (32 + 45).
constexpr qsizetype kUULine = 45;
// 42 bytes make 56 base64 characters; with the 15 of the Latin-1 prefix and the closing "?=" that
// is 73. The next multiple of three, 45 bytes, would already give 77.
constexpr int kWordBytes = 42;           // keeps an encoded word within 75 characters

const QByteArray kCrLf("\r\n");

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 127)
            return false;
    }
    return true;
}

// RFC 2047 encoded words of at most 75 characters, one a line after the first.
QString encodedWords(const QString &text)
{
    // The charset is chosen once for the whole text, so all its words carry the same prefix.
    const bool latin1 = MMail::FitsLatin1(text);
    const QString prefix = latin1 ? QStringLiteral("=?iso-8859-1?B?") : QStringLiteral("=?utf-8?B?");
    QStringList words;
    QByteArray chunk;
    auto flush = [&] {
        if (!chunk.isEmpty())
            words << prefix + QString::fromLatin1(chunk.toBase64()) + QStringLiteral("?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character and never split between words.
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString ch = text.mid(i, len);
        const QByteArray bytes = latin1 ? ch.toLatin1() : ch.toUtf8();
        // The word is closed before a character that would overfill it, so the bytes of one
        // character never end up in two words, each of which must decode by itself. With 4-byte
        // characters a word closes at 40 bytes, since an eleventh would make 44.
        if (chunk.size() + bytes.size() > kWordBytes)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    // Folded: the blank that starts each continuation line is not part of the text.
    return words.join(QStringLiteral("\r\n "));
}

// `text` with a line break put before the blanks where a line would pass
// 78 characters (RFC 5322 folding: unfolded, the text is as it was), the
// first line already holding `used` characters. A line of blanks alone is
// never made.
QString foldAtBlanks(const QString &text, qsizetype used)
{
    constexpr int kFoldAt = 78;
    // Splitting at single blanks turns a run of blanks into empty words, which lets the loop put
    // back each blank exactly.
    const QStringList words = text.split(QLatin1Char(' '));
    QString out = words.first();
    qsizetype lineLength = used + out.size();
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString &w = words.at(i);
        // With 70 characters on the line, a word of 7 still fits (70 + 1 + 7 = 78) and one of 8
        // moves to the next line. An empty word never causes a break, since the new line might
        // then hold nothing but blanks. A word longer than 78 characters is not cut, which is why
        // callers check foldsWithinTheLimit first.
        if (!w.isEmpty() && lineLength + 1 + w.size() > kFoldAt && lineLength > used) {
            out += QStringLiteral("\r\n");
            lineLength = 0;
        }
        out += QLatin1Char(' ') + w;
        lineLength += 1 + w.size();
    }
    return out;
}

// Whether folding at blanks keeps every line of `text` within SMTP's limit.
bool foldsWithinTheLimit(const QString &text, qsizetype used)
{
    // `used` is counted against every word although only the first line starts with it. The test
    // thus errs towards refusing, and the callers then use encoded words.
    for (const QString &w : text.split(QLatin1Char(' ')))
        if (used + w.size() > kMaxLine - 2)
            return false;
    return true;
}

QString displayName(const QString &name, qsizetype used)
{
    // Room for the quotes and for the " <address>" that follows on the line.
    constexpr int kAddressRoom = 2 + 2 + 256;
    if (isAscii(name) && !MMail::HasControlCharacters(name) && foldsWithinTheLimit(name, used + kAddressRoom)) {
        // A quote inside the name must not close the quoted text early.
        QString escaped = name;
        // Backslashes are doubled first; in the other order the ones added before quotes would be
        // doubled too. The name a"b goes out as "a\"b".
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return foldAtBlanks(QLatin1Char('"') + escaped + QLatin1Char('"'), used);
    }
    // Written without quotes, because encoded words are not decoded inside a quoted string. Names
    // with control characters also come here, so a line break in a name stays inside the base64
    // text.
    return encodedWords(name);
}

QByteArray line(const QString &text)
{
    return MMail::AnsiBytes(text) + kCrLf;
}

quint32 millisecondsSinceStart()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The 32-bit value wraps after about 49.7 days, so it serves to vary the boundary and not to
    // measure time.
    return quint32(quint64(ts.tv_sec) * 1000 + quint64(ts.tv_nsec) / 1000000);
}

} // namespace

MimeComposer::MimeComposer(MailMessage message)
    : m_msg(std::move(message)), m_date(DateText(QDateTime::currentDateTime()))
{
    // The argument has been moved from, so the test must read m_msg. It is the same condition
    // under which compose() writes a multipart and needs the boundary.
    if (m_msg.encodeType == 0 && !m_msg.attachment.isEmpty())
        m_boundary = NewBoundary();
}

QString MimeComposer::DateText(const QDateTime &when)
{
    const auto &rs = qv::sys::RegionalSettings::current();
    const QDate d = when.date();
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns 7 into index 0 and leaves the
    // others as they are. value() gives an empty name where the list has no such entry.
    const QString day = rs.dayNames.value(d.dayOfWeek() % 7); // Sunday first
    const QString month = rs.shortMonthNames.value(d.month() - 1);
    return QStringLiteral("%1 %2-%3-%4 %5")
        .arg(day)
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(month)
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(when.time().toString(QStringLiteral("HH:mm:ss")));
}

QString MimeComposer::NewBoundary()
{
    // The top bit is set so that each number always has eight hex digits, which keeps the length
    // at 20 + 8 + 1 + 8 = 37. A clock reading of 0x10 gives 80000010 and FFFFFFEF. Base64 lines
    // contain neither "-" nor "_", so no line of an encoded attachment can look like the boundary.
    const quint32 first = millisecondsSinceStart() | 0x80000000u;
    const quint32 second = ~millisecondsSinceStart() | 0x80000000u;
    return QStringLiteral("----_=_NextPart_000_%1.%2")
        .arg(QString::number(first, 16).toUpper(), QString::number(second, 16).toUpper());
}

QString MimeComposer::EncodeHeaderText(const QString &text)
{
    return isAscii(text) ? text : encodedWords(text);
}

QString MimeComposer::FoldedHeader(const QString &name, const QString &text)
{
    // The length of this start, 9 for "Subject: ", is passed on as the room already taken on the
    // first line.
    const QString start = name + QStringLiteral(": ");
    // A line break of the text's own would start a header of its own.
    if (!isAscii(text) || MMail::HasControlCharacters(text) || !foldsWithinTheLimit(text, start.size())) {
        // Encoded words may be cut anywhere; each ends within 75 characters.
        return start + encodedWords(text);
    }
    return start + foldAtBlanks(text, start.size());
}

QString MimeComposer::FileNameParameter(const QString &parameter, const QString &fileName)
{
    // With 60 characters the longest line, the one for "filename", has 72 characters including the
    // tab and the quotes. Quotes and backslashes rule out the plain form because they would need
    // escaping in a quoted string.
    bool plain = fileName.size() <= 60;
    for (QChar c : fileName)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('"') && c != QLatin1Char('\\');
    if (plain)
        return QStringLiteral("\t%1=\"%2\"").arg(parameter, fileName);
    // RFC 2231: attribute characters as they are, every other byte as %XX.
    static const QByteArray kAttributeChars("!#$&+-.^_`|~");
    QStringList pieces; // each piece holds whole percent escapes
    QString piece;
    for (const char byte : fileName.toUtf8()) {
        const uchar b = uchar(byte);
        const bool keep = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')
                          || kAttributeChars.contains(char(b));
        // An "é" is the UTF-8 bytes C3 A9 and becomes "%C3%A9"; toUpper is there because arg()
        // writes hex digits in lower case.
        const QString unit = keep ? QString(QLatin1Char(char(b)))
                                  : QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        // A unit is one character or a whole "%XX", and it is added undivided: at 58 characters an
        // escape would make 61, so it opens the next piece.
        if (piece.size() + unit.size() > 60) {
            pieces << piece;
            piece.clear();
        }
        piece += unit;
    }
    pieces << piece;
    if (pieces.size() == 1)
        return QStringLiteral("\t%1*=utf-8''%2").arg(parameter, pieces.first());
    QStringList lines;
    // Gives lines such as filename*0*=utf-8''... and filename*1*=..., numbered from 0, with the
    // charset on the first alone. The piece is inserted by the last arg() call, together with the
    // charset; a further call would take an escape such as "%20" in it for a place marker.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        lines << QStringLiteral("\t%1*%2*=%3%4")
                     .arg(parameter)
                     .arg(i)
                     .arg(i == 0 ? QStringLiteral("utf-8''") : QString(), pieces.at(i));
    return lines.join(QStringLiteral(";\r\n"));
}

// Names belong to addresses by position, and there may be fewer names than addresses. "a@x;b@y"
// with the single name "Ann" gives "Ann" <a@x>, then on a line of its own <b@y>. An empty address
// list gives an empty text, by which compose() knows to leave out the Cc line.
QString MimeComposer::RecipientHeader(const QString &addresses, const QString &names)
{
    const QStringList list = MMail::SplitList(addresses);
    const QStringList nameList = MMail::SplitList(names);
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i < nameList.size()) {
            // The 4 is the width of "To: " or "Cc: " on the first line and of the four blanks that
            // start each later one.
            if (!nameList.at(i).isEmpty())
                out += displayName(nameList.at(i), 4);
            if (!out.isEmpty())
                out += QLatin1Char(' ');
        }
        out += QLatin1Char('<') + list.at(i) + QLatin1Char('>');
        if (i + 1 < list.size())
            out += QStringLiteral(", \r\n    ");
    }
    return out;
}

QString MimeComposer::PrepareBody(const QString &text, bool utf8)
{
    // How many UTF-16 units of `line` fill a line of kMaxLine bytes.
    const auto fitting = [utf8](const QString &line) -> qsizetype {
        // In Latin-1 one UTF-16 unit is one byte, so the unit count is the byte count.
        if (!utf8)
            return std::min<qsizetype>(line.size(), kMaxLine);
        qsizetype bytes = 0;
        qsizetype i = 0;
        while (i < line.size()) {
            const char16_t u = line.at(i).unicode();
            const bool pair = QChar::isHighSurrogate(u) && i + 1 < line.size() && line.at(i + 1).isLowSurrogate();
            // Bytes the character takes in UTF-8: "é" takes 2, "€" takes 3, and a surrogate pair
            // takes 4 for its two units. Stepping over both halves at once keeps a cut from
            // falling between them.
            const int width = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
            if (bytes + width > kMaxLine)
                break;
            bytes += width;
            i += pair ? 2 : 1;
        }
        return i;
    };
    if (text.isEmpty())
        return {};
    // Every kind of line break becomes CR LF, so that no line can hide a
    // lone "." from the transparency rule.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(breaks);
    QStringList out;
    for (QString rest : lines) {
        for (;;) {
            // The receiving server removes one leading dot from a line, so one is added. This runs
            // for each piece of a cut line, as the rest may begin with a dot as well, and before
            // measuring, so that the added dot counts towards the 998.
            if (rest.startsWith(QLatin1Char('.')))
                rest.prepend(QLatin1Char('.'));
            const qsizetype fits = fitting(rest);
            if (fits == rest.size()) {
                out << rest;
                break;
            }
            // The cut falls after the last blank that fits, and that blank stays at the end of the
            // line. Without a blank the line is cut at the limit: 1000 letters in a row become
            // lines of 998 and 2.
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), fits - 1);
            const qsizetype cut = blank >= 0 ? blank + 1 : fits;
            out << rest.left(cut);
            rest = rest.mid(cut);
        }
    }
    return out.join(QStringLiteral("\r\n"));
}

QByteArray MimeComposer::EncodeBase64Bytes(const QByteArray &bytes)
{
    const QByteArray b64 = bytes.toBase64();
    QByteArray out;
    out.reserve(b64.size() + (b64.size() / 76 + 1) * 2);
    // 58 bytes encode to 80 characters and give lines of 76 and 4. The last line also gets its CR
    // LF, so the caller can append the next block directly.
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        out.append(b64.constData() + i, qMin<qsizetype>(76, b64.size() - i));
        out.append(kCrLf);
    }
    // Reached for empty input alone. sendFileContents does not call this for an empty file, as its
    // loop then never runs.
    if (out.isEmpty())
        out = kCrLf;
    return out;
}

QByteArray MimeComposer::EncodeUULine(const QByteArray &bytes)
{
    // The length must fit in one character that carries 6 bits, hence at most 63; a longer input
    // gives an empty result.
    if (bytes.size() > 63)
        return {};
    // Zero becomes "`" and not the blank that 32 + 0 would give, so the encoded line holds no
    // blanks.
    auto uu = [](int v) { return char(v == 0 ? '`' : 32 + v); };
    QByteArray out;
    out.append(uu(int(bytes.size())));
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype n = qMin<qsizetype>(3, bytes.size() - i);
        const quint32 b0 = quint8(bytes.at(i));
        const quint32 b1 = n > 1 ? quint8(bytes.at(i + 1)) : 0;
        const quint32 b2 = n > 2 ? quint8(bytes.at(i + 2)) : 0;
        const quint32 bits = (b0 << 16) | (b1 << 8) | b2;
        out.append(uu((bits >> 18) & 63));
        out.append(uu((bits >> 12) & 63));
        // A last group of one byte needs two characters, one of two bytes needs three; "=" fills
        // it up to four. The single byte "A" gives "!00==", where "!" is the length 1. The length
        // character, not the filler, tells a decoder how many bytes count.
        if (n == 1) {
            out.append("==");
            continue;
        }
        out.append(uu((bits >> 6) & 63));
        if (n == 2) {
            out.append('=');
            continue;
        }
        out.append(uu(bits & 63));
    }
    return out;
}

QString MimeComposer::GetContentType(const QString &file, const QString &defaultType)
{
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return defaultType;
    const QString extension = file.mid(dot);
    static const QMimeDatabase db;
    // Asking for "x" plus the extension lets the extension alone decide, without patterns that
    // match whole file names. "report.pdf" is looked up as "x.pdf".
    const QList<QMimeType> types = db.mimeTypesForFileName(QStringLiteral("x") + extension);
    if (types.isEmpty() || !types.first().isValid())
        return defaultType;
    return types.first().name();
}

QString MimeComposer::AttachmentFileName(const QString &path)
{
    // Both separators are looked for and the later one wins. If there is none the index is -1, and
    // mid(0) returns the whole text.
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QString MimeComposer::LocalPath(const QString &element)
{
    if (QFileInfo::exists(element))
        return element;
    return qv::sys::nativePath(element);
}

// Mode 0 writes base64 blocks, any other mode uuencoded lines. `error` is filled for file failures
// only; when the sink refuses or pump() stops the send, it stays untouched, which lets a caller
// tell the two apart.
bool MimeComposer::sendFileContents(MailSink &sink, const QString &element, int mode,
                                    QString *error) const
{
    QFile file(LocalPath(element));
    auto fail = [&] {
        if (error)
            *error = QStringLiteral("%1: %2").arg(element, file.errorString());
        return false;
    };
    if (!file.open(QIODevice::ReadOnly))
        return fail();
    // The size is taken once. Bytes added to the file during the send are not sent, and a file
    // that became shorter ends in an empty read, which is reported as a failure.
    qint64 remaining = file.size();
    if (mode == 0) {
        while (remaining > 0) {
            const QByteArray block = file.read(qMin<qint64>(kBase64Block, remaining));
            if (block.isEmpty())
                return fail();
            remaining -= block.size();
            if (!sink.write(EncodeBase64Bytes(block)) || !sink.pump())
                return false;
        }
        return true;
    }
    int lines = 0;
    while (remaining > 0) {
        const QByteArray chunk = file.read(qMin<qint64>(kUULine, remaining));
        if (chunk.isEmpty())
            return fail();
        remaining -= chunk.size();
        // The length character of a 14-byte line is "."; unstuffed, the
        // server would drop it and the line would no longer decode.
        QByteArray encoded = EncodeUULine(chunk);
        if (encoded.startsWith('.'))
            encoded.prepend('.');
        if (!sink.write(encoded + kCrLf))
            return false;
        // Events get their turn after every 50 lines, here 2250 bytes of the file, so that the
        // small uuencoded lines do not each cost a pump.
        if (++lines % 50 == 0 && !sink.pump())
            return false;
    }
    return true;
}

// Headers and body go to the sink as one block, then the attachments in list order, then the
// closing boundary. The first failure ends it, and bytes already written are not taken back, so
// the receiver may hold an incomplete message.
bool MimeComposer::compose(MailSink &sink, QString *error) const
{
    const bool mime = m_msg.encodeType == 0;
    const bool multipart = mime && !m_msg.attachment.isEmpty();

    QByteArray head;
    head += line(QStringLiteral("Date: ") + EncodeHeaderText(m_date));
    QString from = QStringLiteral("From: ");
    if (!m_msg.fromDisplayName.isEmpty())
        from += displayName(m_msg.fromDisplayName, from.size()) + QLatin1Char(' ');
    head += line(from + QLatin1Char('<') + m_msg.from + QLatin1Char('>'));
    head += line(QStringLiteral("To: ") + RecipientHeader(m_msg.recipient, m_msg.recipientDisplayName));
    const QString cc = RecipientHeader(m_msg.ccRecipient, m_msg.ccDisplayName);
    if (!cc.isEmpty())
        head += line(QStringLiteral("Cc: ") + cc);
    if (!m_msg.replyToAddress.isEmpty())
        head += line(QStringLiteral("Reply-to: ") + m_msg.replyToAddress);
    head += line(FoldedHeader(QStringLiteral("Subject"), m_msg.subject));

    // Decided once from the whole message: the line limit of PrepareBody, the charset header and
    // the final conversion must all agree on it.
    const bool latin1 = MMail::FitsLatin1(m_msg.message);
    const QString body = PrepareBody(m_msg.message, !latin1);
    // A Latin-1 text with no code above 127 is sent as 7bit; a text that needs UTF-8 always holds
    // such a code and is sent as 8bit.
    bool eightBit = false;
    for (QChar c : m_msg.message)
        eightBit = eightBit || c.unicode() >= 128;

    if (mime) {
        head += line(QStringLiteral("MIME-Version: 1.0"));
        if (multipart) {
            head += line(QStringLiteral("Content-Type: multipart/mixed;"));
            head += line(QStringLiteral("\tboundary=\"%1\"").arg(m_boundary));
            head += kCrLf;
            // Text ahead of the first boundary is skipped by readers that know MIME and seen only
            // in those that do not.
            head += line(QStringLiteral("This is a multi-part message in MIME format. Since"));
            head += line(QStringLiteral("your mail reader does not understand this format,"));
            head += line(QStringLiteral("some or all of this message may not be legible."));
            head += kCrLf;
            head += line(QStringLiteral("--") + m_boundary);
        }
        // After a boundary these content headers describe the first part; without attachments they
        // still belong to the header block of the message.
        head += line(m_msg.asHTML ? QStringLiteral("Content-Type: text/html;")
                                  : QStringLiteral("Content-Type: text/plain;"));
        head += line(QStringLiteral("\tcharset=\"%1\"")
                         .arg(latin1 ? QStringLiteral("iso-8859-1") : QStringLiteral("utf-8")));
        head += line(QStringLiteral("Content-Transfer-Encoding: ")
                     + (eightBit ? QStringLiteral("8bit") : QStringLiteral("7bit")));
        if (m_msg.asHTML && !m_msg.contentBase.isEmpty())
            head += line(QStringLiteral("Content-Base: \"%1\"").arg(m_msg.contentBase));
    }
    // The empty line ends the headers; without it the body would be read as more of them.
    head += kCrLf;
    head += (latin1 ? body.toLatin1() : body.toUtf8()) + kCrLf + kCrLf;
    if (!sink.write(head))
        return false;

    for (const QString &element : MMail::SplitList(m_msg.attachment)) {
        // "a.txt;;b.txt" has an empty element in the middle, which names no file.
        if (element.isEmpty())
            continue;
        const QString name = AttachmentFileName(element);
        sink.status(QStringLiteral("Sending Attachment, ") + name + QStringLiteral("..."));
        if (!mime) {
            if (!sink.write(line(QStringLiteral("begin 600 ") + name)))
                return false;
            if (!sendFileContents(sink, element, 1, error))
                return false;
            // The lone "`" is a line of length zero, which ends the data before "end".
            if (!sink.write(line(QStringLiteral("`")) + line(QStringLiteral("end"))))
                return false;
            continue;
        }
        QByteArray part;
        part += line(QStringLiteral("--") + m_boundary);
        part += line(QStringLiteral("Content-Type: ") + GetContentType(name) + QLatin1Char(';'));
        part += line(FileNameParameter(QStringLiteral("name"), name));
        part += line(QStringLiteral("Content-Transfer-Encoding: base64"));
        part += line(QStringLiteral("Content-Disposition: attachment;"));
        part += line(FileNameParameter(QStringLiteral("filename"), name));
        part += kCrLf;
        if (!sink.write(part))
            return false;
        if (!sendFileContents(sink, element, 0, error))
            return false;
        if (!sink.write(kCrLf))
            return false;
    }
    // The two dashes after the boundary mark the end of the last part, so this is written once,
    // after all attachments.
    if (multipart && !sink.write(line(QStringLiteral("--") + m_boundary + QStringLiteral("--"))))
        return false;
    return true;
}
