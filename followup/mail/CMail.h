// CMail: the follow-up module's SMTP client as an automation class. The
// caller sets its properties and calls Send; the outcome comes back through
// the events SendSuccesful, SendFailed, Status and Progress. It never
// raises an error: refused values wait in a pending list that Send reports.
#pragma once
#include "automation/Object.h"

#include <QString>
#include <QStringList>
#include <memory>

class SmtpConnection;

class CMail : public qv::Object
{
public:
    enum VALIDATE_HOST_METHOD { VALIDATE_HOST_NONE = 0, VALIDATE_HOST_SYNTAX = 1, VALIDATE_HOST_PING = 2, VALIDATE_HOST_DNS = 3 };
    enum VALIDATE_METHOD { VALIDATE_NONE = 0, VALIDATE_SYNTAX = 1 };
    enum ENCODE_METHOD { MIME_ENCODE = 0, UU_ENCODE = 1 };

    CMail();
    ~CMail() override;
    QString className() const override { return QStringLiteral("QvSeguimiento.CMail"); }

    // Settings application name and section in the per-user store.
    static QString settingsSection();

    // Property setters, as the automation table calls them.
    void setSubject(const QString &v);
    void setFrom(const QString &v);
    void setFromDisplayName(const QString &v);
    void setCcDisplayName(const QString &v);
    void setCcRecipient(const QString &v);
    void setBccRecipient(const QString &v);
    void setEncodeType(qint64 v);
    void setRecipient(const QString &v);
    void setRecipientDisplayName(const QString &v);
    void setReplyToAddress(const QString &v);
    void setMessage(const QString &v);
    void setSMTPHost(QString &v); // may rewrite the argument
    void setSMTPPort(qint64 v);
    void setEmailAddressValidation(qint64 v);
    void setSMTPHostValidation(qint64 v);
    void setAttachment(const QString &v);
    void setConnectTimeout(qint64 v);
    void setMessageTimeout(qint64 v);
    void setConnectRetry(qint64 v);
    void setPersistentSettings(bool v);
    void setUsername(const QString &v);
    void setPassword(const QString &v);
    void setUseAuthentication(bool v);
    void setContentBase(const QString &v);
    void setAsHTML(bool v) { m_AsHTML = v; }

    void Shutdown() {}
    void Send();
    bool IsValidEmailAddress(const QString &address) const;
    QString GetContentType(const QString &file,
                           const QString &defaultType = QStringLiteral("application/octet-stream")) const;

    QStringList pendingErrors() const { return m_PendingErrors; }
    // Estimated bytes of the whole dialogue, for the progress figure.
    qint64 EstimateSendSize() const;

private:
    void registerMembers();
    void loadSettings();
    void save(const QString &key, const QString &value) const;
    void saveIfPersistent(const QString &key, const QString &value) const;
    void AddError(const QString &text);
    void RemoveError(const QString &text);
    // Refuses texts that would end a header line or command early.
    bool checkCharacters(const QString &value, const QString &property);
    bool setAddressList(const QString &value, QString &field, const QString &error, bool emptyAccepted);

    // The dialogue (CMailSend.cpp).
    void runSend();
    bool WaitFor(const bool &flag, int seconds);
    bool failedAfterWait(const bool &flag);
    void ReportFailure();
    void ReportTimeout();
    void ReportClosed();
    void status(const QString &text);
    friend class ConnectionSink;

    QString m_Subject, m_From, m_FromDisplayName, m_Recipient, m_RecipientDisplayName;
    QString m_CcRecipient, m_CcDisplayName, m_BccRecipient, m_ReplyToAddress, m_Message;
    QString m_SMTPHost, m_Attachment, m_ContentBase;
    qint64 m_SMTPPort = 0;
    qint64 m_ConnectTimeout = 0, m_MessageTimeout = 0, m_ConnectRetry = 0;
    qint64 m_EncodeType = 0;
    qint64 m_EmailAddressValidation = 0, m_SMTPHostValidation = 0;
    bool m_UseAuthentication = false, m_AsHTML = false, m_PersistentSettings = false;
    bool m_EightBit = false;
    QStringList m_PendingErrors;
    bool m_Aborted = false;
    std::unique_ptr<SmtpConnection> m_host; // exists only during a send
};
