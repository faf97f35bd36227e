// The reactions of the main window's controls: what a click on a box, a list, an option or a
// button does, with the focus it leaves behind.

#include <filesystem>

#include "app/Program.h"
#include "config/ControlLists.h"
#include "display/ModuleContent.h"
#include "sound/EventSounds.h"

namespace qrt {

namespace {

// Rows of each list (ListId order); a row outside its list counts as the first.
constexpr std::array<int, kListCount> kListRows = {
    kCombo1Rows, kCombo2Rows,  kCombo3Rows,  kCombo4Rows,  kCombo5Rows,  kCombo6Rows, kCombo7Rows,
    kCombo9Rows, kComPortRows, kComPortRows, kCmbsf21Rows, kCmbsf22Rows, kCmbsf31Rows};

bool MayHaveNoRow(ListId id) {
    return id == ListId::Combo10 || id == ListId::Combo12 || id == ListId::Combo5;
}

// The row a list shows for an assigned row: outside the list it shows its first row (or none).
int ShownRow(ListId id, int row) {
    const int rows = kListRows[Index(id)];
    if (row < 0 || row >= rows)
        return MayHaveNoRow(id) && row < 0 ? -1 : 0;
    return row;
}

} // namespace

// --- Focus --------------------------------------------------------------------------------------

void Program::Focus(FocusTarget target) {
    ports_.View.Focus(target);
}

void Program::FocusText1IfRunPanelShown() {
    // The run panel PicA is covered while one of the panels is open.
    if (!form_.PicB && !form_.PicC && !form_.PicD)
        Focus(FocusTarget::Text1);
}

void Program::FocusText3IfShown() {
    if (form_.PicB)
        Focus(FocusTarget::Text3);
}

// --- Check boxes --------------------------------------------------------------------------------

void Program::ClickCheck(CheckId id, bool checked) {
    if (DeferDuringReset([=, this] { ClickCheck(id, checked); }))
        return;
    CheckBoxState& box = form_.Check(id);
    if (!box.Enabled && windowShown_)
        return;
    box.Value = checked;
    switch (id) {
    case CheckId::Check01: // "Vordergrund": the view keeps the window on top while it is ticked
        FocusText1IfRunPanelShown();
        break;
    case CheckId::Check02:
        engine_.SetAutoReset(checked);
        FocusText1IfRunPanelShown();
        break;
    case CheckId::Check03:
        engine_.SetAutoRelease(checked);
        FocusText1IfRunPanelShown();
        break;
    case CheckId::Check04:
    case CheckId::Check05:
        ClickTimeFormat(id, checked);
        break;
    case CheckId::Check06:
        results_.SetAutoSave(checked);
        FocusText1IfRunPanelShown();
        break;
    case CheckId::Check07:
        // Stays off while a barrier starts together with stop or split.
        engine_.SetRestart(checked);
        box.Value = ctx_.RestartEnabled;
        FocusText1IfRunPanelShown();
        break;
    case CheckId::Check08:
        sound_.Check08 = checked;
        break;
    case CheckId::Check09:
        resultOptions_.Check09 = checked;
        FocusText3IfShown();
        break;
    case CheckId::Check10:
        resultOptions_.Check10 = checked;
        FocusText3IfShown();
        break;
    case CheckId::Check11:
        resultOptions_.Check11 = checked;
        FocusText3IfShown();
        break;
    case CheckId::Check12:
        resultOptions_.Check12 = checked;
        FocusText3IfShown();
        break;
    case CheckId::Check13:
        resultOptions_.Check13 = checked;
        break;
    case CheckId::Check70:
    case CheckId::Check71:
    case CheckId::CheckSD:
        OpenPanel(id, checked);
        break;
    case CheckId::Check73:
        remote_.Check73Clicked(checked);
        Focus(FocusTarget::Text1);
        break;
    case CheckId::Check75:
        // The display remote needs at least two displays: below that the tick is taken back.
        box.Value = remote_.Check75Clicked(checked, modules_.DisplayCount) && checked;
        Focus(FocusTarget::Text1);
        break;
    case CheckId::Check74:
        ClickCheck74(warnings_, checked);
        form_.Check(CheckId::Check76).Value = warnings_.Check76;
        break;
    case CheckId::Check76:
        warnings_.Check76 = checked;
        break;
    case CheckId::Check77:
        engine_.SetStopButton(checked);
        break;
    case CheckId::Check78:
        if (checked)
            form_.Check(CheckId::Check79).Value = false;
        Focus(FocusTarget::Text1);
        break;
    case CheckId::Check79:
        if (checked)
            form_.Check(CheckId::Check78).Value = false;
        break;
    case CheckId::CheckSP:
        // Demo mode cannot be switched off again; unticking does nothing.
        if (checked && !ctx_.DemoMode)
            StartDemoMode();
        break;
    case CheckId::Chksf201:
    case CheckId::Chksf202:
        ClickSpeedMode(ctx_, speed_, id == CheckId::Chksf201 ? 1 : 2, checked);
        form_.Check(CheckId::Chksf201).Value = speed_.Chksf201;
        form_.Check(CheckId::Chksf202).Value = speed_.Chksf202;
        AfterSpeedChange();
        break;
    case CheckId::Chksf203:
        FocusText1IfRunPanelShown();
        ClickSpeedUnit(ctx_, speed_, checked);
        AfterSpeedChange();
        break;
    case CheckId::Chksf204:
        FocusText1IfRunPanelShown();
        RefreshDisplay();
        break;
    case CheckId::Chksf301:
        FocusText1IfRunPanelShown();
        if (ctx_.RunState != RunState::Run && ctx_.RunState != RunState::Pre)
            RefreshDisplay();
        break;
    case CheckId::Count:
        break;
    }
    ShowForm();
    ShowIndicatorsIfChanged();
}

void Program::ClickTimeFormat(CheckId id, bool checked) {
    FocusText1IfRunPanelShown();
    const CheckId other = id == CheckId::Check05 ? CheckId::Check04 : CheckId::Check05;
    if (checked) {
        form_.Check(other).Value = false;
        ctx_.TimeFormat = id == CheckId::Check05 ? 1 : 0;
    } else if (!form_.Check(other).Value) {
        // The last checked format cannot be removed.
        form_.Check(id).Value = true;
        ClickTimeFormat(id, true);
        return;
    }
    if (ctx_.RunState == RunState::Fin)
        RefreshDisplay();
}

void Program::OpenPanel(CheckId box, bool checked) {
    bool& panel = box == CheckId::Check71 ? form_.PicB : box == CheckId::Check70 ? form_.PicC : form_.PicD;
    if (checked) {
        const int open = (form_.PicB ? 1 : 0) + (form_.PicC ? 1 : 0) + (form_.PicD ? 1 : 0) - (panel ? 1 : 0);
        if (ctx_.RunState != RunState::Nul || open > 0) {
            form_.Check(box).Value = false; // refused without a message
            return;
        }
        panel = true;
        if (box == CheckId::Check71)
            Focus(FocusTarget::Text3);
        return;
    }
    panel = false;
    if (box == CheckId::Check71)
        form_.PicJ = false;
    if (box == CheckId::Check70)
        soundProblems_.ClearNotice(); // said while the panel was open
    Focus(FocusTarget::Text1);
}

// --- Lists and options --------------------------------------------------------------------------

void Program::SelectRow(ListId id, int row) {
    if (DeferDuringReset([=, this] { SelectRow(id, row); }))
        return;
    row = ShownRow(id, row);
    form_.Row(id) = row;
    switch (id) {
    case ListId::Combo1:
        engine_.SelectCountdown(row);
        FocusText1IfRunPanelShown();
        break;
    case ListId::Combo2:
        engine_.SelectSplitHold(row);
        FocusText3IfShown();
        break;
    case ListId::Combo3:
        engine_.SelectLockTime(row);
        FocusText1IfRunPanelShown();
        break;
    case ListId::Combo4:
        engine_.SelectAutoTime(row);
        FocusText1IfRunPanelShown();
        break;
    case ListId::Combo5:
        resultOptions_.Combo5 = row;
        FocusText3IfShown();
        break;
    case ListId::Combo6:
        engine_.SelectBarrierSetTime(row);
        FocusText3IfShown();
        break;
    case ListId::Combo7:
        engine_.SelectBarrierReleaseTime(row);
        FocusText3IfShown();
        break;
    case ListId::Combo9:
        FocusText3IfShown();
        remote_.Combo9Clicked(modules_.DisplayCount, row); // unticks Check75 below two displays
        modules_.DisplayCount = row;
        break;
    case ListId::Combo10:
        if (row >= 0)
            ctx_.DevicePortSetting = row + 1; // the next Timer1 tick searches there
        break;
    case ListId::Combo12:
        ctx_.DisplayPortNumber = row >= 0 ? row + 1 : 0;
        ConfigureDisplayPort();
        break;
    case ListId::Cmbsf21:
    case ListId::Cmbsf22:
        (id == ListId::Cmbsf21 ? speed_.Cmbsf21 : speed_.Cmbsf22) = row;
        ClickDistanceList(ctx_, speed_);
        AfterSpeedChange();
        break;
    case ListId::Cmbsf31:
        speed_.Cmbsf31 = row;
        FocusText1IfRunPanelShown();
        break;
    case ListId::Count:
        break;
    }
    ShowForm();
    ShowIndicatorsIfChanged();
}

void Program::SelectOption(OptionId id, int index) {
    if (DeferDuringReset([=, this] { SelectOption(id, index); }))
        return;
    index = index == 1 ? 1 : 0;
    form_.Option(id) = index;
    switch (id) {
    case OptionId::Option1: // side of the second monitor; the view places the window
        break;
    case OptionId::Option2:
        form_.Picture8 = index == 1;
        ctx_.DisplayPortMode = index;
        ConfigureDisplayPort();
        break;
    case OptionId::Option3:
        ctx_.DisplayPortBaud = index;
        ConfigureDisplayPort();
        break;
    case OptionId::Count:
        break;
    }
    ShowForm();
}

// --- Values assigned from outside a click ----------------------------------------------------------

void Program::AssignCheck(CheckId id, bool checked) {
    if (form_.Check(id).Value != checked)
        ClickCheck(id, checked);
}

void Program::AssignRow(ListId id, int row) {
    if (form_.Row(id) != ShownRow(id, row))
        SelectRow(id, row);
}

void Program::AssignOption(OptionId id, int index) {
    if (form_.Option(id) != (index == 1 ? 1 : 0))
        SelectOption(id, index);
}

// --- Buttons ------------------------------------------------------------------------------------

void Program::ClickButton(ButtonId id) {
    if (DeferDuringReset([=, this] { ClickButton(id); }))
        return;
    switch (id) {
    case ButtonId::Command1:
        Focus(FocusTarget::Text1);
        engine_.ResetRun();
        break;
    case ButtonId::Command2:
        Focus(FocusTarget::Text1);
        engine_.ReleaseStart();
        break;
    case ButtonId::Command3:
        ClickKonfig();
        break;
    case ButtonId::Command4_0:
        Focus(FocusTarget::Text1);
        engine_.BreakRun();
        break;
    case ButtonId::Command4_1:
        Focus(FocusTarget::Text1);
        engine_.ContinueRun();
        break;
    case ButtonId::Command5:
        ChooseExportFile();
        break;
    case ButtonId::Command6_0:
    case ButtonId::Command6_1:
        Focus(FocusTarget::Text1);
        PointsButton(id == ButtonId::Command6_0 ? 0 : 1);
        break;
    case ButtonId::Command7_0:
        if (AssignSelectedSound(sound_))
            ports_.Player.Prepare(); // now, not at the first sound of a run
        break;
    case ButtonId::Command7_1:
        ClearSelectedSound(sound_);
        break;
    case ButtonId::Command8:
        Focus(FocusTarget::Text1);
        if (ctx_.Ui.StopButtonEnabled)
            engine_.StopRun();
        break;
    case ButtonId::Command9:
        Minimise();
        break;
    case ButtonId::Command10:
        ClickExit();
        return;
    case ButtonId::Command11:
        Focus(FocusTarget::Text1);
        engine_.StopAtLastSplit();
        break;
    case ButtonId::Command12:
        Focus(FocusTarget::Text1);
        results_.Save();
        break;
    case ButtonId::Command14:
        Focus(FocusTarget::Text1);
        engine_.StartRun();
        break;
    case ButtonId::Command15:
        ClickDemoWeiter();
        break;
    case ButtonId::Command16:
        ClickHintWeiter();
        break;
    case ButtonId::Command17:
        Focus(FocusTarget::Text1);
        engine_.ConfirmText();
        ShowStatus(); // the entry box takes its colour after the refresh: show it
        break;
    case ButtonId::Command20_0:
        Focus(FocusTarget::Text1);
        engine_.LightBrighter();
        break;
    case ButtonId::Command20_1:
        Focus(FocusTarget::Text1);
        engine_.LightDarker();
        break;
    case ButtonId::Command21:
        ClickCheck(CheckId::Check70, false);
        return;
    case ButtonId::Command22:
        ClickLcdDemo();
        break;
    case ButtonId::Command23:
        Focus(FocusTarget::Text1);
        engine_.ClearText();
        break;
    case ButtonId::Command24: // the quick help hides itself
        break;
    case ButtonId::Command27:
        ClickCheck(CheckId::Check71, false);
        return;
    case ButtonId::Command28:
        form_.PicJ = false;
        break;
    case ButtonId::Command29:
        form_.PicJ = form_.PicB;
        break;
    case ButtonId::Command30: // the view then starts the display settings; nothing waits for them
        Focus(FocusTarget::Text1);
        break;
    case ButtonId::Command31: // the remote program's name comes with the remote links
        break;
    case ButtonId::Command32:
        ports_.View.OpenDeviceManager(table_);
        break;
    case ButtonId::ComFunc:
        if (form_.SelectedAddon >= 2 && form_.SelectedAddon < kAddonSlots) {
            auto& on = form_.AddonActive[static_cast<std::size_t>(form_.SelectedAddon)];
            on = !on;
            ApplyPanelLayout();
        }
        break;
    case ButtonId::Count:
        break;
    }
    ShowForm();
    ShowIndicatorsIfChanged();
    remote_.ItemsChanged(ctx_.Trans); // "Save" and the points update the result items
}

void Program::ClickRoleLabel(Barrier barrier, int roleIndex) {
    if (DeferDuringReset([=, this] { ClickRoleLabel(barrier, roleIndex); }))
        return;
    engine_.ToggleBarrierRole(barrier, roleIndex);
    // Re-Start cannot stay on once a barrier starts together with stop or split.
    form_.Check(CheckId::Check07).Value = ctx_.RestartEnabled;
    ShowIndicatorsIfChanged();
}

void Program::RightPressRoleLabelC() {
    ports_.View.Beep();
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

void Program::ChooseExportFile() {
    Focus(FocusTarget::Text1);
    if (!results_.MayChooseExportFile())
        return;
    const auto chosen =
        ports_.View.ChooseExportFile(resultOptions_.ExportFolder, resultOptions_.ExportFileName);
    if (chosen && !chosen->empty() && !ending_) {
        const std::filesystem::path path(*chosen);
        ChangeExportFile(path.parent_path().string(), path.filename().string());
    }
}

// --- Values set by the start-up -------------------------------------------------------------------

void Program::SetAddonActive(const std::array<bool, kAddonSlots>& active) {
    form_.AddonActive = active;
}

void Program::SetRemoteNames(const RemoteLinkNames& names) {
    form_.RemoteNames = names;
}

void Program::SetExportFolder(const std::string& folder) {
    ChangeExportFile(folder, resultOptions_.ExportFileName);
}

void Program::ChangeExportFile(const std::string& folder, const std::string& fileName) {
    // A relative folder (from a settings file) is taken from where the program started, once, so
    // the export and the journal never part when the working folder changes.
    std::error_code ec;
    std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
    if (where.is_relative()) {
        const std::filesystem::path absolute = std::filesystem::absolute(where, ec);
        if (!ec)
            where = absolute.lexically_normal();
    }
    std::string resolved = where.string();
    if (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back(); // "a/b/." normalises to "a/b/"
    results_.SetExportFile(resolved, fileName);
    if (journal_)
        journal_->SetFolder(resultOptions_.ExportFolder);
}

void Program::HideExitButton() {
    form_.Command10Visible = false;
}

void Program::HideDistanceChoice() {
    form_.picsf2 = false;
}

} // namespace qrt
