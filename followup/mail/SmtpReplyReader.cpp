// Line splitting and reply joining of the SMTP reader, apart from the socket
// so that any byte stream can be read through it.
#include "mail/SmtpReplyReader.h"

#include "mail/MailText.h"

void SmtpReplyReader::clear()
{
    m_buffer.clear();
    m_lines.clear();
    m_replySize = 0;
    m_dropping = false;
}

QList<SmtpReply> SmtpReplyReader::read(const QByteArray &bytes, QStringList *errors)
{
    QList<SmtpReply> replies;
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', from);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        m_buffer += QByteArray::fromRawData(bytes.constData() + from, end - from);
        from = nl < 0 ? bytes.size() : nl + 1;
        // No reply is this long; a server that sends one is not allowed to
        // fill the memory with it.
        if (!m_dropping && m_replySize + m_buffer.size() > m_limit) {
            if (errors)
                *errors << QStringLiteral("The SMTP Host sent a reply of over %1 characters: %2")
                               .arg(m_limit)
                               .arg(MMail::PrintableExcerpt(
                                   QString::fromLatin1((m_lines.isEmpty() ? m_buffer : m_lines.first()).left(200))));
            m_lines.clear();
            m_replySize = 0;
            m_dropping = true;
        }
        if (m_dropping)
            m_buffer.truncate(4); // enough to tell whether the line continues the reply
        if (nl < 0)
            continue;

        QByteArray raw = m_buffer;
        m_buffer.clear();
        if (raw.endsWith('\r'))
            raw.chop(1);
        // "250-..." continues a reply; "250 ..." or a bare code ends it.
        const bool ends = raw.size() < 4 || raw.at(3) != '-';
        if (m_dropping) {
            m_dropping = !ends;
            continue;
        }
        m_replySize += raw.size();
        m_lines << raw;
        if (!ends)
            continue;
        if (raw.size() >= 3) { // shorter carries no code
            SmtpReply reply;
            reply.code = raw.left(3);
            QStringList texts, lines;
            for (const QByteArray &l : std::as_const(m_lines)) {
                const QString line = QString::fromLatin1(l);
                lines << line;
                // The "-" that continues a reply is no part of its text.
                texts << MMail::TrimBlanks(line.mid(line.size() > 3 && line.at(3) == QLatin1Char('-') ? 4 : 3));
            }
            reply.whole = lines.join(QStringLiteral("\r\n"));
            reply.text = MMail::TrimBlanks(texts.join(QLatin1Char(' ')));
            replies << reply;
        }
        m_lines.clear();
        m_replySize = 0;
    }
    return replies;
}
