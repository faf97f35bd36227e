#pragma once
// Reads operator commands from standard input, line by line, without blocking the event loop.

#include <functional>
#include <string>

#include <QObject>
#include <QSocketNotifier>

namespace qrt {

class ConsoleInput final : public QObject {
    Q_OBJECT
public:
    // `onLine` gets each complete line; at the end of the input nothing more is read. A line over
    // kMaxLine bytes is dropped whole, up to its line end.
    ConsoleInput(int fd, std::function<void(const std::string&)> onLine, std::function<void()> onEnd,
                 QObject* parent = nullptr);

    static constexpr std::size_t kMaxLine = 4096;

private:
    void ReadAvailable();

    int fd_;
    QSocketNotifier notifier_;
    std::function<void(const std::string&)> onLine_;
    std::function<void()> onEnd_;
    std::string pending_;
    bool discarding_ = false; // inside a line that was too long
};

} // namespace qrt
