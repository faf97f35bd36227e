#pragma once
// Places and sizes are given in twips; the window draws at 15 twips per pixel and leaves the rest
// to Qt's high-DPI scaling. Every conversion goes through here.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace qrt::ui {

inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel (halves away from zero).
constexpr int Px(int twips) {
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
constexpr int Twips(int pixels) {
    return pixels * kTwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return {Px(left), Px(top), Px(width), Px(height)};
}
inline QSize TwipsSize(int width, int height) {
    return {Px(width), Px(height)};
}
inline QPoint TwipsPoint(int left, int top) {
    return {Px(left), Px(top)};
}

} // namespace qrt::ui
