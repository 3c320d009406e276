// The text of one mail between DATA and the final ".": headers, body and
// attachments, as a MIME multipart with base64 parts or as a plain message
// followed by uuencoded files. Date and boundary can be injected for tests.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// What the composer needs of a CMail's properties.
struct MailMessage
{
    QString from;
    QString fromDisplayName;
    QString recipient;            // ";" list
    QString recipientDisplayName; // ";" list
    QString ccRecipient;
    QString ccDisplayName;
    QString replyToAddress;       // already "<address>"
    QString subject;
    QString message;
    QString contentBase;
    QString attachment;           // ";" list of paths
    int encodeType = 0;           // 0 MIME, 1 uuencode
    bool asHTML = false;
};

// Where the composed bytes go: the SMTP connection, or a buffer in tests.
class MailSink
{
public:
    virtual ~MailSink() = default;
    // Returns false when the connection failed; the composition then stops.
    virtual bool write(const QByteArray &bytes) = 0;
    virtual void status(const QString &text) { Q_UNUSED(text); }
    // Lets pending events run between attachment blocks; false stops.
    virtual bool pump() { return true; }
};

class MimeComposer
{
public:
    explicit MimeComposer(MailMessage message);

    void setDateText(const QString &text) { m_date = text; }
    void setBoundary(const QString &boundary) { m_boundary = boundary; }
    QString boundary() const { return m_boundary; }

    // Writes the whole message. False when the sink failed, or when an
    // attachment could not be read (`error` then says which and why).
    bool compose(MailSink &sink, QString *error = nullptr) const;

    // "dddd dd-mmm-yyyy hh:nn:ss" with the regional day and month names.
    static QString DateText(const QDateTime &when);
    // 37 characters, from the milliseconds since the system started.
    static QString NewBoundary();
    static QString RecipientHeader(const QString &addresses, const QString &names);
    // Lines of at most 998 characters, or of 998 bytes once in UTF-8 when
    // `utf8` (the body goes out in UTF-8 when it does not fit Latin-1).
    static QString PrepareBody(const QString &text, bool utf8 = false);
    static QByteArray EncodeBase64Bytes(const QByteArray &bytes);
    static QByteArray EncodeUULine(const QByteArray &bytes);
    static QString GetContentType(const QString &file,
                                  const QString &defaultType = QStringLiteral("application/octet-stream"));
    // The name after the last "/" or "\" of a path.
    static QString AttachmentFileName(const QString &path);
    // RFC 2047 encoded words when the text is not plain ASCII.
    static QString EncodeHeaderText(const QString &text);
    // "Name: text" for unstructured text (the subject), folded at blanks into
    // lines of at most 78 characters; a word too long for one line, and text
    // that is not plain ASCII, goes as encoded words.
    static QString FoldedHeader(const QString &name, const QString &text);
    // The `parameter` ("name", "filename") of an attachment's header: a quoted
    // string for a plain short name, otherwise RFC 2231 (UTF-8, percent
    // encoded, continued over lines when long). Starts with the tab.
    static QString FileNameParameter(const QString &parameter, const QString &fileName);
    // The path under which an attachment element is found on this system.
    static QString LocalPath(const QString &element);

private:
    bool sendFileContents(MailSink &sink, const QString &path, int mode, QString *error) const;

    MailMessage m_msg;
    QString m_date;
    QString m_boundary;
};
