/*
 * Implements the clipboard port over the application's QClipboard. Each call does nothing when no
 * clipboard exists, and the text is converted from UTF-8.
 */
#include "results/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qrt {

void QtClipboard::Clear() {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear();
}

void QtClipboard::SetText(std::string_view text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace qrt
