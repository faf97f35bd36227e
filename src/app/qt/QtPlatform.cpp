#include "app/qt/QtPlatform.h"

#include <thread>

#include <QCoreApplication>

#include "device/qt/DeviceListWindow.h"
#include "engine/RunState.h"
#include "results/UnsavedWarnings.h"

namespace qrt {

QtTimers::QtTimers(std::function<void()> timer1, std::function<void()> timer2, std::function<void()> timer3) {
    const std::array<std::function<void()>, 3> handlers = {std::move(timer1), std::move(timer2),
                                                           std::move(timer3)};
    for (std::size_t i = 0; i < 3; ++i) {
        timers_[i].setTimerType(Qt::PreciseTimer);
        QObject::connect(&timers_[i], &QTimer::timeout, this, handlers[i]);
    }
}

void QtTimers::SetInterval(TimerId timer, int milliseconds) {
    auto& t = timers_[static_cast<std::size_t>(timer)];
    if (milliseconds <= 0) {
        t.stop();
        return;
    }
    if (t.isActive() && t.interval() == milliseconds)
        return; // arming again must not push the next tick away
    t.start(milliseconds);
}

int QtTimers::Interval(TimerId timer) const {
    return timers_[static_cast<std::size_t>(timer)].interval();
}
bool QtTimers::Active(TimerId timer) const {
    return timers_[static_cast<std::size_t>(timer)].isActive();
}

QtEventPump::QtEventPump() {
    clock_.start();
}

void QtEventPump::ProcessPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Waits call this in a loop until their deadline: a short pause keeps them from spinning.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

void QtEventPump::BusyWait(double seconds) {
    // Busy by design: nothing is handled meanwhile. Sleeping keeps the processor free.
    const double end = NowSeconds() + seconds;
    while (NowSeconds() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

double QtEventPump::NowSeconds() {
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

std::string ConsoleView::DigitsText(const TimeDisplay& t) {
    std::string s;
    for (std::size_t p = 0; p < 6; ++p) {
        const int d = t.Digits[p];
        s += d <= 9 ? static_cast<char>('0' + d) : d == 10 ? '-' : ' ';
        if (p == 1)
            s += t.ColonVisible ? ':' : ' ';
        if (p == 3)
            s += '.';
    }
    return s;
}

void ConsoleView::ShowRefresh(const RefreshOutput& out) {
    const auto& t = out.Time;
    std::string modules;
    for (const auto& label : out.Preview.Label5) {
        if (label.Size == 0)
            continue;
        modules += modules.empty() ? "[" : "] [";
        modules.append(label.Bytes.data(), label.Size);
    }
    if (!modules.empty())
        modules += "]";
    std::string status(out.Status);
    for (auto& c : status)
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string line =
        std::string(t.Trans13) + "  " + DigitsText(t) + "  " + status +
        (modules.empty() ? "" : "  modules " + modules) +
        (out.DisplayPortUnavailable ? "  (Displays: Schnittstelle nicht verfügbar)" : "");
    // While the time runs or counts down, one line a second is enough to follow it.
    std::string key = line;
    if (t.Trans13 == "run" || t.Trans13 == "pre")
        key = std::string(t.Trans13) + std::string(t.Trans14Text()).substr(0, 4) + status;
    if (line == lastLine_ || key == lastKey_)
        return;
    lastLine_ = line;
    lastKey_ = key;
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
}

void ConsoleView::OpenDeviceManager(const PortTable& table) {
    const auto rows = CurrentDeviceListRows(table);
    if (rows.empty())
        std::fputs("Gerätemanager: keine serielle Schnittstelle gefunden\n", out_);
    for (const auto& r : rows)
        std::fprintf(out_, "Gerätemanager: %-6s %-20s %s %s %s\n", r.ComText.c_str(), r.Device.Path.c_str(),
                     r.Device.Description.c_str(), r.Device.Manufacturer.c_str(),
                     r.Device.SerialNumber.c_str());
    std::fflush(out_);
}

void ConsoleView::Beep() {
    std::fputs("\a", out_);
    std::fflush(out_);
}

void ConsoleView::ApplyPanelLayout(bool demoMode) {
    if (demoMode) {
        std::fputs("DEMO-MODE\n", out_);
        std::fflush(out_);
    }
}

void ConsoleDialogs::ShowMessage(std::string_view text, std::string_view title) {
    std::string t(text);
    for (auto& c : t)
        if (c == '\r')
            c = '\n';
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(title.size()), title.data(), t.c_str());
}

std::string ConsoleDialogs::Ask(std::string_view question) {
    const bool isReset = question.find("Reset") != std::string_view::npos;
    const std::string fallback(AnswerCodeFor(!isReset, false));
    if (!interactive_ || loop_ != nullptr) {
        std::fprintf(out_, "question: %.*s -> %s\n", static_cast<int>(question.size()), question.data(),
                     isReset ? "NEIN" : "JA");
        std::fflush(out_);
        return fallback;
    }
    std::fprintf(out_, "question: %.*s (ja/nein, mit ! nicht wieder fragen)\n",
                 static_cast<int>(question.size()), question.data());
    std::fflush(out_);
    QEventLoop loop; // the program keeps running while the operator thinks
    loop_ = &loop;
    answer_ = fallback;
    loop.exec();
    loop_ = nullptr;
    return answer_;
}

bool ConsoleDialogs::Answer(const std::string& line) {
    if (loop_ == nullptr)
        return false;
    const bool check76 = !line.empty() && line.back() == '!';
    const std::string word = check76 ? line.substr(0, line.size() - 1) : line;
    if (word != "ja" && word != "nein") {
        std::fputs("ja oder nein\n", out_);
        std::fflush(out_);
        return false;
    }
    answer_ = AnswerCodeFor(word == "ja", check76);
    loop_->quit();
    return true;
}

void ConsoleDialogs::InputEnded() {
    interactive_ = false;
    if (loop_ != nullptr)
        loop_->quit(); // the default answer stands
}

void ConsoleDialogs::ShowResultSaved() {
    std::fputs("result saved\n", out_);
    std::fflush(out_);
}

} // namespace qrt
