#pragma once
// A QR code of a text as a picture: black modules on white with the quiet zone of four modules
// around them, so a phone's camera finds it on any background.

#include <QImage>
#include <QString>

namespace qrt::ui {

// `moduleSize` pixels per module; a null image when the text cannot be encoded (too long).
QImage QrCodeImage(const QString& text, int moduleSize);
// The number of modules on a side (without the quiet zone); 0 when the text cannot be encoded.
int QrCodeModules(const QString& text);

} // namespace qrt::ui
