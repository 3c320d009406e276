// The composed mail text: golden messages (date and boundary injected),
// body preparation, the encoders, recipient headers and content types.
#include "TestPrinters.h"
#include "mail/MailText.h"
#include "mail/MimeComposer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Compares MimeComposer's output with golden files and checks its static helpers one by one. A
// golden test takes the message from `baseMessage`, changes a few fields, composes it with a fixed
// date into a BufferSink and hands the collected bytes to `golden`. The sink accepts each write
// and keeps the status texts apart from the data, so a compared message holds nothing but composed
// bytes. The remaining tests either compose a small message and search it for one detail or call a
// helper directly with a known result.
class BufferSink : public MailSink
{
public:
    bool write(const QByteArray &bytes) override
    {
        data += bytes;
        return true;
    }
    void status(const QString &text) override { statuses << text; }
    QByteArray data;
    QStringList statuses;
};

// Has the shape that BoundaryAlwaysHasEightHexDigitsPerHalf demands of a generated boundary: 20
// fixed characters, then two halves of eight hex digits joined by a dot.
const QString kBoundary = QStringLiteral("----_=_NextPart_000_8000ABCD.FFFF5432");

// Returns the bytes of the golden file, or a marker holding its name when it can't be opened, so
// the comparison fails with the name in view. With the update variable set, `actual` is written to
// the file first and the comparison then matches what was just composed.
QByteArray golden(const QString &name, const QByteArray &actual)
{
    const QString path = QStringLiteral(MAIL_TEST_DIR "/golden/") + name;
    if (qEnvironmentVariableIsSet("QUOVANT_UPDATE_GOLDEN")) {
        // `out` is destroyed at the end of this block, which flushes and closes the file before it
        // is opened again for reading.
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden " + name.toUtf8() + ">");
}

// Fills a file with a repeatable pattern (3, 10, 17, ...). Since 7 and 256 share no factor, 256
// consecutive bytes hold each byte value once, zero and line breaks included. The file is closed
// on return, and it lives as long as `dir`.
QString writeFile(const QTemporaryDir &dir, const QString &name, qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) % 256);
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

MailMessage baseMessage()
{
    MailMessage m;
    m.from = QStringLiteral("auditor@banco.com");
    m.fromDisplayName = QStringLiteral("Auditor Interno");
    // Addresses and display names are two lists split at ";" and matched by position.
    m.recipient = QStringLiteral("jefe@banco.com;gerente@banco.com");
    m.recipientDisplayName = QStringLiteral("Jefe de Sucursal;Gerente");
    m.ccRecipient = QStringLiteral("auditor@banco.com");
    m.ccDisplayName = QStringLiteral("Auditor Interno");
    m.replyToAddress = QStringLiteral("<auditor@banco.com>");
    m.subject = QStringLiteral("Pedido de Regularizacion de Observacion");
    // The body holds a bare LF, a dot alone on its line, a CRLF and a line that begins with a dot,
    // so each composed message also passes through the line break and dot rules of PrepareBody.
    m.message = QStringLiteral("Buenos dias:\n.\nSe solicita regularizar la observacion 42.\r\n.Punto final");
    return m;
}

// Composes with the fixed boundary and returns what reached the sink. A failure is recorded with
// the composer's error text and the partial data is still returned, because a fatal ASSERT can't
// be used in a function that returns a value.
QByteArray compose(const MailMessage &m, const QString &date)
{
    MimeComposer composer(m);
    composer.setDateText(date);
    composer.setBoundary(kBoundary);
    BufferSink sink;
    QString error;
    EXPECT_TRUE(composer.compose(sink, &error)) << qPrintable(error);
    return sink.data;
}

TEST(MimeComposerGolden, PlainSevenBit)
{
    const QByteArray text = compose(baseMessage(), QStringLiteral("viernes 11-dic-2026 09:30:05"));
    EXPECT_EQ(text, golden(QStringLiteral("plain-7bit.eml"), text));
}

// The accented letters all exist in Latin-1, so the body goes out with one byte per character. The
// two searches after the golden comparison don't depend on the golden file and hold even while it
// is being rewritten.
TEST(MimeComposerGolden, EightBitLatin1)
{
    MailMessage m = baseMessage();
    m.fromDisplayName = QStringLiteral("José Pérez");
    m.subject = QStringLiteral("Regularización de Observación");
    m.message = QStringLiteral("Se solicita la corrección del área de créditos.");
    const QByteArray text = compose(m, QStringLiteral("sábado 12-dic-2026 10:00:00"));
    EXPECT_EQ(text, golden(QStringLiteral("eightbit.eml"), text));
    EXPECT_TRUE(text.contains("charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: 8bit"));
    EXPECT_TRUE(text.contains(QStringLiteral("corrección").toLatin1()));
}

TEST(MimeComposerGolden, MultipartWithBase64Attachment)
{
    QTemporaryDir dir;
    MailMessage m = baseMessage();
    // 57 bytes make one line of 76 base64 characters, and 2851 = 50 * 57 + 1. The single byte left
    // over gives the short last line.
    m.attachment = writeFile(dir, QStringLiteral("C06R01.pdf"), 2851);
    const QByteArray text = compose(m, QStringLiteral("viernes 11-dic-2026 09:30:05"));
    EXPECT_EQ(text, golden(QStringLiteral("multipart.eml"), text));

    // 2851 bytes: 50 lines of 76 characters and one of 4 ending in "==".
    const qsizetype start = text.indexOf("filename=\"C06R01.pdf\"\r\n\r\n") + 25;
    // The 25 added to `start` is the length of the searched text: 21 characters of filename
    // parameter and two CRLFs. The slice stops before the break that ends the data, so the last
    // line has no CR while the others keep theirs.
    const QList<QByteArray> lines = text.mid(start, text.indexOf("\r\n\r\n", start) - start).split('\n');
    ASSERT_EQ(lines.size(), 51);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lines.at(i).size(), 77) << i; // with the CR
    EXPECT_EQ(lines.last().size(), 4);
    EXPECT_TRUE(lines.last().endsWith("=="));
    EXPECT_TRUE(text.endsWith("--" + kBoundary.toLatin1() + "--\r\n"));
}

// Composes by hand instead of through `compose`, because the sink's status texts are needed
// afterwards. No boundary is set: the uuencoded form is checked to carry no MIME header.
TEST(MimeComposerGolden, UuencodedAttachment)
{
    QTemporaryDir dir;
    MailMessage m = baseMessage();
    m.encodeType = 1;
    m.attachment = writeFile(dir, QStringLiteral("anexo.bin"), 46);
    BufferSink sink;
    MimeComposer composer(m);
    composer.setDateText(QStringLiteral("viernes 11-dic-2026 09:30:05"));
    ASSERT_TRUE(composer.compose(sink));
    EXPECT_EQ(sink.data, golden(QStringLiteral("uuencoded.eml"), sink.data));
    EXPECT_FALSE(sink.data.contains("MIME-Version"));
    // 46 bytes: a line of 45 ("M"), a line of 1 ("!", two characters, "=="), "`" and "end".
    const QList<QByteArray> tail = sink.data.mid(sink.data.indexOf("begin 600 anexo.bin\r\n")).split('\n');
    // Five lines plus the empty piece that `split` leaves after the last LF.
    ASSERT_EQ(tail.size(), 6);
    // 62 is the length character, 60 characters for 45 bytes (15 groups of three turned into four)
    // and the CR. The length character is 32 + 45 = 77, which is "M".
    EXPECT_EQ(tail.at(1).size(), 62);
    EXPECT_TRUE(tail.at(1).startsWith('M'));
    EXPECT_TRUE(tail.at(2).startsWith('!') && tail.at(2).endsWith("==\r") && tail.at(2).size() == 6);
    EXPECT_EQ(tail.at(3), QByteArray("`\r"));
    EXPECT_EQ(tail.at(4), QByteArray("end\r"));
    EXPECT_EQ(sink.statuses, QStringList{QStringLiteral("Sending Attachment, anexo.bin...")});
}

TEST(MimeComposer, BoundaryAlwaysHasEightHexDigitsPerHalf)
{
    // The first digit of each half is 8 or higher, so the top bit of the 32-bit value is set and
    // the number can't print with fewer than eight digits.
    static const QRegularExpression form(QStringLiteral("^----_=_NextPart_000_[89A-F][0-9A-F]{7}\\.[89A-F][0-9A-F]{7}$"));
    const QString boundary = MimeComposer::NewBoundary();
    EXPECT_EQ(boundary.size(), 37);
    EXPECT_TRUE(form.match(boundary).hasMatch()) << qPrintable(boundary);
}

// The euro sign is U+20AC, beyond the Latin-1 range that ends at U+00FF, so one such character
// moves the whole body to UTF-8. The date is a dummy because it isn't compared.
TEST(MimeComposer, BodyOutsideLatin1IsSentAsUtf8)
{
    MailMessage m = baseMessage();
    m.message = QStringLiteral("Multa de 100 € por demora");
    const QByteArray text = compose(m, QStringLiteral("d"));
    EXPECT_TRUE(text.contains("charset=\"utf-8\"\r\nContent-Transfer-Encoding: 8bit\r\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("100 € por").toUtf8()));
}

TEST(MimeComposer, QuotesInsideNamesAreEscaped)
{
    EXPECT_EQ(MimeComposer::RecipientHeader(QStringLiteral("a@b.com"), QStringLiteral("Ana \"la jefa\"")),
              QStringLiteral("\"Ana \\\"la jefa\\\"\" <a@b.com>"));
}

TEST(MimeComposer, ZeroByteAttachmentHasHeadersAndNoData)
{
    QTemporaryDir dir;
    MailMessage m = baseMessage();
    m.attachment = writeFile(dir, QStringLiteral("vacio.txt"), 0);
    const QByteArray text = compose(m, QStringLiteral("d"));
    EXPECT_TRUE(text.contains("Content-Type: text/plain;\r\n\tname=\"vacio.txt\"\r\n"));
    // The header's blank line is followed directly by the CRLF that belongs to the closing
    // boundary, with no base64 line between them.
    EXPECT_TRUE(text.contains("filename=\"vacio.txt\"\r\n\r\n\r\n--" + kBoundary.toLatin1() + "--\r\n"));
}

TEST(MimeComposer, UnreadableAttachmentStopsWithItsName)
{
    MailMessage m = baseMessage();
    m.attachment = QStringLiteral("/nonexistent/folder/informe.pdf");
    MimeComposer composer(m);
    BufferSink sink;
    QString error;
    EXPECT_FALSE(composer.compose(sink, &error));
    // The path and ": " are fixed; what follows is the reason, whose wording isn't compared.
    EXPECT_TRUE(error.startsWith(QStringLiteral("/nonexistent/folder/informe.pdf: "))) << qPrintable(error);
    // Without the closing boundary the bytes written so far can't pass for a finished multipart
    // message.
    EXPECT_FALSE(sink.data.contains("--" + kBoundary.toLatin1() + "--"));
}

// Both separators count on any platform, so a Windows path is cut correctly on a system where a
// backslash is an ordinary file name character.
TEST(MimeComposer, AttachmentNameAfterEitherSeparator)
{
    EXPECT_EQ(MimeComposer::AttachmentFileName(QStringLiteral("C:\\tmp\\a.pdf")), QStringLiteral("a.pdf"));
    EXPECT_EQ(MimeComposer::AttachmentFileName(QStringLiteral("/tmp/x/b.xlsx")), QStringLiteral("b.xlsx"));
    EXPECT_EQ(MimeComposer::AttachmentFileName(QStringLiteral("c.txt")), QStringLiteral("c.txt"));
}

TEST(MimeComposer, PrepareBodyTable)
{
    const QString a998(998, QLatin1Char('a'));
    struct Case
    {
        const char *name;
        QString in;
        QString out;
    };
    // The long inputs show where a line is cut at 998 characters. 2000 characters without a blank
    // become 998 + 998 + 4. In the 1100-character line the last blank within reach is the 500th
    // character, and it stays at the end of the first piece. The last case needs dots doubled
    // after the cutting: the cut puts the dot at the start of a new line, where a lone dot would
    // end the message.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"bare LF becomes CRLF", QStringLiteral("uno\ndos"), QStringLiteral("uno\r\ndos")},
        {"bare CR becomes CRLF", QStringLiteral("uno\rdos"), QStringLiteral("uno\r\ndos")},
        {"mixed breaks", QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("a\r\nb\r\nc\r\nd")},
        {"leading dot doubled", QStringLiteral(".oculto\r\nvisible"), QStringLiteral("..oculto\r\nvisible")},
        {"lone dot after LF", QStringLiteral("antes\n.\ndespues"), QStringLiteral("antes\r\n..\r\ndespues")},
        {"long line cut hard", QString(2000, QLatin1Char('x')),
         QString(998, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(998, QLatin1Char('x'))
             + QStringLiteral("\r\n") + QString(4, QLatin1Char('x'))},
        {"cut after the last blank", QString(499, QLatin1Char('a')) + QLatin1Char(' ') + QString(600, QLatin1Char('b')),
         QString(499, QLatin1Char('a')) + QStringLiteral(" \r\n") + QString(600, QLatin1Char('b'))},
        {"cut segment starting with a dot", a998 + QStringLiteral(".\r\nfin"),
         a998 + QStringLiteral("\r\n..\r\nfin")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MimeComposer::PrepareBody(c.in), c.out) << c.name;

    // A body sent in UTF-8 is cut by its bytes: SMTP's limit is in octets.
    const QString wide = QString(1200, QChar(0x20AC)); // three bytes each
    // 332 characters of three bytes make 996 bytes and one more would pass 998, so 1200 characters
    // give three full lines and one of 204.
    const QStringList lines = MimeComposer::PrepareBody(wide, true).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    for (const QString &line : lines)
        EXPECT_LE(line.toUtf8().size(), 998);
    EXPECT_EQ(lines.join(QString()), wide);
    // Each character takes two UTF-16 units. 249 of them fill 996 bytes, so 300 need a cut, and it
    // has to fall between pairs.
    const QString pairs = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(300); // four bytes each
    for (const QString &line : MimeComposer::PrepareBody(pairs, true).split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.toUtf8().size(), 998);
        EXPECT_FALSE(line.back().isHighSurrogate()) << "a pair is never split";
    }
}

// The first character is 32 plus the byte count, then three bytes become four six-bit values, each
// with 32 added. "Cat" gives "#" for 3 and the values 16, 54, 5 and 52, which print as "0V%T".
TEST(MimeComposer, UuencodeLines)
{
    // The last group of a line pads with "=" marks to four characters.
    EXPECT_EQ(MimeComposer::EncodeUULine(QByteArray("Cat")), QByteArray("#0V%T"));
    // A zero value is written as a backtick instead of a blank.
    EXPECT_EQ(MimeComposer::EncodeUULine(QByteArray(1, '\0')), QByteArray("!``=="));
    EXPECT_EQ(MimeComposer::EncodeUULine(QByteArray("ab")), QByteArray("\"86(="));
    // A six-bit length character can't express 64, and the result is empty.
    EXPECT_EQ(MimeComposer::EncodeUULine(QByteArray(64, 'x')), QByteArray());
    EXPECT_EQ(MimeComposer::EncodeBase64Bytes(QByteArray("ab")), QByteArray("YWI=\r\n"));
}

TEST(MimeComposer, RecipientHeaders)
{
    EXPECT_EQ(MimeComposer::RecipientHeader(QStringLiteral("a@b.com;c@d.com"), QStringLiteral("Ana;Carlos")),
              QStringLiteral("\"Ana\" <a@b.com>, \r\n    \"Carlos\" <c@d.com>"));
    // An empty name at a later position leaves one extra blank.
    EXPECT_EQ(MimeComposer::RecipientHeader(QStringLiteral("a@b.com;c@d.com"), QStringLiteral("Ana;")),
              QStringLiteral("\"Ana\" <a@b.com>, \r\n     <c@d.com>"));
    EXPECT_EQ(MimeComposer::RecipientHeader(QStringLiteral("a@b.com"), QString()), QStringLiteral("<a@b.com>"));
    // The five Latin-1 bytes of the name become eight base64 characters. An encoded word stands
    // without the quotes that surround a plain name.
    EXPECT_EQ(MimeComposer::RecipientHeader(QStringLiteral("a@b.com"), QStringLiteral("Núñez")),
              QStringLiteral("=?iso-8859-1?B?TvrxZXo=?= <a@b.com>"));
}

TEST(MimeComposer, HeaderWordsStayShortAndDecodeBack)
{
    const QString text = QStringLiteral("Observación € pendiente de regularización en la sucursal número 12");
    const QString encoded = MimeComposer::EncodeHeaderText(text);
    QByteArray decoded;
    // 75 characters is the limit RFC 2047 sets for one encoded word. Longer text is spread over
    // several words, each on a folded line that starts with a blank.
    for (const QString &word : encoded.split(QStringLiteral("\r\n "))) {
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith(QStringLiteral("=?utf-8?B?")) && word.endsWith(QStringLiteral("?=")));
        // 10 is the length of the "=?utf-8?B?" prefix, and 12 adds the closing "?=". The bytes of
        // all words are joined before the text is read as UTF-8.
        decoded += QByteArray::fromBase64(word.mid(10, word.size() - 12).toLatin1());
    }
    EXPECT_EQ(QString::fromUtf8(decoded), text);
    EXPECT_EQ(MimeComposer::EncodeHeaderText(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(MimeComposer, ContentTypesByExtension)
{
    EXPECT_EQ(MimeComposer::GetContentType(QStringLiteral("C06R01.pdf")), QStringLiteral("application/pdf"));
    EXPECT_EQ(MimeComposer::GetContentType(QStringLiteral("notas.txt")), QStringLiteral("text/plain"));
    EXPECT_EQ(MimeComposer::GetContentType(QStringLiteral("sin-extension")),
              QStringLiteral("application/octet-stream"));
    // The second argument is the answer for an extension that has no known type.
    EXPECT_EQ(MimeComposer::GetContentType(QStringLiteral("x.qqzzyy"), QStringLiteral("x/y")), QStringLiteral("x/y"));
}

TEST(MailText, LoginCodings)
{
    EXPECT_EQ(MMail::EncodeBase64Text(QStringLiteral("usuario")), QStringLiteral("dXN1YXJpbw=="));
    EXPECT_EQ(MMail::DecodeBase64Text(QStringLiteral("VXNlcm5hbWU6")), QStringLiteral("Username:"));
    EXPECT_EQ(MMail::DecodeBase64Text(QStringLiteral("YQ==")), QStringLiteral("a"));
    EXPECT_EQ(MMail::DecodeBase64Text(QStringLiteral("YWI=")), QStringLiteral("ab"));
    // A character outside the base64 alphabet empties the whole result; the part before it isn't
    // returned.
    EXPECT_EQ(MMail::DecodeBase64Text(QStringLiteral("YW*=")), QString());
}

} // namespace
