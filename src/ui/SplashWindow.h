#pragma once
// Form5, the first-start splash: a stopwatch, a welcome and a progress bar counting to 300 in three
// seconds. Borderless, outside the task bar, centred on the screen; the mouse pointer is an
// hourglass for as long as it exists.

#include <QProgressBar>
#include <QWidget>

namespace qrt::ui {

class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    SplashWindow();
    ~SplashWindow() override;
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    // Nothing else is handled during the hold, so the bar paints itself at once.
    void SetProgress(int value);

private:
    QProgressBar* bar_ = nullptr; // Bar1
};

} // namespace qrt::ui
