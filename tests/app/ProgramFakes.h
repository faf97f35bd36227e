/*
 * Runs the real Program against in-memory fakes so tests can drive it by hand and inspect what it
 * did. ProgramFixture owns every fake plus a temporary folder, and builds a Program from them.
 * Start then runs the startup sequence against the stored settings. Feed pushes bytes into the
 * device port, and the view and desk record each call they receive. Export writes complete on a
 * separate queue, so they take effect only when a test drains the writer and runs the posted
 * completions.
 */
#pragma once
// The wired program on fake platform ports: fake serial ports on a hand-stepped clock, a view that
// records what it was told, and a desk of clipboard, clock, messages, questions and sounds.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Startup.h"
#include "config/Settings.h"
#include "config/SettingsCodec.h"
#include "device/DeviceFakes.h"
#include "results/ResultFakes.h"

namespace qrt::test_app {

using namespace qrt::test_device; // the device fakes

namespace fs = std::filesystem;

// Keeps only the latest interval set for each timer; nothing fires on its own, so tests call the
// program's timer handlers directly.
struct FakeTimers : TimerControl {
    std::map<TimerId, int> interval;
    void SetInterval(TimerId t, int ms) override { interval[t] = ms; }
};

// Counts end requests instead of ending the test process, so a test can check that the program
// asked to end exactly once.
struct FakeProcess : ProcessControl {
    int ended = 0;
    int exitCode = -1;
    void EndProcess(int code) override {
        ++ended;
        exitCode = code;
    }
};

// The fields are filled only by the overrides below, so each one shows the last value passed or
// the full sequence of calls, as the tests expect.
struct FakeView : ProgramView {
    std::vector<std::string> states;
    std::string status;
    int forms = 0;
    FormState lastForm;
    std::vector<WindowGeometry> moves;
    ScreenArea screen{0, 0, 1920 * 15, 1080 * 15};
    bool shown = false;
    bool minimised = false;
    int beeps = 0;
    std::vector<FocusTarget> focus;
    ExitAnswer exitAnswer = ExitAnswer::No;
    int exitQuestions = 0;
    std::function<void()> whileAskingExit;
    std::optional<std::string> chosenExportFile;
    std::vector<ProgramInfo> infos;
    std::vector<int> splashProgress;
    bool splashShown = false, splashClosed = false;
    int indicatorCalls = 0;
    std::array<bool, 3> leds{};

    bool Minimised() const override { return minimised; }
    void ShowRefresh(const RefreshOutput& out) override {
        // Both ShowRefresh and ShowIndicators overwrite leds, so it holds whichever of the two
        // calls came last.
        states.emplace_back(out.Time.Trans13);
        status = std::string(out.Status);
        leds = out.Indicators.Ui.Led;
    }
    void ShowIndicators(const IndicatorOutput& out) override {
        ++indicatorCalls;
        leds = out.Ui.Led;
    }
    void ShowForm(const FormState& form) override {
        ++forms;
        lastForm = form;
    }
    void MoveWindow(const WindowGeometry& g) override { moves.push_back(g); }
    ScreenArea Screen() const override { return screen; }
    void ShowWindow() override { shown = true; }
    void Minimise() override { minimised = true; }
    std::vector<int> wiped; // digit positions hidden by the reset's wipe, in order
    void HideDigitPosition(int position) override { wiped.push_back(position); }
    void DemoBarrierHighlight(int, bool) override {}
    void Beep() override { ++beeps; }
    void Focus(FocusTarget t) override { focus.push_back(t); }
    void OpenDeviceManager(const PortTable&) override {}
    void ShowMissingPort(const PortTable&, int com) override { missingPorts.push_back(com); }
    std::vector<int> missingPorts; // the notes about a chosen port that does not exist
    // whileAskingExit runs while the question is still open, which lets a test act at that moment
    // before exitAnswer is returned.
    ExitAnswer AskSaveConfiguration() override {
        ++exitQuestions;
        if (whileAskingExit)
            whileAskingExit();
        return exitAnswer;
    }
    std::optional<std::string> ChooseExportFile(const std::string&, const std::string&) override {
        return chosenExportFile;
    }
    void ShowProgramInfo(const ProgramInfo& info) override { infos.push_back(info); }
    // Always reports the splash as shown, so startup goes on to report progress and close it.
    bool ShowSplash() override {
        splashShown = true;
        return true;
    }
    void SplashProgress(int v) override { splashProgress.push_back(v); }
    void CloseSplash() override { splashClosed = true; }
};

// A single object stands in for six platform services; Ports hands it over as clipboard, clock and
// sound player, and by default as message sink, question panel and result view too.
struct FakeDesk : Clipboard, ResultClock, MessageSink, WarningPanel, ResultView, SoundPlayer {
    std::string clipboard;
    std::vector<std::string> messages, questions;
    std::string answer = "jn";
    std::function<void()> whileAsking;
    void Clear() override { clipboard.clear(); }
    void SetText(std::string_view t) override { clipboard = t; }
    // The time is fixed, and Start passes the same value as the start time, so the startup and the
    // results see one clock.
    LocalDateTime Now() override { return {2024, 3, 5, 14, 7, 31}; }
    void ShowMessage(std::string_view text, std::string_view) override { messages.emplace_back(text); }
    // Every question gets the same answer string; its text is recorded first, and whileAsking runs
    // before the answer is returned.
    std::string Ask(int kind) override {
        questions.emplace_back(QuestionText(kind));
        if (whileAsking)
            whileAsking();
        return answer;
    }
    void ShowWarningTicks(bool, bool) override {}
    void ShowResultSaved() override {}
    void SetVolume(int) override {}
    void Play(const std::string&) override {}
};

// No partner programs: every link finds nobody, the result server serves into the void.
struct NoPartners : LinkTransport {
    std::vector<std::pair<std::string, std::string>> written;
    void SetEvents(LinkEvents*) override {}
    // Open always fails, so no link ever connects; only the items the program writes are kept.
    bool Open(int, const LinkAddress&) override { return false; }
    void Close(int) override {}
    std::optional<std::string> Serve(std::string_view, const ItemSource&) override { return std::nullopt; }
    void ItemWritten(std::string_view item, std::string_view value) override {
        written.emplace_back(std::string(item), std::string(value));
    }
    void StopServing() override {}
};

struct ProgramFixture : ::testing::Test {
    // The folder name includes the process id and the test name, so tests running in parallel
    // processes do not share files.
    fs::path dir =
        fs::temp_directory_path() / ("qrt701-app-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    FakeMachine machine;
    FakeSerialPort devicePort{machine};
    FakeSerialPort displayPort{machine};
    FakeTimers timers;
    FakeView view;
    FakeDesk desk;
    MemorySettingsStore store;
    FakeProcess process;
    // Export completions wait here until a test calls RunPosted, so ResultSaved cannot change
    // behind the test's back.
    test_results::ManualDispatch ui; // the export writer's completions, run when a test says so
    NoPartners links;
    std::unique_ptr<Program> program;

    // The fixture's platform with another view (the window, or a recording one).
    PlatformPorts Ports(ProgramView& v, MessageSink& messages, WarningPanel& questions, ResultView& entry) {
        // The values are positional and must follow the member order of PlatformPorts; desk fills
        // the clipboard, clock and sound player slots.
        return PlatformPorts{devicePort, displayPort, machine.pump, timers, v,       desk, desk, messages,
                             questions,  entry,       desk,         store,  process, ui,   links};
    }

    ProgramFixture() {
        fs::create_directories(dir);
        // Each device is keyed by the path the port table resolves to; a name the table maps
        // elsewhere finds no device there.
        machine.devices["/dev/com5"] = FakeDevice{true, true, 0.02, 3, {}, false};
        machine.devices["/dev/com6"] = FakeDevice{true, false, 0.02, 0, {}, false};
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            if (name == "QRT701_COM5")
                return "/dev/com5";
            if (name == "QRT701_COM6")
                return "/dev/com6";
            return std::string("/dev/missing-") + name;
        });
        // Fixtures that need other ports reset this program and build their own.
        program = std::make_unique<Program>(Ports(view, desk, desk, desk), std::move(table));
    }
    ~ProgramFixture() override {
        std::error_code ec;
        // Takes an error_code so that a failed cleanup cannot throw from the destructor.
        fs::remove_all(dir, ec);
    }

    // Every folder startup uses points inside dir, and the screen size comes from the view, so
    // startup and the view agree.
    StartupOutcome Start(const std::string& commandLine) {
        StartupInputs in;
        in.CommandLine = commandLine;
        in.ProgramFolder = dir.string();
        in.SoundFolderOverride = (dir / "sound").string();
        in.DocumentsFolder = dir.string();
        in.Now = desk.Now();
        in.ScreenWidth = view.screen.Width;
        in.ScreenHeight = view.screen.Height;
        return RunStartup(*program, store, in);
    }
    // A later start (no splash) with the first-start defaults stored.
    void StoreDefaults() {
        PrepareFirstStart(
            store, SettingsEnvironment{view.screen.Width, view.screen.Height, dir.string(), "", "", -1, {}},
            12, 0, 0);
    }
    void Feed(std::initializer_list<int> bytes) { devicePort.Receive(bytes); }
    // A later start whose stored settings have "Auto Save" ticked.
    void StoreAutoSave() {
        StoreDefaults();
        // Built from an empty environment, then only the encoded checks are stored over the
        // defaults, with Check06 set to 1.
        ProgramSettings stored = FirstStartSettings(SettingsEnvironment{});
        stored.Check06 = 1;
        store.Set("data03", EncodeChecks(stored));
    }
    // Every queued export record written and its completion run on the "UI thread" (here).
    void SettleSaves() {
        // Drain comes first: it puts the completions on the queue, and RunPosted then runs them;
        // in the other order they would stay pending.
        program->Exports().Drain();
        ui.RunPosted();
    }
    void TypeText(const std::string& text) {
        program->EditText1(text);
        program->Text1Enter();
    }
    std::string ExportFile() {
        // Only drains the writer and runs no completions, so reading the file leaves the program's
        // saved state as it was.
        program->Exports().Drain(); // every record handed over so far is on the disk
        std::ifstream in(program->ResultSettings().ExportPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace qrt::test_app
