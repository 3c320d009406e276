// The server's replies read from the bytes a connection receives: lines end
// at LF (a CR before it dropped), "250-..." continues a reply and "250 ..."
// or a bare code ends it. A reply split over reads, or several in one, read
// the same; no line or reply may grow past a limit.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct SmtpReply
{
    QByteArray code; // three characters
    QString text;    // the lines' texts after their codes, trimmed, joined by a blank
    QString whole;   // the lines as received, joined by CR LF
};

class SmtpReplyReader
{
public:
    static constexpr qsizetype kDefaultLimit = 64 * 1024;

    // `limit`: the most characters a reply may hold, its lines together.
    explicit SmtpReplyReader(qsizetype limit = kDefaultLimit) : m_limit(limit) {}

    // Takes received bytes; returns the replies they complete, in order.
    // A reply over the limit is dropped whole, with a text for `errors`.
    QList<SmtpReply> read(const QByteArray &bytes, QStringList *errors);
    // Forgets a partial reply (a new connection).
    void clear();

private:
    qsizetype m_limit;
    QByteArray m_buffer;      // the start of a line not ended yet
    QList<QByteArray> m_lines; // the lines of a reply not ended yet
    qsizetype m_replySize = 0;
    bool m_dropping = false;  // the reply under way passed the limit
};
