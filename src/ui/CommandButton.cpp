#include "ui/CommandButton.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcutEvent>

namespace qrt::ui {

namespace {
constexpr int kShownPressedMs = 100; // as long as Qt's animated click shows the button down
} // namespace

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    shownPressed_.setSingleShot(true);
    shownPressed_.setInterval(kShownPressedMs);
    connect(&shownPressed_, &QTimer::timeout, this, [this] {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) // a press of the mouse keeps it down
            setDown(false);
    });
}

bool CommandButton::event(QEvent* event) {
    if (event->type() != QEvent::Shortcut)
        return QPushButton::event(event);
    auto* shortcut = static_cast<QShortcutEvent*>(event);
    // An ambiguous mnemonic only moves the focus, as Qt does it; another shortcut is not ours.
    if (shortcut->isAmbiguous() || shortcut->key() != QKeySequence::mnemonic(text()))
        return QPushButton::event(event);
    setShortcutAutoRepeat(shortcut->shortcutId(), false); // a key held down clicks once
    if (!isEnabled() || !isVisible())
        return true;
    QPointer<CommandButton> self(this);
    setDown(true);
    shownPressed_.start();
    emit clicked(isChecked()); // may re-enter; the button may be gone afterwards
    if (self && !shownPressed_.isActive())
        setDown(false);
    return true;
}

} // namespace qrt::ui
