#pragma once
#include <QImage>
#include <QString>

// Recipe pictures: one JPEG file per recipe in the folder Pictures beside the program, under
// the name kept in column Obrazek.

inline constexpr int kKvalitaJPG = 70;

// The file-name part of a stored or chosen picture name ("\" and "/" both separate folders),
// so that a name from a record or an import never leads out of the folder Pictures.
QString NazevSouboruObrazku(const QString& name);
// The full path of a stored picture name in the folder Pictures; "" for an empty name.
QString CestaObrazku(const QString& name);
// The picture of a stored name, or a null image when there is none or it cannot be read.
QImage NacteniObrazku(const QString& name);
// A picture file chosen by the user (any format Qt reads), turned the way its camera meant.
QImage NacteniObrazkuZeSouboru(const QString& path);
// The file pattern of every picture format Qt reads here, photos first:
// "*.jpg; *.jpeg; *.png; *.bmp; *.dib; *.gif; ...".
QString VzorCitelnychObrazku();

// Writes the picture as a 24-bit JPEG file at its own pixel size (quality 70). An empty path
// writes nothing. A failure is reported in a warning box; the result is true when written.
bool UlozeniJPG(const QImage& picture, const QString& path);
// The same without a message: false when nothing was written.
bool ZapisJPG(const QImage& picture, const QString& path);
// (toolkit/PictureLabel.h writes the picture shown by a picture control.)

// The file-name part of `path`; with `makeUnique`, a name that is free in the folder Pictures:
// photo.jpg becomes photo1.jpg, then photo2.jpg; img_9.jpg becomes img_10.jpg.
QString UnikatniNazevObrazku(const QString& path, bool makeUnique);

// The suffix of a picture copy being written beside its final name (renamed once complete).
inline constexpr char kPriponaKopieObrazku[] = ".kopie~";
// Removes the copies a killed import left in the folder Pictures (regular files named
// "*.kopie~" only). Run at start-up, while no other copy of the program can be importing.
void OdstraneniNedokoncenychKopii();
