// The buttons and the run panel's other controls: role labels, the entry box and the space bar,
// each routed to the part or controller that owns it.

#include "app/ControlRoutes.h"
#include "app/Program.h"

namespace qrt {

// --- Buttons ------------------------------------------------------------------------------------

void Program::ClickButton(ButtonId id) {
    if (DeferDuringReset([=, this] { ClickButton(id); }))
        return;
    // "X" and the panels' "Schließen" end in a reaction of their own.
    if (id == ButtonId::Command10) {
        ClickExit();
        return;
    }
    if (id == ButtonId::Command21 || id == ButtonId::Command27) {
        ClickCheck(id == ButtonId::Command21 ? CheckId::Check70 : CheckId::Check71, false);
        return;
    }
    ButtonClicked(id);
    ShowForm();
    ShowIndicatorsIfChanged();
    feed_.PublishTransferItems(ctx_.Trans); // "Save" and the points update the result items
}

void Program::ButtonClicked(ButtonId id) {
    using Reaction = void (*)(Program&);
    static const auto kRoutes = [] {
        Routes<ButtonId, Reaction, kButtonCount> r;
        // The run commands: the engine, with the focus back in the entry box.
        r.Set(ButtonId::Command1, [](Program& p) { p.RunCommand(&TimingEngine::ResetRun); });
        r.Set(ButtonId::Command2, [](Program& p) { p.RunCommand(&TimingEngine::ReleaseStart); });
        r.Set(ButtonId::Command4_0, [](Program& p) { p.RunCommand(&TimingEngine::BreakRun); });
        r.Set(ButtonId::Command4_1, [](Program& p) { p.RunCommand(&TimingEngine::ContinueRun); });
        r.Set(ButtonId::Command8, [](Program& p) {
            p.Focus(FocusTarget::Text1);
            if (p.ctx_.Ui.StopButtonEnabled)
                p.engine_.StopRun();
        });
        r.Set(ButtonId::Command11, [](Program& p) { p.RunCommand(&TimingEngine::StopAtLastSplit); });
        r.Set(ButtonId::Command14, [](Program& p) { p.RunCommand(&TimingEngine::StartRun); });
        r.Set(ButtonId::Command17, [](Program& p) {
            p.Focus(FocusTarget::Text1);
            p.engine_.ConfirmText();
            p.ShowStatus(); // the entry box takes its colour after the refresh: show it
        });
        r.Set(ButtonId::Command23, [](Program& p) { p.RunCommand(&TimingEngine::ClearText); });
        r.Set(ButtonId::Command20_0, [](Program& p) { p.RunCommand(&TimingEngine::LightBrighter); });
        r.Set(ButtonId::Command20_1, [](Program& p) { p.RunCommand(&TimingEngine::LightDarker); });
        // The results: "&Save", the export file's "...", the points.
        r.Set(ButtonId::Command12, [](Program& p) {
            p.Focus(FocusTarget::Text1);
            p.results_.Save();
        });
        r.Set(ButtonId::Command5, [](Program& p) { p.ChooseExportFile(); });
        r.Set(ButtonId::Command6_0, [](Program& p) {
            p.Focus(FocusTarget::Text1);
            p.PointsButton(0);
        });
        r.Set(ButtonId::Command6_1, [](Program& p) {
            p.Focus(FocusTarget::Text1);
            p.PointsButton(1);
        });
        // The sound panel's "Setzen" and "Löschen".
        r.Set(ButtonId::Command7_0, [](Program& p) { p.sounds_.AssignSelected(); });
        r.Set(ButtonId::Command7_1, [](Program& p) { p.sounds_.ClearSelected(); });
        // The window: fold, minimise, the demo frames, the displays panel, the add-ons.
        r.Set(ButtonId::Command3, [](Program& p) { p.window_.ClickKonfig(); });
        r.Set(ButtonId::Command9, [](Program& p) { p.window_.Minimise(); });
        r.Set(ButtonId::Command15, [](Program& p) { p.window_.ClickDemoWeiter(); });
        r.Set(ButtonId::Command16, [](Program& p) { p.window_.ClickHintWeiter(); });
        r.Set(ButtonId::Command22, [](Program& p) { p.window_.ClickLcdDemo(); });
        r.Set(ButtonId::Command28, [](Program& p) { p.window_.ShowDisplaysPanel(false); });
        r.Set(ButtonId::Command29, [](Program& p) { p.window_.ShowDisplaysPanel(true); });
        r.Set(ButtonId::ComFunc, [](Program& p) { p.ClickAddonSwitch(); });
        // The display settings ("..."): the view starts them; nothing waits for them.
        r.Set(ButtonId::Command30, [](Program& p) { p.Focus(FocusTarget::Text1); });
        // "Gerätemanager": the serial devices and their COM numbers.
        r.Set(ButtonId::Command32, [](Program& p) { p.ports_.View.OpenDeviceManager(p.table_); });
        // Command24 (the quick help hides itself) and Command31 (the remote program's name comes
        // with the remote links) have no reaction here.
        return r;
    }();
    if (const Reaction react = kRoutes.For(id))
        react(*this);
}

void Program::RunCommand(void (TimingEngine::*command)()) {
    Focus(FocusTarget::Text1);
    (engine_.*command)();
}

void Program::ClickAddonSwitch() {
    if (window_.ToggleSelectedAddon())
        ApplyPanelLayout();
}

// --- The run panel's other controls -------------------------------------------------------------

void Program::ClickRoleLabel(Barrier barrier, int roleIndex) {
    if (DeferDuringReset([=, this] { ClickRoleLabel(barrier, roleIndex); }))
        return;
    engine_.ToggleBarrierRole(barrier, roleIndex);
    // Re-Start cannot stay on once a barrier starts together with stop or split.
    form_.Check(CheckId::Check07).Value = ctx_.RestartEnabled;
    ShowIndicatorsIfChanged();
}

void Program::EditText1(const std::string& text) {
    if (DeferDuringReset([=, this] { EditText1(text); }))
        return;
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            ++i; // a C1 control, U+0080..U+009F
            continue;
        }
        if (c >= 0x80 || (c >= 0x20 && c != 0x7F && Text1Accepts(c)))
            kept += text[i];
    }
    ctx_.Text1 = kept;
    ctx_.Text1Colour = TextEntryColour::LightYellow;
    ShowStatus(); // the box turns light yellow as it is typed in
}

void Program::SpaceKey() {
    if (DeferDuringReset([=, this] { SpaceKey(); }))
        return;
    engine_.SpaceKey();
}

} // namespace qrt
