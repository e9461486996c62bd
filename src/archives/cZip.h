#pragma once
#include <QString>
#include <QStringList>
#include <array>

// What a zip writer asks its owner while it runs. Every answer has a default: go on, no
// password, no comment.
class cZipUdalosti {
public:
    virtual ~cZipUdalosti() = default;
    virtual void Cancel(const QString& sMsg, bool& bCancel);
    virtual void PasswordRequest(QString& sPassword, qint32 lMaxPasswordLength, bool bConfirm, bool& bCancel);
    virtual void CommentRequest(QString& sComment, bool& bCancel);
    virtual void Progress(qint32 lCount, const QString& sMsg);
};

// Writes a zip archive from a list of file patterns (paths whose file-name part may hold the
// wildcards * and ?). The options live in one 128-byte record, each property reading or
// writing its field, so that the set of options a run used can be checked as a whole.
class cZip {
public:
    // Results of a run (0 is success), numbered as the zip archiver's exit codes.
    enum Vysledek : qint32 {
        ZipOK = 0,
        ZipChybaFormatu = 3,   // the archive to update is no zip archive
        ZipPrerusen = 9,       // cancelled through the Cancel event
        ZipNeniCoZabalit = 12, // no file matched the patterns
        ZipChybiArchiv = 13,   // the archive to delete from does not exist
        ZipChybaZapisu = 14,
        ZipNelzeVytvorit = 15,  // the archive cannot be created
        ZipChybaParametru = 16, // too many patterns, or passwords that differ
        ZipChybaSouboru = 18,   // a file to pack cannot be read
        ZipNepodporovano = 19,  // encryption this system cannot write
    };
    static constexpr int kVelikostVoleb = 128;
    static constexpr int kNejvicSpecifikaci = 1022;

    cZip();

    QString ZipFile() const { return m_zipFile; }
    void setZipFile(const QString& sFileName) { m_zipFile = sFileName; }
    // Folder that relative file patterns and stored folder names start from ("" for the
    // current folder).
    QString BasePath() const { return m_basePath; }
    void setBasePath(const QString& sBasePath) { m_basePath = sBasePath; }

    bool Encrypt() const { return pole(20) != 0; }
    void setEncrypt(bool bState) { nastavit(20, bState); }
    bool AddComment() const { return pole(100) != 0; }
    void setAddComment(bool bState) { nastavit(100, bState); }
    bool IncludeSystemAndHiddenFiles() const { return pole(24) != 0; }
    void setIncludeSystemAndHiddenFiles(bool bState) { nastavit(24, bState); }
    // A volume label does not exist here; the option is kept and changes nothing.
    bool StoreVolumeLabel() const { return pole(28) != 0; }
    void setStoreVolumeLabel(bool bState) { nastavit(28, bState); }
    bool StoreDirectories() const { return pole(36) == 0; }
    void setStoreDirectories(bool bState) { nastavit(36, !bState); }
    bool StoreFolderNames() const { return pole(64) == 0; }
    void setStoreFolderNames(bool bState) { nastavit(64, !bState); }
    bool RecurseSubDirs() const { return pole(116) != 0; }
    void setRecurseSubDirs(bool bState) { nastavitPole(116, bState ? 2 : 0); }
    bool UpdateOnlyIfNewer() const { return pole(84) != 0; }
    void setUpdateOnlyIfNewer(bool bState) { nastavit(84, bState); }
    bool FreshenFiles() const { return pole(88) != 0; }
    void setFreshenFiles(bool bState) { nastavit(88, bState); }
    // 0, 1 or 2; other values change nothing. Messages reach Progress at every level.
    qint32 MessageLevel() const;
    void setMessageLevel(qint32 eLevel);
    // Line-end conversions of the archiver on other systems: kept, files are packed as they are.
    bool ConvertCRLFToLF() const { return pole(56) != 0; }
    void setConvertCRLFToLF(bool bState) { nastavit(56, bState); }
    bool ConvertLFToCRLF() const { return pole(60) != 0; }
    void setConvertLFToCRLF(bool bState) { nastavit(60, bState); }
    // Reads true only when the field is exactly 1.
    bool AllowAppend() const { return pole(68) == 1; }
    void setAllowAppend(bool bState) { nastavit(68, bState); }

    void setUdalosti(cZipUdalosti* udalosti) { m_udalosti = udalosti; }

    void ClearFileSpecs() { m_specifikace.clear(); }
    void AddFileSpec(const QString& sSpec) { m_specifikace.append(sSpec); }
    int FileSpecCount() const { return static_cast<int>(m_specifikace.size()); }
    // File pattern `nIndex` (from 1), "" outside the list.
    QString FileSpec(int nIndex) const { return m_specifikace.value(nIndex - 1); }

    // Writes the archive: the files of the patterns are added to it, replacing entries of the
    // same name (an existing archive is updated). Stores the result.
    void Zip();
    bool Success() const { return m_vysledek == ZipOK; }
    qint32 Vysledek() const { return m_vysledek; }
    // The system's error number of the failed write or read of the last run, 0 for none.
    int SystemovaChyba() const { return m_systemovaChyba; }
    // Removes the entries whose names match the patterns from the archive; true on success.
    // The stored result of the last Zip stays.
    bool Delete();

    // The option record as the last run used it (and as the properties set it now).
    const std::array<quint8, kVelikostVoleb>& ZaznamVoleb() const { return m_volby; }

private:
    quint32 pole(int offset) const;
    void nastavitPole(int offset, quint32 hodnota);
    void nastavit(int offset, bool stav) { nastavitPole(offset, stav ? 1 : 0); }

    qint32 beh(bool mazani);
    qint32 behMazani();
    // The library side of the events: limits, slashes and refusals as the archiver keeps them.
    void zprava(const QByteArray& text);
    bool zrusit(const QByteArray& text); // true: stop
    bool heslo(QByteArray& odpoved, int delkaBufferu);
    bool komentar(QByteArray& odpoved);

    QString m_zipFile;
    QString m_basePath;
    QStringList m_specifikace;
    std::array<quint8, kVelikostVoleb> m_volby{};
    qint32 m_vysledek = 0;
    int m_systemovaChyba = 0;
    cZipUdalosti* m_udalosti = nullptr;
    bool m_prerusit = false;    // refused or cancelled: no further questions this run
    bool m_hesloZadano = false; // a password was given this run
};
