// The broker publisher's figures against a local mosquitto (started here on a free loopback port):
//   1. the UI thread's cost of a display refresh in the live feed, with the publisher subscribed
//      (and sending) beside without it: what the publisher adds to the tick path;
//   2. tick -> display frame of the console program over a pty, with the publisher on beside off,
//      samples of the two programs alternating so both see the same load;
//   3. saved results per second to the broker (stored durably first, then acknowledged);
//   4. the time from a saved result handed to the publisher to its arrival at a subscriber.
// Prints figures; asserts nothing.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <vector>

#include <mosquitto.h>

#include "BenchProcess.h"
#include "BenchPty.h"
#include "feed/LiveFeed.h"
#include "mqtt/MqttTestSupport.h"
#include "mqtt/qt/MqttPublisher.h"

using qrt::bench::Stats;
using qrt::bench::Summarise;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using qrt::bench::OpenPty;
using qrt::bench::Pty;
using qrt::bench::ReadSome;

namespace {

// Microseconds from a to b, fractions kept.
double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// Each publisher connects to the local broker on loopback, keeps its store in the folder given,
// and has journal reading off.
qrt::mqtt::PublisherOptions Options(int port, const fs::path& folder) {
    qrt::mqtt::PublisherOptions o;
    o.Config.Host = "127.0.0.1";
    o.Config.Port = port;
    o.Station = "bench";
    o.Folder = folder.string();
    o.ReadJournal = false;
    return o;
}

// Result n gets record id "bench-n" and end time 1000 + n, both as a number and as the field text:
// n = 3 gives bench-3 and 1003.
qrt::FeedResult Saved(int n) {
    qrt::FeedResult r;
    r.Kind = qrt::FeedResultKind::Saved;
    r.Saved = true;
    r.Run = static_cast<std::uint64_t>(n);
    r.RecordId = "bench-" + std::to_string(n);
    r.EndTime = 1000 + n;
    r.Splits = {500, 750};
    r.Text = "LÄUFER " + std::to_string(n);
    r.Fields[qrt::kFieldEndTime] = std::to_string(1000 + n);
    return r;
}

bool WaitConnected(qrt::mqtt::MqttPublisher& p) {
    // 5 is the limit handed to WaitUntil, which polls the publisher's phase until it reports
    // Connected.
    return qrt::mqtt_test::WaitUntil([&] { return p.Status().Phase == qrt::mqtt::LinkPhase::Connected; }, 5);
}

// 1. What a refresh costs the UI thread with and without the publisher.
void RefreshCost(int port, const fs::path& dir) {
    qrt::FeedRefresh r;
    r.Phase = qrt::RunState::Run;
    r.Digits = "  1:23.4 ";
    r.Status = "Zeitmessung läuft";
    r.NameText = "LÄUFERIN 17";
    r.Modules = {"1:23.4", "17"};
    // One refresh is reused and only the run time and a digit change per call: in "  1:23.4 " the
    // tenths are at index 7, so refresh 17 shows "  1:23.7 ".
    auto measure = [&](qrt::LiveFeed& feed) {
        std::vector<double> us;
        for (int i = 0; i < 20000; ++i) {
            r.RunTime = i;
            r.Digits[7] = static_cast<char>('0' + i % 10);
            const auto t0 = Clock::now();
            feed.PublishRefresh(r);
            us.push_back(Micros(t0, Clock::now()));
            if (i % 10 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200)); // a display rate, roughly
        }
        return Summarise(us);
    };
    // The first feed has no subscriber and gives the baseline; the second has the publisher
    // subscribed.
    qrt::LiveFeed off;
    const Stats without = measure(off);
    qrt::LiveFeed on;
    qrt::mqtt::MqttPublisher publisher(Options(port, dir / "refresh"));
    if (!WaitConnected(publisher)) {
        std::printf("1. the publisher did not connect\n");
        return;
    }
    on.Subscribe(publisher);
    const Stats with = measure(on);
    // on was declared before publisher and outlives it, so it is unsubscribed here while both
    // still exist.
    on.Unsubscribe(publisher);
    std::printf("1. a display refresh in the live feed (UI thread), 20000 refreshes\n");
    std::printf("   publisher off   median %7.2f us   p99 %7.2f us\n", without.median, without.p99);
    std::printf("   publisher on    median %7.2f us   p99 %7.2f us\n", with.median, with.p99);
    std::printf("   added           median %7.2f us   p99 %7.2f us   (goal under 100 us at p99)\n",
                with.median - without.median, with.p99 - without.p99);
}

// --- 2. The console program over a pty ---------------------------------------------------------

void Write(int fd, std::vector<unsigned char> b) {
    std::size_t done = 0;
    // A short or failed write (n <= 0) is retried until every byte is out, with no limit.
    while (done < b.size()) {
        const auto n = ::write(fd, b.data() + done, b.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
    }
}

// Whether a complete display frame (239, 2, ..., 3) has arrived.
bool HasFrame(const std::vector<unsigned char>& in) {
    // Only the first 239, 2 pair decides, true if a 3 follows it anywhere: {7, 239, 2, 40, 3} is a
    // frame, {239, 2, 40} not yet.
    for (std::size_t i = 0; i + 1 < in.size(); ++i)
        if (in[i] == 239 && in[i + 1] == 2)
            return std::find(in.begin() + static_cast<long>(i) + 2, in.end(), 3) != in.end();
    return false;
}

struct Console {
    pid_t pid = -1;
    Pty pty;
    int tick = 0;
    std::vector<unsigned char> NextTick() {
        // tick runs 10, 20, ... 90, 0 and round again, each sent as byte 248 followed by the
        // value.
        tick = (tick + 10) % 100;
        return {248, static_cast<unsigned char>(tick)};
    }
};

bool StartConsole(Console& c, const fs::path& dir, const std::vector<std::string>& extra) {
    fs::create_directories(dir / "config" / "QRT701");
    // A fresh settings file in the isolated config folder, so each console starts from the same
    // settings.
    std::ofstream(dir / "config" / "QRT701" / "QRT701.ini")
        << "[Settings]\ndata00=120000\ndata02=100010001\ndata03=0001000110100\n";
    c.pty = OpenPty();
    std::vector<std::string> args = {QRT701_BIN, "+c01", "cd00", "dc3", "-w"};
    args.insert(args.end(), extra.begin(), extra.end());
    // The environment gives each console its own config, runtime and home under dir, a sound
    // folder that does not exist, and its first COM port on the pty's slave.
    c.pid = qrt::bench::Spawn(args, {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                     "XDG_RUNTIME_DIR=" + dir.string(), "HOME=" + dir.string(),
                                     "QRT701_SOUND_DIR=" + (dir / "none").string(), "QRT701_COM1=" + c.pty.slave});
    std::vector<unsigned char> in;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        ReadSome(c.pty.master, in, 100);
        // The console is taken as ready when byte 255 arrives, and it is answered with 255, 1;
        // bytes read earlier stay in in and are searched again each round.
        if (std::find(in.begin(), in.end(), 255) != in.end()) {
            Write(c.pty.master, {255, 1});
            break;
        }
    }
    // True only when 255 arrived before the 20 s deadline.
    return Clock::now() < deadline;
}

// Ticks, release and start on every program alike, so none falls silent while another starts:
// in "run" every tick refreshes the displays and sends one frame.
void Arm(std::vector<Console*> consoles) {
    std::vector<unsigned char> in;
    for (int i = 0; i < 10; ++i) {
        for (Console* c : consoles)
            Write(c->pty.master, c->NextTick());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Release, one more tick and start with that tick's value go to each console in turn.
    for (Console* c : consoles) {
        Write(c->pty.master, {232, 4}); // release
        Write(c->pty.master, c->NextTick());
        Write(c->pty.master, {250, static_cast<unsigned char>(c->tick)}); // start
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // After 300 ms, output already produced is drained so the first sample starts on an empty pty.
    for (Console* c : consoles)
        while (ReadSome(c->pty.master, in, 50))
            in.clear();
}

double TickSample(Console& c) {
    std::vector<unsigned char> in;
    const auto t0 = Clock::now();
    Write(c.pty.master, c.NextTick());
    // Reads until a frame is complete or a read gets nothing within its 1000 limit; a sample
    // without a frame thus ends on that timeout and counts the wait.
    while (!HasFrame(in) && ReadSome(c.pty.master, in, 1000)) {
    }
    const double us = Micros(t0, Clock::now());
    // The rest of the tick's output is drained without waiting, so it is not taken for the next
    // sample's frame.
    while (ReadSome(c.pty.master, in, 0)) {
    }
    return us;
}

void TickToFrame(int port, const fs::path& dir, int samples) {
    // The subscriber exists before the consoles start, so the statuses of the console with the
    // publisher can be counted.
    qrt::mqtt_test::Subscriber sub(port);
    Console off, on;
    if (!StartConsole(off, dir / "off", {}) ||
        !StartConsole(on, dir / "on", {"--mqtt=127.0.0.1:" + std::to_string(port)})) {
        std::printf("2. a console program did not start\n");
        return;
    }
    Arm({&off, &on});
    std::vector<double> offUs, onUs;
    // Samples alternate between the two so both meet the same machine load, with 5 ms between
    // pairs.
    for (int i = 0; i < samples; ++i) {
        offUs.push_back(TickSample(off));
        onUs.push_back(TickSample(on));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::size_t statuses = sub.On("/status").size();
    qrt::bench::Stop(off.pid);
    qrt::bench::Stop(on.pid);
    const Stats a = Summarise(offUs);
    const Stats b = Summarise(onUs);
    std::printf("2. tick -> display frame of qrt701-console over a pty, %d samples each, alternating\n", samples);
    std::printf("   publisher off   median %7.1f us   p99 %7.1f us\n", a.median, a.p99);
    std::printf("   publisher on    median %7.1f us   p99 %7.1f us   (%zu statuses reached a subscriber)\n", b.median,
                b.p99, statuses);
    std::printf("   added           median %7.1f us   p99 %7.1f us   (goal under 100 us at p99)\n", b.median - a.median,
                b.p99 - a.p99);
}

// 3. Results per second, each stored durably and acknowledged by the broker.
void Throughput(int port, const fs::path& dir) {
    qrt::mqtt_test::Subscriber sub(port);
    // Waiting for the subscription means no result is published before the subscriber can see it.
    sub.WaitSubscribed();
    qrt::mqtt::MqttPublisher publisher(Options(port, dir / "throughput"));
    if (!WaitConnected(publisher))
        return;
    const int count = 2000;
    const auto t0 = Clock::now();
    // All 2000 are handed over at once; the clock runs until nothing is waiting in the publisher
    // and the subscriber has at least 2000 sequence numbers, within the limit of 120.
    for (int n = 1; n <= count; ++n)
        publisher.OnResult(Saved(n));
    const bool all = qrt::mqtt_test::WaitUntil(
        [&] { return publisher.Status().Waiting == 0 && sub.ResultSeqs().size() >= static_cast<std::size_t>(count); },
        120);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    // When not all arrived, the rate is still printed, over the whole time waited.
    std::printf("3. %d saved results to the broker: %.2f s, %.0f results/s%s (on the disk before they are sent: one fdatasync per batch)\n",
                count, s, count / s, all ? "" : " (not all arrived)");
}

// 4. From a saved result handed to the publisher to its arrival at a subscriber.
void ResultLatency(int port, const fs::path& dir) {
    std::mutex m;
    std::map<int, Clock::time_point> arrived;
    // A plain libmosquitto client whose user data is the arrival map, handed to the callback as
    // obj.
    mosquitto* sub = mosquitto_new(nullptr, true, nullptr);
    mosquitto_user_data_set(sub, &arrived);
    // The callback is a lambda without captures, since libmosquitto takes a plain function
    // pointer, so the mutex reaches it through this static pointer.
    static std::mutex* lock = &m;
    mosquitto_message_callback_set(sub, [](mosquitto*, void* obj, const mosquitto_message* msg) {
        const std::string payload(static_cast<const char*>(msg->payload), static_cast<std::size_t>(msg->payloadlen));
        // "seq": is 6 characters and atoi reads the number after it; a later message with the same
        // seq overwrites the first arrival time.
        const auto at = payload.find("\"seq\":");
        if (at == std::string::npos)
            return;
        std::lock_guard guard(*lock);
        (*static_cast<std::map<int, Clock::time_point>*>(obj))[std::atoi(payload.c_str() + at + 6)] = Clock::now();
    });
    // Keepalive of 10 s, subscription at QoS 1; loop_start runs the network, and with it the
    // callback, on libmosquitto's own thread.
    mosquitto_connect(sub, "127.0.0.1", port, 10);
    mosquitto_subscribe(sub, nullptr, "qrt701/bench/result", 1);
    mosquitto_loop_start(sub);
    // 200 ms let the subscription take effect before publishing begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    qrt::mqtt::MqttPublisher publisher(Options(port, dir / "latency"));
    if (!WaitConnected(publisher))
        return;
    const int count = 300;
    std::vector<Clock::time_point> sent;
    // The send time of result n sits at index n - 1, taken just before the hand-over; 5 ms between
    // results keep them from queueing behind each other.
    for (int n = 1; n <= count; ++n) {
        sent.push_back(Clock::now());
        publisher.OnResult(Saved(n));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    qrt::mqtt_test::WaitUntil([&] {
        std::lock_guard guard(m);
        return arrived.size() >= static_cast<std::size_t>(count);
    }, 10);
    std::vector<double> us;
    {
        std::lock_guard guard(m);
        for (const auto& [seq, at] : arrived)
            if (seq >= 1 && seq <= count)
                us.push_back(Micros(sent[static_cast<std::size_t>(seq - 1)], at));
    }
    // Disconnect first, then stop the network thread, then free the client.
    mosquitto_disconnect(sub);
    mosquitto_loop_stop(sub, false);
    mosquitto_destroy(sub);
    const Stats st = Summarise(us);
    std::printf("4. saved result -> subscriber, %zu results: median %.0f us, p99 %.0f us (the store's fdatasync "
                "included)\n",
                us.size(), st.median, st.p99);
}

} // namespace

int main(int argc, char** argv) {
    // The first argument sets the samples per console in part 2; atoi of a non-number gives 0.
    const int samples = argc > 1 ? std::atoi(argv[1]) : 400;
    // The process id keeps concurrent runs in separate folders.
    const fs::path dir = fs::temp_directory_path() / ("qrt701-bench-mqtt-" + std::to_string(::getpid()));
    fs::create_directories(dir / "broker");
    qrt::mqtt_test::Broker broker(dir / "broker", MOSQUITTO_BIN);
    if (!broker.Start()) {
        std::printf("mosquitto did not start: no figures\n");
        // Without a broker the run says so and still exits with 0.
        return 0;
    }
    std::printf("local mosquitto on 127.0.0.1:%d\n", broker.Port());
    // The four parts share one broker and run in order, each under its own folder.
    RefreshCost(broker.Port(), dir);
    TickToFrame(broker.Port(), dir, samples);
    Throughput(broker.Port(), dir);
    ResultLatency(broker.Port(), dir);
    broker.Stop();
    fs::remove_all(dir);
    return 0;
}
