// CRegistry: the registry class of both modules over the per-user settings
// store. Set a root key, a key path and a value name, then read or write
// Value, test, create or delete the key, delete the value, list values or
// subkeys, or register a file-type association. Errors carry the numbers of
// the old class and the source "<module>.cRegistry".
#pragma once
#include "automation/Variant.h"

#include <QStringList>

namespace QvInformes {

class CRegistry
{
public:
    enum RootKey : qint64 {
        HKEY_CLASSES_ROOT = 0x80000000LL,
        HKEY_CURRENT_USER = 0x80000001LL,
        HKEY_LOCAL_MACHINE = 0x80000002LL,
        HKEY_USERS = 0x80000003LL,
        HKEY_PERFORMANCE_DATA = 0x80000004LL,
        HKEY_CURRENT_CONFIG = 0x80000005LL,
        HKEY_DYN_DATA = 0x80000006LL,
    };
    enum ValueTypes : qint64 {
        REG_SZ = 1, REG_EXPAND_SZ = 2, REG_BINARY = 3, REG_DWORD = 4, REG_DWORD_BIG_ENDIAN = 5, REG_MULTI_SZ = 7,
    };
    static constexpr int kErrFailed = 26001;
    static constexpr int kErrSetValue = int(0x800469A9);
    static constexpr int kErrEnumerate = int(0x800469AA);

    // `module`: the module file name the error source starts with.
    explicit CRegistry(QString module = QStringLiteral("QvInformes"));

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // Default when the value cannot be read; sets ValueType to the type found.
    qv::Variant Value();
    void setValue(const qv::Variant &vValue);
    bool EnumerateValues(QStringList &sKeyNames, int &iKeyCount) const;
    bool EnumerateSections(QStringList &sSect, int &iSectCount) const;
    void CreateEXEAssociation(QString sExePath, const QString &sClassName, const QString &sClassDescription,
                              const QString &sAssociation, const QString &sOpenMenuText = {},
                              bool bSupportPrint = false, const QString &sPrintMenuText = {},
                              bool bSupportNew = false, const QString &sNewMenuText = {},
                              bool bSupportInstall = false, const QString &sInstallMenuText = {},
                              qint64 lDefaultIconIndex = -1);
    // Triples of verb, menu text and command; never raises.
    void CreateAdditionalEXEAssociations(const QString &sClassName, const qv::Variant &vItems);

    qint64 ClassKey = 0;
    QString SectionKey;
    QString ValueKey;
    qint64 ValueType = 0;
    qv::Variant Default;

    // The source of the errors raised ("QvInformes.cRegistry").
    QString errorSource() const { return m_module + QStringLiteral(".cRegistry"); }

private:
    void WriteClassEntry(const QString &text);
    QString storePath() const; // empty for a root that is none of the known ones
    [[noreturn]] void raise(int number, const QString &description) const;
    QString rootText() const { return QString::number(qint32(ClassKey)); }
    QString m_module;
};

} // namespace QvInformes
