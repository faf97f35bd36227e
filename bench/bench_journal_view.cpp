// The journal view on a large journal, offscreen: today's file with 100 000 and 500 000 lines in
// the export folder, then the view opened as the information dialog's "Journal" button opens it.
// Prints the time the UI thread spends opening it, the time to the first paint with rows, the
// time until every line is indexed, the longest the event loop waited meanwhile (a frame at 60 Hz
// is 16.7 ms), and the memory the view took (resident set, and the rows' own count).
//
//     bench_journal_view [lines...]     (default: 100000 500000)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include "app/Program.h"
#include "journal/JournalCsv.h"
#include "journal/JournalFiles.h"
#include "ui/Form1.h"
#include "ui/JournalView.h"

namespace {

using namespace qrt;
namespace fs = std::filesystem;

// Each stub below answers with nothing, false or failure, so the Program built in main runs
// without a device, a display port, timers, a process to end, posted callbacks or link partners;
// only the journal and the window do real work.
struct NoPort : SerialPort {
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
struct Desk : Clipboard, ResultClock, SoundPlayer {
    void Clear() override {}
    void SetText(std::string_view) override {}
    // The clock always returns one fixed local time, so whatever the program stamps with it does
    // not depend on when the benchmark runs.
    LocalDateTime Now() override { return {2024, 3, 5, 14, 7, 31}; }
    void SetVolume(int) override {}
    void Play(const std::string&) override {}
};
struct NoDispatch : UiDispatch {
    void Post(std::function<void()>) override {}
};
struct NoPartners : LinkTransport {
    void SetEvents(LinkEvents*) override {}
    bool Open(int, const LinkAddress&) override { return false; }
    void Close(int) override {}
    std::optional<std::string> Serve(std::string_view, const ItemSource&) override { return std::nullopt; }
    void ItemWritten(std::string_view, std::string_view) override {}
    void StopServing() override {}
};

// Resident memory of the process in MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    // /proc/self/statm starts with the total size and then the resident size, both in pages; only
    // the second is kept. For example 25600 resident pages of 4096 bytes give 100 MiB.
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A day of impulses: mostly ignored barriers with a result now and then.
void WriteJournal(const std::string& path, int lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kUtf8Bom << kJournalHeader << "\r\n";
    JournalTime t = LocalJournalTime(std::chrono::system_clock::now());
    for (int i = 0; i < lines; ++i) {
        // The index i is read as milliseconds since midnight, so consecutive lines are 1 ms apart:
        // i = 123456 gives 00:02:03.456, and 500 000 lines span 8 min 20 s. The date comes from
        // the current clock, which keeps the file today's.
        t.Hour = i / 3600000 % 24;
        t.Minute = i / 60000 % 60;
        t.Second = i / 1000 % 60;
        t.Millisecond = i % 1000;
        JournalRecord r;
        r.Time = FormatJournalTime(t);
        r.RunTime = std::to_string(i % 100000);
        r.StateBefore = r.StateAfter = "run";
        // One line in 500 (i = 499, 999, ...) is a result and every other line an ignored barrier
        // impulse, so 100 000 lines hold 200 results.
        if (i % 500 == 499) {
            r.Event = "result";
            r.Saved = "no";
            r.Fields = {"000000", "000000", "000000", "000000", "000000", "000000", "000000",
                        "000000", "000000", "001234", "000000", "000000", "ANNA  "};
        } else {
            r.Event = "barrier";
            r.Detail = "LS-A " + std::to_string(i % 100);
            r.Outcome = "ignored";
            r.Reason = "lock time";
        }
        out << FormatJournalLine(r);
    }
}

// Paints of the table's rows, seen from outside.
class PaintWatch : public QObject {
public:
    PaintWatch(QTableView* table, QElapsedTimer& clock) : table_(table), clock_(clock) {}
    qint64 firstRowsPaint = -1;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first paint after the model reports rows is recorded; paints of the empty table
        // while it loads do not count. Returning the base filter's answer lets every paint go
        // through.
        if (event->type() == QEvent::Paint && firstRowsPaint < 0 && table_->model()->rowCount() > 0)
            firstRowsPaint = clock_.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* table_;
    QElapsedTimer& clock_;
};

void Measure(Program& program, int lines) {
    const std::string path = program.JournalPath();
    WriteJournal(path, lines);
    const double bytes = static_cast<double>(fs::file_size(path));
    // A few event-loop passes let pending work, such as the previous size's deleted view, settle
    // before the baseline memory is read.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const double before = ResidentMiB();

    QElapsedTimer clock;
    clock.start();
    auto* view = new ui::JournalView(program, nullptr);
    view->show();
    // This covers the constructor and show() only, the time the UI thread is held before it can
    // get back to its event loop.
    const double openMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    auto* table = view->findChild<QTableView*>(QStringLiteral("JournalTable"));
    PaintWatch watch(table, clock);
    // The filter sits on the viewport because the rows are painted there, not on the table widget
    // itself.
    table->viewport()->installEventFilter(&watch);

    // The event loop's longest wait while the rows come in.
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer beat;
    // A 1 ms timer fires only when the event loop gets to it, so the largest gap between two
    // timeouts is the longest stretch the loop was kept busy; the first gap counts from just
    // before the timer starts.
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    beat.start(1);
    // Both conditions are needed, since indexing may end before the first paint with rows or after
    // it. Each pass processes events for at most 5 ms, so the conditions are checked again soon.
    while (!view->Model().Rows().Done() || watch.firstRowsPaint < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double doneMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    beat.stop();
    const double indexed = ResidentMiB();
    // Memory is read again after this to show what bringing the last rows into view adds on top of
    // the index.
    table->scrollToBottom(); // the oldest rows, read from the file as they come into sight
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const double scrolled = ResidentMiB();
    std::printf("  %7d lines (%5.1f MB): open %6.2f ms, first rows painted %7.2f ms, all indexed %7.1f ms, "
                "longest event-loop wait %6.2f ms; memory +%5.1f MiB indexed, +%5.1f MiB scrolled to the end "
                "(rows and cache %5.1f MiB, %4.1f bytes a line)\n",
                lines, bytes / 1e6, openMs, static_cast<double>(watch.firstRowsPaint) / 1e6, doneMs,
                static_cast<double>(longest) / 1e6, indexed - before, scrolled - before,
                static_cast<double>(view->Model().Rows().MemoryBytes()) / (1024.0 * 1024.0),
                static_cast<double>(view->Model().Rows().MemoryBytes()) / lines);
    // Deleting the view before the next size frees its rows, so each size is measured against its
    // own baseline.
    delete view;
}

} // namespace

int main(int argc, char** argv) {
    // A platform chosen in the environment is kept; otherwise the offscreen platform lets the
    // benchmark run with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100000, 500000};

    std::string pattern = (fs::temp_directory_path() / "bench-journal-view-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so pattern names the
    // created folder afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string folder = pattern;
    {
        NoPort devicePort, displayPort;
        StillPump pump;
        NoTimers timers;
        NoProcess process;
        Desk desk;
        MemorySettingsStore store;
        NoDispatch dispatch;
        NoPartners links;
        ui::Form1 window;
        Program program(PlatformPorts{devicePort, displayPort, pump, timers, window, desk, desk, window,
                                      window, window, desk, store, process, dispatch, links},
                        PortTable::ForThisPlatform());
        window.Attach(program);
        // The export folder is set before the journal starts, so JournalPath in Measure points
        // into the temporary folder.
        program.Assign(assign::ExportFolder{folder});
        program.StartJournal(true);
        std::printf("bench_journal_view: the journal view on today's file, offscreen\n");
        // Each size truncates and rewrites the same file, so the sizes do not add up.
        for (int lines : sizes)
            Measure(program, lines);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return 0;
}
