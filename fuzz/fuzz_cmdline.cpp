// The command-line scanner and the overrides it feeds take any bytes: no crash, and every value
// that leaves the scanner is one the start-up can use.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "config/CommandLine.h"
#include "config/ProgramSettings.h"
#include "config/StartupOverrides.h"

namespace {
// Every failed check aborts, so the fuzzer keeps the input as a crash and the replay turns it into
// a failing test.
void Require(bool ok) {
    if (!ok)
        std::abort();
}

// An empty spec means none was given and is skipped. Any other spec must split, and its three
// parts joined again must give back the spec byte for byte.
void CheckSpec(const std::string& spec) {
    if (spec.empty())
        return;
    auto names = qrt::SplitRemoteSpec(spec);
    Require(names.has_value());
    Require(names->App + names->Topic + names->Item == spec);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The replay entry calls this with a null pointer and size zero, so an empty input is built
    // without touching data.
    std::string line = size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
    qrt::CommandLineOptions o = qrt::ScanCommandLine(line);
    // Every scanned number is either -1 or inside the range the start-up accepts.
    Require(o.SpeedAddonValue >= -1 && o.SpeedAddonValue <= 9);
    Require(o.PointsAddonValue >= -1 && o.PointsAddonValue <= 9);
    Require(o.CountdownRow >= -1 && o.CountdownRow < 20);
    Require(o.DisplayCountRow >= -1 && o.DisplayCountRow < 5);
    Require(o.DevicePortSetting >= -1 && o.DevicePortSetting <= 16);
    Require(o.StartLeft >= -99999 && o.StartLeft <= 999999);
    Require(o.StartTop >= -99999 && o.StartTop <= 999999);
    CheckSpec(o.TextRemoteSpec);
    CheckSpec(o.DisplayRemoteSpec);
    CheckSpec(o.DistanceRemoteSpec);

    qrt::ProgramSettings s;
    // The overrides are applied to default settings: both combos must land on valid rows, and the
    // window height on one of its two values.
    qrt::StartupOverrides r = qrt::ApplyCommandLineOverrides(o, s);
    Require(s.Combo1 >= 0 && s.Combo1 < 20 && s.Combo9 >= 0 && s.Combo9 < 5);
    Require(r.WindowHeight == 2100 || r.WindowHeight == 4530);
    return 0;
}
