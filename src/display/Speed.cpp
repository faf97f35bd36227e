#include "display/Speed.h"

#include <algorithm>
#include <limits>

namespace qrt {

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// x 3.6 to the nearest whole number, halves to the even neighbour. (36 x v is even, so its tenths
// digit is never 5; the rule is kept for the record.)
std::int64_t MpsToKmh(std::int64_t hundredthsMps) {
    const std::int64_t tenfold = hundredthsMps * 36;
    std::int64_t q = tenfold / 10;
    const std::int64_t r = tenfold % 10;
    if (r > 5 || (r == 5 && q % 2 != 0))
        ++q;
    return q;
}

// Appends v (0..99) with two digits.
void AppendTwoDigits(std::string& text, std::int64_t v) {
    text.push_back(static_cast<char>('0' + v / 10));
    text.push_back(static_cast<char>('0' + v % 10));
}

} // namespace

std::int32_t SpeedFor(const RunContext& ctx) {
    if (ctx.RunState != RunState::Fin || ctx.SpeedMode <= 0 || ctx.Distance <= 0)
        return 0;
    // The product is taken in 64 bits: in 32 bits it overflows from 21474836 cm on.
    const std::int64_t scaled = static_cast<std::int64_t>(ctx.Distance) * 100;
    std::int64_t speed = 0;
    if (ctx.SpeedMode == 1 && ctx.RunTime > 0)
        speed = scaled / ctx.RunTime;
    else if (ctx.SpeedMode == 2 && ctx.LastSplit > 0 && ctx.LastSplit < ctx.RunTime)
        speed = scaled / (static_cast<std::int64_t>(ctx.RunTime) - ctx.LastSplit);
    if (ctx.SpeedInMps == 0)
        speed = MpsToKmh(speed);
    return static_cast<std::int32_t>(std::min(speed, kInt32Max));
}

std::string DistanceText(std::int32_t centimetres) {
    const std::int64_t cm = centimetres;
    const std::int64_t magnitude = cm < 0 ? -cm : cm;
    std::string text = cm < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    if (magnitude % 100 > 0) {
        text.push_back('.');
        AppendTwoDigits(text, magnitude % 100);
    }
    text.push_back('m');
    return text;
}

std::string SpeedText(std::int32_t speed, int speedInMps) {
    if (speed <= 0)
        return {}; // a speed that rounds to 0.00 shows nothing
    std::string text = std::to_string(speed / 100);
    text.push_back('.');
    AppendTwoDigits(text, speed % 100);
    text.append(speedInMps == 0 ? " km/h" : " m/s");
    return text;
}

void ComputeSpeed(RunContext& ctx, SpeedPanel& panel) {
    panel.LabSF21 = DistanceText(ctx.Distance);
    ctx.Speed = SpeedFor(ctx);
    panel.LabSF22 = SpeedText(ctx.Speed, ctx.SpeedInMps);
}

std::int32_t DistanceFromLists(int kilometres, int metres) {
    return std::clamp(kilometres, 0, kMaxKilometres) * 100000 + std::clamp(metres, 0, kMaxMetres) * 100;
}

void ClickDistanceList(RunContext& ctx, SpeedPanel& panel) {
    ctx.Distance = DistanceFromLists(panel.Cmbsf21, panel.Cmbsf22);
    ComputeSpeed(ctx, panel);
}

void SetRemoteDistance(RunContext& ctx, SpeedPanel& panel, std::int64_t centimetres) {
    ctx.Distance = static_cast<std::int32_t>(std::clamp<std::int64_t>(centimetres, 0, kInt32Max));
    ComputeSpeed(ctx, panel);
}

void ClickSpeedMode(RunContext& ctx, SpeedPanel& panel, int mode, bool checked) {
    if (mode != 1 && mode != 2)
        return;
    // Checking one box clears the other; its own clearing step is folded in here, so the result is
    // written once for the whole change.
    panel.Chksf201 = checked && mode == 1;
    panel.Chksf202 = checked && mode == 2;
    if (checked) {
        ctx.SpeedMode = mode;
        panel.LabSF24 = mode == 1 ? "Sta" : "Zwz";
        panel.LabSF25 = "Stp";
    } else {
        ctx.SpeedMode = 0;
        panel.LabSF24.clear();
        panel.LabSF25.clear();
    }
    ComputeSpeed(ctx, panel);
}

void ClickSpeedUnit(RunContext& ctx, SpeedPanel& panel, bool metresPerSecond) {
    panel.Chksf203 = metresPerSecond;
    ctx.SpeedInMps = metresPerSecond ? 1 : 0;
    ComputeSpeed(ctx, panel);
}

void ClearSpeedResult(SpeedPanel& panel) {
    panel.LabSF22.clear();
    // Reset has set Points back to 0; a label still showing the old points would disagree with the
    // record, the second monitor and the next "Pkt. +".
    panel.Label19 = '0';
}

int PointsStepData(int row) {
    return (std::clamp(row, 0, kPointsStepRows - 1) + 1) * 100;
}

std::optional<std::int32_t> PointsAfterButton(const RunContext& ctx, int index, int stepData) {
    if (ctx.RunState != RunState::Brk && ctx.RunState != RunState::Fin)
        return std::nullopt;
    std::int64_t points = ctx.Points;
    if (index == 0) {
        if (static_cast<std::int64_t>(ctx.RunTime) + stepData >= kMaxTimeMinutesFormat)
            return std::nullopt;
        points += stepData / 100;
    } else if (index == 1) {
        points -= stepData / 100;
    } else {
        return std::nullopt;
    }
    if (points < kPointsMin || points > kPointsMax)
        return std::nullopt;
    return static_cast<std::int32_t>(points);
}

bool ClickPointsButton(RunContext& ctx, SpeedPanel& panel, int index) {
    const auto points = PointsAfterButton(ctx, index, PointsStepData(panel.Cmbsf31));
    if (!points)
        return false;
    SetPoints(ctx, panel, *points);
    return true;
}

void SetPoints(RunContext& ctx, SpeedPanel& panel, std::int32_t value) {
    ctx.Points = std::clamp(value, kPointsMin, kPointsMax);
    panel.Label19 = std::to_string(ctx.Points);
    ComputeSpeed(ctx, panel);
}

std::int32_t PointsInHundredths(std::int32_t points) {
    return std::clamp(points, kPointsMin, kPointsMax) * 100;
}

} // namespace qrt
