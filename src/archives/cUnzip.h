#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// What a zip reader asks its owner while it runs. Every answer has a default: go on, no
// password, keep the existing file (100).
class cUnzipUdalosti {
public:
    virtual ~cUnzipUdalosti() = default;
    virtual void Cancel(const QString& sMsg, bool& bCancel);
    virtual void OverwritePrompt(const QString& sFile, qint32& eResponse);
    virtual void PasswordRequest(QString& sPassword, bool& bCancel);
    virtual void Progress(qint32 lCount, const QString& sMsg);
};

// Reads a zip archive: lists its entries and extracts them (all, or those selected in the
// listing) into a folder. Extraction never leaves the target folder: it writes regular files
// only (no links), keeps just the file-name part of every entry unless folder names are used,
// and then only folders inside the target; entries without a usable name ("", ".", "..",
// names with ":" or control characters, "__MACOSX/" and "._*" entries, directories, links) are
// skipped. A run stops past 10,000 entries or 256 MiB written.
class cUnzip {
public:
    // Results of a run (0 is success), numbered as the unzip archiver's exit codes, with two of
    // our own for the limits.
    enum Vysledek : qint32 {
        UnzipOK = 0,
        UnzipChybaArchivu = 3,    // the archive's structure is broken
        UnzipNeniArchiv = 9,      // no such file, no zip archive, or one too broken to open
        UnzipChybaParametru = 10, // no archive named, too many names to include
        UnzipNicNenalezeno = 11,  // no entry to extract
        UnzipChybaZapisu = 50,
        UnzipPrerusen = 80,      // cancelled through the Cancel event
        UnzipNepodporovano = 81, // compression or encryption that cannot be read here
        UnzipSpatneHeslo = 82,
        UnzipPrilisMnohoZaznamu = 90,
        UnzipPrilisVelky = 91,
    };
    // Answers to the overwrite question.
    enum Odpoved : qint32 { NahraditNe = 100, NahraditAno = 102, NahraditVse = 103, NahraditZadny = 104 };
    static constexpr int kVelikostVoleb = 68;
    static constexpr int kNejvicJmen = 1023;
    static constexpr qint64 kNejviceBajtu = 256LL * 1024 * 1024;
    static constexpr int kNejviceZaznamu = 10000;

    struct Polozka {
        QString nazev;
        QString slozka; // "\" between folders
        qint64 velikost = 0;
        qint32 pomer = 0; // packed size as a percentage of the size
        QString metoda;
        QDateTime datum;
        quint32 crc = 0;
        bool sifrovana = false;
        bool vybrana = true;
    };

    bool ExtractOnlyNewer() const { return pole(0) != 0; }
    void setExtractOnlyNewer(bool bState) { nastavit(0, bState); }
    bool SpaceToUnderScore() const { return pole(4) != 0; }
    void setSpaceToUnderScore(bool bState) { nastavit(4, bState); }
    // Asks OverwritePrompt for every file that exists already; without it such files stay,
    // unless OverwriteExisting or ExtractOnlyNewer decides.
    bool PromptToOverwrite() const { return pole(8) != 0; }
    void setPromptToOverwrite(bool bState) { nastavit(8, bState); }
    qint32 MessageLevel() const { return static_cast<qint32>(pole(12)); }
    void setMessageLevel(qint32 level) { nastavitPole(12, static_cast<quint32>(level)); }
    // Reads every entry through its checksum and writes nothing.
    bool TestZip() const { return pole(20) != 0; }
    void setTestZip(bool bState) { nastavit(20, bState); }
    bool UseFolderNames() const { return pole(36) != 0; }
    void setUseFolderNames(bool bState) { nastavit(36, bState); }
    bool OverwriteExisting() const { return pole(40) != 0; }
    void setOverwriteExisting(bool bState) { nastavit(40, bState); }
    // The archiver's text conversion on other systems: kept, entries are written as they are.
    bool ConvertCRToCRLF() const { return pole(44) != 0; }
    void setConvertCRToCRLF(bool bState) { nastavit(44, bState); }
    bool CaseSensitiveFileNames() const { return pole(52) != 0; }
    void setCaseSensitiveFileNames(bool bState) { nastavit(52, bState); }

    void setUdalosti(cUnzipUdalosti* udalosti) { m_udalosti = udalosti; }

    // The listing, entries numbered from 1; an index outside it reads "", 0 or false.
    int FileCount() const { return static_cast<int>(m_seznam.size()); }
    QString Filename(int lIndex) const { return polozka(lIndex).nazev; }
    QString FileDirectory(int lIndex) const { return polozka(lIndex).slozka; }
    qint64 FileSize(int lIndex) const { return polozka(lIndex).velikost; }
    qint32 FileCompressionRatio(int lIndex) const { return polozka(lIndex).pomer; }
    QDateTime FileDate(int lIndex) const { return polozka(lIndex).datum; }
    quint32 FileCRC(int lIndex) const { return polozka(lIndex).crc; }
    QString FileCompressionMethod(int lIndex) const { return polozka(lIndex).metoda; }
    bool FileEncrypted(int lIndex) const { return polozka(lIndex).sifrovana; }
    // Ratio times size divided by 100, the remainder dropped.
    qint64 FilePackedSize(int lIndex) const;
    bool FileSelected(int lIndex) const { return polozka(lIndex).vybrana; }
    void setFileSelected(int lIndex, bool bState);

    // Adds the archive's entries to the listing (folders are left out).
    void Directory();
    // Extracts into UnzipFolder: every entry, or with a listing the selected ones. True on
    // success; a listing in which nothing is selected extracts nothing.
    bool Unzip();

    QString UnzipFolder() const { return m_slozka; }
    void setUnzipFolder(const QString& sFolder) { m_slozka = sFolder; }
    QString ZipFile() const { return m_zipFile; }
    // Naming another archive empties the listing.
    void setZipFile(const QString& sFileName);

    // The version of the zip library; `dDate` is left as it is.
    void GetVersion(qint32& lMajor, qint32& lMinor, qint32& lRevision, QDateTime& dDate, QString& sExtraInfo) const;

    // The most bytes one extraction writes (256 MiB unless set otherwise).
    qint64 NejviceBajtu() const { return m_nejviceBajtu; }
    void setNejviceBajtu(qint64 bajty) { m_nejviceBajtu = bajty; }
    // Reads a package marked "MV" as the archive it is; the file itself is only read.
    void setZnackaBalicku(bool bState) { m_znackaBalicku = bState; }

    qint32 Vysledek() const { return m_vysledek; }
    // What went wrong in the last run, in words for the user ("" when nothing did).
    QString Chyba() const { return m_chyby.join(QLatin1Char('\n')); }
    // The names the last extraction was limited to (empty: every entry).
    QStringList ZahrnuteNazvy() const { return m_zahrnute; }
    const std::array<quint8, kVelikostVoleb>& ZaznamVoleb() const { return m_volby; }

private:
    quint32 pole(int offset) const;
    void nastavitPole(int offset, quint32 hodnota);
    void nastavit(int offset, bool stav) { nastavitPole(offset, stav ? 1 : 0); }
    const Polozka& polozka(int lIndex) const;

    qint32 beh(bool seznam);
    void chyba(qint32 kod, const QString& text);
    // The library side of the events.
    void zprava(const QString& text);
    bool zrusit(const QString& text);
    qint32 nahradit(const QString& nazev);
    bool heslo(QByteArray& odpoved, int delkaBufferu);

    QString m_zipFile;
    QString m_slozka;
    QList<Polozka> m_seznam;
    QStringList m_zahrnute;
    std::array<quint8, kVelikostVoleb> m_volby{};
    qint32 m_vysledek = 0;
    QStringList m_chyby;
    cUnzipUdalosti* m_udalosti = nullptr;
    bool m_prerusit = false;
    qint64 m_nejviceBajtu = kNejviceBajtu;
    bool m_znackaBalicku = false;
};
