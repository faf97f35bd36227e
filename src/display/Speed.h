#pragma once
// Speed meter and points counter: the average speed over the measuring distance after the finish,
// and a whole-number score the operator changes after a break or the finish.
//
// Every function here only updates the run context and the panel texts. The caller then finishes
// the step the way the rest of the program expects:
//     ComputeSpeed and everything that ends in it (ClickDistanceList, SetRemoteDistance,
//     ClickSpeedMode, ClickSpeedUnit):
//         WriteResults(0), then RefreshDisplay()  -- once each.
//     SetPoints, and a ClickPointsButton that returned true: that pair for its ComputeSpeed, then
//         WriteResults(0) and RefreshDisplay() once more for the points themselves, so with
//         "Auto Save" on one points change appends two records, as the export file's users know it.
// (ClickSpeedMode folds the clearing of the other box into one computation: one result update.)

#include <cstdint>
#include <optional>
#include <string>

#include "engine/RunContext.h"

namespace qrt {

inline constexpr int kMaxKilometres = 99;          // Cmbsf21 lists 0..99
inline constexpr int kMaxMetres = 999;             // Cmbsf22 lists 0..999
inline constexpr int kPointsStepRows = 20;         // Cmbsf31: "1 sec" .. "20 sec"
inline constexpr std::int32_t kPointsMin = -32768; // Points are a 16-bit count
inline constexpr std::int32_t kPointsMax = 32767;

// The controls of the speed frames (FrameSF2a/b) and the points frames (FrameSF3a/b).
struct SpeedPanel {
    // Set by the user
    int Cmbsf21 = 0;       // distance, kilometres
    int Cmbsf22 = 0;       // distance, metres
    bool Chksf201 = false; // "Sta <> Stp"
    bool Chksf202 = false; // "Zwz <> Stp"
    bool Chksf203 = false; // "m/s"
    int Cmbsf31 = 0;       // selected step row; row r is "<r+1> sec" with item data (r+1) x 100

    // Shown
    std::string LabSF21;       // distance: "100m", "12.50m"
    std::string LabSF22;       // speed: "36.00 km/h", "10.00 m/s", empty when there is none
    std::string LabSF24;       // start of the measured section: "Sta", "Zwz" or empty
    std::string LabSF25;       // end of the measured section: "Stp" or empty
    std::string Label19 = "0"; // points
};

// Speed in hundredths of the chosen unit for the current context; 0 when there is none (not
// finished, no mode, no time, no split before the end, no distance). Saturates instead of
// wrapping for very long distances.
std::int32_t SpeedFor(const RunContext& ctx);

// Metres with the centimetres only when there are any: 10000 -> "100m", 1250 -> "12.50m".
std::string DistanceText(std::int32_t centimetres);
// "36.00 km/h" / "10.00 m/s"; empty for 0.
std::string SpeedText(std::int32_t speed, int speedInMps);

// Recomputes Speed, LabSF21 and LabSF22. Outside "fin" (or without a mode) the speed is 0 and
// LabSF22 empty.
void ComputeSpeed(RunContext& ctx, SpeedPanel& panel);

// Distance = kilometres x 100000 + metres x 100 from the two lists (values outside the lists are
// held to them), then ComputeSpeed.
std::int32_t DistanceFromLists(int kilometres, int metres);
void ClickDistanceList(RunContext& ctx, SpeedPanel& panel);

// A distance in centimetres from the distance remote. Negative values count as 0, values beyond
// the 32-bit range as its largest value. Then ComputeSpeed.
void SetRemoteDistance(RunContext& ctx, SpeedPanel& panel, std::int64_t centimetres);

// Chksf201 (mode 1, "Sta <> Stp") or Chksf202 (mode 2, "Zwz <> Stp") changed to checked: the two
// exclude each other. Sets SpeedMode, the section labels and the boxes, then ComputeSpeed.
void ClickSpeedMode(RunContext& ctx, SpeedPanel& panel, int mode, bool checked);

// Chksf203 "m/s": SpeedInMps = 1 when checked, then ComputeSpeed.
void ClickSpeedUnit(RunContext& ctx, SpeedPanel& panel, bool metresPerSecond);

// Reset clears the shown speed (the value itself is recomputed by the next ComputeSpeed) and shows
// the points it set back to 0.
void ClearSpeedResult(SpeedPanel& panel);

// Item data of a Cmbsf31 row: 100 x the seconds shown (rows outside 0..19 are held to the list).
int PointsStepData(int row);

// The points a press of Command6(index) (0 "Pkt. +", 1 "Pkt. -") would set, or nothing when the
// press is refused: outside "brk" and "fin"; "Pkt. +" when RunTime + step is not below 599999;
// a result outside the 16-bit range the points are kept in.
std::optional<std::int32_t> PointsAfterButton(const RunContext& ctx, int index, int stepData);

// Command6 click with the step of the selected Cmbsf31 row; true when the points changed
// (SetPoints ran and the caller owes what SetPoints owes, see above).
bool ClickPointsButton(RunContext& ctx, SpeedPanel& panel, int index);

// Stores the points (held to the 16-bit range), writes Label19, then ComputeSpeed.
void SetPoints(RunContext& ctx, SpeedPanel& panel, std::int32_t value);

// The points as the result record carries them (penalty time in hundredths). Wide enough for
// every points value, where the record's old 16-bit product stopped at 327 points.
std::int32_t PointsInHundredths(std::int32_t points);

} // namespace qrt
