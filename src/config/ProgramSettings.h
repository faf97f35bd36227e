#pragma once
// Every control value the stored settings carry, with its first-start default. The controls own
// these values while the program runs; this record is how they travel to and from the store.

#include <array>
#include <cstdint>
#include <string>

#include "engine/RunContext.h"
#include "sound/EventTable.h"

namespace qrt {

// Rows of EventTable that can carry a sound (0..41); rows from 42 on never get one.
inline constexpr int kSoundEventRows = kNamedEventRows;
inline constexpr int kAddonSlots = 10;
inline constexpr int kCheckBoxCount = 13;

// One row's sound: a bare file name inside the sound folder and a volume 1..100; volume 0 = none.
struct SoundAssignment {
    std::string FileName;
    int Volume = 0;
    bool Assigned() const { return Volume > 0; }
    bool operator==(const SoundAssignment&) const = default;
};

// The six link names of "data10".
struct RemoteLinkNames {
    std::string TextRemoteApp = "source";
    std::string TextRemoteTopic = "trans";
    std::string TextRemoteItem = "source";
    std::string DisplayRemoteApp;
    std::string DisplayRemoteTopic;
    std::string DisplayRemoteItem;
    bool operator==(const RemoteLinkNames&) const = default;
};

struct ProgramSettings {
    // data01: main window position, twips.
    std::int32_t WindowLeft = 0;
    std::int32_t WindowTop = 0;

    // data02: LS-A start, LS-B stop, LS-C split time.
    std::array<BarrierRole, 3> BarrierRoles{
        {{true, false, false}, {false, true, false}, {false, false, true}}};

    // data03: check box values, 0 or 1.
    int Check01 = 0; // "Vordergrund"
    int Check02 = 0; // "Auto Reset"
    int Check03 = 0; // "Auto Freig."
    int Check04 = 1; // "Anz: 99:59.99"
    int Check05 = 0; // "Anz: 9999.99"
    int Check06 = 0; // "Auto Save"
    int Check07 = 0; // "RE-Start"
    int Check08 = 1; // "Klänge aktiv"
    int Check09 = 1; // "Eingabetext"
    int Check10 = 0; // "Zwischenzeit(en)"
    int Check11 = 1; // "Endzeit"
    int Check12 = 0; // "Geschwindigk."
    int Check13 = 0; // "Strafzeit"

    // data04: selected rows.
    int Combo1 = 1; // "CD-Zeit:" 5 sec
    int Combo2 = 1; // "ZwZ-Anz.:" 2 sec
    int Combo3 = 3; // "StSpVerzg.:" 4 sec
    int Combo4 = 0; // "Auto-Zeit:" 4 sec
    int Combo5 = 0; // "Anzahl:" 1
    int Combo6 = 0; // "LS-settime:" 0ms
    int Combo7 = 0; // "LS-reltime:" 0ms
    int Combo9 = 0; // "Displays:" 0

    // data05
    std::string ExportFolder;

    // data06..data08: sound of EventTable rows 0..41.
    std::array<SoundAssignment, kSoundEventRows> Sounds{};

    // data09: add-ons 0..9 ("2.Monitor", "Sounds", "Speedmeter", "Punkte", ...).
    std::array<bool, kAddonSlots> AddonActive{};

    // data10
    RemoteLinkNames RemoteNames;

    // data11: distance and speed options.
    int Cmbsf21 = 0;   // km, row = value 0..99
    int Cmbsf22 = 100; // m, row = value 0..999
    int Chksf201 = 0;  // "Sta <> Stp"
    int Chksf202 = 0;  // "Zwz <> Stp"
    int Chksf203 = 0;  // "m/s"
    int Chksf204 = 0;  // "auf 2. Monitor"

    // data12: points.
    int Cmbsf31 = 5;  // "Punkte:" 6 sec
    int Chksf301 = 0; // "auf 2. Monitor"

    // data24..data27 (never written at the first start).
    int Combo10 = -1; // device port row, -1 = none
    int Option2 = 0;  // 0 "Gleiche Schnittstelle", 1 "Sepatate  Schnittstelle"
    int Option3 = 0;  // 0 "19200 BD", 1 "57600 BD"
    int Combo12 = -1; // display port row, -1 = none

    bool operator==(const ProgramSettings&) const = default;
};

} // namespace qrt
