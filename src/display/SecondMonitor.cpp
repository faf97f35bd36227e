#include "display/SecondMonitor.h"

namespace qrt {

MonitorInputs MonitorInputsFor(const TimeDisplay& time, const RunContext& ctx, const SpeedPanel& speed,
                               bool speedOnMonitor2, bool pointsOnMonitor2) {
    MonitorInputs in;
    in.Digits = time.Digits;
    in.DigitColour = time.DigitColour;
    in.State = ctx.RunState;
    in.TimeFormat = ctx.TimeFormat;
    in.TextConfirmed = ctx.TextConfirmed;
    in.ConfirmedText = ctx.ConfirmedText;
    in.Points = ctx.Points;
    in.SpeedInMps = ctx.SpeedInMps;
    in.SpeedText = speed.LabSF22;
    in.SpeedOnMonitor2 = speedOnMonitor2;
    in.PointsOnMonitor2 = pointsOnMonitor2;
    return in;
}

char MonitorDigit(std::uint8_t value, Colour colour) {
    // A dash has no character here, and in the dark colour the digits vanish on the black window.
    if (value > 9 || colour == ColourDarkGrey)
        return ' ';
    return static_cast<char>('0' + value);
}

MonitorTexts ComputeSecondMonitor(const MonitorInputs& in, std::string_view previousText) {
    MonitorTexts out;
    out.DigitColour = in.DigitColour;
    for (std::size_t i = 0; i < 6; ++i)
        out.SixDigits[i] = MonitorDigit(in.Digits[i], in.DigitColour);
    // The five-digit layout has no tens of minutes (thousands of seconds).
    for (std::size_t i = 0; i < 5; ++i)
        out.FiveDigits[i] = out.SixDigits[i + 1];

    if (in.Digits[0] == kDigitBlank && in.Digits[1] == kDigitBlank) {
        out.Colon.clear();
        out.Unit = "sec";
    } else {
        out.Colon = ':';
        out.Unit = in.TimeFormat == 0 ? "min:sec" : "sec";
    }

    out.Text = previousText;
    if (in.State == RunState::Nul || in.State == RunState::Sfc)
        out.Text.clear();

    if (in.SpeedOnMonitor2) {
        if (in.State == RunState::Fin)
            out.Speed = in.SpeedText;
        else
            out.Speed = in.SpeedInMps == 1 ? "0.00 m/s" : "0.00 km/h";
    }
    out.SpeedFrame = in.SpeedOnMonitor2;

    if (in.PointsOnMonitor2)
        out.Points = std::to_string(in.Points) + "  Pkt.";

    if (in.TextConfirmed)
        out.Text = in.ConfirmedText;
    return out;
}

MonitorLayout MonitorLayoutFor(bool secondsFormat) {
    // Without the colon the digits move right by 900 twips, into the colon's room.
    if (secondsFormat)
        return MonitorLayout{840, 4440, 900, false};
    return MonitorLayout{-60, 3540, 0, true};
}

MonitorVisibility MonitorVisibilityFor(bool check78, bool check79, bool pointsFramesShown) {
    MonitorVisibility v;
    v.Window = check78 || check79;
    v.SixDigits = check79;
    v.FiveDigits = check78 && !check79; // the boxes exclude each other; never both layouts at once
    v.PointsLabel = pointsFramesShown;
    return v;
}

} // namespace qrt
