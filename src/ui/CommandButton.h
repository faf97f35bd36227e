#pragma once
// A push button whose mnemonic (Alt + the letter after "&" in its caption) acts at once. Qt's own
// buttons answer a mnemonic with an animated click that emits `clicked` only when the button comes
// up again 100 ms later; a stop given with Alt+P would be taken a tenth of a second late. Here the
// key clicks at once and the button only shows itself pressed for that moment. A disabled or
// hidden button never gets its mnemonic (Qt's shortcut map skips it), and a key held down clicks
// once, not at every repeat.

#include <QPushButton>
#include <QTimer>

namespace qrt::ui {

class CommandButton final : public QPushButton {
    Q_OBJECT
public:
    CommandButton(const QString& caption, QWidget* parent);

protected:
    bool event(QEvent* event) override;

private:
    QTimer shownPressed_;
};

} // namespace qrt::ui
