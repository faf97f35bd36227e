// Figures of the impulse journal on this machine: records per second written with fdatasync, the
// UI thread's cost per impulse with the journal off beside on (the engine driven in-process on
// null ports), and the depth of the writer's queue when impulses arrive at the highest rate the
// device line can carry.
//
//     bench_journal [folder]     (default: a new folder in the current directory, removed after)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/NullPorts.h"
#include "journal/JournalWriter.h"

namespace {

using namespace qrt;
using Clock = std::chrono::steady_clock;

// 19200 baud, 10 bits a byte: 1920 bytes per second; the ticks take 20 of them and every impulse
// is a command byte and a data byte.
constexpr int kLineImpulsesPerSecond = (19200 / 10 - 20) / 2;

struct Quiet : UiPoster, MessageSink {
    int posted = 0;
    void Post(std::function<void()>) override { ++posted; }
    void ShowMessage(std::string_view, std::string_view) override {}
};

// Takes the engine's records and does nothing with them: the cost of building them alone.
struct CountingSink : JournalSink {
    std::size_t count = 0;
    void Record(const JournalEvent&) override { ++count; }
};

JournalWriterOptions Options(std::size_t capacity) {
    JournalWriterOptions o;
    o.QueueCapacity = capacity;
    return o;
}

struct Stats {
    double mean = 0, p50 = 0, p99 = 0, max = 0;
};

Stats Summarise(std::vector<double> us) {
    Stats s;
    if (us.empty())
        return s;
    std::sort(us.begin(), us.end());
    for (double v : us)
        s.mean += v;
    s.mean /= static_cast<double>(us.size());
    s.p50 = us[us.size() / 2];
    s.p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    s.max = us.back();
    return s;
}

// An engine in "run" with LS-A start and stop (so impulses inside the lock time are ignored with
// one record each) and LS-C without a role.
struct Engine {
    test_engine::NullEngine e{RunState::Run};
    explicit Engine(JournalSink* journal) {
        e.ctx.BarrierRoles[0] = {true, true, false};
        e.engine.ToggleBarrierRole(Barrier::A, kRoleRepaint);
        e.ctx.StartStopLockTime = 900;
        e.engine.SetJournal(journal);
    }
    int tick = 0;
    void Tick() {
        tick = tick >= 90 ? 0 : tick + 10;
        e.engine.HandleDeviceByte(248);
        e.engine.HandleDeviceByte(static_cast<std::uint8_t>(tick));
        if (e.ctx.RunTime > 500)
            e.ctx.RunTime = 0; // stay inside the lock time
    }
    // One impulse; returns the UI thread's time for it in microseconds.
    double Impulse(int i) {
        const std::uint8_t barrier = i % 2 == 0 ? 250 : 252;
        const auto t0 = Clock::now();
        e.engine.HandleDeviceByte(barrier);
        e.engine.HandleDeviceByte(static_cast<std::uint8_t>(tick + i % 10));
        return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    }
};

// Impulses at `rate` per second for `seconds`, with the ten ticks a second between them.
std::vector<double> Drive(Engine& engine, int rate, double seconds) {
    std::vector<double> us;
    const int count = static_cast<int>(rate * seconds);
    us.reserve(static_cast<std::size_t>(count));
    const auto start = Clock::now();
    auto nextTick = start;
    for (int i = 0; i < count; ++i) {
        const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(static_cast<double>(i) / rate));
        std::this_thread::sleep_until(due);
        while (Clock::now() >= nextTick) {
            engine.Tick();
            nextTick += std::chrono::milliseconds(100);
        }
        us.push_back(engine.Impulse(i));
    }
    return us;
}

void PrintStats(const char* label, const Stats& s) {
    std::printf("  %-34s mean %7.2f us  p50 %7.2f us  p99 %7.2f us  max %8.2f us\n", label, s.mean, s.p50,
                s.p99, s.max);
}

void DiskRate(const std::string& folder) {
    Quiet quiet;
    constexpr int kRecords = 1500;
    JournalWriter writer(folder, {quiet, quiet}, Options(kRecords + 1));
    JournalEvent e;
    e.Kind = JournalKind::Barrier;
    e.Detail = "LS-A 43";
    e.Before = e.After = RunState::Run;
    e.Outcome = JournalOutcome::Ignored;
    e.Reason = JournalReason::LockTime;
    writer.Record(e); // the file exists before the clock starts
    writer.Flush();
    const auto t0 = Clock::now();
    for (int i = 0; i < kRecords; ++i) {
        e.RunTime = i;
        writer.Record(e);
    }
    writer.Flush();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("Disk: %d records written and fdatasync'ed one by one in %.2f s\n", kRecords, seconds);
    std::printf("  %.0f records per second, %.2f ms per record (%s)\n", kRecords / seconds,
                1000.0 * seconds / kRecords, writer.TodayPath().c_str());
}

void UiCost(const std::string& folder) {
    constexpr int kRate = 200; // below what the disk takes, so the queue stays short
    constexpr double kSeconds = 5.0;
    std::printf("UI thread per impulse (HandleDeviceByte of both bytes), %d impulses/s for %.0f s:\n", kRate,
                kSeconds);
    Engine off(nullptr);
    const Stats sOff = Summarise(Drive(off, kRate, kSeconds));
    CountingSink counting;
    Engine built(&counting);
    const Stats sBuilt = Summarise(Drive(built, kRate, kSeconds));
    Quiet quiet;
    JournalWriter writer(folder, {quiet, quiet});
    Engine on(&writer);
    const Stats sOn = Summarise(Drive(on, kRate, kSeconds));
    writer.Flush();
    PrintStats("journal off", sOff);
    PrintStats("records built, no writer", sBuilt);
    PrintStats("journal on (writer on the disk)", sOn);
    std::printf("  added by the journal: mean %.2f us, p99 %.2f us; %llu records, %llu dropped\n",
                sOn.mean - sOff.mean, sOn.p99 - sOff.p99,
                static_cast<unsigned long long>(writer.Stats().Written),
                static_cast<unsigned long long>(writer.Stats().Dropped));
}

void QueueDepth(const std::string& folder, int rate, double seconds) {
    Quiet quiet;
    JournalWriter writer(folder, {quiet, quiet});
    Engine engine(&writer);
    const Stats s = Summarise(Drive(engine, rate, seconds));
    const auto afterBurst = writer.Stats();
    const auto t0 = Clock::now();
    writer.Flush();
    const double drain = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const auto end = writer.Stats();
    std::printf(
        "  %4d impulses/s for %.0f s: max queue depth %5zu, depth at the end %5zu, drained in %7.1f ms, "
        "%llu written, %llu dropped, UI p99 %.2f us\n",
        rate, seconds, end.MaxDepth, afterBurst.Depth, drain, static_cast<unsigned long long>(end.Written),
        static_cast<unsigned long long>(end.Dropped), s.p99);
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string folder;
    bool remove = false;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern = (fs::current_path() / "bench-journal-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
        remove = true;
    }
    DiskRate(folder);
    UiCost(folder);
    std::printf("Queue depth (the device line carries at most %d impulses/s; one record per impulse here):\n",
                kLineImpulsesPerSecond);
    QueueDepth(folder, 10, 3.0);
    QueueDepth(folder, 100, 3.0);
    QueueDepth(folder, kLineImpulsesPerSecond, 1.0);
    QueueDepth(folder, kLineImpulsesPerSecond, 3.0);
    if (remove) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return 0;
}
