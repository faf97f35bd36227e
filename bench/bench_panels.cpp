// The panels over the run panel and the quick help, offscreen: how long opening a panel and showing
// a quick-help page take until the frame is painted, beside a bare QWidget::show of the same size
// in the same run. Then the sounds: what a Play call costs its caller, and the tick path (a start
// impulse with the next tick, up to the display frame written to the device) with a real sound
// starting on every start impulse, beside the same path with the sounds switched off.
//
// Prints median and 99th percentile in microseconds. A frame at 60 Hz is 16 667 us.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include "app/Program.h"
#include "app/qt/LazySoundPlayer.h"
#include "ui/Form1.h"

namespace {

using namespace qrt;

// Ports that do nothing: no device, no clipboard, a clock that stands still.
struct NoPort : SerialPort {
    // Open always fails, so a program built on these ports finds no device; every Write reports
    // failure as well.
    bool Open(const std::string&, int) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool Write(std::span<const std::uint8_t>) override { return false; }
    void ReadPending() override {}
    void SetSink(SerialSink*) override {}
};
struct StillPump : EventPump {
    void ProcessPendingEvents() override {}
    void BusyWait(double) override {}
    double NowSeconds() override { return 0; }
};
struct NoTimers : TimerControl {
    void SetInterval(TimerId, int) override {}
};
struct NoProcess : ProcessControl {
    void EndProcess(int) override {}
};
// A device that answers the probe at the next pending-events round and takes every frame.
struct ScriptedDevice : SerialPort, EventPump {
    // Set only through SetSink; Feed dereferences it, so Feed must not run before the program has
    // installed its sink.
    SerialSink* sink = nullptr;
    bool open = false;
    bool replyDue = false;
    std::size_t frames = 0;
    bool Open(const std::string&, int) override { return open = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    // A 255 anywhere in a write marks a reply as due. Only writes longer than four bytes count as
    // frames, so short commands are not mistaken for display frames. The result follows open, so
    // writes fail before Open.
    bool Write(std::span<const std::uint8_t> bytes) override {
        if (std::find(bytes.begin(), bytes.end(), std::uint8_t{255}) != bytes.end())
            replyDue = true;
        frames += bytes.size() > 4 ? 1 : 0;
        return open;
    }
    void ReadPending() override {}
    void SetSink(SerialSink* s) override { sink = s; }
    void Feed(std::initializer_list<int> bytes) {
        for (int b : bytes)
            sink->OnByte(static_cast<std::uint8_t>(b));
    }
    // std::exchange clears the flag while reading it, so each probe is answered with 255, 1
    // exactly once, inside the program's own pending-events round rather than inside Write.
    void ProcessPendingEvents() override {
        if (std::exchange(replyDue, false))
            Feed({255, 1});
    }
    void BusyWait(double) override {}
    double NowSeconds() override { return 0; }
};

struct Desk : Clipboard, ResultClock, SoundPlayer {
    void Clear() override {}
    void SetText(std::string_view) override {}
    // Always the same moment, so anything built from the clock comes out the same in every run.
    LocalDateTime Now() override { return {2024, 3, 5, 14, 7, 31}; }
    void SetVolume(int) override {}
    // Discards every sound, so the panel timings carry no audio work.
    void Play(const std::string&) override {}
};

struct Figures {
    double median = 0;
    double p99 = 0;
};

// Only action is timed. undo and the event round run after the reading, so closing a panel and any
// queued events stay out of the figures but are done before the next run starts.
Figures Measure(int runs, const std::function<void()>& action, const std::function<void()>& undo) {
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(runs));
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        action();
        us.push_back(static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        undo();
        QCoreApplication::processEvents();
    }
    std::sort(us.begin(), us.end());
    // Picks index q times the count, truncated and clamped to the last element; with 300 runs, 0.5
    // gives index 150 and 0.99 gives index 297. runs must be at least one, since this reads from
    // the vector.
    const auto at = [&](double q) {
        return us[std::min(us.size() - 1, static_cast<std::size_t>(q * us.size()))];
    };
    return {at(0.5), at(0.99)};
}

void Print(const char* what, const Figures& f) {
    // The name is left-aligned in 46 columns so that the figures of all rows line up.
    std::printf("%-46s median %8.1f us   p99 %8.1f us\n", what, f.median, f.p99);
}

struct NoDispatch : UiDispatch {
    // Posted work is dropped and never run.
    void Post(std::function<void()>) override {}
};

struct NoPartners : LinkTransport {
    void SetEvents(LinkEvents*) override {}
    // Always fails, so no link partner ever connects.
    bool Open(int, const LinkAddress&) override { return false; }
    void Close(int) override {}
    std::optional<std::string> Serve(std::string_view, const ItemSource&) override { return std::nullopt; }
    void ItemWritten(std::string_view, std::string_view) override {}
    void StopServing() override {}
};

// Sends a synthetic event at the widget's centre. The buttons state holds the right button on a
// press and none on a release, as Qt reports the state after the event. sendEvent delivers
// synchronously, so the handling falls inside the timed action.
void RightButton(QWidget* w, QEvent::Type type) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

} // namespace

int main(int argc, char** argv) {
    // An explicitly chosen platform is kept; otherwise it runs without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With 300 runs, p99 is the sorted value at index 297, so the three slowest runs are left out.
    constexpr int kRuns = 300;

    NoPort devicePort, displayPort;
    StillPump pump;
    NoTimers timers;
    NoProcess process;
    Desk desk;
    MemorySettingsStore store;
    NoDispatch dispatch; // nothing is exported here
    NoPartners links;
    ui::Form1 window;
    // desk and window each serve as more than one of the ports.
    Program program(PlatformPorts{devicePort, displayPort, pump, timers, window, desk, desk, window, window,
                                  window, desk, store, process, dispatch, links},
                    PortTable::ForThisPlatform());
    window.Attach(program);
    std::vector<std::string> files;
    // Twelve names in a folder that does not exist.
    for (int i = 0; i < 12; ++i)
        files.push_back("klang" + std::to_string(i) + ".wav");
    StartupValues start;
    start.SoundFolder = "/nonexistent";
    start.SoundFiles = files;
    start.JournalEnabled = false;
    start.DemoAtStart = true; // "nul" without a device: the panels may open
    program.ApplyStartup(start);
    // FrameA must exist, since every measurement repaints it through this pointer.
    QWidget* frameA = window.findChild<QWidget*>(QStringLiteral("FrameA"));
    // A few event rounds let the startup work finish before anything is timed.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    std::printf("bench_panels: %d runs each, offscreen, until FrameA is painted\n", kRuns);
    // A child of FrameA, so showing it repaints the same frame the panels paint into. It is hidden
    // first so that the first show is not a no-op.
    QWidget bare(frameA);
    bare.setGeometry(6, 8, 415, 123); // a panel's size
    bare.setAutoFillBackground(true);
    bare.hide();
    Print("bare QWidget::show", Measure(
                                    kRuns,
                                    [&] {
                                        bare.show();
                                        // repaint paints synchronously, unlike update, so the
                                        // figure includes the painting.
                                        frameA->repaint();
                                    },
                                    [&] { bare.hide(); }));

    // Each panel opens when its check box is set and closes again in the undo step.
    const std::pair<const char*, CheckId> panels[] = {{"PicB open (Erweitert)", CheckId::Check71},
                                                      {"PicC open (Sound  cfg.)", CheckId::Check70},
                                                      {"PicD open (Software Module)", CheckId::CheckSD}};
    for (const auto& [name, box] : panels) {
        Print(name, Measure(
                        kRuns,
                        [&, box = box] {
                            program.ClickCheck(box, true);
                            frameA->repaint();
                        },
                        [&, box = box] { program.ClickCheck(box, false); }));
    }
    // PicB stays open through the displays panel and the label's quick help, and is closed again
    // afterwards.
    program.ClickCheck(CheckId::Check71, true);
    Print("PicJ open (Displays)", Measure(
                                      kRuns,
                                      [&] {
                                          // Command29 opens the panel and Command28 closes it
                                          // again, outside the timing.
                                          program.ClickButton(ButtonId::Command29);
                                          frameA->repaint();
                                      },
                                      [&] { program.ClickButton(ButtonId::Command28); }));

    // Quick help on a label of PicB (text only) and on a button of PicC (with its miniature).
    QWidget* label = window.findChild<QWidget*>(QStringLiteral("Label1_12"));
    Print("quick help show (Source 3:)", Measure(
                                             kRuns,
                                             [&] {
                                                 // The press shows the quick help; the release in the
                                                 // undo step takes it away.
                                                 RightButton(label, QEvent::MouseButtonPress);
                                                 frameA->repaint();
                                             },
                                             [&] { RightButton(label, QEvent::MouseButtonRelease); }));
    program.ClickCheck(CheckId::Check71, false);
    // PicC is opened so that Command7_0 can be found and shown.
    program.ClickCheck(CheckId::Check70, true);
    QWidget* setzen = window.findChild<QWidget*>(QStringLiteral("Command7_0"));
    Print("quick help show (Setzen, with miniature)",
          Measure(
              kRuns,
              [&] {
                  RightButton(setzen, QEvent::MouseButtonPress);
                  frameA->repaint();
              },
              [&] { RightButton(setzen, QEvent::MouseButtonRelease); }));
    program.ClickCheck(CheckId::Check70, false);

    // The sounds: a real .wav through Qt Multimedia.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qrt701-bench-sound";
    std::filesystem::create_directories(folder);
    const std::filesystem::path wav = folder / "tone.wav";
    {
        std::string pcm(4000, '\0'); // 0.25 s of silence, 8 kHz mono 16 bit
        std::string header = "RIFF";
        // Appends v as n little-endian bytes; 8000 becomes 0x40 then 0x1F.
        const auto put = [&header](std::uint32_t v, int n) {
            for (int i = 0; i < n; ++i)
                header += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        // The RIFF size counts everything after it: 4 bytes for WAVE, 24 for the fmt chunk and 8
        // for the data header make 36, and adding 4000 gives 4036.
        put(static_cast<std::uint32_t>(36 + pcm.size()), 4);
        header += "WAVEfmt ";
        // PCM fmt chunk: length 16, format 1, one channel, 8000 samples per second, 16000 bytes
        // per second (8000 × 2), block of 2 bytes, 16 bits.
        put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
        header += "data";
        put(static_cast<std::uint32_t>(pcm.size()), 4);
        std::ofstream(wav, std::ios::binary) << header << pcm;
    }
    // Spins the event loop for 10 ms, so media work queued by one Play is handled before the next
    // timed call.
    const auto settle = [] {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    {
        LazySoundPlayer lazy;
        QElapsedTimer clock;
        clock.start();
        // Set up once and timed on its own, so the Play figures hold only the call itself.
        lazy.Prepare();
        std::printf("%-46s %8.1f us (once, when sounds get assigned)\n", "media player set up",
                    static_cast<double>(clock.nsecsElapsed()) / 1000.0);
        // With 100 runs, p99 is index 99, which is the slowest call.
        Print("Play call of a .wav", Measure(
                                         100, [&] { lazy.Play(wav.string()); }, settle));
    }

    // The tick path with a sound on every start impulse: Re-Start on, so each start impulse in
    // "run" restarts the time and plays "ReStart LS"; the tick after it writes the display frame.
    ScriptedDevice device;
    NoPort noDisplay;
    // A real player this time, in place of desk.
    LazySoundPlayer player;
    ui::Form1 window2;
    // device serves as both serial port and event pump, so its reply to the probe arrives when the
    // program processes pending events.
    Program timing(PlatformPorts{device, noDisplay, device, timers, window2, desk, desk, window2, window2,
                                 window2, player, store, process, dispatch, links},
                   PortTable::ForThisPlatform());
    window2.Attach(timing);
    StartupValues timingStart;
    timingStart.SoundFolder = folder.string();
    timingStart.SoundFiles = {"tone.wav"};
    std::array<SoundAssignment, kSoundEventRows> sounds{};
    // Only the first two event rows get the tone, at 80.
    sounds[0] = sounds[1] = SoundAssignment{"tone.wav", 80};
    timingStart.Stored.push_back(assign::EventSounds{sounds});
    timingStart.JournalEnabled = false;
    timingStart.DevicePortSetting = 1;
    timing.ApplyStartup(timingStart); // ends with the search, which finds the scripted device
    // Without a connected device no frames would come, so the bench stops here.
    if (!timing.Context().DeviceConnected) {
        std::printf("the scripted device did not connect\n");
        return 1;
    }
    timing.Assign(assign::BarrierRoles{
        {BarrierRole{true, false, false}, BarrierRole{false, true, false}, BarrierRole{false, false, true}}});
    timing.ClickCheck(CheckId::Check07, true);
    timing.SelectRow(ListId::Combo9, 3); // three display modules: every tick sends a frame
    int tick = 0;
    // Advances by 10 and wraps at 100: 10, 20, …, 90, 0, 10.
    const auto nextTick = [&tick] { return tick = (tick + 10) % 100; };
    // The sink handles each byte as it is fed, so the run state can be checked right after this
    // call.
    device.Feed({248, nextTick(), 232, 4, 248, nextTick(), 250, 3});
    if (timing.Context().RunState != RunState::Run) {
        std::printf("the scripted run did not start\n");
        return 1;
    }
    // Sounds off first, then on, over the same path, so the two rows can be compared.
    for (const bool on : {false, true}) {
        timing.ClickCheck(CheckId::Check08, on);
        const std::size_t framesBefore = device.frames;
        Print(on ? "start impulse + tick -> frame, sound on" : "start impulse + tick -> frame, sounds off",
              Measure(
                  kRuns,
                  [&] {
                      // The timed part is a start impulse followed by a tick; since Feed is
                      // synchronous, it lasts until the program has handled both.
                      device.Feed({250, 3, 248, nextTick()});
                  },
                  [&] {
                      // An untimed tick plus a settle lets the playback started by the impulse run
                      // outside the next reading.
                      device.Feed({248, nextTick()});
                      settle();
                  }));
        // frames also counts the untimed ticks, so the note shows only when fewer frames came than
        // ticks were timed.
        if (device.frames - framesBefore < static_cast<std::size_t>(kRuns))
            std::printf("  (only %zu frames for %d timed ticks)\n", device.frames - framesBefore, kRuns);
    }
    // An empty notice prints as none.
    std::printf("  sounds not played: %s\n",
                timing.SoundNotice().empty() ? "none" : timing.SoundNotice().c_str());
    std::filesystem::remove_all(folder);
    return 0;
}
