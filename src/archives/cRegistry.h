#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

// The registry of other systems kept in an INI file of the user's (see cestaSouboru): one
// current key (root and path below it, "\" between keys) and one current value (name, type,
// and what reading gives when the value cannot be read). Failures are kept in PosledniChyba
// with the numbers and texts other installations report.
class cRegistry {
public:
    enum Koren : quint32 {
        HKEY_CLASSES_ROOT = 0x80000000u,
        HKEY_CURRENT_USER = 0x80000001u,
        HKEY_LOCAL_MACHINE = 0x80000002u,
        HKEY_USERS = 0x80000003u,
        HKEY_CURRENT_CONFIG = 0x80000005u,
    };
    enum Typ : qint32 {
        REG_SZ = 1,
        REG_EXPAND_SZ = 2,
        REG_BINARY = 3,
        REG_DWORD = 4,
        REG_DWORD_BIG_ENDIAN = 5,
        REG_MULTI_SZ = 7,
    };
    struct Chyba {
        qint64 cislo = 0;
        QString zdroj;
        QString popis;
    };

    // The INI file: registry.ini in the configuration folder (ConfigPath); tests point it
    // elsewhere ("" returns to the default).
    static QString cestaSouboru();
    static void nastavitCestuSouboru(const QString& cesta);

    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();
    // Reads the current value and sets ValueType to its stored type; Default when it cannot be
    // read. Texts come as QString, numbers as qint32, bytes as QByteArray.
    QVariant Value();
    // Writes the current value as ValueType says (1 and 2 as text, 3 as bytes, 4 and 5 as a
    // 32-bit number). A number type given no 16- or 32-bit integer writes nothing.
    bool setValue(const QVariant& vValue);
    bool EnumerateValues(QStringList& sKeyNames, int& iKeyCount);
    bool EnumerateSections(QStringList& sSect, int& iSectCount);
    // Writes the keys of a file type opened (and optionally printed, installed, created) by a
    // program, under HKEY_CLASSES_ROOT.
    bool CreateEXEAssociation(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                              const QString& sAssociation, const QString& sOpenMenuText = QString(),
                              bool bSupportPrint = false, const QString& sPrintMenuText = QString(),
                              bool bSupportNew = false, const QString& sNewMenuText = QString(),
                              bool bSupportInstall = false, const QString& sInstallMenuText = QString(),
                              qint32 lDefaultIconIndex = -1);
    // Adds verbs to a file type defined before: the items come in threes (verb, menu text,
    // command).
    bool CreateAdditionalEXEAssociations(const QString& sClassName, const QStringList& vItems);

    qint32 ValueType() const { return m_typ; }
    void setValueType(qint32 eValueType) { m_typ = eValueType; }
    quint32 ClassKey() const { return m_koren; }
    void setClassKey(quint32 eKey) { m_koren = eKey; }
    QString SectionKey() const { return m_sekce; }
    void setSectionKey(const QString& sSectionKey) { m_sekce = sSectionKey; }
    QString ValueKey() const { return m_hodnota; }
    void setValueKey(const QString& sValueKey) { m_hodnota = sValueKey; }
    QVariant Default() const { return m_vychozi; }
    void setDefault(const QVariant& vDefault) { m_vychozi = vDefault; }

    const Chyba& PosledniChyba() const { return m_chyba; }

private:
    QString skupina() const; // the INI group of the current key, "" when the root is unknown
    bool vytvoritKlic();
    bool chyba(qint64 cislo, const QString& popis, bool sZdrojem = true);

    quint32 m_koren = 0;
    QString m_sekce;
    QString m_hodnota;
    qint32 m_typ = 0;
    QVariant m_vychozi;
    Chyba m_chyba;
};
