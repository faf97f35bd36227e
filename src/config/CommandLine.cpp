/*
 * Slides a two-character window over every position of the line, so tokens are found anywhere. The
 * matched token decides how many following characters are read as a number, or, for a remote spec,
 * that the text up to '*' is taken. After the scan, values out of range are reset to not given,
 * with one QRT701 message each.
 */
#include "config/CommandLine.h"

#include <array>

#include "config/ControlLists.h"
#include "config/TextCodes.h"

namespace qrt {

namespace {

// Rows of the lists the command line may select (their contents are filled at start-up).
constexpr int kCountdownRows = 20;   // Combo1
constexpr int kDisplayCountRows = 5; // Combo9

// Takes at most `count` bytes after the token at `tokenPos`, and nothing when the token ends the
// line: for "cd07x" at 0 it gives "07".
std::string_view ValueAfter(std::string_view line, std::size_t tokenPos, std::size_t count) {
    std::size_t from = tokenPos + 2;
    if (from >= line.size())
        return {};
    return line.substr(from, count);
}

// Takes everything after the token up to the first '*' or the end of the line: for "t=Progabc*-s"
// at 0 it gives "Progabc".
std::string TextAfter(std::string_view line, std::size_t tokenPos) {
    std::size_t from = tokenPos + 2;
    if (from >= line.size())
        return {};
    std::string_view rest = line.substr(from);
    return std::string(rest.substr(0, rest.find('*')));
}

// CharacterStarts returns one entry more than there are characters, as SplitRemoteSpec relies on
// too.
std::size_t CharacterCount(std::string_view text) {
    return CharacterStarts(text).size() - 1;
}

void CheckRemoteSpec(std::string& spec, std::string_view token, std::vector<std::string>& messages) {
    // An empty spec means not given and passes. An 11-character spec is cleared with a message,
    // while a 12-character one stays.
    if (spec.empty() || CharacterCount(spec) >= kRemoteSpecMinLength)
        return;
    messages.push_back("QRT701: \"" + std::string(token) + spec +
                       "\" ignoriert: eine Link-Angabe braucht mindestens 12 Zeichen (Thema und Element "
                       "je 6 Zeichen)");
    spec.clear();
}

void CheckRow(int& row, int rows, std::string_view token, std::vector<std::string>& messages) {
    // kNotGiven passes unchecked. For Combo9's 5 rows, "dc7" gives row 7, which lies outside 0 to
    // 4 and is reset with a message.
    if (row == kNotGiven || (row >= 0 && row < rows))
        return;
    messages.push_back("QRT701: \"" + std::string(token) + std::to_string(row) +
                       "\" ignoriert: die Liste hat nur die Zeilen 0 bis " + std::to_string(rows - 1));
    row = kNotGiven;
}

} // namespace

CommandLineOptions ScanCommandLine(std::string_view line) {
    CommandLineOptions o;
    if (line.size() < 2)
        return o;
    // Positions inside a value just read are tested too, so "+d-s" sets both flags. A later token
    // of the same kind overwrites an earlier one.
    for (std::size_t pos = 0; pos + 1 < line.size(); ++pos) {
        std::string_view t = line.substr(pos, 2);
        if (t == "-s") {
            o.InstantResize = true;
        } else if (t == "-w") {
            o.NoWarnings = true;
        } else if (t == "-f") {
            o.StartFolded = true;
        } else if (t == "-e") {
            o.ExitWithoutQuestion = true;
        } else if (t == "-b") {
            o.NoStopButton = true;
        } else if (t == "+v") {
            o.AlwaysOnTop = true;
        } else if (t == "+d") {
            o.DemoAtStart = true;
        } else if (t == "+l") {
            o.SpaceKeyControl = true;
        } else if (t == "sp") {
            o.SpeedAddonValue = LeadingNumber(ValueAfter(line, pos, 1));
        } else if (t == "sz") {
            o.PointsAddonValue = LeadingNumber(ValueAfter(line, pos, 1));
        } else if (t == "cd") {
            // Countdown rows reach 19, so two characters are read, as for the port.
            o.CountdownRow = LeadingNumber(ValueAfter(line, pos, 2));
        } else if (t == "dc") {
            o.DisplayCountRow = LeadingNumber(ValueAfter(line, pos, 1));
        } else if (t == "+c") {
            o.DevicePortSetting = LeadingNumber(ValueAfter(line, pos, 2));
        } else if (t == "+x") {
            o.StartLeft = LeadingNumber(ValueAfter(line, pos, 6));
        } else if (t == "+y") {
            o.StartTop = LeadingNumber(ValueAfter(line, pos, 6));
        } else if (t == "t=") {
            o.TextRemoteSpec = TextAfter(line, pos);
        } else if (t == "d=") {
            o.DisplayRemoteSpec = TextAfter(line, pos);
        } else if (t == "s=") {
            o.DistanceRemoteSpec = TextAfter(line, pos);
        }
    }
    // A one-character value cannot be negative or beyond 9 ("sp-" reads as 0), so only the
    // two-character port and the list rows need a check. A port without an entry in the port list
    // would be searched for ever on a path that does not exist.
    if (o.DevicePortSetting != -1 && (o.DevicePortSetting < 0 || o.DevicePortSetting > kComPortRows)) {
        // -1 is the unset value. 0 and 1 to kComPortRows pass, so "+c17" is dropped with this
        // message.
        o.Messages.push_back("QRT701: \"+c" + std::to_string(o.DevicePortSetting) +
                             "\" ignoriert: keine gültige Schnittstelle (00 sucht alle, 01 bis " +
                             std::to_string(kComPortRows) + " nur diese)");
        o.DevicePortSetting = -1;
    }
    CheckRow(o.CountdownRow, kCountdownRows, "cd", o.Messages);
    CheckRow(o.DisplayCountRow, kDisplayCountRows, "dc", o.Messages);
    CheckRemoteSpec(o.TextRemoteSpec, "t=", o.Messages);
    CheckRemoteSpec(o.DisplayRemoteSpec, "d=", o.Messages);
    CheckRemoteSpec(o.DistanceRemoteSpec, "s=", o.Messages);
    return o;
}

// argv[0] is left out, and a null entry is skipped without adding a blank.
std::string JoinArguments(int argc, const char* const* argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr)
            continue;
        if (!line.empty())
            line.push_back(' ');
        line += argv[i];
    }
    return line;
}

std::optional<RemoteNames> SplitRemoteSpec(std::string_view spec) {
    std::vector<std::size_t> starts = CharacterStarts(spec);
    std::size_t count = starts.size() - 1;
    if (count < kRemoteSpecMinLength)
        return std::nullopt;
    // For "XYZtopic1item01" the count is 15, so the topic starts at character 3 and the item at
    // character 9: App "XYZ", Topic "topic1", Item "item01".
    std::size_t topicStart = starts[count - 12];
    std::size_t itemStart = starts[count - 6];
    RemoteNames names;
    names.App = std::string(spec.substr(0, topicStart));
    names.Topic = std::string(spec.substr(topicStart, itemStart - topicStart));
    names.Item = std::string(spec.substr(itemStart));
    return names;
}

} // namespace qrt
