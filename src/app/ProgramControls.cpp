// The controls of the main window: each click, row or option goes to the part or controller that
// owns it, through one small table per kind of control, with the focus it leaves behind.

#include "app/ControlRoutes.h"
#include "app/Program.h"
#include "config/ControlLists.h"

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
    if (!box.Enabled && window_.Shown())
        return;
    box.Value = checked;
    CheckChanged(id, checked);
    ShowForm();
    ShowIndicatorsIfChanged();
}

void Program::CheckChanged(CheckId id, bool on) {
    using Reaction = void (*)(Program&, CheckId, bool);
    static const auto kRoutes = [] {
        Routes<CheckId, Reaction, kCheckCount> r;
        // "Vordergrund": the view keeps the window on top while it is ticked.
        r.Set(CheckId::Check01, [](Program& p, CheckId, bool) { p.FocusText1IfRunPanelShown(); });
        // The run options: the engine.
        r.Set(CheckId::Check02, [](Program& p, CheckId, bool v) {
            p.engine_.SetAutoReset(v);
            p.FocusText1IfRunPanelShown();
        });
        r.Set(CheckId::Check03, [](Program& p, CheckId, bool v) {
            p.engine_.SetAutoRelease(v);
            p.FocusText1IfRunPanelShown();
        });
        r.Set(CheckId::Check07, [](Program& p, CheckId box, bool v) {
            // Stays off while a barrier starts together with stop or split.
            p.engine_.SetRestart(v);
            p.form_.Check(box).Value = p.ctx_.RestartEnabled;
            p.FocusText1IfRunPanelShown();
        });
        r.Set(CheckId::Check77, [](Program& p, CheckId, bool v) { p.engine_.SetStopButton(v); });
        // The time format of every display.
        r.Set(CheckId::Check04, [](Program& p, CheckId box, bool v) { p.ClickTimeFormat(box, v); });
        r.Set(CheckId::Check05, [](Program& p, CheckId box, bool v) { p.ClickTimeFormat(box, v); });
        // The result output: "Auto Save" and the clipboard's fields.
        r.Set(CheckId::Check06, [](Program& p, CheckId, bool v) {
            p.results_.SetAutoSave(v);
            p.FocusText1IfRunPanelShown();
        });
        for (CheckId each : {CheckId::Check09, CheckId::Check10, CheckId::Check11, CheckId::Check12})
            r.Set(each, [](Program& p, CheckId box, bool v) {
                ResultOptions& o = p.resultOptions_;
                (box == CheckId::Check09   ? o.Check09
                 : box == CheckId::Check10 ? o.Check10
                 : box == CheckId::Check11 ? o.Check11
                                           : o.Check12) = v;
                p.FocusText3IfShown();
            });
        r.Set(CheckId::Check13, [](Program& p, CheckId, bool v) { p.resultOptions_.Check13 = v; });
        // The unsaved-result questions.
        r.Set(CheckId::Check74, [](Program& p, CheckId, bool v) {
            ClickCheck74(p.warnings_, v);
            p.form_.Check(CheckId::Check76).Value = p.warnings_.Check76;
        });
        r.Set(CheckId::Check76, [](Program& p, CheckId, bool v) { p.warnings_.Check76 = v; });
        // The sounds.
        r.Set(CheckId::Check08, [](Program& p, CheckId, bool v) { p.sounds_.SetActive(v); });
        // The panels over the run panel: the window.
        for (CheckId each : {CheckId::Check70, CheckId::Check71, CheckId::CheckSD})
            r.Set(each, [](Program& p, CheckId box, bool v) { p.OpenPanel(box, v); });
        // The remote links.
        r.Set(CheckId::Check73, [](Program& p, CheckId, bool v) {
            p.remote_.Check73Clicked(v);
            p.Focus(FocusTarget::Text1);
        });
        r.Set(CheckId::Check75, [](Program& p, CheckId box, bool v) {
            // The display remote needs at least two displays: below that the tick is taken back.
            p.form_.Check(box).Value = p.remote_.Check75Clicked(v);
            p.Focus(FocusTarget::Text1);
        });
        // The second monitor: "5 Dig." or "6 Dig.".
        r.Set(CheckId::Check78, [](Program& p, CheckId, bool v) {
            if (v)
                p.form_.Check(CheckId::Check79).Value = false;
            p.Focus(FocusTarget::Text1);
        });
        r.Set(CheckId::Check79, [](Program& p, CheckId, bool v) {
            if (v)
                p.form_.Check(CheckId::Check78).Value = false;
        });
        // Demo mode cannot be switched off again; unticking does nothing.
        r.Set(CheckId::CheckSP, [](Program& p, CheckId, bool v) {
            if (v && !p.ctx_.DemoMode)
                p.StartDemoMode();
        });
        // Speed and points.
        for (CheckId each :
             {CheckId::Chksf201, CheckId::Chksf202, CheckId::Chksf203, CheckId::Chksf204, CheckId::Chksf301})
            r.Set(each, [](Program& p, CheckId box, bool v) { p.ClickSpeedOrPoints(box, v); });
        return r;
    }();
    if (const Reaction react = kRoutes.For(id))
        react(*this, id, on);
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

void Program::ClickSpeedOrPoints(CheckId id, bool checked) {
    switch (id) {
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
    case CheckId::Chksf204: // the speed on the second monitor
        FocusText1IfRunPanelShown();
        RefreshDisplay();
        break;
    default: // Chksf301: the points on the second monitor
        FocusText1IfRunPanelShown();
        if (ctx_.RunState != RunState::Run && ctx_.RunState != RunState::Pre)
            RefreshDisplay();
        break;
    }
}

void Program::OpenPanel(CheckId box, bool checked) {
    window_.OpenPanel(box, checked);
    if (box == CheckId::Check70 && !checked)
        sounds_.PanelClosed();
}

// --- Lists and options --------------------------------------------------------------------------

void Program::SelectRow(ListId id, int row) {
    if (DeferDuringReset([=, this] { SelectRow(id, row); }))
        return;
    row = ShownRow(id, row);
    form_.Row(id) = row;
    RowChanged(id, row);
    ShowForm();
    ShowIndicatorsIfChanged();
}

void Program::RowChanged(ListId id, int row) {
    using Reaction = void (*)(Program&, ListId, int);
    static const auto kRoutes = [] {
        Routes<ListId, Reaction, kListCount> r;
        // The run options: the engine.
        r.Set(ListId::Combo1, [](Program& p, ListId, int v) {
            p.engine_.SelectCountdown(v);
            p.FocusText1IfRunPanelShown();
        });
        r.Set(ListId::Combo2, [](Program& p, ListId, int v) {
            p.engine_.SelectSplitHold(v);
            p.FocusText3IfShown();
        });
        r.Set(ListId::Combo3, [](Program& p, ListId, int v) {
            p.engine_.SelectLockTime(v);
            p.FocusText1IfRunPanelShown();
        });
        r.Set(ListId::Combo4, [](Program& p, ListId, int v) {
            p.engine_.SelectAutoTime(v);
            p.FocusText1IfRunPanelShown();
        });
        r.Set(ListId::Combo6, [](Program& p, ListId, int v) {
            p.engine_.SelectBarrierSetTime(v);
            p.FocusText3IfShown();
        });
        r.Set(ListId::Combo7, [](Program& p, ListId, int v) {
            p.engine_.SelectBarrierReleaseTime(v);
            p.FocusText3IfShown();
        });
        // The clipboard's number of splits.
        r.Set(ListId::Combo5, [](Program& p, ListId, int v) {
            p.resultOptions_.Combo5 = v;
            p.FocusText3IfShown();
        });
        // The number of display modules (the display remote needs two).
        r.Set(ListId::Combo9, [](Program& p, ListId, int v) {
            p.FocusText3IfShown();
            p.remote_.DisplayCountChosen(v);
        });
        // The ports: the device's (searched at the next Timer1 tick) and the displays'.
        r.Set(ListId::Combo10, [](Program& p, ListId, int v) {
            if (v >= 0)
                p.ctx_.DevicePortSetting = v + 1;
        });
        r.Set(ListId::Combo12, [](Program& p, ListId, int v) {
            p.ctx_.DisplayPortNumber = v >= 0 ? v + 1 : 0;
            p.ConfigureDisplayPort();
        });
        // Speed and points.
        for (ListId each : {ListId::Cmbsf21, ListId::Cmbsf22})
            r.Set(each, [](Program& p, ListId list, int v) {
                (list == ListId::Cmbsf21 ? p.speed_.Cmbsf21 : p.speed_.Cmbsf22) = v;
                ClickDistanceList(p.ctx_, p.speed_);
                p.AfterSpeedChange();
            });
        r.Set(ListId::Cmbsf31, [](Program& p, ListId, int v) {
            p.speed_.Cmbsf31 = v;
            p.FocusText1IfRunPanelShown();
        });
        return r;
    }();
    if (const Reaction react = kRoutes.For(id))
        react(*this, id, row);
}

void Program::SelectOption(OptionId id, int index) {
    if (DeferDuringReset([=, this] { SelectOption(id, index); }))
        return;
    index = index == 1 ? 1 : 0;
    form_.Option(id) = index;
    // Option1, the side of the second monitor, is the view's: it places the window.
    if (id == OptionId::Option2) { // the displays on the device's port or on one of their own
        form_.Picture8 = index == 1;
        ctx_.DisplayPortMode = index;
        ConfigureDisplayPort();
    } else if (id == OptionId::Option3) { // the display port's baud rate
        ctx_.DisplayPortBaud = index;
        ConfigureDisplayPort();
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

} // namespace qrt
