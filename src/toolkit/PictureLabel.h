#pragma once
#include <QString>

class QLabel;

// Writes the picture shown by a picture control as a JPEG file, as UlozeniJPG (core/Pictures.h)
// writes an image.
bool UlozeniJPG(const QLabel* control, const QString& path);
