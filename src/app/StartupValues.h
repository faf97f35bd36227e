#pragma once
// What the start-up hands the program in one go (Program::ApplyStartup): the folders and files it
// worked out, the first-start splash, the fixed lists, the stored settings and what the command
// line changed of them as assignments to controls in their order, the start-up flags and the
// remote links of the command line. Computing them reads the command line, the store and the disk;
// applying them is the program's.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "app/Controls.h"
#include "app/WindowController.h"
#include "config/ProgramSettings.h"
#include "engine/RunContext.h"
#include "remote/RemoteLinks.h"

namespace qrt {

// One stored (or command-line) value assigned to its control. A control reacts only when its value
// changes, as a control of the window does; the value it already holds is no click.
namespace assign {
struct Check {
    CheckId Id;
    bool Value = false;
};
struct Row {
    ListId Id;
    int Value = 0;
};
struct Option {
    OptionId Id;
    int Value = 0;
};
struct WindowPosition {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
};
// The stored role flags as they stand (the repaints follow as RepaintRoles).
struct BarrierRoles {
    std::array<BarrierRole, 3> Roles{};
};
// A barrier's roles painted and sent to the device.
struct RepaintRoles {
    Barrier Which = Barrier::A;
};
struct ExportFolder {
    std::string Folder;
};
// A stored sound file that is missing: a message box; the next value is assigned once it is closed.
struct MissingSound {
    std::string Message;
};
struct EventSounds {
    std::array<SoundAssignment, kSoundEventRows> Sounds{};
};
struct Addons {
    std::array<bool, kAddonSlots> Active{};
};
struct RemoteNames {
    RemoteLinkNames Names;
};
} // namespace assign

using StartupAssignment =
    std::variant<assign::Check, assign::Row, assign::Option, assign::WindowPosition, assign::BarrierRoles,
                 assign::RepaintRoles, assign::ExportFolder, assign::MissingSound, assign::EventSounds,
                 assign::Addons, assign::RemoteNames>;

struct StartupValues {
    // The export folder and the day's file name.
    std::string ExportFolder;
    std::string ExportFileName;
    // A settings file that could not be read: said first; the start goes on with the defaults.
    std::string SettingsProblem;
    bool FirstStart = false; // the splash is held for kSplashSeconds, closed once the window shows
    double SplashSeconds = 3.0;
    std::string MarqueeText;
    std::string MakerAddress;
    std::string SoundFolder;
    std::vector<std::string> SoundFiles;
    int DevicePortSetting = -1;            // "+c" (or -1): the stored port row is applied only without it
    std::vector<StartupAssignment> Stored; // the stored settings, in the store's order
    bool JournalEnabled = true;
    // The command line over the stored settings.
    bool DemoAtStart = false;
    bool NoStopButton = false;
    std::int32_t WindowHeight = 0;
    ProgramFlags Flags;
    bool SpaceKeyControl = false;
    bool NoWarnings = false;
    bool HideExitButton = false;
    std::vector<StartupAssignment> CommandLine; // what the command line changed, in order
    bool HideDistanceChoice = false;            // "s=": the distance comes from a remote link
    RemoteStartOptions Remote;
    std::string ApplicationName = "qrt701"; // the result server's name
};

} // namespace qrt
