/*
 * Encodes a text with libqrencode and paints its modules as black squares on a white image, with a
 * quiet zone added around the code.
 */
#include "ui/QrCodeImage.h"

#include <memory>

#include <QPainter>

#include <qrencode.h>

namespace qrt::ui {

namespace {

constexpr int kQuietZone = 4;

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

// Version 0 lets libqrencode choose the smallest version that holds the bytes; on failure the
// pointer is null.
std::unique_ptr<QRcode, QrFree> Encode(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // Level M: a screen photographed from a few metres away still reads.
    return std::unique_ptr<QRcode, QrFree>(QRcode_encodeString8bit(utf8.constData(), 0, QR_ECLEVEL_M));
}

} // namespace

int QrCodeModules(const QString& text) {
    const auto code = Encode(text);
    return code ? code->width : 0;
}

QImage QrCodeImage(const QString& text, int moduleSize) {
    const auto code = Encode(text);
    if (!code || moduleSize <= 0)
        return {};
    // For example, a 21-module code with four quiet modules on each side at 4 pixels per module
    // gives (21 + 8) × 4 = 116 pixels a side.
    const int side = (code->width + 2 * kQuietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                p.fillRect((x + kQuietZone) * moduleSize, (y + kQuietZone) * moduleSize, moduleSize, moduleSize,
                           Qt::black);
    return image;
}

} // namespace qrt::ui
