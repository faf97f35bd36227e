#pragma once
// The window fixture with what the tests of the settings frame and the add-on frames share: the
// run panel's buttons pressed whichever part has them, and the state of boxes and label colours.

#include <QCheckBox>

#include "ui/UiFixture.h"
#include "ui/UiStyle.h"

namespace qrt::test_ui {

struct FramesFixture : WindowFixture {
    // The run panel's buttons belong to another part: clicked by name where the window has them,
    // otherwise the same reaction straight on Program.
    void Press(ButtonId id) {
        const QString name = ui::Q(ControlName(id));
        if (window->findChild<QAbstractButton*>(name) != nullptr)
            Click(name.toLatin1().constData());
        else
            program->ClickButton(id);
    }
    bool Checked(const char* name) {
        auto* box = Find<QCheckBox>(name);
        return box != nullptr && box->isChecked();
    }
    QColor Fill(const char* name) { return Find(name)->palette().color(QPalette::Window); }
    QColor Ink(const char* name) { return Find(name)->palette().color(QPalette::WindowText); }
    // A later start on the answering device at COM5, window shown.
    void StartConnected(const std::string& commandLine = "+c05 -w") {
        StoreDefaults();
        Start(commandLine);
        ASSERT_EQ(program->Context().RunState, RunState::Nul);
        ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
    }
    // Device ticks from the tick value after `t` on, `count` of them; returns the last value sent.
    int Ticks(int t, int count) {
        for (int i = 0; i < count; ++i) {
            t = (t + 10) % 100;
            Feed({248, t});
        }
        return t;
    }
};

} // namespace qrt::test_ui
