/*
 * Encodes text as a QR code through libqrencode and paints its modules as squares into an image.
 */
#include "phone/PhoneQr.h"

#include <QPainter>
#include <memory>
#include <qrencode.h>

QImage QrKod(const QString& text, int modul)
{
    const QByteArray data = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> kod(QRcode_encodeString8bit(data.constData(), 0, QR_ECLEVEL_M),
                                                        &QRcode_free);
    if (!kod)
        return {};
    constexpr int kOkraj = 4;
    // The margin is added on both sides: 25 modules at 8 pixels give (25 + 8) * 8 = 264 pixels.
    // Only the lowest bit of each data byte tells black from white.
    const int strana = (kod->width + 2 * kOkraj) * modul;
    QImage obraz(strana, strana, QImage::Format_RGB32);
    obraz.fill(Qt::white);
    QPainter p(&obraz);
    for (int y = 0; y < kod->width; ++y)
        for (int x = 0; x < kod->width; ++x)
            if (kod->data[y * kod->width + x] & 1)
                p.fillRect((x + kOkraj) * modul, (y + kOkraj) * modul, modul, modul, Qt::black);
    return obraz;
}
