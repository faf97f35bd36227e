#pragma once
// Form5, the first-start splash: a welcome and a progress bar counting to 300 in three seconds.

#include <QProgressBar>
#include <QWidget>

namespace qrt::ui {

class SplashWindow final : public QWidget {
    Q_OBJECT
public:
    SplashWindow();
    void SetProgress(int value);

private:
    QProgressBar* bar_ = nullptr; // Bar1
};

} // namespace qrt::ui
