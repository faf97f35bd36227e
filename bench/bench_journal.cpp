// Figures of the impulse journal on this machine: how many syncs per second the disk does, the UI
// thread's cost per impulse with the journal off beside on (the engine driven in-process on null
// ports), and a burst at the device line's top rate for 20 s: impulses offered, written and
// dropped, the groups and syncs that wrote them and the UI thread's p99, on this disk and on a disk
// that syncs only 235 times a second (each sync held 4.3 ms).
//
//     bench_journal [folder]     (default: a new folder in the current directory, removed after)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/NullPorts.h"
#include "journal/JournalWriter.h"

namespace {

using namespace qrt;
using Clock = std::chrono::steady_clock;

// 19200 baud, 10 bits a byte: 1920 bytes per second, every impulse a command byte and a data byte:
// 960 impulses a second when the line carries nothing else.
constexpr int kLineImpulsesPerSecond = 19200 / 10 / 2;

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

// A disk that takes `perSecond` syncs a second.
JournalWriterOptions SlowDisk(double perSecond) {
    JournalWriterOptions o;
    o.Sync = [perSecond](int fd) {
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / perSecond));
        return ::fdatasync(fd);
    };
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
    JournalWriter writer(folder, {quiet, quiet});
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
        writer.Flush(); // one record, one sync
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::printf("Disk: %d records written and fdatasync'ed one by one in %.2f s\n", kRecords, seconds);
    std::printf("  %.0f syncs per second, %.2f ms per sync (%s)\n", kRecords / seconds,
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

void Burst(const std::string& folder, const char* disk, JournalWriterOptions options, int rate,
           double seconds) {
    Quiet quiet;
    JournalWriter writer(folder, {quiet, quiet}, std::move(options));
    Engine engine(&writer);
    const Stats s = Summarise(Drive(engine, rate, seconds));
    const auto afterBurst = writer.Stats();
    const auto t0 = Clock::now();
    writer.Flush();
    const double drain = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const auto end = writer.Stats();
    std::printf("  %-24s %4d/s for %2.0f s: %6llu offered, %6llu written, %llu dropped; %5llu groups, %5llu "
                "syncs; max queue %5zu (%zu KiB), %4zu at the end, drained in %6.1f ms; UI p99 %.2f us\n",
                disk, rate, seconds, static_cast<unsigned long long>(end.Offered),
                static_cast<unsigned long long>(end.Written), static_cast<unsigned long long>(end.Dropped),
                static_cast<unsigned long long>(end.Groups), static_cast<unsigned long long>(end.Syncs),
                end.MaxDepth, end.MaxBytes >> 10, afterBurst.Depth, drain, s.p99);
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
    std::printf("Burst at the line's top rate (%d impulses/s, one record per impulse), group commit:\n",
                kLineImpulsesPerSecond);
    Burst(folder, "this disk", {}, kLineImpulsesPerSecond, 20.0);
    Burst(folder, "disk of 235 syncs/s", SlowDisk(235), kLineImpulsesPerSecond, 20.0);
    if (remove) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return 0;
}
