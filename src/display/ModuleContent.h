#pragma once
// What the large display modules show: the content of one display frame, built from the run
// context on every display refresh.
//
// A module has six character positions. Content bytes are single-byte (CP1252) characters, each
// taking one position, and the two marker bytes 239 (point) and 159 (colon), which take no
// position and light their sign at the character that follows. Displays are not separated in
// the frame: the modules count positions.
//
// Use on every refresh (allocation-free; the codec is owned by the caller and reused):
//     const ModuleContent content = BuildModuleContent(ctx, settings, codec);
//     const wire::Frame frame = WrapModuleFrame(ctx.DisplayPortMode, content);
//     // write frame.Bytes() to "com" (mode 0) or "comB" (mode 1) when that port is open;
//     // otherwise drop it: the next refresh builds a new one.
//     const ModulePreview preview = PreviewModules(content, codec); // Label5(0..5)

#include <array>
#include <cstdint>
#include <string>

#include "engine/RunContext.h"
#include "protocol/ByteBuffer.h"
#include "protocol/Commands.h"
#include "protocol/Cp1252.h"

namespace qrt {

inline constexpr int kModulePositions = 6;
inline constexpr int kMaxModules = 3;
inline constexpr int kExpDisplayCount = 4;               // the "Exp" item of Combo9
inline constexpr std::size_t kRemoteDisplayTextMax = 40; // characters the display remote may supply
inline constexpr int kExpPositionLimit = 30;             // text positions of the "Exp" layout

// Content codes of SendDisplayModules.
inline constexpr int kContentBlank = 0;
inline constexpr int kContentConfirmedText = 1;
inline constexpr int kContentReady = 2;       // "   0.00"
inline constexpr int kContentCountdown = 3;   // "- 12.3s"
inline constexpr int kContentBreak = 4;       // "Break "
inline constexpr int kContentRunningTime = 5; // " 1:23.4s"
inline constexpr int kContentResultTime = 6;  // " 12.34s", "02:03.45"
inline constexpr int kContentRemoteText = 7;
inline constexpr int kContentSpeed = 8; // "v: 36.00"
inline constexpr int kContentExpText = 9;

// The form state the module contents depend on beyond the run context.
struct ModuleSettings {
    int DisplayCount = 0;          // Combo9 "Displays:": 0..3 modules, 4 = "Exp"
    std::string RemoteDisplayText; // last text of the display remote (UTF-8); the first 40 count
    bool RemoteDisplayActive = false;
};

// One frame's content: three displays need about 26 bytes, the "Exp" layout at most 56.
using ModuleContent = ByteBuffer<wire::kMaxFrameContent>;

// Content codes for the displays in frame order, for the current phase.
struct ModuleChoice {
    std::array<int, kMaxModules> Codes{};
    int Count = 0;
};
ModuleChoice ChooseModuleContents(const RunContext& ctx, const ModuleSettings& settings);

// The texts as they leave for the modules: one byte per character. Control characters become
// blanks and the two characters whose codes are the marker bytes (239 "ï", 159 "Ÿ") become their
// plain letters, so a text can never shift the positions of the displays behind it.
struct ModuleTexts {
    ByteBuffer<kModulePositions> Confirmed; // empty unless a text is confirmed
    ByteBuffer<kRemoteDisplayTextMax> Remote;
};
ModuleTexts EncodeModuleTexts(const RunContext& ctx, const ModuleSettings& settings, Cp1252Codec& codec);

// Appends the bytes of one display's content (code 0..9) to out. An unknown code appends six
// blanks, so the following displays keep their places.
void SendDisplayModules(ModuleContent& out, int code, const RunContext& ctx, const ModuleTexts& texts);

// All displays of the configured layout for the current phase, without the frame envelope.
ModuleContent BuildModuleContent(const RunContext& ctx, const ModuleSettings& settings, Cp1252Codec& codec);

// The envelope for the port the displays hang on: device port (DisplayPortMode 0) 239, 2, ..., 3;
// separate display port (1) 2, ..., 3.
wire::Frame WrapModuleFrame(int displayPortMode, const ModuleContent& content);

} // namespace qrt
