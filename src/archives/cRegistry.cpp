/*
 * Emulates a registry on top of QSettings, with one INI group for each key. Callers first set the
 * root, path, value name and type, and the operations then act on that current position. skupina
 * turns the position into a group path, and vytvoritKlic marks the key as existing before a value
 * is written. Each operation opens the INI file anew, and those that change it sync before looking
 * at the status. A failed operation records its error through chyba, and a later success does not
 * clear it.
 */
#include "archives/cRegistry.h"

#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QtEndian>

namespace {
// Wrapping the path in a function has it built on first use, so it is ready even for a call made
// during static initialisation.
QString& cestaPrepsana()
{
    static QString cesta;
    return cesta;
}

// Names keep "/" and "\" (which QSettings reads as separators) and "%" escaped.
QString zakodovat(const QString& nazev)
{
    // "%" has to go first, or the "%" of the other escapes would be escaped again: "a/b" would end
    // as "a%252Fb".
    QString vysledek = nazev;
    vysledek.replace(QLatin1Char('%'), QLatin1String("%25"));
    vysledek.replace(QLatin1Char('/'), QLatin1String("%2F"));
    vysledek.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return vysledek;
}

QString dekodovat(const QString& nazev)
{
    // The reverse order of zakodovat, with "%25" last. The name "%2F" is stored as "%252F" and
    // comes back as "%2F"; decoding "%25" first would turn it into "/".
    QString vysledek = nazev;
    vysledek.replace(QLatin1String("%2F"), QLatin1String("/"));
    vysledek.replace(QLatin1String("%5C"), QLatin1String("\\"));
    vysledek.replace(QLatin1String("%25"), QLatin1String("%"));
    return vysledek;
}

// Within a key's group: "k" marks the key, "v_<name>" holds a value and "t_<name>" its type.
const QString kZnacka = QStringLiteral("k");
// The prefix keeps a value named "k" apart from the key's mark, and gives the unnamed value a
// usable entry, "v_".
QString klicHodnoty(const QString& nazev)
{
    return QStringLiteral("v_") + zakodovat(nazev);
}
QString klicTypu(const QString& nazev)
{
    return QStringLiteral("t_") + zakodovat(nazev);
}

QString nazevKorene(quint32 koren)
{
    switch (koren) {
    case cRegistry::HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case cRegistry::HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case cRegistry::HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case cRegistry::HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case cRegistry::HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    default:
        return QString();
    }
}

// Replaces %NAME% by the environment variable NAME; unknown names stay as they are.
QString rozvinout(const QString& text)
{
    // With HOME set and A not set, "5%A%HOME%" first finds "%A%", copies "5%A" and goes on from
    // the second "%", which then opens "%HOME%". A "%" without a partner is copied with the rest
    // of the text, and "%%" stays as it is.
    QString vysledek;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype zacatek = text.indexOf(QLatin1Char('%'), i);
        const qsizetype konec = zacatek < 0 ? -1 : text.indexOf(QLatin1Char('%'), zacatek + 1);
        if (konec < 0) {
            vysledek += text.mid(i);
            break;
        }
        const QString nazev = text.mid(zacatek + 1, konec - zacatek - 1);
        vysledek += text.mid(i, zacatek - i);
        if (!nazev.isEmpty() && qEnvironmentVariableIsSet(nazev.toLocal8Bit().constData())) {
            vysledek += qEnvironmentVariable(nazev.toLocal8Bit().constData());
            i = konec + 1;
        } else {
            vysledek += QLatin1Char('%') + nazev;
            i = konec; // the closing "%" may open the next reference
        }
    }
    return vysledek;
}

// Tells whether the text could hold a %NAME% reference with at least one character between the
// signs: "%A%" counts, "%%" and "100%" do not. Whether the variable exists is not looked at.
bool maOdkazy(const QString& text)
{
    const qsizetype prvni = text.indexOf(QLatin1Char('%'));
    return prvni >= 0 && text.indexOf(QLatin1Char('%'), prvni + 2) >= 0;
}

QString zdrojChyb()
{
    // applicationFilePath needs an application object, so without one the fixed name below is
    // used.
    const QString program = QCoreApplication::instance()
                                ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                : QString();
    return (program.isEmpty() ? QStringLiteral("morvelina") : program) + QStringLiteral(".cRegistry");
}
}

QString cRegistry::cestaSouboru()
{
    if (!cestaPrepsana().isEmpty())
        return cestaPrepsana();
    return ConfigPath(QStringLiteral("registry.ini"));
}

void cRegistry::nastavitCestuSouboru(const QString& cesta)
{
    cestaPrepsana() = cesta;
}

// Under HKEY_CURRENT_USER the path "Software\A/B" gives "HKEY_CURRENT_USER/Software/A%2FB". Each
// part is encoded on its own, so a "/" within a name does not open another group. Leading,
// trailing and doubled "\" have no effect.
QString cRegistry::skupina() const
{
    const QString koren = nazevKorene(m_koren);
    if (koren.isEmpty())
        return QString();
    QStringList casti{koren};
    for (const QString& c : m_sekce.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        casti.append(zakodovat(c));
    return casti.join(QLatin1Char('/'));
}

// Returns false so that callers can record the failure and leave in one statement.
bool cRegistry::chyba(qint64 cislo, const QString& popis, bool sZdrojem)
{
    m_chyba = {cislo, sZdrojem ? zdrojChyb() : QString(), popis};
    return false;
}

// An INI group exists only while it holds something, so the mark is what lets a key without values
// exist. Fails without touching the file when the root is unknown.
bool cRegistry::vytvoritKlic()
{
    const QString cil = skupina();
    if (cil.isEmpty())
        return false;
    QSettings ini(cestaSouboru(), QSettings::IniFormat);
    // Like the system's call, every missing key on the way is created too.
    const QStringList casti = cil.split(QLatin1Char('/'));
    // For "HKEY_CURRENT_USER/Software/X" this marks the root, then Software, then X. The 1 has no
    // meaning, since KeyExists only asks whether the entry is there.
    for (qsizetype i = 1; i <= casti.size(); ++i)
        ini.setValue(casti.mid(0, i).join(QLatin1Char('/')) + QLatin1Char('/') + kZnacka, 1);
    // Writing is otherwise put off, and the status would not yet show a failure.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// Looks only for the mark, so a group that holds values but no mark counts as missing.
bool cRegistry::KeyExists() const
{
    const QString cil = skupina();
    if (cil.isEmpty())
        return false;
    const QSettings ini(cestaSouboru(), QSettings::IniFormat);
    return ini.contains(cil + QLatin1Char('/') + kZnacka);
}

bool cRegistry::CreateKey()
{
    if (vytvoritKlic())
        return true;
    return chyba(26001, QStringLiteral("Failed to create registry Key: '") + m_sekce);
}

// Removes the key with its values, but refuses while it has subkeys; these have to be deleted
// first, from the deepest up. A key that does not exist is a failure too.
bool cRegistry::DeleteKey()
{
    const QString cil = skupina();
    bool smazano = false;
    if (KeyExists()) {
        QSettings ini(cestaSouboru(), QSettings::IniFormat);
        ini.beginGroup(cil);
        const bool podklice = !ini.childGroups().isEmpty();
        ini.endGroup();
        if (!podklice) {
            ini.remove(cil);
            ini.sync();
            smazano = ini.status() == QSettings::NoError;
        }
    }
    if (smazano)
        return true;
    return chyba(26001, QStringLiteral("Failed to delete registry Key: '") + QString::number(m_koren)
                            + QStringLiteral("',Section: '") + m_sekce);
}

bool cRegistry::DeleteValue()
{
    if (!KeyExists())
        return chyba(26001, QStringLiteral("Failed to open key '") + QString::number(m_koren)
                                + QStringLiteral("',Section: '") + m_sekce + QStringLiteral("' for delete access"));
    QSettings ini(cestaSouboru(), QSettings::IniFormat);
    ini.beginGroup(skupina());
    // QSettings::remove does not tell whether there was anything to remove, so this is asked
    // beforehand; deleting a missing value fails.
    const bool existuje = ini.contains(klicHodnoty(m_hodnota));
    ini.remove(klicHodnoty(m_hodnota));
    ini.remove(klicTypu(m_hodnota));
    ini.endGroup();
    ini.sync();
    if (existuje && ini.status() == QSettings::NoError)
        return true;
    return chyba(26001, QStringLiteral("Failed to delete registry Key: '") + QString::number(m_koren)
                            + QStringLiteral("',Section: '") + m_sekce + QStringLiteral("',Key: '") + m_hodnota);
}

// When the key or the value is missing, ValueType stays as it was. Otherwise it takes the stored
// type, which a following setValue will then write by, so set the type again before writing
// another kind.
QVariant cRegistry::Value()
{
    if (!KeyExists())
        return m_vychozi;
    QSettings ini(cestaSouboru(), QSettings::IniFormat);
    ini.beginGroup(skupina());
    if (!ini.contains(klicHodnoty(m_hodnota)))
        return m_vychozi;
    const QVariant ulozena = ini.value(klicHodnoty(m_hodnota));
    // A value without a type entry is read as plain text.
    m_typ = ini.value(klicTypu(m_hodnota), REG_SZ).toInt();
    switch (m_typ) {
    case REG_SZ:
    case REG_MULTI_SZ:
        return ulozena.toString();
    case REG_EXPAND_SZ:
        return rozvinout(ulozena.toString());
    case REG_DWORD:
        // Numbers are stored unsigned: -1 is written as 4294967295 and the cast brings it back to
        // -1.
        return static_cast<qint32>(ulozena.toLongLong());
    case REG_DWORD_BIG_ENDIAN:
        // The bytes are turned round, so a stored 1 reads as 16777216. setValue stores its numbers
        // as REG_DWORD, so they do not come this way.
        return static_cast<qint32>(qbswap(static_cast<quint32>(ulozena.toLongLong())));
    default:
        return ulozena.toByteArray();
    }
}

bool cRegistry::setValue(const QVariant& vValue)
{
    const QString popis = QStringLiteral("Failed to set registry value Key: '") + QString::number(m_koren)
                          + QStringLiteral("',Section: '") + m_sekce + QStringLiteral("',Key: '") + m_hodnota
                          + QStringLiteral("' to value: '") + vValue.toString() + QLatin1Char('\'');
    // The key is created before the value is examined, so it exists even when the value is then
    // refused or ignored.
    if (!vytvoritKlic())
        return chyba(26001, popis);
    QVariant zapsat;
    qint32 typ = 0;
    switch (m_typ) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        zapsat = vValue.toString();
        // The text decides the type, whichever of the two was asked for: "%TEMP%\x" is stored as
        // REG_EXPAND_SZ and expanded by Value, while a command ending in "%1" has a single "%" and
        // stays REG_SZ.
        typ = maOdkazy(zapsat.toString()) ? REG_EXPAND_SZ : REG_SZ;
        break;
    case REG_BINARY:
        if (vValue.typeId() != QMetaType::QByteArray)
            return chyba(26001, QString(), false);
        // Bytes are taken only from a QByteArray; other kinds fail above with an error that has
        // neither source nor text.
        zapsat = vValue.toByteArray();
        typ = REG_BINARY;
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        const int druh = vValue.typeId();
        if (druh != QMetaType::Int && druh != QMetaType::UInt && druh != QMetaType::Short && druh != QMetaType::UShort)
            return true; // another kind of value writes nothing
        zapsat = static_cast<qint64>(static_cast<quint32>(vValue.toLongLong()));
        typ = REG_DWORD;
        break;
    }
    // REG_MULTI_SZ also ends here: it can be read but not written.
    default:
        return chyba(static_cast<qint64>(0x800469A9u), popis);
    }
    QSettings ini(cestaSouboru(), QSettings::IniFormat);
    ini.beginGroup(skupina());
    ini.setValue(klicHodnoty(m_hodnota), zapsat);
    ini.setValue(klicTypu(m_hodnota), typ);
    ini.endGroup();
    ini.sync();
    if (ini.status() != QSettings::NoError)
        return chyba(static_cast<qint64>(0x800469A9u), popis);
    return true;
}

// A missing key is no error: it gives an empty list, a count of 0 and true. The unnamed value is
// listed as "".
bool cRegistry::EnumerateValues(QStringList& sKeyNames, int& iKeyCount)
{
    sKeyNames.clear();
    iKeyCount = 0;
    if (!KeyExists())
        return true;
    QSettings ini(cestaSouboru(), QSettings::IniFormat);
    ini.beginGroup(skupina());
    for (const QString& k : ini.childKeys())
        if (k.startsWith(QLatin1String("v_")))
            sKeyNames.append(dekodovat(k.mid(2)));
    iKeyCount = static_cast<int>(sKeyNames.size());
    return true;
}

bool cRegistry::EnumerateSections(QStringList& sSect, int& iSectCount)
{
    sSect.clear();
    iSectCount = 0;
    if (!KeyExists())
        return true;
    QSettings ini(cestaSouboru(), QSettings::IniFormat);
    ini.beginGroup(skupina());
    // Only direct subkeys are listed. Their names were encoded by skupina, so they are decoded
    // before they are handed out.
    for (const QString& g : ini.childGroups())
        sSect.append(dekodovat(g));
    iSectCount = static_cast<int>(sSect.size());
    return true;
}

bool cRegistry::CreateEXEAssociation(const QString& sExePath, const QString& sClassName, const QString& sClassDescription,
                                     const QString& sAssociation, const QString& sOpenMenuText, bool bSupportPrint,
                                     const QString& sPrintMenuText, bool bSupportNew, const QString& sNewMenuText,
                                     bool bSupportInstall, const QString& sInstallMenuText, qint32 lDefaultIconIndex)
{
    // Quotes keep a path with spaces together as one argument. A path that already has them is
    // left alone.
    QString program = sExePath.trimmed();
    if (!program.startsWith(QLatin1Char('"')))
        program.prepend(QLatin1Char('"'));
    // The length check is for an empty path: it is a single quote by now, which would pass as its
    // own closing one.
    if (program.size() < 2 || !program.endsWith(QLatin1Char('"')))
        program.append(QLatin1Char('"'));
    // Gives for example "C:\x.exe" /p "%1", with the program and the "%1" each in quotes; an empty
    // switch leaves no double space.
    auto prikaz = [&](const QString& prepinac) {
        return program + QLatin1Char(' ') + (prepinac.isEmpty() ? QString() : prepinac + QLatin1Char(' '))
               + QStringLiteral("\"%1\"");
    };
    auto nebo = [](const QString& text, const QString& vychozi) { return text.isEmpty() ? vychozi : text; };

    // Pairs of a key path and the text for its unnamed value. The extension comes without its dot:
    // "abc" is written as ".abc" and points to the class name.
    QList<QPair<QString, QString>> klice{
        {QLatin1Char('.') + sAssociation, sClassName},
        {sClassName, sClassDescription},
        {sClassName + QStringLiteral("\\shell\\open"), nebo(sOpenMenuText, QStringLiteral("&Open"))},
        {sClassName + QStringLiteral("\\shell\\open\\command"), prikaz(QString())},
    };
    if (bSupportPrint) {
        klice.append({sClassName + QStringLiteral("\\shell\\print"), nebo(sPrintMenuText, QStringLiteral("&Print"))});
        klice.append({sClassName + QStringLiteral("\\shell\\print\\command"), prikaz(QStringLiteral("/p"))});
    }
    if (bSupportInstall) {
        klice.append({sClassName + QStringLiteral("\\shell\\add"),
                      nebo(sInstallMenuText, QStringLiteral("&Install ") + sAssociation)});
        klice.append({sClassName + QStringLiteral("\\shell\\add\\command"), prikaz(QStringLiteral("/a"))});
    }
    if (bSupportNew) {
        klice.append({sClassName + QStringLiteral("\\shell\\new"), nebo(sNewMenuText, QStringLiteral("&New"))});
        klice.append({sClassName + QStringLiteral("\\shell\\new\\command"), prikaz(QStringLiteral("/n"))});
    }
    // A negative index, the default, writes no icon key; 0 is a valid icon.
    if (lDefaultIconIndex >= 0)
        klice.append(
            {sClassName + QStringLiteral("\\DefaultIcon"), program + QLatin1Char(',') + QString::number(lDefaultIconIndex)});

    m_koren = HKEY_CLASSES_ROOT;
    m_typ = REG_SZ;
    // Stops at the first failure and leaves the keys written so far. The current position moves
    // along, so afterwards the object points at the last key tried.
    for (const auto& [klic, hodnota] : std::as_const(klice)) {
        m_sekce = klic;
        m_hodnota.clear();
        if (!setValue(hodnota))
            return false;
    }
    return true;
}

// The root is used as it stands, so HKEY_CLASSES_ROOT has to be current, as CreateEXEAssociation
// leaves it. An empty list only checks that the class exists.
bool cRegistry::CreateAdditionalEXEAssociations(const QString& sClassName, const QStringList& vItems)
{
    if (vItems.size() % 3 != 0)
        return chyba(static_cast<qint64>(0x800469ACu),
                     QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - expected "
                                    "Name/Text/Command"));
    m_sekce = sClassName;
    if (!KeyExists())
        return chyba(static_cast<qint64>(0x800469ADu),
                     QStringLiteral("Error - attempt to create additional associations before class defined."));
    // The items "edit", "&Edit" and a command put the menu text at "\shell\edit" below the class
    // and the command at "\shell\edit\command".
    for (qsizetype i = 0; i < vItems.size(); i += 3) {
        m_typ = REG_SZ;
        m_hodnota.clear();
        m_sekce = sClassName + QStringLiteral("\\shell\\") + vItems[i];
        setValue(vItems[i + 1]);
        m_sekce += QStringLiteral("\\command");
        setValue(vItems[i + 2]);
    }
    return true;
}
