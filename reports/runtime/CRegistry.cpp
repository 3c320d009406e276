// The registry class on the settings store: one INI group per key under
// "Registry/<root>/<path>", values by name, the type of every value that is
// not text in a hidden ".type.<name>" entry, and an empty key held by a
// ".key" marker. Names starting with "." are the store's own and never listed.
#include "runtime/CRegistry.h"

#include "automation/AutomationError.h"
#include "system/RegionalSettings.h"
#include "system/SettingsStore.h"

#include <QProcessEnvironment>
#include <QRegularExpression>

using qv::sys::SettingsStore;

namespace QvInformes {
namespace {

const QString kKeyMarker = QStringLiteral(".key");
// Stands for the unnamed value, whose ValueKey is empty; EnumerateValues turns it back into an
// empty name.
const QString kDefaultValue = QStringLiteral(".default");

// An unknown root gives an empty name, which storePath passes on as an empty path; the other
// methods test for that before they touch the store.
QString rootName(qint64 key)
{
    switch (key) {
    case CRegistry::HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case CRegistry::HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case CRegistry::HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case CRegistry::HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case CRegistry::HKEY_PERFORMANCE_DATA: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case CRegistry::HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case CRegistry::HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    default: return QString();
    }
}

QString entryName(const QString &valueName) { return valueName.isEmpty() ? kDefaultValue : valueName; }
// Goes through entryName so that the unnamed value has a type entry too: an empty name gives
// ".type..default", and "Size" gives ".type.Size".
QString typeEntry(const QString &valueName) { return QStringLiteral(".type.") + entryName(valueName); }

// The regional values the system keeps below HKCU\Control Panel\International.
qv::Variant regionalValue(const QString &name)
{
    // Names are matched with their exact case. A name not listed here gives an empty Variant, on
    // which Value() falls back to Default.
    const auto &rs = qv::sys::RegionalSettings::current();
    if (name == QLatin1String("sDecimal")) return QString(rs.decimalSeparator);
    if (name == QLatin1String("sList")) return QString(rs.listSeparator);
    if (name == QLatin1String("sThousand")) return QString(rs.thousandSeparator);
    if (name == QLatin1String("sDate")) return QString(rs.dateSeparator);
    if (name == QLatin1String("sTime")) return QString(rs.timeSeparator);
    return {};
}

// %NAME% references replaced from the process environment; unknown ones stay.
QString expandEnvironment(const QString &text)
{
    // At least one character must stand between the signs, so "%%" is no reference and stays as it
    // is.
    static const QRegularExpression ref(QStringLiteral("%([^%]+)%"));
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString result;
    qsizetype last = 0;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the plain text since the previous match, then the replacement. The scan runs over
        // the original text, so a "%NAME%" inside a replaced value is not expanded again.
        result += text.mid(last, m.capturedStart() - last);
        result += env.contains(m.captured(1)) ? env.value(m.captured(1)) : m.captured(0);
        last = m.capturedEnd();
    }
    return result + text.mid(last);
}

} // namespace

CRegistry::CRegistry(QString module) : m_module(std::move(module)) {}

// Maps ClassKey and SectionKey to the group name in the store. With HKEY_LOCAL_MACHINE,
// "\SOFTWARE\App" becomes "Registry/HKEY_LOCAL_MACHINE/SOFTWARE/App": backslashes turn into
// slashes and leading ones are dropped, while a trailing one stays. An empty SectionKey gives the
// group of the root itself.
QString CRegistry::storePath() const
{
    const QString root = rootName(ClassKey);
    if (root.isEmpty())
        return QString();
    QString path = SectionKey;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QStringLiteral("Registry/") + root + (path.isEmpty() ? QString() : QLatin1Char('/') + path);
}

// Always throws. Callers put no return after it and rely on the code below not being reached.
void CRegistry::raise(int number, const QString &description) const
{
    throw qv::AutomationError(number, errorSource(), description);
}

bool CRegistry::KeyExists() const
{
    const QString path = storePath();
    if (path.isEmpty())
        return false;
    // This section counts as present even with nothing stored, because Value() can answer it from
    // the regional settings. The comparison ignores case but needs the section written without a
    // leading backslash.
    if (ClassKey == HKEY_CURRENT_USER && SectionKey.compare(QLatin1String("Control Panel\\International"), Qt::CaseInsensitive) == 0)
        return true;
    return SettingsStore::sectionExists(path);
}

bool CRegistry::CreateKey()
{
    const QString path = storePath();
    // An existing key is a success without a write; the marker is set just for a new one.
    if (path.isEmpty() || !(SettingsStore::sectionExists(path) || SettingsStore::setValue(path, kKeyMarker, QString())))
        raise(kErrFailed, QStringLiteral("Failed to create registry Key: '") + SectionKey);
    return true;
}

// The conditions run from left to right, so removeSection is reached only for an existing key with
// no subkeys. An empty SectionKey is refused because its path would be the whole root.
bool CRegistry::DeleteKey()
{
    const QString path = storePath();
    // As on the old system, a key that still has subkeys is not deleted.
    if (path.isEmpty() || SectionKey.isEmpty() || !SettingsStore::sectionExists(path) ||
        !SettingsStore::sections(path).isEmpty() || !SettingsStore::removeSection(path))
        raise(kErrFailed, QStringLiteral("Failed to delete registry Key: '") + rootText() +
                              QStringLiteral("',Section: '") + SectionKey);
    return true;
}

bool CRegistry::DeleteValue()
{
    const QString path = storePath();
    if (path.isEmpty() || !SettingsStore::sectionExists(path))
        raise(kErrFailed, QStringLiteral("Failed to open key '") + rootText() + QStringLiteral("',Section: '") +
                              SectionKey + QStringLiteral("' for delete access"));
    const bool removed = SettingsStore::remove(path, entryName(ValueKey));
    if (!removed)
        raise(kErrFailed, QStringLiteral("Failed to delete registry Key: '") + rootText() +
                              QStringLiteral("',Section: '") + SectionKey + QStringLiteral("',Key: '") + ValueKey);
    // The type entry has to go before the check below: left behind, it would still hold the group,
    // and the marker would not be written.
    SettingsStore::remove(path, typeEntry(ValueKey));
    // Keep the key itself when its last value goes.
    if (!SettingsStore::sectionExists(path))
        SettingsStore::setValue(path, kKeyMarker, QString());
    return true;
}

// Looks first in the store, then, for the international section of HKEY_CURRENT_USER, in the
// regional settings, and last gives Default. A value that is found also sets ValueType, which
// setValue later uses to choose how it writes; when Default is returned, ValueType keeps its
// earlier setting.
qv::Variant CRegistry::Value()
{
    const QString path = storePath();
    if (path.isEmpty())
        return Default;
    if (!SettingsStore::contains(path, entryName(ValueKey))) {
        if (ClassKey == HKEY_CURRENT_USER && SectionKey.compare(QLatin1String("Control Panel\\International"), Qt::CaseInsensitive) == 0) {
            const qv::Variant regional = regionalValue(ValueKey);
            if (!regional.isEmpty()) {
                ValueType = REG_SZ;
                return regional;
            }
        }
        return Default;
    }
    const QVariant stored = SettingsStore::value(path, entryName(ValueKey));
    // Text is stored without a type entry, so a missing one means REG_SZ.
    const qint64 type = SettingsStore::value(path, typeEntry(ValueKey), qint64(REG_SZ)).toLongLong();
    ValueType = type;
    switch (type) {
    case REG_SZ:
    case REG_MULTI_SZ: return stored.toString();
    case REG_EXPAND_SZ: return expandEnvironment(stored.toString());
    // Narrowed to 32 bits and read as signed: a stored 4294967295 comes back as -1.
    case REG_DWORD: return qint64(qint32(stored.toLongLong()));
    case REG_DWORD_BIG_ENDIAN: {
        // Reverses the four bytes. A stored 1 becomes 0x01000000, that is 16777216; the unsigned
        // type keeps the right shifts from dragging a sign bit along.
        const quint32 v = quint32(stored.toLongLong());
        return qint64(qint32(((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24)));
    }
    default: {
        qv::VariantList bytes;
        // REG_BINARY and every type without a case of its own come back as an array of byte
        // numbers. The step through uchar keeps them in 0 to 255; a signed char would turn 0xFF
        // into -1.
        for (char c : stored.toByteArray())
            bytes << qint64(uchar(c));
        return bytes;
    }
    }
}

// ValueType, set by the caller or left by an earlier Value(), selects the conversion, and the type
// actually stored may differ from it. ValueType itself is not changed here.
void CRegistry::setValue(const qv::Variant &vValue)
{
    const QString path = storePath();
    const auto setFailure = [&](const QString &valueText) {
        return QStringLiteral("Failed to set registry value Key: '") + rootText() + QStringLiteral("',Section: '") +
               SectionKey + QStringLiteral("',Key: '") + ValueKey + QStringLiteral("' to value: '") + valueText +
               QStringLiteral("'");
    };
    QString valueText;
    // This text serves the failure messages only. A value that cannot be shown as text is named by
    // its type, so that building the message does not itself end the write.
    try {
        valueText = vValue.toText();
    } catch (const qv::AutomationError &) {
        valueText = vValue.typeName();
    }
    if (path.isEmpty())
        raise(kErrFailed, setFailure(valueText));
    QVariant data;
    qint64 type = 0;
    switch (ValueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString text = vValue.toString();
        // The content decides between the two text types, whichever of them was asked for. A
        // second percent sign must follow with at least one character between: "%PATH%" is stored
        // as REG_EXPAND_SZ, while "100%" and "%%" are stored as REG_SZ.
        const qsizetype first = text.indexOf(QLatin1Char('%'));
        type = first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0 ? REG_EXPAND_SZ : REG_SZ;
        data = text;
        break;
    }
    case REG_BINARY: {
        if (!vValue.isArray())
            raise(kErrFailed, QString());
        QByteArray bytes;
        // Each item keeps only its low eight bits, so 256 is stored as 0.
        for (const qv::Variant &b : vValue.toArray())
            bytes.append(char(b.toInt()));
        type = REG_BINARY;
        data = bytes;
        break;
    }
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // Only whole numbers are written; anything else writes nothing.
        if (vValue.type() != qv::Variant::Type::Int || vValue.toInt() < INT32_MIN || vValue.toInt() > UINT32_MAX)
            return;
        // Both number types are stored as REG_DWORD, so Value() reads the number back without
        // swapping its bytes.
        type = REG_DWORD;
        // The accepted range covers signed and unsigned spellings of the same 32 bits: 4294967295
        // and -1 are both stored as -1.
        data = qint64(qint32(quint32(vValue.toInt())));
        break;
    }
    default:
        // REG_MULTI_SZ ends here too: Value() can read it, but writing with that type raises.
        raise(kErrSetValue, setFailure(valueText));
    }
    // The value is written first, and its type only if that succeeded. For REG_SZ an older type
    // entry must go, or the new text would be read back as the former type; the comma expression
    // ignores the result of remove, since there may be no entry to remove.
    const bool written = SettingsStore::setValue(path, entryName(ValueKey), data) &&
                         (type == REG_SZ ? (SettingsStore::remove(path, typeEntry(ValueKey)), true)
                                         : SettingsStore::setValue(path, typeEntry(ValueKey), type));
    if (!written)
        raise(kErrSetValue, setFailure(valueText));
}

// A missing key gives an empty list, a count of 0 and True, the same as a key without values;
// KeyExists tells the two apart.
bool CRegistry::EnumerateValues(QStringList &sKeyNames, int &iKeyCount) const
{
    sKeyNames.clear();
    iKeyCount = 0;
    const QString path = storePath();
    if (path.isEmpty() || !SettingsStore::sectionExists(path))
        return true;
    for (const QString &key : SettingsStore::keys(path)) {
        // Tested before the filter on leading dots, which would otherwise drop the unnamed value
        // along with the store's own entries.
        if (key == kDefaultValue)
            sKeyNames << QString();
        else if (!key.startsWith(QLatin1Char('.')))
            sKeyNames << key;
    }
    iKeyCount = int(sKeyNames.size());
    return true;
}

bool CRegistry::EnumerateSections(QStringList &sSect, int &iSectCount) const
{
    sSect.clear();
    iSectCount = 0;
    const QString path = storePath();
    if (path.isEmpty())
        return true;
    // A failure of the store is raised again under kErrEnumerate, with the count still 0.
    try {
        for (const QString &group : SettingsStore::sections(path))
            if (!group.startsWith(QLatin1Char('.')))
                sSect << group;
    } catch (const std::exception &e) {
        raise(kErrEnumerate, QString::fromLocal8Bit(e.what()));
    }
    iSectCount = int(sSect.size());
    return true;
}

// Writes one text below both roots: section ".abc" goes to HKEY_CLASSES_ROOT\.abc and to
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.abc. The caller sets ValueType and ValueKey beforehand.
// After both writes SectionKey has its old value again, but ClassKey stays at HKEY_LOCAL_MACHINE.
void CRegistry::WriteClassEntry(const QString &text)
{
    const QString section = SectionKey;
    ClassKey = HKEY_CLASSES_ROOT;
    setValue(text);
    ClassKey = HKEY_LOCAL_MACHINE;
    SectionKey = QStringLiteral("SOFTWARE\\Classes\\") + section;
    setValue(text);
    SectionKey = section;
}

void CRegistry::CreateEXEAssociation(QString sExePath, const QString &sClassName, const QString &sClassDescription,
                                     const QString &sAssociation, const QString &sOpenMenuText, bool bSupportPrint,
                                     const QString &sPrintMenuText, bool bSupportNew, const QString &sNewMenuText,
                                     bool bSupportInstall, const QString &sInstallMenuText, qint64 lDefaultIconIndex)
{
    sExePath = sExePath.trimmed();
    if (!sExePath.startsWith(QLatin1Char('"')))
        sExePath.prepend(QLatin1Char('"'));
    // The size test is for an empty path: the quote just put in front is then also the last
    // character, and a second one is needed to give a closed pair.
    if (!sExePath.endsWith(QLatin1Char('"')) || sExePath.size() == 1)
        sExePath.append(QLatin1Char('"'));
    // Joined with + and not passed through arg(), so "%1" reaches the store literally. Its single
    // percent sign does not make setValue choose REG_EXPAND_SZ.
    const QString arg = QStringLiteral("\"%1\"");
    const auto write = [this](const QString &key, const QString &text) {
        // Set anew for each key, since setValue goes by ValueType and an empty ValueKey addresses
        // the unnamed value. The object's own fields are used, so the caller's ValueKey and
        // SectionKey are lost.
        ValueType = REG_SZ;
        ValueKey.clear();
        SectionKey = key;
        WriteClassEntry(text);
    };
    const auto orDefault = [](const QString &text, const QString &fallback) { return text.isEmpty() ? fallback : text; };
    // The extension is passed without its dot: "abc" makes the key ".abc", whose unnamed value
    // points to the class name used by the keys below.
    write(QLatin1Char('.') + sAssociation, sClassName);
    write(sClassName, sClassDescription);
    write(sClassName + QStringLiteral("\\shell\\open"), orDefault(sOpenMenuText, QStringLiteral("&Open")));
    write(sClassName + QStringLiteral("\\shell\\open\\command"), sExePath + QLatin1Char(' ') + arg);
    if (bSupportPrint) {
        write(sClassName + QStringLiteral("\\shell\\print"), orDefault(sPrintMenuText, QStringLiteral("&Print")));
        write(sClassName + QStringLiteral("\\shell\\print\\command"), sExePath + QStringLiteral(" /p ") + arg);
    }
    if (bSupportInstall) {
        write(sClassName + QStringLiteral("\\shell\\add"),
              orDefault(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        write(sClassName + QStringLiteral("\\shell\\add\\command"), sExePath + QStringLiteral(" /a ") + arg);
    }
    if (bSupportNew) {
        write(sClassName + QStringLiteral("\\shell\\new"), orDefault(sNewMenuText, QStringLiteral("&New")));
        write(sClassName + QStringLiteral("\\shell\\new\\command"), sExePath + QStringLiteral(" /n ") + arg);
    }
    // Index 0 is a valid icon and gives the quoted path followed by ",0"; a negative index writes
    // no icon entry.
    if (lDefaultIconIndex >= 0)
        write(sClassName + QStringLiteral("\\DefaultIcon"), sExePath + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

void CRegistry::CreateAdditionalEXEAssociations(const QString &sClassName, const qv::Variant &vItems)
{
    try {
        // The items form a flat list of verb, menu text and command. A length that is not a
        // multiple of 3 leaves the whole list unwritten, without an error.
        if (!vItems.isArray() || vItems.toArray().size() % 3 != 0)
            return;
        SectionKey = sClassName;
        // KeyExists looks below the current ClassKey, so HKEY_CLASSES_ROOT must be selected before
        // the call for the class entry to be found there. WriteClassEntry then sets the roots
        // itself.
        if (!KeyExists())
            return;
        const qv::VariantList &items = vItems.toArray();
        for (qsizetype i = 0; i + 2 < items.size(); i += 3) {
            // All three texts are read before either write, so an item that cannot be converted
            // leaves no half-written verb of its own triple.
            const QString verb = items[i].toText();
            const QString text = items[i + 1].toText();
            const QString command = items[i + 2].toText();
            // The verb "edit" gives the menu text at "\shell\edit" and the command at
            // "\shell\edit\command", both below the class name.
            for (const auto &[key, value] : {std::pair{sClassName + QStringLiteral("\\shell\\") + verb, text},
                                             std::pair{sClassName + QStringLiteral("\\shell\\") + verb + QStringLiteral("\\command"), command}}) {
                try {
                    ValueType = REG_SZ;
                    ValueKey.clear();
                    SectionKey = key;
                    WriteClassEntry(value);
                } catch (const std::exception &) {
                    // a failing write only skips that write
                }
            }
        }
    } catch (const std::exception &) {
    }
}

} // namespace QvInformes
