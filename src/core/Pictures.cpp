/*
 * Reads, writes and names the recipe pictures. Stored names are first cut to the bare file name
 * and then looked up in the Pictures folder, so a name saved with a folder from elsewhere still
 * leads there. Writing goes through one path that flattens the picture to RGB and replaces the
 * target as a whole. The remaining functions build the file dialog's pattern, find a free name and
 * clear away leftover copies.
 */
#include "core/Pictures.h"
#include "core/Dialogs.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace {
// Only ASCII digits count, because plusOne() steps character codes and carries at "9";
// QChar::isDigit() would also accept digits of other scripts.
inline bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A run of decimal digits plus one, as a whole number without leading zeros; any length.
QString plusOne(const QString& digits)
{
    QString s = digits;
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    // Carries from the right: "199" becomes "200". When all digits are nines the loop runs out and
    // a 1 goes in front, so "099" is cut to "99" and becomes "100".
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        if (s[i] != QLatin1Char('9')) {
            s[i] = QChar(s[i].unicode() + 1);
            return s;
        }
        s[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + s;
}

// 24 bits per pixel; a transparent picture is laid on white, as it shows in the window.
QImage toRgb(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture.convertToFormat(QImage::Format_RGB888);
    QImage flat(picture.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat;
}

bool writeJpeg(const QImage& rgb, const QString& path)
{
    if (rgb.isNull() || !ZapisJPG(rgb, path)) {
        Dialogs::message(QStringLiteral("Failed to save to JPG"), Msg::Exclamation);
        return false;
    }
    return true;
}
}

bool ZapisJPG(const QImage& picture, const QString& path)
{
    if (picture.isNull() || path.isEmpty())
        return false;
    const QImage rgb = toRgb(picture);
    // The old picture is replaced only by a complete new one.
    QSaveFile file(path);
    // The steps stop at the first failure; commit() comes last, as it is what puts the new file in
    // the place of the old one.
    if (!file.open(QIODevice::WriteOnly) || !rgb.save(&file, "JPG", kKvalitaJPG) || !file.commit()) {
        file.cancelWriting();
        return false;
    }
    return true;
}

QString NazevSouboruObrazku(const QString& name)
{
    // Both separators are tried, whatever the platform: "C:\Foto\a.jpg" gives "a.jpg". With
    // neither present the cut is -1 and the whole name is returned.
    const qsizetype cut = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return name.mid(cut + 1);
}

QString CestaObrazku(const QString& name)
{
    const QString file = NazevSouboruObrazku(name);
    // These names would lead to the Pictures folder itself or its parent; the empty result makes
    // NacteniObrazku() return a null picture.
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String(".."))
        return QString();
    return ProgramPath(QStringLiteral("Pictures/") + file);
}

QImage NacteniObrazku(const QString& name)
{
    const QString path = CestaObrazku(name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    return NacteniObrazkuZeSouboru(path);
}

QImage NacteniObrazkuZeSouboru(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so that a photo taken sideways is shown upright.
    reader.setAutoTransform(true);
    return reader.read();
}

QString VzorCitelnychObrazku()
{
    QStringList suffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")};
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Photos come first; a format this Qt cannot read is not offered, not even JPEG or PNG.
    suffixes.erase(std::remove_if(suffixes.begin(), suffixes.end(),
                                  [&](const QString& s) { return !formats.contains(s.toLatin1()); }),
                   suffixes.end());
    for (const QByteArray& f : formats) {
        const QString suffix = QString::fromLatin1(f).toLower();
        if (!suffixes.contains(suffix))
            suffixes << suffix;
        // A Windows device-independent bitmap is a BMP file by another name.
        if (suffix == QLatin1String("bmp") && !suffixes.contains(QLatin1String("dib")))
            suffixes << QStringLiteral("dib");
    }
    QStringList patterns;
    for (const QString& s : suffixes)
        patterns << QStringLiteral("*.") + s;
    return patterns.join(QStringLiteral("; "));
}

bool UlozeniJPG(const QImage& picture, const QString& path)
{
    // A null picture is passed on as null, for writeJpeg() to refuse with its message; an empty
    // path returns without one.
    const QImage rgb = picture.isNull() ? QImage() : toRgb(picture);
    if (path.isEmpty())
        return false;
    if (writeJpeg(rgb, path))
        return true;
    Dialogs::message(QStringLiteral("Failed to save the picture to the file: '") + path + QLatin1Char('\''),
                     Msg::Exclamation);
    return false;
}

QString UnikatniNazevObrazku(const QString& path, bool makeUnique)
{
    const QString name = NazevSouboruObrazku(path);
    if (!makeUnique || name.isEmpty())
        return name;
    // Only the last dot starts the extension: "a.b.jpg" splits into "a.b" and ".jpg".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dot >= 0 ? name.left(dot) : name;
    const QString extension = dot >= 0 ? name.mid(dot) : QString();
    // Repeats until no such file exists: "Soup.jpg" is followed by "Soup1.jpg", and "Photo09.jpg"
    // by "Photo10.jpg". The name is only tested and no file is created, so it stays free only
    // until someone writes it.
    while (QFileInfo::exists(ProgramPath(QStringLiteral("Pictures/") + base + extension))) {
        qsizetype tail = base.size();
        while (tail > 0 && isDigit(base[tail - 1]))
            --tail;
        base = tail == base.size() ? base + QLatin1Char('1') : base.left(tail) + plusOne(base.mid(tail));
    }
    return base + extension;
}

void OdstraneniNedokoncenychKopii()
{
    const QDir dir(ProgramPath(QStringLiteral("Pictures")));
    const QString pattern = QStringLiteral("*") + QLatin1String(kPriponaKopieObrazku);
    // Takes in hidden files but neither links nor subfolders. A copy still being written has the
    // same ending and would be removed too.
    for (const QFileInfo& f : dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        QFile::remove(f.absoluteFilePath());
}
