// The audience window's share of a display refresh. The real window (Form1 with its parts, Form4)
// runs as the program's view on fake ports; the desktop has a 1440 x 900 main screen and a
// 1920 x 1080 beamer at its right, where Form4 is shown ("6 Dig.", "rechts"). By default that desktop
// is the offscreen platform's; on a real X server with the same two screens:
//     tests/ui/x11/run-on-two-screens.sh build/bench/bench_monitor
//
// Each iteration is one device tick of a run: the byte interpreter, the full refresh and the paint
// of what changed, as the program does it ten times a second. Counters:
//   core_pct_at_10Hz           share of one core at ten refreshes a second (the process's CPU time,
//                              all its threads, per refresh, times ten)
//   form4_paints_per_refresh   paint events of Form4's widgets per refresh (labels and boxes)
//   form4_most_paints_1_widget the most paint events one widget of Form4 got in one refresh (1 = no
//                              frame painted twice)
// BM_Form4Alone renders a refresh into Form4 only (texts computed, changed labels set, painted).

#include <benchmark/benchmark.h>
#include <ctime>
#include <map>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "app/ProgramFakes.h"
#include "display/SecondMonitor.h"
#include "ui/Form1.h"
#include "ui/Form4.h"
#include "ui/SecondMonitor.h"

namespace {

using namespace qrt;
using namespace qrt::test_app;

struct PaintCounter : QObject {
    std::map<QObject*, int> paints;
    explicit PaintCounter(QWidget* top) {
        top->installEventFilter(this);
        for (QWidget* w : top->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        return false;
    }
};

// The program with the real window as its view, started against a fake device and running.
struct RunningWindow {
    QTemporaryDir dir;
    FakeMachine machine;
    FakeSerialPort devicePort{machine};
    FakeSerialPort displayPort{machine};
    FakeTimers timers;
    FakeDesk desk;
    MemorySettingsStore store;
    FakeProcess process;
    test_results::ManualDispatch dispatch; // nothing is exported here
    test_app::NoPartners links;
    std::unique_ptr<ui::Form1> window;
    std::unique_ptr<Program> program;
    int tick = 10;

    explicit RunningWindow(bool monitor) {
        machine.devices["/dev/com5"] = FakeDevice{true, true, 0.02, 3, {}, false};
        window = std::make_unique<ui::Form1>();
        PortTable table(PortPlatform::Linux, [](const std::string& name) -> std::optional<std::string> {
            return name == "QRT701_COM5" ? std::optional<std::string>("/dev/com5") : std::nullopt;
        });
        program = std::make_unique<Program>(PlatformPorts{devicePort, displayPort, machine.pump, timers,
                                                          *window, desk, desk, *window, *window, *window,
                                                          desk, store, process, dispatch, links},
                                            std::move(table));
        window->Attach(*program);
        const std::string folder = dir.path().toStdString();
        PrepareFirstStart(store, SettingsEnvironment{1440 * 15, 900 * 15, folder, "", "", -1, {}}, 12, 0, 0);
        StartupInputs in;
        in.CommandLine = "+c05 cd00";
        in.ProgramFolder = folder;
        in.SoundFolderOverride = folder + "/sound";
        in.DocumentsFolder = folder;
        in.Now = desk.Now();
        in.ScreenWidth = 1440 * 15;
        in.ScreenHeight = 900 * 15;
        RunStartup(*program, store, in);
        window->move(100, 100);
        if (monitor) {
            program->SelectOption(OptionId::Option1, 1);
            program->ClickCheck(CheckId::Check79, true);
        }
        devicePort.Receive({248, 0, 232, 4, 248, 10, 250, 15});
        Settle();
    }
    ~RunningWindow() {
        window.reset();
        program.reset();
    }
    void Tick() {
        tick = (tick + 10) % 100;
        devicePort.Receive({248, tick});
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    ui::Form4& Monitor() { return window->findChild<ui::SecondMonitor*>()->Window(); }
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, double cpuSeconds, double paints, int most) {
    const double perRefresh = cpuSeconds / static_cast<double>(state.iterations());
    state.counters["core_pct_at_10Hz"] = perRefresh * 10.0 * 100.0;
    state.counters["form4_paints_per_refresh"] = paints / static_cast<double>(state.iterations());
    state.counters["form4_most_paints_1_widget"] = most;
}

void RunRefreshes(benchmark::State& state, bool monitor) {
    RunningWindow run(monitor);
    PaintCounter counter(&run.Monitor());
    double paints = 0;
    int most = 0;
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) {
        counter.paints.clear();
        run.Tick();
        QCoreApplication::processEvents(); // the paint of what changed
        for (const auto& [w, n] : counter.paints) {
            paints += n;
            most = std::max(most, n);
        }
    }
    const double cpuSeconds = ProcessCpuSeconds() - cpu;
    if (monitor && !run.Monitor().isVisible())
        state.SkipWithError("Form4 is not shown");
    Report(state, cpuSeconds, paints, most);
    state.SetLabel(monitor ? "Form4 shown on 1920x1080" : "Form4 hidden");
}

void BM_RefreshMainWindowOnly(benchmark::State& state) {
    RunRefreshes(state, false);
}
void BM_RefreshWithForm4On1920x1080(benchmark::State& state) {
    RunRefreshes(state, true);
}
// 20000 ticks are 33 minutes of a run: far from the overflow at 99:59.99.
BENCHMARK(BM_RefreshMainWindowOnly)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefreshWithForm4On1920x1080)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BM_Form4Alone(benchmark::State& state) {
    RunningWindow run(true);
    ui::Form4& form4 = run.Monitor();
    PaintCounter counter(&form4);
    MonitorInputs in;
    in.State = RunState::Run;
    in.Digits = {kDigitBlank, 1, 2, 3, 0, kDigitBlank};
    MonitorTexts shown;
    double paints = 0;
    int most = 0;
    int tenths = 0;
    const double cpu = ProcessCpuSeconds();
    for (auto _ : state) {
        counter.paints.clear();
        tenths = (tenths + 1) % 10;
        in.Digits[4] = static_cast<std::uint8_t>(tenths);
        if (tenths == 0)
            in.Digits[3] = static_cast<std::uint8_t>((in.Digits[3] + 1) % 10);
        shown = ComputeSecondMonitor(in, shown.Text);
        form4.ShowTexts(shown);
        QCoreApplication::processEvents();
        for (const auto& [w, n] : counter.paints) {
            paints += n;
            most = std::max(most, n);
        }
    }
    Report(state, ProcessCpuSeconds() - cpu, paints, most);
}
BENCHMARK(BM_Form4Alone)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // A desktop of two screens: the main one, and the beamer the audience window fills.
    QTemporaryDir config;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    const QString file = config.filePath(QStringLiteral("screens.json"));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(R"({"screens": [
        {"name": "main", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "dpr": 1},
        {"name": "beamer", "x": 1440, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
