/*
 * Hands a label's pixmap, or a null image without a label, to the image UlozeniJPG.
 */
#include "toolkit/PictureLabel.h"
#include "core/Pictures.h"

#include <QLabel>
#include <QPixmap>

bool UlozeniJPG(const QLabel* control, const QString& path)
{
    const QPixmap pixmap = control ? control->pixmap() : QPixmap();
    return UlozeniJPG(pixmap.toImage(), path);
}
