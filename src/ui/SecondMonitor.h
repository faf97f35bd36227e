#pragma once
// The second monitor: the audience window Form4 and its controls in the settings frame FrameB
// ("2.Monitor": Check78 "5 Dig.", Check79 "6 Dig.", Option1 "links"/"rechts", Command30 "...").
//
// Every refresh recomputes Form4's labels (display/SecondMonitor.h) and renders only what changed.
// The form decides whether the window is shown, which layout, where the digits stand and on which
// side of the main window's screen it goes (display/MonitorPlacement.h); the window follows screens
// that come, go or change and the main window moving to another screen.
//
// Form4 has no parent: it stays up for the audience while the operator minimises the main window.

#include <optional>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "display/DisplaySettingsCommand.h"
#include "display/SecondMonitor.h"
#include "ui/FormPart.h"

class QScreen;

namespace qrt::ui {

class Form4;

class SecondMonitor final : public QObject, public FormPart {
    Q_OBJECT
public:
    explicit SecondMonitor(Form1& form);
    ~SecondMonitor() override;

    void ShowRefresh(const RefreshOutput& out) override;
    void ShowForm(const FormState& form) override;

    // The audience window.
    Form4& Window() const { return *window_; }

    // The display-settings program for Command30, searched once on the PATH.
    static DisplaySettingsChoice FindDisplaySettingsHere();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void WatchScreens();
    void WatchScreen(QScreen* screen);
    void Place();
    void OpenDisplaySettings();

    Form1& form_;
    Form4* window_ = nullptr;
    QWidget* group_ = nullptr;
    QCheckBox* check78_ = nullptr;
    QCheckBox* check79_ = nullptr;
    QRadioButton* links_ = nullptr;
    QRadioButton* rechts_ = nullptr;
    QPushButton* command30_ = nullptr;
    std::optional<ExternalCommand> displaySettings_;

    MonitorTexts shown_;
    MonitorVisibility visibility_;
    MonitorLayout layout_;
    int side_ = 0;
    bool watchingMainScreen_ = false;
};

} // namespace qrt::ui
