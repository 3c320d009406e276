// CMail's properties: defaults, per-user settings, the checks made by the
// setters, the pending-error list, and the automation member table.
#include "mail/CMail.h"

#include "automation/ClassRegistry.h"
#include "mail/HostLookup.h"
#include "mail/MMail.h"
#include "mail/MailText.h"
#include "mail/MimeComposer.h"
#include "mail/SmtpConnection.h"
#include "system/SettingsStore.h"

#include <QFileInfo>

// Backs a mail object whose properties are set through an automation table and kept, if
// persistence is on, in a settings store. Construction first fills the member table, then replays
// stored values through the same setters that outside callers reach, so both get the same checks.
// A setter that refuses a value leaves the field as it was; those for addresses, host, port,
// attachments and header texts also put a message on a shared pending list, and a later accepted
// value takes it off again. Automation calls convert their arguments inside a wrapper that
// swallows exceptions.
QV_REGISTER_CLASS("QvSeguimiento.CMail", CMail)

namespace {

// These texts are also the keys of the pending list: AddError and RemoveError match on the
// wording, so a setter must add and remove with the same constant, and two constants with equal
// text would clear each other.
const QString kSenderError = QStringLiteral("Missing or Invalid Sender E-mail Address");
const QString kRecipientError = QStringLiteral("Missing or Invalid Recipient E-mail Address");
const QString kCcError = QStringLiteral("Invalid Cc: Recipient E-mail Address");
const QString kBccError = QStringLiteral("Invalid Bcc: Recipient E-mail Address");
const QString kHostError = QStringLiteral("Invalid Host Name");
const QString kPortError = QStringLiteral("Invalid Remote Port");
const QString kAttachmentError = QStringLiteral("The file you tried to attach does not exist");

// True is written as -1. Flags are read back through storedNumber and compared with zero, so
// another nonzero number also counts as on.
QString flagText(bool v) { return v ? QStringLiteral("-1") : QStringLiteral("0"); }

// Reads a stored number; false when the text is not one.
bool storedNumber(const QString &key, const QString &defaultValue, qint64 *out)
{
    const QString text =
        qv::sys::SettingsStore::value(CMail::settingsSection(), key, defaultValue).toString();
    // Surrounding blanks are accepted, so " 25 " gives 25. On text such as "abc" toLongLong yields
    // 0 and clears ok, which means *out is overwritten even on failure and callers may use it only
    // when the result is true.
    bool ok = false;
    *out = text.trimmed().toLongLong(&ok);
    return ok;
}

QString storedText(const QString &key)
{
    return qv::sys::SettingsStore::value(CMail::settingsSection(), key, QString()).toString();
}

// A type mismatch from the caller leaves the property as it was: the
// client never raises.
template <typename F>
void guarded(F f)
{
    // Whatever f had assigned before the exception stays assigned, so callers that return a result
    // give it a starting value outside the lambda.
    try {
        f();
    } catch (...) {
    }
}

} // namespace

QString CMail::settingsSection() { return QStringLiteral("QvSeguimiento/Settings"); }

CMail::CMail()
{
    // The getters and setters registered here capture this, so the table is valid only for this
    // object at this address.
    registerMembers();
    loadSettings();
}

CMail::~CMail() = default;

void CMail::loadSettings()
{
    // One n serves all the reads below. It is used only after storedNumber returned true, so a
    // stored text that is not a number skips its setter and the field keeps its initial value.
    qint64 n = 0;
    if (storedNumber(QStringLiteral("PersistentSettings"), QStringLiteral("-1"), &n))
        m_PersistentSettings = n != 0;

    // With persistence on, the setters write each accepted value straight back to the store. A
    // stored value that fails its check is not applied, and may leave a pending error before the
    // caller has set anything.
    if (m_PersistentSettings) {
        setFrom(storedText(QStringLiteral("From")));
        setFromDisplayName(storedText(QStringLiteral("FromDisplayName")));
        // A named variable is needed because setSMTPHost takes a non-const reference. The host is
        // set before its validation mode is read, so it is first checked by the mode already in
        // the object; if accepted, setSMTPHostValidation checks it again below.
        QString host = storedText(QStringLiteral("RemoteHost"));
        setSMTPHost(host);
        if (storedNumber(QStringLiteral("RemotePort"), QStringLiteral("25"), &n))
            setSMTPPort(n);
        if (storedNumber(QStringLiteral("SMTPHostValidation"), QStringLiteral("3"), &n))
            setSMTPHostValidation(n);
        if (storedNumber(QStringLiteral("EmailValidation"), QStringLiteral("1"), &n))
            setEmailAddressValidation(n);
        if (storedNumber(QStringLiteral("ConnectTimeout"), QStringLiteral("10"), &n))
            setConnectTimeout(n);
        if (storedNumber(QStringLiteral("MessageTimeout"), QStringLiteral("60"), &n))
            setMessageTimeout(n);
        if (storedNumber(QStringLiteral("ConnectRetry"), QStringLiteral("5"), &n))
            setConnectRetry(n);
        if (storedNumber(QStringLiteral("EncodeType"), QStringLiteral("0"), &n))
            setEncodeType(n);
        setUsername(storedText(QStringLiteral("Username")));
        if (storedNumber(QStringLiteral("UseAuthentication"), QStringLiteral("0"), &n))
            setUseAuthentication(n != 0);
    } else {
        // Without persistence these calls reach the store only through setEncodeType, which saves
        // regardless of the flag. Sender, host and user name are not touched in this branch.
        setSMTPPort(25);
        setSMTPHostValidation(VALIDATE_HOST_DNS);
        setEmailAddressValidation(VALIDATE_SYNTAX);
        setConnectTimeout(10);
        setMessageTimeout(60);
        setConnectRetry(5);
        setEncodeType(MIME_ENCODE);
    }
}

void CMail::save(const QString &key, const QString &value) const
{
    qv::sys::SettingsStore::setValue(settingsSection(), key, value);
}

// Setters call this after their checks, so a refused value does not replace the stored one.
void CMail::saveIfPersistent(const QString &key, const QString &value) const
{
    if (m_PersistentSettings)
        save(key, value);
}

// Adds a message unless the list already has it in any letter case, so three refused ports in a
// row leave one entry.
void CMail::AddError(const QString &text)
{
    for (const QString &e : std::as_const(m_PendingErrors)) {
        if (e.compare(text, Qt::CaseInsensitive) == 0)
            return;
    }
    m_PendingErrors << text;
}

void CMail::RemoveError(const QString &text)
{
    // Stopping at the first match is enough because AddError admits no duplicates, and returning
    // at once means the loop never goes on with an index shifted by removeAt.
    for (qsizetype i = 0; i < m_PendingErrors.size(); ++i) {
        if (m_PendingErrors.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            m_PendingErrors.removeAt(i);
            return;
        }
    }
}

bool CMail::checkCharacters(const QString &value, const QString &property)
{
    // The property name is part of the text, so each property has its own entry: a good
    // FromDisplayName does not clear "Invalid characters in Subject".
    const QString error = QStringLiteral("Invalid characters in ") + property;
    if (MMail::HasControlCharacters(value)) {
        AddError(error);
        return false;
    }
    RemoveError(error);
    return true;
}

bool CMail::IsValidEmailAddress(const QString &address) const
{
    return MMail::IsValidEmailAddress(address);
}

QString CMail::GetContentType(const QString &file, const QString &defaultType) const
{
    return MimeComposer::GetContentType(file, defaultType);
}

void CMail::setSubject(const QString &v)
{
    if (checkCharacters(v, QStringLiteral("Subject")))
        m_Subject = v;
}

void CMail::setFrom(const QString &v)
{
    // Control characters are refused in either validation mode; the address syntax is tested only
    // under VALIDATE_SYNTAX.
    const bool ok = !MMail::HasControlCharacters(v)
                    && (m_EmailAddressValidation != VALIDATE_SYNTAX || IsValidEmailAddress(v));
    if (!ok) {
        AddError(kSenderError);
        return;
    }
    m_From = v;
    saveIfPersistent(QStringLiteral("From"), v);
    RemoveError(kSenderError);
}

void CMail::setFromDisplayName(const QString &v)
{
    if (!checkCharacters(v, QStringLiteral("FromDisplayName")))
        return;
    m_FromDisplayName = v;
    saveIfPersistent(QStringLiteral("FromDisplayName"), v);
}

// Shared by the three recipient properties. The list is normalised first, then checked and stored
// as a whole: one bad address among three refuses all three, and the field keeps its earlier list.
bool CMail::setAddressList(const QString &value, QString &field, const QString &error,
                           bool emptyAccepted)
{
    const QString list = MMail::NormalizeList(value);
    bool ok = !MMail::HasControlCharacters(list);
    // Cc and Bcc pass emptyAccepted, so they can be cleared without an empty text going through
    // the address check. Recipient gets no such exemption while syntax validation is on.
    if (ok && !(emptyAccepted && list.isEmpty()) && m_EmailAddressValidation == VALIDATE_SYNTAX) {
        for (const QString &element : MMail::SplitList(list)) {
            if (!IsValidEmailAddress(element)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        AddError(error);
        return false;
    }
    field = list;
    RemoveError(error);
    return true;
}

void CMail::setRecipient(const QString &v) { setAddressList(v, m_Recipient, kRecipientError, false); }
void CMail::setCcRecipient(const QString &v) { setAddressList(v, m_CcRecipient, kCcError, true); }
void CMail::setBccRecipient(const QString &v) { setAddressList(v, m_BccRecipient, kBccError, true); }

void CMail::setRecipientDisplayName(const QString &v)
{
    if (checkCharacters(v, QStringLiteral("RecipientDisplayName")))
        m_RecipientDisplayName = MMail::NormalizeList(v);
}

void CMail::setCcDisplayName(const QString &v)
{
    if (checkCharacters(v, QStringLiteral("CcDisplayName")))
        m_CcDisplayName = MMail::NormalizeList(v);
}

void CMail::setReplyToAddress(const QString &v)
{
    // The brackets become part of the stored value and the getter returns them too. Only control
    // characters are checked here, not the address syntax.
    if (checkCharacters(v, QStringLiteral("ReplyToAddress")))
        m_ReplyToAddress = QLatin1Char('<') + v + QLatin1Char('>');
}

void CMail::setMessage(const QString &v)
{
    // The body is taken without a character check, so this setter has no refusal path.
    m_Message = v;
    // Reset for each new message, then set by any code unit from 128 up: plain "abc" leaves it
    // false, while "é" (233) makes it true.
    m_EightBit = false;
    for (QChar c : v)
        m_EightBit = m_EightBit || c.unicode() >= 128;
}

// Checks the host by the mode in force. The ping and DNS modes depend on the network at the time
// of the call, so the same name may pass once and be refused later. What v holds after the check
// is what gets saved and kept.
void CMail::setSMTPHost(QString &v)
{
    bool ok = true;
    switch (m_SMTPHostValidation) {
    case VALIDATE_HOST_SYNTAX:
        ok = MMail::IsValidHost(v);
        break;
    case VALIDATE_HOST_PING:
        ok = MMail::Ping(v);
        break;
    case VALIDATE_HOST_DNS:
        ok = !MMail::GetIPAddress(v).isEmpty();
        break;
    // A mode without a case here accepts the host unchecked.
    default:
        break;
    }
    if (!ok) {
        AddError(kHostError);
        return;
    }
    saveIfPersistent(QStringLiteral("RemoteHost"), v);
    RemoveError(kHostError);
    m_SMTPHost = v;
}

void CMail::setSMTPPort(qint64 v)
{
    // Both ends are allowed: 1 and 65535 pass, 0 and 65536 are refused. Unlike the timeout and
    // retry limits below, a bad port is reported in the pending list.
    if (v < 1 || v > 65535) {
        AddError(kPortError);
        return;
    }
    m_SMTPPort = v;
    saveIfPersistent(QStringLiteral("RemotePort"), QString::number(v));
    RemoveError(kPortError);
}

void CMail::setEmailAddressValidation(qint64 v)
{
    // Other values are ignored without a pending error. Addresses already in place are not checked
    // again when the mode changes, in contrast to the host in setSMTPHostValidation.
    if (v < 0 || v > 1)
        return;
    m_EmailAddressValidation = v;
    saveIfPersistent(QStringLiteral("EmailValidation"), QString::number(v));
}

void CMail::setSMTPHostValidation(qint64 v)
{
    // A value outside 0 to 3 leaves the mode alone, but the host check below still runs.
    if (v >= 0 && v <= 3) {
        m_SMTPHostValidation = v;
        saveIfPersistent(QStringLiteral("SMTPHostValidation"), QString::number(v));
    }
    // The host in place is checked again by the method now in force.
    if (!m_SMTPHost.isEmpty()) {
        // A copy is passed because setSMTPHost may change its argument before deciding. Handing it
        // m_SMTPHost itself could alter the field even when the host is refused; as it is, a
        // refused host stays in place and only the error is added.
        QString host = m_SMTPHost;
        setSMTPHost(host);
    }
}

void CMail::setConnectTimeout(qint64 v)
{
    // An out-of-range value is dropped silently: after 10, setting 121 still reads back 10. The
    // message timeout and the retry count follow the same pattern with their own limits.
    if (v < 1 || v > 120)
        return;
    m_ConnectTimeout = v;
    saveIfPersistent(QStringLiteral("ConnectTimeout"), QString::number(v));
}

void CMail::setMessageTimeout(qint64 v)
{
    if (v < 1 || v > 3600)
        return;
    m_MessageTimeout = v;
    saveIfPersistent(QStringLiteral("MessageTimeout"), QString::number(v));
}

void CMail::setConnectRetry(qint64 v)
{
    if (v < 1 || v > 20)
        return;
    m_ConnectRetry = v;
    saveIfPersistent(QStringLiteral("ConnectRetry"), QString::number(v));
}

void CMail::setEncodeType(qint64 v)
{
    // Tested against the two named encodings rather than a range; anything else changes neither
    // the field nor the store.
    if (v != MIME_ENCODE && v != UU_ENCODE)
        return;
    m_EncodeType = v;
    save(QStringLiteral("EncodeType"), QString::number(v)); // also when not persistent
}

void CMail::setPersistentSettings(bool v)
{
    m_PersistentSettings = v;
    // Only switching on is recorded. Switching off affects this object alone, and the stored flag
    // is left as it is. Switching on does not save the values already set; each is saved when its
    // setter next accepts a value.
    if (v)
        save(QStringLiteral("PersistentSettings"), flagText(true));
}

void CMail::setUsername(const QString &v)
{
    // The name is kept behind a static MMail accessor, not in a CMail field, so setting it on one
    // object is not confined to that object.
    MMail::Username() = v;
    saveIfPersistent(QStringLiteral("Username"), v);
}

void CMail::setPassword(const QString &v)
{
    MMail::Password() = v; // never stored
}

void CMail::setUseAuthentication(bool v)
{
    m_UseAuthentication = v;
    saveIfPersistent(QStringLiteral("UseAuthentication"), flagText(v));
}

void CMail::setContentBase(const QString &v)
{
    QString base = MMail::TrimBlanks(v);
    // The trimmed text is what is checked, so blanks that TrimBlanks removes cannot cause a
    // refusal. An empty result skips the completion below and clears the base.
    if (!checkCharacters(base, QStringLiteral("ContentBase")))
        return;
    if (!base.isEmpty()) {
        // Backslashes are turned first so that a scheme typed with them is recognised by the next
        // test and not added twice. For example, site\docs gains the scheme, a forward slash in
        // the middle and one at the end.
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!base.contains(QLatin1String("http://"), Qt::CaseInsensitive))
            base.prepend(QStringLiteral("http://"));
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
    }
    m_ContentBase = base;
}

void CMail::setAttachment(const QString &v)
{
    // A blank value means no attachment: it is stored as given and also clears an earlier
    // attachment error.
    if (MMail::TrimBlanks(v).isEmpty()) {
        m_Attachment = v;
        RemoveError(kAttachmentError);
        return;
    }
    const QString list = MMail::NormalizeList(v);
    // All the files must pass before the field changes, so one missing file keeps the previous
    // list. An element that is still empty after normalising also refuses the list. Files are
    // tested only now, so one deleted afterwards goes unnoticed here.
    for (const QString &element : MMail::TrimBlanks(list).split(QLatin1Char(';'))) {
        const QFileInfo info(MimeComposer::LocalPath(element));
        // Hidden files are not found, as a directory search for normal files would not.
        if (element.isEmpty() || MMail::HasControlCharacters(element) || !info.isFile()
            || info.isHidden()) {
            AddError(kAttachmentError);
            return;
        }
    }
    m_Attachment = list;
    RemoveError(kAttachmentError);
}

void CMail::registerMembers()
{
    using qv::Variant;
    using qv::VariantList;
    // The helpers below turn a member pointer into the callable the table needs. Getters read the
    // field at call time and so return the current value; setters convert the Variant inside
    // guarded, so a failed conversion never reaches the setter.
    auto text = [this](QString CMail::*field) { return [this, field] { return Variant(this->*field); }; };
    auto number = [this](qint64 CMail::*field) { return [this, field] { return Variant(this->*field); }; };
    auto textSetter = [this](void (CMail::*f)(const QString &)) {
        return [this, f](const Variant &v) { guarded([&] { (this->*f)(v.toText()); }); };
    };
    auto numberSetter = [this](void (CMail::*f)(qint64)) {
        return [this, f](const Variant &v) { guarded([&] { (this->*f)(v.toInt()); }); };
    };
    auto flagSetter = [this](void (CMail::*f)(bool)) {
        return [this, f](const Variant &v) { guarded([&] { (this->*f)(v.toBool()); }); };
    };

    addProperty(QStringLiteral("Subject"), text(&CMail::m_Subject), textSetter(&CMail::setSubject));
    addProperty(QStringLiteral("From"), text(&CMail::m_From), textSetter(&CMail::setFrom));
    addProperty(QStringLiteral("FromDisplayName"), text(&CMail::m_FromDisplayName),
                textSetter(&CMail::setFromDisplayName));
    addProperty(QStringLiteral("CcDisplayName"), text(&CMail::m_CcDisplayName),
                textSetter(&CMail::setCcDisplayName));
    addProperty(QStringLiteral("CcRecipient"), text(&CMail::m_CcRecipient),
                textSetter(&CMail::setCcRecipient));
    addProperty(QStringLiteral("BccRecipient"), text(&CMail::m_BccRecipient),
                textSetter(&CMail::setBccRecipient));
    addProperty(QStringLiteral("EncodeType"), number(&CMail::m_EncodeType),
                numberSetter(&CMail::setEncodeType));
    addProperty(QStringLiteral("Recipient"), text(&CMail::m_Recipient), textSetter(&CMail::setRecipient));
    addProperty(QStringLiteral("RecipientDisplayName"), text(&CMail::m_RecipientDisplayName),
                textSetter(&CMail::setRecipientDisplayName));
    addProperty(QStringLiteral("ReplyToAddress"), text(&CMail::m_ReplyToAddress),
                textSetter(&CMail::setReplyToAddress));
    addProperty(QStringLiteral("Message"), text(&CMail::m_Message), textSetter(&CMail::setMessage));
    // Written out by hand because setSMTPHost takes a non-const reference, which does not fit the
    // signature textSetter expects.
    addProperty(QStringLiteral("SMTPHost"), text(&CMail::m_SMTPHost), [this](const Variant &v) {
        guarded([&] {
            QString host = v.toText();
            setSMTPHost(host);
        });
    });
    addProperty(QStringLiteral("SMTPPort"), number(&CMail::m_SMTPPort), numberSetter(&CMail::setSMTPPort));
    addMethod(QStringLiteral("Shutdown"), [this](VariantList &) {
        Shutdown();
        return Variant();
    });
    addMethod(QStringLiteral("Send"), [this](VariantList &) {
        Send();
        return Variant();
    });
    addMethod(QStringLiteral("IsValidEmailAddress"), [this](VariantList &args) {
        bool ok = false;
        guarded([&] { ok = IsValidEmailAddress(args.value(0).toText()); });
        return Variant(ok);
    });
    addMethod(QStringLiteral("Ping"), [](VariantList &args) {
        // Starts as true, and that is what the caller gets if an exception ends the block before
        // Ping has returned.
        bool result = true;
        guarded([&] {
            QString address = args.value(0).toText();
            QString rtt = args.value(1).toText();
            QString size = args.value(2).toText();
            bool match = args.size() > 3 && args.at(3).toBool();
            result = MMail::Ping(address, &rtt, &size, &match);
            // The four values are also outputs and are written back only into positions the caller
            // supplied: with two arguments, just address and rtt are updated.
            const Variant outs[] = {address, rtt, size, match};
            for (qsizetype i = 0; i < args.size() && i < 4; ++i)
                args[i] = outs[i];
        });
        return Variant(result);
    });
    addMethod(QStringLiteral("GetIPHost"), [](VariantList &) { return Variant(MMail::GetIPHost()); });
    addMethod(QStringLiteral("GetIPAddress"), [](VariantList &args) {
        QString result;
        guarded([&] {
            QString host = args.value(0).toText();
            result = MMail::GetIPAddress(host);
            // The host is written back as it stands after the lookup, provided the caller passed
            // an argument to receive it.
            if (!args.isEmpty())
                args[0] = host;
        });
        return Variant(result);
    });
    addProperty(QStringLiteral("EmailAddressValidation"), number(&CMail::m_EmailAddressValidation),
                numberSetter(&CMail::setEmailAddressValidation));
    addProperty(QStringLiteral("SMTPHostValidation"), number(&CMail::m_SMTPHostValidation),
                numberSetter(&CMail::setSMTPHostValidation));
    addProperty(QStringLiteral("Attachment"), text(&CMail::m_Attachment), textSetter(&CMail::setAttachment));
    addProperty(QStringLiteral("ConnectTimeout"), number(&CMail::m_ConnectTimeout),
                numberSetter(&CMail::setConnectTimeout));
    addProperty(QStringLiteral("MessageTimeout"), number(&CMail::m_MessageTimeout),
                numberSetter(&CMail::setMessageTimeout));
    addProperty(QStringLiteral("ConnectRetry"), number(&CMail::m_ConnectRetry),
                numberSetter(&CMail::setConnectRetry));
    addProperty(QStringLiteral("PersistentSettings"), [this] { return Variant(m_PersistentSettings); },
                flagSetter(&CMail::setPersistentSettings));
    addProperty(QStringLiteral("Username"), [] { return Variant(MMail::Username()); },
                textSetter(&CMail::setUsername));
    addProperty(QStringLiteral("Password"), [] { return Variant(MMail::Password()); },
                textSetter(&CMail::setPassword));
    addProperty(QStringLiteral("UseAuthentication"), [this] { return Variant(m_UseAuthentication); },
                flagSetter(&CMail::setUseAuthentication));
    addProperty(QStringLiteral("ContentBase"), text(&CMail::m_ContentBase), textSetter(&CMail::setContentBase));
    addProperty(QStringLiteral("AsHTML"), [this] { return Variant(m_AsHTML); },
                flagSetter(&CMail::setAsHTML));
    addMethod(QStringLiteral("GetContentType"), [this](VariantList &args) {
        QString result;
        guarded([&] {
            // A second argument that is absent or empty falls back to the generic binary type, so
            // callers may pass the file name alone.
            const QString def = args.size() > 1 && !args.at(1).isEmpty()
                                    ? args.at(1).toText()
                                    : QStringLiteral("application/octet-stream");
            result = GetContentType(args.value(0).toText(), def);
        });
        return Variant(result);
    });
}
