#pragma once
// Form4, the audience display on a second monitor: what its labels show after a display refresh,
// which of its parts are visible and where its digits stand for the chosen time format. Pure: the
// window renders these and holds no rules.
//
// The text line Label2 keeps its text between refreshes (the confirmed text stays up until the
// phase is back at "nul" or "sfc" without one), so a refresh takes the text shown before:
//     MonitorTexts shown;                                  // kept by the view
//     shown = ComputeSecondMonitor(MonitorInputsFor(time, ctx, speed, on204, on301), shown.Text);

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "display/Colours.h"
#include "display/Speed.h"
#include "display/TimeDisplay.h"
#include "engine/RunContext.h"

namespace qrt {

// The window as designed, in twips (1440 x 900 pixels).
inline constexpr int kMonitorDesignWidth = 21600;
inline constexpr int kMonitorDesignHeight = 13500;

// Everything one refresh of the audience display reads.
struct MonitorInputs {
    std::array<std::uint8_t, 6> Digits{}; // D0..D5 after blanking: 0..9, 10 dash, 11 dark
    Colour DigitColour = ColourYellow;    // the colour the main display chose
    RunState State = RunState::Nul;
    int TimeFormat = 0; // 0 mm:ss.hh, 1 ssss.hh
    bool TextConfirmed = false;
    std::string_view ConfirmedText;
    std::int32_t Points = 0;
    int SpeedInMps = 0;
    std::string_view SpeedText;    // LabSF22, empty when no speed was computed
    bool SpeedOnMonitor2 = false;  // Chksf204 "auf 2. Monitor" in the speed frame
    bool PointsOnMonitor2 = false; // Chksf301 "auf 2. Monitor" in the points frame
};

MonitorInputs MonitorInputsFor(const TimeDisplay& time, const RunContext& ctx, const SpeedPanel& speed,
                               bool speedOnMonitor2, bool pointsOnMonitor2);

// What the labels of Form4 show.
struct MonitorTexts {
    std::array<char, 6> SixDigits{' ', ' ', ' ', ' ', ' ', ' '}; // dig1..dig6: '0'..'9' or a blank
    std::array<char, 5> FiveDigits{' ', ' ', ' ', ' ', ' '};     // dig10..dig14
    Colour DigitColour = ColourYellow;                           // the eleven digits and dez1..dez4
    std::string Colon;                                           // dez2 and dez4: ":" or empty
    std::string Unit;                                            // Label4: "min:sec" or "sec"
    std::string Text;                                            // Label2: the confirmed text
    std::string Speed;                                           // Label3
    bool SpeedFrame = false;                                     // Shape1 around the speed
    std::string Points;                                          // Label1: "-3  Pkt."
    bool operator==(const MonitorTexts&) const = default;
};

// One refresh; `previousText` is what Label2 showed before it.
MonitorTexts ComputeSecondMonitor(const MonitorInputs& in, std::string_view previousText);

// The character of one digit on the audience display.
char MonitorDigit(std::uint8_t value, Colour colour);

// The places that follow the time format, in twips within Picture1 and Picture2.
struct MonitorLayout {
    int Dig1Left = -60;
    int Dig2Left = 3540;
    int Dig10Left = 0;
    bool ColonsVisible = true; // dez2 and dez4
    bool operator==(const MonitorLayout&) const = default;
};
MonitorLayout MonitorLayoutFor(bool secondsFormat);

// Which parts of the audience display are shown.
struct MonitorVisibility {
    bool Window = false;      // Form4: "5 Dig." or "6 Dig." ticked
    bool SixDigits = false;   // Picture1, "6 Dig."
    bool FiveDigits = false;  // Picture2, "5 Dig."
    bool PointsLabel = false; // Label1, while the points add-on frames are shown
    bool operator==(const MonitorVisibility&) const = default;
};
MonitorVisibility MonitorVisibilityFor(bool check78, bool check79, bool pointsFramesShown);

} // namespace qrt
