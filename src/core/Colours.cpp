#include "core/Colours.h"

QColor BarvaZBGR(const QString& stored)
{
    bool ok = false;
    const qlonglong v = stored.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return QColor(191, 191, 255); // the default colour 16760767
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

QString BGRZBarvy(const QColor& colour)
{
    return QString::number(colour.red() + colour.green() * 256 + colour.blue() * 65536);
}

QColor KontrastniText(const QColor& background)
{
    const double luminance = 0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}
